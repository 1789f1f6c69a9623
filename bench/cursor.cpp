// A window opening on the tracked units: cursor open, moveLast and finds on strproduit filled
// with 10,000 and then 1,000,000 units (every column written, indexes of the layout in place).
// Prints the times, the ratio of the open time per row between the two sizes, and the peak
// memory of the process around the 1,000,000-row open.
//
// Then a grid of those units sorted by a header click: the first page, and a page deep in the
// order (at 90 % of the rows) read as the grid reads the page after its last row, by key; the
// same deep page read by OFFSET for comparison. Scrolling a grid that deep would take thousands
// of pages, so the deep page is read by the grid's own page query from the key of the row before
// it.
//
//   bench_cursor [large] [small]      (defaults 1000000 and 10000)

#include "platform/db/cursor.h"

#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "data/layouts.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/keyset.h"
#include "platform/db/schema.h"
#include "platform/ui/query_model.h"

using namespace borvex;

namespace {

QString immatriculation(int i) {
    return QString::asprintf("%02d%02d%04d", 15 + i / 120000, 1 + (i / 10000) % 12, i % 10000);
}

// Every column written, as a unit that went through stock and sale: the key columns vary,
// the others come from a few templates.
void fill(db::Database& db, const db::TableDef& table, int rows) {
    QStringList names;
    for (const db::ColumnDef& c : table.columns) names << c.name;
    QVector<QVariantList> templates;
    for (int t = 0; t < 16; ++t) {
        QVariantList row;
        for (const db::ColumnDef& c : table.columns) {
            if (c.type == db::ColumnType::Number)
                row << QVariant(12.5 * (t + 1));
            else
                row << QVariant(QStringLiteral("%1-%2 Prothèse")
                                    .arg(c.name)
                                    .arg(t)
                                    .left(c.width > 0 ? c.width : 24));
        }
        templates << row;
    }
    const int imm = names.indexOf("imm_art"), ann = names.indexOf("pro_ann"),
              ref = names.indexOf("ref_art"), dep = names.indexOf("num_dep");
    db::Transaction tx(db);
    db::Statement insert = db.prepareInsert(table.name, names);
    for (int i = 0; i < rows; ++i) {
        QVariantList& row = templates[i % templates.size()];
        row[imm] = immatriculation(i);
        row[ann] = QStringLiteral("20");
        row[ref] = QStringLiteral("REF%1").arg(i % 500, 5, 10, QChar('0'));
        row[dep] = QStringLiteral("%1").arg(i % 40, 3, 10, QChar('0'));
        insert.exec(row);
    }
    tx.commit();
}

// Best of `runs` timings, in milliseconds.
double bestMs(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // kilobytes on Linux
}

struct Figures {
    double openMs = 0, orderedOpenMs = 0, moveLastMs = 0, findMs = 0, findNextMs = 0;
};

Figures measure(db::Database& db, int rows, int runs) {
    Figures f;
    const QString late = immatriculation(rows - rows / 20);  // a unit near the end
    f.openMs = bestMs(runs, [&] {
        db::Cursor c(db, {.table = "strproduit"});
        if (c.count() != rows) std::fprintf(stderr, "count %d instead of %d\n", c.count(), rows);
    });
    f.orderedOpenMs = bestMs(
        runs, [&] { db::Cursor c(db, {.table = "strproduit", .orderBy = "pro_ann, imm_art"}); });
    db::Cursor c(db, {.table = "strproduit"});
    f.moveLastMs = bestMs(runs, [&] {
        c.moveFirst();
        c.moveLast();
    });
    f.findMs = bestMs(runs, [&] {
        c.moveFirst();
        if (!c.findFirst("pro_ann = ? AND imm_art = ?", {"20", late}))
            std::fprintf(stderr, "unit %s not found\n", qPrintable(late));
    });
    // A condition that many rows meet, searched from the middle onwards.
    const int middle = rows / 2;
    f.findNextMs = bestMs(runs, [&] {
        c.moveToKey(middle);
        c.findNext("num_dep = ?", {QStringLiteral("007")});
    });
    std::printf("strproduit %d units:\n", rows);
    std::printf("  open, table order:         %9.2f ms (%.1f ns per row)\n", f.openMs,
                f.openMs * 1e6 / rows);
    std::printf("  open, by pro_ann, imm_art: %9.2f ms (%.1f ns per row)\n", f.orderedOpenMs,
                f.orderedOpenMs * 1e6 / rows);
    std::printf("  moveFirst + moveLast:      %9.3f ms\n", f.moveLastMs);
    std::printf("  findFirst of one unit:     %9.3f ms\n", f.findMs);
    std::printf("  findNext by depot:         %9.3f ms\n", f.findNextMs);
    return f;
}

// Runs a page query and reads every value of its rows, as the grid's model does.
int readRows(QSqlDatabase db, const QString& sql, const QVariantList& params) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant& v : params) query.addBindValue(v);
    if (!query.exec()) std::fprintf(stderr, "page query failed: %s\n", qPrintable(sql));
    const int columns = query.record().count();
    int rows = 0;
    QVariantList values;
    while (query.next()) {
        for (int c = 0; c < columns; ++c) values << query.value(c);
        ++rows;
        values.clear();
    }
    return rows;
}

