/*
 * Reads the exchange folder from CHEMIN.DK and produces the files of an ended export: the work
 * file is compacted, then copied to the exchange folder or to a removable drive. Both copies go
 * through copyTo, which uses the database backup routine rather than a plain file copy and turns a
 * failure into a FileCopy carrying a French message. writeExchangeFile compacts before copying
 * and, when compaction fails, returns its message without attempting the copy.
 */
#include "exchange/exchange_files.h"

#include "exchange/note_export.h"
#include "platform/db/backup.h"
#include "platform/db/repair.h"
#include "platform/db/db_error.h"
#include "platform/os/files.h"
#include "platform/os/path_file.h"

#include <QDir>

namespace borvex::exchange {

namespace {

// The destination path is set whatever the outcome; on failure the message is "Copie impossible
// sur " + destination, with " : " and the backup's own text added only when that text is
// non-empty.
FileCopy copyTo(const QString& workFile, const QString& destination) {
    FileCopy copy{destination, QString()};
    const db::BackupResult r =
        db::backupDatabase(os::toFsPath(workFile), os::toFsPath(destination));
    if (!r.ok)
        copy.message = QStringLiteral("Copie impossible sur ") + destination +
                       (r.message.isEmpty() ? QString() : QStringLiteral(" : ") + r.message);
    return copy;
}

}  // namespace

QString readExchangeFolder(const QString& programFolder) {
    const auto line = os::readPathFile(programFolder, QStringLiteral("CHEMIN.DK"));
    // The line is tested trimmed, so a first line of spaces alone counts as empty and throws like
    // a missing file.
    if (!line || line->trimmed().isEmpty())
        throw db::DbError(db::err::kFileNotFound,
                          QStringLiteral("Fichier CHEMIN.DK introuvable ou vide dans %1")
                              .arg(QDir::toNativeSeparators(programFolder)));
    return line->trimmed();
}

QString savingMessage(const QString& destination) {
    return QStringLiteral("Enregistrement sur : ") + destination;
}

FileCopy writeExchangeFile(const QString& workFile, const QString& exchangeFolder,
                           const QString& fileNumber) {
    const QString destination = exchangeFolder + exchangeFileName(fileNumber);
    const db::RepairResult compacted = db::repairAndCompact(os::toFsPath(workFile));
    // The destination is still filled in so the caller can name it in the error.
    if (!compacted.ok) return FileCopy{destination, compacted.message};
    return copyTo(workFile, destination);
}

FileCopy copyToRemovableDrive(const QString& workFile, const QString& drive) {
    return copyTo(workFile, drive + QStringLiteral("tripro.mdb"));
}

}  // namespace borvex::exchange
