#include <gtest/gtest.h>

#include <QPointer>

#include "fixtures/ui_harness.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/bound_grid.h"
#include "reference/T_param.h"
#include "reference/param_lists.h"
#include "reference/register.h"
#include "reference/reference_fixture.h"

namespace borvex::reference {
namespace {

using testing::child;
using testing::click;
using testing::textOf;
using testing::type;

TEST(ParamLists, SelectorsGiveLetterAndCaption) {
    const QStringList selectors{"FAM", "FAR", "FOU", "REP",  "DEP",  "EXP", "CHG",
                                "RET", "DER", "REB", "FAMD", "REGF", "SFA", "ANC"};
    const QString letters = "CAFRDEHXYZBGSW";
    for (int i = 0; i < selectors.size(); ++i) {
        const auto list = paramListFor(selectors[i]);
        ASSERT_TRUE(list) << selectors[i].toStdString();
        EXPECT_EQ(list->letter, QString(letters[i]));
    }
    EXPECT_EQ(paramListFor("DEP")->caption, "les dépôts");
    EXPECT_FALSE(paramListFor("PAN1"));
    EXPECT_TRUE(isPanMode("PAN2"));
}

TEST(ParamLists, AccountIsPaddedToNineCharacters) {
    EXPECT_EQ(normaliseAccount("7"), "700000000");
    EXPECT_EQ(normaliseAccount(""), "000000000");
    EXPECT_EQ(normaliseAccount(" 70 11x"), "701100000");
    EXPECT_EQ(normaliseAccount("411000000"), "411000000");
    EXPECT_FALSE(normaliseAccount("1234567890"));
    EXPECT_FALSE(normaliseAccount("1e20"));
}

TEST(ParamLists, WrittenFieldsDependOnListAndInstallation) {
    ParamFields f{"01", "Nom", "700000000", "P1", "G1", "B1", "W1"};
    EXPECT_EQ(paramRowToWrite(f, "R", "KA", true).text("gsm_par"), kEmptyPhone);
    EXPECT_FALSE(paramRowToWrite(f, "R", "KA", false).contains("gsm_par"));
    EXPECT_EQ(paramRowToWrite(f, "A", "KA", false).text("cpt_par"), "700000000");
    EXPECT_FALSE(paramRowToWrite(f, "A", "KE", false).contains("fam_dep"));
    const db::Record kj = paramRowToWrite(f, "A", "KJ", false);
    EXPECT_EQ(kj.text("fam_dep"), "G1");
    EXPECT_EQ(kj.text("fam_anc"), "W1");
    EXPECT_EQ(paramRowToWrite(f, "D", "KD", false).text("fam_dep"), "B1");
    EXPECT_FALSE(paramRowToWrite(f, "D", "KA", false).contains("fam_dep"));
    EXPECT_EQ(paramRowToWrite(f, "S", "KA", false).text("cpt_par"), "P1");
}

TEST(ParamLists, PrintColumnByListAndInstallation) {
    const struct {
        const char* letter;
        const char* inst;
        const char* column;
    } cases[] = {
        {"A", "KA", "cpt_par"}, {"A", "KD", "fam_dep"}, {"A", "KB", "fam_dep"}, {"A", "KE", ""},
        {"D", "KJ", "fam_dep"}, {"D", "KF", "fam_dep"}, {"D", "KA", ""},        {"D", "KE", ""},
        {"S", "KA", ""},        {"R", "KD", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paramRules(c.letter, c.inst).printColumn, c.column) << c.letter << c.inst;
}

class ParamWindow : public ::testing::Test {
protected:
    T_param* open(const QString& selector) {
        t.state.sel_param = selector;
        window = new T_param(t.ctx);
        testing::showWindow(window);
        return window;
    }
    QString label(const QString& letter, const QString& code) {
        return t.db
            .scalar("SELECT lib_par FROM strparam WHERE cod_par = ? AND num_par = ?",
                    {letter, code})
            .toString();
    }
    int count(const QString& letter) {
        return t.db.scalar("SELECT COUNT(*) FROM strparam WHERE cod_par = ?", {letter}).toInt();
    }
    void doubleClick(const QString& grid, int row) {
        emit child<ui::BoundGrid>(window, grid)->rowActivated(row);
        testing::settle();
    }

    void TearDown() override { delete window; }

    testing::ReferenceContext t;
    QPointer<T_param> window;
};

TEST_F(ParamWindow, NavigationComesAliveOnceARecordExists) {
    open("FAM");
    const auto enabled = [&] {
        QStringList out;
        for (const char* name :
             {"cmdFirst", "CmdPrecede", "CmdSuivant", "cmdLast", "CmdModifier", "CmdSupprime"})
            if (child<QPushButton>(window, name)->isEnabled()) out << name;
        return out.join(' ');
    };
    EXPECT_EQ(enabled(), "");
    EXPECT_TRUE(child<QPushButton>(window, "CmdAjout")->isEnabled());
    click(window, "CmdAjout");
    type(window, "Txtnum", "01");
    type(window, "txtlib", "Cliniques");
    click(window, "cmdvalide");
    EXPECT_EQ(label("C", "01"), "Cliniques");
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Browse);
    EXPECT_TRUE(window->windowTitle() == "les familles client");
    // The first record saved: the window browses it without being opened again.
    EXPECT_EQ(enabled(), "cmdFirst CmdPrecede CmdSuivant cmdLast CmdModifier CmdSupprime");
    EXPECT_TRUE(click(window, "cmdFirst"));
    EXPECT_EQ(textOf(window, "Txtnum"), "01");
    emit child<ui::BoundGrid>(window, "DBGrid1")->rowActivated(0);  // Modifier of this list
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Modify);
    click(window, "cmdannule");
    // The last one deleted: nothing to go to any more.
    t.messages.answer(true);
    child<ui::BoundGrid>(window, "DBGrid1")
        ->setCurrentIndex(child<ui::BoundGrid>(window, "DBGrid1")->queryModel()->index(0, 1));
    EXPECT_TRUE(click(window, "CmdSupprime"));
    EXPECT_EQ(count("C"), 0);
    EXPECT_EQ(enabled(), "");
}

TEST_F(ParamWindow, ValiderChecksCodeThenLabelThenExistence) {
    t.addParam("C", "01", "Cliniques");
    t.addParam("F", "02", "Fabricants");
    open("FAM");
    click(window, "CmdAjout");
    EXPECT_TRUE(child<QWidget>(window, "Frmmaj")->isVisible());
    EXPECT_FALSE(child<QWidget>(window, "Frmopt")->isVisible());
    click(window, "cmdvalide");
    EXPECT_EQ(t.messages.shown, QStringList{" Code obligatoire"});
    EXPECT_EQ(testing::focusedName(), "Txtnum");
    type(window, "Txtnum", "01");
    click(window, "cmdvalide");
    EXPECT_EQ(t.messages.last(), " Libellé obligatoire");
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Create);
    type(window, "txtlib", "Autre");
    click(window, "cmdvalide");
    EXPECT_EQ(t.messages.last(), "Ce code existe déjà");
    EXPECT_EQ(label("C", "01"), "Cliniques");
    // The entry stays open as typed, the focus on the code.
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Create);
    EXPECT_TRUE(child<QWidget>(window, "Frmmaj")->isVisible());
    EXPECT_EQ(textOf(window, "Txtnum"), "01");
    EXPECT_EQ(textOf(window, "txtlib"), "Autre");
    EXPECT_EQ(testing::focusedName(), "Txtnum");
    click(window, "cmdannule");
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Browse);
    // The same code in another list is another row.
    click(window, "CmdAjout");
    type(window, "Txtnum", "02");
    type(window, "txtlib", "Hôpitaux d'Ile");
    click(window, "cmdvalide");
    EXPECT_EQ(label("C", "02"), "Hôpitaux d'Ile");
    EXPECT_EQ(label("F", "02"), "Fabricants");
}

