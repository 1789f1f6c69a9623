// The supplier window driven as a user would: creation with the payment mode it requires, the
// account completion, the pickers (the client one while browsing), the list written in place.
#include <gtest/gtest.h>

#include <QPointer>
#include <QRadioButton>

#include "partners/T_fouges.h"
#include "partners/partners_fixture.h"

namespace borvex::partners {
namespace {

using testing::child;
using testing::click;
using testing::clickHeader;
using testing::doubleClickRow;
using testing::focusedName;
using testing::gridColumn;
using testing::shown;
using testing::textOf;
using testing::type;

class SupplierWindow : public ::testing::Test {
protected:
    void open(const QString& installation) {
        t = std::make_unique<testing::PartnersWindows>(installation);
        data();
        window = t->open<T_fouges>("T_fouges");
        ASSERT_TRUE(window);
    }
    virtual void data() {
        t->paymentMode("01", "Chèque");
        t->paymentMode("02", "Virement");
        t->param("F", "F1", "Fabricants");
        t->client("000010", "CLINIQUE DU PARC");
        t->supplier("000007", "ACME", {{"fou_rglt", "01"}, {"fou_clt", "10"}});
    }
    QString stored(const QString& code, const QString& column) {
        return t->value("SELECT " + column + " FROM strfournis WHERE fou_cod = ?", {code})
            .toString();
    }

    std::unique_ptr<testing::PartnersWindows> t;
    QPointer<T_fouges> window;
};

TEST_F(SupplierWindow, CreationRequiresAPaymentModeWhereTheFrameShows) {
    open("KB");
    EXPECT_EQ(window->windowTitle(), "Gestion des fournisseurs");
    EXPECT_EQ(textOf(window, "lblrglt"), "01 / Chèque");
    EXPECT_EQ(textOf(window, "txtclt"), "000010");
    EXPECT_EQ(textOf(window, "Lblclt"), "CLINIQUE DU PARC");
    EXPECT_TRUE(shown(window, "Frame3") && !shown(window, "txtrglt"));
    EXPECT_TRUE(child<QRadioButton>(window, "Option1_1")->isChecked());  // importer: Non
    click(window, "CmdAjout");
    EXPECT_EQ(textOf(window, "Txtcod"), "000008");
    EXPECT_EQ(focusedName(), "Txtnom");
    type(window, "Txtnom", "BETA");
    // Tab leads from the name through the record, never onto the search buttons.
    testing::tab();
    EXPECT_EQ(focusedName(), "Txtresp");
    testing::tab();
    EXPECT_EQ(focusedName(), "Txtl1");
    click(window, "cmdvalide");
    EXPECT_EQ(t->messages.last(), "Mode règlement obligatoire");
    EXPECT_EQ(focusedName(), "cmdrglt");
    click(window, "cmdrglt");
    EXPECT_EQ(gridColumn(window, "DBGrid4", "cde_rglt"), (QStringList{"01", "02"}));
    clickHeader(window, "DBGrid4", "lib_rglt");  // no sort, no close
    EXPECT_TRUE(shown(window, "DBGrid4"));
    doubleClickRow(window, "DBGrid4", 1);
    EXPECT_EQ(textOf(window, "txtrglt"), "02");
    EXPECT_EQ(textOf(window, "lblrglt"), "02  Virement");
    type(window, "Txtcpt", "ab1");
    testing::tab();
    EXPECT_EQ(textOf(window, "Txtcpt"), "AB1000");
    type(window, "txtfam", "F9");
    testing::tab();
    EXPECT_EQ(t->messages.last(), "Ce code n'existe pas");
    EXPECT_EQ(textOf(window, "Lblfam"), "Famille inconnue");
    click(window, "cmdfam");
    clickHeader(window, "DBGrid3", "num_par");  // closes the list
    EXPECT_FALSE(shown(window, "DBGrid3"));
    click(window, "cmdfam");
    doubleClickRow(window, "DBGrid3", 0);
    EXPECT_EQ(textOf(window, "Lblfam"), "Fabricants");
    click(window, "cmdvalide");
    const struct {
        const char* column;
        const char* value;
    } expected[] = {{"fou_nom", "BETA"}, {"fou_rglt", "02"}, {"fou_cpt", "AB1000"},
                    {"fou_exp", "N"},    {"fou_fam", "F1"},  {"fou_clt", ""},
                    {"fou_chemin", ""}};
    for (const auto& e : expected) EXPECT_EQ(stored("000008", e.column), e.value) << e.column;
    EXPECT_EQ(textOf(window, "Txtnom"), "BETA");
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Browse);
}

TEST_F(SupplierWindow, ClientTakenWhileBrowsingOpensTheShownSupplier) {
    open("KA");
    EXPECT_TRUE(shown(window, "Frame3"));
    type(window, "Txtresp", "M. Lenoir");  // typed while browsing
    click(window, "cmdclt");
    EXPECT_TRUE(shown(window, "DBGrid2"));
    for (const char* hidden :
         {"Frame1", "Frame2", "Frame5", "Frame6", "Frame8", "Frmopt", "frmmaj"})
        EXPECT_FALSE(shown(window, hidden)) << hidden;
    click(window, "cmdreccod");  // not reachable: the record is covered
    EXPECT_FALSE(shown(window, "DBGrid1"));
    doubleClickRow(window, "DBGrid2", 0);
    EXPECT_EQ(textOf(window, "txtclt"), "000010");
    EXPECT_TRUE(shown(window, "frmmaj") && !shown(window, "Frmopt") && shown(window, "Frame1"));
    EXPECT_EQ(textOf(window, "Txtresp"), "M. Lenoir");
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Modify);
    click(window, "cmdvalide");
    EXPECT_EQ(stored("000007", "fou_resp"), "M. Lenoir");
    EXPECT_EQ(stored("000007", "fou_clt"), "000010");
    EXPECT_EQ(stored("000007", "fou_rglt"), "01");  // KA keeps the payment mode
}

