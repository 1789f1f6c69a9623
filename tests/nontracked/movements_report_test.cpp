/*
 * Tests the stock-movement report in three parts: validating the selection criteria, turning them
 * into a list query whose rows and sort columns are checked, and printing the four layouts through
 * a recording print backend, with the output compared against golden files. ReportFixture seeds
 * six movements for three references. Its refs() helper runs listQuery and reduces each row to
 * "reference:kind". Its printed() helper captures the whole printed document under a fixed decimal
 * symbol and clock. Pagination is checked apart, by counting page markers and reading the y
 * coordinates of detail lines in the recorded text.
 */
#include "nontracked/movements_report.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "fixtures/golden.h"
#include "nontracked_fixture.h"
#include "platform/print/recording_backend.h"
#include "platform/text/format_patterns.h"

namespace borvex::stock::movements {
namespace {

using testing::NonTrackedFixture;

// checkSelection stops at the first failing rule and names the control to focus. A date mask left
// as "__/__/____" counts as empty, while a partly typed one is refused. The case across a year
// shows that dates are compared as calendar dates: as text, "31/12/2023" sorts after "02/01/2024"
// and would pass, but it is refused.
TEST(MovementSelection, ChecksInOrder) {
    const struct {
        const char* what;
        ReportSelection s;
        const char* message;
        const char* focus;
    } cases[] = {
        {"defaults", {}, "", ""},
        {"one reference without it",
         {0, "xx", "__/__/____", true, ""},
         "Veuillez saisir une référence",
         "txtselref"},
        {"start half typed",
         {0, "12/__/____", "__/__/____", false, ""},
         "date début non valide",
         "Mskdeb"},
        {"end not a day",
         {0, "__/__/____", "31/04/2024", false, ""},
         "date fin non valide",
         "Mskfin"},
        {"end before start",
         {0, "02/05/2024", "01/05/2024", false, ""},
         "date fin < date début",
         "Mskdeb"},
        {"end before start across a year",
         {0, "02/01/2024", "31/12/2023", false, ""},
         "date fin < date début",
         "Mskdeb"},
        {"same day", {2, "02/05/2024", "02/05/2024", true, "VISK"}, "", ""},
    };
    for (const auto& c : cases) {
        const std::optional<Refusal> r = checkSelection(c.s);
        // No refusal is compared as an empty message and an empty focus, so the accepting cases
        // give "" for both.
        EXPECT_EQ(r ? r->message : QString(), QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(r ? r->focus : QString(), QString(c.focus)) << c.what;
    }
}

// Movements of three articles (one unknown), in May and June 2024.
struct ReportFixture : NonTrackedFixture {
    // Every row also stores tri_stk, built by text::toSortKey from its date, because the date
    // filters and the Date sort work on that key. The lowercase "e" row and the INCONNU reference,
    // which has no article, feed the kind filter and the unknown-reference label checked below.
    ReportFixture() {
        const struct {
            const char *ref, *date, *kind;
            double qte, pri;
            const char* com;
        } rows[] = {
            {"VISK", "02/05/2024", "I", 10, 2, "inventaire de mai"},
            {"VISK", "10/05/2024", "E", 5, 3, "commande 12"},
            {"VISK", "20/05/2024", "S", 4, 3, ""},
            {"GANT", "03/05/2024", "E", 100, 0.125, "boîte de 100"},
            {"GANT", "04/06/2024", "e", 1, 1, "saisie en minuscule"},
            {"INCONNU", "15/05/2024", "S", 5, 12.5, "référence supprimée"},
        };
        for (const auto& r : rows)
            db().exec(
                "INSERT INTO strmvtstk (ref_stk, dat_stk, tri_stk, eta_stk, qte_stk, "
                "pri_stk, com_stk, memo_stk) VALUES (?, ?, ?, ?, ?, ?, ?, 'long')",
                {r.ref, r.date, text::toSortKey(r.date), r.kind, r.qte, r.pri, r.com});
    }
    // Keeps the rows in query order, so one comparison checks both the filter and the ordering.
    QStringList refs(const MovementQuery& q) {
        const ListQuery l = listQuery(q);
        QStringList out;
        for (const db::Record& r : db().select(l.sql, l.params))
            out << r.text("ref_stk") + ":" + r.text("eta_stk");
        return out;
    }
    // The scoped number symbol and clock last only for this call, which keeps the figures and the
    // 09:05 edition time stable for the golden files. The recording backend appends each finished
    // document to out.
    QString printed(const MovementQuery& q, ReportLayout layout) {
        text::ScopedNumberSymbols point('.');
        text::ScopedTime now(QTime(9, 5));
        QString out;
        print::Printer p(std::make_unique<print::RecordingBackend>(
                             [&](const QString& document) { out += document; }),
                         {}, QStringLiteral("Mouvements de stock"));
        printReport(p, db(), q, layout);
        // printReport must leave no document open on the printer once it returns.
        EXPECT_FALSE(p.documentOpen());
        return out;
    }
};

// The expected lists show the default order: by reference, then by date. GANT:e follows GANT:E
// because its date is later. The start and end bounds both include their own day: "from a day"
// keeps the INCONNU row of that very day. Kind index 1 selects inventories, 2 entries (the
// lowercase e included) and 3 exits.
TEST(MovementSelection, QueryOfTheCriteria) {
    ReportFixture t;
    const struct {
        const char* what;
        ReportSelection s;
        QStringList rows;
    } cases[] = {
        {"everything by reference and date",
         {},
         {"GANT:E", "GANT:e", "INCONNU:S", "VISK:I", "VISK:E", "VISK:S"}},
        {"from a day",
         {0, "15/05/2024", "__/__/____", false, ""},
         {"GANT:e", "INCONNU:S", "VISK:S"}},
        {"up to a day included", {0, "__/__/____", "03/05/2024", false, ""}, {"GANT:E", "VISK:I"}},
        {"one day", {0, "10/05/2024", "10/05/2024", false, ""}, {"VISK:E"}},
        {"inventories", {1, "__/__/____", "__/__/____", false, ""}, {"VISK:I"}},
        {"entries", {2, "__/__/____", "__/__/____", false, ""}, {"GANT:E", "GANT:e", "VISK:E"}},
        {"exits of one reference", {3, "__/__/____", "__/__/____", true, "VISK"}, {"VISK:S"}},
        {"a reference and dates", {0, "01/05/2024", "31/05/2024", true, "GANT"}, {"GANT:E"}},
    };
    for (const auto& c : cases) EXPECT_EQ(t.refs(selectionQuery(c.s)), c.rows) << c.what;

    // Column sorts: "Date" by the sort key, the long comment refused.
    MovementQuery q = selectionQuery({});
    // Column 5 sorts on tri_stk, so the rows come out in calendar order. Sorting on the dd/mm/yyyy
    // text would have put the 04/06 row third, right after 03/05.
    q.orderBy = *sortField(5);
    EXPECT_EQ(t.refs(q),
              (QStringList{"VISK:I", "GANT:E", "VISK:E", "INCONNU:S", "VISK:S", "GANT:e"}));
    const struct {
        int column;
        const char* field;
    } sorts[] = {{0, "ref_stk"}, {1, "eta_stk"}, {2, "qte_stk"}, {3, "pri_stk"}, {4, "tri_stk"},
                 {5, "tri_stk"}, {6, "com_stk"}, {7, ""},        {8, ""}};
    // Columns 4 and 5 share tri_stk. For 7 and 8, sortField returns no field, which value_or turns
    // into "".
    for (const auto& s : sorts) EXPECT_EQ(sortField(s.column).value_or(""), s.field) << s.column;
}

// The totals are sums of quantities, with quantity × price in brackets for the valued layouts.
// Global entries: 5 + 100 = 105, valued 5 × 3 + 100 × 0.125 = 27.50. Global exits: 4 + 5 = 9,
// valued 4 × 3 + 5 × 12.5 = 74.50. The final figure is inventory + entries − exits: 10 + 105 − 9 =
// 106 and 20 + 27.50 − 74.50 = −27.00.
TEST(MovementReport, FourLayoutsAsGoldenFiles) {
    ReportFixture t;
    const struct {
        ReportLayout layout;
        const char* golden;
        QStringList totals;  // the figures of the last totals block
    } cases[] = {
        {ReportLayout::QuantityByReference, "mvt_qte_ref", {"10.00", "5.00", "4.00", "11.00"}},
        {ReportLayout::QuantityGlobal, "mvt_qte_glo", {"10.00", "105.00", "9.00", "106.00"}},
        {ReportLayout::ValuedByReference,
         "mvt_val_ref",
         {"10.00 (20.00)", "5.00 (15.00)", "4.00 (12.00)", "11.00 (23.00)"}},
        {ReportLayout::ValuedGlobal,
         "mvt_val_glo",
         {"10.00 (20.00)", "105.00 (27.50)", "9.00 (74.50)", "106.00 (-27.00)"}},
    };
    for (const auto& c : cases) {
        const QString doc = t.printed(selectionQuery({}), c.layout);
        testing::expectGoldenFile("nontracked/golden", c.golden, doc);
        // Only the text after the last "TOTAUX" label is searched, so the figures must come from
        // the final block and not from an earlier reference's.
        const QString last = doc.mid(doc.lastIndexOf("\"TOTAUX\""));
        for (const QString& figure : c.totals)
            EXPECT_TRUE(last.contains("\"" + figure + "\""))
                << c.golden << " " << figure.toStdString();
        // INCONNU has no article, so its designation prints as this label in every layout.
        EXPECT_TRUE(doc.contains("\"Référence Inconnue\"")) << c.golden;
        EXPECT_TRUE(doc.contains("\"Edition du : 15/06/2024 à 09:05  /  Page : 1\"")) << c.golden;
    }
    // Only exits: the final figure is minus the exits.
    const QString exits =
        t.printed(selectionQuery({3, "__/__/____", "__/__/____", true, "INCONNU"}),
                  ReportLayout::ValuedGlobal);
    // With exits only, nothing is added: 5 exits at 12.5 end at −5 and −(5 × 12.5) = −62.50.
    EXPECT_TRUE(exits.contains("\"-5.00 (-62.50)\""));
    EXPECT_TRUE(t.printed(selectionQuery({3, "__/__/____", "__/__/____", true, "INCONNU"}),
                          ReportLayout::QuantityGlobal)
                    .contains("\"-5.00\""));
}

TEST(MovementReport, PagesOf66Lines) {
    NonTrackedFixture t;
    auto add = [&](const QString& ref, int n) {
        for (int i = 0; i < n; ++i)
            t.db().exec(
                "INSERT INTO strmvtstk (ref_stk, dat_stk, tri_stk, eta_stk, qte_stk, "
                "pri_stk) VALUES (?, '01/06/2024', '20240601', 'E', 1, 1)",
                {ref});
    };
    // No clock is fixed here, so these cases check layout positions and counts, not the edition
    // line.
    auto print = [&](ReportLayout layout) {
        QString out;
        print::Printer p(std::make_unique<print::RecordingBackend>(
            [&](const QString& document) { out += document; }));
        printReport(p, t.db(), selectionQuery({}), layout);
        return out;
    };
    // Counts the page markers that start a line in the recorded document.
    auto pages = [](const QString& doc) { return int(doc.count(QRegularExpression("\npage "))); };
    auto yOfLines = [](const QString& doc, const QString& ref) {
        QList<int> ys;
        // Matches the recorded text commands at x 200 whose last quoted argument is the reference,
        // and captures their y.
        const QRegularExpression line("text 200 (\\d+) \"\\S+\" 6 \"" + ref + "\"");
        for (auto m = line.globalMatch(doc); m.hasNext();) ys << m.next().captured(1).toInt();
        return ys;
    };
    add("VISK", 66);
    QString doc = print(ReportLayout::QuantityGlobal);
    EXPECT_EQ(pages(doc), 1);
    EXPECT_EQ(yOfLines(doc, "VISK").last(), 13900);  // the 66th line, 200 below 13700
    add("VISK", 1);
    doc = print(ReportLayout::QuantityGlobal);
    EXPECT_EQ(pages(doc), 2);
    EXPECT_EQ(yOfLines(doc, "VISK").last(), 900);  // the 67th heads the next page
    EXPECT_TRUE(doc.contains("Page : 2\""));

    // A group ending at the bottom prints its block there; the next reference starts a page,
    // and the last one leaves no page with a header alone.
    t.db().exec("DELETE FROM strmvtstk");
    // The 66 AAA lines fill page one; the single BBB line is what must move to page two.
    add("AAA", 66);
    add("BBB", 1);
    doc = print(ReportLayout::QuantityByReference);
    EXPECT_EQ(pages(doc), 2);
    EXPECT_EQ(yOfLines(doc, "BBB"), QList<int>{900});
    EXPECT_EQ(doc.count("\"TOTAUX\""), 2);

    // An empty selection prints the page header alone.
    t.db().exec("DELETE FROM strmvtstk");
    // With no rows there is no group, so no totals block is printed at all.
    doc = print(ReportLayout::ValuedByReference);
    EXPECT_EQ(pages(doc), 1);
    EXPECT_FALSE(doc.contains("TOTAUX"));
}

}  // namespace
}  // namespace borvex::stock::movements
