// The invoice extract: the document found by its key (latest year of a repeated number), the
// two refusals, one page per unit line, and the reimbursement code as Code 128 symbols of seven
// digits with their labels or as text.
#include "printing/invoice_extract.h"

#include <gtest/gtest.h>

#include "fixtures/golden.h"
#include "platform/os/settings.h"
#include "printing_fixture.h"
#include "sales/document_kind.h"

namespace borvex::printing {
namespace {

using testing::PrintingFixture;

// Each test gets a fresh KA fixture. SetUp adds the three reimbursement codes whose labels the
// extract prints.
class InvoiceExtractTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seven-digit codes here are the ones the tips strings below split into. The first
        // label's outer blanks let the golden test check the trimming.
        f.db().exec("INSERT INTO strlpp (lpp_code, lpp_lib) VALUES (?, ?), (?, ?), (?, ?)",
                    {"3102204", " TIGE FEMORALE ", "3102210", "COTYLE", "1234567", "CUPULE"});
    }
    // A new source over the invoice tables on each call, reading what the database holds at that
    // moment.
    DocumentSource source() {
        return DocumentSource(f.db(), sales::tablesOf(sales::DocKind::Invoice));
    }
    // An empty place prints the date without a town prefix.
    QString print(const InvoiceExtract& extract, const QString& place = {}) {
        auto printer = f.print.createPrinter("Extrait");
        DocumentSource s = source();
        printInvoiceExtract(*printer, s, extract, place);
        return f.print.lastRecording();
    }
    // "y data" of each symbol drawn, joined by " | ".
    std::string barcodes(const QString& rec) {
        QStringList out;
        for (const QString& l : rec.split('\n'))
            if (l.startsWith("barcode ")) out << l.section(' ', 2, 2) + " " + l.section(' ', -1);
        return out.join(" | ").toStdString();
    }
    PrintingFixture f{"KA"};
};

TEST_F(InvoiceExtractTest, RefusalsAndTheLatestYearOfARepeatedNumber) {
    DocumentSource s = source();
    // The dossier has no invoice yet.
    EXPECT_EQ(findInvoiceExtract(s, "000042").refusal, msg::kNoSuchInvoice);
    f.header("strface", "2023", "000042");
    f.line("strfacl", "2023", "000042", "000", {{"fac_imm", "23000001"}});
    f.line("strfacl", "2023", "000042", "001", PrintingFixture::article("VIS", 1, 10, "1", 5.5));
    EXPECT_EQ(findInvoiceExtract(s, "000042").refusal, msg::kNoUnitLine);
    // The same number the next year: its lines, not the older invoice's.
    f.header("strface", "2024", "000042", "ENT", {{"fac_nom", "HOPITAL EST"}});
    f.line("strfacl", "2024", "000042", "001", PrintingFixture::unit("24000007", "PTH", 1, 900));
    // A unit line without an fac_imm code is not part of the extract.
    f.line("strfacl", "2024", "000042", "002", PrintingFixture::unit("", "PTH", 1, 900));
    // Added to the 2023 invoice: the lookup takes the 2024 one, so this line is not found.
    f.line("strfacl", "2023", "000042", "003", PrintingFixture::unit("23000009", "PTH", 1, 900));
    const ExtractLookup found = findInvoiceExtract(s, "000042");
    ASSERT_TRUE(found.extract);
    EXPECT_EQ(found.extract->header.text("fac_nom"), "HOPITAL EST");
    // Of three unit lines only 2024/001 qualifies: 002 has no code and 003 belongs to 2023.
    ASSERT_EQ(found.extract->lines.size(), 1);
    EXPECT_EQ(found.extract->lines[0].text("fac_imm"), "24000007");
}

