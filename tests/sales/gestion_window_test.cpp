// T_gestion driven offscreen as the user drives it: each kind of document entered end to end,
// refusals of the line entry, delivery notes integrated into an invoice, the print window of
// each installation, the modification rules. With BORVEX_SCREENSHOT_DIR set, a picture of an
// invoice being entered is written there.
#include <gtest/gtest.h>

#include <QPixmap>

#include "platform/text/format_patterns.h"
#include "platform/ui/error_report.h"
#include "sales/T_gestion.h"
#include "sales/document_entry.h"
#include "sales/document_rows.h"
#include "sales/note_integration.h"
#include "slips_fixture.h"

namespace borvex::sales {
namespace {

using testing::click;
using testing::focusedName;
using testing::SlipWindows;
using testing::tab;
using testing::textOf;
using testing::type;

// Builds a unit number from "2403" and the index zero-padded to four digits: imm(1) gives
// "24030001" and imm(5) gives "24030005". These are the fac_imm values the line checks expect.
QString imm(int i) {
    return QString("2403%1").arg(i, 4, 10, QChar('0'));
}

// The slips dossier (depots 001, 123, 456; R1, R2 tracked; NONSUIVI stocked "K"; TXTART text)
// with the sales entry opened per document type.
struct Entry : SlipWindows {
    // The default installation "KA" is the one that asks the bar-code question when printing. The
    // print test passes other installations, and the delivery-address test passes access "KR".
    explicit Entry(const QString& installation = QStringLiteral("KA"),
                   const QString& access = QString())
        : SlipWindows(installation, access) {
        // Set in the constructor, so the company currency is already in the shared state when any
        // window is opened through openEntry.
        state.mon_soc = QStringLiteral("EUR");
    }
    T_gestion* openEntry(const QString& typeDoc) {
        // The document type goes into the shared state before the window is loaded, so the window
        // opens on that kind. The tests later read type_doc back to check that the kind is
        // unchanged after entry.
        state.type_doc = typeDoc;
        // The window is looked up by its registered name. Callers that go on to use it first
        // assert it is non-null.
        return static_cast<T_gestion*>(open(QStringLiteral("T_gestion")));
    }
    // "&Créer", the date and the client, "&Valider".
    void header(QWidget* w, const QString& client = "123", const QString& date = "15/03/2024") {
        // Because these helpers return void, a failed ASSERT ends only the helper; the calling
        // test carries on with its next step.
        ASSERT_TRUE(click(w, "CmdAjout"));
        // "&Créer" puts the cursor on the document date first, so the typing order below follows
        // the form's own order.
        EXPECT_EQ(focusedName(), "Mskdatf");
        type(w, "Mskdatf", date);
        // The client is typed short ("123"). The window pads it to "000123", which is the value
        // stored in clt_vte and shown in txtclt.
        type(w, "txtclt", client);
        type(w, "txtpat", "DUPONT JEAN");
        // Validating the header writes the document and opens line entry. On an empty dossier the
        // first document gets number "000001".
        ASSERT_TRUE(click(w, "cmdvalide"));
    }
    // "&Ajouter", a reference, then the picker's row `row` (a tracked article).
    void unitLine(QWidget* w, const QString& ref, int row = 0) {
        // For a tracked reference, Tab opens the unit picker DBGrid4, and picking a row moves
        // focus to the line's validate button. That focus is asserted before clicking so a
        // misplaced focus fails here.
        ASSERT_TRUE(click(w, "Cmdajoutlig"));
        type(w, "txtref", ref);
        tab();
        ASSERT_TRUE(shown(w, "DBGrid4"));
        pick(w, "DBGrid4", row);
        ASSERT_EQ(focusedName(), "cmdValidlig");
        ASSERT_TRUE(click(w, "cmdValidlig"));
    }
    void articleLine(QWidget* w, const QString& ref, const QString& qte) {
        ASSERT_TRUE(click(w, "Cmdajoutlig"));
        type(w, "txtref", ref);
        tab();
        // A non-tracked article skips the picker: Tab goes straight to the quantity.
        ASSERT_EQ(focusedName(), "txtqte");
        type(w, "txtqte", qte);
        ASSERT_TRUE(click(w, "cmdValidlig"));
    }
    QVector<db::Record> lines(const T_gestion* w) {
        // Reads the stored lines of whichever document the window shows now, by its kind and key,
        // rather than the one the test created.
        return SlipWindows::lines(w->shownKind(), w->shownDocument());
    }
    db::Record headerOf(const T_gestion* w) {
        // Dereferences the header lookup without a check. The shown document must already have its
        // header row, which holds once "&Valider" succeeded.
        return *headerRow(db(), w->shownKind(), w->shownDocument());
    }
    // Print windows standing in for the printing area's; what the last one loaded was told.
    struct Told {
        QString mode, first, last;
        shell::PrintOrigin origin;
    };
    Told told;
    void stubPrintWindows(const QStringList& names) {
        for (const QString& name : names)
            windows.registerWindow(name, [this, name] {
                told = {state.mode_edt, state.num_deb, state.num_fin, state.print_origin};
                auto* stub = new QWidget;
                stub->setObjectName(name);
                return stub;
            });
    }

