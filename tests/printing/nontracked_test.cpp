// The print windows of non-tracked documents, T_docedt5 and T_docedt6: documents of
// veldanor.mdb (as T_veldanor says), the hand-over from T_veldanor, stored totals, the lines a
// designation block takes, sheets, failed openings; golden files of both layouts.
#include <gtest/gtest.h>

#include <QFile>

#include "fixtures/golden.h"
#include "layout_checker.h"
#include "printing/nontracked_layouts.h"
#include "printing/nontracked_windows.h"
#include "printing_fixture.h"

namespace borvex::testing {
namespace {

using printing::isNull;

// Checks the widget's own hidden flag rather than isVisible(), so the answer does not depend on
// whether the enclosing window is on screen at the time.
bool shown(QWidget* root, const char* name) {
    return !child<QWidget>(root, name)->isHidden();
}

// veldanor.mdb of the dossier receives the documents; code 2 at 19.6 %.
struct NonTrackedFixture : PrintingFixture {
    // The documents file is opened with the same borvex.mdb as the base fixture's vente.mdb store.
    // The base class is fully built before this member, so PrintingFixture's rows are already in
    // place.
    explicit NonTrackedFixture(const QString& installation = QStringLiteral("KG"))
        : PrintingFixture(installation),
          veldanor(dossier.dataFolder() + "veldanor.mdb", dossier.dataFolder() + "borvex.mdb") {
        // From here on, db(), and with it header(), line(), addRow() and headerRow(), goes to
        // veldanor.mdb instead of vente.mdb.
        rows = &veldanor.db();
        // The rate table stays in vente.mdb, so it is reached through store.db(); db() now points
        // at veldanor.mdb. This turns the base fixture's 20 % for code 2 into 19.6 %.
        store.db().exec("UPDATE strparfac SET par1_tx = 19.6 WHERE par1_cde = '2'");
    }

    // Invoice (positive quantities) or credit note (negative ones) `number` of non-tracked
    // articles: a free text, a designation block holding a priced line, articles of codes 1
    // and 2, `extra` more articles to reach a second page.
    void document(const QString& number, double sign, const QVariantMap& more = {},
                  int extra = 0) {
        // Any key in `more` replaces the header default of the same name, for example fac_rem for
        // a global discount.
        header("strface", "2024", number, "ENT", more);
        // Row 000 carries only a reference, with none of the quantity or amount fields that
        // article() fills.
        line("strfacl", "2024", number, "000", {{"fac_ref", "PLACEHOLDER"}});
        // Free text with zero quantity and amounts, so it adds nothing to any total.
        line("strfacl", "2024", number, "001",
             {{"fac_ref", "TX"}, {"fac_li1", "Commande téléphonique"}, {"fac_qte", 0.0},
              {"fac_ht", 0.0}, {"fac_ttc", 0.0}, {"fac_imm", ""}});
        // Opens the KIT-A block: a row with zero quantity and no price. Row 003 below is the
        // block's priced line, and row 004 continues its text.
        line("strfacl", "2024", number, "002",
             {{"fac_ref", "KIT-A"}, {"fac_li1", "Kit ancillaire comprenant :"}, {"fac_imm", ""},
              {"fac_qte", 0.0}, {"fac_remx", 3.0}});
        // 1 x 100.00 at code 2, so 100.00 of the 206.00 total (with sign 1) comes from inside the
        // block.
        line("strfacl", "2024", number, "003",
             article("KIT-A", sign * 1, 100, "2", 19.6, {{"fac_li1", "- une poignée"}}));
        line("strfacl", "2024", number, "004",
             {{"fac_ref", "KIT-A"}, {"fac_li1", "- deux mèches"}, {"fac_imm", ""},
              {"fac_qte", 0.0}});
        // 2 x 45.50 = 91.00 at code 1, the only base in code 1.
        line("strfacl", "2024", number, "005",
             article("CIM-40", sign * 2, 45.5, "1", 5.5, {{"fac_li2", "Ciment 40 g"}}));
        // 1.5 x 10.00 = 15.00 at code 2, with fac_tip emptied.
        line("strfacl", "2024", number, "006",
             article("GAN-08", sign * 1.5, 10, "2", 19.6, {{"fac_tip", ""}}));
        // Extra rows are numbered from 007 with priced articles. For example, extra = 20 gives
        // rows 007 to 026, REF-00 to REF-19 at 20.00 to 39.00.
        for (int i = 0; i < extra; ++i)
            line("strfacl", "2024", number, QString::asprintf("%03d", 7 + i),
                 article(QString::asprintf("REF-%02d", i), sign * 1, 20 + i, "2", 19.6));
    }

