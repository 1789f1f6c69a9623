/*
 * Drives the T_trsfac window on a scripted dossier. The tests click buttons and type into named
 * widgets, queue answers to questions, and check the messages shown, the widgets visible, the
 * journal rows in compta, the document marks, the files in the work folder and the print
 * recordings. Subclasses rerun the fixture under KD, KA, KM and KF, whose buttons, questions and
 * output files differ.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>

#include "accounting/T_trsfac.h"
#include "accounting_window_fixture.h"
#include "fixtures/refused_rows.h"
#include "platform/os/text_file.h"
#include "platform/ui/bound_grid.h"

namespace borvex::accounting {
namespace {

using testing::child;
using testing::click;
using testing::textOf;
using testing::type;

// A dossier with one client, one article and the VAT code; the tests add documents.
class TransferWindow : public ::testing::Test {
protected:
    // Before the window opens, every fixture gets the currency EUR, the VAT code, client C001 and
    // article PROTH-1; each test adds its own documents and old journal rows.
    explicit TransferWindow(const QString& installation = "KB") : t(installation) {
        t.state.mon_cpt = "EUR";
        main = t.dossier.open("borvex.mdb");
        sales = t.dossier.open("vente.mdb");
        main.exec("INSERT INTO strparfac (par1_cde, par1_cpt) VALUES ('1', '445711000')");
        main.exec(
            "INSERT INTO strclient (clt_cod, clt_cpt, clt_ccmx, clt_exp) VALUES "
            "('C001', '0042', 'CCMX42', 'N')");
        main.exec("INSERT INTO strarticle (art_ref, art_cpt) VALUES ('PROTH-1', '706100000')");
    }
    // window is a QPointer and is null once the window has closed itself; deleting a null pointer
    // does nothing.
    ~TransferWindow() override { delete window; }

    // A document of one line of `ht` and 20 % VAT; `ttc` Null for one never printed.
    void document(const QString& no, const QString& sortKey, double ht, QVariant ttc = {},
                  const QString& mark = "N") {
        // A default QVariant becomes ht × 1.2, e.g. 120 for 100; a typed Null stays Null and makes
        // the document unprinted.
        if (!ttc.isValid()) ttc = ht * 1.2;
        const QString date = sortKey.mid(6, 2) + "/" + sortKey.mid(4, 2) + "/" + sortKey.left(4);
        sales.exec(
            "INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_datf, "
            "fac_ech, tri_datf, fac_mon, fac_ht, fac_tv1, fac_ttc, fac_cpt) VALUES "
            "(?, ?, 'ENT', 'C001', 'CLINIQUE', ?, ?, ?, 'EUR', ?, ?, ?, ?)",
            {sortKey.left(4), no, date, date, sortKey, ht, ht * 0.2, ttc, mark});
        sales.exec(
            "INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_ht) VALUES "
            "(?, ?, '001', 'PROTH-1', ?)",
            {sortKey.left(4), no, ht});
    }
    // Adds one old journal row under `piece`, so a test can see whether a run removes it or
    // numbers its pieces after it.
    void oldEntry(int piece) {
        t.compta.exec(
            "INSERT INTO strecrit (mvt_num, mvt_pie, mvt_mvt, mvt_lib, mvt_cpt, "
            "mvt_mon, mvt_cod, dte_mvt, tri_mvt) VALUES ('02', ?, 1, 'FACTURE N° "
            "000099/OLD', '411000000', 10, 'D', '01/01/2026', '20260101')",
            {piece});
    }
    int entries() { return t.compta.scalar("SELECT count(*) FROM strecrit").toInt(); }
    QString mark(const QString& no) {
        return sales.scalar("SELECT fac_cpt FROM strface WHERE fac_no = ?", {no}).toString();
    }
    // qobject_cast gives null when the registry returns no window, so false means the window did
    // not open.
    bool open() {
        window = qobject_cast<T_trsfac*>(t.windows.open("T_trsfac"));
        return window;
    }
    void registerWindow() {
        t.windows.registerWindow("T_trsfac", [this] { return new T_trsfac(t.ctx); });
    }
    bool shown(const QString& name) { return child<QWidget>(window, name)->isVisible(); }
    // Zero while the grid has no query model.
    int gridRows() {
        auto* model = child<ui::BoundGrid>(window, "DBGrid1")->queryModel();
        return model ? model->rowCount() : 0;
    }
    // New transfer up to the date: the period frame, the date, Ok.
    void selectUpTo(const QString& date) {
        // KB opens on Frame3 and needs cmdnew to reach the period; KD opens straight on Frame1,
        // and a test that has already pressed cmdnew has Frame3 hidden too.
        if (shown("Frame3")) click(window, "cmdnew");
        type(window, "Mskdat", date);
        click(window, "cmdok");
    }

    AccountingContext t;
    db::Database main, sales;
    QPointer<T_trsfac> window;

    // Registered before each test, so open() builds a fresh T_trsfac on the fixture's context.
    void SetUp() override { registerWindow(); }
};

TEST_F(TransferWindow, LoadPrintsTheHeadingAndOffersTheInstallationsChoice) {
    ASSERT_TRUE(open());
    EXPECT_EQ(window->windowTitle(), "Transfert ");
    EXPECT_TRUE(shown("Frame3"));
    EXPECT_TRUE(shown("cmdsage"));  // KB rebuilds its Ciel file from that button
    EXPECT_FALSE(shown("cmdccmx"));
    EXPECT_FALSE(shown("Frame1"));
    // Even when the user abandons at once, the heading page printed at load stays, as one job, at
    // height 200.
    click(window, "Cmdfin");
    testing::settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(t.messages.last(), "Traitement abandonné");
    ASSERT_EQ(t.print.recordings().size(), 1);
    EXPECT_TRUE(t.print.lastRecording().contains(
        "text 0 200 \"Courier New\" 12 \"LISTE DES ECRITURES NON EQUILIBREES\""))
        << t.print.lastRecording().toStdString();
}

TEST_F(TransferWindow, CancelledPrintDialogClosesSilently) {
    // A cancelled printer choice stops the opening without showing any message.
    t.print.setChooser(print::PrintService::cancelChooser());
    EXPECT_FALSE(open());
    EXPECT_TRUE(t.messages.shown.isEmpty());
}

TEST_F(TransferWindow, MissingJournalDatabaseIsReportedAndTheWindowNotKept) {
    t.compta.close();
    ASSERT_TRUE(QFile::remove(t.state.rep_don + "compta.mdb"));
    // With compta.mdb gone, the window reports it once and prints nothing, so this check comes
    // before the heading page.
    EXPECT_FALSE(open());
    ASSERT_EQ(t.messages.shown.size(), 1);
    EXPECT_TRUE(t.messages.last().contains("compta.mdb")) << t.messages.last().toStdString();
    EXPECT_TRUE(t.print.recordings().isEmpty());
}

TEST_F(TransferWindow, PeriodRefusals) {
    // 000001 has a Null total, 000002 is printed, and 000003 lies in April, after every date typed
    // below.
    document("000001", "20260305", 100, QVariant(QMetaType(QMetaType::Double)));
    document("000002", "20260310", 100);
    document("000003", "20260420", 100);
    ASSERT_TRUE(open());
    click(window, "cmdnew");
    EXPECT_TRUE(shown("Frame1"));
    EXPECT_FALSE(shown("Label5"));  // date mode
    EXPECT_FALSE(shown("Frame3"));
    // 31/02/2026 is no real date, so Ok is refused and the focus stays in the date box.
    type(window, "Mskdat", "31/02/2026");
    EXPECT_FALSE(click(window, "cmdok"));  // the date box keeps the focus
    EXPECT_EQ(testing::focusedName(), "Mskdat");

    // Nothing falls due up to February, so the message appears and the period stays open for
    // another date.
    type(window, "Mskdat", "28/02/2026");
    click(window, "cmdok");
    EXPECT_EQ(t.messages.last(), "Aucune facture à transférer en compta");
    EXPECT_TRUE(shown("Frame1"));

    // Up to March the refusal frame shows without Valider, and the printed 000002 keeps its mark
    // N.
    type(window, "Mskdat", "31/03/2026");
    click(window, "cmdok");
    EXPECT_TRUE(shown("Frame4"));
    EXPECT_TRUE(shown("DBGrid1"));
    EXPECT_FALSE(shown("cmdvalide"));
    EXPECT_EQ(gridRows(), 1);  // the unprinted document, refused as a whole
    EXPECT_EQ(mark("000002"), "N");
}

TEST_F(TransferWindow, OkThenAbandonKeepsTheLastTransfer) {
    oldEntry(7);
    document("000001", "20260310", 100);
    ASSERT_TRUE(open());
    selectUpTo("31/03/2026");
    EXPECT_TRUE(shown("cmdvalide"));
    EXPECT_EQ(gridRows(), 1);
    // Abandoning after Ok closes the window with Transfert terminé yet posts nothing: the old
    // entry remains alone and 000001 keeps N.
    click(window, "cmdabandon");
    testing::settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(t.messages.last(), "Transfert terminé");
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(mark("000001"), "N");
}

TEST_F(TransferWindow, TransferPostsWritesTheCielFileAndCloses) {
    oldEntry(7);
    document("000001", "20260310", 100);
    document("000002", "20260312", 50);
    ASSERT_TRUE(open());
    selectUpTo("31/03/2026");
    // Queues Yes for the journal question that comes after Valider.
    t.messages.answer(true);  // the journal
    click(window, "cmdvalide");
    testing::settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(t.messages.shown, QStringList({"Voulez-vous éditer le journal à transférer ? ",
                                             "FICHIER ExportecrituresAPI.txt TERMINE"}));
    // The old entries went with the run; two pieces of three entries, numbered from 1.
    EXPECT_EQ(entries(), 6);
    EXPECT_EQ(t.compta.scalar("SELECT min(mvt_pie) FROM strecrit").toInt(), 1);
    EXPECT_EQ(mark("000001"), "T");
    // The Ciel file holds one line per posted entry: six lines for the two pieces of ht 100 and
    // 50.
    EXPECT_EQ(
        os::readLines(t.state.rep_tri + "ExportecrituresAPI.txt").value_or(QStringList()).size(),
        6);
    // One job: the heading page, then the journal.
    ASSERT_EQ(t.print.recordings().size(), 1);
    EXPECT_TRUE(t.print.lastRecording().contains("TOTAUX DU JOURNAL"));
}

TEST_F(TransferWindow, AFailedRunIsReportedAndChangesNothing) {
    oldEntry(7);
    document("000001", "20260310", 100);
    // Every insert under piece 1, the run's first number, is refused, so the run fails on its
    // first piece.
    testing::refuseRowsWhere(t.compta, "refuse_all", "strecrit", "mvt_pie = 1");
    ASSERT_TRUE(open());
    selectUpTo("31/03/2026");
    click(window, "cmdvalide");
    // The window stays open with the error. The old entry, the mark N and the missing export file
    // show that the whole run was undone.
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(t.messages.last().contains("Numéro d'erreur")) << t.messages.last().toStdString();
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(mark("000001"), "N");
    EXPECT_FALSE(QFile::exists(t.state.rep_tri + "ExportecrituresAPI.txt"));
}

class OtherTransferWindow : public TransferWindow {
protected:
    OtherTransferWindow() : TransferWindow("KD") {}
};

TEST_F(OtherTransferWindow, NoDialogNoFileAndTheUnbalancedListed) {
    t.print.setChooser(print::PrintService::cancelChooser());  // never shown in KD
    // ht 100 and VAT 20 credit 120 against 125 debited, so the piece is left out and printed
    // instead.
    document("000001", "20260310", 100, 125.0);                // 5.00 apart: left out
    ASSERT_TRUE(open());
    EXPECT_TRUE(shown("Frame1"));
    EXPECT_FALSE(shown("Frame3"));
    selectUpTo("31/03/2026");
    click(window, "cmdvalide");
    testing::settle();
    EXPECT_TRUE(window.isNull());
    // KD asks nothing after Valider and writes no file; the document is still marked T although
    // its piece was not posted.
    EXPECT_EQ(t.messages.shown, QStringList({"Transfert terminé"}));
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(mark("000001"), "T");
    ASSERT_EQ(t.print.recordings().size(), 1);
    EXPECT_TRUE(t.print.lastRecording().contains("10/03/2026 D 125"))
        << t.print.lastRecording().toStdString();
}

class CcmxTransferWindow : public TransferWindow {
protected:
    CcmxTransferWindow() : TransferWindow("KA") {}
};

TEST_F(CcmxTransferWindow, RedoWithAnEmptyJournalStaysOpen) {
    ASSERT_TRUE(open());
    EXPECT_TRUE(shown("cmdccmx"));
    // The journal in compta is empty, so the redo stops with a message, the window stays open and
    // no ECRIT.TXT is written.
    click(window, "cmdccmx");
    EXPECT_EQ(t.messages.last(), "Aucune ecriture");
    EXPECT_FALSE(window.isNull());
    EXPECT_FALSE(QFile::exists(t.state.rep_tri + "ECRIT.TXT"));
}

TEST_F(CcmxTransferWindow, RedoPrintsTheRecapShowsTotalsAndCopies) {
    oldEntry(3);
    // The plan's label for 411000000 is what the recap of the old entry prints.
    t.compta.exec("INSERT INTO strplan (cpt_aff, cpt_lib) VALUES ('411000000', 'CLIENTS')");
    const QString drive = t.dossier.root() + "/drive/";
    // The removable drive points at a folder the dossier does not have, so the copy fails after
    // its questions.
    t.settings.setValue(os::settings_keys::kRemovableDrive, drive);
    ASSERT_TRUE(open());
    // Answers Yes to the journal, No to the detailed edition so a recap prints, and Yes to the
    // copy.
    for (bool answer : {true, false, true}) t.messages.answer(answer);  // journal, recap, copy
    click(window, "cmdccmx");
    testing::settle();
    EXPECT_TRUE(window.isNull());
    ASSERT_GE(t.messages.shown.size(), 6);
    EXPECT_EQ(
        t.messages.shown.mid(0, 5),
        QStringList({"Voulez-vous éditer le journal à transférer ? ",
                     "edition détaillée ? (si NON édition d'un récap) ", "FICHIER CCMX TERMINE",
                     "Voulez-vous recopier le fichier généré sur une disquette ? ",
                     "Mettre la disquette dans le lecteur"}));
    // No drive there: the copy names what is missing, the file stays in the work folder.
    EXPECT_TRUE(t.messages.last().contains("drive")) << t.messages.last().toStdString();
    EXPECT_TRUE(QFile::exists(t.state.rep_tri + "ECRIT.TXT"));
    EXPECT_TRUE(t.print.lastRecording().contains("CLIENTS"));
}

class SageTransferWindow : public TransferWindow {
protected:
    SageTransferWindow() : TransferWindow("KM") {}
};

TEST_F(SageTransferWindow, MonthPostedAgainEachDocumentAnnouncedBeforeTheRun) {
    document("000001", "20260305", 100, {}, "T");  // transferred before: the month goes again
    document("000002", "20260310", 100);
    document("000003", "20260215", 100);  // an earlier month: neither posted nor listed
    ASSERT_TRUE(open());
    EXPECT_TRUE(shown("cmdsage"));
    selectUpTo("15/03/2026");
    // Both March documents fill the grid though the date typed is the 15th: the whole month is
    // taken.
    EXPECT_EQ(gridRows(), 2);
    for (bool answer : {false, false}) t.messages.answer(answer);  // no journal, no copy
    click(window, "cmdvalide");
    testing::settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(
        t.messages.shown.mid(0, 4),
        QStringList({"Transfert Facture N° 000001", "Transfert Facture N° 000002",
                     "Voulez-vous éditer le journal à transférer ? ", "FICHIER sage TERMINE"}));
    const auto lines = os::readLines(t.state.rep_tri + "sage.TXT").value_or(QStringList());
    // The file holds two lines besides the six entries of two three-entry pieces, and the first of
    // them is ECRITURES.
    ASSERT_EQ(lines.size(), 2 + 6);
    EXPECT_EQ(lines[0], "ECRITURES");
    // KM's options list the month only, so the February document also keeps its mark N.
    EXPECT_EQ(mark("000003"), "N");
}

class KorTransferWindow : public TransferWindow {
protected:
    // User U1 gives KF its month mode and its completing question.
    KorTransferWindow() : TransferWindow("KF") { t.state.cod_uti = "U1"; }
};

TEST_F(KorTransferWindow, CompletingKeepsTheJournalAndLeavesTheMonthsTransferredOut) {
    oldEntry(41);
    document("000001", "20260305", 100, {}, "T");  // posted by the last transfer
    document("000002", "20260310", 100);
    ASSERT_TRUE(open());
    click(window, "cmdnew");
    EXPECT_TRUE(shown("Label5"));  // month mode
    // Yes to completing the last transfer, a question asked when Ok is pressed.
    t.messages.answer(true);
    selectUpTo("31/03/2026");
    EXPECT_EQ(t.messages.last(), "Voulez-vous compléter le dernier transfert? ");
    // Only 000002 remains, because completing leaves out 000001, posted by the last transfer.
    EXPECT_EQ(gridRows(), 1);
    for (bool answer : {false, false}) t.messages.answer(answer);  // no journal, no copy
    click(window, "cmdvalide");
    testing::settle();
    EXPECT_TRUE(window.isNull());
    // Piece 41 is kept, and the one new piece of three entries takes number 42.
    EXPECT_EQ(t.compta.scalar("SELECT count(*) FROM strecrit WHERE mvt_pie = 41").toInt(), 1);
    EXPECT_EQ(t.compta.scalar("SELECT count(*) FROM strecrit WHERE mvt_pie = 42").toInt(), 3);
    EXPECT_EQ(t.compta.scalar("SELECT count(*) FROM strecrit").toInt(), 4);
    // One job of one sheet: the list's heading, no blank page after it.
    ASSERT_EQ(t.print.recordings().size(), 1);
    EXPECT_EQ(t.print.lastRecording().count("\npage "), 1);
}

// Completing a month whose documents the last transfer took all: nothing to post, said so, and
// the period stays to type another date; the journal is kept.
TEST_F(KorTransferWindow, CompletingAMonthAlreadyTransferredSaysThereIsNothingToPost) {
    oldEntry(41);
    document("000001", "20260305", 100, {}, "T");
    document("000002", "20260310", 100, {}, "T");
    ASSERT_TRUE(open());
    t.messages.answer(true);
    selectUpTo("31/03/2026");
    // Completing leaves nothing to post, so the refusal given for an empty period follows, and
    // Valider and the grid stay hidden.
    EXPECT_EQ(t.messages.shown, QStringList({"Voulez-vous compléter le dernier transfert? ",
                                             "Aucune facture à transférer en compta"}));
    EXPECT_FALSE(shown("cmdvalide"));
    EXPECT_FALSE(shown("DBGrid1"));
    EXPECT_TRUE(shown("Frame1"));
    // The old entry is still the only row.
    EXPECT_EQ(entries(), 1);
}

}  // namespace
}  // namespace borvex::accounting