// The grid's pages of "SELECT rowid, * FROM strproduit" sorted by `field`.
void measurePages(db::Database& db, int rows, const QString& field, bool text, int runs) {
    const QString source = QStringLiteral("SELECT rowid, * FROM strproduit");
    const int size = ui::QueryModel::kPageSize;
    const int depth = rows - rows / 10;
    const QString term = db::orderTerm(db::Database::quoted(field), text);
    const db::KeysetOrder order({{term}, {QStringLiteral("rowid")}});
    const double firstMs = bestMs(runs, [&] {
        QVariantList params;
        const QString sql = order.pageSql(source, {}, size, params);
        if (readRows(db.handle(), sql, params) != std::min(size, rows))
            std::fprintf(stderr, "short first page\n");
    });
    // The row before the deep page: its key is where the grid would stand.
    const db::Record before = *db.selectOne(
        QStringLiteral("SELECT %1, rowid FROM strproduit ORDER BY %2 LIMIT 1 OFFSET ?")
            .arg(db::Database::quoted(field), order.orderBy()),
        {depth - 1});
    const double deepMs = bestMs(runs, [&] {
        QVariantList params;
        const QString sql = order.pageSql(source, {before.value(0), before.value(1)}, size, params);
        if (readRows(db.handle(), sql, params) != std::min(size, rows - depth))
            std::fprintf(stderr, "short deep page\n");
    });
    const double offsetMs = bestMs(1, [&] {
        readRows(
            db.handle(),
            QStringLiteral("SELECT * FROM (%1) ORDER BY %2 LIMIT ? OFFSET ?").arg(source, term),
            {size, depth});
    });
    // The header click itself: the grid's fields read again, then its first page.
    ui::QueryModel model(db.handle(), source);
    const double clickMs = bestMs(runs, [&] { model.sortBy(field); });
    std::printf(
        "  sorted by %s: header click %.1f ms, first page %.1f ms, page at row %d by key "
        "%.1f ms (by OFFSET %.1f ms)\n",
        qPrintable(field), clickMs, firstMs, depth, deepMs, offsetMs);
    std::printf("    deep/first = %.2f (deep page time over first page time; goal: at most 2)\n",
                deepMs / firstMs);
}

void measureGridPages(db::Database& db, int rows, int runs) {
    std::printf("strproduit %d units, grid pages of %d rows:\n", rows, ui::QueryModel::kPageSize);
    measurePages(db, rows, QStringLiteral("imm_art"), true, runs);
    measurePages(db, rows, QStringLiteral("ref_art"), true, runs);  // 500 references: ties
    measurePages(db, rows, QStringLiteral("pro_vte"), false, runs);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int large = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int small = argc > 2 ? std::atoi(argv[2]) : 10000;
    QTemporaryDir dir;
    const db::TableDef table = data::strproduitTable();

    db::Database smallDb = db::Database::openOrCreate(dir.filePath("small.mdb"));
    db::upgrade(smallDb, {table});
    fill(smallDb, table, small);
    const Figures s = measure(smallDb, small, 50);
    measureGridPages(smallDb, small, 10);
    smallDb.close();

    db::Database largeDb = db::Database::openOrCreate(dir.filePath("large.mdb"));
    db::upgrade(largeDb, {table});
    QElapsedTimer built;
    built.start();
    fill(largeDb, table, large);
    std::printf("(%d units written in %.1f s)\n", large, built.nsecsElapsed() / 1e9);
    const long before = peakKb();
    const Figures l = measure(largeDb, large, 5);
    const long after = peakKb();
    measureGridPages(largeDb, large, 3);

    const double perRow = (l.openMs / large) / (s.openMs / small);
    const double perRowOrdered = (l.orderedOpenMs / large) / (s.orderedOpenMs / small);
    std::printf(
        "open %s/%s time: R = %.2f (R = open time per row with %d units over open time "
        "per row with %d units, table order; goal: at most 2)\n",
        large == 1000000 ? "1M" : qPrintable(QString::number(large)),
        small == 10000 ? "10k" : qPrintable(QString::number(small)), perRow, large, small);
    std::printf("  same ratio opened by pro_ann, imm_art: %.2f; whole open time ratio: %.0f\n",
                perRowOrdered, l.openMs / s.openMs);
    std::printf("peak memory (ru_maxrss): %.1f MB before the %d-unit cursors, %.1f MB after\n",
                before / 1024.0, large, after / 1024.0);
    return 0;
}
