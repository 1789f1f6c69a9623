#include "exchange/received_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "data/layouts.h"
#include "data/row_fit.h"
#include "exchange/integration_rows.h"
#include "platform/os/files.h"

namespace borvex::exchange {

namespace {

QString missingColumn(db::Database& db) {
    const QStringList present = db.columns(kExchangeTable);
    for (const db::ColumnDef& c : data::strproduitTable().columns)
        if (!present.contains(c.name, Qt::CaseInsensitive)) return c.name;
    return QString();
}

constexpr int kPieceRows = 500;

// Each unit column, a text or binary value cut to what the checks can use: one character past a
// column's width, or past the longest text kept where the layout gives none, so that a value
// longer than its column is still seen to be ("2031/100" is no month, its first seven characters
// are one; a number column's text past that length is no number either way).
QString boundedColumns() {
    QStringList list;
    for (const db::ColumnDef& c : data::strproduitTable().columns) {
        const int w = data::layoutWidth(QStringLiteral("strproduit"), c.name);
        const QString q = db::Database::quoted(c.name);
        list << QStringLiteral(
                    "CASE WHEN typeof(%1) IN ('text', 'blob') THEN substr(%1, 1, %2) "
                    "ELSE %1 END AS %1")
                    .arg(q)
                    .arg((w > 0 ? w : kLongestReceivedText) + 1);
    }
    return list.join(QStringLiteral(", "));
}

}  // namespace

ReceivedFile readReceivedFile(const QString& path, const RoomForFile& room,
                              const ReadProgress& progress) {
    ReceivedFile result;
    const QString shown = QFileInfo(path).fileName();
    // The path is written as the path files hold it ("D:\echange\EXBL001234.mdb").
    const QString file = os::resolvePath(os::toFsPath(path));
    if (!QFileInfo(file).isFile()) {
        result.error = kMissingExchangeFile.arg(path);
        return result;
    }
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("recu.mdb"));
    if (!folder.isValid() || !QFile::copy(file, copy)) {
        result.error = kDamagedExchangeFile.arg(shown);
        return result;
    }
    try {
        db::Database db = db::Database::openPath(copy);
        db.exec(QStringLiteral("PRAGMA query_only = ON"));
        if (!db.tableExists(kExchangeTable) || !missingColumn(db).isEmpty()) {
            result.error = kForeignExchangeFile.arg(shown);
            return result;
        }
        // Counted before anything else is read: a file longer than the month can take is
        // refused at once, however long.
        const qint64 total = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tripro")).toLongLong();
        const QVariant firstDate = db.scalar(
            QStringLiteral("SELECT substr(dat_vte, 1, 10) FROM tripro ORDER BY rowid LIMIT 1"));
        const int left = qMin(kMostReceivedRows,
                              room ? room(firstDate.isNull() ? QString("") : firstDate.toString())
                                   : kMostReceivedRows);
        if (total > left) {
            result.error = kLongExchangeFile.arg(total).arg(qMax(left, 0));
            return result;
        }
        if (db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok")) {
            result.error = kDamagedExchangeFile.arg(shown);
            return result;
        }
        db::Statement piece = db.prepare(QStringLiteral("SELECT %1 FROM tripro ORDER BY rowid "
                                                        "LIMIT ? OFFSET ?")
                                             .arg(boundedColumns()));
        result.rows.reserve(int(total));
        for (int read = 0; read < total; read += kPieceRows) {
            for (db::Record& row : piece.select({kPieceRows, read})) {
                const QString refusal = fitReceivedRow(row, int(result.rows.size() + 1));
                if (!refusal.isEmpty()) {
                    result.rows.clear();
                    result.error = refusal;
                    return result;
                }
                result.rows << std::move(row);
            }
            if (progress) progress(int(result.rows.size()), int(total));
        }
    } catch (const db::DbError&) {
        result.rows.clear();
        result.error = kDamagedExchangeFile.arg(shown);
    }
    return result;
}

void storeReceivedRows(db::Database& work, const QVector<db::Record>& rows) {
    QStringList columns;
    for (const db::ColumnDef& c : data::strproduitTable().columns) columns << c.name;
    db::Transaction transaction(work);
    work.exec(QStringLiteral("DELETE FROM tripro"));
    db::Statement insert = work.prepareInsert(kExchangeTable, columns);
    QVariantList values;
    for (const db::Record& row : rows) {
        values.clear();
        for (const QString& c : columns) values << row.value(c);
        insert.exec(values);
    }
    transaction.commit();
}

}  // namespace borvex::exchange
