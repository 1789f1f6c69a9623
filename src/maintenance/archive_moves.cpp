#include "maintenance/archive_moves.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QVector>
#include <algorithm>
#include <functional>
#include <set>

#include "data/layouts.h"
#include "data/unit_movements.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/lock_order.h"
#include "sales/document_rows.h"

namespace borvex::maintenance {
namespace {

// Transactions: few commits (each one syncs two files and a journal), each short enough for the
// other workstations. The items of the next transaction follow from how long the last one held
// the files, towards kTransactionMs; setItemsPerTransaction() fixes their number instead.
constexpr int kFirstItemsPerTransaction = 400;
constexpr int kFewestItems = 20;
constexpr int kMostItems = 50000;
constexpr qint64 kTransactionMs = 1000;
int fixedItemsPerTransaction = 0;

// After each transaction the files are left free for as long as it held them, up to
// kLongestPauseMs. A workstation waiting for them does not queue: its busy wait tries again, up
// to 100 ms apart, so a run that began its next transaction at once would keep it out until its
// busy time ran out. A pause longer than that lets it in at the next try.
constexpr qint64 kLongestPauseMs = 120;

class Pacing {
public:
    Pacing()
        : items_(fixedItemsPerTransaction > 0 ? fixedItemsPerTransaction
                                              : kFirstItemsPerTransaction) {}
    qsizetype items() const { return items_; }
    void began() { held_.start(); }
    // After the commit, `more`: items remain.
    void ended(bool more) {
        const qint64 ms = std::max<qint64>(held_.elapsed(), 1);
        if (fixedItemsPerTransaction <= 0)
            items_ = std::clamp<qsizetype>(items_ * kTransactionMs / ms,
                                           std::max<qsizetype>(kFewestItems, items_ / 2),
                                           std::min<qsizetype>(kMostItems, items_ * 2));
        if (more) QThread::msleep(std::min(ms, kLongestPauseMs));
    }

private:
    qsizetype items_;
    QElapsedTimer held_;
};

const QString kWorkAlias = QStringLiteral("work");
const QString kArchiveAlias = QStringLiteral("historic");

QStringList columnsOf(const db::TableDef& def) {
    QStringList names;
    for (const auto& c : def.columns) names << db::Database::quoted(c.name);
    return names;
}

db::TableDef layoutOf(const QString& table) {
    if (table == QLatin1String("strproduit")) return data::strproduitTable();
    if (table == data::kMovementsTable) return data::strmouvementTable();
    for (auto& def : data::salesTables())
        if (def.name == table) return def;
    throw db::DbError(db::err::kGeneric, QStringLiteral("Table inconnue : %1").arg(table));
}

// The rows of the items in one table, found by two key columns.
struct ItemRows {
    QString table;
    QString year;    // fac_aa, pro_ann
    QString number;  // fac_no, imm_art
    // Stored before every row of the destination table (see moveDocuments).
    bool placeFirst = false;
};

// The keys of the items a transaction moves, in the connection's temporary schema.
const QString kKeys = QStringLiteral("temp.archive_keys");

// The state of the units that move: sold.
const QString kSoldState = QStringLiteral("O");

// A connection on the working file with the archive attached (lock order: the working file
// first), and the source and destination schemas of the direction.
class Mover {
public:
    Mover(const QString& workPath, const QString& archivePath, MoveDirection direction)
        : files_({{workPath, kWorkAlias}, {archivePath, kArchiveAlias}}),
          fileNames_{QFileInfo(workPath).fileName(), QFileInfo(archivePath).fileName()} {
        const QString work = files_.schema(kWorkAlias);
        const QString archive = files_.schema(kArchiveAlias);
        src_ = direction == MoveDirection::Archive ? work : archive;
        dst_ = direction == MoveDirection::Archive ? archive : work;
    }

    db::Database& db() { return files_.db(); }
    const QString& src() const { return src_; }
    const QString& dst() const { return dst_; }

    // Both files must commit together: only a rollback journal makes a commit over attached
    // files atomic.
    void checkJournals() {
        const QString schemas[] = {files_.schema(kWorkAlias), files_.schema(kArchiveAlias)};
        for (int i = 0; i < 2; ++i) {
            const QString mode =
                db().scalar(QStringLiteral("PRAGMA %1.journal_mode").arg(schemas[i])).toString();
            if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0 ||
                mode.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0 ||
                mode.compare(QLatin1String("memory"), Qt::CaseInsensitive) == 0)
                throw db::DbError(db::err::kGeneric, msg::kNotRollbackJournal.arg(fileNames_[i]));
        }
    }