    // Mirrors PrintingFixture::runLayout with two differences: the rows come from veldanor.mdb and
    // always through the invoice tables, and `second` picks Layout6 over Layout5. The backend
    // appends every recorded chunk to `recorded`, and endDoc() runs before the string is returned
    // so the last page is part of it.
    QString run(bool second, const QString& typeDoc, const printing::RunOptions& options,
                printing::RunResult* result = nullptr) {
        QString recorded;
        print::Printer printer(
            std::make_unique<print::RecordingBackend>([&](const QString& t) { recorded += t; }));
        printing::DocumentSource source(veldanor.db(), sales::tablesOf(sales::DocKind::Invoice));
        printing::PrintEnvironment env(state);
        env.issuerLines = printing::issuerLines(settings);
        env.factoringClause = printing::nonTrackedFactoringLines(settings);
        state.type_doc = typeDoc;
        std::unique_ptr<printing::DocumentPrinter> engine;
        if (second)
            engine = std::make_unique<printing::Layout6>(source, printer, env);
        else
            engine = std::make_unique<printing::Layout5>(source, printer, env);
        // The run's counts are handed back only when the caller asked for them, as the sheets test
        // does.
        const printing::RunResult r = engine->run(options);
        if (result) *result = r;
        printer.endDoc();
        return recorded;
    }

    // Reads the stored ENT header through headerRow(), so it sees the totals a run wrote into
    // veldanor.mdb.
    db::Record ent(const QString& number) { return headerRow("strface", "2024", number); }

    // Registers T_veldanor as a bare named widget, then opens and shows it. Tests can then watch
    // it being hidden while a print window is up and shown again afterwards.
    QWidget* openEntry() {
        windows.registerWindow("T_veldanor", [] {
            auto* w = new QWidget;
            w->setObjectName("T_veldanor");
            return w;
        });
        QWidget* w = windows.open("T_veldanor");
        showWindow(w);
        return w;
    }
    // What the print button of T_veldanor does.
    QWidget* printFromEntry(const QString& window, const QString& number) {
        // Returns the print window, or nullptr when opening fails; the failure tests expect one
        // message in that case. The key is year 2024 and the given number.
        return printing::printSavedDocument(ctx, window, "FAC", {"2024", number},
                                            shell::PrintOrigin::nonTrackedDocuments());
    }

