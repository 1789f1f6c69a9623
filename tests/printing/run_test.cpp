// The print run without the window: which documents a range prints and in which order, each read
// by its own key; the type written per document; copies; line kinds and sub-headers that hold on
// unusual rows; the factoring mark; the page frame's limits.
#include <gtest/gtest.h>

#include "documents.h"
#include "platform/db/query_plan.h"

namespace borvex::printing {
namespace {

using testing::PrintingFixture;

// The titles printed, in order ("FACTURE N° 000001 du 15/03/2023").
QStringList titles(const QString& recording) {
    static const QRegularExpression title(
        QStringLiteral("\"((?:FACTURE|AVOIR|BON DE LIVRAISON|BON DE CONSIGNATION|AVOIR/BON "
                       "CONSIGNATION) N° \\d+ du [^\"]*)\""));
    QStringList out;
    for (auto it = title.globalMatch(recording); it.hasNext();) {
        const QString t = it.next().captured(1);
        if (out.isEmpty() || out.last() != t) out << t;
    }
    return out;
}

// A renumbered series: the 2024 numbers start again from 1.
void renumberedSeries(PrintingFixture& f) {
    for (const char* year : {"2023", "2024"}) {
        for (const char* number : {"000001", "000002"}) {
            f.header("strface", year, number);
            f.line(
                "strfacl", year, number, "001",
                PrintingFixture::article(QString("REF-%1-%2").arg(year, number), 1, 10, "1", 5.5));
        }
    }
    f.header("strface", "2024", "000003");
}

TEST(Range, EveryDocumentOfTheRangeByItsOwnKey) {
    PrintingFixture f;
    renumberedSeries(f);
    const QString text = f.runLayout(PrintingFixture::Layout::Standard2, "FAC",
                                     PrintingFixture::range("000001", "000002"));
    EXPECT_EQ(titles(text),
              QStringList({"FACTURE N° 000001 du 15/03/2023", "FACTURE N° 000002 du 15/03/2023",
                           "FACTURE N° 000001 du 15/03/2024", "FACTURE N° 000002 du 15/03/2024"}));
    // Each document prints its own lines, never those of its namesake of the other year.
    const QStringList pages = text.split(QRegularExpression("\npage \\d+"));
    ASSERT_EQ(pages.size(), 5);
    for (int i = 1; i <= 4; ++i) {
        const QString year = i <= 2 ? "2023" : "2024";
        const QString number = i % 2 ? "000001" : "000002";
        EXPECT_TRUE(pages[i].contains("REF-" + year + "-" + number)) << i;
        EXPECT_EQ(pages[i].count("\"REF-"), 1) << i;
    }
    // Stored per document.
    EXPECT_DOUBLE_EQ(f.headerRow("strface", "2023", "000001").number("fac_ttc"), 10.55);
    EXPECT_DOUBLE_EQ(f.headerRow("strface", "2024", "000001").number("fac_ttc"), 10.55);
}

TEST(Range, FirstNumberMissingAndGapsInside) {
    PrintingFixture f;
    for (const char* number : {"000005", "000006", "000008", "000010"})
        f.header("strface", "2024", number);
    EXPECT_EQ(titles(f.runLayout(PrintingFixture::Layout::Standard2, "FAC",
                                 PrintingFixture::range("000004", "000009"))),
              QStringList({"FACTURE N° 000005 du 15/03/2024", "FACTURE N° 000006 du 15/03/2024",
                           "FACTURE N° 000008 du 15/03/2024"}));
    // Nothing in the range: nothing printed, no job.
    EXPECT_TRUE(f.runLayout(PrintingFixture::Layout::Standard2, "FAC",
                            PrintingFixture::range("000011", "000020"))
                    .isEmpty());
}

TEST(Range, TheDocumentAnEntryAsksForByItsYearAndNumber) {
    PrintingFixture f;
    renumberedSeries(f);
    struct Case {
        const char* year;  // "" not given
        QStringList printed;
    };
    const Case cases[] = {
        {"2023", {"FACTURE N° 000002 du 15/03/2023"}},
        {"2024", {"FACTURE N° 000002 du 15/03/2024"}},
        {"", {"FACTURE N° 000002 du 15/03/2024"}},  // the newest of the number
        {"2022", {}},                               // no such document: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        RunOptions o = PrintingFixture::range("000002", "000002");
        o.enteredOnly = true;
        o.year = c.year;
        const QString text = f.runLayout(PrintingFixture::Layout::Standard1, "FAC", o);
        EXPECT_EQ(titles(text), c.printed);
        if (!c.printed.isEmpty())
            EXPECT_TRUE(text.contains(QString("REF-%1-000002").arg(c.year[0] ? c.year : "2024")));
    }
}

TEST(Range, IsAnIndexedQuery) {
    PrintingFixture f;
    DocumentSource source(f.db(), sales::tablesOf(sales::DocKind::Invoice));
    const QString plan = db::queryPlan(f.db(), source.rangeQuery(), {"000001", "000009", "ENT"});
    EXPECT_TRUE(plan.contains("USING INDEX")) << plan.toStdString();
    EXPECT_TRUE(plan.contains("fac_no")) << plan.toStdString();
}

TEST(Run, TypeFollowsTheSignsAndStaysForADocumentWithoutLines) {
    PrintingFixture f;
    f.header("strface", "2024", "000001");
    f.line("strfacl", "2024", "000001", "001", PrintingFixture::article("A", 1, 10, "1", 5.5));
    testing::docs::creditNote(f, "000002");
    f.header("strface", "2024", "000003");  // no lines: keeps the type of the one before
    f.line("strfacl", "2024", "000003", "000", {{"fac_ref", "X"}});
    const QString text = f.runLayout(PrintingFixture::Layout::Standard2, "FAC",
                                     PrintingFixture::range("000001", "000003"));
    EXPECT_EQ(titles(text),
              QStringList({"FACTURE N° 000001 du 15/03/2024", "AVOIR N° 000002 du 15/03/2024",
                           "AVOIR N° 000003 du 15/03/2024"}));
    EXPECT_EQ(f.state.type_doc, "AVO");
    EXPECT_EQ(f.state.num_edt, "000003");
    // Consignment slips: CSG, or AVG by the signs.
    testing::docs::consignments(f);
    f.runLayout(PrintingFixture::Layout::Standard1, "CSG",
                PrintingFixture::range("000302", "000302"));
    EXPECT_EQ(f.state.type_doc, "AVG");
}

TEST(Run, CopiesOfEachKind) {
    PrintingFixture f;
    testing::docs::deliveryNote(f);
    testing::docs::deliveryNote(f, "000205");
    RunOptions o = PrintingFixture::range("000201", "000205");
    o.valued = kNotValued;
    o.deliveryCopies = 1;
    o.proformaCopies = 1;
    o.ordinaryCopies = 0;
    RunResult r;
    const QString text = f.runLayout(PrintingFixture::Layout::Standard2, "LIV", o, &r);
    EXPECT_EQ(r.documents, 2);
    EXPECT_EQ(r.copies, 4);
    // Per document: one copy without prices, then, on a new page, one with its totals box.
    EXPECT_EQ(text.count("\"NET A PAYER\""), 2);
    EXPECT_EQ(text.count("\"BON DE LIVRAISON N° 000201"), 2);
    EXPECT_EQ(text.count("\npage "), 4);
    o.deliveryCopies = o.proformaCopies = o.ordinaryCopies = 0;
    EXPECT_TRUE(f.runLayout(PrintingFixture::Layout::Standard2, "LIV", o, &r).isEmpty());
    EXPECT_EQ(r.documents, 2);
}

TEST(Lines, NullReferenceDesignationPrintsOnceAndThePassGoesOn) {
    for (const auto layout :
         {PrintingFixture::Layout::Standard2, PrintingFixture::Layout::Standard1}) {
        PrintingFixture f;
        f.header("strface", "2024", "000001");
        f.line("strfacl", "2024", "000001", "001",
               {{"fac_ref", QVariant()},
                {"fac_li1", "Note libre"},
                {"fac_qte", QVariant()},
                {"fac_remx", QVariant()}});
        f.line("strfacl", "2024", "000001", "002", PrintingFixture::article("A", 1, 10, "1", 5.5));
        const QString text = f.runLayout(layout, "FAC", PrintingFixture::range("000001", "000001"));
        EXPECT_EQ(text.count("\"Note libre\""), 1);
        EXPECT_EQ(text.count("\"Article A\""), 1);
    }
}

TEST(Lines, CodeTexts) {
    const struct {
        const char* stored;
        bool hide;
        const char* printed;  // "" for nothing
    } cases[] = {
        {"3102204", false, "LPP : 3102204"},
        {"31022043102210", false, "LPP : 3102204/3102210"},
        {"310220431022103102227", false, "LPP : 3102204 / 3102210 / 3102227"},
        {"31022043", false, "LPP : 3102204/3"},
        {"T-OLD", false, "Code TIPS : T-OLD"},
        {" 12 34 ", false, "Code TIPS :  12 34 "},
        {"   ", false, "LPP : "},
        {"NON SOUMIS", false, "Code TIPS : NON SOUMIS"},
        {"NON SOUMIS", true, ""},
        {" NSOUMIS", true, ""},
    };
    struct Probe : Layout2 {
        using Layout2::codeText;
    };
    for (const auto& c : cases)
        EXPECT_EQ(Probe::codeText(c.stored, c.hide).value_or(""), c.printed) << c.stored;
}

TEST(Lines, NoteSubHeadersFoundByTheLinesNoteNumber) {
    PrintingFixture f;
    testing::docs::invoiceWithTwoNotes(f);
    // A line typed into the document after the notes' lines, and a line of a note without its
    // header row: no sub-header of another note, nothing out of place.
    f.line("strfacl", "2024", "000103", "007", PrintingFixture::article("LAST", 1, 1, "1", 5.5));
    f.line("strfacl", "2024", "000103", "008",
           PrintingFixture::article("ORPHAN", 1, 1, "1", 5.5, {{"fac_nbl", "000099"}}));
    f.header("strface", "2024", "000104");  // the next document of the table
    f.header("strface", "2024", "000104", "F01", {{"fac_blv", "000060"}});
    const QString text = f.runLayout(PrintingFixture::Layout::Standard2, "FAC",
                                     PrintingFixture::range("000103", "000104"));
    EXPECT_EQ(text.count("Bon de Livraison N° 000050 du 02/03/2024"), 1);
    EXPECT_EQ(text.count("Bon de Livraison N° 000051 du 05/03/2024"), 1);
    EXPECT_FALSE(text.contains("Bon de Livraison N° 000060"));
    EXPECT_EQ(text.count("\"Article ORPHAN\""), 1);
    // A credit note never gets sub-headers.
    f.db().exec("UPDATE strfacl SET fac_qte = -1 WHERE fac_no = '000103' AND fac_lg = '007'");
    EXPECT_FALSE(f.runLayout(PrintingFixture::Layout::Standard2, "FAC",
                             PrintingFixture::range("000103", "000103"))
                     .contains("Bon de Livraison N°"));
}

TEST(Header, FactoringMarkOfKmInvoices) {
    const struct {
        const char* stored;  // fac_clm before ("" for Null)
        const char* choice;  // the factoring box
        const char* typeDoc;
        QVariant after;
    } cases[] = {
        {"N", "O", "FAC", "O"}, {"O", "N", "FAC", "N"}, {"N", "X", "FAC", "N"},
        {"Z", "O", "FAC", "Z"}, {"T", "N", "FAC", "T"}, {"", "O", "FAC", QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + c.choice);
        PrintingFixture f("KM");
        f.header("strface", "2024", "000001", "ENT",
                 {{"fac_clm", *c.stored ? QVariant(c.stored) : QVariant()}});
        RunOptions o = PrintingFixture::range("000001", "000001");
        o.factoring = c.choice;
        const QString text = f.runLayout(PrintingFixture::Layout::Standard2, c.typeDoc, o);
        EXPECT_EQ(f.headerRow("strface", "2024", "000001").value("fac_clm"), c.after);
        EXPECT_EQ(text.contains("text 5500 1000 "), QString(c.choice) == "O");
    }
}

TEST(Frame, LineStartingAtTheLimitStaysOnItsPage) {
    // Two plain note sub-headers bring the lines on the 250-twip grid through 12500: line 12
    // starts there and stays on page 1 (its closing rule no longer fits); line 13 starts at
    // 12750 and goes to page 2, under a full header, without repeating the note's sub-header.
    PrintingFixture f;
    f.header("strface", "2024", "000001");
    const QVariantMap plainNote{{"fac_refc", ""}, {"fac_datc", ""}, {"fac_pat", ""}};
    QVariantMap note = plainNote;
    note["fac_blv"] = "000050";
    f.header("strface", "2024", "000001", "F01", note);
    note["fac_blv"] = "000051";
    f.header("strface", "2024", "000001", "F02", note);
    for (int i = 1; i <= 13; ++i)
        f.line("strfacl", "2024", "000001", QString("%1").arg(i, 3, 10, QChar('0')),
               PrintingFixture::article(QString("L%1").arg(i), 1, 1, "1", 5.5,
                                        {{"fac_nbl", i == 1 ? "000050" : "000051"}}));
    const QString text = f.runLayout(PrintingFixture::Layout::Standard2, "FAC",
                                     PrintingFixture::range("000001", "000001"));
    const QStringList pages = text.split(QRegularExpression("\npage \\d+"));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[1].contains("text 1200 12750 \"Arial Narrow\" 8 \"Article L12\""));
    // Past the limit the item gets no closing rule: the one rule there is the page end's.
    EXPECT_EQ(pages[1].count("text 0 12950 "), 1);
    EXPECT_TRUE(pages[1].contains("text 10000 13150 \"Arial Narrow\" 9 \"Page : 1\""));
    EXPECT_TRUE(pages[2].contains("\"Article L13\""));
    EXPECT_TRUE(pages[2].contains("\"FACTURE N° 000001 du 15/03/2024\""));
    EXPECT_FALSE(pages[2].contains("Bon de Livraison N°"));
}

// closeItem and the line prologue at the page limits.
struct Probe2 : Layout2 {
    using Layout2::Layout2;
    void closeAt(double y) {
        frame_.y = y;
        closeItem();
    }
};

TEST(Frame, ClosingRuleUpToTheLimit) {
    PrintingFixture f;
    QString recorded;
    print::Printer printer(
        std::make_unique<print::RecordingBackend>([&](const QString& t) { recorded += t; }));
    DocumentSource source(f.db(), sales::tablesOf(sales::DocKind::Invoice));
    PrintEnvironment env(f.state);
    Probe2 probe(source, printer, env);
    probe.closeAt(12500);
    EXPECT_DOUBLE_EQ(probe.frame().y, 12750);
    probe.closeAt(12501);  // past the limit: nothing, the next line changes the page
    EXPECT_DOUBLE_EQ(probe.frame().y, 12501);
    printer.endDoc();
    EXPECT_EQ(recorded.count(QString(155, '_')), 1);
    EXPECT_TRUE(recorded.contains("text 0 12700 ")) << recorded.toStdString();
    EXPECT_EQ(recorded.count("\"|\""), 18);  // the marks of the rule's row, at 12600 and 12700
}

TEST(Frame, RuleMarksOfARow) {
    PrintingFixture f;
    QString recorded;
    print::Printer printer(
        std::make_unique<print::RecordingBackend>([&](const QString& t) { recorded += t; }));
    PageFrame frame(printer);
    frame.setColumns(Layout1::layoutSpec().columns);
    frame.y = 3000;
    frame.ruleMarks();
    EXPECT_DOUBLE_EQ(frame.y, 3050);
    printer.endDoc();
    EXPECT_EQ(recorded.count("\"|\""), 20);
    EXPECT_EQ(recorded.count(" 2900 "), 10);
    EXPECT_EQ(recorded.count(" 3000 "), 10);
}

}  // namespace
}  // namespace borvex::printing
