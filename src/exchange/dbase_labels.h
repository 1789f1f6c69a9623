#pragma once
// The dBase label table etiq.dbf of the dBase folder (settings: places/dbaseFolder): its first
// rows read by position, as a check that the table is there and readable. The file is only read
// (shapelib's DBF reader); no database of the dossier is touched.

#include <QString>
#include <QStringList>
#include <QVector>

namespace borvex::exchange {

inline constexpr int kDbaseRowsRead = 3;

struct DbaseRead {
    QVector<QStringList> rows;  // the first two fields of each row read (at most three rows)
    int errorNumber = 0;        // for the data error report; 0 when read
    QString errorText;
    bool ok() const { return errorNumber == 0; }
};

// `folder` is a prefix or a folder ("C:\dbiii", with or without its final separator).
DbaseRead readLabelTable(const QString& folder);

}  // namespace borvex::exchange
