/*
 * Builds a demo dossier in fresh folders and returns one line of text for each thing it did. It
 * first refuses a data folder that already holds borvex.mdb and a program folder that already
 * holds CHEMIN.QH. It then initialises the dossier, writes the exchange folder and the town
 * setting, and rebuilds the program state the way start-up does. A demo::Context carries that
 * state, the opened main database, today's date and the list of done lines through each demo step
 * in turn. Any failure is thrown as db::DbError.
 */
#include "app/demo_dossier.h"

#include <QDir>
#include <QFileInfo>

#include "app/demo_steps.h"
#include "data/install.h"
#include "platform/db/db_error.h"
#include "platform/os/settings.h"
#include "platform/os/text_file.h"
#include "platform/text/dates.h"
#include "shell/startup.h"

namespace borvex::app {

namespace demo {

// Turns the date that lies the given number of days before the context's today into the
// application's date text, for fields that take a typed date.
QString Context::daysAgo(int days) const {
    return text::toDateText(dayAgo(days));
}

// An empty refusal means the data code accepted the step, so nothing happens. Any other text is
// thrown as a DbError that names the step and gives the refusal.
void require(const QString& refusal, const QString& what) {
    if (refusal.isEmpty()) return;
    throw db::DbError(db::err::kGeneric,
                      QStringLiteral("dossier de démonstration, %1 : %2").arg(what, refusal));
}

}  // namespace demo

namespace {

// The options are built fresh on each call, so the two calls in buildDemoDossier see the same
// values.
data::InitOptions installation(const DemoOptions& o) {
    data::InitOptions i;
    i.programFolder = o.programFolder;
    i.dataFolder = o.dataFolder;
    i.workFolder = o.workFolder;
    i.installation = QStringLiteral("KA");
    i.company = QStringLiteral("ORTHO-DISTRIBUTION SUD");
    i.footer = QStringLiteral(
        "ORTHO-DISTRIBUTION SUD - SAS au capital de 150 000 EUR - RCS Montpellier 812 345 678");
    i.btl = QStringLiteral("O");  // consignment: a note takes the units from the clinic's depot
    i.cdc = QStringLiteral("N");
    i.cns = QStringLiteral("O");  // the conformity code printed on the lines
    return i;
}

// The delivery-note exchange folder (CHEMIN.DK) in the program folder, so that the exchange
// windows work on the demo as on an installed workstation.
QString writeExchangeFolder(const QString& programFolder) {
    // The path is stored with a trailing slash, exactly as it is written into CHEMIN.DK. mkpath
    // also succeeds when the folder already exists.
    const QString folder = QDir(programFolder).filePath(QStringLiteral("echange")) + '/';
    // Because of the short-circuit, CHEMIN.DK is not written when the folder could not be created.
    // Either failure throws.
    if (!QDir().mkpath(folder) ||
        !os::writeLines(QDir(programFolder).filePath(QStringLiteral("CHEMIN.DK")), {folder}))
        throw db::DbError(
            db::err::kGeneric,
            QStringLiteral("Impossible de préparer le dossier d'échange %1").arg(folder));
    return QStringLiteral("CHEMIN.DK écrit : %1").arg(folder);
}

// The installation's town in its settings: the invoice extract prints it before its date.
QString writeTown(const QString& programFolder, const QString& installation) {
    // For installation KA the key is "towns/KA".
    const QString key = QStringLiteral("towns/") + installation;
    os::Settings(programFolder).setValue(key, QStringLiteral("MONTPELLIER"));
    return QStringLiteral("borvex.ini : %1=MONTPELLIER").arg(key);
}

// The program-wide state exactly as the application builds it at start-up.
shell::AppState startupState(const QString& programFolder) {
    shell::AppState s;
    // Startup fills s through its reference, and s is returned only once both calls have
    // succeeded. A StartupError is rethrown as DbError, so callers only have to catch one
    // exception type.
    shell::Startup startup(s);
    try {
        startup.begin(programFolder);
        startup.readProfile();
    } catch (const shell::StartupError& e) {
        throw db::DbError(db::err::kGeneric, e.message());
    }
    return s;
}

}  // namespace

QStringList buildDemoDossier(const DemoOptions& o) {
    // A dossier that already exists is refused rather than overwritten.
    if (QFileInfo::exists(QDir(o.dataFolder).filePath(QStringLiteral("borvex.mdb"))))
        throw db::DbError(db::err::kGeneric,
                          QStringLiteral("%1 contient déjà un dossier (borvex.mdb) : le dossier de "
                                         "démonstration se crée dans un dossier neuf")
                              .arg(o.dataFolder));
    if (QFileInfo::exists(QDir(o.programFolder).filePath(QStringLiteral("CHEMIN.QH"))))
        throw db::DbError(db::err::kGeneric,
                          QStringLiteral("%1 désigne déjà un dossier (CHEMIN.QH) : le dossier de "
                                         "démonstration demande un dossier de programme neuf")
                              .arg(o.programFolder));
    demo::Context c;
    c.done = data::initDossier(installation(o));
    c.done << writeExchangeFolder(o.programFolder);
    // The installation code is read back from a freshly built InitOptions, which always sets it to
    // "KA".
    c.done << writeTown(o.programFolder, *installation(o).installation);
    // The state is rebuilt only after the dossier, CHEMIN.DK and the settings exist. Its rep_don
    // then gives the folder of the main database opened next.
    c.state = startupState(o.programFolder);
    c.main = db::Database::open(c.state.rep_don, QStringLiteral("borvex.mdb"));
    // Every step counts its dates back from this value, which keeps the dossier current.
    c.today = text::currentDate();

    // Partners check their family, depot, representative and payment codes against the lists
    // written here, so this step must come first.
    demo::writeReferenceLists(c);
    demo::writePartners(c);
    demo::writeArticles(c);
    demo::receiveStock(c);
    // The keys of the saved sales documents and of the proforma are passed to printDocuments,
    // which therefore has to run after both.
    const QList<demo::Written> documents = demo::writeSales(c);
    const sales::DocumentKey proforma = demo::writeProforma(c);
    demo::printDocuments(c, documents, proforma);
    demo::writeReceivedNote(c);
    c.done << QStringLiteral("dossier de démonstration prêt : %1").arg(c.state.nom_soc);
    return c.done;
}

}  // namespace borvex::app