TEST_F(ParamWindow, ModificationCannotMoveOntoAnotherRow) {
    t.addParam("C", "01", "Cliniques");
    t.addParam("C", "02", "Pharmacies");
    open("FAM");
    doubleClick("DBGrid1", 0);
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Modify);
    EXPECT_EQ(textOf(window, "Txtnum"), "01");
    EXPECT_FALSE(child<QWidget>(window, "DBGrid1")->isVisible());
    type(window, "Txtnum", "02");
    type(window, "txtlib", "Ecrasé");
    click(window, "cmdvalide");
    EXPECT_EQ(t.messages.last(), "Ce code existe déjà");
    EXPECT_EQ(label("C", "02"), "Pharmacies");
    EXPECT_EQ(label("C", "01"), "Cliniques");
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Modify);
    EXPECT_EQ(textOf(window, "txtlib"), "Ecrasé");
    EXPECT_EQ(testing::focusedName(), "Txtnum");
    // Corrected, the same entry is written.
    type(window, "Txtnum", "01");
    click(window, "cmdvalide");
    EXPECT_EQ(label("C", "01"), "Ecrasé");
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Browse);

    doubleClick("DBGrid1", 0);
    type(window, "Txtnum", "09");
    click(window, "cmdvalide");
    EXPECT_EQ(t.messages.last(), "Ce code n'existe pas");
    EXPECT_EQ(count("C"), 2);
    EXPECT_EQ(textOf(window, "Txtnum"), "09");
    click(window, "cmdannule");

    doubleClick("DBGrid1", 1);
    type(window, "txtlib", "Officines 'Sud'");
    click(window, "cmdvalide");
    EXPECT_EQ(label("C", "02"), "Officines 'Sud'");
    EXPECT_TRUE(child<QWidget>(window, "DBGrid1")->isVisible());
}

