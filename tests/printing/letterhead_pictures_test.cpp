// Where the letterhead pictures of the program folder land, by window and installation: each
// layout places and scales them its own way, and a picture one installation draws is absent
// from another's page.
#include <gtest/gtest.h>

#include "documents.h"
#include "printing_fixture.h"

namespace borvex::testing {
namespace {

struct PictureCase {
    const char* name;
    const char* window;
    const char* installation;
    const char* access;
    const char* header;  // the recorded header picture
    const char* footer;  // the recorded footer picture
    bool footerRule;     // the rule over the footer picture (installation KA)
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

// Header 200 x 60 px (3000 x 900 twips), footer 390 x 52 px (5850 x 780 twips).
const PictureCase kCases[] = {
    {"barcode_kb", "T_docbarre", "KB", "", "picture 0 0 1500 450", "picture 1500 14200 4500 600",
     false},
    {"barcode_kj", "T_docbarre", "KJ", "", "picture 0 0 3000 900", "picture 0 14200 5850 780",
     false},
    {"barcode_ka", "T_docbarre", "KA", "", "picture 200 200 1500 450",
     "picture 2000 15100 2925 390", false},
    {"barcode_ka_kr", "T_docbarre", "KA", "KR", "picture 200 200 3000 900",
     "picture 500 15100 5850 780", false},
    {"standard_ka", "T_docedt2", "KA", "", "picture 200 200 1500 450",
     "picture 2000 15100 2925 390", true},
    {"standard_kj", "T_docedt2", "KJ", "", "picture 0 0 3000 900", "picture 0 14200 5850 780",
     false},
};

class LetterheadPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(LetterheadPictures, PlacedAndScaledByInstallation) {
    const PictureCase& c = GetParam();
    PrintingFixture f(c.installation, c.access);
    docs::invoiceWithDiscounts(f);
    const QString code = QString(c.access) == "KR" ? "KR" : c.installation;
    f.picture("ent_" + code + ".BMP", 200, 60);
    f.picture("pied_" + code + ".BMP", 390, 52);
    QWidget* w = f.openRange(c.window, "FAC", "101", "101");
    ASSERT_TRUE(w) << f.messages.shown.join(" | ").toStdString();
    ASSERT_TRUE(click(w, "Cmdok"));
    const QString r = f.print.lastRecording();
    EXPECT_TRUE(r.contains(c.header)) << r.left(600).toStdString();
    EXPECT_TRUE(r.contains(c.footer)) << r.right(600).toStdString();
    // Both pictures on every page, nothing else.
    EXPECT_EQ(r.count("picture "), 2 * r.count("\npage ")) << r.toStdString();
    EXPECT_EQ(r.contains("line 100 15000 11500 15000"), c.footerRule);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterheadPictures, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace borvex::testing
