#include "exchange/received_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "data/layouts.h"
#include "platform/os/files.h"

namespace borvex::exchange {

namespace {

QString missingColumn(db::Database& db) {
    const QStringList present = db.columns(kExchangeTable);
    for (const db::ColumnDef& c : data::strproduitTable().columns)
        if (!present.contains(c.name, Qt::CaseInsensitive)) return c.name;
    return QString();
}

}  // namespace

ReceivedFile readReceivedFile(const QString& path) {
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
        if (db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok")) {
            result.error = kDamagedExchangeFile.arg(shown);
            return result;
        }
        if (!db.tableExists(kExchangeTable) || !missingColumn(db).isEmpty()) {
            result.error = kForeignExchangeFile.arg(shown);
            return result;
        }
        result.rows = db.select(QStringLiteral("SELECT * FROM tripro ORDER BY rowid"));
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