TEST_F(ParamWindow, DeleteAsksFirstAndTakesTheGridRow) {
    t.addParam("C", "01", "Cliniques");
    t.addParam("C", "O'1", "Quote");
    open("FAM");
    auto* grid = child<ui::BoundGrid>(window, "DBGrid1");
    grid->setCurrentIndex(grid->model()->index(1, 1));
    t.messages.answer(false);
    click(window, "CmdSupprime");
    EXPECT_EQ(t.messages.last(), "Etes-vous sûr de vouloir supprimer cette fiche ? ");
    EXPECT_EQ(count("C"), 2);
    grid = child<ui::BoundGrid>(window, "DBGrid1");
    grid->setCurrentIndex(grid->model()->index(1, 1));
    t.messages.answer(true);
    click(window, "CmdSupprime");
    EXPECT_EQ(count("C"), 1);
    EXPECT_EQ(label("C", "01"), "Cliniques");
}

TEST_F(ParamWindow, NavigationPastTheEndsEmptiesSilently) {
    t.addParam("C", "01", "Cliniques");
    t.addParam("C", "02", "Pharmacies");
    open("FAM");
    EXPECT_EQ(textOf(window, "Txtnum"), "02");  // load ends on the last row
    click(window, "cmdFirst");
    EXPECT_EQ(textOf(window, "Txtnum"), "01");
    click(window, "CmdPrecede");
    EXPECT_EQ(textOf(window, "Txtnum"), "");
    click(window, "CmdSuivant");
    EXPECT_EQ(textOf(window, "Txtnum"), "01");
    EXPECT_TRUE(t.messages.shown.isEmpty());
}

// The record fields show each row as it is when the navigation reaches it: a row changed by
// another workstation meanwhile shows its new values, one deleted meanwhile is stepped over.
TEST_F(ParamWindow, NavigationReadsRowsAsTheyAreNow) {
    t.addParam("C", "01", "Cliniques");
    t.addParam("C", "02", "Pharmacies");
    t.addParam("C", "03", "Hôpitaux");
    open("FAM");
    click(window, "cmdFirst");
    EXPECT_EQ(textOf(window, "Txtnum"), "01");
    t.db.exec("DELETE FROM strparam WHERE num_par = '02'");
    t.db.exec("UPDATE strparam SET lib_par = 'CHU' WHERE num_par = '03'");
    click(window, "CmdSuivant");
    EXPECT_EQ(textOf(window, "Txtnum"), "03");
    EXPECT_EQ(textOf(window, "txtlib"), "CHU");
    click(window, "CmdSuivant");
    EXPECT_EQ(textOf(window, "Txtnum"), "");  // after the last row
    EXPECT_TRUE(t.messages.shown.isEmpty());
}