    // With a comma as decimal separator, amounts show as "300,00" and the discount can be typed
    // "2,5".
    text::ScopedNumberSymbols french{QChar(',')};  // a French workstation
};

// A sale takes a unit in stock; a credit note one sold to the client.
TEST(GestionWindow, EveryKindOfDocumentEndToEnd) {
    struct Case {
        const char* typeDoc;
        QString unitState, unitDepot;  // the unit offered
        QString typeAfter, stateAfter, label;
        double qte, stockR1, stockK, total;
    };
    // The fixture starts R1 and NONSUIVI at 10 each, and each costs 100. A sale of one unit plus
    // two articles leaves 9 and 8 and totals 100 + 2×100 = 300. A credit note reverses this: 11,
    // 12 and −300. Delivery notes leave the unit "L", other sales "O", credits "N".
    const Case cases[] = {
        {"LIV", "N", "001", "LIV", "L", "Bon de Livraison", 1, 9, 8, 300},
        {"FAC", "N", "123", "FAC", "O", "Facture", 1, 9, 8, 300},
        {"CSG", "N", "001", "CSG", "O", "Bon de Consignation", 1, 9, 8, 300},
        {"AVO", "O", "123", "AVO", "N", "Avoir", -1, 11, 12, -300},
        {"AVG", "O", "123", "AVG", "N", "Avoir Consignation", -1, 11, 12, -300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeDoc);
        Entry t;
        // A credit note takes back a unit already sold to client 000123, so the unit starts "O"
        // with that client. A sale needs a free "N" unit.
        t.addUnit(imm(1), "R1", c.unitState, c.unitDepot,
                  {{"clt_vte", c.unitState == "O" ? "000123" : ""}});
        T_gestion* w = t.openEntry(c.typeDoc);
        ASSERT_TRUE(w);
        // Opening the window must raise no message; the last one is printed if it does.
        EXPECT_TRUE(t.messages.shown.isEmpty()) << t.messages.last().toStdString();
        t.header(w);
        ASSERT_TRUE(SlipWindows::shown(w, "frmlig"));
        EXPECT_FALSE(SlipWindows::shown(w, "Frmopt"));
        EXPECT_EQ(textOf(w, "txtno"), "000001");
        EXPECT_EQ(textOf(w, "Txtnom"), "CLINIQUE DU PORT");
        if (c.qte < 0) {
            // A credit note asks where the goods go back: the main depot proposed.
            EXPECT_TRUE(SlipWindows::shown(w, "Frame5"));
            EXPECT_EQ(textOf(w, "txtavodep"), "001");
            EXPECT_EQ(focusedName(), "Cmdavodep");
        }
        t.unitLine(w, "R1");
        t.articleLine(w, "NONSUIVI", "2");
        const QVector<db::Record> l = t.lines(w);
        ASSERT_EQ(l.size(), 2);
        // Line numbers leave a gap: the unit line is 001 and the article entered after it is 004.
        EXPECT_EQ(l[0].text("fac_lg"), "001");
        EXPECT_EQ(l[0].text("fac_imm"), imm(1));
        EXPECT_DOUBLE_EQ(l[0].number("fac_qte"), c.qte);
        EXPECT_EQ(l[1].text("fac_lg"), "004");
        // Article quantities carry the document's sign, so a credit note stores −2 for the two
        // articles typed.
        EXPECT_DOUBLE_EQ(l[1].number("fac_qte"), 2 * c.qte);
        const db::Record u = t.unit(imm(1));
        EXPECT_EQ(u.text("tes_vte"), c.stateAfter);
        EXPECT_EQ(u.text("num_vte"), "000001");
        // Both sales and credits leave the unit tied to the padded client number.
        EXPECT_EQ(u.text("clt_vte"), "000123");
        if (c.qte > 0) {
            EXPECT_EQ(u.text("reg_pat"), "DUPONT JEAN");
        } else {
            EXPECT_EQ(u.text("num_dep"), "001");
        }
        EXPECT_DOUBLE_EQ(t.stock("R1"), c.stockR1);
        EXPECT_DOUBLE_EQ(t.stock("NONSUIVI"), c.stockK);
        EXPECT_EQ(t.state.type_doc, c.typeAfter);
        EXPECT_EQ(textOf(w, "Lbltypdoc"), c.label);

        // The footer: the client's payment mode, 30 days, and the total.
        ASSERT_TRUE(click(w, "Cmdquitlig"));
        ASSERT_TRUE(SlipWindows::shown(w, "Frame4"));
        // The client's payment mode "30" gives 15/04/2024 for a 15/03/2024 document.
        EXPECT_EQ(textOf(w, "lblrgt"), "30");
        EXPECT_EQ(textOf(w, "lbllibrgt"), "30 jours");
        EXPECT_EQ(textOf(w, "Mskedat"), "15/04/2024");
        EXPECT_EQ(textOf(w, "Label31"),
                  c.total > 0 ? "Total HT : 300,00" : "Total HT : -300,00");
        type(w, "txtesc", "2,5");
        ASSERT_TRUE(click(w, "Cmdvalpied"));
        const db::Record h = t.headerOf(w);
        EXPECT_DOUBLE_EQ(h.number("fac_ht"), c.total);
        EXPECT_EQ(h.text("fac_ech"), "15/04/2024");
        EXPECT_EQ(h.text("fac_rglt"), "30");
        EXPECT_DOUBLE_EQ(h.number("fac_esc"), 2.5);
        // A validated document is stored with fac_cpt "N"; the modification test uses "T" for one
        // already transferred.
        EXPECT_EQ(h.text("fac_cpt"), "N");
        // After the footer is validated, none of the three sale-document states may still be
        // marked busy.
        EXPECT_FALSE(t.state.liv.busy() || t.state.fac.busy() || t.state.csg.busy());
        EXPECT_TRUE(SlipWindows::shown(w, "Frmopt"));
        EXPECT_EQ(focusedName(), "cmdedt");
    }
}

TEST(GestionWindow, UnitsRefusedAndTheDocumentFull) {
    Entry t;
    // Three units make three refusal cases: one in depot 456, one sold, one free in 001. The last
    // is kept for the full-document check.
    t.addUnit(imm(1), "R1", "N", "456");  // another client's depot
    t.addUnit(imm(2), "R1", "O", "001");  // sold
    t.addUnit(imm(3), "R1", "N", "001");
    T_gestion* w = t.openEntry("FAC");
    t.header(w);
    struct Case {
        QString typed, message;
    };
    const Case cases[] = {
        {imm(1), msg::kUnitInDepot + "456"},
        {imm(2), msg::kUnitSold},
        {"99999999", msg::kUnknownUnit},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(click(w, "Cmdajoutlig"));
        type(w, "txtimm", c.typed);
        tab();
        // Each refusal clears the unit field. Validating then asks for a reference, and cancelling
        // drops the line, so nothing is written.
        EXPECT_EQ(t.messages.last(), c.message) << c.typed.toStdString();
        EXPECT_EQ(textOf(w, "txtimm"), "");
        ASSERT_TRUE(click(w, "cmdValidlig"));
        EXPECT_EQ(t.messages.last(), msg::kReferenceRequired);
        ASSERT_TRUE(click(w, "cmdAnnlig"));
    }
    EXPECT_TRUE(t.lines(w).isEmpty());
    // A refused unit keeps its state.
    EXPECT_EQ(t.unit(imm(1)).text("tes_vte"), "N");

    // The last line at 997: no single line fits any more.
    t.db().exec("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_qte, fac_nbl) VALUES "
                "('2024', '000001', '997', 'TX', 0, '000000')");
    // With a line already at 997, the unit is found and its reference filled. Validation then
    // refuses it: only the inserted row remains, the unit stays "N", R1 stays at 10 and focus
    // returns to "&Ajouter".
    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    type(w, "txtimm", imm(3));
    tab();
    EXPECT_EQ(textOf(w, "txtref"), "R1");
    ASSERT_TRUE(click(w, "cmdValidlig"));
    EXPECT_EQ(t.messages.last(), "Document plein - ligne non crée");
    EXPECT_EQ(t.lines(w).size(), 1);
    EXPECT_EQ(t.unit(imm(3)).text("tes_vte"), "N");
    EXPECT_DOUBLE_EQ(t.stock("R1"), 10);
    EXPECT_EQ(focusedName(), "Cmdajoutlig");
}

TEST(GestionWindow, ARangeOfUnitsAFreeTextAndAnArticleWithItsMemo) {
    Entry t;
    // Five R1 units, all in depot 123 except the third, which is in 456 and so outside the
    // client's allowed depots.
    for (int i = 1; i <= 5; ++i) t.addUnit(imm(i), "R1", "N", i == 3 ? "456" : "123");
    T_gestion* w = t.openEntry("FAC");
    t.header(w);
    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    type(w, "txtref", "R1");
    tab();
    SlipWindows::pick(w, "DBGrid4", 0);
    // The range picker lists the units after the first one picked that lie in allowed depots: 2, 4
    // and 5, so three rows.
    ASSERT_TRUE(click(w, "cmdtranche"));
    ASSERT_TRUE(SlipWindows::shown(w, "DBGrid4"));
    EXPECT_EQ(SlipWindows::rows(w, "DBGrid4"), 3);  // after the first, in the allowed depots
    // The answer is queued before picking, because picking the last unit asks for confirmation of
    // the range. That range is four units: 1, 2, 4 and 5.
    t.messages.answer(true);
    SlipWindows::pick(w, "DBGrid4", 2);
    EXPECT_EQ(t.messages.last(), msg::confirmRangeText(4));
    EXPECT_EQ(textOf(w, "txtimmfin"), imm(5));
    ASSERT_TRUE(click(w, "cmdValidlig"));
    // A free text, then an article whose memo follows it, 40 characters a row.
    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    // A lower-case "tx" is stored as the upper-case text reference "TX".
    type(w, "txtref", "tx");
    tab();
    type(w, "txtli1", "Pose en urgence");
    ASSERT_TRUE(click(w, "cmdValidlig"));
    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    type(w, "txtref", "NONSUIVI");
    tab();
    type(w, "txtmemo", "Ligne de memo");
    type(w, "txtqte", "1");
    ASSERT_TRUE(click(w, "cmdValidlig"));

    QStringList rows;
    for (const db::Record& l : t.lines(w))
        rows << l.text("fac_lg") + " " + l.text("fac_ref") + " " + l.text("fac_imm") + " " +
                    l.text("fac_li1");
    // The four units take consecutive numbers 001 to 004. The text jumps to 007, the article to
    // 010, and its memo row follows at 011. Four units sold take R1 from 10 to 6.
    EXPECT_EQ(rows, (QStringList{"001 R1 24030001 Unité 24030001", "002 R1 24030002 Unité 24030002",
                                 "003 R1 24030004 Unité 24030004", "004 R1 24030005 Unité 24030005",
                                 "007 TX  Pose en urgence", "010 NONSUIVI  Libellé NONSUIVI",
                                 "011 NONSUIVI  Ligne de memo"}));
    EXPECT_EQ(t.unit(imm(3)).text("tes_vte"), "N");  // in another client's depot
    EXPECT_EQ(t.unit(imm(5)).text("tes_vte"), "O");
    EXPECT_DOUBLE_EQ(t.stock("R1"), 6);
}

TEST(GestionWindow, TwoDeliveryNotesIntegratedIntoAnInvoice) {
    Entry t;
    for (int i = 1; i <= 3; ++i) t.addUnit(imm(i), "R1", "N", "001");
    // Two notes of the client, entered through the window.
    T_gestion* liv = t.openEntry("LIV");
    // The first note holds units 1 and 2, the second unit 3, numbered 000001 and 000002.
    t.header(liv, "123", "01/03/2024");
    t.unitLine(liv, "R1");
    t.unitLine(liv, "R1");
    ASSERT_TRUE(click(liv, "Cmdquitlig"));
    ASSERT_TRUE(click(liv, "Cmdvalpied"));
    t.header(liv, "123", "05/03/2024");
    t.unitLine(liv, "R1");
    ASSERT_TRUE(click(liv, "Cmdquitlig"));
    ASSERT_TRUE(click(liv, "Cmdvalpied"));
    EXPECT_EQ(t.unit(imm(3)).text("tes_vte"), "L");
    // Unloading lets the next openEntry build a fresh window for the invoice.
    t.windows.unload("T_gestion");

    T_gestion* w = t.openEntry("FAC");
    t.header(w, "123", "20/03/2024");
    t.articleLine(w, "NONSUIVI", "1");
    // Leaving line entry on an invoice offers the client's notes that are not yet invoiced.
    ASSERT_TRUE(click(w, "Cmdquitlig"));
    // The client's notes still to invoice are offered.
    ASSERT_TRUE(SlipWindows::shown(w, "DBGrid9"));
    ASSERT_TRUE(SlipWindows::shown(w, "Frmbl"));
    EXPECT_EQ(SlipWindows::rows(w, "DBGrid9"), 2);
    // The grid's column 1 holds the note number and column 2 its date.
    const auto* notes = testing::child<ui::BoundGrid>(w, "DBGrid9")->queryModel();
    EXPECT_EQ(notes->index(0, 1).data().toString(), "000001");  // the number under "N° BL"
    EXPECT_EQ(notes->index(1, 2).data().toString(), "05/03/2024");
    testing::screenshot(w, "T_gestion_bons_a_facturer");
    // Each click takes the top note: the first becomes the header's F01 row, then the second
    // becomes F02. When the grid empties, the footer opens.
    ASSERT_TRUE(click(w, "Cmdintbl"));
    EXPECT_EQ(SlipWindows::rows(w, "DBGrid9"), 1);
    ASSERT_TRUE(click(w, "Cmdintbl"));
    // None left: the footer.
    ASSERT_TRUE(SlipWindows::shown(w, "Frame4"));
    EXPECT_FALSE(SlipWindows::shown(w, "Frmbl"));
    EXPECT_EQ(textOf(w, "Label31"), "Total HT : 400,00");
    testing::screenshot(w, "T_gestion_pied");

    // Rows come in insertion order: the invoice header first, then one row per integrated note
    // with its number and date.
    const QVector<db::Record> rows = t.db().select(
        "SELECT fac_lg, fac_blv, fac_datf FROM strface WHERE fac_no = '000001' ORDER BY rowid");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].text("fac_lg"), "F01");
    EXPECT_EQ(rows[1].text("fac_blv"), "000001");
    EXPECT_EQ(rows[1].text("fac_datf"), "01/03/2024");
    EXPECT_EQ(rows[2].text("fac_lg"), "F02");
    EXPECT_EQ(rows[2].text("fac_blv"), "000002");
    QStringList order;
    // The invoice's own article keeps note number 000000, and each integrated line carries the
    // number of its note.
    for (const db::Record& l : t.lines(w)) order << l.text("fac_lg") + "/" + l.text("fac_nbl");
    EXPECT_EQ(order, (QStringList{"001/000000", "002/000001", "003/000001", "004/000002"}));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(t.unit(imm(i)).text("tes_vte"), "O");
        EXPECT_EQ(t.unit(imm(i)).text("num_vte"), "000001");
        EXPECT_EQ(t.unit(imm(i)).text("dat_vte"), "20/03/2024");
        // Units coming from a note are re-dated to the invoice, and their patient is prefixed
        // "BL/".
        EXPECT_EQ(t.unit(imm(i)).text("reg_pat"), "BL/DUPONT JEAN");
    }
    // Both integrated notes are marked 'T', which keeps them out of openDeliveryNotes.
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strlive WHERE fac_cpt = 'T'").toInt(), 2);
    ASSERT_TRUE(click(w, "Cmdvalpied"));
    EXPECT_DOUBLE_EQ(t.headerOf(w).number("fac_ht"), 400);
    // Nothing of the client's is left to invoice.
    EXPECT_TRUE(openDeliveryNotes(t.db(), "000123").isEmpty());
}

