#include "platform/barcode/code128.h"

#include <gtest/gtest.h>

#include <numeric>

#include "code128_decoder.h"

namespace borvex::barcode {
namespace {

using testing::decodeCode128;

TEST(Code128, KnownSymbolInCodeSetC) {
    const Symbol s = encodeCode128(QStringLiteral("12345678"));
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    // Start C, 12 34 56 78, check (105 + 1*12 + 2*34 + 3*56 + 4*78) mod 103 = 47, stop.
    const auto decoded = decodeCode128(s.widths);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->values, (std::vector<int>{105, 12, 34, 56, 78, 47}));
    EXPECT_TRUE(decoded->checkOk);
    EXPECT_EQ(s.modules, 6 * 11 + 13);
    EXPECT_EQ(std::accumulate(s.widths.begin(), s.widths.end(), 0), s.modules);
    EXPECT_EQ(s.widths.size(), 6u * 6 + 7);
    EXPECT_EQ(s.humanText, QStringLiteral("12345678"));
}

struct RoundTrip {
    const char* data;
    Mode mode;
    const char* decoded;  // what the bars read back as
    const char* human;
};

class Code128RoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(Code128RoundTrip, BarsReadBackToTheData) {
    const RoundTrip& c = GetParam();
    const Symbol s = encodeCode128(QString::fromUtf8(c.data), c.mode);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    const auto decoded = decodeCode128(s.widths);
    ASSERT_TRUE(decoded.has_value()) << c.data;
    EXPECT_TRUE(decoded->checkOk);
    EXPECT_EQ(decoded->text, QString::fromUtf8(c.decoded));
    EXPECT_EQ(s.humanText, QString::fromUtf8(c.human));
    EXPECT_EQ(s.modules, static_cast<int>(decoded->values.size()) * 11 + 13);
}

INSTANTIATE_TEST_SUITE_P(
    Data, Code128RoundTrip,
    ::testing::Values(
        // an odd count of digits (LPP codes have seven): code sets switch for the last one
        RoundTrip{"1234567", Mode::Plain, "1234567", "1234567"},
        RoundTrip{"3456789", Mode::Plain, "3456789", "3456789"},
        RoundTrip{"REF-12 ab", Mode::Plain, "REF-12 ab", "REF-12 ab"},
        RoundTrip{"AB12345678", Mode::Plain, "AB12345678", "AB12345678"},
        RoundTrip{"[01]03123456789012[10]LOT7", Mode::Gs1,
                  "<FNC1>0103123456789012"
                  "10LOT7",
                  "(01)03123456789012(10)LOT7"}));

TEST(Code128, Gs1StartsWithFnc1AfterTheStart) {
    const Symbol s = encodeCode128(QStringLiteral("[01]12345678901231"), Mode::Gs1);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    const auto decoded = decodeCode128(s.widths);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->values.at(0), 105);
    EXPECT_EQ(decoded->values.at(1), 102);
}

TEST(Code128, RefusedDataIsReportedNotDrawn) {
    for (const QString& bad : {QString(), QStringLiteral("[01]123"), QStringLiteral("no AI")}) {
        const Mode mode = bad.isEmpty() ? Mode::Plain : Mode::Gs1;
        const Symbol s = encodeCode128(bad, mode);
        EXPECT_FALSE(s.ok) << bad.toStdString();
        EXPECT_FALSE(s.error.isEmpty());
        EXPECT_TRUE(s.widths.empty());
    }
}

TEST(Code128, ModuleFollowsTheFontSize) {
    EXPECT_DOUBLE_EQ(moduleTwips(), 20.0);
    EXPECT_DOUBLE_EQ(moduleTwips(24), 40.0);
}

}  // namespace
}  // namespace borvex::barcode