    // The keys among kKeys whose rows the destination already holds.
    QVector<db::Record> inDestination(const ItemRows& rows) {
        return db().select(QStringLiteral("SELECT a, b FROM %1 WHERE EXISTS (SELECT 1 FROM %2.%3 t "
                                          "WHERE t.%4 = archive_keys.a AND t.%5 = archive_keys.b)")
                               .arg(kKeys, dst_, rows.table, rows.year, rows.number));
    }

    // The rows of the keys of kKeys: copied first, then deleted; every column of the layout,
    // values as stored.
    void move(const ItemRows& rows) {
        const QString columns = columnsOf(layoutOf(rows.table)).join(QLatin1Char(','));
        const QString where =
            QStringLiteral("(%1, %2) IN (SELECT a, b FROM %3)").arg(rows.year, rows.number, kKeys);
        if (rows.placeFirst) {
            // Rowids below the lowest one, in the rows' own order.
            const QVariant lowest = db().scalar(
                QStringLiteral("SELECT IFNULL(MIN(rowid), 1) FROM %1.%2").arg(dst_, rows.table));
            db().exec(QStringLiteral("INSERT INTO %1.%2 (rowid, %3) SELECT ? - ROW_NUMBER() OVER "
                                     "(ORDER BY rowid DESC), %3 FROM %4.%2 WHERE %5")
                          .arg(dst_, rows.table, columns, src_, where),
                      {lowest});
        } else {
            db().exec(QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %3 FROM %4.%2 WHERE %5")
                          .arg(dst_, rows.table, columns, src_, where));
        }
        db().exec(QStringLiteral("DELETE FROM %1.%2 WHERE %3").arg(src_, rows.table, where));
    }

private:
    db::OrderedFiles files_;
    QString fileNames_[2];
    QString src_;
    QString dst_;
};

// The items to move: their rows, and the condition (on kKeys, with `extra` as parameters) that
// an item is still to be taken, checked inside the transaction.
struct ItemPlan {
    QString stillThere;
    QVariantList extra;
    QVector<ItemRows> rows;
};

MoveResult moveItems(Mover& mover, const ItemPlan& plan, const QVector<QVariantList>& keys,
                     const std::function<QString(const QVariantList&)>& refusal) {
    mover.checkJournals();
    mover.db().exec(QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS archive_keys (a TEXT, b TEXT, PRIMARY KEY (a, b))"));
    MoveResult result;
    Pacing pacing;
    for (qsizetype from = 0, to = 0; from < keys.size(); from = to) {
        db::Transaction tx(mover.db());
        pacing.began();
        mover.db().exec(QStringLiteral("DELETE FROM %1").arg(kKeys));
        db::Statement add = mover.db().prepare(
            QStringLiteral("INSERT OR IGNORE INTO %1 (a, b) VALUES (?, ?)").arg(kKeys));
        to = std::min<qsizetype>(keys.size(), from + pacing.items());
        for (qsizetype i = from; i < to; ++i) add.exec(keys[i]);
        // Moved or changed meanwhile by another workstation: left alone.
        mover.db().exec(QStringLiteral("DELETE FROM %1 WHERE NOT (%2)").arg(kKeys, plan.stillThere),
                        plan.extra);
        std::set<std::pair<QString, QString>> present;
        for (const auto& rows : plan.rows)
            for (const auto& r : mover.inDestination(rows))
                present.insert({r.value(0).toString(), r.value(1).toString()});
        for (const auto& [a, b] : present) {
            result.refusals << refusal({a, b});
            mover.db().exec(QStringLiteral("DELETE FROM %1 WHERE a = ? AND b = ?").arg(kKeys),
                            {a, b});
        }
        result.moved +=
            mover.db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(kKeys)).toInt();
        for (const auto& rows : plan.rows) mover.move(rows);
        tx.commit();
        pacing.ended(to < keys.size());
    }
    return result;
}

// The header selection of a document family: the "ENT" rows of the year and range, by the
// key index, with the transfer mark when it chooses.
QString headerSelection(const QString& schema, const QString& table, bool markRequired) {
    QString sql = QStringLiteral(
                      "SELECT fac_no FROM %1.%2 WHERE fac_aa = ? AND fac_no >= ? AND fac_no <= ? "
                      "AND fac_lg = ?")
                      .arg(schema, table);
    if (markRequired) sql += QStringLiteral(" AND fac_cpt = ?");
    return sql + QStringLiteral(" ORDER BY fac_no");
}

QVector<QVariantList> documentKeys(Mover& mover, const sales::DocTables& tables, bool mark,
                                   const QString& year, const QString& first, const QString& last) {
    QVariantList params{year, first, last, sales::kHeaderRow};
    if (mark) params << sales::kTransferredMark;
    QVector<QVariantList> keys;
    for (const auto& row :
         mover.db().select(headerSelection(mover.src(), tables.header, mark), params))
        keys << QVariantList{year, row.value(0)};
    return keys;
}

QStringList numbersOf(const QVector<QVariantList>& keys) {
    QStringList numbers;
    for (const auto& k : keys) numbers << k.value(1).toString();
    return numbers;
}

QVector<QVariantList> slipKeys(Mover& mover, const QString& year, const QString& first,
                               const QString& last) {
    QVector<QVariantList> keys;
    for (const auto& row : mover.db().select(
             QStringLiteral("SELECT DISTINCT fac_no FROM %1.strbtre WHERE fac_aa = ? AND "
                            "fac_no >= ? AND fac_no <= ? ORDER BY fac_no")
                 .arg(mover.src()),
             {year, first, last}))
        keys << QVariantList{year, row.value(0)};
    return keys;
}

}  // namespace

