// Proposals, code look-ups, the return to browsing, the list searches and deletion, alike for
// clients and suppliers.
#include <gtest/gtest.h>

#include "partners/partner_records.h"
#include "partners/partners_fixture.h"

namespace borvex::partners {
namespace {

// Every Records test runs twice through INSTANTIATE_TEST_SUITE_P, once for clients and once for
// suppliers.
const Partner kBoth[] = {Partner::Client, Partner::Supplier};

class Records : public ::testing::TestWithParam<Partner> {
protected:
    qint64 add(const QString& code, const QString& name = {}, const QVariantMap& more = {}) {
        return GetParam() == Partner::Client ? t.client(code, name, more)
                                             : t.supplier(code, name, more);
    }
    // The code column comes from partnerTable, so the same assertions fit clt_cod and fou_cod.
    QString codeColumn() const { return partnerTable(GetParam()).code; }
    QStringList codesOf(const QVector<db::Record>& rows) const {
        QStringList codes;
        for (const db::Record& r : rows) codes << r.text(codeColumn());
        return codes;
    }
    // The query plan's details, one line each.
    QString plan(const QString& sql, const QVariantList& params) {
        QStringList details;
        // SQLite's EXPLAIN QUERY PLAN returns one row per plan step, and its "detail" column names
        // the scan or index used.
        for (const db::Record& r : t.db.select("EXPLAIN QUERY PLAN " + sql, params))
            details << r.text("detail");
        return details.join('\n');
    }
    testing::PartnersData t;
};

INSTANTIATE_TEST_SUITE_P(BothKinds, Records, ::testing::ValuesIn(kBoth));

// The proposal is the highest six-digit numeric code plus one, zero-padded. Codes of another
// length or with letters are ignored. When the highest is 999999 the proposal falls back to the
// lowest free code: with 000001, 000002 and 999999 that gives 000003.
TEST_P(Records, ProposalIsTheHighestNumericCodePlusOne) {
    const struct {
        QStringList codes;  // in table order
        const char* proposal;
    } cases[] = {
        {{}, "000001"},
        {{"000120", "X01"}, "000121"},            // the last row is not a number
        {{"000005", "000002"}, "000006"},         // the last row is not the highest
        {{"000003", "000010", "000007"}, "000011"},
        {{"X01", "ABC", "O'NEIL"}, "000001"},     // no numeric code at all
        {{"000000"}, "000001"},
        {{"12", "1234567", "000004"}, "000005"},  // only six-digit codes are numbers here
        {{"999999"}, "000001"},                   // past the last code: the lowest free one
        {{"000001", "000002", "999999"}, "000003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes.join(",").toStdString());
        // The table is emptied before each case, so the codes of one case never leak into the
        // next.
        t.db.exec("DELETE FROM " + partnerTable(GetParam()).table);
        for (const QString& code : c.codes) add(code, "x");
        const QString proposal = proposeCode(t.db, GetParam());
        EXPECT_EQ(proposal, c.proposal);
        // Whatever the case, the proposed code must not already exist.
        EXPECT_FALSE(findCode(t.db, GetParam(), proposal).has_value());
    }
}

// A numeric typed code is padded to six digits ("12" gives "000012"), and any other code is kept
// as typed. exists compares without case, and a lone quote is looked up like any other text.
TEST_P(Records, TypedCodeIsCheckedAsItIsWritten) {
    add("000012", "A");
    add("O'NEIL", "B");
    const struct {
        const char* typed;
        const char* code;
        bool exists;
    } cases[] = {
        {"12", "000012", true},
        {"000012", "000012", true},
        {"13", "000013", false},
        {"O'NEIL", "O'NEIL", true},
        {"o'neil", "o'neil", true},  // codes compare without case, as the tables do
        {"X'", "X'", false},
    };
    for (const auto& c : cases) {
        const NewCodeCheck check = checkNewCode(t.db, GetParam(), c.typed);
        EXPECT_EQ(check.code, c.code) << c.typed;
        EXPECT_EQ(check.exists, c.exists) << c.typed;
    }
}

TEST_P(Records, ReturnToBrowsingFindsTheCodeInCodeOrder) {
    // Inserted out of code order: a forward search in table order would stop at 000030.
    const qint64 r30 = add("000030", "C");
    const qint64 r10 = add("000010", "A");
    const qint64 r20 = add("000020", "B");
    const struct {
        const char* returnCode;
        qint64 rowid;  // -1: none, the window shows its last record
    } cases[] = {
        {"000020", r20}, {"000015", r20}, {"", r10}, {"000010", r10}, {"000030", r30},
        {"000031", -1},  {"X", -1},
    };
    for (const auto& c : cases) {
        const auto pos = returnPosition(t.db, GetParam(), c.returnCode);
        EXPECT_EQ(pos ? pos->rowid : -1, c.rowid) << c.returnCode;
    }
    // After a deletion the window shows the next code.
    ASSERT_TRUE(removePartner(t.db, GetParam(), "000020"));
    EXPECT_EQ(returnPosition(t.db, GetParam(), "000020")->code, "000030");
    EXPECT_FALSE(removePartner(t.db, GetParam(), "000020"));
}

TEST_P(Records, NameSearchListsTheNamesThatBeginWithTheText) {
    add("000001", "Dupont");
    add("000002", "DURAND");
    add("000003", "du Parc");
    add("000004", "Martin");
    add("000005", "O'Neil");
    add("000006", "%PROMO");
    add("000007", "");
    add("000008");  // no name
    const struct {
        const char* typed;
        QStringList codes;  // by name
    } cases[] = {
        {"du", {"000003", "000001", "000002"}},
        {"  DU ", {"000003", "000001", "000002"}},
        {"dur", {"000002"}},
        {"o'n", {"000005"}},
        {"%", {"000006"}},  // no wildcard
        {"_", {}},
        {"Z", {}},
        {"", {"000007", "000006", "000003", "000001", "000002", "000004", "000005"}},
    };
    for (const auto& c : cases) {
        const PartnerSearch s = PartnerSearch::byName(GetParam(), c.typed);
        EXPECT_EQ(codesOf(s.rows(t.db)), c.codes) << c.typed;
    }
}

TEST_P(Records, CodeSearchAndHeaderSort) {
    const QString l5 = GetParam() == Partner::Client ? "clt_l5" : "fou_l5";
    add("000003", "C", {{l5, "AIX"}});
    add("000001", "B", {{l5, "NICE"}});
    add("000002", "A", {{l5, "LYON"}});
    const PartnerSearch s = PartnerSearch::byCode(GetParam());
    const PartnerTable& table = partnerTable(GetParam());
    const QStringList columns{table.code, table.name, l5};
    // byCode lists by code. A header sort on the name gives A, B, C (000002, 000001, 000003), and
    // one on clt_l5 or fou_l5 gives AIX, LYON, NICE.
    EXPECT_EQ(codesOf(s.rows(t.db, columns)), (QStringList{"000001", "000002", "000003"}));
    EXPECT_EQ(codesOf(s.rows(t.db, columns, table.name)),
              (QStringList{"000002", "000001", "000003"}));
    EXPECT_EQ(codesOf(s.rows(t.db, columns, l5)), (QStringList{"000003", "000002", "000001"}));
    // A column the list does not show keeps the search's order.
    EXPECT_EQ(codesOf(s.rows(t.db, columns, "rowid; DROP TABLE x")),
              (QStringList{"000001", "000002", "000003"}));
    const PartnerSearch byName = PartnerSearch::byName(GetParam(), "");
    EXPECT_EQ(codesOf(byName.rows(t.db, columns, table.code)),
              (QStringList{"000001", "000002", "000003"}));
}

TEST_P(Records, LookUpsRunOnTheIndexes) {
    const PartnerTable& table = partnerTable(GetParam());
    // 50 rows, codes 000000 to 000049 and names N0 to N49, then ANALYZE gives the SQLite planner
    // statistics, so the plans checked below reflect a filled table.
    for (int i = 0; i < 50; ++i) add(QString("%1").arg(i, 6, 10, QChar('0')), "N" + QString::number(i));
    t.db.exec("ANALYZE");
    const PartnerSearch byName = PartnerSearch::byName(GetParam(), "N1");
    // The index names follow table_column, e.g. the name index on the client table.
    EXPECT_TRUE(plan(byName.sql(), byName.params()).contains("USING INDEX " + table.table + "_" + table.name))
        << plan(byName.sql(), byName.params()).toStdString();
    const QString ret = "SELECT rowid, " + table.code + " FROM " + table.table + " WHERE " +
                        table.code + " >= ? ORDER BY " + table.code + ", rowid LIMIT 1";
    EXPECT_TRUE(plan(ret, {"000010"}).contains("INDEX " + table.table + "_" + table.code))
        << plan(ret, {"000010"}).toStdString();
    const PartnerSearch byCode = PartnerSearch::byCode(GetParam());
    // SQLite shows "USE TEMP B-TREE" when it must sort separately, so its absence means the code
    // order comes from an index.
    EXPECT_FALSE(plan(byCode.sql(), {}).contains("TEMP B-TREE")) << plan(byCode.sql(), {}).toStdString();
}

TEST_P(Records, GridsWrittenInPlaceRefuseEmptyAndDuplicateCodes) {
    add("000001", "A");
    const qint64 second = add("000002", "B");
    // The store is built from partnerSpec, so these refusals apply to both kinds of partner.
    ui::RecordStore store(t.db, partnerSpec(GetParam()));
    db::Record row;
    const struct {
        const char* code;
        QString refusal;
    } cases[] = {
        {"", ui::msg::kCodeObligatoire},
        {"   ", ui::msg::kCodeObligatoire},
        {"000001", msg::kCodeExiste},
        {"000002", ""},  // its own code
        {"000003", ""},
    };
    for (const auto& c : cases) {
        row.set(codeColumn(), c.code);
        // Every case is checked against the second row: blank codes are refused as mandatory, the
        // first row's code as a duplicate, and its own code or a new one is accepted.
        EXPECT_EQ(store.checkCell(second, row), c.refusal) << c.code;
    }
}

}  // namespace
}  // namespace borvex::partners
