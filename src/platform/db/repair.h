#pragma once
// Repair and compaction of a database file: the file is copied page by page into a fresh file
// (`VACUUM INTO`), the copy is checked, and only then does it take the original's place.
// The original is never removed before the copy is verified; on any failure it stays as it was.

#include <QString>

namespace borvex::db {

struct RepairResult {
    bool ok = false;
    bool inUse = false;            // refused: another connection holds the file
    bool originalDamaged = false;  // the integrity check of the original failed
    QString keptBackup;            // the damaged original, kept beside under this name
    qint64 sizeBefore = 0;
    qint64 sizeAfter = 0;
    QString message;  // French, for the user
};

// Nobody else should have the file open; an active reader or writer is detected and refused.
RepairResult repairAndCompact(const QString& path);

}  // namespace borvex::db