    // Declared here, so it is constructed after every base member; the constructor body relies on
    // that when it takes its db().
    sales::DocumentStore veldanor;
};

// Counts lines that begin with "page " and a number, so text containing "page" elsewhere on a line
// is not counted.
int sheets(const QString& recording) {
    return static_cast<int>(recording.count(QRegularExpression("^page \\d+", QRegularExpression::MultilineOption)));
}

TEST(NonTrackedTotals, StoredTotalsAgainstHandFigures) {
    NonTrackedFixture f;
    // 10 % on 1000.00 of code 2 at 19.6 %.
    f.header("strface", "2024", "000201", "ENT", {{"fac_rem", 10.0}});
    // 4 x 250.00 = 1000.00 at code 2. The 10 % header discount leaves a base of 900.00, and 900.00
    // x 19.6 % = 176.40 VAT. fac_ht is still stored as 1000.00 while fac_ttc is 900.00 + 176.40 =
    // 1076.40.
    f.line("strfacl", "2024", "000201", "001", PrintingFixture::article("A", 4, 250, "2", 19.6));
    // A discounted base of 101.00 at 19.6 %, invoice and credit note.
    f.header("strface", "2024", "000202", "ENT", {{"fac_rem", 50.0}});
    // 2 x 101.00 = 202.00, halved by the 50 % discount to 101.00. 101.00 x 19.6 % = 19.796, stored
    // as 19.79.
    f.line("strfacl", "2024", "000202", "001", PrintingFixture::article("B", 2, 101, "2", 19.6));
    f.header("strface", "2024", "000203", "ENT", {{"fac_rem", 50.0}});
    // The same line with quantity -2: base -101.00, VAT -19.79, total -101.00 - 19.79 = -120.79.
    f.line("strfacl", "2024", "000203", "001", PrintingFixture::article("B", -2, 101, "2", 19.6));
    // Both layouts run over the same rows. The second run rewrites the totals, and the same
    // figures are expected from each.
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "T_docedt6" : "T_docedt5");
        f.run(second, "FAC", PrintingFixture::range("000201", "000203"));
        const db::Record a = f.ent("000201");
        EXPECT_DOUBLE_EQ(a.number("fac_ht"), 1000.00);
        EXPECT_DOUBLE_EQ(a.number("fac_tv2"), 176.40);
        EXPECT_DOUBLE_EQ(a.number("fac_ttc"), 1076.40);
        EXPECT_TRUE(isNull(a, "fac_mes"));
        EXPECT_DOUBLE_EQ(f.ent("000202").number("fac_tv2"), 19.79);
        // The credit note's VAT mirrors the invoice's: cut towards zero.
        EXPECT_DOUBLE_EQ(f.ent("000203").number("fac_tv2"), -19.79);
        EXPECT_DOUBLE_EQ(f.ent("000203").number("fac_ttc"), -120.79);
    }
    // Checks the helper directly: the VAT of a negative base is the exact negation of the positive
    // one.
    EXPECT_DOUBLE_EQ(printing::vatAmount(-101.00, 19.6), -printing::vatAmount(101.00, 19.6));
}

TEST(NonTrackedTotals, EveryPricedLineCountsAlsoInsideADesignationBlock) {
    NonTrackedFixture f;
    f.document("000210", 1);
    const QString rec = f.run(false, "FAC", PrintingFixture::range("000210", "000210"));
    // 100.00 inside the block + 91.00 + 15.00.
    EXPECT_DOUBLE_EQ(f.ent("000210").number("fac_ht"), 206.00);
    // Code 1 holds only CIM-40's 91.00 at 5.5 %.
    EXPECT_NEAR(f.ent("000210").number("fac_tv1"), 5.01, 1e-9);
    EXPECT_TRUE(rec.contains("\"- une poignée\""));
}

TEST(NonTrackedTotals, UnpricedPrintStoresNothing) {
    NonTrackedFixture f;
    f.document("000220", 1);
    printing::RunOptions o = PrintingFixture::range("000220", "000220");
    // "N" asks for an unpriced print. Only one delivery copy and no ordinary copy are requested,
    // and nothing is stored and no amount to pay appears.
    o.valued = "N";
    o.deliveryCopies = 1;
    o.ordinaryCopies = 0;
    const QString rec = f.run(false, "FAC", o);
    EXPECT_TRUE(isNull(f.ent("000220"), "fac_ttc"));
    EXPECT_FALSE(rec.contains("NET A PAYER"));
}

TEST(NonTrackedSheets, NoBlankSheetBetweenDocumentsAndCopies) {
    NonTrackedFixture f;
    // Twenty extra articles are enough for two pages.
    f.document("000230", 1, {}, 20);  // two pages
    f.document("000231", 1, {}, 20);
    printing::RunOptions o = PrintingFixture::range("000230", "000231");
    // Two ordinary copies of each of the two documents gives 4 copies. At two pages each that
    // makes 8 sheets, and "Page : 2" appears once per copy.
    o.ordinaryCopies = 2;
    printing::RunResult r;
    const QString rec = f.run(false, "FAC", o, &r);
    EXPECT_EQ(r.documents, 2);
    EXPECT_EQ(r.copies, 4);
    // Four copies of two pages: the driver's and the header's page requests make one sheet.
    EXPECT_EQ(sheets(rec), 8);
    EXPECT_EQ(rec.count("\"Page : 2\""), 4);
}

