// The folders of src/ depend one way. Each area names the areas directly beneath it; a source
// file includes headers of its own area and of the areas beneath it, directly or further down,
// never one above or beside it. The same order holds for the CMake link lines, so no library
// links one that links it back.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace {

using Graph = QMap<QString, QStringList>;

// The order of the areas, lowest first (README, "Where things are").
const Graph& areaOrder() {
    // Each key is an area and its list names only the areas directly beneath it; what an area may
    // use further down is derived by beneath(). A QMap walks its keys in sorted order, which
    // findCycle relies on for the cycle it reports.
    static const Graph order = {
        {"platform", {}},
        {"data", {"platform"}},
        {"shell", {"data"}},
        {"reference", {"shell"}},
        {"articles", {"shell"}},
        {"partners", {"shell"}},
        {"stock", {"articles", "partners"}},
        {"sales", {"stock"}},
        {"nontracked", {"sales"}},
        {"printing", {"sales"}},
        {"reports", {"printing"}},
        {"accounting", {"printing"}},
        {"exchange", {"reports"}},
        {"maintenance", {"reports"}},
        {"app", {"reference", "nontracked", "exchange", "accounting", "maintenance"}},
    };
    return order;
}

// Every area `area` stands on: those it names, and theirs, down to the platform.
QSet<QString> beneath(const Graph& order, const QString& area) {
    // seen both gathers the result and keeps a name from being walked twice, so the loop ends even
    // on an order with a cycle; the area itself is only in the set when a cycle leads back to it.
    QSet<QString> seen;
    // An area absent from the order gets an empty list here, so nothing is allowed beneath it. For
    // "stock": articles and partners, then shell, data and platform through them.
    QStringList todo = order.value(area);
    while (!todo.isEmpty()) {
        const QString next = todo.takeLast();
        if (seen.contains(next)) continue;
        seen.insert(next);
        todo += order.value(next);
    }
    return seen;
}

// The areas of one cycle of the graph ("a -> b -> a"), or "" when it has none.
QString findCycle(const Graph& graph) {
    // Depth-first walk with three marks: Open means the node is on the current path, so meeting an
    // Open node again closes a cycle, and Done nodes are known to lead to none.
    enum Mark { Unseen, Open, Done };
    QMap<QString, Mark> marks;
    QStringList path;
    QString cycle;
    std::function<bool(const QString&)> visit = [&](const QString& node) {
        marks[node] = Open;
        path << node;
        for (const QString& next : graph.value(node)) {
            // A self-link is not counted as a cycle.
            if (next == node) continue;
            if (marks.value(next, Unseen) == Open) {
                // With path a, b, c and next a, the slice from a plus a again gives "a -> b -> c
                // -> a".
                cycle = (path.mid(path.indexOf(next)) << next).join(" -> ");
                return true;
            }
            // A node named only as a target has no key, but it is still visited here and gets an
            // empty list.
            if (marks.value(next, Unseen) == Unseen && visit(next)) return true;
        }
        path.removeLast();
        marks[node] = Done;
        return false;
    };
    // Starting from every unseen key reaches the parts of the graph that are not connected to one
    // another.
    for (auto it = graph.cbegin(); it != graph.cend(); ++it)
        if (marks.value(it.key(), Unseen) == Unseen && visit(it.key())) return cycle;
    return {};
}

struct SourceFile {
    QString path;  // relative to src/: "stock/unit_record.cpp"
    QString text;
};

struct IncludeCheck {
    QStringList refused;  // "stock/x.cpp includes sales/pricing.h"
    Graph used;           // area -> the other areas its files include
};