void setItemsPerTransaction(int items) {
    fixedItemsPerTransaction = std::max(items, 0);
}

bool transferMarkChooses(sales::DocKind kind, MoveDirection direction) {
    if (direction == MoveDirection::Reactivate) return false;
    return kind == sales::DocKind::Delivery || kind == sales::DocKind::Invoice ||
           kind == sales::DocKind::Credit;
}

QStringList documentsToMove(const QString& salesPath, const QString& archivePath,
                            sales::DocKind kind, MoveDirection direction, const QString& year,
                            const QString& first, const QString& last) {
    Mover mover(salesPath, archivePath, direction);
    return numbersOf(documentKeys(mover, sales::tablesOf(kind),
                                  transferMarkChooses(kind, direction), year, first, last));
}

MoveResult moveDocuments(const QString& salesPath, const QString& archivePath, sales::DocKind kind,
                         MoveDirection direction, const QString& year, const QString& first,
                         const QString& last) {
    Mover mover(salesPath, archivePath, direction);
    const sales::DocTables tables = sales::tablesOf(kind);
    const bool mark = transferMarkChooses(kind, direction);
    const auto keys = documentKeys(mover, tables, mark, year, first, last);
    // The document is chosen by its "ENT" row; all its rows follow it.
    ItemPlan plan;
    plan.stillThere = QStringLiteral(
                          "EXISTS (SELECT 1 FROM %1.%2 h WHERE h.fac_aa = "
                          "archive_keys.a AND h.fac_no = archive_keys.b AND "
                          "h.fac_lg = ?%3)")
                          .arg(mover.src(), tables.header,
                               mark ? QStringLiteral(" AND h.fac_cpt = ?") : QString());
    plan.extra = {sales::kHeaderRow};
    if (mark) plan.extra << sales::kTransferredMark;
    // A document brought back goes before every header row of vente.mdb: the series goes on
    // from the newest "ENT" row (the highest rowid), which must stay one that the entry or the
    // renumbering wrote, or an older document reactivated after a restart in a new year would
    // make the next number its own plus one.
    const bool back = direction == MoveDirection::Reactivate;
    plan.rows = {{tables.header, "fac_aa", "fac_no", back}, {tables.lines, "fac_aa", "fac_no"}};
    return moveItems(mover, plan, keys, [](const QVariantList& key) {
        return msg::kDocumentInDestination.arg(key.value(0).toString(), key.value(1).toString());
    });
}

QStringList slipsToMove(const QString& salesPath, const QString& archivePath,
                        MoveDirection direction, const QString& year, const QString& first,
                        const QString& last) {
    Mover mover(salesPath, archivePath, direction);
    return numbersOf(slipKeys(mover, year, first, last));
}

