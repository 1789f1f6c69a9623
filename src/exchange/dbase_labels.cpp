#include "exchange/dbase_labels.h"

#include <shapefil.h>

#include <QFile>
#include <QFileInfo>

#include "platform/db/db_error.h"
#include "platform/os/files.h"

namespace borvex::exchange {

namespace {

// The header's own figures against each other and against the file: a record is its deletion
// flag and its fields, and the file holds every record the header counts. A table that fails
// is damaged (cut short, or its header overwritten) and none of its rows is believed.
bool soundStructure(DBFHandle dbf, qint64 fileSize) {
    if (dbf->nRecords < 0 || dbf->nFields <= 0) return false;
    qint64 width = 1;
    for (int f = 0; f < dbf->nFields; ++f) {
        if (dbf->panFieldSize[f] <= 0 || dbf->panFieldOffset[f] != width) return false;
        width += dbf->panFieldSize[f];
    }
    if (dbf->nRecordLength != width) return false;
    if (dbf->nHeaderLength < 32 * (dbf->nFields + 1) + 1) return false;
    return qint64(dbf->nHeaderLength) + qint64(dbf->nRecords) * width <= fileSize;
}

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
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        read.errorNumber = db::err::kFileNotFound;
        read.errorText = QStringLiteral("Table dBase etiq introuvable dans ") + folder;
        return read;
    }
    // shapelib refuses a header it cannot make sense of: the table is there, but damaged.
    DBFHandle dbf = DBFOpen(QFile::encodeName(file).constData(), "rb");
    if (!dbf || !soundStructure(dbf, QFileInfo(file).size())) {
        if (dbf) DBFClose(dbf);
        read.errorNumber = db::err::kGeneric;
        read.errorText = QStringLiteral("Table dBase etiq endommagée ou illisible dans ") + folder +
                         QStringLiteral(" : aucune ligne lue");
        return read;
    }
    const int count = qMin(DBFGetRecordCount(dbf), kDbaseRowsRead);
    for (int row = 0; row < count; ++row)
        read.rows << QStringList{fieldText(dbf, row, 0), fieldText(dbf, row, 1)};
    DBFClose(dbf);
    return read;
}

}  // namespace borvex::exchange
