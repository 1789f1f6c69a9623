#pragma once
// The files of an ended export: the work file compacted in place, then copied whole to the
// exchange folder (the CHEMIN.DK folder) as EXBL + number + ".mdb" and, on request, to the
// removable drive as tripro.mdb. A copy is checked before it replaces what the destination held;
// a failed one is reported (never skipped silently) and can be tried again. The compacted file is
// an ordinary SQLite file, not encrypted.

#include <QString>

namespace borvex::exchange {

struct FileCopy {
    QString path;     // the destination
    QString message;  // French; empty when the copy was made
    bool ok() const { return message.isEmpty(); }
};

// The exchange folder: the first line of CHEMIN.DK in the program folder, trimmed, a prefix.
// Throws db::DbError (file not found, French text) when the file is missing or empty.
QString readExchangeFolder(const QString& programFolder);

// "Enregistrement sur : " + the destination, the message shown before the copy.
QString savingMessage(const QString& destination);

// Compacts `workFile` (tripro.mdb of the work folder) and copies it to `exchangeFolder` (a
// prefix, as CHEMIN.DK holds it) + exchangeFileName(fileNumber).
FileCopy writeExchangeFile(const QString& workFile, const QString& exchangeFolder,
                           const QString& fileNumber);
// Copies `workFile` to `drive` (a prefix) + "tripro.mdb".
FileCopy copyToRemovableDrive(const QString& workFile, const QString& drive);

}  // namespace borvex::exchange
