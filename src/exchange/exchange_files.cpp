#include "exchange/exchange_files.h"

#include "exchange/note_export.h"
#include "platform/db/backup.h"
#include "platform/db/repair.h"
#include "platform/os/files.h"

namespace borvex::exchange {

namespace {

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

QString savingMessage(const QString& destination) {
    return QStringLiteral("Enregistrement sur : ") + destination;
}

FileCopy writeExchangeFile(const QString& workFile, const QString& exchangeFolder,
                           const QString& fileNumber) {
    const QString destination = exchangeFolder + exchangeFileName(fileNumber);
    const db::RepairResult compacted = db::repairAndCompact(os::toFsPath(workFile));
    if (!compacted.ok) return FileCopy{destination, compacted.message};
    return copyTo(workFile, destination);
}

FileCopy copyToRemovableDrive(const QString& workFile, const QString& drive) {
    return copyTo(workFile, drive + QStringLiteral("tripro.mdb"));
}

}  // namespace borvex::exchange
