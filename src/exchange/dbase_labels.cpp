#include "exchange/dbase_labels.h"

#include <shapefil.h>

#include <QFile>
#include <QFileInfo>

#include "platform/db/db_error.h"
#include "platform/os/files.h"

namespace borvex::exchange {

namespace {

QString fieldText(DBFHandle dbf, int row, int field) {
    if (field >= DBFGetFieldCount(dbf) || DBFIsAttributeNULL(dbf, row, field)) return QString();
    return QString::fromLatin1(DBFReadStringAttribute(dbf, row, field)).trimmed();
}

}  // namespace

DbaseRead readLabelTable(const QString& folder) {
    DbaseRead read;
    QString dir = os::toFsPath(folder);
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    if (!QFileInfo(dir).isDir()) {
        read.errorNumber = db::err::kFileNotFound;
        read.errorText = QStringLiteral("Dossier dBase introuvable : ") + folder;
        return read;
    }
    const QString file = os::findInFolder(dir, QStringLiteral("etiq.dbf"));
    DBFHandle dbf = file.isEmpty() ? nullptr : DBFOpen(QFile::encodeName(file).constData(), "rb");
    if (!dbf) {
        read.errorNumber = db::err::kFileNotFound;
        read.errorText = QStringLiteral("Table dBase etiq introuvable ou illisible dans ") + folder;
        return read;
    }
    const int count = qMin(DBFGetRecordCount(dbf), kDbaseRowsRead);
    for (int row = 0; row < count; ++row)
        read.rows << QStringList{fieldText(dbf, row, 0), fieldText(dbf, row, 1)};
    DBFClose(dbf);
    return read;
}

}  // namespace borvex::exchange
