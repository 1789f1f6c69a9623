// A document entered in the sales entry window and printed from it: "&Edition " hands its year
// and number to the print window of the installation, which hides the entry window, prints,
// stores the totals and shows the entry window again. A print of the non-tracked invoicing
// before it changes nothing of that; a number repeated from another year prints the document
// shown.
#include <gtest/gtest.h>

#include "documents.h"
#include "nontracked/T_veldanor.h"
#include "nontracked/register.h"
#include "sales/T_gestion.h"
#include "sales/document_rows.h"
#include "sales/register.h"

namespace borvex::printing {
namespace {

using testing::click;
using testing::PrintingFixture;
using testing::tab;
using testing::type;

TEST(EntryPrint, AnInvoiceEnteredThenPrintedFromTheEntryWindow) {
    PrintingFixture f("KG");
    sales::registerWindows(f.ctx);
    f.state.mon_soc = QStringLiteral("EUR");
    f.db().exec("UPDATE strclient SET clt_rgt = '30', clt_exp = 'N' WHERE clt_cod = '000123'");
    f.addRow("strarticle", {{"art_ref", "VIS"},
                            {"art_li1", "Vis corticale"},
                            {"art_aig", "K"},
                            {"art_tar", "H"},
                            {"art_pv1", 100.0},
                            {"art_tva", "1"},
                            {"art_stk", 10.0}});

    f.state.type_doc = QStringLiteral("FAC");
    QWidget* entry = f.windows.open(QStringLiteral("T_gestion"));
    ASSERT_TRUE(entry);
    testing::showWindow(entry);
    ASSERT_TRUE(click(entry, "CmdAjout"));
    type(entry, "Mskdatf", "15/03/2024");
    type(entry, "txtclt", "123");
    type(entry, "txtpat", "DUPONT JEAN");
    ASSERT_TRUE(click(entry, "cmdvalide"));
    ASSERT_TRUE(click(entry, "Cmdajoutlig"));
    type(entry, "txtref", "VIS");
    tab();
    type(entry, "txtqte", "2");
    ASSERT_TRUE(click(entry, "cmdValidlig"));
    ASSERT_TRUE(click(entry, "Cmdquitlig"));
    ASSERT_TRUE(click(entry, "Cmdvalpied"));
    const sales::DocumentKey key = static_cast<sales::T_gestion*>(entry)->shownDocument();
    EXPECT_TRUE(sales::headerRow(f.db(), sales::DocKind::Invoice, key)->value("fac_ttc").isNull());

    f.messages.answer(false);  // "Edition Code Barre? ": the standard layout
    ASSERT_TRUE(click(entry, "cmdedt"));
    EXPECT_EQ(f.messages.last(), "Edition Code Barre? ");
    QWidget* print = f.windows.find(QStringLiteral("T_docedt2"));
    ASSERT_TRUE(print);
    EXPECT_EQ(f.state.mode_edt, "EDT");
    EXPECT_EQ(f.state.num_deb, key.number);
    EXPECT_EQ(f.state.num_fin, key.number);
    EXPECT_TRUE(entry->isHidden());  // the print window hides the entry while it works
    ASSERT_TRUE(click(print, "Cmdok"));
    EXPECT_EQ(f.print.recordings().size(), 1);
    EXPECT_FALSE(f.windows.isLoaded(QStringLiteral("T_docedt2")));
    EXPECT_FALSE(entry->isHidden());
    // The print stored the totals: 200 excluding VAT, 5.5 % VAT.
    const db::Record h = *sales::headerRow(f.db(), sales::DocKind::Invoice, key);
    EXPECT_DOUBLE_EQ(h.number("fac_ttc"), 211);
    EXPECT_DOUBLE_EQ(h.number("fac_tv1"), 11);
}

// The sales entry and the non-tracked invoicing, with their windows; vente.mdb and veldanor.mdb
// both hold an invoice 2024/000001.
struct BothEntries : PrintingFixture {
    BothEntries() : PrintingFixture("KG") {
        sales::registerWindows(ctx);
        stock::registerNonTrackedWindows(ctx);
        state.mon_soc = QStringLiteral("EUR");
        db().exec("INSERT INTO strmonnaie (mon_cle, mon_lib, mon_euro) VALUES ('EUR', 'Euro', 1)");
        veldanor.exec(
            "INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_datf, fac_mon, "
            "fac_cpt) VALUES ('2024', '000001', 'ENT', '000123', 'CLIENT NON SUIVI', "
            "'20/03/2024', 'EUR', 'N')");
        veldanor.exec(
            "INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_li1, fac_qte, fac_px, "
            "fac_ht, fac_ttc, fac_tva, fac_imm) VALUES ('2024', '000001', '001', 'COMP', "
            "'Compresses', 10, 2, 20, 24, '2', '')");
    }
    // Opens `window` on type_doc, on its last document.
    QWidget* entry(const QString& window, const QString& typeDoc) {
        state.type_doc = typeDoc;
        QWidget* w = windows.open(window);
        testing::showWindow(w);
        return w;
    }
    // "&Edition " of the entry window `w`; the print window opened.
    QWidget* printFrom(QWidget* w, const QString& window) {
        if (!click(w, "cmdedt")) return nullptr;
        return windows.find(window);
    }
    double veldanorTotal() {
        return veldanor.scalar("SELECT fac_ttc FROM strface WHERE fac_no = '000001'").toDouble();
    }

