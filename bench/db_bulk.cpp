// Bulk writes and keyed look-ups on the tracked-unit layout: our data layer against raw
// prepared SQLite statements on the same layout, in the same run. Prints rows/s, the ratio,
// look-ups/s and the query plans.
//
//   bench_db_bulk [rows] [lookups]      (defaults 200000 and 50000)

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>

#include "data/layouts.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"

using namespace borvex;

namespace {

constexpr int kTemplates = 64;

struct Layout {
    db::TableDef table;
    QStringList names;
    int immIndex = -1, annIndex = -1, refIndex = -1;
};

Layout strproduitLayout() {
    Layout l{data::strproduitTable(), {}};
    for (const db::ColumnDef& c : l.table.columns) l.names << c.name;
    l.immIndex = l.names.indexOf("imm_art");
    l.annIndex = l.names.indexOf("pro_ann");
    l.refIndex = l.names.indexOf("ref_art");
    return l;
}

// Rows differ in their key; the other columns come from a few realistic templates.
QVector<QVariantList> templates(const Layout& l) {
    QVector<QVariantList> out;
    for (int t = 0; t < kTemplates; ++t) {
        QVariantList row;
        for (const db::ColumnDef& c : l.table.columns) {
            if (c.type == db::ColumnType::Number) {
                row << QVariant(12.5 * (t + 1));
            } else {
                QString v = QStringLiteral("%1-%2 Prothèse").arg(c.name).arg(t);
                row << QVariant(v.left(c.width > 0 ? c.width : 24));
            }
        }
        out << row;
    }
    return out;
}

QString immatriculation(int i) {
    return QString::asprintf("%02d%02d%04d", 15 + i / 120000, 1 + (i / 10000) % 12, i % 10000);
}
QString reference(int i) {
    return QStringLiteral("REF%1").arg(i % 500, 5, 10, QChar('0'));
}

double perSecond(qint64 n, qint64 ns) {
    return ns > 0 ? n * 1e9 / double(ns) : 0;
}

qint64 insertOurs(db::Database& db, const Layout& l, const QVector<QVariantList>& tpl, int rows) {
    QElapsedTimer t;
    t.start();
    db::Transaction tx(db);
    db::Statement ins = db.prepareInsert(l.table.name, l.names);
    QVector<QVariantList> work = tpl;  // rows are built in place, as the raw loop does
    for (int i = 0; i < rows; ++i) {
        QVariantList& row = work[i % kTemplates];
        row[l.immIndex] = immatriculation(i);
        row[l.annIndex] = QStringLiteral("20");
        row[l.refIndex] = reference(i);
        ins.exec(row);
    }
    tx.commit();
    return t.nsecsElapsed();
}

void check(int rc, sqlite3* h, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(h));
        std::exit(1);
    }
}

qint64 insertRaw(const QString& path, const Layout& l, const QVector<QVariantList>& tpl, int rows) {
    // The same values, prepared as UTF-8 once.
    QVector<QVector<QByteArray>> utf8(kTemplates);
    for (int t = 0; t < kTemplates; ++t)
        for (const QVariant& v : tpl[t]) utf8[t] << v.toString().toUtf8();
    QStringList quoted, marks;
    for (const QString& n : l.names) quoted << db::Database::quoted(n), marks << "?";
    const QByteArray sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(db::Database::quoted(l.table.name), quoted.join(','), marks.join(','))
            .toUtf8();

    sqlite3* h = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &h), h, "open");
    QElapsedTimer t;
    t.start();
    check(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), h, "begin");
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr), h, "prepare");
    for (int i = 0; i < rows; ++i) {
        const QVector<QByteArray>& from = utf8[i % kTemplates];
        for (int c = 0; c < from.size(); ++c) {
            if (l.table.columns[c].type == db::ColumnType::Number)
                sqlite3_bind_double(st, c + 1, tpl[i % kTemplates][c].toDouble());
            else
                sqlite3_bind_text(st, c + 1, from[c].constData(), from[c].size(), SQLITE_STATIC);
        }
        const QByteArray imm = immatriculation(i).toUtf8(), ref = reference(i).toUtf8();
        sqlite3_bind_text(st, l.immIndex + 1, imm.constData(), imm.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, l.annIndex + 1, "20", 2, SQLITE_STATIC);
        sqlite3_bind_text(st, l.refIndex + 1, ref.constData(), ref.size(), SQLITE_TRANSIENT);
        check(sqlite3_step(st), h, "step");
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h, "commit");
    const qint64 ns = t.nsecsElapsed();
    sqlite3_close(h);
    return ns;
}

