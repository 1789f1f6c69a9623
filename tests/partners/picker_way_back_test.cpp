// The code pickers of the client window have a way back: Escape or "&Retour" hide the list,
// nothing chosen, the focus on the picker's button; an empty list says so.
#include <gtest/gtest.h>

#include <QTest>

#include "partners/partners_fixture.h"
#include "partners/t_cltges.h"
#include "platform/ui/picker_bar.h"

namespace borvex::partners {
namespace {

using testing::child;
using testing::click;
using testing::focusedName;
using testing::textOf;

bool visible(QWidget* w, const QString& name) {
    return child<QWidget>(w, name)->isVisible();
}

TEST(PartnerPickerWayBack, DepotPickerOfANewClient) {
    testing::PartnersWindows t;
    t.param("D", "C01", "DEPOT CLINIQUE");
    auto* w = t.open<t_cltges>("t_cltges");
    ASSERT_TRUE(w);
    ASSERT_TRUE(click(w, "CmdAjout"));
    ASSERT_TRUE(click(w, "Cmddep"));
    ASSERT_TRUE(visible(w, "DBGrid4"));
    EXPECT_FALSE(visible(w, "DBGrid4_vide"));
    QTest::keyClick(child<QWidget>(w, "DBGrid4"), Qt::Key_Escape);
    testing::settle();
    EXPECT_FALSE(visible(w, "DBGrid4"));
    EXPECT_FALSE(visible(w, "pickArea"));
    EXPECT_EQ(focusedName(), "Cmddep");
    EXPECT_EQ(textOf(w, "txtdep"), "");  // nothing chosen

    t.db.exec("DELETE FROM strparam WHERE cod_par = 'D'");
    ASSERT_TRUE(click(w, "Cmddep"));
    ASSERT_TRUE(visible(w, "DBGrid4_vide"));
    EXPECT_EQ(textOf(w, "DBGrid4_vide"), ui::kEmptyPickerText);
    ASSERT_TRUE(click(w, "DBGrid4_retour"));
    EXPECT_FALSE(visible(w, "DBGrid4"));
    EXPECT_TRUE(t.messages.shown.isEmpty()) << t.messages.shown.join('|').toStdString();
}

}  // namespace
}  // namespace borvex::partners