TEST(GestionWindow, PrintWindowOfTheInstallation) {
    struct Case {
        const char* inst;
        // With nullopt no question is expected, and the question counter must stay at zero.
        std::optional<bool> answer;  // to "Edition Code Barre? " when asked
        QString window;              // "" none
    };
    const Case cases[] = {
        {"KD", std::nullopt, "T_docedt3"}, {"KA", true, "T_docbarre"},
        {"KA", false, "T_docedt2"},        {"KB", false, "T_docedt"},
        {"KF", false, "T_docedt"},         {"KE", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inst);
        // A fresh fixture per installation, so the counters and the told record start empty.
        Entry t(c.inst);
        t.stubPrintWindows({"T_docedt", "T_docedt2", "T_docedt3", "T_docbarre"});
        // The window opens on the last of the two invoices; "CmdPrecede" brings back the first,
        // which is the one printed.
        const DocumentKey first = t.create(DocKind::Invoice);
        t.create(DocKind::Invoice);
        T_gestion* w = t.openEntry("FAC");
        ASSERT_TRUE(click(w, "CmdPrecede"));
        // The answer is queued before the click, because the question is asked while "cmdedt"
        // runs.
        if (c.answer) t.messages.answer(*c.answer);
        ASSERT_TRUE(click(w, "cmdedt"));
        EXPECT_EQ(t.messages.questions, c.answer ? 1 : 0);
        for (const char* name : {"T_docedt", "T_docedt2", "T_docedt3", "T_docbarre"})
            EXPECT_EQ(t.windows.isLoaded(name), c.window == name) << name;
        EXPECT_EQ(w->shownDocument(), first);
        // Installation "KE" loads no print window, so there is nothing told to check.
        if (c.window.isEmpty()) continue;
        // The document shown, by its year and number, from the sales documents.
        EXPECT_EQ(t.told.mode, "EDT");
        EXPECT_EQ(t.told.first, first.number);
        EXPECT_EQ(t.told.last, first.number);
        EXPECT_EQ(t.told.origin.year, first.year);
        EXPECT_FALSE(t.told.origin.nonTracked);
        EXPECT_EQ(t.told.origin.entryWindow, "T_gestion");
        // Handed over for that load only.
        EXPECT_TRUE(t.state.print_origin.year.isEmpty());
    }
    // A print window not built yet: said in French, nothing opened.
    Entry t("KG");
    // No stubs are registered in this fixture, so "T_docedt2", chosen after "No" to the bar-code
    // question, cannot be loaded.
    t.create(DocKind::Delivery);
    T_gestion* w = t.openEntry("LIV");
    t.messages.answer(false);
    ASSERT_TRUE(click(w, "cmdedt"));
    EXPECT_EQ(t.messages.last(), msg::kPrintUnavailable.arg("T_docedt2"));
}

