#pragma once
// Carrying an export file to where the accounting package reads it: the removable drive of the
// settings (KA, KM) or the folder named in CHEMIN.KF of the program folder (KF). The Ciel
// installations (KB, KJ) have no file to carry.

#include <QString>

#include "accounting/export_formats.h"

namespace borvex::os {
class Settings;
}

namespace borvex::accounting {

inline const QString kCopyDone = QStringLiteral("Copie terminée");

// The question asked before the copy; "" when the package's file is never copied.
QString copyQuestion(Package package);

// Copies the package's file from the work folder; kCopyDone, or what is missing or failed.
QString copyExport(Package package, const QString& workFolder, const os::Settings& settings);

}  // namespace borvex::accounting
