#pragma once
// A dossier and the context the accounting windows run in: print jobs recorded, message boxes
// answered by script, compta.mdb of the data folder at hand.

#include "fixtures/dossier.h"
#include "fixtures/ui_harness.h"
#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/ui/message_service.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"

namespace borvex::accounting {

struct AccountingContext {
    explicit AccountingContext(const QString& installation = QStringLiteral("KB"))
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
        compta = dossier.open("compta.mdb");
    }
    ~AccountingContext() {
        windows.unloadAll();
        testing::settle();
    }

    testing::TestDossier dossier;
    shell::AppState state;
    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings;
    print::PrintService print;
    shell::AppContext ctx;
    db::Database compta;
};

}  // namespace borvex::accounting