TEST(GestionWindow, ModificationClosesNavigationAndSparesTransferredDocuments) {
    Entry t;
    const DocumentKey a = t.create(DocKind::Invoice);
    const DocumentKey b = t.create(DocKind::Invoice);
    // Marking b transferred makes "CmdModifier" refuse it: modif stays false and the header frame
    // stays hidden.
    t.db().exec("UPDATE strface SET fac_cpt = 'T' WHERE fac_no = ?", {b.number});
    T_gestion* w = t.openEntry("FAC");
    EXPECT_EQ(textOf(w, "txtno"), b.number);
    ASSERT_TRUE(click(w, "CmdModifier"));
    EXPECT_EQ(t.messages.last(), msg::kTransferred);
    EXPECT_FALSE(t.state.fac.modif);
    EXPECT_FALSE(SlipWindows::shown(w, "Frment"));

    ASSERT_TRUE(click(w, "CmdPrecede"));
    EXPECT_EQ(textOf(w, "txtno"), a.number);
    ASSERT_TRUE(click(w, "CmdModifier"));
    // The message is compared in full, trailing space included.
    EXPECT_EQ(t.messages.last(), "modifs possibles : chirurgien/transport/bon/patient/lignes ");
    EXPECT_TRUE(t.state.fac.modif);
    // No other document can be reached while this one is modified.
    EXPECT_FALSE(SlipWindows::shown(w, "Frmopt"));
    EXPECT_FALSE(SlipWindows::shown(w, "CmdSuivant"));
    // The client name cannot be edited in modification.
    EXPECT_TRUE(testing::child<QLineEdit>(w, "Txtnom")->isReadOnly());
    type(w, "txtpat", "MARTIN");
    // The carrier code typed "cou" resolves to the label COURSIER and is stored upper-case as
    // "COU".
    type(w, "txttrs", "cou");
    type(w, "txtbtr", "B-12");
    EXPECT_EQ(textOf(w, "Lbltrs"), "COURSIER");
    ASSERT_TRUE(click(w, "cmdvalide"));
    ASSERT_TRUE(click(w, "Cmdquitlig"));
    ASSERT_TRUE(click(w, "Cmdvalpied"));
    EXPECT_FALSE(t.state.fac.modif);
    const db::Record ha = *headerRow(t.db(), DocKind::Invoice, a);
    EXPECT_EQ(ha.text("fac_pat"), "MARTIN");
    EXPECT_EQ(ha.text("fac_trs"), "COU");
    EXPECT_EQ(ha.text("fac_btr"), "B-12");
    EXPECT_EQ(ha.text("fac_nom"), "CLINIQUE DU PORT");
    // The transferred invoice is left untouched by the modification of the other one.
    const db::Record hb = *headerRow(t.db(), DocKind::Invoice, b);
    EXPECT_EQ(hb.text("fac_pat"), "DUPONT JEAN");
    EXPECT_EQ(hb.text("fac_cpt"), "T");
}

