// The header-and-lines windows keep the width they opened with: their command bands take turns
// in one strip as wide as the widest band, so neither a band shown nor the moment two bands
// change places ever asks the window for more room, in browsing, creation, modification, line
// entry and the footer.
#include <gtest/gtest.h>

#include <QLayout>
#include <functional>
#include <memory>

#include "nontracked/nontracked_fixture.h"
#include "proforma_fixture.h"
#include "slips_fixture.h"
#include "width_watch.h"

namespace borvex::sales {
namespace {

using testing::click;
using testing::tab;
using testing::type;

// A window opened on the last of two documents with a line each, its dossier kept alive.
struct Opened {
    std::shared_ptr<void> dossier;
    QWidget* window = nullptr;
    ui::ScriptedMessages* messages = nullptr;
};

template <class Dossier>
Opened opened(std::shared_ptr<Dossier> d, QWidget* w) {
    return {d, w, &d->messages};
}

Opened slips() {
    auto t = std::make_shared<testing::SlipWindows>();
    for (int i = 0; i < 2; ++i) t->writeText(t->slip(), "Remis en main propre");
    return opened(t, t->open());
}

Opened salesDocuments() {
    auto t = std::make_shared<testing::SlipWindows>();
    t->state.mon_soc = QStringLiteral("EUR");
    t->state.type_doc = QStringLiteral("FAC");
    for (int i = 0; i < 2; ++i)
        writeFreeText(t->store, DocKind::Invoice, t->create(DocKind::Invoice), "Pose en urgence");
    return opened(t, t->open(QStringLiteral("T_gestion")));
}

Opened proformas() {
    auto t = std::make_shared<testing::ProformaWindows>();
    for (int i = 0; i < 2; ++i) t->freeText(t->create(), "Livraison urgente");
    return opened(t, t->open());
}

Opened nonTrackedInvoices() {
    auto t = std::make_shared<testing::NonTrackedWindows>();
    for (int i = 0; i < 2; ++i) {
        const DocumentKey key = t->create();
        stock::nontracked::saveLine(t->store, DocKind::Invoice, key,
                                    t->articleLine(key, "GANT", "1"));
    }
    return opened(t, t->open(QStringLiteral("T_veldanor")));
}

// One step as the user takes it: "click:NAME", "type:NAME=TEXT", "tab", "yes" (the next
// question answered yes).
void take(const Opened& o, const QString& step) {
    const QString how = step.section(':', 0, 0);
    const QString what = step.section(':', 1);
    if (how == QLatin1String("click")) {
        ASSERT_TRUE(click(o.window, what)) << step.toStdString();
    } else if (how == QLatin1String("type")) {
        type(o.window, what.section('=', 0, 0), what.section('=', 1));
    } else if (how == QLatin1String("tab")) {
        tab();
    } else if (how == QLatin1String("yes")) {
        o.messages->answer(true);
    } else {
        FAIL() << "unknown step " << step.toStdString();
    }
}

TEST(WindowWidth, DocumentWindowsNeverGrowWiderThanTheyOpened) {
    // Each window's own steps: the modification (a code asked first) and a line (a free text,
    // or an article and its quantity).
    const QStringList modify{"click:CmdModifier"};
    const QStringList freeText{"type:txtref=tx", "tab", "type:txtli1=Texte libre"};
    const struct {
        const char* window;
        std::function<Opened()> open;
        QStringList modify, line;
        bool footer;  // the lines left, the footer to save
    } cases[] = {
        {"T_btrges", slips, modify, freeText, false},
        {"T_gestion", salesDocuments, modify, freeText, true},
        {"T_gespro", proformas, modify, freeText, true},
        {"T_veldanor",
         nonTrackedInvoices,
         {"click:CmdModifier", "type:Txtpelu=wurma", "tab"},
         {"type:txtref=gant", "type:txtqte=1"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const Opened o = c.open();
        ASSERT_TRUE(o.window);
        const int openWidth = o.window->width();
        auto* watch = new testing::WidthWatch(o.window);
        // Browsing, a creation given up, a modification with a line added and one deleted, the
        // footer of a priced document, browsing again.
        QStringList steps{"click:cmdFirst", "click:CmdSuivant", "click:cmdLast", "click:CmdAjout",
                          "click:cmdannule"};
        steps << c.modify << "click:cmdvalide"
              << "click:Cmdajoutlig" << c.line << "click:cmdValidlig"
              << "click:Cmdajoutlig"
              << "click:cmdAnnlig"
              << "yes"
              << "click:Cmdsuplig"
              << "click:Cmdquitlig";
        if (c.footer) steps << "click:Cmdvalpied";
        steps << "click:CmdPrecede";
        for (const QString& step : steps) {
            take(o, step);
            EXPECT_LE(o.window->layout()->minimumSize().width(), openWidth) << step.toStdString();
        }
        EXPECT_TRUE(testing::SlipWindows::shown(o.window, "Frmopt"));
        EXPECT_LE(watch->widestMinimum, openWidth);
        EXPECT_LE(watch->widest, openWidth);
        EXPECT_EQ(o.window->width(), openWidth);
    }
}

}  // namespace
}  // namespace borvex::sales
