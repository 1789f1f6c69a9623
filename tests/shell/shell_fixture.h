#pragma once
// The services of the shell for a test: state, scripted messages, a window registry, settings
// and printing on a test dossier's program folder, and a dossier list to write by hand.

#include <QImage>
#include <memory>
#include <ostream>

#include "fixtures/dossier.h"
#include "platform/db/database.h"
#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/ui/message_service.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace borvex::testing {

struct ShellServices {
    explicit ShellServices(const QString& programFolder)
        : settings(programFolder), print(programFolder + "/pdf/") {}
    ~ShellServices() {
        windows.unloadAll();
        settle();
    }
    void settle();

    shell::AppState state;
    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings;
    print::PrintService print;
    shell::AppContext ctx{state, messages, windows, settings, print};

    // Registers an empty window under `name` (a module's window in a real run).
    void stub(const QString& name) {
        windows.registerWindow(name, [name] {
            auto* w = new QWidget;
            w->setObjectName(name);
            return w;
        });
    }
    void stub(const QStringList& names) {
        for (const QString& n : names) stub(n);
    }
};

struct SocieteRow {
    QString nom, chemin, mot, utilisateur;
};

// societe.mdb in the program folder; without `withUserColumn` the old layout lacking
// soc_utilisateur.
inline void writeSociete(const QString& programFolder, const std::vector<SocieteRow>& rows,
                         bool withUserColumn = true) {
    db::Database db = db::Database::openOrCreate(programFolder + "/societe.mdb");
    db.exec(withUserColumn
                ? "CREATE TABLE strsociete (soc_nom TEXT, soc_chemin TEXT, soc_mot "
                  "TEXT, soc_utilisateur TEXT)"
                : "CREATE TABLE strsociete (soc_nom TEXT, soc_chemin TEXT, soc_mot TEXT)");
    for (const SocieteRow& r : rows) {
        db::Record rec;
        rec.set("soc_nom", r.nom);
        rec.set("soc_chemin", r.chemin);
        rec.set("soc_mot", r.mot);
        if (withUserColumn) rec.set("soc_utilisateur", r.utilisateur);
        db.insert("strsociete", rec);
    }
}

inline void setProfileCode(const TestDossier& d, const QString& code) {
    db::Database db = d.open("borvex.mdb");
    db.exec("UPDATE strspecif SET spe_cod = ?", {code});
}

inline void writeLogo(const QString& path, const char* format) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    image.save(path, format);
}

}  // namespace borvex::testing
