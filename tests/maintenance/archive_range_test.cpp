// The bounds of the archive and reactivation windows and their count messages.
#include "maintenance/archive_range.h"

#include <gtest/gtest.h>

namespace borvex::maintenance {
namespace {

// Each typed number comes back padded with leading zeros to six characters when it is all digits
// and shorter, as "12" becomes "000012". A six-digit number, a seven-digit one, an empty box, text
// with a letter and a lone quote all come back unchanged.
TEST(ArchiveRange, Bounds) {
    const struct {
        const char* typed;
        const char* bound;
    } numbers[] = {{"12", "000012"},       {"000012", "000012"}, {"", ""},
                   {"1234567", "1234567"}, {"1A", "1A"},         {"'", "'"}};
    for (const auto& c : numbers) EXPECT_EQ(sixDigitBound(c.typed), c.bound) << c.typed;

    // A unit key is accepted when it has exactly ten characters, whatever they are, or when the
    // box is empty. Eight or eleven characters are refused.
    EXPECT_TRUE(unitKeyAccepted("2020000001"));
    EXPECT_TRUE(unitKeyAccepted("ABCDEFGHIJ"));  // any ten characters
    EXPECT_TRUE(unitKeyAccepted(""));
    EXPECT_FALSE(unitKeyAccepted("20000001"));  // the immatriculation alone
    EXPECT_FALSE(unitKeyAccepted("20200000011"));

    using enum EmptyBound;
    using F = ArchiveFamily;
    // The bounds are checked in the order first, last, year, and the first empty one is reported.
    // So an empty first bound wins even when last and year are filled. The units family has no
    // year, so its empty year still gives None.
    EXPECT_EQ(firstEmptyBound(F::Documents, "", "", ""), First);
    EXPECT_EQ(firstEmptyBound(F::Documents, "", "000009", "2024"), First);
    EXPECT_EQ(firstEmptyBound(F::Slips, "000001", "", ""), Last);
    EXPECT_EQ(firstEmptyBound(F::Slips, "000001", "000002", ""), Year);
    EXPECT_EQ(firstEmptyBound(F::Units, "2020000001", "2020000009", ""), None);
}

// For each family and direction, the message for zero and for three is compared as exact text.
TEST(ArchiveRange, CountMessages) {
    const struct {
        ArchiveFamily family;
        MoveDirection direction;
        const char* none;
        const char* three;
    } cases[] = {
        {ArchiveFamily::Slips, MoveDirection::Archive, "Aucune Bon de Transfert ne sera archivée",
         "Nous allons archiver 3 bons de transfert"},
        {ArchiveFamily::Slips, MoveDirection::Reactivate,
         "Aucun Bon de Transfert ne sera réactualisé",
         "Nous allons réactualiser 3 bons de transfert"},
        {ArchiveFamily::Documents, MoveDirection::Archive, "Aucun document ne sera archivée",
         "Nous allons archiver 3 documents"},
        {ArchiveFamily::Documents, MoveDirection::Reactivate, "Aucun document ne sera réactualisé",
         "Nous allons réactualiser 3 documents"},
        {ArchiveFamily::Units, MoveDirection::Archive, "Aucune Immatriculation sera archivée",
         "Nous allons archiver 3 immatriculations"},
        {ArchiveFamily::Units, MoveDirection::Reactivate,
         "Aucune Immatriculation ne sera réactualisée",
         "Nous allons réactualiser 3 immatriculations"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(countMessage(c.family, c.direction, 0), QString::fromUtf8(c.none));
        EXPECT_EQ(countMessage(c.family, c.direction, 3), QString::fromUtf8(c.three));
        // Only units brought back need no compaction.
        const bool unitsBack =
            c.family == ArchiveFamily::Units && c.direction == MoveDirection::Reactivate;
        // The closing list always starts with the end message. It adds the compaction request in
        // every case except units being reactivated.
        EXPECT_EQ(closingMessages(c.family, c.direction),
                  unitsBack ? QStringList{"Fin du traitement"}
                            : QStringList({"Fin du traitement", "Veuillez faire un recompactage"}));
    }
}

}  // namespace
}  // namespace borvex::maintenance