    db::Database veldanor = dossier.open("veldanor.mdb");
};

TEST(EntryPrint, ANonTrackedPrintLeavesTheSalesEntryItsOwnFile) {
    BothEntries f;
    testing::docs::deliveryNote(f);         // 2024/000201
    f.header("strface", "2024", "000001");  // the namesake of the non-tracked one
    f.line("strfacl", "2024", "000001", "001", PrintingFixture::article("VIS", 2, 100, "1", 5.5));

    // The non-tracked invoice printed from its entry window.
    QWidget* veld = f.entry("T_veldanor", "FAC");
    QWidget* print = f.printFrom(veld, "T_docedt5");
    ASSERT_TRUE(print);
    EXPECT_TRUE(veld->isHidden());
    ASSERT_TRUE(click(print, "Cmdok"));
    EXPECT_TRUE(f.print.lastRecording().contains("CLIENT NON SUIVI"));
    EXPECT_FALSE(veld->isHidden());
    const double nonTracked = f.veldanorTotal();
    EXPECT_DOUBLE_EQ(nonTracked, 24);
    f.windows.unload("T_veldanor");
    testing::settle();

    // Then a delivery note and an invoice of the sales entry: vente.mdb, and T_gestion comes back.
    struct Case {
        const char* typeDoc;
        const char* printed;
    };
    for (const Case& c : {Case{"LIV", "BON DE LIVRAISON N° 000201"},
                          Case{"FAC", "FACTURE N° 000001 du 15/03/2024"}}) {
        SCOPED_TRACE(c.typeDoc);
        f.messages.clear();
        f.print.clearRecordings();
        QWidget* gestion = f.entry("T_gestion", c.typeDoc);
        f.messages.answer(false);  // "Edition Code Barre? ": the standard layout
        print = f.printFrom(gestion, "T_docedt2");
        ASSERT_TRUE(print) << f.messages.shown.join("|").toStdString();
        EXPECT_TRUE(gestion->isHidden());
        ASSERT_TRUE(click(print, "Cmdok"));
        EXPECT_EQ(f.messages.shown, QStringList({"Edition Code Barre? "}));
        EXPECT_TRUE(f.print.lastRecording().contains(c.printed));
        EXPECT_FALSE(f.print.lastRecording().contains("CLIENT NON SUIVI"));
        EXPECT_FALSE(gestion->isHidden());
        f.windows.unload("T_gestion");
        testing::settle();
    }
    // The invoice's totals went to its own row; the non-tracked one kept its own.
    EXPECT_DOUBLE_EQ(f.headerRow("strface", "2024", "000001").number("fac_ttc"), 211);
    EXPECT_DOUBLE_EQ(f.veldanorTotal(), nonTracked);

    // Nor does the reprint menu inherit anything of it: the sales documents.
    f.windows.unloadAll();
    testing::settle();
    f.print.clearRecordings();
    f.entry("T_veldanor", "FAC");
    ASSERT_TRUE(click(f.printFrom(f.windows.find("T_veldanor"), "T_docedt5"), "Cmdok"));
    QWidget* reprint = f.openRange("T_docedt2", "LIV", "000201", "000201");
    ASSERT_TRUE(reprint) << f.messages.shown.join("|").toStdString();
    ASSERT_TRUE(click(reprint, "Cmdok"));
    EXPECT_TRUE(f.print.lastRecording().contains("BON DE LIVRAISON N° 000201"));
}

TEST(EntryPrint, TheDocumentShownIsPrintedWhenItsNumberRepeatsInAnotherYear) {
    BothEntries f;
    for (const char* year : {"2023", "2024"}) {
        f.header("strface", year, "000001");
        f.line("strfacl", year, "000001", "001",
               PrintingFixture::article(QString("REF-%1").arg(year), 1, 100, "1", 5.5));
    }
    auto* gestion = static_cast<sales::T_gestion*>(f.entry("T_gestion", "FAC"));
    ASSERT_TRUE(click(gestion, "cmdFirst"));
    const sales::DocumentKey older{"2023", "000001"};
    ASSERT_EQ(gestion->shownDocument(), older);
    f.messages.answer(false);
    QWidget* print = f.printFrom(gestion, "T_docedt2");
    ASSERT_TRUE(print);
    ASSERT_TRUE(click(print, "Cmdok"));
    const QString printed = f.print.lastRecording();
    EXPECT_TRUE(printed.contains("FACTURE N° 000001 du 15/03/2023"));
    EXPECT_TRUE(printed.contains("REF-2023"));
    EXPECT_FALSE(printed.contains("REF-2024"));
    EXPECT_DOUBLE_EQ(f.headerRow("strface", "2023", "000001").number("fac_ttc"), 105.5);
    EXPECT_TRUE(isNull(f.headerRow("strface", "2024", "000001"), "fac_ttc"));
    // Back on the document it printed.
    EXPECT_EQ(gestion->shownDocument(), older);
}

}  // namespace
}  // namespace borvex::printing
