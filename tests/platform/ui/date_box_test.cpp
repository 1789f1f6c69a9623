#include "platform/ui/date_box.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "fixtures/ui_harness.h"

namespace borvex::ui {
namespace {

using testing::focusOn;
using testing::textOf;
using testing::type;

class DateBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        date = new DateBox(&window);
        date->setObjectName("Mskdat");
        date->setLongDisplay(true);
        plain = new DateBox(&window);
        plain->setObjectName("Mskregdat");
        monthYear = new MonthYearBox(&window);
        monthYear->setObjectName("Txtdatste");
        for (QWidget* w : {static_cast<QWidget*>(date), static_cast<QWidget*>(plain),
                           static_cast<QWidget*>(monthYear)})
            layout->addWidget(w);
        testing::showWindow(&window);
    }
    QWidget window;
    DateBox* date;
    DateBox* plain;
    MonthYearBox* monthYear;
};

TEST_F(DateBoxTest, EmptyBoxesReadTheirMask) {
    EXPECT_EQ(date->value(), "__/__/____");
    EXPECT_TRUE(date->isEmptyDate());
    EXPECT_EQ(monthYear->value(), "__/____");
    EXPECT_TRUE(monthYear->isEmptyMonthYear());
    EXPECT_EQ(date->shownText(), "__/__/____");
}

TEST_F(DateBoxTest, TypedTextsKeepTheirBlanksAndTheMaskEmpties) {
    type(&window, "Mskregdat", "05/02/2010");
    EXPECT_EQ(textOf(&window, "Mskregdat"), "05/02/2010");
    EXPECT_TRUE(plain->isDate());

    plain->clear();
    plain->insert("0102");
    EXPECT_EQ(plain->value(), "01/02/____");
    EXPECT_FALSE(plain->isDate());

    type(&window, "Mskregdat", "__/__/____");
    EXPECT_TRUE(plain->isEmptyDate());

    type(&window, "Txtdatste", "03/2011");
    EXPECT_EQ(monthYear->value(), "03/2011");
    EXPECT_TRUE(monthYear->isMonthYear());
}

TEST_F(DateBoxTest, LongDisplayOnlyWhileUnfocusedAndOnlyForDates) {
    type(&window, "Mskdat", "05/02/2010");
    EXPECT_EQ(date->shownText(), "05/02/2010");  // focused: the masked text
    focusOn(&window, "Mskregdat");
    EXPECT_EQ(date->shownText(), "05-févr.-2010");
    EXPECT_EQ(date->value(), "05/02/2010");  // what the windows read never changes
    EXPECT_EQ(plain->shownText(), "__/__/____");

    type(&window, "Mskdat", "31/02/2010");
    focusOn(&window, "Mskregdat");
    EXPECT_EQ(date->shownText(), "31/02/2010");  // no date: shown as typed
    date->grab();                                // paints both ways without trouble
}

TEST(LongDateTextTest, FrenchShortMonths) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"01/01/2004", "01-janv.-2004"},
                 {"15/08/1999", "15-août-1999"},
                 {"31/12/2010", "31-déc.-2010"},
                 {"05/05/2020", "05-mai-2020"},
                 {"__/__/____", "__/__/____"}};
    for (const auto& c : cases) EXPECT_EQ(longDateText(c.in), QString(c.out)) << c.in;
}

}  // namespace
}  // namespace borvex::ui