TEST(GestionWindow, LineDeletedAndNewDocumentLeftEmpty) {
    Entry t;
    t.addUnit(imm(1), "R1", "N", "001");
    t.create(DocKind::Delivery);
    T_gestion* w = t.openEntry("LIV");
    t.header(w);
    // One note already exists, so the new one is 000002.
    EXPECT_EQ(textOf(w, "txtno"), "000002");
    t.unitLine(w, "R1");
    EXPECT_EQ(t.unit(imm(1)).text("tes_vte"), "L");
    // The delete confirmation is answered yes in advance. Deleting the line frees the unit back to
    // "N" and R1 back to 10.
    t.messages.answer(true);
    ASSERT_TRUE(click(w, "Cmdsuplig"));
    EXPECT_EQ(t.messages.last(), msg::kConfirmDeleteLine);
    EXPECT_TRUE(t.lines(w).isEmpty());
    EXPECT_EQ(t.unit(imm(1)).text("tes_vte"), "N");
    EXPECT_DOUBLE_EQ(t.stock("R1"), 10);
    // Left without a line: the new note goes, the previous one is shown.
    ASSERT_TRUE(click(w, "Cmdquitlig"));
    EXPECT_EQ(t.messages.last(), "Aucune ligne sur ce document, nous le supprimons");
    // Only the note created beforehand remains, and the window shows it again.
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strlive").toInt(), 1);
    EXPECT_EQ(textOf(w, "txtno"), "000001");
    EXPECT_FALSE(t.state.liv.ajout);
    EXPECT_TRUE(SlipWindows::shown(w, "Frmopt"));
}

