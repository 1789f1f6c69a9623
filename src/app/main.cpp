// BORVEX: the install step and the demo dossier on the command line, else the application.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <exception>
#include <functional>

#include "app/all_windows.h"
#include "app/demo_dossier.h"
#include "data/install.h"
#include "platform/db/db_error.h"
#include "shell/application.h"

namespace {

// The profile options given on the command line; the others stay unset (kept as they are).
bool readProfileOptions(const QCommandLineParser& args, borvex::data::InitOptions& o,
                        QTextStream& err) {
    // Pairs each option name with the InitOptions member it sets, so one loop handles all eight
    // text options.
    const std::pair<const char*, std::optional<QString> borvex::data::InitOptions::*> texts[] = {
        {"installation", &borvex::data::InitOptions::installation},
        {"company", &borvex::data::InitOptions::company},
        {"footer", &borvex::data::InitOptions::footer},
        {"currency", &borvex::data::InitOptions::currency},
        {"accounts-currency", &borvex::data::InitOptions::accountsCurrency},
        {"btl", &borvex::data::InitOptions::btl},
        {"cdc", &borvex::data::InitOptions::cdc},
        {"cns", &borvex::data::InitOptions::cns},
    };
    // Only options given on the command line are assigned; the rest keep their unset optional.
    for (const auto& [name, member] : texts)
        if (args.isSet(name)) o.*member = args.value(name);
    // --add-currency may repeat, and every value is parsed. The first unreadable value prints the
    // expected form and returns false, so initDossier exits with 2 before the install step runs.
    for (const QString& text : args.values("add-currency")) {
        const std::optional<borvex::data::Currency> c = borvex::data::parseCurrency(text);
        if (!c) {
            err << "borvex: monnaie incorrecte « " << text
                << " » : CODE:LIBELLE:UNITES_POUR_UN_EURO attendu (USD:Dollar US:1,08)\n";
            return false;
        }
        o.currencies << *c;
    }
    return true;
}

// Runs one install-like step, its lines to the output; failures reported, never thrown.
int report(const std::function<QStringList()>& step) {
    // Lines reach standard output only after the whole step has returned. DbError is caught before
    // std::exception so that its number is reported, and either failure returns 1.
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        for (const QString& line : step()) out << line << '\n';
        return 0;
    } catch (const borvex::db::DbError& e) {
        err << "borvex: échec : " << e.text() << " (erreur " << e.number() << ")\n";
    } catch (const std::exception& e) {
        err << "borvex: échec : " << e.what() << '\n';
    }
    return 1;
}

// Exits with 2 on a usage error (no work folder or a bad currency); otherwise returns the install
// step's report code.
int initDossier(const QCommandLineParser& args, const QString& programFolder) {
    QTextStream err(stderr);
    borvex::data::InitOptions o;
    o.programFolder = programFolder;
    o.dataFolder = args.value("init-dossier");
    o.workFolder = args.value("work-folder");
    if (o.workFolder.isEmpty()) {
        err << "borvex: --init-dossier demande aussi --work-folder\n";
        return 2;
    }
    if (!readProfileOptions(args, o, err)) return 2;
    return report([&] { return borvex::data::initDossier(o); });
}

// The demo reads no profile options. Like the install step it needs a work folder, and exits with
// 2 without one.
int demoDossier(const QCommandLineParser& args, const QString& programFolder) {
    QTextStream err(stderr);
    borvex::app::DemoOptions o;
    o.programFolder = programFolder;
    o.dataFolder = args.value("demo-dossier");
    o.workFolder = args.value("work-folder");
    if (o.workFolder.isEmpty()) {
        err << "borvex: --demo-dossier demande aussi --work-folder\n";
        return 2;
    }
    return report([&] { return borvex::app::buildDemoDossier(o); });
}

// Scans the raw argv because the application class must be chosen before any parser exists. The
// prefix match also catches a form like "--init-dossier=DIR".
bool hasArgument(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith(option)) return true;
    return false;
}

void addOptions(QCommandLineParser& args) {
    args.setApplicationDescription("BORVEX - logiciel de traçabilité");
    args.addHelpOption();
    args.addOption({"program-folder", "Dossier du programme (fichiers de chemins).", "DIR"});
    args.addOption(
        {"init-dossier", "Crée ou met à jour les bases du dossier de données.", "DATA_DIR"});
    args.addOption({"demo-dossier",
                    "Crée un dossier de démonstration (société, articles, stock et documents) dans "
                    "un dossier de données neuf.",
                    "DATA_DIR"});
    args.addOption(
        {"work-folder", "Dossier de travail (avec --init-dossier ou --demo-dossier).", "WORK_DIR"});
    args.addOption({"installation", "Code d'installation (KA, KG ...).", "CODE"});
    args.addOption({"company", "Nom de la société.", "NAME"});
    args.addOption({"footer", "Pied de page des documents imprimés.", "TEXT"});
    args.addOption({"currency", "Monnaie des prix (code de la table des monnaies).", "CODE"});
    args.addOption({"accounts-currency", "Monnaie de la comptabilité.", "CODE"});
    args.addOption({"add-currency",
                    "Ajoute ou modifie une monnaie : CODE:LIBELLE:UNITES_POUR_UN_EURO "
                    "(répétable).",
                    "CURRENCY"});
    args.addOption({"btl",
                    "O : un bon de livraison prend les produits du dépôt saisi sur le bon ; N : "
                    "du dépôt 001 seulement.",
                    "O|N"});
    args.addOption(
        {"cdc", "O : les documents imprimés portent la marque d'affacturage (CLM/).", "O|N"});
    args.addOption({"cns", "O : les lignes imprimées portent le code CE.", "O|N"});
}

// An explicit program folder is made absolute; otherwise the executable's own folder is used.
QString programFolderOf(const QCommandLineParser& args) {
    return args.isSet("program-folder") ? QDir(args.value("program-folder")).absolutePath()
                                        : QCoreApplication::applicationDirPath();
}

}  // namespace

// The install option is checked first, so when both options are given, the install step runs and
// the demo does not.
int main(int argc, char** argv) {
    if (hasArgument(argc, argv, "--init-dossier")) {
        // The install step needs no display: it runs on a plain core application.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName("BORVEX");
        QCommandLineParser args;
        addOptions(args);
        args.process(app);
        return initDossier(args, programFolderOf(args));
    }
    if (hasArgument(argc, argv, "--demo-dossier")) {
        // The demo prints its documents to PDF: fonts, but no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // The platform variable is set before this constructor reads it, and only when the user
        // has not already set one.
        QApplication app(argc, argv);
        QCoreApplication::setApplicationName("BORVEX");
        QCommandLineParser args;
        addOptions(args);
        args.process(app);
        return demoDossier(args, programFolderOf(args));
    }
    // Without either option, the full application runs with every window registered.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("BORVEX");
    QCommandLineParser args;
    addOptions(args);
    args.process(app);
    return borvex::shell::runApplication(app, programFolderOf(args),
                                         borvex::app::registerAllWindows);
}
