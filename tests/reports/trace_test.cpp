// The trace of one immatriculation: the look-up with its century rule, the six lists of
// document lines, the sales folder they are read from, and the window's three views.
#include <gtest/gtest.h>

#include <QPointer>

#include "reports/trace.h"
#include "reports_fixture.h"

namespace borvex::reports {
namespace {

using testing::child;
using testing::textOf;

// Each case pads an all-digit entry with leading zeros to eight characters, then picks the century
// by comparing the padded box's first two characters with "90" as text. For example, "1" becomes
// "00000001", and "00" sorts below "90", so the century is "20". "98000001" keeps its digits, and
// "98" is not below "90", so the century is "19".
TEST(TraceKey, CenturyByTheFirstTwoCharactersAsText) {
    const struct {
        const char* typed;
        const char* box;
        const char* century;
    } cases[] = {
        {"123456", "00123456", "20"},    // six digits gain two zeros
        {"89123456", "89123456", "20"},  // below "90"
        {"90123456", "90123456", "19"},
        {"98000001", "98000001", "19"},
        {"1", "00000001", "20"},
        {"AB12", "AB12", "19"},  // a text stays as typed; letters sort after "90"
        {"0", "00000000", "20"},
    };
    for (const auto& c : cases) {
        // Tags any failure with the typed input, so a failing row of the table can be found
        // without a debugger.
        SCOPED_TRACE(c.typed);
        const TraceKey k = traceKey(c.typed, UnitBase::Main);
        EXPECT_EQ(k.box, c.box);
        EXPECT_EQ(k.century, c.century);
    }
    // The twin looks a typed text up as it stands, always in the century "20".
    const TraceKey v = traceKey("98000001", UnitBase::Virtual);
    EXPECT_EQ(v.box, "98000001");
    EXPECT_EQ(v.century, "20");
    EXPECT_EQ(traceKey("123456", UnitBase::Virtual).box, "123456");
}

TEST(TraceLookUp, UnitDatabaseFirstThenArchive) {
    testing::ReportsContext t;
    // Without a database argument the unit goes to the main unit database. The next one exists
    // only in the archive, so its look-up has to fall through to it.
    t.addUnit("00123456", {{"pro_li1", "Vis corticale"}});
    t.addUnit(t.archive, "00123457", {{"pro_li1", "Plaque archivée"}});
    // Stored with pro_ann "19" to match the century that the key of "90000001" gives. The look-up
    // matches on century as well as on box.
    t.addUnit("90000001", {{"pro_li1", "Ancienne"}, {"pro_ann", "19"}});
    // Same immatriculation, other century: not the unit looked for.
    t.addUnit("00123458", {{"pro_li1", "Autre siècle"}, {"pro_ann", "19"}});

    // The typed "123456" is padded before the search, so the result carries the padded box and not
    // the typed text.
    UnitLookUp u = lookUpUnit(&t.main, &t.archive, "123456", UnitBase::Main);
    EXPECT_EQ(u.box, "00123456");
    EXPECT_EQ(u.where, UnitLookUp::Where::Units);
    EXPECT_EQ(u.label, "Vis corticale");
    u = lookUpUnit(&t.main, &t.archive, "123457", UnitBase::Main);
    EXPECT_EQ(u.where, UnitLookUp::Where::Archive);
    EXPECT_EQ(u.label, "Plaque archivée");
    EXPECT_EQ(lookUpUnit(&t.main, &t.archive, "90000001", UnitBase::Main).label, "Ancienne");
    // "123458" pads to "00123458" and gets century "20". The only unit with that box is stored
    // under "19", so nothing is found.
    EXPECT_EQ(lookUpUnit(&t.main, &t.archive, "123458", UnitBase::Main).where,
              UnitLookUp::Where::Nowhere);
    // Without an archive the look-up simply finds less.
    EXPECT_EQ(lookUpUnit(&t.main, nullptr, "123457", UnitBase::Main).where,
              UnitLookUp::Where::Nowhere);
    // A quote typed is a value like any other.
    EXPECT_EQ(lookUpUnit(&t.main, &t.archive, "O'12", UnitBase::Main).where,
              UnitLookUp::Where::Nowhere);
}

// The six lists are indexed 0 to 5. Here 0 holds the strbtrl lines, 1 the strlivl lines and 2 the
// strfacl lines of sales. List 3 gets none of these lines. Lists 4 and 5 hold the archive's
// strlivl and strfacl lines.
TEST(TraceLists, SixListsFromSalesAndArchiveByDocumentNumber) {
    testing::ReportsContext t;
    const QString imm = "00123456";
    t.addLine(t.sales, "strbtrl", "000012", imm, {{"fac_ref", "REF1"}});
    // "000003" is added after "000012" yet comes first in list 0, because each list is ordered by
    // document number.
    t.addLine(t.sales, "strbtrl", "000003", imm);
    t.addLine(t.sales, "strlivl", "000007", imm, {{"fac_qte", 1.0}});
    t.addLine(t.sales, "strfacl", "000020", imm, {{"fac_qte", 1.0}});
    t.addLine(t.sales, "strfacl", "000021", imm, {{"fac_qte", -1.0}});  // its credit note
    t.addLine(t.sales, "strcsgl", "000001", imm);                        // consignment: not traced
    // Same table as "000007" but another immatriculation, so list 1 must still hold only "000007".
    t.addLine(t.sales, "strlivl", "000008", "00999999");                 // another unit
    t.addLine(t.archive, "strlivl", "000002", imm);
    t.addLine(t.archive, "strfacl", "000001", imm);

    const Trace trace = traceImmatriculation(t.sales, &t.archive, imm);
    const auto numbers = [&](int list) {
        QStringList n;
        for (const db::Record& r : trace.lines[list]) n << r.text("fac_no");
        return n;
    };
    EXPECT_EQ(numbers(0), (QStringList{"000003", "000012"}));
    EXPECT_EQ(numbers(1), QStringList{"000007"});
    EXPECT_EQ(numbers(2), (QStringList{"000020", "000021"}));
    // The credit note stays a separate line with its negative quantity; it is not netted against
    // "000020".
    EXPECT_EQ(trace.lines[2][1].number("fac_qte"), -1.0);
    EXPECT_TRUE(numbers(3).isEmpty());
    EXPECT_EQ(numbers(4), QStringList{"000002"});
    EXPECT_EQ(numbers(5), QStringList{"000001"});

    // Without historic.mdb the archive lists are empty; an empty immatriculation finds the
    // lines without unit.
    t.addLine(t.sales, "strlivl", "000030", "");
    // A null archive is accepted: lists 4 and 5 come back empty instead of failing.
    const Trace none = traceImmatriculation(t.sales, nullptr, "");
    // Only "000030" matches, because the empty immatriculation selects only the lines whose unit
    // is empty.
    EXPECT_EQ(none.lines[1].size(), 1);
    EXPECT_TRUE(none.lines[4].isEmpty());
    // Two spaces separate the box from the label in the caption.
    EXPECT_EQ(traceCaption("00123456", "Vis"), "Suivi immatriculation : 00123456  Vis");
}

class TraceWindow : public ::testing::Test {
protected:
    // The twin window is opened by passing "T_traimmv" instead of this default.
    QWidget* open(const char* name = "T_traimm") { return t.open(name); }
    bool shown(QWidget* w, const char* name) { return child<QWidget>(w, name)->isVisible(); }
    // Counts the rows of the grid's query, whether or not the grid is shown.
    int rows(QWidget* w, const char* grid) {
        return child<ui::BoundGrid>(w, grid)->queryModel()->rowCount();
    }
    testing::ReportsContext t{"KA"};
};

TEST_F(TraceWindow, LooksUpAndTracesAUnit) {
    t.addUnit("00123456", {{"pro_li1", "Vis corticale"}});
    t.addLine(t.sales, "strbtrl", "000012", "00123456");
    t.addLine(t.sales, "strfacl", "000020", "00123456", {{"fac_pv", 12.5}});
    t.addLine(t.archive, "strlivl", "000002", "00123456");
    QWidget* w = open();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Tracabilité d'une immatriculation");
    EXPECT_EQ(testing::focusedName(), "txtimm");
    testing::type(w, "txtimm", "123456");
    testing::click(w, "Cmdvalide");  // the box is left first: its look-up runs
    // Leaving the box rewrote it to the padded form.
    EXPECT_EQ(textOf(w, "txtimm"), "00123456");
    EXPECT_EQ(textOf(w, "lblimm"), "Vis corticale");
    // The window title becomes the trace caption, with the unit's label.
    EXPECT_EQ(w->windowTitle(), "Suivi immatriculation : 00123456  Vis corticale");
    EXPECT_FALSE(shown(w, "Frame1"));
    EXPECT_TRUE(shown(w, "Frame3"));
    // Only the grids whose list received a line are expected to be shown. Counts are checked only
    // for those.
    const std::pair<const char*, int> expected[] = {{"DBGrid3", 1}, {"DBGrid4", 0}, {"DBGrid5", 0},
                                                    {"DBGrid6", 1}, {"DBGrid7", 1}, {"DBGrid8", 0}};
    for (const auto& [grid, count] : expected) {
        SCOPED_TRACE(grid);
        // A grid is shown exactly when its list has lines, so an empty list leaves its grid
        // hidden.
        EXPECT_EQ(shown(w, grid), count > 0);
        if (count > 0) EXPECT_EQ(rows(w, grid), count);
    }
}

TEST_F(TraceWindow, UnknownUnitAndListsOfBothDatabases) {
    t.addUnit("00000002", {{"pro_li1", "Deux"}});
    t.addUnit("00000001", {{"pro_li1", "Un"}, {"ref_art", "ZZ"}});
    t.addUnit(t.archive, "00000003", {{"pro_li1", "Trois"}, {"ref_art", "AA"}});
    QWidget* w = open();
    testing::type(w, "txtimm", "77");
    testing::tab();
    // In the main window an unknown immatriculation is written into the label. Compare the twin,
    // which shows a message instead.
    EXPECT_EQ(textOf(w, "lblimm"), kUnknownImmatriculation);

    // Cmdimm replaces the trace frame with the unit lists: DBGrid1 from the main database (two
    // units) and DBGrid2 from the archive (one unit).
    testing::click(w, "Cmdimm");
    EXPECT_FALSE(shown(w, "Frame1"));
    EXPECT_TRUE(shown(w, "DBGrid1"));
    EXPECT_TRUE(shown(w, "DBGrid2"));
    auto* units = child<ui::BoundGrid>(w, "DBGrid1");
    // "00000001" was added second but comes first, because the list is ordered by immatriculation.
    EXPECT_EQ(units->queryModel()->record(0).text("imm_art"), "00000001");  // key order
    EXPECT_EQ(rows(w, "DBGrid2"), 1);
    // Taking a unit from a list: no look-up, the list's label.
    emit units->rowActivated(1);
    EXPECT_EQ(textOf(w, "txtimm"), "00000002");
    EXPECT_EQ(textOf(w, "lblimm"), "Deux");
    // Choosing a unit closes the lists and returns to the entry frame.
    EXPECT_TRUE(shown(w, "Frame1"));
    EXPECT_FALSE(shown(w, "DBGrid1"));
}

TEST_F(TraceWindow, TwinReadsVirtualUnitsAndSaysWhenNoneIsFound) {
    // The virtual unit is stored under the unpadded "123456" with century "20", which is how the
    // twin's key finds it.
    t.addUnit(t.virt, "123456", {{"pro_ann", "20"}, {"pro_li1", "Virtuelle"}});
    QWidget* w = open("T_traimmv");
    ASSERT_TRUE(w && w->isVisible());
    testing::type(w, "txtimm", "123456");  // as typed, century "20"
    testing::tab();
    EXPECT_EQ(textOf(w, "lblimm"), "Virtuelle");
    testing::type(w, "txtimm", "99");
    testing::tab();
    // The twin reports an unknown immatriculation as a message and leaves the label as it was.
    EXPECT_EQ(t.messages.last(), kUnknownImmatriculation);
    EXPECT_EQ(textOf(w, "lblimm"), "Virtuelle");  // kept
    testing::click(w, "Cmdimm");
    EXPECT_TRUE(shown(w, "DBGrid1"));
    // The twin offers only the first list; DBGrid2 stays hidden.
    EXPECT_FALSE(shown(w, "DBGrid2"));
}

TEST_F(TraceWindow, MissingArchiveIsReportedOnceAndTheTraceGoesOn) {
    t.archive.close();
    ASSERT_TRUE(QFile::remove(t.dossier.dataFolder() + "historic.mdb"));
    t.addLine(t.sales, "strlivl", "000007", "00123456");
    QWidget* w = open();
    ASSERT_TRUE(w && w->isVisible());
    // The missing archive is reported once, while the window opens.
    ASSERT_EQ(t.messages.shown.size(), 1);
    EXPECT_TRUE(t.messages.shown[0].contains("historic.mdb"));
    testing::type(w, "txtimm", "123456");
    testing::click(w, "Cmdvalide");
    EXPECT_TRUE(shown(w, "DBGrid5"));
    EXPECT_FALSE(shown(w, "DBGrid6"));
    // Running a trace without the archive adds no further message.
    EXPECT_EQ(t.messages.shown.size(), 1);
}

// Without vente.mdb the window is not created at all, and exactly one message says so.
TEST_F(TraceWindow, WithoutItsUnitsOrSalesTheWindowIsNotShown) {
    t.sales.close();
    ASSERT_TRUE(QFile::remove(t.dossier.dataFolder() + "vente.mdb"));
    EXPECT_EQ(t.windows.open("T_traimm"), nullptr);
    EXPECT_EQ(t.messages.shown.size(), 1);
}

// KF with a user code keeps its sales databases in the user folder: the trace reads them there.
TEST(TraceFolders, SalesAndArchiveOfTheUserFolder) {
    testing::ReportsContext t("KF");
    const QString user = t.dossier.dataFolder() + "U1/";
    // The user folder gets copies of both databases. The line added next exists only in the user
    // folder's vente.mdb.
    ASSERT_TRUE(QDir().mkpath(user));
    for (const char* file : {"vente.mdb", "historic.mdb"})
        ASSERT_TRUE(QFile::copy(t.dossier.dataFolder() + file, user + file));
    db::Database userSales = db::Database::open(user, "vente.mdb");
    testing::ReportsContext::addLine(userSales, "strlivl", "000044", "00123456");
    // The user code and folder are set before the window opens, so the trace reads the sales and
    // archive from U1/.
    t.state.cod_uti = "U1";
    t.state.rep_uti = user;
    QWidget* w = t.open("T_traimm");
    ASSERT_TRUE(w);
    testing::type(w, "txtimm", "123456");
    testing::click(w, "Cmdvalide");
    auto* notes = child<ui::BoundGrid>(w, "DBGrid5");
    ASSERT_TRUE(notes->isVisible());
    // "000044" can only come from the user folder's copy, which proves where the trace read.
    EXPECT_EQ(notes->queryModel()->record(0).text("fac_no"), "000044");
}

}  // namespace
}  // namespace borvex::reports
