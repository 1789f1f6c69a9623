// Rows brought to their table's layout before a writer stores them.
#include "data/row_fit.h"

#include <gtest/gtest.h>

namespace borvex::data {
namespace {

TEST(RowFit, TextsCutToTheirColumnsWidths) {
    db::Record r;
    r.set("fac_nom", QString(31, 'N'));  // 30
    r.set("FAC_PAT", QString(25, 'P'));  // 25: unchanged; names without regard to case
    r.set("fac_refc", QVariant());       // Null stays Null
    r.set("fac_ht", 1234567.89);         // numbers untouched
    r.set("fac_btr", QString(80, 'B'));  // no width in the layout
    r.set("not_a_column", QString(80, 'x'));
    fitToLayout(r, "STRFACE");
    EXPECT_EQ(r.text("fac_nom"), QString(30, 'N'));
    EXPECT_EQ(r.text("fac_pat"), QString(25, 'P'));
    EXPECT_TRUE(r.value("fac_refc").isNull());
    EXPECT_DOUBLE_EQ(r.number("fac_ht"), 1234567.89);
    EXPECT_EQ(r.text("fac_btr").size(), 80);
    EXPECT_EQ(r.text("not_a_column").size(), 80);

    // The same layout under each name of the sales tables; a table of no layout is left alone.
    db::Record name;
    name.set("fac_nom", QString(31, 'N'));
    for (const char* table : {"strlive", "strface", "strcsge"})
        EXPECT_EQ(fittedToLayout(name, table).text("fac_nom").size(), 30) << table;
    db::Record line;
    line.set("fac_li1", QString(41, 'x'));
    EXPECT_EQ(fittedToLayout(line, "strfacl").text("fac_li1").size(), 40);
    EXPECT_EQ(fittedToLayout(line, "no_such_table").text("fac_li1").size(), 41);
}

TEST(RowFit, WidthsOfTheLayouts) {
    const struct {
        const char* table;
        const char* column;
        int width;
    } cases[] = {
        {"strbtre", "fac_nom", 30},    {"strbtre", "fac_pat", 25},    {"strface", "fac_refc", 20},
        {"strlivl", "fac_li1", 40},    {"strproduit", "reg_pat", 25}, {"strproduit", "ref_vte", 20},
        {"strproduit", "reg_clt", 30}, {"strproduit", "pro_vte", 0},  {"strface", "fac_btr", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layoutWidth(c.table, c.column), c.width) << c.table << "." << c.column;
}

}  // namespace
}  // namespace borvex::data
