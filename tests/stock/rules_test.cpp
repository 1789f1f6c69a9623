/*
 * Exercises the stock rules: century and padding of unit numbers, completion and validation of
 * MM/YYYY texts and their YYYY/MM stored form, and the expiry proposed from a sterilisation month.
 * It also covers the checks made when a sterilisation or expiry box is left, and which
 * installation codes keep supplier serials, a sterilisation index or three-decimal purchase
 * prices.
 */
#include <gtest/gtest.h>

#include "stock/stock_rules.h"

namespace borvex::stock {
namespace {

TEST(StockRules, CenturyAndImmatriculationText) {
    // A two-digit year of 90 maps to century 19 and 05 to 20, and unitKey puts that century in
    // front of the eight-digit number.
    EXPECT_EQ(centuryOf("90120001"), "19");
    EXPECT_EQ(centuryOf("05120001"), "20");
    EXPECT_EQ(unitKey("90120001"), "1990120001");
    // Digits are trimmed and left-padded to eight, while text with letters is kept as typed.
    EXPECT_EQ(immatriculationText("123"), "00000123");
    EXPECT_EQ(immatriculationText(" 24050001 "), "24050001");
    EXPECT_EQ(immatriculationText("AB12"), "AB12");
    EXPECT_EQ(immatriculationText(qint64(5120003)), "05120003");  // lost leading zero padded back
}

TEST(StockRules, MonthYearTexts) {
    struct Case {
        const char* typed;
        const char* completed;
        bool valid;
    } cases[] = {
        {"5/2024", "05/2024", true},
        {"52024", "05/2024", true},
        {"052024", "05/2024", true},
        {"05/2024", "05/2024", true},
        {"12/2030", "12/2030", true},
        {"13/2024", "13/2024", false},
        {"00/2024", "00/2024", false},
        {"__/____", "__/____", false},
        {"ab", "ab", false},
        {"2024", "2024", false},
        {"", "", false},
    };
    // Each text is completed and then validated: a one-digit or unpunctuated month gains a zero
    // and a slash, while month 00 or 13, the empty mask and short texts stay as typed and fail.
    for (const Case& c : cases) {
        EXPECT_EQ(completeMonthYear(c.typed), c.completed) << c.typed;
        EXPECT_EQ(isMonthYear(completeMonthYear(c.typed)), c.valid) << c.typed;
    }
    // The stored form puts the year first, and an empty text stays empty.
    EXPECT_EQ(monthYearToStored("03/2026"), "2026/03");
    EXPECT_EQ(storedToMonthYear("2003/07"), "07/2003");
    EXPECT_EQ(monthYearToStored(""), "");
}

TEST(StockRules, ExpiryProposals) {
    // The proposal is one month short of five years, so 05/2024 gives 4/2029, padded only when the
    // flag is true; January wraps back, so 01/2024 gives 12/2028.
    EXPECT_EQ(proposedExpiry("05/2024", false), "4/2029");
    EXPECT_EQ(proposedExpiry("05/2024", true), "04/2029");
    EXPECT_EQ(proposedExpiry("01/2024", false), "12/2028");
    EXPECT_EQ(proposedExpiry("03/2024", true), "02/2029");
    // An invalid month yields the empty mask instead of a proposal.
    EXPECT_EQ(proposedExpiry("00/2024", true), kEmptyMonthYear);
}

TEST(StockRules, SterilisationDateLeft) {
    // This day fixes the current year used by the KA range checks.
    const QString day = "20240615";
    struct Case {
        const char* typed;
        const char* inst;
        const char* text;      // box afterwards
        const char* proposal;  // expiry proposed; "" with a refusal
    } cases[] = {
        {"5/2024", "KA", "05/2024", "4/2029"},   {"52024", "KA", "05/2024", "4/2029"},
        {"01/2024", "KA", "01/2024", "12/2028"}, {"05/2019", "KA", "05/2019", "4/2024"},
        {"05/2025", "KA", "__/____", ""},  // after the current year
        {"05/2018", "KA", "__/____", ""},  // more than five years back
        {"05/2025", "KB", "05/2025", "4/2030"},  {"05/2018", "KB", "05/2018", "4/2023"},
        {"13/2024", "KB", "__/____", ""},        {"xx", "KA", "__/____", ""},
    };
    // For KA the year must lie within five years back and not after the current year, so 2019
    // passes while 2018 and 2025 are refused; KB skips that range but still refuses month 13, and
    // every refusal resets the box to the empty mask and focuses the named box.
    for (const Case& c : cases) {
        const MonthYearCheck r = checkSterilisationDate(c.typed, day, c.inst, "txtdstestk", false);
        EXPECT_EQ(r.text, c.text) << c.typed << " " << c.inst;
        EXPECT_EQ(r.proposedExpiry, c.proposal) << c.typed;
        EXPECT_EQ(bool(r.refusal), QString(c.proposal).isEmpty()) << c.typed;
        if (r.refusal) {
            EXPECT_EQ(r.refusal->message, "date stérilisation incorrecte");
            EXPECT_EQ(r.refusal->focus, "txtdstestk");
            EXPECT_EQ(r.refusal->reset, kEmptyMonthYear);
        }
    }
    // Month 00 is reported as unchanged rather than refused.
    EXPECT_TRUE(checkSterilisationDate("00/2024", day, "KA", "x", false).unchanged);
    // The last argument pads the proposal, giving 04/2029.
    EXPECT_EQ(checkSterilisationDate("52024", day, "KA", "Txtdatste", true).proposedExpiry,
              "04/2029");
}

TEST(StockRules, ExpiryDateLeft) {
    struct Case {
        const char* expiry;
        const char* sterilisation;
        const char* text;
        bool refused;
    } cases[] = {
        {"4/2029", "05/2024", "04/2029", false}, {"05/2024", "05/2024", "05/2024", false},
        {"03/2024", "05/2024", "04/2029", true}, {"5/2024", "10/2024", "09/2029", true},
        {"13/2029", "05/2024", "04/2029", true}, {"01/2024", "03/2024", "02/2029", true},
    };
    for (const Case& c : cases) {
        // An expiry before the sterilisation month or with an invalid month is refused and
        // replaced by the proposal, so 03/2024 against 05/2024 becomes 04/2029; an equal month is
        // accepted, and an accepted short month is padded.
        const MonthYearCheck r = checkExpiryDate(c.expiry, c.sterilisation, "txtdperstk");
        EXPECT_EQ(r.text, c.text) << c.expiry;
        EXPECT_EQ(bool(r.refusal), c.refused) << c.expiry;
        if (r.refusal) {
            EXPECT_EQ(r.refusal->message, "date péremption incorrecte");
        }
    }
    // When either box still holds the empty mask, nothing is checked.
    EXPECT_TRUE(checkExpiryDate("__/____", "05/2024", "x").unchanged);
    EXPECT_TRUE(checkExpiryDate("04/2029", "__/____", "x").unchanged);
}

TEST(StockRules, InstallationGroups) {
    for (const char* i : {"KL", "KJ", "KF", "KD"}) EXPECT_TRUE(keepsSupplierSerials(i)) << i;
    // Codes are matched case-sensitively, so lowercase kj is not in the serial group.
    for (const char* i : {"KA", "KB", "KE", "kj"}) EXPECT_FALSE(keepsSupplierSerials(i)) << i;
    for (const char* i : {"KJ", "KB", "KF", "KD"}) EXPECT_TRUE(keepsSterilisationIndex(i)) << i;
    // KL keeps supplier serials but not a sterilisation index.
    EXPECT_FALSE(keepsSterilisationIndex("KL"));
    // KD purchase prices get three decimals, while KA gets two.
    EXPECT_EQ(purchasePricePattern("KD"), "####0.000");
    EXPECT_EQ(purchasePricePattern("KA"), "####0.00");
}

}  // namespace
}  // namespace borvex::stock
