// Article look-ups on the article layout at 1,000 and 100,000 articles: the reference look-up
// of the reference box (prefix while browsing, exact while editing) and the designation search
// (the first page of the articles whose designation begins with a word, or with the whole
// designation). Prints the time of each, the ratio of the two sizes
// (goal: at most 2) and the query plans.
//
//   bench_articles [lookups]      (default 5000)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

#include "articles/article_store.h"
#include "data/layouts.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"

using namespace borvex;

namespace {

const char* kWords[] = {"PROTHESE", "VIS",     "PLAQUE", "CLOU",     "AGRAFE", "CUPULE",  "TIGE",
                        "GREFFON",  "IMPLANT", "ANCRE",  "BROCHE",   "CIMENT", "INSERT",  "RACCORD",
                        "TETE",     "CALE",    "ECROU",  "RONDELLE", "FIL",    "MEMBRANE"};
const char* kSites[] = {"HANCHE", "GENOU", "EPAULE", "COUDE",   "CHEVILLE", "RACHIS", "POIGNET",
                        "CRANE",  "FEMUR", "TIBIA",  "HUMERUS", "BASSIN",   "MAIN",   "PIED"};
constexpr int kWordCount = sizeof(kWords) / sizeof(*kWords);
constexpr int kSiteCount = sizeof(kSites) / sizeof(*kSites);

QString reference(int i) {
    return QStringLiteral("R%1").arg(i, 7, 10, QChar('0'));
}
QString designation(int i) {
    return QStringLiteral("%1 %2 T%3")
        .arg(kWords[i % kWordCount], kSites[(i / kWordCount) % kSiteCount])
        .arg(i, 6, 10, QChar('0'));
}

struct Sample {
    std::vector<int> articles;  // which article each look-up aims at
};

struct Timing {
    double browseUs = 0, exactUs = 0, wordUs = 0, designationUs = 0;
    double total() const { return browseUs + exactUs + wordUs + designationUs; }
};

// What a grid shows at first: the search reads no more rows than that, whatever the table holds.
constexpr int kGridRows = 20;

void fill(db::Database& db, int n) {
    db::upgrade(db, data::mainTables());
    // Articles are created in no particular reference order, as years of entry leave them.
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    db::Transaction tx(db);
    db::Statement ins =
        db.prepareInsert("strarticle", {"art_ref", "art_li1", "art_fam", "art_tip", "art_lpp",
                                        "art_aig", "art_stk", "art_pv1", "art_ttc"});
    for (int i : order)
        ins.exec({reference(i), designation(i), QStringLiteral("%1").arg(i % 40, 3, 10, QChar('0')),
                  QString(), QStringLiteral("31%1").arg(i % 99999, 5, 10, QChar('0')),
                  QStringLiteral("O"), double(i % 9), 100.0 + i % 500, 105.5 + i % 500});
    tx.commit();
    db.exec("ANALYZE");
}

template <class F>
double perCallUs(int calls, F&& f) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < calls; ++i) f(i);
    return t.nsecsElapsed() / 1000.0 / calls;
}

Timing measure(db::Database& db, int n, int lookups) {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(0, n - 1);
    std::vector<int> aims(lookups);
    for (int& a : aims) a = pick(rng);
    int found = 0;
    auto browse = [&](int i) {
        // The first characters of a reference: one match or a list.
        found += articles::lookUpReference(db, reference(aims[i]).left(6), false).count;
    };
    auto exact = [&](int i) {
        found += articles::lookUpReference(db, reference(aims[i]), true).count;
    };
    auto word = [&](int i) {
        // The first word of a designation: many matches, the first page of them.
        const QString typed = designation(aims[i]).section(' ', 0, 0) + ' ';
        found += articles::firstRows(db, articles::designationQuery(typed), kGridRows).size();
    };
    auto whole = [&](int i) {
        found +=
            articles::firstRows(db, articles::designationQuery(designation(aims[i])), kGridRows)
                .size();
    };
    for (int i = 0; i < std::min(lookups, 200); ++i) browse(i), exact(i), word(i), whole(i);
    Timing t;
    t.browseUs = perCallUs(lookups, browse);
    t.exactUs = perCallUs(lookups, exact);
    t.wordUs = perCallUs(lookups, word);
    t.designationUs = perCallUs(lookups, whole);
    if (found == 0) std::printf("(nothing found)\n");
    return t;
}

void printPlan(db::Database& db, const char* what, const articles::ArticleQuery& q) {
    std::printf("plan %s:\n", what);
    for (const db::Record& r : db.select("EXPLAIN QUERY PLAN " + q.sql, q.params))
        std::printf("    %s\n", qPrintable(r.text("detail")));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int lookups = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    QTemporaryDir dir;

    Timing results[2];
    const int sizes[2] = {1000, 100000};
    for (int s = 0; s < 2; ++s) {
        const int n = sizes[s];
        db::Database db =
            db::Database::openOrCreate(dir.path() + QStringLiteral("/a%1.mdb").arg(n));
        QElapsedTimer t;
        t.start();
        fill(db, n);
        std::printf("%d articles written in %.0f ms\n", n, t.nsecsElapsed() / 1e6);
        results[s] = measure(db, n, lookups);
        std::printf("  reference look-up (prefix, browsing): %8.1f us\n", results[s].browseUs);
        std::printf("  reference look-up (exact, editing):   %8.1f us\n", results[s].exactUs);
        std::printf("  designation search (a word, 20 rows): %8.1f us\n", results[s].wordUs);
        std::printf("  designation search (whole):           %8.1f us\n", results[s].designationUs);
        if (s == 1) {
            printPlan(db, "reference look-up, browsing",
                      articles::referenceQuery(reference(4711).left(6), false));
            printPlan(db, "reference look-up, editing",
                      articles::referenceQuery(reference(4711), true));
            printPlan(db, "designation search", articles::designationQuery("PROTHESE "));
        }
    }
    std::printf("reference 100k/1k time: %.2f\n", results[1].browseUs / results[0].browseUs);
    std::printf("exact reference 100k/1k time: %.2f\n", results[1].exactUs / results[0].exactUs);
    std::printf("designation 100k/1k time: %.2f\n",
                (results[1].wordUs + results[1].designationUs) /
                    (results[0].wordUs + results[0].designationUs));
    std::printf("search 100k/1k time: %.2f (goal <= 2)\n", results[1].total() / results[0].total());
    return 0;
}