TEST(NonTrackedWindow, PrintFromTheEntryWindowAndBackToIt) {
    // A fresh fixture for each window, so the loaded windows and stored totals of one pass cannot
    // leak into the next.
    for (const char* window : {"T_docedt5", "T_docedt6"}) {
        SCOPED_TRACE(window);
        NonTrackedFixture f;
        f.document("000240", 1);
        QWidget* entry = f.openEntry();
        QWidget* w = f.printFromEntry(window, "000240");
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(entry->isVisible());
        // Opened from the entry window, Frame1 is hidden, Frame4 is shown and the copy field
        // starts at 1.
        EXPECT_FALSE(shown(w, "Frame1"));
        EXPECT_TRUE(shown(w, "Frame4"));
        EXPECT_EQ(textOf(w, "txtexpfa"), "1");
        ASSERT_TRUE(click(w, "Cmdok"));
        EXPECT_EQ(f.print.recordings().size(), 1);
        // After printing, the entry window is back, the print window is unloaded and the header
        // holds the 206.00 total.
        EXPECT_TRUE(entry->isVisible());
        EXPECT_FALSE(f.windows.isLoaded(window));
        EXPECT_DOUBLE_EQ(f.ent("000240").number("fac_ht"), 206.00);
    }
}

TEST(NonTrackedWindow, EditionTypeFrameByInstallation) {
    struct Case {
        const char* installation;
        bool on5, on6;
    };
    // The Frame8 rows: KL and KA show it in both windows, KE only in T_docedt6, and KG in neither.
    for (const Case c : {Case{"KL", true, true}, Case{"KA", true, true}, Case{"KE", false, true},
                         Case{"KG", false, false}}) {
        SCOPED_TRACE(c.installation);
        NonTrackedFixture f(c.installation);
        f.document("000250", 1);
        QWidget* w5 = f.printFromEntry("T_docedt5", "000250");
        EXPECT_EQ(shown(w5, "Frame8"), c.on5);
        // T_docedt5 is unloaded before T_docedt6 opens, so each window is checked on its own.
        f.windows.unloadAll();
        settle();
        QWidget* w6 = f.printFromEntry("T_docedt6", "000250");
        EXPECT_EQ(shown(w6, "Frame8"), c.on6);
    }
}

TEST(NonTrackedWindow, ClosedAnyWayShowsTheEntryWindowAgain) {
    NonTrackedFixture f;
    f.document("000260", 1);
    QWidget* entry = f.openEntry();
    QWidget* w = f.printFromEntry("T_docedt5", "000260");
    ASSERT_TRUE(w);
    // Closing the window directly, without printing, must also unload it and bring back the entry
    // window.
    w->close();
    settle();
    EXPECT_TRUE(entry->isVisible());
    EXPECT_FALSE(f.windows.isLoaded("T_docedt5"));

    // The cancelled print dialog: silent, nothing printed or stored, the entry window back.
    f.print.setChooser(print::PrintService::cancelChooser());
    w = f.printFromEntry("T_docedt5", "000260");
    ASSERT_TRUE(click(w, "Cmdok"));
    EXPECT_TRUE(f.messages.shown.isEmpty());
    EXPECT_TRUE(f.print.recordings().isEmpty());
    EXPECT_TRUE(entry->isVisible());
    EXPECT_FALSE(f.windows.isLoaded("T_docedt5"));
    EXPECT_TRUE(isNull(f.ent("000260"), "fac_ttc"));
}

