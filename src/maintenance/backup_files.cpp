/*
 * Lists the .mdb files of a dossier's data folder and, for installation KF with user KU, of its
 * user folders too. It turns each file into a planned copy and runs the plan file by file.
 * backupNames and backupLinks split one folder's listing into ordinary files and symbolic links.
 * backupPlan flags the links, and runBackup names them in the report without copying them. A
 * failed copy is noted and the run goes on, so one report covers the whole plan.
 */
#include "maintenance/backup_files.h"

#include <QDir>
#include <QFileInfo>

#include "platform/db/backup.h"
#include "shell/installation_groups.h"

namespace borvex::maintenance {

namespace {

// Backslashes become slashes and a trailing "/" is added so a name can be appended: "D:\data"
// gives "D:/data/". An empty text stays empty.
QString asFolder(const QString& text) {
    QString f = QString(text).replace('\\', '/');
    if (!f.isEmpty() && !f.endsWith('/')) f += '/';
    return f;
}

}  // namespace

namespace {

// Only the exact cases "tri" and "TRI" count, so "Tri.mdb" or "tRi.mdb" is still backed up.
bool isWorkDatabase(const QString& name) {
    const QString head = name.left(3);
    return head == QLatin1String("tri") || head == QLatin1String("TRI");
}

}  // namespace

QStringList backupNames(const QString& folder) {
    const QDir dir(asFolder(folder));
    QStringList names;
    // Name filters of QDir match without regard to case, as the system's listing did.
    for (const QString& listed :
         dir.entryList({QStringLiteral("*.mdb")},
                       QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name)) {
        // The trimmed name is both tested and returned, so the plan's paths use it trimmed.
        const QString name = listed.trimmed();
        if (!isWorkDatabase(name)) names << name;
    }
    return names;
}

QStringList backupLinks(const QString& folder) {
    const QDir dir(asFolder(folder));
    QStringList names;
    // QDir::System brings dangling links in.
    for (const QFileInfo& entry : dir.entryInfoList(
             {QStringLiteral("*.mdb")},
             QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        // QDir::Dirs also lists links whose target is a folder; isSymLink keeps only the links,
        // never plain files or folders.
        const QString name = entry.fileName().trimmed();
        if (entry.isSymLink() && !isWorkDatabase(name)) names << name;
    }
    return names;
}

bool backupRefused(const shell::AppState& s) {
    // KF with an empty user code is not refused.
    return s.cod_inst == QLatin1String("KF") && !s.cod_uti.isEmpty() &&
           s.cod_uti != QLatin1String("KU");
}

QStringList backupUserFolders(const shell::AppState& s) {
    if (s.cod_inst == QLatin1String("KF") && s.cod_uti == QLatin1String("KU"))
        return shell::kfUserFolders();
    return {};
}

QVector<BackupCopy> backupPlan(const shell::AppState& s, const QString& destination) {
    const QString to = asFolder(destination);
    const QString data = asFolder(s.rep_don);
    QVector<BackupCopy> plan;
    // In each folder the ordinary files come before the links, each group in name order.
    auto addFolder = [&](const QString& from, const QString& into, const QString& labelPrefix) {
        for (const QString& name : backupNames(from))
            plan.push_back({from + name, into + name, labelPrefix + name});
        for (const QString& name : backupLinks(from))
            plan.push_back({from + name, into + name, labelPrefix + name, true});
    };
    addFolder(data, to, QString());
    for (const QString& user : backupUserFolders(s))
        addFolder(data + user + '/', to + user + '/', user + '\\');
    return plan;
}

QString BackupReport::message() const {
    if (failures.isEmpty()) return kSauvegardeTerminee;
    return QStringLiteral("Sauvegarde incomplète : ces fichiers n'ont pas été copiés :\n") +
           failures.join('\n');
}

BackupReport runBackup(const QVector<BackupCopy>& plan) {
    BackupReport report;
    for (const BackupCopy& c : plan) {
        // A link never reaches db::backupDatabase; it is reported with db::kSourceIsLink as its
        // reason.
        if (c.link) {
            report.failures << c.label + QStringLiteral(" : ") + db::kSourceIsLink;
            continue;
        }
        const db::BackupResult r = db::backupDatabase(c.source, c.destination);
        if (r.ok)
            ++report.copied;
        else
            report.failures << c.label + QStringLiteral(" : ") + r.message;
    }
    return report;
}

}  // namespace borvex::maintenance
