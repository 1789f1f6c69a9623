#pragma once
// A data folder and the program-wide context for the reference windows, with scripted message
// boxes and the recording printer.

#include <QDir>

#include "fixtures/dossier.h"
#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/ui/message_service.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"

namespace borvex::testing {

struct ReferenceContext {
    explicit ReferenceContext(const QString& installation = QStringLiteral("KA"))
        : dossier(installation),
          settings(dossier.programFolder()),
          print(dossier.root() + "/pdf"),
          ctx{state, messages, windows, settings, print} {
        state.rep_don = dossier.dataFolder();
        state.rep_tri = dossier.workFolder();
        state.rep_uti = dossier.dataFolder();
        state.cod_inst = installation;
        state.nom_soc = QStringLiteral("SOCIETE TEST");
        print.setRecording(true);
        db = dossier.open("borvex.mdb");
    }

    void addParam(const QString& letter, const QString& code, const QString& label,
                  const QVariantList& more = {}) {
        db.exec(
            "INSERT INTO strparam (cod_par, num_par, lib_par, cpt_par, gsm_par, fam_dep) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            QVariantList{letter, code, label} << more.value(0) << more.value(1) << more.value(2));
    }
    void addArticle(const QString& ref, const QVariantMap& fields) {
        db::Record r;
        r.set("art_ref", ref);
        for (auto it = fields.begin(); it != fields.end(); ++it) r.set(it.key(), it.value());
        db.insert("strarticle", r);
    }

    TestDossier dossier;
    shell::AppState state;
    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings;
    print::PrintService print;
    shell::AppContext ctx;
    db::Database db;
};

// Golden files of the list prints: tests/reference/golden/<name>.txt. BORVEX_UPDATE_GOLDEN=1
// rewrites them.
QString goldenPath(const QString& name);
void expectGolden(const QString& name, const QString& actual);

}  // namespace borvex::testing