// vente.mdb held by another workstation past the busy timeout: "&Valider" says so in French,
// writes nothing and keeps the header as typed; once the file is free, "&Valider" again saves it.
TEST(GestionWindow, ABusyFileKeepsTheEntryOnScreen) {
    Entry t;
    T_gestion* w = t.openEntry("FAC");
    ASSERT_TRUE(click(w, "CmdAjout"));
    type(w, "Mskdatf", "15/03/2024");
    type(w, "txtclt", "123");
    type(w, "txtpat", "DUPONT JEAN");
    // A second connection to the same file takes an exclusive lock, so the window's write waits
    // out the busy timeout and fails.
    db::Database other = t.dossier.open("vente.mdb");
    other.exec("BEGIN EXCLUSIVE");
    click(w, "cmdvalide");
    EXPECT_EQ(t.messages.last(), ui::errorReportText(db::err::kBusy, db::kBusyText));
    // The lock is released before the checks, so the reads and the second "&Valider" can reach the
    // file.
    other.exec("ROLLBACK");
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strface").toInt(), 0);
    EXPECT_EQ(textOf(w, "Mskdatf"), "15/03/2024");
    // The client was padded when typed, even though the save failed.
    EXPECT_EQ(textOf(w, "txtclt"), "000123");
    EXPECT_EQ(textOf(w, "txtpat"), "DUPONT JEAN");
    ASSERT_TRUE(click(w, "cmdvalide"));
    EXPECT_EQ(textOf(w, "txtno"), "000001");
    EXPECT_EQ(t.db().scalar("SELECT fac_pat FROM strface WHERE fac_lg = 'ENT'").toString(),
              "DUPONT JEAN");
}

