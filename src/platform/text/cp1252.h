#pragma once
// The Windows code page of every text file the system reads or writes.

#include <QByteArray>
#include <QString>

namespace borvex::text {

QString fromCp1252(const QByteArray& bytes);

// Characters that the code page lacks become "?".
QByteArray toCp1252(const QString& text);

}  // namespace borvex::text
