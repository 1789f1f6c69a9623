/*
 * Chooses the database files from the log-in codes, then repairs and compacts each through
 * db::repairAndCompact, collecting the treated paths and the failures. Separately, it opens each
 * file to find triggers and views with db::plantedObjects. It builds the question listing them per
 * file, then removes them file by file, each file in its own transaction.
 */
#include "maintenance/compaction.h"

#include "platform/db/repair.h"

namespace borvex::maintenance {

// Nothing is inserted between folder and name, so the folder must already end with a separator:
// "C:\don\" and "vente.mdb" give "C:/don/vente.mdb".
QString DatabaseFile::path() const {
    return QString(folder + name).replace('\\', '/');
}

QVector<DatabaseFile> repairList(const shell::AppState& s) {
    const QString tri = QStringLiteral("tri.mdb");
    const QString historic = QStringLiteral("historic.mdb");
    const QString vente = QStringLiteral("vente.mdb");
    const bool kf = s.cod_inst == QLatin1String("KF");
    const bool user = !s.cod_uti.isEmpty();
    // KF with KS is tested first, so it wins even when a user code is set.
    if (kf && s.cod_acc == QLatin1String("KS"))
        return {{s.rep_tri, tri}, {s.rep_alt, historic}, {s.rep_alt, vente}};
    if ((kf && user) ||
        (s.cod_inst == QLatin1String("KA") && s.cod_acc == QLatin1String("KR") && user))
        return {{s.rep_tri, tri}, {s.rep_uti, historic}, {s.rep_uti, vente}};
    // Only this case treats borvex.mdb.
    return {{s.rep_don, QStringLiteral("borvex.mdb")},
            {s.rep_tri, tri},
            {s.rep_don, historic},
            {s.rep_don, vente}};
}

QString CompactionReport::message() const {
    QString text = kRecompactageTermine;
    // The message always opens with "Recompactage terminé", even when some files failed.
    if (!failures.isEmpty())
        text +=
            QStringLiteral("\nCes fichiers n'ont pas pu être traités :\n") + failures.join('\n');
    return text;
}

CompactionReport repairAll(const QVector<DatabaseFile>& files) {
    CompactionReport report;
    for (const DatabaseFile& f : files) {
        const db::RepairResult r = db::repairAndCompact(f.path());
        if (!r.ok) {
            report.failures << f.path() + QStringLiteral(" : ") + r.message;
            continue;
        }
        report.treated << f.path();
    }
    return report;
}

QVector<PlantedInFile> plantedObjectsIn(const QVector<DatabaseFile>& files) {
    QVector<PlantedInFile> found;
    for (const DatabaseFile& f : files) {
        // A file that cannot be opened is skipped without a note, and a file with no such objects
        // is left out of the result.
        try {
            db::Database db = db::Database::openPath(f.path());
            const QVector<db::PlantedObject> objects = db::plantedObjects(db);
            if (!objects.isEmpty()) found.push_back({f.path(), objects});
        } catch (const db::DbError&) {
        }
    }
    return found;
}

QString plantedObjectsQuestion(const QVector<PlantedInFile>& found) {
    QString text = QStringLiteral(
        "Ces déclencheurs et vues ne font pas partie du programme (ils ne sont pas exécutés). "
        "Voulez-vous les supprimer ?");
    // One line per file: its path, then its objects joined by ", ".
    for (const PlantedInFile& f : found)
        text += QLatin1Char('\n') + f.path + QStringLiteral(" : ") +
                db::describePlantedObjects(f.objects).join(QStringLiteral(", "));
    return text;
}

QStringList removePlantedObjects(const QVector<PlantedInFile>& found) {
    QStringList failures;
    for (const PlantedInFile& f : found) {
        // Each file has its own transaction; a failure there is noted and the next files are still
        // treated.
        try {
            db::Database db = db::Database::openPath(f.path);
            db::Transaction tx(db);
            db::removePlantedObjects(db, f.objects);
            tx.commit();
        } catch (const db::DbError& e) {
            failures << f.path + QStringLiteral(" : ") + e.text();
        }
    }
    return failures;
}

}  // namespace borvex::maintenance
