#include "data/unit_movements.h"

#include <gtest/gtest.h>

#include "fixtures/dossier.h"

namespace borvex::data {
namespace {

// What a movement replaced comes back exactly: Null apart from "", quotes, backslashes, line
// breaks, accents and other scripts, numbers to the last digit.
TEST(UnitMovements, BeforeAndAfterComeBackExactly) {
    testing::TestDossier dossier;
    db::Database db = dossier.open("borvex.mdb");
    db::Record unit;
    unit.set("pro_ann", "20");
    unit.set("imm_art", "24030001");
    unit.set("tes_vte", "N");
    unit.set("num_dep", "001");
    unit.set("reg_pat", QVariant());
    unit.set("ref_vte", QString(""));
    unit.set("pro_vte", 1234.5678901234);
    db::Record changes;
    changes.set("tes_vte", "O");
    changes.set("reg_pat", QString::fromUtf8("D'ARC \"Jeanne\" \\ é ü 李\r\n\t"));
    changes.set("ref_vte", QVariant());
    changes.set("pro_vte", 0.1 + 0.2);
    changes.set("pro_li1", "not a moved column");
    {
        db::Transaction tx(db);
        MovementJournal journal(db);
        journal.record(unit, changes, {"FAC", "strfacl", "2024", "000001", "001"});
        tx.commit();
    }
    const std::optional<StoredMovement> m = latestMovement(db, "20", "24030001");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->seq, 1);
    EXPECT_EQ(m->place.number, "000001");
    EXPECT_FALSE(m->after.contains("pro_li1"));
    EXPECT_TRUE(m->before.value("reg_pat").isNull());
    EXPECT_EQ(m->before.value("ref_vte"), QVariant(QString("")));
    EXPECT_EQ(m->before.value("pro_vte").toDouble(), 1234.5678901234);
    EXPECT_EQ(m->after.value("reg_pat").toString(), changes.value("reg_pat").toString());
    EXPECT_TRUE(m->after.value("ref_vte").isNull());
    EXPECT_EQ(m->after.value("pro_vte").toDouble(), 0.1 + 0.2);
    // The unchanged whereabouts are written too: each movement says where the unit stood.
    EXPECT_EQ(m->after.value("num_dep"), QVariant("001"));
}

}  // namespace
}  // namespace borvex::data
