// Every picker of the sales entry has a way back: its "&Retour" button and Escape bring back
// what it covered, as it was, with nothing chosen; an empty list says so.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/picker_bar.h"
#include "sales/T_gestion.h"
#include "slips_fixture.h"

namespace borvex::sales {
namespace {

using testing::click;
using testing::focusedName;
using testing::SlipWindows;
using testing::type;

struct NewNote : SlipWindows {
    NewNote() {
        state.mon_soc = QStringLiteral("EUR");
        state.type_doc = QStringLiteral("LIV");
        w = open(QStringLiteral("T_gestion"));
        EXPECT_TRUE(click(w, "CmdAjout"));
        type(w, "Mskdatf", "15/03/2024");
        type(w, "txtclt", "123");
        testing::tab();
    }
    void escape(const QString& grid) {
        QTest::keyClick(testing::child<ui::BoundGrid>(w, grid), Qt::Key_Escape);
        testing::settle();
    }
    QWidget* w = nullptr;
};

TEST(PickerWayBack, CurrencyPickerEscapeAndButton) {
    NewNote t;
    QWidget* w = t.w;
    ASSERT_TRUE(SlipWindows::shown(w, "Frment"));
    ASSERT_TRUE(click(w, "Cmdmon"));
    ASSERT_TRUE(SlipWindows::shown(w, "DBGrid7"));
    EXPECT_FALSE(SlipWindows::shown(w, "Frame1"));
    EXPECT_TRUE(SlipWindows::shown(w, "DBGrid7_retour"));
    EXPECT_FALSE(SlipWindows::shown(w, "DBGrid7_vide"));  // the euro is there

    t.escape("DBGrid7");
    EXPECT_FALSE(SlipWindows::shown(w, "DBGrid7"));
    EXPECT_TRUE(SlipWindows::shown(w, "Frame1"));
    EXPECT_TRUE(SlipWindows::shown(w, "Frment"));  // the header's Valider is back
    EXPECT_EQ(focusedName(), "Cmdmon");
    EXPECT_EQ(testing::textOf(w, "txtclt"), "000123");  // what was typed stays

    // An empty table: the list says so, the button goes back.
    t.db().exec("DELETE FROM strmonnaie");
    ASSERT_TRUE(click(w, "Cmdmon"));
    ASSERT_TRUE(SlipWindows::shown(w, "DBGrid7_vide"));
    EXPECT_EQ(testing::textOf(w, "DBGrid7_vide"), ui::kEmptyPickerText);
    ASSERT_TRUE(click(w, "DBGrid7_retour"));
    EXPECT_FALSE(SlipWindows::shown(w, "DBGrid7"));
    EXPECT_TRUE(SlipWindows::shown(w, "Frame1"));
    EXPECT_TRUE(SlipWindows::shown(w, "Frment"));
    EXPECT_TRUE(t.messages.shown.isEmpty()) << t.messages.shown.join('|').toStdString();
}

// A line picker covers the header, the line and its band: all come back.
TEST(PickerWayBack, ArticlePickerOfALine) {
    NewNote t;
    QWidget* w = t.w;
    ASSERT_TRUE(click(w, "cmdvalide"));
    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    ASSERT_TRUE(SlipWindows::shown(w, "Frame2"));
    ASSERT_TRUE(click(w, "Cmdref"));
    ASSERT_TRUE(SlipWindows::shown(w, "DBGrid5"));
    EXPECT_FALSE(SlipWindows::shown(w, "Frame2"));
    t.escape("DBGrid5");
    EXPECT_FALSE(SlipWindows::shown(w, "DBGrid5"));
    for (const char* part : {"Frame1", "Frame2", "frmmaj"})
        EXPECT_TRUE(SlipWindows::shown(w, part)) << part;
    EXPECT_EQ(focusedName(), "Cmdref");
    // The line goes on as if the picker had not been opened.
    type(w, "txtref", "NONSUIVI");
    testing::tab();
    EXPECT_EQ(focusedName(), "txtqte");
}

}  // namespace
}  // namespace borvex::sales