TEST_F(ParamWindow, RepresentativeKeepsThePhoneTypedInTheList) {
    t.addParam("R", "01", "Durand", {QVariant(), "06.12.34.56.78"});
    open("REP");
    doubleClick("DBGrid1", 0);
    type(window, "txtlib", "Durand Paul");
    click(window, "cmdvalide");
    EXPECT_EQ(t.db.scalar("SELECT gsm_par FROM strparam WHERE num_par = '01'").toString(),
              "06.12.34.56.78");
    click(window, "CmdAjout");
    type(window, "Txtnum", "02");
    type(window, "txtlib", "Martin");
    click(window, "cmdvalide");
    EXPECT_EQ(t.db.scalar("SELECT gsm_par FROM strparam WHERE num_par = '02'").toString(),
              kEmptyPhone);
}

TEST_F(ParamWindow, GridWrittenInPlaceRefusesEmptyOrDuplicateCode) {
    t.addParam("C", "01", "Cliniques");
    t.addParam("C", "02", "Pharmacies");
    open("FAM");
    auto* model = child<ui::BoundGrid>(window, "DBGrid1")->queryModel();
    const int codeColumn = model->fieldIndex("num_par");
    model->setData(model->index(1, codeColumn), "01");
    EXPECT_FALSE(model->submitRow(1));
    EXPECT_EQ(t.messages.last(), "Ce code existe déjà");
    model->setData(model->index(1, codeColumn), "");
    EXPECT_FALSE(model->submitRow(1));
    EXPECT_EQ(t.messages.last(), " Code obligatoire");
    EXPECT_EQ(model->record(1).text("num_par"), "");  // kept as typed until reverted
    model->revertRow(1);
    model->setData(model->index(1, model->fieldIndex("lib_par")), "Officines");
    EXPECT_TRUE(model->submitRow(1));
    EXPECT_EQ(label("C", "02"), "Officines");
}

TEST_F(ParamWindow, AccountOfArticleFamilyOnKA) {
    t.addParam("A", "10", "Prothèses", {"411000000"});
    t.addArticle("REF1", {{"art_fam", "10"}});
    t.addArticle("REF2", {{"art_fam", "10"}});
    t.addArticle("REF3", {{"art_fam", "11"}});
    open("FAR");
    EXPECT_TRUE(child<QWidget>(window, "DBGrid2")->isVisible());
    doubleClick("DBGrid2", 0);
    EXPECT_EQ(textOf(window, "Txtcpt"), "411000000");
    type(window, "Txtcpt", "7");
    testing::tab();
    EXPECT_EQ(textOf(window, "Txtcpt"), "700000000");
    click(window, "cmdarticle");
    EXPECT_EQ(t.messages.last(), "Il y a eu 2 articles mis à jour ");
    EXPECT_EQ(t.db.scalar("SELECT COUNT(*) FROM strarticle WHERE art_cpt = '700000000'").toInt(),
              2);
    click(window, "cmdvalide");
    EXPECT_EQ(t.db.scalar("SELECT cpt_par FROM strparam WHERE num_par = '10'").toString(),
              "700000000");
}

TEST_F(ParamWindow, ListViewPrintsFiftySevenRowsAPage) {
    for (int i = 1; i <= 58; ++i)
        t.addParam("C", QString::number(100 - i), QStringLiteral("Famille %1").arg(i));
    open("FAM");
    t.messages.answer(true);  // sorted by code
    click(window, "Cmdvisu");
    EXPECT_EQ(t.messages.last(), "Edition triée par code ? ");
    EXPECT_TRUE(child<QWidget>(window, "Frame5")->isVisible());
    EXPECT_FALSE(child<QWidget>(window, "Frmopt")->isVisible());
    click(window, "Cmdimp");
    testing::settle();
    EXPECT_TRUE(window.isNull());  // printing closes the window
    ASSERT_EQ(t.print.recordings().size(), 1);
    testing::expectGolden("param_list_58", t.print.lastRecording());
    EXPECT_EQ(t.print.lastRecording().count("\npage "), 2);
}