void insertLines(db::Database& db, int rows) {
    const db::TableDef lines = data::documentLineTable("strfacl");
    db::upgrade(db, {lines});
    QElapsedTimer t;
    t.start();
    db::Transaction tx(db);
    db::Statement ins = db.prepareInsert("strfacl", {"fac_aa", "fac_no", "fac_lg", "fac_imm",
                                                     "fac_ref", "fac_li1", "fac_qte", "fac_pv"});
    for (int i = 0; i < rows; ++i)
        ins.exec({QStringLiteral("2024"), QStringLiteral("%1").arg(i / 5, 6, 10, QChar('0')),
                  QStringLiteral("%1").arg(i % 5 + 1, 3, 10, QChar('0')), immatriculation(i),
                  reference(i), QStringLiteral("Prothèse de hanche"), 1.0, 1234.5});
    tx.commit();
    std::printf("strfacl lines through our layer: %d rows, %.0f rows/s\n", rows,
                perSecond(rows, t.nsecsElapsed()));
}

// Single-row writes as windows make them: one updateRowid() call per row, SQL text rebuilt
// each time, inside one transaction.
void rowWrites(db::Database& db, int rows, int count) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(1, rows);
    QElapsedTimer t;
    t.start();
    db::Transaction tx(db);
    int changed = 0;
    for (int n = 0; n < count; ++n)
        changed += db.updateRowid("strfacl", pick(rng), db::Record({"fac_qte"}, {double(n % 7)}));
    tx.commit();
    std::printf("strfacl updateRowid() per call, one transaction: %.0f rows/s (%d changed)\n",
                perSecond(count, t.nsecsElapsed()), changed);
}

void printPlan(db::Database& db, const QString& sql, const QVariantList& params) {
    std::printf("  plan of %s\n", qPrintable(sql));
    for (const db::Record& r : db.select("EXPLAIN QUERY PLAN " + sql, params))
        std::printf("    %s\n", qPrintable(r.text("detail")));
}

void lookups(db::Database& db, const char* label, const QString& sql, int rows, int count,
             bool pair) {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(0, rows - 1);
    auto params = [&](int i) {
        return pair ? QVariantList{QStringLiteral("20"), immatriculation(i)}
                    : QVariantList{immatriculation(i)};
    };
    qint64 found = 0;
    QElapsedTimer t;
    t.start();
    db::Statement st = db.prepare(sql);
    for (int n = 0; n < count; ++n) found += st.select(params(pick(rng))).size();
    const qint64 prepared = t.nsecsElapsed();
    t.restart();
    for (int n = 0; n < count / 10; ++n) found += db.select(sql, params(pick(rng))).size();
    const qint64 each = t.nsecsElapsed();
    t.restart();
    for (int n = 0; n < count; ++n) found += db.selectOne(sql, params(pick(rng))) ? 1 : 0;
    const qint64 one = t.nsecsElapsed();
    t.restart();
    {
        // The same look-ups inside one read transaction: the file is locked and checked once.
        db::Transaction read(db, db::Transaction::Mode::Deferred);
        for (int n = 0; n < count; ++n) found += st.select(params(pick(rng))).size();
        read.commit();
    }
    const qint64 inTx = t.nsecsElapsed();
    std::printf(
        "%s:\n  %.0f look-ups/s prepared once\n  %.0f look-ups/s with select() per call\n"
        "  %.0f look-ups/s with selectOne() per call\n"
        "  %.0f look-ups/s prepared, inside one read transaction (%lld rows found)\n",
        label, perSecond(count, prepared), perSecond(count / 10, each), perSecond(count, one),
        perSecond(count, inTx), static_cast<long long>(found));
    printPlan(db, sql, params(0));
}

