// Physical instrument sets: serials, assembly and completion, removal and deletion, and two
// workstations picking at once.
#include "sales/set_stock.h"

#include <gtest/gtest.h>

#include <QSet>
#include <thread>

#include "sets_fixture.h"

namespace borvex::sales {
namespace {

using testing::SetsFixture;
using Kind = SetWalk::Step::Kind;

TEST(SetSerials, OneSeriesOverEveryDefinition) {
    SetsFixture t;
    t.addSet("ANC1", {{"R1", 1}});
    t.addSet("ANC2", {{"R2", 1}});
    const SetStarted first = startSet(t.sets(), "ANC1");
    EXPECT_EQ(first.serial, "00000001");
    const QVector<db::Record> header = t.setLines(first.serial);
    ASSERT_EQ(header.size(), 1);
    struct Field {
        const char* name;
        QString value;
    };
    // The header copies the definition's code and addSet's default label, sits at depot A01 with
    // tes_vte "N" and an unfilled date mask, and has no unit or sale number yet.
    const Field fields[] = {{"stk_anc_imm_lg", "000"}, {"stk_anc_code", "ANC1"},
                            {"stk_anc_lib", "BOITE ORTHO"}, {"stk_num_dep", "A01"},
                            {"stk_tes_vte", "N"},    {"stk_dat_vte", "__/__/____"},
                            {"stk_imm_art", ""},     {"stk_num_vte", ""}};
    // The field name streamed after the check tells which column differs.
    for (const Field& f : fields) EXPECT_EQ(header[0].text(f.name), f.value) << f.name;

    // The highest serial of one definition is 7, of another 12: the next of either is 13.
    t.sets().exec("UPDATE strstock SET stk_anc_imm = '00000007'");
    t.sets().exec("INSERT INTO strstock (stk_anc_imm, stk_anc_code, stk_anc_imm_lg, stk_num_dep) "
                  "VALUES ('00000012', 'ANC2', '000', 'A01')");
    // Each new set is deleted before the next start, so the highest falls back to 12 and ANC2 also
    // gets 00000013.
    for (const char* code : {"ANC1", "ANC2"}) {
        const QString serial = startSet(t.sets(), code).serial;
        EXPECT_EQ(serial, "00000013") << code;
        EXPECT_TRUE(deleteSet(t.sets(), serial).ok());  // the highest: given again
    }
    // nextSetSerial is expected to throw DbError when called inside a Deferred transaction.
    EXPECT_THROW(
        {
            db::Transaction read(t.sets(), db::Transaction::Mode::Deferred);
            nextSetSerial(t.sets());
        },
        db::DbError);

    // A definition without component line takes no serial.
    t.addSetArticle("VIDE", "BOITE VIDE");
    // The new set article becomes a definition only after this refresh, the step addSet also takes
    // before its bill of materials.
    refreshSetDefinitions(t.sets());
    EXPECT_EQ(startSet(t.sets(), "VIDE").refusal, msg::kSetWithoutComponent);
    // The refusal writes nothing: only the 00000007 and 00000012 rows remain.
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strstock"), 2);
}

TEST(SetAssembly, WalkOverTheLinesPickingOldestExpiryFirst) {
    SetsFixture t;
    t.addArticle("VIS", "O");
    t.addSet("ANC1", {{"R1", 2}, {"VIS", 1}, {"R2", 1}});
    // r1[2] has the oldest expiry, so the picker must list it first.
    const QStringList r1 = t.addStock("R1", 3, 1);  // expiries 2030/12, 2030/11, 2030/10
    const QStringList r2 = t.addStock("R2", 1, 10);
    t.addUnit("24059999", "R1", "N", "456");  // not at the main depot
    t.addUnit("24059998", "R1", "O", "001");  // sold

    // R1's available units come in ascending expiry, r1[2], r1[1], r1[0]; the unit at depot 456
    // and the sold one are left out.
    const shell::GridQuery picker = unitsToPickQuery("R1");
    QStringList offered;
    for (const db::Record& r : t.db().select(picker.sql, picker.params)) offered << r.text("imm_art");
    EXPECT_EQ(offered, (QStringList{r1[2], r1[1], r1[0]}));

    const SetStarted s = startSet(t.sets(), "ANC1");
    // An empty serial: nothing is held yet, so each line needs its full quantity, 2 for R1.
    SetWalk walk(SetWalk::Mode::Assembly, s.serial, componentNeeds(t.sets(), "ANC1", {}));
    SetWalk::Step step = walk.start(t.sets());
    EXPECT_EQ(step.kind, Kind::Offer);
    EXPECT_EQ(step.article, "R1");
    EXPECT_EQ(step.missing, 2);
    EXPECT_EQ(msg::pickPrompt(step.missing), " Il reste 2 immatriculations à sélectionner");
    // The walk never writes: the caller picks, then taken() recounts the line, 2 missing becoming
    // 1.
    ASSERT_TRUE(pickUnit(t.sets(), s.serial, unitKeyOf(r1[2])).ok());
    step = walk.taken(t.sets());
    EXPECT_EQ(step.missing, 1);
    ASSERT_TRUE(pickUnit(t.sets(), s.serial, unitKeyOf(r1[1])).ok());
    step = walk.taken(t.sets());
    // VIS has no unit in stock: said, and the assembly goes on with the next line.
    EXPECT_EQ(step.kind, Kind::NoStock);
    EXPECT_EQ(step.article, "VIS");
    EXPECT_TRUE(walk.running());
    // In Assembly mode NoStock keeps the walk running; next() moves to the following line.
    step = walk.next(t.sets());
    EXPECT_EQ(step.kind, Kind::Offer);
    EXPECT_EQ(step.article, "R2");
    ASSERT_TRUE(pickUnit(t.sets(), s.serial, unitKeyOf(r2[0])).ok());
    // R2's one unit fills the last line, so the walk ends with Done.
    EXPECT_EQ(walk.taken(t.sets()).kind, Kind::Done);
    EXPECT_FALSE(walk.running());

    // Header 000 and the three picks on 001 to 003 in pick order; VIS got no line.
    EXPECT_EQ(t.setLineCodes(s.serial), (QStringList{"000", "001", "002", "003"}));
    const db::Record line = t.setLines(s.serial)[1];
    EXPECT_EQ(line.text("stk_imm_art"), r1[2]);
    EXPECT_EQ(line.text("stk_ref_art"), "R1");
    EXPECT_EQ(line.text("stk_lib_art"), "Unité " + r1[2]);
    const db::Record unit = t.unit(r1[2]);
    // Picking marks the unit "A", puts it at depot A01 and stamps it with the set's serial and
    // definition code.
    EXPECT_EQ(unit.text("tes_vte"), "A");
    EXPECT_EQ(unit.text("num_dep"), "A01");
    EXPECT_EQ(unit.text("stk_anc_imm"), s.serial);
    EXPECT_EQ(unit.text("stk_anc_cod"), "ANC1");
    EXPECT_EQ(t.unit(r1[0]).text("tes_vte"), "N");  // left in stock
    // The set lacks VIS: the deposit refuses it.
    EXPECT_EQ(checkDeposit(t.sets(), s.serial).refusal, msg::kSetIncomplete);
}

TEST(SetAssembly, CompletionAndLineCodesThatNeverRepeat) {
    SetsFixture t;
    t.addSet("ANC1", {{"R1", 3}, {"R2", 1}});
    // R1 units 24050001 to 24050005 and one R2 unit 24050010; assemble puts r1[0] on 001 and r2[0]
    // on 002.
    const QStringList r1 = t.addStock("R1", 5, 1);
    const QStringList r2 = t.addStock("R2", 1, 10);
    const QString serial = t.assemble("ANC1", {r1[0], r2[0]});

    // R1 asks for 3 and holds 1: 2 missing; R2 is full.
    QVector<ComponentNeed> needs = componentNeeds(t.sets(), "ANC1", serial);
    ASSERT_EQ(needs.size(), 2);
    // Needs follow the bill of materials: R1 first, R2 second.
    EXPECT_EQ(needs[0].missing(), 2);
    EXPECT_EQ(needs[1].missing(), 0);

    // A removal leaves a gap; the completion goes on after the highest line.
    ASSERT_TRUE(removeSetUnit(t.sets(), serial, r2[0]).ok());
    EXPECT_EQ(t.setLineCodes(serial), (QStringList{"000", "001"}));
    // A second R2 unit, 24050011.
    t.addStock("R2", 1, 11);
    SetWalk walk(SetWalk::Mode::Completion, serial, componentNeeds(t.sets(), "ANC1", serial));
    SetWalk::Step step = walk.start(t.sets());
    EXPECT_EQ(step.article, "R1");
    EXPECT_EQ(step.missing, 2);
    // Each pick returns the code it wrote, the highest line plus one: 001 leads to 002, then 003
    // and 004.
    EXPECT_EQ(pickUnit(t.sets(), serial, unitKeyOf(r1[1])).line, "002");
    step = walk.taken(t.sets());
    EXPECT_EQ(pickUnit(t.sets(), serial, unitKeyOf(r1[2])).line, "003");
    step = walk.taken(t.sets());
    EXPECT_EQ(step.article, "R2");
    EXPECT_EQ(pickUnit(t.sets(), serial, unitKeyOf(r2[0])).line, "004");
    EXPECT_EQ(walk.taken(t.sets()).kind, Kind::Done);
    // R1 now holds 3 of 3 and R2 1 of 1, so the deposit check passes.
    EXPECT_TRUE(checkDeposit(t.sets(), serial).ok());

    // A complete set offers nothing.
    SetWalk full(SetWalk::Mode::Completion, serial, componentNeeds(t.sets(), "ANC1", serial));
    // Every need is 0, so start() returns Done at once.
    EXPECT_EQ(full.start(t.sets()).kind, Kind::Done);

    // A completion that meets an article without stock stops there.
    ASSERT_TRUE(removeSetUnit(t.sets(), serial, r1[0]).ok());
    // Every tes_vte N unit is deleted, r1[0] included, which the removal had just put back.
    t.db().exec("DELETE FROM strproduit WHERE tes_vte = 'N'");
    SetWalk stops(SetWalk::Mode::Completion, serial, componentNeeds(t.sets(), "ANC1", serial));
    // Unlike Assembly, Completion stops at the first line without stock and is no longer running.
    EXPECT_EQ(stops.start(t.sets()).kind, Kind::NoStock);
    EXPECT_FALSE(stops.running());
}

// The same article on two lines: the units of the set fill the lines in order, once each.
TEST(SetAssembly, OneArticleOnTwoLines) {
    SetsFixture t;
    // Two R1 lines needing 1 and 2: the two held units fill the first line first, and neither
    // counts on both.
    t.addSet("ANC1", {{"R1", 1}, {"R1", 2}});
    const QStringList r1 = t.addStock("R1", 3, 1);
    const QString serial = t.assemble("ANC1", {r1[0], r1[1]});
    const QVector<ComponentNeed> needs = componentNeeds(t.sets(), "ANC1", serial);
    EXPECT_EQ(needs[0].missing(), 0);
    EXPECT_EQ(needs[1].missing(), 1);
}

TEST(SetAssembly, StockRunningOutWhileALineIsFilled) {
    SetsFixture t;
    t.addSet("ANC1", {{"R1", 3}});
    // One unit against a need of 3.
    const QStringList r1 = t.addStock("R1", 1, 1);
    const SetStarted s = startSet(t.sets(), "ANC1");
    SetWalk walk(SetWalk::Mode::Assembly, s.serial, componentNeeds(t.sets(), "ANC1", {}));
    EXPECT_EQ(walk.start(t.sets()).missing, 3);
    ASSERT_TRUE(pickUnit(t.sets(), s.serial, unitKeyOf(r1[0])).ok());
    const SetWalk::Step step = walk.taken(t.sets());
    // The line still misses 2 and stock is empty: RanOut, and the walk stops.
    EXPECT_EQ(step.kind, Kind::RanOut);
    EXPECT_EQ(step.article, "R1");
    EXPECT_FALSE(walk.running());
}

TEST(SetPicks, RefusedPicksWriteNothing) {
    SetsFixture t;
    t.addSet("ANC1", {{"R1", 2}});
    const QStringList r1 = t.addStock("R1", 3, 1);
    const QString serial = t.assemble("ANC1", {r1[0]});
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QString imm;
        QString refusal;
    };
    const Case cases[] = {
        {"already in a set", [] {}, r1[0], msg::kUnitNotAvailable},
        {"sold meanwhile", [&] { t.db().exec("UPDATE strproduit SET tes_vte = 'O' WHERE imm_art = ?", {r1[1]}); },
         r1[1], msg::kUnitNotAvailable},
        {"moved to a depot", [&] { t.db().exec("UPDATE strproduit SET num_dep = '456' WHERE imm_art = ?", {r1[2]}); },
         r1[2], msg::kUnitNotAvailable},
        {"unknown unit", [] {}, "99999999", msg::kUnitNotAvailable},
    };
    // Cases run in order and their changes stay, so r1[1] remains sold for the rest of the test.
    for (const Case& c : cases) {
        c.prepare();
        EXPECT_EQ(pickUnit(t.sets(), serial, unitKeyOf(c.imm)).refusal, c.refusal) << c.what;
        EXPECT_EQ(t.setLineCodes(serial), (QStringList{"000", "001"})) << c.what;
    }
    // The century counts: the same number of the other century is another unit.
    t.addUnit(r1[1], "R1", "N", "001", {{"pro_ann", "19"}});
    // unitKeyOf names the sold unit, not that of century 19, so it is refused; the explicit {"19",
    // r1[1]} key takes the new one.
    EXPECT_EQ(pickUnit(t.sets(), serial, unitKeyOf(r1[1])).refusal, msg::kUnitNotAvailable);
    EXPECT_TRUE(pickUnit(t.sets(), serial, {"19", r1[1]}).ok());
    // The set check comes first: r1[0], already in a set, would otherwise be refused as
    // unavailable.
    EXPECT_EQ(pickUnit(t.sets(), "00000099", unitKeyOf(r1[0])).refusal, msg::kUnknownSet);
}

// Units are found by immatriculation and serial: a unit of the same number in another set, or
// of the other century, is left alone.
TEST(SetRemoval, UnitsFoundWithTheSetsSerial) {
    SetsFixture t;
    t.addSet("ANC1", {{"R1", 1}});
    const QStringList r1 = t.addStock("R1", 1, 1);
    const QString serial = t.assemble("ANC1", {r1[0]});
    // A unit of the same number, century 19, held by set 00000077 with status "A".
    t.addUnit(r1[0], "R1", "A", "A01", {{"pro_ann", "19"}, {"stk_anc_imm", "00000077"}});
    // r1[0] returns to stock: status N, depot 001, no serial; the twin matches neither century nor
    // serial and stays in 00000077.
    ASSERT_TRUE(removeSetUnit(t.sets(), serial, r1[0]).ok());
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit WHERE imm_art = ? AND tes_vte = 'N' AND "
                      "num_dep = '001' AND stk_anc_imm = ''",
                      {r1[0]}),
              1);
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit WHERE pro_ann = '19' AND stk_anc_imm = "
                      "'00000077' AND tes_vte = 'A'"),
              1);
    // Only the header remains.
    EXPECT_EQ(t.setLineCodes(serial), QStringList{"000"});
    EXPECT_TRUE(removeSetUnit(t.sets(), serial, r1[0]).ok());  // nothing left to do
}