// Group 2 is the first folder of a quoted include, which is the target area. Angle includes and
// commented lines do not match, because ^ (per line, under MultilineOption) allows only spaces
// before the #.
IncludeCheck checkIncludes(const Graph& order, const QList<SourceFile>& files) {
    static const QRegularExpression include(R"re(^\s*#\s*include\s*"(([a-z_]+)/[^"]+)")re",
                                            QRegularExpression::MultilineOption);
    IncludeCheck out;
    for (const SourceFile& file : files) {
        const QString area = file.path.section('/', 0, 0);
        // A file of an unknown area is refused once, and none of its includes is checked or
        // recorded.
        if (!order.contains(area)) {
            out.refused << file.path + " is in an area missing from the order";
            continue;
        }
        const QSet<QString> allowed = beneath(order, area);
        for (auto m = include.globalMatch(file.text); m.hasNext();) {
            const auto match = m.next();
            const QString target = match.captured(2);
            // Includes within the file's own area are neither checked nor recorded in used.
            if (target == area) continue;
            // used records every cross-area include, even allowed ones, so a cycle that a loose
            // order lets through still shows up in findCycle(used).
            if (!out.used[area].contains(target)) out.used[area] << target;
            if (!allowed.contains(target))
                out.refused << file.path + " includes " + match.captured(1);
        }
    }
    return out;
}

// The areas each area library links, read from the CMake link lines: borvex_module(target
// folder libraries...) and target_link_libraries(target PUBLIC libraries...).
Graph linkedAreas(const QString& cmake) {
    // [^)]* runs across newlines, so libraries on continuation lines are read too. The folder's
    // first segment is the area, so "platform/text" counts as platform.
    static const QRegularExpression module(R"(borvex_module\(\s*(\w+)\s+([a-z_/]+)([^)]*)\))");
    static const QRegularExpression link(R"(target_link_libraries\(\s*(\w+)\s+PUBLIC([^)]*)\))");
    // borvex_app is seeded because it appears only on a target_link_libraries line. Targets
    // outside areaOf, such as borvex_testmain, are skipped, and libraries outside it, such as
    // Qt6::Core, are ignored.
    QMap<QString, QString> areaOf{{"borvex_app", "app"}};
    QList<std::pair<QString, QString>> links;  // target, its libraries
    for (auto m = module.globalMatch(cmake); m.hasNext();) {
        const auto match = m.next();
        areaOf[match.captured(1)] = match.captured(2).section('/', 0, 0);
        links.append({match.captured(1), match.captured(3)});
    }
    for (auto m = link.globalMatch(cmake); m.hasNext();) {
        const auto match = m.next();
        links.append({match.captured(1), match.captured(2)});
    }
    Graph graph;
    for (const auto& [target, libraries] : links) {
        if (!areaOf.contains(target)) continue;
        const QString area = areaOf.value(target);
        for (const QString& library : libraries.split(QRegularExpression(R"(\s+)"))) {
            const QString linked = areaOf.value(library);
            // Links between two libraries of one area are dropped, and each area is listed once.
            if (!linked.isEmpty() && linked != area && !graph[area].contains(linked))
                graph[area] << linked;
        }
    }
    return graph;
}

QString readText(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty text, which the tests treat as a failure.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

TEST(Layering, TheOrderOfTheAreasHasNoCycle) {
    EXPECT_EQ(findCycle(areaOrder()).toStdString(), "");
    for (auto it = areaOrder().cbegin(); it != areaOrder().cend(); ++it)
        for (const QString& below : it.value())
            EXPECT_TRUE(areaOrder().contains(below)) << it.key().toStdString() << " stands on "
                                                     << below.toStdString() << ", not an area";
}

TEST(Layering, EveryIncludeFollowsTheOrderOfTheAreas) {
    const QString src = qEnvironmentVariable("BORVEX_SOURCE_DIR") + "/src";
    ASSERT_TRUE(QFile::exists(src + "/platform")) << src.toStdString();
    QList<SourceFile> files;
    QDirIterator it(src, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The path is made relative to src/ by dropping src and its slash, so its first section is
        // the area.
        files.append({path.mid(src.size() + 1), readText(path)});
        ASSERT_FALSE(files.last().text.isEmpty()) << path.toStdString();
    }
    EXPECT_GT(files.size(), 50);
    const IncludeCheck check = checkIncludes(areaOrder(), files);
    EXPECT_EQ(check.refused.join('\n').toStdString(), "");
    EXPECT_EQ(findCycle(check.used).toStdString(), "");
}

TEST(Layering, EveryLinkLineFollowsTheOrderOfTheAreas) {
    const QString cmake = readText(qEnvironmentVariable("BORVEX_SOURCE_DIR") + "/CMakeLists.txt");
    ASSERT_FALSE(cmake.isEmpty());
    const Graph links = linkedAreas(cmake);
    // If the regexes matched nothing, the graph would be empty and every check below would pass
    // without reading anything.
    EXPECT_TRUE(links.value("sales").contains("stock"));  // the lines were read
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        // A linking area missing from the order gets an empty allowed set, so each of its links
        // fails.
        const QSet<QString> allowed = beneath(areaOrder(), it.key());
        for (const QString& linked : it.value())
            EXPECT_TRUE(allowed.contains(linked))
                << it.key().toStdString() << " links " << linked.toStdString();
    }
    EXPECT_EQ(findCycle(links).toStdString(), "");
}

// The checks themselves, on made-up files and link lines.

TEST(LayeringCheck, RefusesAnIncludeAgainstTheOrder) {
    // stock reaching up to sales and printing reaching across to nontracked are refused, since
    // both printing and nontracked stand on sales. The commented include and the angle include are
    // ignored.
    const QList<SourceFile> files = {
        {"stock/unit.cpp", "#include \"stock/unit.h\"\n#include \"sales/pricing.h\"\n"},
        {"sales/pricing.cpp", "#include \"stock/unit.h\"\n#include \"platform/db/database.h\"\n"},
        {"printing/x.cpp", "  #  include \"nontracked/lines.h\"\n"},
        {"reference/x.cpp", "// #include \"app/main.h\"\n#include <QString>\n"},
        {"newarea/x.cpp", "#include \"platform/db/database.h\"\n"},
    };
    const IncludeCheck check = checkIncludes(areaOrder(), files);
    EXPECT_EQ(check.refused, QStringList({"stock/unit.cpp includes sales/pricing.h",
                                          "printing/x.cpp includes nontracked/lines.h",
                                          "newarea/x.cpp is in an area missing from the order"}));
    // used holds printing, sales and stock. Walking from sales reaches stock and then sales, which
    // is still Open.
    EXPECT_EQ(findCycle(check.used), "sales -> stock -> sales");
}

TEST(LayeringCheck, FindsACycleTheOrderWouldLetThrough) {
    const Graph loose = {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
    EXPECT_EQ(findCycle(loose), "a -> b -> c -> a");
    const IncludeCheck check = checkIncludes(
        loose, {{"a/x.h", "#include \"b/y.h\"\n"}, {"b/y.h", "#include \"a/x.h\"\n"}});
    // Under the loose order each of a and b is beneath the other, so nothing is refused, and only
    // the cycle check on used catches them.
    EXPECT_TRUE(check.refused.isEmpty());
    EXPECT_EQ(findCycle(check.used), "a -> b -> a");
    // c reaches b twice, once directly and once through a; the second time b is Done, so no cycle
    // is reported.
    EXPECT_EQ(findCycle({{"a", {"b"}}, {"b", {}}, {"c", {"a", "b"}}}), "");
}

TEST(LayeringCheck, ReadsTheAreasALinkLineLinks) {
    const QString cmake = R"(
borvex_module(borvex_text     platform/text    Qt6::Core)
borvex_module(borvex_stock    stock            borvex_sales borvex_text)
borvex_module(borvex_sales    sales            borvex_text
              Qt6::Sql)
target_link_libraries(borvex_sales PUBLIC borvex_stock)
target_link_libraries(borvex_app PUBLIC borvex_sales)
target_link_libraries(borvex_testmain PUBLIC borvex_stock)
)";
    const Graph links = linkedAreas(cmake);
    // Module libraries come before link-line libraries: sales gets platform from borvex_text, then
    // stock from its link line.
    EXPECT_EQ(links, Graph({{"stock", {"sales", "platform"}},
                            {"sales", {"platform", "stock"}},
                            {"app", {"sales"}}}));
    // The walk starts at app and goes to sales, then stock, then back to sales, so the reported
    // slice begins at sales.
    EXPECT_EQ(findCycle(links), "sales -> stock -> sales");
}

}  // namespace
