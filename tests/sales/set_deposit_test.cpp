// The deposit of an instrument set at a client: the slip, the set's rows, its units and the
// article stocks, all or nothing.
#include <gtest/gtest.h>

#include "fixtures/refused_rows.h"
#include "sales/set_stock.h"
#include "sets_fixture.h"

namespace borvex::sales {
namespace {

using testing::SetsFixture;

// The deposit day. The tests expect it both as written here and as the sort key "20240502".
const QString kDay = QStringLiteral("02/05/2024");

struct Deposit : SetsFixture {
    // ANC1: R1 x2 and R2 x1, assembled from units of the given kinds.
    QString completeSet(const QString& label = QStringLiteral("BOITE ORTHO")) {
        addSet("ANC1", {{"R1", 2}, {"R2", 1}}, label);
        const QStringList r1 = addStock("R1", 2, 1);
        const QStringList r2 = addStock("R2", 1, 10);
        return assemble("ANC1", {r1[0], r1[1], r2[0]});
    }
    DepositDone deposit(const QString& serial, const QString& client = "000123") {
        // "COU" and "V-77" come back on the slip header as fac_trs and fac_btr.
        return depositSet(files->documents(), {serial, client, "COU", "V-77", kDay});
    }
    QStringList slipLineCodes(const DocumentKey& key) { return lineCodes(key); }
    // Counts every slip header and line row, so 0 means nothing was written to strbtre.
    int slipCount() { return count("SELECT COUNT(*) FROM strbtre"); }
};

// A label line holds 42 characters, after surrounding blanks are trimmed. The label takes code
// 001, plus 002 when it wraps, and the set's three units follow three apart. With a short label
// that gives 004, 007, 010; with a long one, 005, 008, 011. done.lines counts every code except
// "000".
TEST(SetDeposit, SlipLineNumbersByLabelLength) {
    struct Case {
        const char* what;
        QString label;
        QStringList codes;
        QString first, second;
    };
    const QString l42 = QString("B").repeated(42);
    const QString l50 = QString("C").repeated(42) + "SUITE123";
    const QString l84 = QString("D").repeated(84);
    const Case cases[] = {
        {"short", "BOITE ORTHO", {"000", "001", "004", "007", "010"}, "BOITE ORTHO", ""},
        {"42 and blanks", "  " + l42 + "    ", {"000", "001", "004", "007", "010"}, l42, ""},
        {"50", l50, {"000", "001", "002", "005", "008", "011"}, l50.left(42), "SUITE123"},
        {"84", l84, {"000", "001", "002", "005", "008", "011"}, l84.left(42), l84.mid(42)},
    };
    for (const Case& c : cases) {
        Deposit t;
        // A label as the set lines stored it (the definition keeps 50 characters).
        const QString serial = t.completeSet();
        // Overwrites the label on every strstock row, so an 84-character label reaches the deposit
        // even though a definition cannot hold it.
        t.sets().exec("UPDATE strstock SET stk_anc_lib = ?", {c.label});
        const DepositDone done = t.deposit(serial);
        ASSERT_TRUE(done.ok()) << c.what << ": " << done.refusal.toStdString();
        EXPECT_EQ(t.slipLineCodes(done.slip), c.codes) << c.what;
        const QVector<db::Record> lines = t.slipLines(done.slip);
        // Only the first label line carries the "TX" reference, "Ancillaire" and the serial, and
        // it has no unit number. A continuation line leaves both identifiers blank.
        EXPECT_EQ(lines[0].text("fac_ref"), "TX") << c.what;
        EXPECT_EQ(lines[0].text("fac_li1"), c.first) << c.what;
        EXPECT_EQ(lines[0].text("fac_id1"), "Ancillaire") << c.what;
        EXPECT_EQ(lines[0].text("fac_id2"), serial) << c.what;
        EXPECT_EQ(lines[0].text("fac_imm"), "") << c.what;
        if (!c.second.isEmpty()) {
            EXPECT_EQ(lines[1].text("fac_li1"), c.second) << c.what;
            EXPECT_EQ(lines[1].text("fac_id1"), "") << c.what;
            EXPECT_EQ(lines[1].text("fac_id2"), "") << c.what;
        }
        EXPECT_EQ(done.lines, c.codes.size() - 1) << c.what;
    }
}

TEST(SetDeposit, HeaderSetRowsUnitsAndStock) {
    Deposit t;
    t.addClient("000789", {{"clt_nom", "CLINIQUE DES CHENES VERTS"}, {"clt_l1", "2 rue Haute"},
                           {"clt_l5", "69000 LYON"}, {"clt_dep", "789"}});
    const QString serial = t.completeSet();
    // Slips already numbered up to 41, of another year too.
    t.db().exec("INSERT INTO strbtre (fac_aa, fac_no, fac_lg) VALUES ('2023', '000041', 'ENT')");
    const double r1Stock = t.stock("R1");
    const double r2Stock = t.stock("R2");
    const DepositDone done = t.deposit(serial, "000789");
    ASSERT_TRUE(done.ok()) << done.refusal.toStdString();
    EXPECT_EQ(done.slip.number, "000042");
    EXPECT_EQ(done.slip.year, "2024");

    const db::Record h = t.slipHeaderRow(done.slip);
    struct Field {
        const char* name;
        QString value;
    };
    // fac_depd is the set's depot A01 and fac_depa is the client's clt_dep "789". fac_pat is empty
    // but, as checked below, not null.
    const Field header[] = {{"fac_lg", "ENT"},          {"fac_clt", "000789"},
                            {"fac_nom", "CLINIQUE DES CHENES VERTS"},
                            {"fac_l1", "2 rue Haute"},  {"fac_l5", "69000 LYON"},
                            {"fac_dat", kDay},          {"fac_pat", ""},
                            {"fac_btr", "V-77"},        {"fac_trs", "COU"},
                            {"fac_eta", "N000000"},     {"fac_depd", "A01"},
                            {"fac_depa", "789"}};
    for (const Field& f : header) EXPECT_EQ(h.text(f.name), f.value) << f.name;
    EXPECT_FALSE(h.value("fac_pat").isNull());

    for (const db::Record& r : t.setLines(serial)) {
        // The set rows keep a 10-character cut of the client name, "CLINIQUE D", and state "N".
        // The units below move to state "A".
        const Field moved[] = {{"stk_num_dep", "789"},       {"stk_nom_dep", "CLINIQUE D"},
                               {"stk_tes_vte", "N"},         {"stk_num_vte", "000042"},
                               {"stk_dat_vte", kDay},        {"stk_tri_vte", "20240502"},
                               {"stk_clt_vte", "000789"}};
        for (const Field& f : moved)
            EXPECT_EQ(r.text(f.name), f.value) << r.text("stk_anc_imm_lg").toStdString() << " " << f.name;
    }
    for (const db::Record& line : t.slipLines(done.slip)) {
        // Label lines have no unit number and are skipped.
        if (line.text("fac_imm").isEmpty()) continue;
        const db::Record u = t.unit(line.text("fac_imm"));
        const Field unit[] = {{"num_dep", "789"},    {"nom_dep", "CLINIQUE D"}, {"tes_vte", "A"},
                              {"num_vte", "000042"}, {"nbl_dep", "000042"},     {"dat_vte", kDay},
                              {"tri_vte", "20240502"}, {"clt_vte", "000789"},   {"clt_dep", "000789"},
                              {"stk_anc_imm", serial}};
        for (const Field& f : unit) EXPECT_EQ(u.text(f.name), f.value) << f.name;
    }
    // Each article's stock drops by the number of its units in the set: two for R1, one for R2.
    EXPECT_DOUBLE_EQ(t.stock("R1"), r1Stock - 2);  // two units of one article
    EXPECT_DOUBLE_EQ(t.stock("R2"), r2Stock - 1);

    // The depot filters: no longer at A01; elsewhere with the client's depot and slip.
    const auto listed = [&](bool atSetDepot) {
        // true lists sets still at their set depot. false lists the others, with their current
        // depot and slip number.
        const shell::GridQuery q = setsByDepotQuery(atSetDepot);
        QStringList out;
        for (const db::Record& r : t.sets().select(q.sql, q.params))
            out << r.text("stk_anc_imm") + " " + r.text("stk_num_dep") + " " + r.text("stk_num_vte");
        return out;
    };
    EXPECT_TRUE(listed(true).isEmpty());
    // The deposited set shows up only in the second list, at the client's depot 789 under slip
    // 000042.
    EXPECT_EQ(listed(false), QStringList{serial + " 789 000042"});
    // A second deposit of the same set is refused.
    EXPECT_EQ(t.deposit(serial).refusal, msg::kSetLeftDepot);
}

// The slip's identifier fields depend on the unit type. A type "N" unit splits its lot into 10
// characters in fac_id1 and the rest in fac_id2. A type "F" unit gives reg_art, then its piece
// number unless the article's art_gpie is "N". A type "G" unit gives ino_cer, pee_cer and reg_art
// in fac_pvt.
TEST(SetDeposit, UnitIdentifiersByType) {
    Deposit t;
    t.addArticle("FAB", "O", {{"art_gpie", "N"}});
    // A null art_gpie counts as keeping piece numbers, so FAB2 shows "8" while FAB shows nothing.
    t.addArticle("FAB2", "O", {{"art_gpie", QVariant()}});
    t.addArticle("GRF", "O");
    t.addSet("ANC1", {{"R1", 1}, {"R2", 1}, {"FAB", 1}, {"FAB2", 1}, {"GRF", 1}});
    t.addUnit("24050001", "R1", "N", "001", {{"lot_art", "LOT4567890"}});
    // A 25-character lot gives "ABCDEFGHIJ" in fac_id1 and "KLMNOPQRSTUVWXY" in fac_id2.
    t.addUnit("24050002", "R2", "N", "001", {{"lot_art", "ABCDEFGHIJKLMNOPQRSTUVWXY"}});
    t.addUnit("24050003", "FAB", "N", "001", {{"pro_typ", "F"}, {"reg_art", "RG1"}, {"pie_art", 7}});
    t.addUnit("24050004", "FAB2", "N", "001", {{"pro_typ", "F"}, {"reg_art", "RG2"}, {"pie_art", 8}});
    t.addUnit("24050005", "GRF", "N", "001",
              {{"pro_typ", "G"}, {"ino_cer", "D1"}, {"pee_cer", "T1"}, {"reg_art", "01/2024"},
               {"num_ste", QVariant()}});
    const QString serial =
        t.assemble("ANC1", {"24050001", "24050002", "24050003", "24050004", "24050005"});
    const DepositDone done = t.deposit(serial);
    ASSERT_TRUE(done.ok()) << done.refusal.toStdString();
    struct Case {
        const char* imm;
        QString id1, id2, pvt, type;
    };
    const Case cases[] = {
        {"24050001", "LOT4567890", "", "", "N"},
        {"24050002", "ABCDEFGHIJ", "KLMNOPQRSTUVWXY", "", "N"},
        {"24050003", "RG1", "", "", "F"},  // the article keeps no piece numbers
        {"24050004", "RG2", "8", "", "F"},
        {"24050005", "D1", "T1", "01/2024", "G"},
    };
    QHash<QString, db::Record> byUnit;
    // Indexes the slip lines by unit number. The label lines all share the empty key, and no case
    // looks them up.
    for (const db::Record& l : t.slipLines(done.slip)) byUnit[l.text("fac_imm")] = l;
    for (const Case& c : cases) {
        const db::Record l = byUnit.value(c.imm);
        EXPECT_EQ(l.text("fac_id1"), c.id1) << c.imm;
        EXPECT_EQ(l.text("fac_id2"), c.id2) << c.imm;
        EXPECT_EQ(l.text("fac_pvt"), c.pvt) << c.imm;
        EXPECT_EQ(l.text("fac_typ"), c.type) << c.imm;
        EXPECT_EQ(l.text("fac_li1"), QString("Unité ") + c.imm) << c.imm;
        // fac_li1 and fac_fimm copy the unit's pro_li1 and fou_imm, so they follow the addUnit
        // defaults.
        EXPECT_EQ(l.text("fac_fimm"), QString("F") + c.imm) << c.imm;
    }
    EXPECT_EQ(byUnit.value("24050005").text("fac_ste"), "");  // a Null written empty
    // The default dat_per "2029/01" is written to fac_dpr.
    EXPECT_EQ(byUnit.value("24050001").text("fac_dpr"), "2029/01");
}

// A client with no clt_dep still gets the deposit, with empty destination depots. The set has left
// A01 all the same, so a second deposit is refused.
TEST(SetDeposit, ClientWithoutConsignmentDepot) {
    Deposit t;
    t.addClient("000999", {{"clt_nom", "CABINET"}});
    const QString serial = t.completeSet();
    const DepositDone done = t.deposit(serial, "000999");
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(t.slipHeaderRow(done.slip).text("fac_depa"), "");
    EXPECT_EQ(t.setLines(serial).first().text("stk_num_dep"), "");
    EXPECT_EQ(t.deposit(serial).refusal, msg::kSetLeftDepot);
}

// Each case spoils one precondition after assembly. The deposit must then return that refusal,
// write no slip row, and leave all four strstock rows at depot A01.
TEST(SetDeposit, RefusedUpFront) {
    struct Case {
        const char* what;
        std::function<void(Deposit&, const QString& serial)> spoil;
        QString refusal;
    };
    const Case cases[] = {
        {"unit deleted",
         [](Deposit& t, const QString&) { t.db().exec("DELETE FROM strproduit WHERE imm_art = '24050002'"); },
         msg::kSetUnitMissing + "24050002"},
        {"unit moved by a slip",
         [](Deposit& t, const QString&) { t.db().exec("UPDATE strproduit SET num_dep = '456' WHERE imm_art = '24050001'"); },
         msg::kSetUnitMissing + "24050001"},
        {"article deleted",
         [](Deposit& t, const QString&) { t.db().exec("DELETE FROM strarticle WHERE art_ref = 'R2'"); },
         msg::kSetArticleMissing + "R2"},
        {"bill of materials grown",
         [](Deposit& t, const QString&) { t.sets().exec("UPDATE strnomenclature SET anc_qte = 4 WHERE anc_lg = '000'"); },
         msg::kSetIncomplete},
        {"unknown client", [](Deposit&, const QString&) {}, msg::kUnknownDepositClient},
    };
    for (const Case& c : cases) {
        Deposit t;
        const QString serial = t.completeSet();
        // Only the unknown-client case deposits to "000000", which no client row has; its spoil
        // step does nothing.
        const QString client = QString(c.what) == "unknown client" ? "000000" : "000123";
        c.spoil(t, serial);
        const DepositDone done = t.deposit(serial, client);
        EXPECT_EQ(done.refusal, c.refusal) << c.what;
        EXPECT_EQ(t.slipCount(), 0) << c.what;
        EXPECT_EQ(t.count("SELECT COUNT(*) FROM strstock WHERE stk_num_dep = 'A01'"), 4) << c.what;
    }
}

TEST(SetDeposit, MoreThan332UnitsWouldPassLine999) {
    for (const int units : {332, 333}) {
        Deposit t;
        t.addSet("BIG", {{"R1", units}}, QString("L").repeated(60));
        const QStringList imms = t.addStock("R1", units, 1);
        const QString serial = t.assemble("BIG", imms);
        const DepositDone done = t.deposit(serial);
        if (units == 332) {
            ASSERT_TRUE(done.ok()) << done.refusal.toStdString();
            EXPECT_EQ(t.slipLineCodes(done.slip).last(), "998");  // "002" then 3 apart
        } else {
            // checkDeposit gives the same refusal on its own, and no slip row is written.
            EXPECT_EQ(checkDeposit(t.sets(), serial).refusal, msg::kSetTooLarge);
            EXPECT_EQ(done.refusal, msg::kSetTooLarge);
            EXPECT_EQ(t.slipCount(), 0);
        }
    }
}

// A failure in the middle of the writes (a full disk, a lost share) leaves nothing in any of
// the three files.
TEST(SetDeposit, FailureMidwayLeavesNothing) {
    Deposit t;
    const QString serial = t.completeSet();
    // Captures slip counts, set depots and slip numbers, unit depots and states, and article
    // stocks, all read through sets(), to compare before and after.
    const auto snapshot = [&] {
        QStringList s;
        for (const char* sql : {"SELECT COUNT(*) FROM strbtre", "SELECT COUNT(*) FROM strbtrl",
                                "SELECT group_concat(stk_num_dep || stk_num_vte) FROM strstock",
                                "SELECT group_concat(num_dep || tes_vte || num_vte) FROM strproduit",
                                "SELECT group_concat(art_stk) FROM strarticle"})
            s << t.sets().scalar(sql).toString();
        return s;
    };
    const QStringList before = snapshot();
    db::Database vente = t.dossier.open("vente.mdb");
    // Makes the write of slip line '007' fail. With the default short label that is the second
    // unit line, after earlier lines have already been written.
    testing::refuseRowsWhere(vente, "fail_line", "strbtrl", "fac_lg = '007'");
    EXPECT_THROW(t.deposit(serial), db::DbError);
    EXPECT_EQ(snapshot(), before);
    testing::acceptRowsAgain(vente, "fail_line");
    db::Database main = t.dossier.open("borvex.mdb");
    // Refuses any write that changes R2's stock away from its current value, so the failure comes
    // from the borvex file instead.
    testing::refuseRowsWhere(main, "fail_stock", "strarticle",
                             "art_ref = 'R2' AND art_stk <> " + QString::number(t.stock("R2")));
    EXPECT_THROW(t.deposit(serial), db::DbError);
    EXPECT_EQ(snapshot(), before);
    testing::acceptRowsAgain(main, "fail_stock");
    EXPECT_TRUE(t.deposit(serial).ok());  // the connection is usable again
}

}  // namespace
}  // namespace borvex::sales
