#include "data/install.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/layouts.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/os/text_file.h"

namespace borvex::data {

namespace {

// Folders are kept as prefixes ending with a separator, as the path files hold them.
QString asPrefix(const QString& folder) {
    QString f = QDir::fromNativeSeparators(QDir(folder).absolutePath());
    if (!f.endsWith('/')) f += '/';
    return f;
}

void ensureFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        throw db::DbError(db::err::kGeneric,
                          QStringLiteral("Impossible de créer le dossier %1").arg(folder));
}

void writeProfileWhenAbsent(db::Database& db, const InitOptions& o, QStringList& done) {
    if (db.scalar("SELECT COUNT(*) FROM strspecif").toInt() > 0) return;
    // Every field the profile reading copies must hold a value.
    db::Record row;
    row.set("spe_cod", o.installation);
    row.set("spe_nom", o.company);
    row.set("spe_pied", QString(""));
    row.set("spe_mon", QStringLiteral("EUR"));
    row.set("spe_btl", QStringLiteral("N"));
    row.set("spe_cdc", QStringLiteral("N"));
    row.set("spe_cns", QStringLiteral("N"));
    row.set("spe_cpt", QStringLiteral("EUR"));
    const QStringList existing = db.columns("strspecif");
    db::Record present;
    for (int i = 0; i < row.size(); ++i)
        if (existing.contains(row.names()[i], Qt::CaseInsensitive))
            present.set(row.names()[i], row.value(i));
    db.insert("strspecif", present);
    done << QStringLiteral("profil écrit : installation %1, société %2")
                .arg(o.installation, o.company);
}

void writePathFileWhenAbsent(const QString& programFolder, const QString& name,
                             const QString& folder, QStringList& done) {
    const QString path = QDir(programFolder).filePath(name);
    if (QFileInfo::exists(path)) return;
    if (!os::writeLines(path, {folder}))
        throw db::DbError(db::err::kGeneric, QStringLiteral("Impossible d'écrire %1").arg(path));
    done << QStringLiteral("%1 écrit : %2").arg(name, folder);
}

}  // namespace

QStringList initDossier(const InitOptions& o) {
    QStringList done;
    const QString data = asPrefix(o.dataFolder);
    const QString work = asPrefix(o.workFolder);
    ensureFolder(data);
    ensureFolder(work);

    for (const db::DatabaseDef& def : allDatabases()) {
        if (def.folder == db::Folder::Program) continue;  // the dossier list is made by hand
        const QString folder = def.folder == db::Folder::Work ? work : data;
        const QString path = folder + def.fileName;
        const bool existed = QFileInfo::exists(path);
        db::Database db = db::Database::openOrCreate(path);
        const db::UpgradeReport r = db::upgrade(db, def.tables);
        if (!existed) {
            done << QStringLiteral("créé : %1").arg(path);
        } else {
            for (const QString& t : r.tablesCreated)
                done << QStringLiteral("table ajoutée : %1 %2").arg(def.fileName, t);
            for (const QString& c : r.columnsAdded)
                done << QStringLiteral("colonne ajoutée : %1 %2").arg(def.fileName, c);
            for (const QString& i : r.indexesCreated)
                done << QStringLiteral("index ajouté : %1 %2").arg(def.fileName, i);
        }
        if (def.fileName == QLatin1String("borvex.mdb")) writeProfileWhenAbsent(db, o, done);
    }

    if (!o.programFolder.isEmpty()) {
        ensureFolder(o.programFolder);
        writePathFileWhenAbsent(o.programFolder, "CHEMIN.QH", data, done);
        writePathFileWhenAbsent(o.programFolder, "TRI.QH", work, done);
    }
    if (done.isEmpty()) done << QStringLiteral("rien à faire : le dossier est à jour");
    return done;
}

}  // namespace borvex::data