// An invoice may be made of delivery notes alone: left without a line of its own, it is offered
// the client's notes first, and deleted only when it is still empty after them.
TEST(GestionWindow, InvoiceMadeOnlyOfDeliveryNotes) {
    Entry t;
    t.addUnit(imm(1), "R1", "N", "001");
    T_gestion* liv = t.openEntry("LIV");
    t.header(liv, "123", "01/03/2024");
    t.unitLine(liv, "R1");
    ASSERT_TRUE(click(liv, "Cmdquitlig"));
    ASSERT_TRUE(click(liv, "Cmdvalpied"));
    t.windows.unload("T_gestion");
    testing::settle();

    // One note serves both passes: the first leaves it open, and the second integrates it.
    for (const bool integrate : {false, true}) {
        SCOPED_TRACE(integrate ? "note integrated" : "notes left");
        t.messages.clear();
        T_gestion* w = t.openEntry("FAC");
        t.header(w, "123", "20/03/2024");
        const DocumentKey invoice = w->shownDocument();
        ASSERT_TRUE(click(w, "Cmdquitlig"));
        // While notes are offered, the empty invoice is neither deleted nor announced as deleted,
        // and its header still exists.
        EXPECT_FALSE(t.messages.shown.contains("Aucune ligne sur ce document, nous le supprimons"));
        ASSERT_TRUE(SlipWindows::shown(w, "DBGrid9"));
        EXPECT_EQ(SlipWindows::rows(w, "DBGrid9"), 1);
        ASSERT_TRUE(headerRow(t.db(), DocKind::Invoice, invoice));
        if (integrate) {
            // The one note taken: none left, the footer of an invoice of that note.
            ASSERT_TRUE(click(w, "Cmdintbl"));
            ASSERT_TRUE(SlipWindows::shown(w, "Frame4"));
            ASSERT_TRUE(click(w, "Cmdvalpied"));
            EXPECT_EQ(w->shownDocument(), invoice);
            ASSERT_EQ(t.lines(w).size(), 1);
            EXPECT_EQ(t.lines(w)[0].text("fac_imm"), imm(1));
            EXPECT_EQ(t.unit(imm(1)).text("tes_vte"), "O");
            EXPECT_DOUBLE_EQ(t.headerOf(w).number("fac_ht"), 100);
            EXPECT_FALSE(t.state.fac.ajout);
            EXPECT_TRUE(openDeliveryNotes(t.db(), "000123").isEmpty());
        } else {
            // "&Terminer" with the note left: the empty invoice goes, the note waits.
            ASSERT_TRUE(click(w, "Cmdfinbl"));
            EXPECT_EQ(t.messages.last(), "Aucune ligne sur ce document, nous le supprimons");
            EXPECT_FALSE(headerRow(t.db(), DocKind::Invoice, invoice));
            EXPECT_FALSE(t.state.fac.ajout);
            EXPECT_TRUE(SlipWindows::shown(w, "Frmopt"));
            EXPECT_EQ(openDeliveryNotes(t.db(), "000123").size(), 1);
        }
        t.windows.unload("T_gestion");
        testing::settle();
    }
}

