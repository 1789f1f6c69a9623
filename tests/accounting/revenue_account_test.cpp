/*
 * Checks which revenue account revenueAccount picks from a line's amount, the article's accounts
 * and the client kind, and when catalogueRule replaces an account for a reference that starts with
 * a catalogue prefix.
 */
#include "accounting/revenue_account.h"

#include <gtest/gtest.h>

namespace borvex::accounting {
namespace {

TEST(RevenueAccount, ByAmountArticleAndClientKind) {
    const ArticleAccounts article{true, QString("706100000"), QString("706200000"),
                                  QString("706300000")};
    // Same article but with a Null second account and an empty third one: the cases expect
    // 700000000 for the Null and the empty string back as is.
    const ArticleAccounts nullExport{true, QString("706100000"), std::nullopt, QString("")};
    const ClientKind domestic{true, std::nullopt};
    const struct {
        std::optional<double> amount;
        ArticleAccounts article;
        ClientKind client;
        const char* account;
    } cases[] = {
        {std::nullopt, article, domestic, "999999999"},
        {0.0, article, domestic, "999999999"},
        {12.5, {}, domestic, "707021000"},
        {-12.5, {}, {}, "707021000"},
        {12.5, article, {}, "700000000"},
        {12.5, article, domestic, "706100000"},
        {12.5, article, {true, QString("N")}, "706100000"},
        {12.5, article, {true, QString("O")}, "706200000"},
        {12.5, article, {true, QString("I")}, "706300000"},
        {12.5, nullExport, {true, QString("O")}, "700000000"},
        {12.5, nullExport, {true, QString("I")}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(revenueAccount(c.amount, c.article, c.client), c.account);
}

TEST(RevenueAccount, CataloguePrefixesOnlyOverTheDefaultAccount) {
    const CataloguePrefixes prefixes{"ABC", "XYZ12"};
    const auto first = catalogueRule(prefixes, "700000000", "ABC-001");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->account, "707012000");
    EXPECT_EQ(first->family, "006");
    const auto second = catalogueRule(prefixes, "700000000", "XYZ12-9");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->account, "708101000");
    EXPECT_EQ(second->family, "016");
    // Only the default account 700000000 is rewritten, and XYZ1-9 misses because it lacks the
    // whole prefix XYZ12.
    EXPECT_FALSE(catalogueRule(prefixes, "706100000", "ABC-001"));
    EXPECT_FALSE(catalogueRule(prefixes, "700000000", "XYZ1-9"));
    EXPECT_FALSE(catalogueRule({}, "700000000", "ABC-001"));  // empty by default: no catalogue
}

}  // namespace
}  // namespace borvex::accounting