TEST_F(InvoiceExtractTest, CodesOfSevenFourteenSixteenAndTwentyOneDigitsOrText) {
    struct Case {
        QVariant tip;
        const char* symbols;  // "y data" of each, three lines of 700 twips from 9450
        double bottom;        // the table's bottom rule
        bool tipsText;
    };
    // Seven digits give one symbol, fourteen give two, sixteen and twenty-one give three. The
    // table's bottom rule moves down with them: 10650, 11050, then 11750. For twenty-one digits
    // the last seven are characters 15 to 21. NSOUMIS gives no symbol but a text, and a null code
    // gives neither.
    const Case cases[] = {
        {"3102204", R"(9450 "3102204")", 10650, false},
        {"31022043102210", R"(9450 "3102204" | 10150 "3102210")", 11050, false},
        // Sixteen digits: the third symbol takes the last seven, characters 10 to 16.
        {"3102204310221012", R"(9450 "3102204" | 10150 "3102210" | 10850 "0221012")", 11750, false},
        {"310220431022101234567", R"(9450 "3102204" | 10150 "3102210" | 10850 "1234567")", 11750,
         false},
        {"NSOUMIS", "", 10650, true},
        {QVariant(), "", 10650, false},
    };
    f.header("strface", "2024", "000042");
    DocumentSource s = source();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip.toString().toStdString());
        // Each case starts from a single unit line under the same header.
        f.db().exec("DELETE FROM strfacl");
        f.line("strfacl", "2024", "000042", "001",
               PrintingFixture::unit("24000007", "PTH", 1, 900, {{"fac_tip", c.tip}}));
        const QString rec = print(*findInvoiceExtract(s, "000042").extract);
        EXPECT_EQ(barcodes(rec), c.symbols);
        // A rule across the table from X 500 to X 11400 at the expected bottom.
        EXPECT_TRUE(rec.contains(QStringLiteral("line 500 %1 11400 %1").arg(c.bottom)))
            << rec.toStdString();
        EXPECT_EQ(rec.contains("\"Code TIPS : NSOUMIS\""), c.tipsText);
    }
}

TEST_F(InvoiceExtractTest, OnePagePerUnitLineGolden) {
    // The empty order reference leaves two blanks in "Commande :  du 10/03/2024".
    f.header("strface", "2024", "000042", "ENT",
             {{"fac_l3", QVariant()}, {"fac_refc", ""}, {"fac_datc", "10/03/2024"}});
    f.line("strfacl", "2024", "000042", "000", {{"fac_ref", "PLACEHOLDER"}});
    f.line("strfacl", "2024", "000042", "001",
           PrintingFixture::unit("24000007", "PTH-01", 1, 1234.5, {{"fac_tip", "31022041234567"}}));
    f.line("strfacl", "2024", "000042", "002", PrintingFixture::article("VIS", 2, 10, "1", 5.5));
    // A tips code that is not all digits.
    f.line("strfacl", "2024", "000042", "003",
           PrintingFixture::unit("24000008", "ALLO-1", 1, 300, {{"fac_tip", "T12AB"}}));
    f.settings.setValue("towns/KA", "MARSEILLE");
    // The prefix comes from the towns/<installation> setting. KB has none, so it is empty.
    EXPECT_EQ(placePrefix("KA", f.settings), "MARSEILLE le, ");
    EXPECT_EQ(placePrefix("KB", f.settings), "");
    DocumentSource s = source();
    const QString rec =
        print(*findInvoiceExtract(s, "000042").extract, placePrefix("KA", f.settings));
    // Unlike the document goldens, the recording is stored as printed, not compacted.
    testing::expectGoldenFile("printing/golden", "extrait_facture", rec);
    EXPECT_TRUE(rec.contains("\"EXTRAIT DE FACTURE : 000042/001\""));
    EXPECT_TRUE(rec.contains("\"EXTRAIT DE FACTURE : 000042/002\""));
    // 1234.5 printed with two decimals and two blanks before the euro sign.
    EXPECT_TRUE(rec.contains("\"1234.50  €\"")) << rec.toStdString();
    EXPECT_TRUE(rec.contains("\"MARSEILLE le, 15/03/2024\""));
    EXPECT_TRUE(rec.contains("\"Commande :  du 10/03/2024\""));
    EXPECT_TRUE(rec.contains("\"TIGE FEMORALE\""));  // the label trimmed
}

}  // namespace
}  // namespace borvex::printing
