#pragma once
// The tracked-unit windows on a StockContext dossier: the program-wide context with scripted
// message boxes, a window registry and the recording printer.

#include <gtest/gtest.h>

#include <QPixmap>
#include <QPointer>

#include "fixtures/ui_harness.h"
#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/ui/message_service.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"
#include "stock_fixture.h"

namespace borvex::testing {

struct StockWindowContext : StockContext {
    explicit StockWindowContext(const QString& installation = QStringLiteral("KA"))
        : StockContext(installation),
          settings(dossier.programFolder()),
          print(dossier.root() + "/pdf"),
          ctx{state, messages, windows, settings, print} {
        state.rep_tri = dossier.workFolder();
        print.setRecording(true);
    }
    ~StockWindowContext() {
        windows.unloadAll();
        settle();
    }

    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings;
    print::PrintService print;
    shell::AppContext ctx;
};

// The window's screenshot (see ui_harness.h), checked to fit a 1920 x 1080 screen.
inline void screenshotWithinScreen(QWidget* window, const QString& name) {
    const QPixmap shot = screenshot(window, name);
    // Within a screen of 1920 x 1080 whatever it went through.
    EXPECT_LE(window->height(), 1000) << name.toStdString();
    EXPECT_LE(window->width(), 1900) << name.toStdString();
    EXPECT_FALSE(shot.isNull());
}

}  // namespace borvex::testing
