// T_procalns as the menu opens it: the recalculation frame ("C") and the inventory frame ("I").
#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QPointer>

#include "fixtures/qt_printers.h"
#include "nontracked/T_procalns.h"
#include "nontracked/register.h"
#include "platform/ui/busy_cursor.h"
#include "recalc_fixture.h"
#include "stock/window_fixture.h"

namespace borvex::testing {
namespace {

using stock::T_procalns;

// Builds a recalculation dossier on the window context, with the non-tracked windows registered
// and mode_menu set to the menu letter. Every article starts at stock 9. VISK gets I 10, I 4 and S
// 3 in the first quarter, plus a KW document with a line of -1.
struct RecalcWindow : RecalcOn<StockWindowContext> {
    explicit RecalcWindow(const QString& mode) {
        stock::registerNonTrackedWindows(ctx);
        state.mode_menu = mode;
        db.exec("UPDATE strarticle SET art_stk = 9");
        addMovement("VISK", "05/01/2024", "I", 10);
        addMovement("VISK", "10/02/2024", "I", 4);
        addMovement("VISK", "15/03/2024", "S", 3);
        addDocument("KW", 'F', "000002", "12/03/2024", {{"VISK", -1}});
    }
    // Opens T_procalns through the window registry. qobject_cast gives null for any other widget,
    // and a null window is then not shown.
    T_procalns* open() {
        auto* w = qobject_cast<T_procalns*>(windows.open("T_procalns"));
        if (w) showWindow(w);
        return w;
    }
};

bool shown(QWidget* w, const QString& name) {
    return child(w, name)->isVisible();
}

TEST(RecalcWindow, RecalculatesOverTheTypedPeriod) {
    // Mode "C" shows the recalculation frame Frame1 and puts the focus in the start box.
    RecalcWindow t("C");
    QPointer<T_procalns> w = t.open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Recalcul stock");
    EXPECT_TRUE(shown(w, "Frame1"));
    EXPECT_FALSE(shown(w, "Frame2"));
    EXPECT_EQ(focusedName(), "Mskdeb");
    screenshotWithinScreen(w, "T_procalns");

    // No date, then an end never given: refused, nothing changed.
    ASSERT_TRUE(click(w, "cmdcalcul"));
    type(w, "Mskdeb", "01/01/2024");
    ASSERT_TRUE(click(w, "cmdcalcul"));
    EXPECT_EQ(t.messages.shown, (QStringList{"saisir une date", "saisir une date"}));
    EXPECT_EQ(w->tri_deb(), "20240101");

    // A date that is none keeps the focus in its box and forgets the key.
    t.messages.clear();
    // 31/02/2024 is not a date, so the click reports false, the focus stays on Mskdeb and the key
    // falls back to 00000000.
    type(w, "Mskdeb", "31/02/2024");
    EXPECT_FALSE(click(w, "cmdcalcul"));
    EXPECT_EQ(t.messages.shown, QStringList{"date début non valide"});
    EXPECT_EQ(focusedName(), "Mskdeb");
    EXPECT_EQ(w->tri_deb(), "00000000");
    t.messages.clear();
    type(w, "Mskdeb", "01/01/2024");
    type(w, "Mskfin", "30/06/2O24");  // a letter O: the mask keeps the box incomplete
    // Tabbing out of the incomplete end box shows its message and keeps the focus there. No
    // recalculation has run, so VISK is still 9.
    tab();
    EXPECT_EQ(t.messages.shown, QStringList{"date fin non valide"});
    EXPECT_EQ(focusedName(), "Mskfin");
    EXPECT_DOUBLE_EQ(t.stock("VISK").toDouble(), 9.0);

    t.messages.clear();
    type(w, "Mskfin", "30/06/2024");
    // With both dates valid, the recalculation runs once events settle. VISK ends at 10 + 4 − 3 +
    // 1 = 12 and tracked PROTH-F keeps 9. The window closes and the busy cursor is released.
    ASSERT_TRUE(click(w, "cmdcalcul"));
    settle();
    EXPECT_EQ(t.messages.shown, (QStringList{"debut du recalcul", "Mise a jour article terminé"}));
    EXPECT_DOUBLE_EQ(t.stock("VISK").toDouble(), 12.0);  // I 10 + I 4 - S 3, a credit note of 1
    EXPECT_DOUBLE_EQ(t.stock("PROTH-F").toDouble(), 9.0);
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(ui::isBusyCursorShown());
}

TEST(RecalcWindow, AMissingSalesFolderIsNamedAndNothingWritten) {
    RecalcWindow t("C");
    // Without KW's vente.mdb the error names that file. All four articles keep 9 and the window
    // stays open for another try.
    QFile::remove(t.salesPath("KW"));
    QPointer<T_procalns> w = t.open();
    type(w, "Mskdeb", "01/01/2024");
    type(w, "Mskfin", "30/06/2024");
    ASSERT_TRUE(click(w, "cmdcalcul"));
    settle();
    ASSERT_EQ(t.messages.shown.size(), 2);
    EXPECT_EQ(t.messages.shown[0], "debut du recalcul");
    EXPECT_TRUE(t.messages.shown[1].contains("KW/vente.mdb")) << t.messages.shown[1].toStdString();
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strarticle WHERE art_stk = 9"), 4);
    EXPECT_FALSE(w.isNull());  // stays for another try
    EXPECT_FALSE(ui::isBusyCursorShown());
}

TEST(RecalcWindow, InventoryFrame) {
    // Counts the movement rows in stocks.mdb, opened separately through the dossier.
    const auto movements = [](RecalcWindow& t) {
        return t.dossier.open("stocks.mdb").scalar("SELECT COUNT(*) FROM strmvtstk").toInt();
    };
    {
        RecalcWindow t("I");
        // In mode "I" a missing inventory date is refused. Declining the question finishes without
        // writing movements and closes the window.
        t.state.cod_inst = "KP";
        t.db.exec("UPDATE strarticle SET stk1_art = 3, stk2_art = 0, stk3_art = 1");
        QPointer<T_procalns> w = t.open();
        EXPECT_FALSE(shown(w, "Frame1"));
        EXPECT_TRUE(shown(w, "Frame2"));
        ASSERT_TRUE(click(w, "cmdval"));
        EXPECT_EQ(t.messages.shown, QStringList{"saisir une date"});
        t.messages.clear();
        type(w, "mskdatinv", "31/12/2024");
        t.messages.answer(false);
        ASSERT_TRUE(click(w, "cmdval"));
        settle();
        EXPECT_EQ(t.messages.shown,
                  (QStringList{"Voulez-vous générer des écritures d'inventaire au 31/12/2024 ? ",
                               "Recalcul terminé"}));
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(movements(t), 0);

        t.messages.clear();
        // Accepting the question on a fresh window leaves 4 movements in stocks.mdb and asks for a
        // recalculation from the new inventory.
        w = t.open();
        type(w, "mskdatinv", "31/12/2024");
        t.messages.answer(true);
        ASSERT_TRUE(click(w, "cmdval"));
        settle();
        EXPECT_EQ(t.messages.shown.mid(1),
                  (QStringList{"génération inventaire terminée",
                               "Vous devez faire un reclacul du stock à partir de ce nouvel "
                               "inventaire"}));
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(movements(t), 4);
    }
    // With no article at all the window says so before asking any question, and it stays open.
    RecalcWindow t("I");
    t.db.exec("DELETE FROM strarticle");
    QPointer<T_procalns> w = t.open();
    type(w, "mskdatinv", "31/12/2024");
    ASSERT_TRUE(click(w, "cmdval"));
    EXPECT_EQ(t.messages.shown, QStringList{"Aucun article"});
    EXPECT_EQ(t.messages.questions, 0);
    EXPECT_FALSE(w.isNull());
}

}  // namespace
}  // namespace borvex::testing