TEST_F(ParamWindow, ListViewAnsweredNoIsSortedByLabel) {
    t.addParam("C", "01", "Zèbre");
    t.addParam("C", "02", "Abeille");
    t.addParam("C", "03", "Moineau");
    open("FAM");
    t.messages.answer(false);
    click(window, "Cmdvisu");
    auto* model = child<ui::BoundGrid>(window, "DBGrid1")->queryModel();
    QStringList codes;
    for (int r = 0; r < 3; ++r) codes << model->record(r).text("num_par");
    EXPECT_EQ(codes, (QStringList{"02", "03", "01"}));
    click(window, "Cmdimp");
    testing::settle();
    ASSERT_EQ(t.print.recordings().size(), 1);
    const QString doc = t.print.lastRecording();
    EXPECT_LT(doc.indexOf("\"Abeille\""), doc.indexOf("\"Moineau\""));
    EXPECT_LT(doc.indexOf("\"Moineau\""), doc.indexOf("\"Zèbre\""));
}

TEST_F(ParamWindow, CancelledPrintDialogPrintsNothingAndCloses) {
    t.addParam("C", "01", "Cliniques");
    t.print.setChooser(print::PrintService::cancelChooser());
    open("FAM");
    t.messages.answer(false);
    click(window, "Cmdvisu");
    t.messages.clear();
    click(window, "Cmdimp");
    testing::settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(t.print.recordings().isEmpty());
    EXPECT_TRUE(t.messages.shown.isEmpty());
}

TEST(ParamWindowKD, DepotFamilyPickedFromItsList) {
    testing::ReferenceContext t("KD");
    t.state.sel_param = "DEP";
    QPointer<T_param> w = new T_param(t.ctx);
    testing::showWindow(w);
    click(w, "CmdAjout");
    type(w, "Txtnum", "D01");
    type(w, "txtlib", "Dépôt Lyon");
    click(w, "cmdfamd");
    EXPECT_EQ(t.messages.last(), "Aucune famille n'est paramétrée");
    t.addParam("B", "B1", "Consignation");
    click(w, "cmdfamd");
    EXPECT_TRUE(child<QWidget>(w, "DBGrid4")->isVisible());
    emit child<ui::BoundGrid>(w, "DBGrid4")->rowActivated(0);
    EXPECT_EQ(textOf(w, "txtfamd"), "B1");
    EXPECT_FALSE(child<QWidget>(w, "DBGrid4")->isVisible());
    click(w, "cmdvalide");
    EXPECT_EQ(t.db.scalar("SELECT fam_dep FROM strparam WHERE num_par = 'D01'").toString(), "B1");
    delete w;
}

// The picker grids are written in place: a cell is checked against the list the grid shows,
// whichever look-up filled it last.
TEST(ParamWindowKD, PickerCellsAreCheckedAgainstThePickedList) {
    testing::ReferenceContext t("KD");
    t.addParam("B", "B1", "Consignation");
    t.addParam("B", "B2", "Stock central");
    t.addParam("G", "G1", "Hanches");
    t.addParam("D", "D9", "Dépôt");
    t.state.sel_param = "FAR";
    QPointer<T_param> w = new T_param(t.ctx);
    testing::showWindow(w);
    click(w, "CmdAjout");
    click(w, "cmdregf");  // groupings, list G
    auto* picker = child<ui::BoundGrid>(w, "DBGrid4");
    ASSERT_TRUE(picker->isVisible());
    auto* model = picker->queryModel();
    const int code = model->fieldIndex("num_par");
    model->setData(model->index(0, code), "D9");  // a code of another list: accepted
    EXPECT_TRUE(model->submitRow(0));
    EXPECT_EQ(
        t.db.scalar("SELECT COUNT(*) FROM strparam WHERE cod_par = 'G' AND num_par = 'D9'").toInt(),
        1);
    click(w, "cmdannule");
    delete w;

    t.state.sel_param = "DEP";
    w = new T_param(t.ctx);
    testing::showWindow(w);
    click(w, "CmdAjout");
    click(w, "cmdfamd");  // depot families, list B
    model = child<ui::BoundGrid>(w, "DBGrid4")->queryModel();
    model->setData(model->index(0, code), "b2");
    EXPECT_FALSE(model->submitRow(0));
    EXPECT_EQ(t.messages.last(), "Ce code existe déjà");
    EXPECT_EQ(t.db.scalar("SELECT num_par FROM strparam WHERE lib_par = 'Consignation'").toString(),
              "B1");
    delete w;
}

