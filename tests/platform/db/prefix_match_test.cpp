#include "platform/db/prefix_match.h"

#include <gtest/gtest.h>

#include "db_fixture.h"
#include "platform/db/query_plan.h"

namespace borvex::db {
namespace {

using PrefixMatch = testing::DbTest;

TEST_F(PrefixMatch, SelectsTheTextsThatBeginWithThePrefixOnTheIndex) {
    db_.exec("CREATE TABLE t (code TEXT COLLATE NOCASE)");
    db_.exec("CREATE INDEX t_code ON t (code)");
    for (const char* c :
         {"2405", "24050001", "24059999", "2406", "240", "abc", "ABD", "ab", "é1", "é2x", "f"})
        db_.exec("INSERT INTO t (code) VALUES (?)", {QString::fromUtf8(c)});
    db_.exec("INSERT INTO t (code) VALUES (NULL)");
    const auto matches = [&](const QString& prefix) {
        QStringList found;
        for (const Record& r :
             db_.select("SELECT code FROM t WHERE " + beginsWithClause("code") + " ORDER BY code",
                        beginsWithBounds(prefix)))
            found << r.text("code");
        return found;
    };
    struct Case {
        QString prefix;
        QStringList expected;
    } cases[] = {
        {"2405", {"2405", "24050001", "24059999"}},
        {"24059", {"24059999"}},
        {"AB", {"ab", "abc", "ABD"}},  // the column's case folding
        {"abc", {"abc"}},
        {QString::fromUtf8("é"), {QString::fromUtf8("é1"), QString::fromUtf8("é2x")}},
        {"x'; --", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(matches(c.prefix), c.expected) << c.prefix.toStdString();
    EXPECT_EQ(matches("").size(), 11);  // every non-null text
    EXPECT_TRUE(queryPlan(db_, "SELECT code FROM t WHERE " + beginsWithClause("code"),
                          beginsWithBounds("24"))
                    .contains("USING COVERING INDEX t_code"));
}

}  // namespace
}  // namespace borvex::db