TEST(SetRemoval, DeletionGivesEveryUnitBack) {
    SetsFixture t;
    t.addSet("ANC1", {{"R1", 2}});
    const QStringList r1 = t.addStock("R1", 2, 1);
    // Every unit gets a client depot and sale number before assembly, so the checks below show
    // picking cleared them.
    t.db().exec("UPDATE strproduit SET clt_dep = '000123', num_vte = '000042'");
    const QString serial = t.assemble("ANC1", r1);
    // Deletion removes the header and both lines; each unit returns to depot 001 with its set
    // fields cleared.
    ASSERT_TRUE(deleteSet(t.sets(), serial).ok());
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strstock"), 0);
    for (const QString& imm : r1) {
        const db::Record u = t.unit(imm);
        EXPECT_EQ(u.text("tes_vte"), "N");
        EXPECT_EQ(u.text("num_dep"), "001");
        EXPECT_EQ(u.text("stk_anc_imm"), "");
        EXPECT_EQ(u.text("stk_anc_cod"), "");
        EXPECT_EQ(u.text("clt_dep"), "");  // emptied when it entered the set
        EXPECT_EQ(u.text("num_vte"), "");
    }
}

// What a set deposited at a client refuses, and what a definition without components refuses.
TEST(SetRefusals, Messages) {
    SetsFixture t;
    t.addSet("ANC1", {{"R1", 1}, {"R2", 1}});
    t.addSetArticle("VIDE", "BOITE VIDE");
    refreshSetDefinitions(t.sets());
    const QStringList r1 = t.addStock("R1", 2, 1);
    const QStringList r2 = t.addStock("R2", 1, 10);
    const QString lent = t.assemble("ANC1", {r1[0], r2[0]});
    // Depositing the complete set at client 000123 takes it from the main depot; later changes to
    // it are refused.
    ASSERT_TRUE(depositSet(t.files->documents(), {lent, "000123", "COU", "", "02/05/2024"}).ok());
    const QString partial = t.assemble("ANC1", {r1[1]});
    // R2's stock goes; r2[0] is not tes_vte N, being in the lent set.
    t.db().exec("DELETE FROM strproduit WHERE ref_art = 'R2' AND tes_vte = 'N'");

    struct Case {
        const char* what;
        std::function<QString()> act;
        QString message;
    };
    const Case cases[] = {
        {"assembly without component", [&] { return startSet(t.sets(), "VIDE").refusal; },
         "Cet ancillaire n'a pas de composant"},
        {"deleting a lent set", [&] { return deleteSet(t.sets(), lent).refusal; },
         "Impossible, cet ancillaire n'est plus au dépôt principal"},
        {"depositing a lent set", [&] { return checkDeposit(t.sets(), lent).refusal; },
         "Impossible, cet ancillaire n'est plus au dépôt principal"},
        {"picking into a lent set",
         [&] { return pickUnit(t.sets(), lent, unitKeyOf(r1[1])).refusal; },
         "Impossible, cet ancillaire n'est plus au dépôt principal"},
        {"removing a lent unit", [&] { return removeSetUnit(t.sets(), lent, r1[0]).refusal; },
         "Impossible, ce produit n'est pas stocké au dépôt initial"},
        {"depositing a partial set", [&] { return checkDeposit(t.sets(), partial).refusal; },
         "Impossible, cet ancillaire n'est pas complet"},
        {"completing without stock",
         [&] {
             SetWalk w(SetWalk::Mode::Completion, partial, componentNeeds(t.sets(), "ANC1", partial));
             const SetWalk::Step s = w.start(t.sets());
             // kNoUnitFor with the article appended; another kind yields an empty string, which
             // fails the match.
             return s.kind == Kind::NoStock ? msg::kNoUnitFor + s.article : QString();
         },
         "Aucun produit en stock pour la référence R2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.act(), c.message) << c.what;
    EXPECT_EQ(t.setLineCodes(lent).size(), 3);  // nothing removed
    // An unknown serial is refused silently, with no message to show.
    EXPECT_TRUE(checkDeposit(t.sets(), "00000099").silent);
}

// Two workstations assembling at once: distinct serials; the same unit double-clicked on both:
// taken once.
TEST(SetConcurrency, TwoConnectionsNeverShareASerialOrAUnit) {
    SetsFixture t;
    t.addSet("ANC1", {{"R1", 1}});
    // Twenty units for 2 × 10 sets of one component each.
    const QStringList r1 = t.addStock("R1", 20, 1);
    const QString data = t.dossier.dataFolder();
    constexpr int kSets = 10;
    QStringList serials[2];
    int taken[2] = {0, 0};
    std::thread stations[2];
    for (int s = 0; s < 2; ++s) {
        stations[s] = std::thread([&, s] {
            // Each thread opens its own SetFiles on the same data folder, so the stations write
            // through separate connections.
            SetFiles files(data);  // both windows open before either writes
            for (int i = 0; i < kSets; ++i) {
                const SetStarted started = startSet(files.db(), "ANC1");
                // Each thread writes only its own serials[s] and taken[s]; both are read after the
                // joins.
                serials[s] << started.serial;
                // Both pick the same units, in the same order.
                for (const QString& imm : r1)
                    if (pickUnit(files.db(), started.serial, unitKeyOf(imm)).ok()) {
                        ++taken[s];
                        break;
                    }
            }
        });
    }
    for (auto& s : stations) s.join();
    QSet<QString> all;
    for (const QStringList& list : serials)
        for (const QString& serial : list) all.insert(serial);
    // Twenty distinct serials: no serial was given to both stations.
    EXPECT_EQ(all.size(), 2 * kSets);
    // Twenty starts from an empty table reach 00000020.
    EXPECT_TRUE(all.contains("00000020"));
    // Each of the 20 units was taken exactly once across the stations.
    EXPECT_EQ(taken[0] + taken[1], 20);
    // Counting distinct units on lines other than header 000 shows no unit sits on two lines.
    EXPECT_EQ(t.count("SELECT COUNT(DISTINCT stk_imm_art) FROM strstock WHERE stk_anc_imm_lg <> "
                      "'000'"),
              20);
    // All twenty units are marked as held by a set.
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit WHERE tes_vte = 'A'"), 20);
}

}  // namespace
}  // namespace borvex::sales