TEST(NonTrackedWindow, FailedOpeningIsReportedAndNeverStaysLoaded) {
    // No document at all: said, and the window is not kept.
    NonTrackedFixture empty;
    QWidget* entry = empty.openEntry();
    EXPECT_EQ(empty.printFromEntry("T_docedt5", "000001"), nullptr);
    EXPECT_FALSE(empty.windows.isLoaded("T_docedt5"));
    ASSERT_EQ(empty.messages.shown.size(), 1);
    EXPECT_EQ(empty.messages.last(), printing::kNoDocument);
    EXPECT_TRUE(entry->isVisible());

    // veldanor.mdb missing: the data error report.
    NonTrackedFixture missing;
    // The store's connection is closed before the rename, so the file is no longer held open.
    missing.veldanor.db().close();
    const QString file = missing.dossier.dataFolder() + "veldanor.mdb";
    ASSERT_TRUE(QFile::rename(file, file + ".bak"));
    EXPECT_EQ(missing.printFromEntry("T_docedt6", "000001"), nullptr);
    EXPECT_FALSE(missing.windows.isLoaded("T_docedt6"));
    ASSERT_EQ(missing.messages.shown.size(), 1);
    // The report starts with the data error prefix rather than the no-document message.
    EXPECT_TRUE(missing.messages.last().startsWith("L'erreur suivante s'est produite:"));
}

TEST(NonTrackedPdf, EachLayoutPrintsToAPdfFile) {
    for (const char* window : {"T_docedt5", "T_docedt6"}) {
        // KE, with a global discount, carriage and 22 extra lines, so the file holds several
        // pages.
        NonTrackedFixture f("KE");
        f.document("000270", 1, {{"fac_rem", 5.0}, {"fac_port", 12.0}}, 22);
        f.print.setRecording(false);
        // An empty printer list makes the service write a PDF, and its path is captured through
        // the notice callback.
        f.print.setPrinterList([] { return QStringList(); });  // no printer: a PDF file
        f.print.setChooser(print::PrintService::acceptChooser());
        QString pdf;
        f.print.setPdfNotice([&](const QString& path) { pdf = path; });
        QWidget* w = f.printFromEntry(window, "000270");
        ASSERT_TRUE(w);
        // Screenshots and PDF copies are saved only when BORVEX_SCREENSHOT_DIR is set. Otherwise
        // only the file's presence and a size over 1000 bytes are checked.
        const QString dir = qEnvironmentVariable("BORVEX_SCREENSHOT_DIR");
        showWindow(w);
        if (!dir.isEmpty()) w->grab().save(dir + "/" + window + ".png");
        ASSERT_TRUE(click(w, "Cmdok"));
        ASSERT_FALSE(pdf.isEmpty()) << window;
        EXPECT_GT(QFile(pdf).size(), 1000);
        if (!dir.isEmpty()) {
            QFile::remove(dir + "/" + window + ".pdf");
            QFile::copy(pdf, dir + "/" + window + ".pdf");
        }
    }
}

// ---- what the reader sees ----

