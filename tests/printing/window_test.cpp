// The print windows offscreen: range entry and its refusal, the option boxes, the print-after-
// entry mode with the entry window hidden and shown again, the cancelled print dialog, failed
// openings, the non-tracked documents file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QScreen>

#include "documents.h"
#include "printing/print_window.h"

namespace borvex::printing {
namespace {

using testing::child;
using testing::click;
using testing::PrintingFixture;
using testing::settle;
using testing::textOf;
using testing::type;

// A stand-in for the sales entry window, registered under its name.
QWidget* openEntryWindow(PrintingFixture& f, const QString& name = "T_gestion") {
    // The factory makes an empty QWidget carrying the given object name, which is how the print
    // windows look up the entry window.
    f.windows.registerWindow(name, [name] {
        auto* w = new QWidget;
        w->setObjectName(name);
        return w;
    });
    QWidget* w = f.windows.open(name);
    testing::showWindow(w);
    return w;
}

bool shown(QWidget* root, const char* name) {
    // isHidden reflects the widget's own hidden flag, so a box counts as shown even before its
    // window is on screen.
    return !child<QWidget>(root, name)->isHidden();
}

// Runs in each of the two windows: a first number after the last is refused, then corrected and
// printed.
TEST(Window, RangeRefusedThenTypedAgain) {
    for (const char* window : {"T_docedt2", "T_docedt"}) {
        SCOPED_TRACE(window);
        PrintingFixture f;
        testing::docs::invoiceWithDiscounts(f);
        QWidget* w = f.openRange(window, "FAC", "12", "5");
        ASSERT_TRUE(w);
        EXPECT_EQ(f.messages.shown, QStringList({"N° FIN > N° DEBUT ??? "}));
        // Both numbers are kept, padded to six digits, even though the range is refused.
        EXPECT_EQ(f.state.num_deb, "000012");
        EXPECT_EQ(f.state.num_fin, "000005");
        EXPECT_FALSE(child<QWidget>(w, "Cmdok")->isEnabled());
        EXPECT_TRUE(shown(w, "frmmaj"));  // validated again once corrected
        EXPECT_EQ(testing::focusedName(), "txtfirstfac");
        // Retyping both boxes and validating again enables printing and fills the copies box with
        // 1.
        type(w, "txtfirstfac", "101");
        type(w, "txtlastfac", "101");
        ASSERT_TRUE(click(w, "cmdvalide"));
        EXPECT_TRUE(child<QWidget>(w, "Cmdok")->isEnabled());
        EXPECT_EQ(textOf(w, "txtexpfa"), "1");
        ASSERT_TRUE(click(w, "Cmdok"));
        // One print gives one recording, and the window unloads itself afterwards.
        EXPECT_EQ(f.print.recordings().size(), 1);
        EXPECT_FALSE(f.windows.isLoaded(window));
    }
}

TEST(Window, RangeBoxes) {
    // Leaving the first box pads it; T_docedt2 copies it only into a last box holding "000000",
    // T_docedt always.
    const struct {
        const char* window;
        const char* last;
        const char* lastAfter;
    } cases[] = {{"T_docedt2", "0", "000012"},
                 {"T_docedt2", "", ""},
                 {"T_docedt2", "40", "000040"},
                 {"T_docedt", "40", "000012"}};
    for (const auto& c : cases) {
        PrintingFixture f;
        // The document type and the reprint mode must be set before load, which reads them.
        f.state.type_doc = "FAC";
        f.state.mode_edt = "RED";
        QWidget* w = f.windows.load(c.window);
        ASSERT_TRUE(w && w->isVisible());
        testing::showWindow(w);
        // The last box is filled first; leaving the first box by Tab then triggers its padding.
        // "0" is replaced by 000012, an empty box stays empty and "40" is only padded in
        // T_docedt2, while T_docedt overwrites it.
        type(w, "txtlastfac", c.last);
        type(w, "txtfirstfac", "12");
        testing::tab();
        settle();
        EXPECT_EQ(textOf(w, "txtfirstfac"), "000012");
        EXPECT_EQ(textOf(w, "txtlastfac"), c.lastAfter) << c.window << " " << c.last;
    }
}

TEST(Window, OptionsByTypeAndInstallation) {
    PrintingFixture f("KM");
    testing::docs::deliveryNote(f);
    QWidget* w = f.openRange("T_docedt2", "LIV", "201", "201");
    EXPECT_TRUE(shown(w, "Frame3"));
    EXPECT_FALSE(shown(w, "Frame4"));
    EXPECT_FALSE(shown(w, "Frame5"));
    EXPECT_FALSE(shown(w, "Frame8"));  // the recap choice: KL and KA only
    EXPECT_EQ(textOf(w, "Txtexpbl"), "1");
    EXPECT_EQ(textOf(w, "txtexpfp"), "0");
    EXPECT_EQ(textOf(w, "Txtval"), "O");  // set when it takes the focus
    // A wrong answer becomes "O" and keeps the focus; "n" is "N".
    type(w, "Txtval", "x");
    testing::tab();
    settle();
    EXPECT_EQ(textOf(w, "Txtval"), "O");
    EXPECT_EQ(testing::focusedName(), "Txtval");
    type(w, "Txtval", "n");
    testing::tab();
    settle();
    EXPECT_EQ(textOf(w, "Txtval"), "N");
    // Unloading and settling first makes the next openRange build a new window.
    f.windows.unloadAll();
    settle();

    // A KM invoice: the factoring box shows "O"; a lower-case answer is set back, no print.
    testing::docs::invoiceWithDiscounts(f);
    w = f.openRange("T_docedt2", "FAC", "101", "101");
    EXPECT_TRUE(shown(w, "Frame4"));
    EXPECT_TRUE(shown(w, "Frame5"));
    EXPECT_EQ(textOf(w, "txttordelin"), "O");
    type(w, "txttordelin", "o");
    // The click refuses the lower-case answer: no recording is made and the window stays loaded.
    ASSERT_TRUE(click(w, "Cmdok"));
    EXPECT_EQ(textOf(w, "txttordelin"), "O");
    EXPECT_TRUE(f.print.recordings().isEmpty());
    EXPECT_TRUE(f.windows.isLoaded("T_docedt2"));
    f.windows.unloadAll();
    settle();

    // T_docedt: no factoring box, the recap choice everywhere.
    w = f.openRange("T_docedt", "FAC", "101", "101");
    EXPECT_FALSE(shown(w, "Frame5"));
    EXPECT_TRUE(shown(w, "Frame8"));
}

TEST(Window, PrintAfterEntryHidesAndShowsTheEntryWindow) {
    for (const char* window : {"T_docedt2", "T_docedt"}) {
        SCOPED_TRACE(window);
        PrintingFixture f;
        testing::docs::invoiceWithDiscounts(f);
        QWidget* entry = openEntryWindow(f);
        // Opening from a saved document key hides the entry window while the print window is up.
        QWidget* w = printSavedDocument(f.ctx, window, "FAC", {"2024", "000101"});
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(entry->isVisible());
        EXPECT_FALSE(shown(w, "Frame1"));  // no range in this mode
        testing::showWindow(w);
        // With no range boxes, the focus starts on the copies box.
        EXPECT_EQ(testing::focusedName(), "txtexpfa");
        ASSERT_TRUE(click(w, "Cmdok"));
        EXPECT_EQ(f.print.recordings().size(), 1);
        EXPECT_TRUE(entry->isVisible());
        EXPECT_FALSE(f.windows.isLoaded(window));
        // The stored total matches the figure worked out in StoredTotals.
        EXPECT_DOUBLE_EQ(f.headerRow("strface", "2024", "000101").number("fac_ttc"), 2151.41);
    }
}

TEST(Window, OpensOverTheWindowThatOpenedIt) {
    PrintingFixture f;
    testing::docs::invoiceWithDiscounts(f);
    QWidget* entry = openEntryWindow(f);
    const QRect screen = entry->screen()->availableGeometry();
    // In the middle of the screen, and against its bottom-right corner.
    const QSize size(screen.width() / 2, screen.height() / 2);
    // The first position keeps the entry window inside the screen. The second pushes it past the
    // bottom-right corner, where the print window must still fit on screen.
    for (const QPoint& at : {screen.topLeft() + QPoint(screen.width() / 8, screen.height() / 8),
                             screen.bottomRight() - QPoint(size.width() / 3, size.height() / 3)}) {
        entry->setGeometry(QRect(at, size));
        const QRect caller = entry->frameGeometry();
        QWidget* w = printSavedDocument(f.ctx, "T_docedt2", "FAC", {"2024", "000101"});
        ASSERT_TRUE(w);
        const QRect placed = w->frameGeometry();
        EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y();
        // Centring is checked only when the caller is wholly on screen, and is allowed one pixel
        // for integer halving.
        if (screen.contains(caller)) {
            EXPECT_LE(std::abs(placed.center().x() - caller.center().x()), 1);
            EXPECT_LE(std::abs(placed.center().y() - caller.center().y()), 1);
        }
        // Closing and settling before the next position.
        w->close();
        settle();
    }
}

TEST(Window, ClosedByItsCloseBoxInEntryModeShowsTheEntryWindow) {
    PrintingFixture f;
    testing::docs::invoiceWithDiscounts(f);
    QWidget* entry = openEntryWindow(f);
    QWidget* w = printSavedDocument(f.ctx, "T_docedt2", "FAC", {"2024", "000101"});
    ASSERT_TRUE(w);
    ASSERT_FALSE(entry->isVisible());
    // Closing by the close box shows the entry window again, unloads the print window and prints
    // nothing.
    w->close();
    settle();
    EXPECT_TRUE(entry->isVisible());
    EXPECT_FALSE(f.windows.isLoaded("T_docedt2"));
    EXPECT_TRUE(f.print.recordings().isEmpty());

    // A reprint leaves the entry window hidden.
    f.state.mode_edt = "RED";
    f.windows.load("T_docedt2");
    EXPECT_FALSE(entry->isVisible());
    f.windows.find("T_docedt2")->close();
    settle();
    EXPECT_FALSE(entry->isVisible());
}

TEST(Window, CancelledPrintDialogIsSilent) {
    PrintingFixture f;
    testing::docs::invoiceWithDiscounts(f);
    QWidget* entry = openEntryWindow(f);
    // The chooser cancels the print dialog.
    f.print.setChooser(print::PrintService::cancelChooser());
    QWidget* w = printSavedDocument(f.ctx, "T_docedt2", "FAC", {"2024", "000101"});
    ASSERT_TRUE(click(w, "Cmdok"));
    EXPECT_TRUE(f.messages.shown.isEmpty());
    EXPECT_TRUE(f.print.recordings().isEmpty());
    EXPECT_FALSE(f.windows.isLoaded("T_docedt2"));
    EXPECT_TRUE(entry->isVisible());
    // After the cancel, the orientation is back to portrait and no total is stored.
    EXPECT_EQ(f.print.current().orientation, print::Orientation::Portrait);
    EXPECT_TRUE(isNull(f.headerRow("strface", "2024", "000101"), "fac_ttc"));
    // T_docedt asks for a printer in installation KF only.
    PrintingFixture kf("KF");
    testing::docs::invoiceWithDiscounts(kf);
    kf.print.setChooser(print::PrintService::cancelChooser());
    // Under KF the cancelled chooser stops the print. Under KJ no printer is asked for, so the
    // chooser never runs and one recording is made.
    click(printSavedDocument(kf.ctx, "T_docedt", "FAC", {"2024", "000101"}), "Cmdok");
    EXPECT_TRUE(kf.print.recordings().isEmpty());
    PrintingFixture kj("KJ");
    testing::docs::invoiceWithDiscounts(kj);
    kj.print.setChooser(print::PrintService::cancelChooser());
    click(printSavedDocument(kj.ctx, "T_docedt", "FAC", {"2024", "000101"}), "Cmdok");
    EXPECT_EQ(kj.print.recordings().size(), 1);
}

// The print dialog proposes a file named after the document printed, in the work folder.
TEST(Window, TheProposedFileIsNamedAfterTheDocument) {
    PrintingFixture f;
    testing::docs::invoiceWithDiscounts(f);
    openEntryWindow(f);
    QString proposed;
    // Captures the proposed file and returns no setup, which cancels the print.
    f.print.setChooser([&](QWidget*, const print::PrinterSetup& preset) {
        proposed = preset.proposedFile;
        return std::optional<print::PrinterSetup>();
    });
    click(printSavedDocument(f.ctx, "T_docedt2", "FAC", {"2024", "000101"}), "Cmdok");
    EXPECT_TRUE(proposed.endsWith("/Facture_000101.pdf")) << proposed.toStdString();
}

TEST(Window, FailedOpeningIsReportedAndNeverStaysLoaded) {
    PrintingFixture f;
    testing::docs::invoiceWithDiscounts(f);
    // Closing the database and renaming vente.mdb makes the opening fail.
    f.store.db().close();
    const QString vente = f.dossier.dataFolder() + "vente.mdb";
    ASSERT_TRUE(QFile::rename(vente, vente + ".bak"));
    f.state.type_doc = "FAC";
    f.state.mode_edt = "RED";
    // A failed load returns null, leaves nothing loaded and shows exactly one error message.
    EXPECT_EQ(f.windows.load("T_docedt2"), nullptr);
    EXPECT_FALSE(f.windows.isLoaded("T_docedt2"));
    ASSERT_EQ(f.messages.shown.size(), 1);
    EXPECT_TRUE(f.messages.last().startsWith("L'erreur suivante s'est produite:"));
    // The next print opens a window of its own.
    ASSERT_TRUE(QFile::rename(vente + ".bak", vente));
    QWidget* w = f.windows.load("T_docedt2");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());

