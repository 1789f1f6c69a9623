#pragma once
// The article windows on a small dossier: the program-wide context with scripted message boxes,
// the recording printer and the article windows registered, and a few codes every window test
// uses (suppliers, families, VAT rates, TIPS and LPP codes, accounts, EAN codes).

#include <QPixmap>

#include "articles/articles_fixture.h"
#include "articles/register.h"
#include "fixtures/ui_harness.h"
#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/ui/message_service.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"

namespace borvex::testing {

struct ArticleWindows : ArticleData {
    explicit ArticleWindows(const QString& installation = QStringLiteral("KB"))
        : ArticleData(installation),
          settings(dossier.programFolder()),
          print(dossier.root() + "/pdf"),
          ctx{state, messages, windows, settings, print} {
        state.rep_prg = dossier.programFolder();
        state.rep_don = dossier.dataFolder();
        state.rep_tri = dossier.workFolder();
        state.rep_uti = dossier.dataFolder();
        state.cod_inst = installation;
        state.nom_soc = QStringLiteral("SOCIETE TEST");
        state.mon_soc = QStringLiteral("EUR");
        print.setRecording(true);
        articles::registerWindows(ctx);

        addSupplier("000012", "MEDICAL SUD");
        addSupplier("000020", "ORTHO NORD");
        addParam("A", "001", "HANCHES");
        addParam("A", "002", "GENOUX", "701200000");
        addParam("W", "901", "ANCILLAIRES");
        addVat("1", 5.5);
        addVat("2", 20);
        addTips("1234567", "TIPS HANCHE", 150.0);
        addLpp("3102204", "LPP HANCHE", 210.5, "1234567");
        addLpp("3102205", "LPP GENOU", 180.0);
        for (const char* account : {"700000000", "700100000", "701200000", "600000000", "607000000",
                                    "300000000", "310000000"})
            addAccount(account);
        addEan("3760000000011", "DEJA");
        addEan("3760000000028");
        addEan("3760000000035");
    }
    ~ArticleWindows() {
        windows.unloadAll();
        settle();
    }

    // Opens a window as the menu does; nullptr when its load failed.
    template <class W>
    W* open(const QString& name) {
        auto* w = qobject_cast<W*>(windows.open(name));
        if (w) showWindow(w);
        return w;
    }

    shell::AppState state;
    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings;
    print::PrintService print;
    shell::AppContext ctx;
};

}  // namespace borvex::testing
