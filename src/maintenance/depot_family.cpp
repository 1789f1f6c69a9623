#include "maintenance/depot_family.h"

#include <QFileInfo>
#include <QHash>
#include <QVector>
#include <optional>

#include "platform/db/attachment.h"

namespace borvex::maintenance {

namespace {

struct DepotFamily {
    QString depot;
    QVariant family;
};

// The first row of each depot code, codes compared without case, kept only with a family.
QVector<DepotFamily> depotFamilies(db::Database& main) {
    QVector<DepotFamily> depots;
    QHash<QString, bool> seen;
    for (const db::Record& r :
         main.select(QStringLiteral("SELECT num_par, fam_dep FROM strparam WHERE cod_par = 'D' "
                                    "AND num_par IS NOT NULL ORDER BY rowid"))) {
        const QString code = r.text("num_par").toUpper();
        if (seen.contains(code)) continue;
        seen.insert(code, true);
        if (!r.value("fam_dep").isNull()) depots.push_back({code, r.value("fam_dep")});
    }
    return depots;
}

// num_dep is a NOCASE column: a depot code stored in lower case finds its row. Units that
// already hold the family (to the letter) are not written again.
qint64 applyFamilies(db::Database& db, const QString& schema, const QVector<DepotFamily>& depots) {
    db::Statement update =
        db.prepare(QStringLiteral("UPDATE %1.strproduit SET fam_dep = ?1 "
                                  "WHERE num_dep = ?2 AND fam_dep IS NOT ?1 COLLATE BINARY")
                       .arg(schema));
    qint64 changed = 0;
    for (const DepotFamily& d : depots) changed += update.exec({d.family, d.depot});
    return changed;
}

}  // namespace

QString depotFamilyArchiveFolder(const shell::AppState& s) {
    if (s.cod_inst == QLatin1String("KF") && s.cod_acc == QLatin1String("KS")) return s.rep_alt;
    if (s.cod_inst == QLatin1String("KA") && s.cod_acc == QLatin1String("KR") &&
        !s.cod_uti.isEmpty())
        return s.rep_uti;
    return s.rep_don;
}

DepotFamilyReport updateDepotFamilies(db::Database& main, const QString& rawArchivePath) {
    DepotFamilyReport report;
    const QString archivePath = QString(rawArchivePath).replace('\\', '/');
    const QVector<DepotFamily> depots = depotFamilies(main);
    if (!main.selectOne(QStringLiteral("SELECT 1 FROM strproduit LIMIT 1"))) return report;
    const bool withArchive = !archivePath.isEmpty();
    if (withArchive && !QFileInfo(archivePath).isFile())
        throw db::DbError(db::err::kFileNotFound,
                          QStringLiteral("Fichier introuvable : %1").arg(archivePath));
    // Attached, the archive commits with the main database or not at all; borvex.mdb is locked
    // before it, as every writer does (platform/db/lock_order.h).
    std::optional<db::Attachment> archive;
    if (withArchive) archive.emplace(main, archivePath, QStringLiteral("archive"));
    db::Transaction tx(main);
    report.mainUnits = applyFamilies(main, QStringLiteral("main"), depots);
    if (withArchive) {
        report.archiveUnits = applyFamilies(main, QStringLiteral("archive"), depots);
        report.archiveTreated = true;
    }
    tx.commit();
    return report;
}

}  // namespace borvex::maintenance
