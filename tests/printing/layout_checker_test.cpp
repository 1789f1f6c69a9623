// The reader's checks over small recordings: each fault the paper showed is found, a clean page
// gives none.
#include "layout_checker.h"

#include <gtest/gtest.h>

namespace borvex::testing {
namespace {

// Feeds hand-written recordings of pages to layoutFaults and checks what it reports. Each
// recording is a "document" header, pages of text, line, barcode and picture items, then "end".
// The tests check that the joined list of faults holds an expected fragment, or is empty for a
// clean page. page() and document() build those recordings around a ruled table, and the last test
// checks that expandedRecording turns the compact golden form back into full lines. kFooter is the
// footer text the expectations are told to look for, matching the bold text page() prints at
// 2400,15000.
const QString kFooter = QStringLiteral("SOCIETE TEST");

// A page of a ruled table (marks at 0, 9400, 10100, 10500) with its number and footer, and the
// rows given.
QString page(int number, const QString& rows) {
    // Rows come after the marks and before the page number and footer, so the sub-header cases
    // show that a trailing number and footer do not count as items following a sub-header.
    QString p = QStringLiteral("page %1 portrait\n").arg(number);
    // Each mark is a "|" text on Y 6000, the Y the row cases reuse: a text at 10100,6000 sits on
    // the third mark, and one at 6300 sits below all of them.
    for (const int x : {0, 9400, 10100, 10500})
        p += QStringLiteral("text %1 6000 \"Arial Narrow\" 8 \"|\"\n").arg(x);
    p += rows;
    // The one page number of a clean page; adding another "Page : 1" row makes the count 2, which
    // the "two page numbers" case expects.
    p += QStringLiteral("text 10000 12700 \"Arial Narrow\" 8 \"Page : %1\"\n").arg(number);
    p += QStringLiteral("text 2400 15000 \"Arial Narrow\" 8 B \"SOCIETE TEST\"\n");
    return p;
}

// Wraps the pages in a one-copy, non-duplex header and the closing "end" line the reader expects.
QString document(const QString& pages) {
    return QStringLiteral("document \"d\" copies=1 duplex=0\n") + pages + QStringLiteral("end\n");
}

// A page 2 with text but no number reports "0 page numbers", while a page 2 holding only a picture
// reports nothing.
TEST(LayoutChecker, FindsWhatTheReaderSees) {
    struct Case {
        const char* what;
        QString recording;
        const char* fault;  // part of the fault expected; empty: none
    };
    const Case cases[] = {
        {"clean", document(page(1, "text 9600 6000 \"Arial Narrow\" 8 \"1500.00\"\n")), ""},
        {"discount on its rule",
         document(page(1, "text 10100 6000 \"Arial Narrow\" 8 \"- 283.68\"\n")),
         "\"- 283.68\" at 10100,6000 crossed by a rule at X 10"},
        {"a rule below the row does not cross it",
         document(page(1, "text 10100 6300 \"Arial Narrow\" 8 \"- 283.68\"\n")), ""},
        {"struck by a rule",
         document(page(1,
                       "text 5900 13400 \"Arial Narrow\" 8 \"Port Exo : 12.00\"\n"
                       "line 0 13500 9000 13500 w=1\n")),
         "struck by a rule at Y 13500"},
        {"two page numbers",
         document(page(1, "text 10000 12500 \"Arial Narrow\" 9 \"Page : 1\"\n")), "2 page numbers"},
        {"a page without its number and footer",
         document(page(1, "") + "page 2 portrait\ntext 0 13200 \"Arial Narrow\" 8 \"Code TVA\"\n"),
         "page 2: 0 page numbers"},
        {"footer over a table row",
         document(page(1, "text 2500 15000 \"Arial Narrow\" 8 \"17.64\"\n")), "overlaps"},
        {"past the page's edge",
         document(page(1, "text 11000 9000 \"Arial Narrow\" 9 \"1500.00 TTC\"\n")),
         "leaves the page"},
        {"a rule past the page's edge",
         document(page(1, "text 5500 1000 \"Arial Narrow\" 9 \"" + QString(80, '_') + "\"\n")),
         "a rule from 5497"},
        {"a column beside the table at the page's edge",
         document(page(1, "text 11000 6000 \"Arial Narrow\" 8 \"1500.00\"\n")),
         "outside its table"},
        {"sub-header last on its page",
         document(page(1, "text 100 12200 \"Arial Narrow\" 8 \"Bon de Livraison N° 000050\"\n")),
         "is the last item of the page"},
        {"sub-header followed only by the page's end",
         document(page(1,
                       "text 100 11600 \"Arial Narrow\" 8 \"Bon de Livraison N° 000061\"\n"
                       "text 9500 13300 \"Arial Narrow\" 9 \"Report : 6636.00 EUR\"\n")),
         "is the last item of the page"},
        {"sub-header with its line",
         document(page(1,
                       "text 100 11600 \"Arial Narrow\" 8 \"Bon de Livraison N° 000050\"\n"
                       "text 100 12100 \"Arial Narrow\" 8 \"24020011\"\n")),
         ""},
        {"a date under a bar code",
         document(page(1,
                       "barcode 5800 9000 1800 268 m=90 \"3104411\"\n"
                       "text 4800 9100 \"Arial Narrow\" 8 \"Date Prélèvement : 02/04/2024\"\n")),
         "\"Date Prélèvement : 02/04/2024\" at 4800,9100 covered by a bar code at 5800,9000"},
        {"a bar code's label under it, the row above it and a text left of it",
         document(page(1,
                       "barcode 5800 9000 1800 268 m=90 \"3104411\"\n"
                       "text 5744 9500 \"Arial Narrow\" 7 \"VIS CORTICALE\"\n"
                       "text 4800 8800 \"Arial Narrow\" 8 \"Date Prélèvement : 02/04/2024\"\n"
                       "text 1200 9000 \"Arial Narrow\" 8 \"Prothèse PTH-01\"\n")),
         ""},
        {"a back page is only a picture",
         document(page(1, "") + "page 2 portrait\npicture 0 0 11000 15000\n"), ""},
    };
    // Each case gets fresh expectations with only the footer set, and its faults are joined with
    // newlines so a fragment can be found anywhere in the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutExpectations expect;
        expect.footer = kFooter;
        const QString faults = layoutFaults(c.recording, expect).join('\n');
        // An empty expected fault means the page must be clean; either way the full fault list is
        // printed on failure.
        if (QString(c.fault).isEmpty())
            EXPECT_TRUE(faults.isEmpty()) << faults.toStdString();
        else
            EXPECT_TRUE(faults.contains(QString::fromUtf8(c.fault))) << faults.toStdString();
    }
}

// The reports' rules: bars inside a text of a character-ruled line, drawn frames a text must not
// stand on.
TEST(LayoutChecker, FindsTextsOnTheRulesOfReports) {
    // A Courier page with a bold "Page : " head at 10000,0, a drawn box from 0,500 to 11000,10000,
    // and a vertical line at X 6000 inside it: the drawn rules the cases' texts must stay off.
    const QString top = QStringLiteral(
        "document \"d\" copies=1 duplex=0\npage 1 portrait\n"
        "text 10000 0 \"Courier New\" 8 B \"Page : \"\nbox 0 500 11000 10000 w=1\n"
        "line 6000 500 6000 10000 w=1\n");
    // The rate case moves "1|" from 8400 to 8328, 72 to the left, to clear the crossing. The
    // figure case moves "30.00" from 5520 to 5480, 40 to the left, so it no longer ends on the
    // rule at X 6000.
    const struct {
        const char* what;
        const char* rows;
        const char* fault;  // empty: none
    } cases[] = {
        {"a rate run into the bar before it",
         "text 8400 1500 \"Courier New\" 8 \"1|\"\ntext 8520 1500 \"Courier New\" 8 \"10.00%|\"\n",
         "\"10.00%\" at 8520,1500 crossed by a rule at X 8544"},
        {"a rate clear of it",
         "text 8328 1500 \"Courier New\" 8 \"1|\"\ntext 8520 1500 \"Courier New\" 8 \"10.00%|\"\n",
         ""},
        {"a head on the frame's side", "text 0 800 \"Courier New\" 8 B \"Code et Nom     \"\n",
         "on a rule at X 1"},
        {"a figure ending on a rule", "text 5520 1300 \"Courier New\" 8 \"30.00\"\n",
         "on a rule at X 6000"},
        {"a figure 40 before it", "text 5480 1300 \"Courier New\" 8 \"30.00\"\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutExpectations expect;
        // The page number is matched by this pattern instead of the default one, so the bold "Page
        // : " head counts as the page's number.
        expect.pageNumber.setPattern(QStringLiteral("^Page : "));
        // Turns on the check of texts against the drawn box and line, not only against "|" marks.
        expect.clearOfDrawnRules = true;
        const QString faults =
            layoutFaults(top + QString::fromUtf8(c.rows) + "end\n", expect).join('\n');
        if (QString(c.fault).isEmpty())
            EXPECT_TRUE(faults.isEmpty()) << faults.toStdString();
        else
            EXPECT_TRUE(faults.contains(QString::fromUtf8(c.fault))) << faults.toStdString();
    }
}

// In the compact form, "marks Y font size: x1 x2" stands for one "|" text at each X on that Y. A
// quoted "_" followed by x12 stands for the character repeated twelve times; the expansion keeps
// the order of the lines.
TEST(LayoutChecker, GoldenFormReadsBackAsTheRecording) {
    const QString compact = QStringLiteral(
        "page 1 portrait\nmarks 6000 \"Arial Narrow\" 8: 0 10100\ntext 0 6200 \"Arial Narrow\" 8 "
        "\"_\"x12\n");
    EXPECT_EQ(expandedRecording(compact),
              QStringLiteral("page 1 portrait\ntext 0 6000 \"Arial Narrow\" 8 \"|\"\n"
                             "text 10100 6000 \"Arial Narrow\" 8 \"|\"\n"
                             "text 0 6200 \"Arial Narrow\" 8 \"____________\"\n"));
}

}  // namespace
}  // namespace borvex::testing
