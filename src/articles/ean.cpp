/*
 * Hands out EAN codes from the strgencode pool and copies them into article and unit rows. A code
 * is free while ean_art is null, empty or blank. takeFreeEan selects and marks the first free code
 * inside one transaction; releaseEan blanks the mark only while the code and the reference still
 * match. runEanPass first maps each case-folded reference to its code, then walks the target table
 * by rowid in batches and writes only the values that differ.
 */
#include "articles/ean.h"

#include <QHash>

namespace borvex::articles {

namespace {

// trim() also makes a blank ean_art free, and ordering by ean_code then rowid picks the same row
// every time, even when two rows share a code.
const QString kFirstFree = QStringLiteral(
    "SELECT rowid, ean_code FROM strgencode WHERE ean_art IS NULL OR trim(ean_art) = '' "
    "ORDER BY ean_code, rowid LIMIT 1");

// Text columns compare without case for the ASCII letters only (SQLite's NOCASE).
QString nocaseKey(const QString& s) {
    QString k = s;
    // For example "ab1" and "AB1" both give "ab1", while "É" stays as typed.
    for (QChar& c : k)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
    return k;
}

constexpr int kBatch = 5000;

}  // namespace

std::optional<QString> peekFreeEan(db::Database& gencode) {
    // The row is only read, and takeFreeEan runs the query again, so the code it returns can
    // differ from the one shown here.
    const std::optional<db::Record> row = gencode.selectOne(kFirstFree);
    if (!row) return std::nullopt;
    return row->text("ean_code");
}

std::optional<QString> takeFreeEan(db::Database& gencode, const QString& reference) {
    // A blank mark would still read as free, so such a reference is refused before any transaction
    // opens.
    if (reference.trimmed().isEmpty()) return std::nullopt;
    db::Transaction tx(gencode);
    const std::optional<db::Record> row = gencode.selectOne(kFirstFree);
    if (!row) return std::nullopt;
    db::Record mark;
    mark.set("ean_art", reference);
    // Marking by rowid changes only the selected row, even if its ean_code appears on other rows.
    gencode.updateRowid("strgencode", row->value("rowid").toLongLong(), mark);
    tx.commit();
    return row->text("ean_code");
}

void releaseEan(db::Database& gencode, const QString& code, const QString& reference) {
    try {
        // A blanked code reads as free again. If another reference now holds the code, the WHERE
        // matches nothing.
        gencode.exec("UPDATE strgencode SET ean_art = '' WHERE ean_code = ? AND ean_art = ?",
                     {code, reference});
    } catch (const db::DbError&) {
        // The code stays marked, as a reservation would; nothing else is lost.
    }
}

ArticleQuery gencodeListQuery(int sortColumn) {
    return {
        sortColumn == 0
            ? QStringLiteral("SELECT rowid, * FROM strgencode ORDER BY ean_code, rowid")
            : QStringLiteral("SELECT rowid, * FROM strgencode ORDER BY ean_art, ean_code, rowid"),
        {}};
}

ui::RecordSpec gencodeSpec() {
    return {"strgencode", {"ean_code"}, {}};
}

int runEanPass(db::Database& target, db::Database& gencode, EanPass pass) {
    // The code of each reference: the first row naming it; a blank name marks a free code.
    QHash<QString, QString> codes;
    // Rows are read in rowid order and only the first mapping of a reference is kept, so the
    // earliest row wins.
    for (const db::Record& r :
         gencode.select("SELECT ean_code, ean_art FROM strgencode ORDER BY rowid")) {
        const QString art = r.text("ean_art");
        if (art.trimmed().isEmpty()) continue;
        const QString key = nocaseKey(art);
        if (!codes.contains(key)) codes.insert(key, r.text("ean_code"));
    }

    const bool articles = pass == EanPass::Articles;
    const QString table = articles ? QStringLiteral("strarticle") : QStringLiteral("strproduit");
    const QString key = articles ? QStringLiteral("art_ref") : QStringLiteral("ref_art");
    const QString column = articles ? QStringLiteral("art_ean") : QStringLiteral("pro_ean");
    const QString none = articles ? QString("") : kNoUnitEan;

    db::Transaction tx(target);
    db::Statement update =
        target.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(table, column));
    db::Statement batch = target.prepare(
        QStringLiteral("SELECT rowid, %1, %2 FROM %3 WHERE rowid > ? ORDER BY rowid LIMIT %4")
            .arg(key, column, table)
            .arg(kBatch));
    int changed = 0;
    // Starting below every rowid makes the first batch begin at the first row; each later batch
    // starts after the last rowid read.
    qint64 last = std::numeric_limits<qint64>::min();
    for (;;) {
        const QVector<db::Record> rows = batch.select({last});
        for (const db::Record& r : rows) {
            const QString ref = r.text(key);
            const QString value =
                ref.trimmed().isEmpty() ? none : codes.value(nocaseKey(ref), none);
            const QVariant stored = r.value(column);
            // A null value is always rewritten, even to ""; otherwise only differing text is, so a
            // second pass run at once changes 0 rows.
            if (stored.isNull() || stored.toString() != value) {
                update.exec({value, r.value("rowid")});
                ++changed;
            }
        }
        // With 12000 rows the batches hold 5000, 5000 and 2000, and the short one ends the loop.
        if (rows.size() < kBatch) break;
        last = rows.last().value("rowid").toLongLong();
    }
    tx.commit();
    return changed;
}

}  // namespace borvex::articles
