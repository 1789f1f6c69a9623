#pragma once
// ETIQ.TXT, the label file read by the companion label program: one line per label of etiq in
// the table's order, 24 fields each followed by ";", padded to fixed widths, in the Windows code
// page with CR LF. Written whole or not at all.

#include <QString>

#include "platform/db/database.h"

namespace borvex::reports {

inline const QString kEtiqFileName = QStringLiteral("ETIQ.TXT");
inline const QString kOnDiskQuestion =
    QStringLiteral("Voulez-vous l'enregistrer sur disquette? (si Non sur disque) ");
inline const QString kInsertDisk = QStringLiteral("Mettre une disquette vierge et formattée");
inline const QString kEtiqFileDone = QStringLiteral("FICHIER ETIQ.TXT TERMINE");
// The file could not be written (no disk, no folder, write-protected): nothing was replaced.
QString etiqFileFailed(const QString& path, const QString& reason);

// The line of one label (without its line end). A Null field is written as nothing, unpadded;
// a text longer than its width is written whole.
QString etiqLine(const db::Record& label);

// Writes every label of etiq to `path` (a folder prefix followed by "ETIQ.TXT"; "\" accepted).
// Returns "" on success, else the reason of the failure.
QString writeEtiqFile(db::Database& tri, const QString& path);

}  // namespace borvex::reports
