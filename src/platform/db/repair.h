#pragma once
// Repair and compaction of a database file, in place. Under an exclusive lock held from start to
// end, the file is copied page by page into a fresh file (`VACUUM INTO`), the copy is checked
// (integrity, and the row count of every table when the original was sound), and only then are
// its pages written back over the original, in one transaction. No commit of another connection
// can fall between the copy and its return, and connections left open stay valid: the file they
// hold is the same file. On any failure before that write the original stays as it was.

#include <QString>

namespace borvex::db {

struct RepairResult {
    bool ok = false;
    bool inUse = false;            // refused: another connection kept a lock on the file
    bool originalDamaged = false;  // the integrity check of the original failed
    QString keptBackup;            // the damaged original, kept beside under this name
    qint64 sizeBefore = 0;
    qint64 sizeAfter = 0;
    QString message;  // French, for the user
};

// Other connections may stay open; one that reads or writes the file (holds a lock on it) for
// longer than a short wait makes the repair refuse, "in use".
RepairResult repairAndCompact(const QString& path);

}  // namespace borvex::db