TEST(ParamWindowKB, AncillaryListCellsAreCheckedAgainstTheAncillaryList) {
    testing::ReferenceContext t("KB");
    t.addParam("A", "A1", "Prothèses");
    t.addParam("W", "W1", "Ancillaire hanche");
    t.addParam("W", "W2", "Ancillaire genou");
    t.state.sel_param = "FAR";
    QPointer<T_param> w = new T_param(t.ctx);
    testing::showWindow(w);
    emit child<ui::BoundGrid>(w, "DBGrid7")->rowActivated(0);
    testing::settle();
    click(w, "cmdanc");
    auto* grid = child<ui::BoundGrid>(w, "DBGrid1");
    ASSERT_TRUE(grid->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "DBGrid7")->isVisible());
    emit grid->rowActivated(1);
    EXPECT_EQ(textOf(w, "txtfamanc"), "W2");
    auto* model = grid->queryModel();
    const int code = model->fieldIndex("num_par");
    model->setData(model->index(0, code), "W2");
    EXPECT_FALSE(model->submitRow(0));
    EXPECT_EQ(t.messages.last(), "Ce code existe déjà");
    model->setData(model->index(0, code), "A1");  // a code of the article families: accepted
    EXPECT_TRUE(model->submitRow(0));
    click(w, "cmdvalide");
    EXPECT_EQ(t.db.scalar("SELECT fam_anc FROM strparam WHERE cod_par = 'A'").toString(), "W2");
    delete w;
}

// The normal purchase prices (KD): a reference may repeat, every row is priced in the grid, and
// a price typed is never lost: written when the row is left, when the window closes, before
// "Suite" acts; a price that is no number keeps the window open with its text.
TEST(PanGrid, PricesTypedAreWrittenAndReferencesMayRepeat) {
    testing::ReferenceContext t("KD");
    text::ScopedNumberSymbols french(QChar(','));
    reference::registerWindows(t.ctx);
    t.db.exec(
        "INSERT INTO strpan (pan_ref, pan_lib, pan_pa, pan_pan) VALUES "
        "('REF1', 'Vis', 10, 0), ('REF1', 'Vis bis', 11, 0), ('REF2', 'Plaque', 20, 0)");
    const auto price = [&](int rowid) {
        return t.db.scalar("SELECT pan_pan FROM strpan WHERE rowid = ?", {rowid}).toDouble();
    };
    t.state.sel_param = "PAN2";
    QPointer<QWidget> w = t.windows.open("T_param");
    ASSERT_FALSE(w.isNull());
    testing::showWindow(w);
    testing::typeInCell(w, "DBGrid5", 0, "pan_pan", "7");
    testing::typeInCell(w, "DBGrid5", 1, "pan_pan", "12,5");  // leaves row 0: written
    EXPECT_DOUBLE_EQ(price(1), 7);
    w->close();  // the title bar
    testing::settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_DOUBLE_EQ(price(2), 12.5);  // the same reference as row 1
    EXPECT_TRUE(t.messages.shown.isEmpty()) << t.messages.shown.join(" | ").toStdString();

    w = t.windows.open("T_param");
    testing::showWindow(w);
    testing::typeInCell(w, "DBGrid5", 2, "pan_pan", "12,5x");
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(t.messages.last().contains("Type incompatible"));
    auto* grid = child<ui::BoundGrid>(w, "DBGrid5");
    EXPECT_EQ(grid->queryModel()->index(2, grid->queryModel()->fieldIndex("pan_pan")).data(),
              "12,5x");
    EXPECT_DOUBLE_EQ(price(3), 0);
    testing::typeInCell(w, "DBGrid5", 2, "pan_pan", "20,5");
    EXPECT_TRUE(w->close());
    testing::settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_DOUBLE_EQ(price(3), 20.5);

    // "Suite" of PAN1 runs on the prices as typed, and shows them again.
    t.state.sel_param = "PAN1";
    w = t.windows.open("T_param");
    testing::showWindow(w);
    testing::typeInCell(w, "DBGrid5", 0, "pan_pan", "9");
    t.messages.clear();
    t.messages.answer(false);
    t.messages.answer(false);
    EXPECT_TRUE(click(w, "cmdpan"));
    EXPECT_EQ(t.messages.shown.size(), 2);
    EXPECT_DOUBLE_EQ(price(1), 9);
    grid = child<ui::BoundGrid>(w, "DBGrid5");
    EXPECT_EQ(grid->queryModel()->index(0, grid->queryModel()->fieldIndex("pan_pan")).data(), "9");
    t.windows.unloadAll();
    testing::settle();
}