TEST_F(SupplierWindow, ListWrittenInPlaceRefusesADuplicateCode) {
    open("KD");
    t->supplier("000008", "BETA");
    click(window, "cmdreccod");
    EXPECT_EQ(gridColumn(window, "DBGrid1", "fou_cod"), (QStringList{"000007", "000008"}));
    testing::typeInCell(window, "DBGrid1", 1, "fou_cod", "000007");
    doubleClickRow(window, "DBGrid1", 0);  // the row is written first: refused
    EXPECT_EQ(t->messages.last(), "Ce code existe déjà");
    EXPECT_EQ(t->value("SELECT COUNT(*) FROM strfournis WHERE fou_cod = '000008'").toInt(), 1);
    EXPECT_TRUE(shown(window, "DBGrid1"));  // nothing picked
    testing::typeInCell(window, "DBGrid1", 1, "fou_nom", "BETA SA");
    testing::typeInCell(window, "DBGrid1", 1, "fou_cod", "000009");
    doubleClickRow(window, "DBGrid1", 1);  // written, then picked
    EXPECT_EQ(stored("000009", "fou_nom"), "BETA SA");
    EXPECT_EQ(textOf(window, "Txtcod"), "000009");
    EXPECT_TRUE(shown(window, "Frmopt") && !shown(window, "DBGrid1"));
}

TEST_F(SupplierWindow, NameSearchAndDeletion) {
    open("KA");
    t->supplier("000003", "Dupuis");
    t->supplier("000005", "DURAND");
    click(window, "Cmdrecnom");
    type(window, "Txtnom", "DU");
    testing::tab();
    EXPECT_EQ(gridColumn(window, "DBGrid1", "fou_nom"), (QStringList{"Dupuis", "DURAND"}));
    doubleClickRow(window, "DBGrid1", 1);
    EXPECT_EQ(textOf(window, "Txtcod"), "000005");
    t->messages.answer(true);
    click(window, "CmdSupprime");
    EXPECT_EQ(t->value("SELECT COUNT(*) FROM strfournis").toInt(), 2);
    EXPECT_EQ(textOf(window, "Txtcod"), "000007");  // the next code
    click(window, "Cmdvisu");
    EXPECT_TRUE(t->windows.isLoaded("T_fouedt"));
}

}  // namespace
}  // namespace borvex::partners