// Raw prepared look-ups reading every column as text, for comparison.
void rawLookups(const QString& path, int rows, int count) {
    sqlite3* h = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &h), h, "open");
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(h, "SELECT * FROM strproduit WHERE pro_ann = ? AND imm_art = ?", -1,
                             &st, nullptr),
          h, "prepare");
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(0, rows - 1);
    qint64 found = 0, bytes = 0;
    QElapsedTimer t;
    t.start();
    for (int n = 0; n < count; ++n) {
        const QByteArray imm = immatriculation(pick(rng)).toUtf8();
        sqlite3_bind_text(st, 1, "20", 2, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, imm.constData(), imm.size(), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++found;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                sqlite3_column_text(st, c);
                bytes += sqlite3_column_bytes(st, c);
            }
        }
        sqlite3_reset(st);
    }
    const qint64 ns = t.nsecsElapsed();
    sqlite3_finalize(st);
    sqlite3_close(h);
    std::printf("raw sqlite3 strproduit by (pro_ann, imm_art): %.0f look-ups/s (%lld rows)\n",
                perSecond(count, ns), static_cast<long long>(found));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int count = argc > 2 ? std::atoi(argv[2]) : 50000;
    QTemporaryDir dir;
    const Layout l = strproduitLayout();
    const QVector<QVariantList> tpl = templates(l);
    std::printf("strproduit: %lld columns, %zu indexes from the layout, %d rows, SQLite %s\n",
                static_cast<long long>(l.names.size()), l.table.indexes.size(), rows,
                sqlite3_libversion());

    // Two rounds on fresh files, alternating which goes first; the best time of each counts,
    // so that a disk or cache hiccup does not decide the ratio.
    qint64 rawNs = 0, oursNs = 0;
    QString rawPath, oursPath;
    for (int round = 0; round < 2; ++round) {
        rawPath = dir.filePath(QStringLiteral("raw%1.mdb").arg(round));
        oursPath = dir.filePath(QStringLiteral("borvex%1.mdb").arg(round));
        {
            db::Database raw = db::Database::openOrCreate(rawPath);  // same layout, filled raw
            db::upgrade(raw, {l.table});
        }
        db::Database ours = db::Database::openOrCreate(oursPath);
        db::upgrade(ours, {l.table});
        qint64 r = 0, o = 0;
        if (round == 0) {
            r = insertRaw(rawPath, l, tpl, rows);
            o = insertOurs(ours, l, tpl, rows);
        } else {
            o = insertOurs(ours, l, tpl, rows);
            r = insertRaw(rawPath, l, tpl, rows);
        }
        std::printf("  round %d: raw %.0f rows/s, ours %.0f rows/s\n", round + 1,
                    perSecond(rows, r), perSecond(rows, o));
        rawNs = round == 0 ? r : std::min(rawNs, r);
        oursNs = round == 0 ? o : std::min(oursNs, o);
    }
    db::Database db = db::Database::openPath(oursPath);
    std::printf("bulk insert, one transaction, indexes in place (best of 2):\n");
    std::printf("  raw sqlite3 prepared: %.0f rows/s\n", perSecond(rows, rawNs));
    std::printf("  our layer (Statement): %.0f rows/s\n", perSecond(rows, oursNs));
    std::printf("  ratio ours/raw time: %.2f (goal: at most 2)\n", double(oursNs) / rawNs);

    insertLines(db, rows);
    lookups(db, "strproduit by (pro_ann, imm_art)",
            "SELECT * FROM strproduit WHERE pro_ann = ? AND imm_art = ?", rows, count, true);
    rawLookups(rawPath, rows, count);
    rowWrites(db, rows, count);
    lookups(db, "strfacl by fac_imm", "SELECT * FROM strfacl WHERE fac_imm = ?", rows, count,
            false);
    return 0;
}
