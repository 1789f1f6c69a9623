/*
 * Drives the T_plan window over the strplan table through a test context that records messages,
 * takes queued answers to questions and captures print jobs. The tests add accounts with code
 * filling and duplicate refusal, and modify and delete the grid's current account. They also
 * browse one account by double click with first and previous buttons in table order, and print the
 * listing, which closes the window. Each test seeds strplan before opening, so the window reads
 * those rows.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QRadioButton>

#include "accounting/T_plan.h"
#include "accounting_window_fixture.h"
#include "fixtures/golden.h"
#include "platform/ui/bound_grid.h"

namespace borvex::accounting {
namespace {

using testing::child;
using testing::click;
using testing::textOf;
using testing::type;

class PlanWindow : public ::testing::Test {
protected:
    // The window is built on the shared context and shown, so it reads strplan as it stands at
    // this point.
    void open() {
        window = new T_plan(t.ctx);
        testing::showWindow(window);
    }
    // cpt_edt defaults to D; tests pass C for the other choice.
    void addAccount(const QString& account, const QString& label, const QString& mode = "D") {
        t.compta.exec("INSERT INTO strplan (cpt_aff, cpt_lib, cpt_edt) VALUES (?, ?, ?)",
                      {account, label, mode});
    }
    // Each account as "code label mode", sorted by code.
    QStringList accounts() {
        QStringList out;
        for (const auto& r : t.compta.select("SELECT * FROM strplan ORDER BY cpt_aff"))
            out << r.text("cpt_aff") + " " + r.text("cpt_lib") + " " + r.text("cpt_edt");
        return out;
    }
    // window is a QPointer, so it is null once the window has deleted itself, as after printing,
    // and deleting null does nothing.
    void TearDown() override { delete window; }

    AccountingContext t;
    QPointer<T_plan> window;
};

// Leaving the code field fills 70 with zeros to nine digits. Validating without a label shows a
// message and writes nothing, and Option1_1 stores mode C. A short code that fills to an existing
// one (411 to 411000000) is refused.
TEST_F(PlanWindow, ShortCodesFillToNineAndDuplicatesAreRefused) {
    addAccount("411000000", "Clients");
    open();
    EXPECT_EQ(window->windowTitle(), "Le Plan Comptable");
    click(window, "CmdAjout");
    type(window, "Txtcod", "70");
    testing::tab();
    EXPECT_EQ(textOf(window, "Txtcod"), "700000000");
    click(window, "cmdvalide");
    EXPECT_EQ(t.messages.last(), " Libellé obligatoire");
    type(window, "txtlib", "Ventes");
    click(window, "Option1_1");
    click(window, "cmdvalide");
    EXPECT_EQ(accounts(), QStringList({"411000000 Clients D", "700000000 Ventes C"}));

    click(window, "CmdAjout");
    type(window, "Txtcod", "411");
    testing::tab();
    type(window, "txtlib", "Autre");
    click(window, "cmdvalide");
    EXPECT_EQ(t.messages.last(), "Ce code existe déjà");
    EXPECT_EQ(accounts().size(), 2);
}

// Both buttons act on the grid's current row, which after opening is the lowest number. The queued
// answer is set before the click that asks: false keeps the account, true deletes it.
TEST_F(PlanWindow, ModifyAndDeleteTakeTheGridsCurrentAccount) {
    addAccount("700000000", "Ventes");
    addAccount("411000000", "Clients");
    open();
    // After opening the grid stands on the first account by number.
    click(window, "CmdModifier");
    EXPECT_EQ(textOf(window, "Txtcod"), "411000000");
    type(window, "txtlib", "Clients France");
    click(window, "cmdvalide");
    t.messages.answer(false);
    click(window, "CmdSupprime");
    EXPECT_EQ(t.messages.last(), "Etes-vous sûr de vouloir supprimer le compte 411000000? ");
    EXPECT_EQ(accounts().size(), 2);
    t.messages.answer(true);
    click(window, "CmdSupprime");
    EXPECT_EQ(accounts(), QStringList({"700000000 Ventes D"}));
}

// A double click shows the account alone with the navigation buttons, in table order, not a
// modification; Modifier then takes the account shown.
TEST_F(PlanWindow, DoubleClickShowsTheAccountWithTheNavigation) {
    addAccount("706100000", "Ventes");
    addAccount("411000000", "Clients");
    addAccount("445711000", "TVA", "C");
    open();
    // By number in the grid: 411, 445, 706; the second row is the VAT account.
    emit child<ui::BoundGrid>(window, "DBGrid1")->rowActivated(1);
    // Browse mode shows the navigation frames, hides the editing frame, Frame5 and the grid, and
    // leaves the modif flag false.
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Browse);
    EXPECT_EQ(textOf(window, "Txtcod"), "445711000");
    EXPECT_EQ(textOf(window, "txtlib"), "TVA");
    // Option1_1 stands for mode C, the VAT account's.
    EXPECT_TRUE(child<QRadioButton>(window, "Option1_1")->isChecked());
    for (const char* name : {"Frame1", "Frmopt", "cmdFirst", "CmdSuivant"})
        EXPECT_TRUE(child<QWidget>(window, name)->isVisible()) << name;
    for (const char* name : {"Frmmaj", "Frame5", "DBGrid1"})
        EXPECT_FALSE(child<QWidget>(window, name)->isVisible()) << name;
    EXPECT_FALSE(t.state.gen.modif);

    // Table order: the VAT account was written last, the chart's first is "Ventes".
    click(window, "CmdPrecede");
    EXPECT_EQ(textOf(window, "Txtcod"), "411000000");
    click(window, "cmdFirst");
    EXPECT_EQ(textOf(window, "Txtcod"), "706100000");
    // Modifier edits the account shown rather than the grid's row, and validating brings the grid
    // back.
    click(window, "CmdModifier");
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Modify);
    EXPECT_EQ(textOf(window, "Txtcod"), "706100000");
    type(window, "txtlib", "Ventes France");
    click(window, "cmdvalide");
    EXPECT_EQ(accounts(),
              QStringList({"411000000 Clients D", "445711000 TVA C", "706100000 Ventes France D"}));
    EXPECT_TRUE(child<QWidget>(window, "DBGrid1")->isVisible());
}

// Accounts are inserted from 60 down to 1, so the listing's order by number differs from table
// order. At 57 a page, 60 accounts make two pages.
TEST_F(PlanWindow, ListingPrintsFiftySevenAccountsAPage) {
    for (int i = 60; i >= 1; --i)
        addAccount(QStringLiteral("%1").arg(600000000 + i), QStringLiteral("Compte %1").arg(i),
                   i % 2 ? "D" : "C");
    open();
    click(window, "Cmdvisu");
    EXPECT_TRUE(t.messages.shown.isEmpty());  // no question: by account number
    EXPECT_TRUE(child<QWidget>(window, "Frame5")->isVisible());
    // Printing closes and destroys the window once events are processed, which the QPointer shows
    // as null.
    click(window, "Cmdimp");
    testing::settle();
    EXPECT_TRUE(window.isNull());
    ASSERT_EQ(t.print.recordings().size(), 1);
    const QString doc = t.print.lastRecording();
    EXPECT_EQ(doc.count("\npage "), 2);
    EXPECT_TRUE(doc.contains("LISTE DU PLAN COMPTABLE "));
    EXPECT_LT(doc.indexOf("600000001 Compte 1"), doc.indexOf("600000060 Compte 60"));
    testing::expectGoldenFile("accounting/golden", "plan_list_60", doc);
}

}  // namespace
}  // namespace borvex::accounting