// What each state shows, list by list: the bands, the list grid and the list's own fields.
TEST(ParamWindowStates, ControlsShownInEachState) {
    const QStringList optional{"DBGrid1", "DBGrid2", "DBGrid3",    "DBGrid4", "DBGrid6", "DBGrid7",
                               "Label3",  "Txtcpt",  "cmdarticle", "cmdregf", "txtregf", "cmdfamd",
                               "txtfamd", "cmdanc",  "txtfamanc",  "txtcf"};
    const struct {
        const char* selector;
        const char* inst;
        const char* grid;
        QStringList create;  // shown while creating, besides Txtnum and txtlib
        QStringList modify;  // shown while modifying
    } cases[] = {
        {"FAM", "KA", "DBGrid1", {"DBGrid1"}, {}},
        {"REP", "KD", "DBGrid1", {"DBGrid1"}, {}},
        {"FAR",
         "KA",
         "DBGrid2",
         {"Label3", "Txtcpt", "cmdarticle"},
         {"Label3", "Txtcpt", "cmdarticle"}},
        {"FAR",
         "KB",
         "DBGrid7",
         {"DBGrid7", "cmdanc", "txtfamanc"},
         {"DBGrid7", "cmdanc", "txtfamanc"}},
        {"FAR", "KD", "DBGrid1", {"DBGrid1", "cmdregf", "txtregf"}, {"cmdregf", "txtregf"}},
        {"FAR", "KE", "DBGrid1", {"DBGrid1", "cmdregf", "txtregf"}, {"cmdregf", "txtregf"}},
        {"DEP",
         "KA",
         "DBGrid3",
         {"DBGrid3", "cmdfamd", "txtfamd"},
         {"DBGrid3", "cmdfamd", "txtfamd"}},
        {"SFA", "KA", "DBGrid6", {"DBGrid6", "cmdregf", "txtcf"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.selector) + " " + c.inst);
        testing::ReferenceContext t(c.inst);
        const QString letter = paramListFor(c.selector)->letter;
        t.addParam(letter, "01", "Premier");
        t.state.sel_param = c.selector;
        QPointer<T_param> w = new T_param(t.ctx);
        testing::showWindow(w);
        auto expectShown = [&](const QStringList& shown, const QStringList& bands) {
            for (const QString& name :
                 optional + QStringList{"Frame1", "Frmopt", "Frmmaj", "Frame5", "Cmdvisu"})
                EXPECT_EQ(child<QWidget>(w, name)->isVisible(),
                          shown.contains(name) || bands.contains(name))
                    << name.toStdString();
        };
        expectShown({c.grid}, {"Frmopt", "Cmdvisu"});
        EXPECT_FALSE(child<QWidget>(w, "CmdModifier")->isVisible());
        click(w, "CmdAjout");
        expectShown(c.create, {"Frame1", "Frmmaj"});
        EXPECT_EQ(testing::focusedName(), "Txtnum");
        click(w, "cmdannule");
        expectShown({c.grid}, {"Frmopt", "Cmdvisu"});
        if (QString(c.grid) != "DBGrid6") {  // sub-families have no double click
            emit child<ui::BoundGrid>(w, c.grid)->rowActivated(0);
            testing::settle();
            EXPECT_EQ(w->mode(), shell::RecordWindow::Mode::Modify);
            expectShown(c.modify, {"Frame1", "Frmmaj"});
            EXPECT_EQ(testing::focusedName(), "txtlib");
            click(w, "cmdvalide");
            expectShown({c.grid}, {"Frmopt", "Cmdvisu"});
        }
        t.messages.answer(true);
        click(w, "Cmdvisu");
        expectShown({c.grid}, {"Frame5"});
        delete w;
    }
}

}  // namespace
}  // namespace borvex::reference