TEST(GestionWindow, DeliveryAddressOfTheUserFolder) {
    // Access "KR" shows the delivery-address frame "Frame6" on delivery notes.
    Entry t("KA", "KR");
    t.state.cod_uti = "U1";
    // vente.mdb and blent.mdb of the user folder: the data folder stands in for it here.
    T_gestion* w = t.openEntry("LIV");
    ASSERT_TRUE(SlipWindows::shown(w, "Frame6"));
    ASSERT_TRUE(click(w, "CmdAjout"));
    type(w, "Mskdatf", "15/03/2024");
    type(w, "txtclt", "123");
    type(w, "txtbl1", "BLOC OPERATOIRE B");
    type(w, "txtbl5", "13000 MARSEILLE");
    ASSERT_TRUE(click(w, "cmdvalide"));
    // The address is stored under the note number as five rows, with blanks for fields left
    // untyped.
    EXPECT_EQ(readDeliveryAddress(deliveryAddressPath(t.state), "000001"),
              (QStringList{"BLOC OPERATOIRE B", "", "", "", "13000 MARSEILLE"}));
    t.articleLine(w, "NONSUIVI", "1");
    EXPECT_EQ(t.lines(w)[0].text("fac_li3"), "");  // written (empty label), not left Null
    EXPECT_FALSE(t.lines(w)[0].value("fac_li3").isNull());
}

TEST(GestionWindow, ScreenshotOfAnInvoiceBeingEntered) {
    Entry t;
    // Units 1 and 2 are R1 and units 3 and 4 are R2, so the first R2 row picked is imm(3), at
    // price 100,00.
    for (int i = 1; i <= 4; ++i) t.addUnit(imm(i), i < 3 ? "R1" : "R2", "N", "123");
    T_gestion* w = t.openEntry("FAC");
    t.header(w);
    t.unitLine(w, "R1");
    t.unitLine(w, "R1");
    t.articleLine(w, "NONSUIVI", "3");
    // The next unit chosen, not yet validated.
    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    type(w, "txtref", "R2");
    tab();
    SlipWindows::pick(w, "DBGrid4", 0);
    EXPECT_EQ(textOf(w, "txtimm"), imm(3));
    EXPECT_EQ(textOf(w, "txtpx"), "100,00");
    EXPECT_TRUE(SlipWindows::shown(w, "Frame2"));
    EXPECT_TRUE(SlipWindows::shown(w, "DBGrid2"));
    const QPixmap shot = testing::screenshot(w, "T_gestion_facture_en_saisie");
    EXPECT_FALSE(shot.isNull());
    // The whole entry window must fit within 1000 pixels in height.
    EXPECT_LE(w->height(), 1000);
}

}  // namespace
}  // namespace borvex::sales
