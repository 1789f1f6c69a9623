// BORVEX: the install step on the command line, else the application.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <exception>

#include "app/all_windows.h"
#include "data/install.h"
#include "platform/db/db_error.h"
#include "shell/application.h"

namespace {

int initDossier(const QCommandLineParser& args, const QString& programFolder) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    borvex::data::InitOptions o;
    o.programFolder = programFolder;
    o.dataFolder = args.value("init-dossier");
    o.workFolder = args.value("work-folder");
    if (args.isSet("installation")) o.installation = args.value("installation").trimmed().toUpper();
    if (args.isSet("company")) o.company = args.value("company");
    if (o.workFolder.isEmpty()) {
        err << "borvex: --init-dossier demande aussi --work-folder\n";
        return 2;
    }
    try {
        for (const QString& line : borvex::data::initDossier(o)) out << line << '\n';
        return 0;
    } catch (const borvex::db::DbError& e) {
        err << "borvex: échec de l'installation : " << e.text() << " (erreur " << e.number()
            << ")\n";
    } catch (const std::exception& e) {
        err << "borvex: échec de l'installation : " << e.what() << '\n';
    }
    return 1;
}

// The install step needs no display: it runs on a plain core application.
bool wantsInstallStep(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--init-dossier")) return true;
    return false;
}

void addOptions(QCommandLineParser& args) {
    args.setApplicationDescription("BORVEX - logiciel de traçabilité");
    args.addHelpOption();
    args.addOption({"program-folder", "Dossier du programme (fichiers de chemins).", "DIR"});
    args.addOption({"init-dossier", "Crée ou met à jour les bases du dossier de données.", "DATA_DIR"});
    args.addOption({"work-folder", "Dossier de travail (avec --init-dossier).", "WORK_DIR"});
    args.addOption({"installation", "Code d'installation (avec --init-dossier).", "CODE"});
    args.addOption({"company", "Nom de la société (avec --init-dossier).", "NAME"});
}

QString programFolderOf(const QCommandLineParser& args) {
    return args.isSet("program-folder") ? QDir(args.value("program-folder")).absolutePath()
                                        : QCoreApplication::applicationDirPath();
}

}  // namespace

int main(int argc, char** argv) {
    if (wantsInstallStep(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName("BORVEX");
        QCommandLineParser args;
        addOptions(args);
        args.process(app);
        return initDossier(args, programFolderOf(args));
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("BORVEX");
    QCommandLineParser args;
    addOptions(args);
    args.process(app);
    return borvex::shell::runApplication(app, programFolderOf(args),
                                         borvex::app::registerAllWindows);
}