// A line with a discount, three VAT codes and carriage, in both layouts and the installations
// whose letterheads differ: each heading over its values, nothing drawn over anything.
TEST(NonTrackedReadable, HeadsOverTheirValuesAndNothingCut) {
    // Four installations times two layouts gives sixteen runs, each with its own fixture.
    for (const char* installation : {"KA", "KE", "KL", "KG"}) {
        for (const bool second : {false, true}) {
            SCOPED_TRACE(std::string(installation) + (second ? " T_docedt6" : " T_docedt5"));
            NonTrackedFixture f(installation);
            f.document("000301", 1, {{"fac_port", 12.0}, {"fac_trs", "01"}, {"fac_btr", "B-12"}});
            // VIS-10: 40.00 less 10 % is 36.00, times 3 is 108.00, at code 1.
            f.line("strfacl", "2024", "000301", "010",
                   PrintingFixture::article("VIS-10", 3, 40, "1", 5.5, {{"fac_remx", 10.0}}));
            // A third VAT code, so the totals block has rows for codes 1, 2 and 3.
            f.line("strfacl", "2024", "000301", "011",
                   PrintingFixture::article("GAZ-02", 2, 8, "3", 2.1));
            const QString printed =
                f.run(second, "FAC", PrintingFixture::range("000301", "000301"));
            expectReadable(printed, f.state.pied_doc);
            const RecordedPage page = readRecording(printed).first();
            // VIS-10: 3 at 40.00 less 10 % is 108.00, code 1.
            const RecordedText* row = findText(page, "VIS-10");
            ASSERT_TRUE(row);
            // Matches only a text whose baseline is within one unit of VIS-10's, so the same value
            // on another row is ignored.
            auto valueOnRow = [&](const QString& value) -> const RecordedText* {
                for (const RecordedText& t : page.texts)
                    if (t.text == value && std::abs(t.at.y() - row->at.y()) < 1) return &t;
                return nullptr;
            };
            // Layout6 has its own headings, including "%" and "T", and its column order differs
            // from Layout5's.
            const QList<std::pair<QString, QString>> heads =
                second ? QList<std::pair<QString, QString>>{{"P.unit.", "40.00"},
                                                            {"%", "10.00"},
                                                            {"Prix HT", "108.00"},
                                                            {"Qté", "3"},
                                                            {"T", "1"}}
                       : QList<std::pair<QString, QString>>{{"Quantité", "3"},
                                                            {"Prix Unit.", "40.00"},
                                                            {"Prix HT", "108.00"},
                                                            {"TVA", "1"}};
            for (const auto& [head, value] : heads) {
                const RecordedText* h = findText(page, head);
                const RecordedText* v = valueOnRow(value);
                ASSERT_TRUE(h && v) << head.toStdString() << " / " << value.toStdString();
                // The column that holds the heading's centre. The value's ink must lie strictly
                // between the column's left and right bounds.
                const auto [left, right] = columnAt(page, h->ink.center());
                EXPECT_TRUE(v->ink.left() > left && v->ink.right() < right)
                    << value.toStdString() << " at " << v->at.x() << " is not under "
                    << head.toStdString() << " (" << left << ".." << right << ")";
            }
            // Only Layout5 is expected to state the line discount, on a text below the row within
            // 700 units.
            if (!second) {
                // The discount that makes 3 x 40.00 come to 108.00 is said on the line.
                bool said = false;
                for (const RecordedText& t : page.texts)
                    said |= t.text == QStringLiteral("Remise : 10.00 %") &&
                            t.at.y() > row->at.y() && t.at.y() < row->at.y() + 700;
                EXPECT_TRUE(said);
            }
        }
    }
}

// ---- golden files ----

struct GoldenCase {
    // Also the golden file's name.
    const char* name;
    // True for Layout6, false for Layout5.
    bool second;
    const char* installation;
    // 1 writes an invoice; -1 writes a credit note, printed with type AVO.
    double sign;
    bool recap;
};

// The issuer settings are fixed before each print so the issuer lines in the golden files stay the
// same from run to run.
TEST(NonTrackedGolden, Layouts) {
    for (const GoldenCase c : {
             GoldenCase{"edt5_facture_ke", false, "KE", 1, false},
             GoldenCase{"edt6_facture_ke", true, "KE", 1, false},
             GoldenCase{"edt5_avoir_recap_kl", false, "KL", -1, true},
             GoldenCase{"edt6_avoir_recap_ke", true, "KE", -1, true},
         }) {
        SCOPED_TRACE(c.name);
        NonTrackedFixture f(c.installation);
        f.settings.setValue("issuer/address", "12 rue des Lilas");
        f.settings.setValue("issuer/town", "69003 LYON");
        f.settings.setValue("issuer/phone", "0478000000");
        f.settings.setValue("issuer/fax", "0478000001");
        f.settings.setValue("issuer/siret", "12345678900012");
        // Discount, carriage, carrier and 22 extra lines, so the golden output covers a second
        // page and the footers.
        f.document("000301", c.sign,
                   {{"fac_rem", 5.0}, {"fac_port", 12.0}, {"fac_trs", "01"}, {"fac_btr", "B-12"}},
                   22);
        printing::RunOptions o = PrintingFixture::range("000301", "000301");
        o.recap = c.recap;
        const QString printed = f.run(c.second, c.sign < 0 ? "AVO" : "FAC", o);
        // The recording is compared with its golden file first, then checked for headings and
        // overlaps.
        expectGoldenFile("printing/golden", c.name, printed);
        expectReadable(printed, f.state.pied_doc, c.name);
    }
}

}  // namespace
}  // namespace borvex::testing