    // A type the windows do not print.
    f.windows.unloadAll();
    f.messages.clear();
    // BTR is not a type the windows print, so the load fails with kUnknownType.
    f.state.type_doc = "BTR";
    EXPECT_EQ(f.windows.load("T_docedt"), nullptr);
    EXPECT_EQ(f.messages.shown, QStringList({kUnknownType}));
}

TEST(Window, EmptyTablesOpenAndPrintNothing) {
    PrintingFixture f;
    // No data is loaded: the range opens, prints nothing and shows no message.
    QWidget* w = f.openRange("T_docedt2", "CSG", "1", "9");
    ASSERT_TRUE(w);
    ASSERT_TRUE(click(w, "Cmdok"));
    EXPECT_TRUE(f.messages.shown.isEmpty());
    EXPECT_TRUE(f.print.recordings().isEmpty());
}

TEST(Window, NonTrackedDocumentsAndTheirEntryWindow) {
    PrintingFixture f;
    testing::docs::invoiceWithDiscounts(f);  // vente.mdb: not printed from here
    db::Database veldanor = f.dossier.open("veldanor.mdb");
    // An invoice of the same number as the vente.mdb one, written to veldanor.mdb instead: 10 × 2
    // = 20 excl. VAT, 24 incl. VAT, at code 2.
    veldanor.exec(
        "INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_datf, fac_mon) "
        "VALUES ('2024', '000101', 'ENT', '000123', 'CLIENT NON SUIVI', '20/03/2024', 'EUR')");
    veldanor.exec(
        "INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_li1, fac_qte, fac_px, "
        "fac_ht, fac_ttc, fac_tva, fac_imm) VALUES ('2024', '000101', '001', 'COMP', "
        "'Compresses', 10, 2, 20, 24, '2', '')");
    const shell::PrintOrigin nonTracked = shell::PrintOrigin::nonTrackedDocuments();
    // Only T_veldanor is hidden for a non-tracked document; T_gestion stays visible.
    QWidget* veld = openEntryWindow(f, "T_veldanor");
    QWidget* gestion = openEntryWindow(f, "T_gestion");
    QWidget* w = printSavedDocument(f.ctx, "T_docedt2", "FAC", {"2024", "000101"}, nonTracked);
    ASSERT_TRUE(w);
    EXPECT_FALSE(veld->isVisible());
    EXPECT_TRUE(gestion->isVisible());
    ASSERT_TRUE(click(w, "Cmdok"));
    EXPECT_TRUE(f.print.lastRecording().contains("CLIENT NON SUIVI"));
    EXPECT_TRUE(veld->isVisible());
    // The total is stored in veldanor.mdb, not in vente.mdb.
    EXPECT_DOUBLE_EQ(db::Database::open(f.dossier.dataFolder(), "veldanor.mdb")
                         .scalar("SELECT fac_ttc FROM strface")
                         .toDouble(),
                     24);
    // T_docedt always prints the sales documents.
    f.print.clearRecordings();
    // With the same origin, T_docedt prints the vente.mdb invoice instead.
    click(printSavedDocument(f.ctx, "T_docedt", "FAC", {"2024", "000101"}, nonTracked), "Cmdok");
    EXPECT_TRUE(f.print.lastRecording().contains("CLINIQUE DU PORT"));
    // veldanor.mdb holds invoices only.
    f.messages.clear();
    // Any type other than FAC from that origin opens nothing and shows one message.
    EXPECT_EQ(printSavedDocument(f.ctx, "T_docedt2", "LIV", {"2024", "000101"}, nonTracked),
              nullptr);
    EXPECT_EQ(f.messages.shown.size(), 1);
}

TEST(Window, ConsignmentCreditNoteInBothWindows) {
    for (const char* window : {"T_docedt2", "T_docedt"}) {
        PrintingFixture f;
        testing::docs::consignments(f);
        // AVG opens with the consignment titles and prints the credit note's number in either
        // window.
        QWidget* w = f.openRange(window, "AVG", "302", "302");
        ASSERT_TRUE(w) << window;
        EXPECT_EQ(w->windowTitle(), "Edition des Bons de Consignation");
        EXPECT_EQ(child<QGroupBox>(w, "Frame1")->title(),
                  "SELECTION DES AVOIRS/BONS DE CONSIGNATION A EDITER");
        ASSERT_TRUE(click(w, "Cmdok"));
        EXPECT_TRUE(f.print.lastRecording().contains("AVOIR/BON CONSIGNATION N° 000302"));
    }
}

}  // namespace
}  // namespace borvex::printing