MoveResult moveSlips(const QString& salesPath, const QString& archivePath, MoveDirection direction,
                     const QString& year, const QString& first, const QString& last) {
    Mover mover(salesPath, archivePath, direction);
    const auto keys = slipKeys(mover, year, first, last);
    ItemPlan plan;
    plan.stillThere = QStringLiteral(
                          "EXISTS (SELECT 1 FROM %1.strbtre h WHERE h.fac_aa = "
                          "archive_keys.a AND h.fac_no = archive_keys.b)")
                          .arg(mover.src());
    // Brought back before every header row, as the documents (moveDocuments).
    plan.rows = {{"strbtre", "fac_aa", "fac_no", direction == MoveDirection::Reactivate},
                 {"strbtrl", "fac_aa", "fac_no"}};
    const auto refusal = [](const QVariantList& key) {
        return msg::kSlipInDestination.arg(key.value(0).toString(), key.value(1).toString());
    };
    MoveResult result = moveItems(mover, plan, keys, refusal);
    // Lines of the range whose header the source does not hold (an older move stopped between
    // its headers and its lines) go with the range, to their header in the destination when it
    // is there. Left where they are when the destination already holds lines of that slip.
    ItemPlan lines;
    const QString noHeader = QStringLiteral(
                                 "NOT EXISTS (SELECT 1 FROM %1.strbtre h WHERE h.fac_aa = %2 "
                                 "AND h.fac_no = %3)")
                                 .arg(mover.src());
    lines.stillThere = QStringLiteral(
                           "EXISTS (SELECT 1 FROM %1.strbtrl l WHERE l.fac_aa = archive_keys.a AND "
                           "l.fac_no = archive_keys.b) AND %2")
                           .arg(mover.src(), noHeader.arg("archive_keys.a", "archive_keys.b"));
    lines.rows = {{"strbtrl", "fac_aa", "fac_no"}};
    QVector<QVariantList> orphans;
    for (const auto& row : mover.db().select(
             QStringLiteral("SELECT DISTINCT fac_no FROM %1.strbtrl l WHERE fac_aa = ? AND "
                            "fac_no >= ? AND fac_no <= ? AND %2 ORDER BY fac_no")
                 .arg(mover.src(), noHeader.arg("l.fac_aa", "l.fac_no")),
             {year, first, last}))
        orphans << QVariantList{year, row.value(0)};
    const MoveResult more = moveItems(mover, lines, orphans, refusal);
    result.refusals << more.refusals;
    return result;
}

QVector<UnitKey> unitsToMove(const QString& mainPath, const QString& archivePath,
                             MoveDirection direction, const QString& first, const QString& last) {
    Mover mover(mainPath, archivePath, direction);
    // The century bounds let the key index narrow the range before the whole keys compare.
    QVector<UnitKey> units;
    for (const auto& r : mover.db().select(
             QStringLiteral("SELECT pro_ann, imm_art FROM %1.strproduit WHERE pro_ann >= "
                            "substr(?1, 1, 2) AND pro_ann <= substr(?2, 1, 2) AND pro_ann || "
                            "imm_art >= ?1 AND pro_ann || imm_art <= ?2 AND tes_vte = ?3 "
                            "ORDER BY imm_art")
                 .arg(mover.src()),
             {first, last, kSoldState}))
        units.push_back({r.text("pro_ann"), r.text("imm_art")});
    return units;
}

MoveResult moveUnits(const QString& mainPath, const QString& archivePath, MoveDirection direction,
                     const QVector<UnitKey>& units) {
    Mover mover(mainPath, archivePath, direction);
    QVector<QVariantList> keys;
    for (const auto& u : units) keys << QVariantList{u.year, u.immat};
    ItemPlan plan;
    // Still sold: a unit whose state changed since the count (taken back into stock) stays.
    plan.stillThere = QStringLiteral(
                          "EXISTS (SELECT 1 FROM %1.strproduit p WHERE p.pro_ann = "
                          "archive_keys.a AND p.imm_art = archive_keys.b AND p.tes_vte = ?)")
                          .arg(mover.src());
    plan.extra = {kSoldState};
    // The movements go with their unit, mvt_seq kept: its trace and the deletion rule of its
    // lines read them wherever it lies.
    plan.rows = {{"strproduit", "pro_ann", "imm_art"},
                 {data::kMovementsTable, "pro_ann", "imm_art"}};
    return moveItems(mover, plan, keys, [](const QVariantList& key) {
        return msg::kUnitInDestination + key.value(0).toString() + key.value(1).toString();
    });
}

}  // namespace borvex::maintenance
