/*
 * Reads the program's start-up settings into the shared AppState. begin trims the program folder
 * and reads the work folder from TRI.QH. When societe.mdb is absent from the program folder, it
 * reads the data folder from CHEMIN.QH; when it is present, it loads the dossier list from that
 * file. In list mode, chooseDossier sets rep_don and cod_acc from a row, checkAccess sets the user
 * code and folder, and forgetDossier returns to the list. readProfile opens borvex.mdb in rep_don,
 * brings its tables and the work files up to date, and copies the strspecif profile into the state
 * only after every field was read. Each failure reaches the caller as a StartupError with a French
 * message naming the path.
 */
#include "shell/startup.h"

#include <QDir>
#include <QFileInfo>

#include "data/layouts.h"
#include "data/unit_movements.h"
#include "platform/db/database.h"
#include "platform/db/planted_objects.h"
#include "platform/db/schema.h"
#include "platform/os/path_file.h"

namespace borvex::shell {

namespace {

// A dossier made before the units' movement journal gets it at its first opening; the writers
// that move units rely on it. A read-only folder leaves it to the writers' own error report.
void addMovementJournal(db::Database& db) {
    // A DbError here is swallowed, so the dossier still opens.
    try {
        db::upgrade(db, {data::strmouvementTable()});
    } catch (const db::DbError&) {
    }
}

// The work folder's files are scratch tables that windows fill and empty. One a newer version
// added, or one deleted by hand, is made at opening instead of stopping its window with "Fichier
// introuvable"; a missing work folder is left to the windows' own error report.
void addMissingWorkFiles(const QString& workFolder) {
    const QString folder = QString(workFolder.trimmed()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty path or a path that is not a folder creates nothing.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    for (const db::DatabaseDef& def : data::workDatabases()) {
        const QString path = os::findInFolder(folder, def.fileName);
        // Files already present are left untouched; only absent ones are created.
        if (QFileInfo::exists(path)) continue;
        // Each file has its own try, so one file that cannot be created does not stop the others.
        try {
            db::Database db = db::Database::openOrCreate(path);
            db::upgrade(db, def.tables);
        } catch (const db::DbError&) {
        }
    }
}

// The dossier list file in the program folder; its presence alone selects DossierList mode in
// begin.
const QString kSociete = QStringLiteral("societe.mdb");

QString missingFileMessage(const QString& path) {
    return QStringLiteral(" Le fichier > ") + path + QStringLiteral(" n'existe pas ");
}

// First line of a path file of the program folder, trimmed.
QString pathFileLine(const QString& programFolder, const QString& name) {
    // The message path joins the folder and name with a backslash, while the lookup goes through
    // findInFolder.
    const QString path = programFolder.trimmed() + QLatin1Char('\\') + name;
    // Three separate failures each throw their own message: file missing, file unreadable, first
    // line empty.
    if (!os::fileExists(os::findInFolder(programFolder.trimmed(), name)))
        throw StartupError(missingFileMessage(path));
    const std::optional<QString> line = os::readPathFile(programFolder.trimmed(), name);
    if (!line) throw StartupError(QStringLiteral("Le fichier %1 ne peut pas être lu.").arg(path));
    if (line->isEmpty()) throw StartupError(QStringLiteral("Le fichier %1 est vide.").arg(path));
    return *line;
}

// Layout: the caller's sentence, a blank line, the driver's text, then the error number on its own
// line.
QString dataError(const QString& what, const db::DbError& e) {
    return what + QStringLiteral("\r\n\r\n") + e.text() + QStringLiteral("\r\nNuméro d'erreur: ") +
           QString::number(e.number());
}

// What the data folder's databases hold beyond their layouts (triggers and views that another
// program left there), for the data error report: one look at each file's schema. A file that
// cannot be opened now is passed over; its own readers report it.
QString plantedObjectsWarning(db::Database& main, const QString& dataFolder) {
    // The main database is inspected through the open connection and reported under the fixed name
    // borvex.mdb.
    QStringList reports;
    const QVector<db::PlantedObject> inMain = db::plantedObjects(main);
    if (!inMain.isEmpty())
        reports << db::plantedObjectsReport(QStringLiteral("borvex.mdb"), inMain);
    const QDir folder(QString(dataFolder).replace(QLatin1Char('\\'), QLatin1Char('/')));
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.mdb")}, QDir::Files)) {
        // borvex.mdb is skipped whatever its case, because it was already inspected above and
        // would otherwise be reported twice.
        if (file.fileName().compare(QLatin1String("borvex.mdb"), Qt::CaseInsensitive) == 0)
            continue;
        try {
            db::Database other = db::Database::openPath(file.filePath(), 0);
            const QVector<db::PlantedObject> found = db::plantedObjects(other);
            if (!found.isEmpty()) reports << db::plantedObjectsReport(file.fileName(), found);
        } catch (const db::DbError&) {
        }
    }
    // Reports are separated by a blank line; the result is empty when no file holds planted
    // objects.
    return reports.join(QStringLiteral("\r\n\r\n"));
}

// Only these two codes give a user folder in checkAccess.
bool isUserFolderCode(const QString& code) {
    return code == QLatin1String("KR") || code == QLatin1String("KF");
}

}  // namespace

// For example, "KA" gives "logo_KA.JPG" and "KF" gives "logo_KF.BMP".
QString logoFileName(const QString& code) {
    const bool jpg = code == QLatin1String("KA") || code == QLatin1String("KR");
    return QStringLiteral("logo_") + code + (jpg ? QStringLiteral(".JPG") : QStringLiteral(".BMP"));
}

// With nom_soc "X" and cod_uti "03", the title is the base followed by " - Dossier : 03". An empty
// cod_uti or "**" falls through. Under KF, cod_acc is appended directly, with no separator.
QString mainWindowTitle(const AppState& s) {
    const QString base = QStringLiteral("BORVEX - LOGICIEL DE TRACABILITE : ") + s.nom_soc;
    if (!s.cod_uti.isEmpty() && s.cod_uti != QLatin1String("**"))
        return base + QStringLiteral(" - Dossier : ") + s.cod_uti;
    if (s.cod_inst == QLatin1String("KF")) return base + s.cod_acc;
    return base;
}

Startup::Mode Startup::begin(const QString& programFolder) {
    s_.rep_prg = programFolder;
    // Every trailing separator is removed, so "C:\Prog\\" becomes "C:\Prog", and the joins below
    // add exactly one.
    while (s_.rep_prg.endsWith(QLatin1Char('/')) || s_.rep_prg.endsWith(QLatin1Char('\\')))
        s_.rep_prg.chop(1);
    // TRI.QH is read first, so a missing work-folder file stops start-up before either mode is
    // chosen.
    s_.rep_tri = pathFileLine(s_.rep_prg, QStringLiteral("TRI.QH"));
    if (!os::fileExists(os::findInFolder(s_.rep_prg.trimmed(), kSociete))) {
        s_.rep_don = pathFileLine(s_.rep_prg, QStringLiteral("CHEMIN.QH"));
        return Mode::SingleDossier;
    }
    // Until a dossier is chosen, rep_don points at the program folder; chooseDossier replaces it.
    s_.rep_don = s_.rep_prg + QLatin1Char('\\');
    loadDossierList();
    return Mode::DossierList;
}

void Startup::loadDossierList() {
    const QString path = os::findInFolder(s_.rep_prg.trimmed(), kSociete);
    try {
        db::Database db = db::Database::openPath(path);
        // This StartupError is not a DbError, so it passes the catch below unchanged.
        if (!db.tableExists(QStringLiteral("strsociete")))
            throw StartupError(
                QStringLiteral("La liste des dossiers %1 n'a pas de table strsociete.").arg(path));
        if (!db.columns(QStringLiteral("strsociete"))
                 .contains(QStringLiteral("soc_utilisateur"), Qt::CaseInsensitive)) {
            // Text of two characters, required, zero length allowed; "**" for every dossier.
            db::Transaction tx(db);
            // The column is added and filled with "**" inside one transaction, so a dossier list
            // never keeps the column without its values.
            db.exec(
                QStringLiteral("ALTER TABLE strsociete ADD COLUMN soc_utilisateur TEXT "
                               "COLLATE NOCASE NOT NULL DEFAULT ''"));
            db.exec(QStringLiteral("UPDATE strsociete SET soc_utilisateur = ?"),
                    {QStringLiteral("**")});
            tx.commit();
        }
        // The list is cleared before it is refilled, so a second call does not duplicate rows.
        // Ordering by rowid keeps the file's order, so a grid row number is an index into
        // dossiers_.
        dossiers_.clear();
        for (const db::Record& r : db.select(QStringLiteral(
                 "SELECT soc_nom, soc_chemin, soc_mot, soc_utilisateur FROM strsociete "
                 "ORDER BY rowid")))
            dossiers_.push_back({r.text("soc_nom"), r.text("soc_chemin"), r.text("soc_mot"),
                                 r.text("soc_utilisateur")});
    } catch (const db::DbError& e) {
        throw StartupError(
            dataError(QStringLiteral("Impossible de lire la liste des dossiers %1.").arg(path), e));
    }
}

void Startup::chooseDossier(int row) {
    // A row outside the list is ignored, and any earlier choice stays.
    if (row < 0 || row >= dossiers_.size()) return;
    chosen_ = row;
    s_.rep_don = dossiers_[row].chemin;
    s_.cod_acc = dossiers_[row].mot;
}

Startup::Access Startup::checkAccess(QString& typed) {
    typed = typed.toUpper();
    // Access is refused while no dossier is chosen. Only the typed code is upper-cased before the
    // trimmed comparison.
    if (chosen_ < 0 || typed.trimmed() != s_.cod_acc.trimmed()) return Access::Refused;
    const QString user = dossiers_[chosen_].utilisateur;
    // Under KR or KF, user "**" uses the dossier folder itself. Another user, such as "03", gets a
    // subfolder: rep_don "D:\Data\" gives "D:\Data\03\".
    if (isUserFolderCode(s_.cod_acc.trimmed())) {
        if (user != QLatin1String("**")) {
            s_.cod_uti = user;
            s_.rep_uti = s_.rep_don + user + QLatin1Char('\\');
        } else {
            s_.cod_uti.clear();
            s_.rep_uti = s_.rep_don;
        }
    } else {
        // Other codes have neither a user code nor a user folder.
        s_.cod_uti.clear();
        s_.rep_uti.clear();
    }
    return Access::Accepted;
}

void Startup::forgetDossier() {
    // Restores the state that begin leaves in list mode: no choice, rep_don at the program folder,
    // no access code or user.
    chosen_ = -1;
    s_.rep_don = s_.rep_prg + QLatin1Char('\\');
    s_.cod_acc.clear();
    s_.cod_uti.clear();
    s_.rep_uti.clear();
}

ProfileResult Startup::readProfile() {
    std::optional<db::Record> row;
    QString planted;
    // Every database step shares one try, so any DbError becomes one message naming the dossier
    // folder.
    try {
        db::Database db = db::Database::open(s_.rep_don, QStringLiteral("borvex.mdb"));
        row = db.selectOne(QStringLiteral("SELECT * FROM strspecif ORDER BY rowid LIMIT 1"));
        addMovementJournal(db);
        // The work files are checked against rep_tri, the folder begin read from TRI.QH.
        addMissingWorkFiles(s_.rep_tri);
        planted = plantedObjectsWarning(db, s_.rep_don);
    } catch (const db::DbError& e) {
        throw StartupError(
            dataError(QStringLiteral("Impossible de lire le profil d'installation du dossier %1.")
                          .arg(s_.rep_don),
                      e));
    }
    // A missing row and a row with an empty spe_cod both count as an empty profile.
    if (!row || row->text(QStringLiteral("spe_cod")).isEmpty())
        throw StartupError(
            QStringLiteral("Le profil d'installation (table strspecif) du dossier %1 est vide.")
                .arg(s_.rep_don));
    // Read everything first: nothing of the profile is kept when a field is missing.
    AppState p = s_;
    // A DbError while reading any field reports the profile as incomplete and leaves s_ untouched,
    // since only the copy p has changed.
    try {
        p.cod_inst = row->text(QStringLiteral("spe_cod"));
        p.nom_soc = row->text(QStringLiteral("spe_nom"));
        p.pied_doc = row->text(QStringLiteral("spe_pied"));
        p.mon_soc = row->text(QStringLiteral("spe_mon"));
        p.opt_btl = row->text(QStringLiteral("spe_btl"));
        p.opt_cdc = row->text(QStringLiteral("spe_cdc"));
        p.opt_cns = row->text(QStringLiteral("spe_cns"));
        p.mon_cpt = row->text(QStringLiteral("spe_cpt"));
    } catch (const db::DbError& e) {
        throw StartupError(dataError(
            QStringLiteral("Le profil d'installation du dossier %1 est incomplet.").arg(s_.rep_don),
            e));
    }

    ProfileResult result;
    result.plantedObjects = planted;
    // The logo is looked up before KR is rewritten below, so a KR profile finds logo_KR.JPG.
    const QString logo = os::findInFolder(p.rep_prg, logoFileName(p.cod_inst));
    if (os::fileExists(logo)) result.logoPath = logo;
    // A KR profile runs as KA, with KR kept as the access code. The title and the KF test below
    // see KA.
    if (p.cod_inst == QLatin1String("KR")) {
        p.cod_inst = QStringLiteral("KA");
        p.cod_acc = QStringLiteral("KR");
    }
    // A failure to read CHEMIN_KS.QH throws before s_ is assigned, so nothing of the profile is
    // kept.
    if (p.cod_inst == QLatin1String("KF"))
        p.rep_alt = pathFileLine(p.rep_prg, QStringLiteral("CHEMIN_KS.QH"));
    s_ = p;
    // The title is built from the committed state, so it reflects the rewritten codes.
    result.title = mainWindowTitle(s_);
    return result;
}

}  // namespace borvex::shell
