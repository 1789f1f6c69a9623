// The number box of the header-and-lines windows: while a document is created or modified its
// number is not the user's to type, so the focus it gets goes on to the first box to fill; in
// consultation it stays and its text is selected, ready for a number to search.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>

#include "proforma_fixture.h"
#include "sales/document_rows.h"
#include "slips_fixture.h"

namespace borvex::sales {
namespace {

using testing::click;
using testing::focusedName;
using testing::focusOn;
using testing::tab;
using testing::textOf;
using testing::type;

struct NumberFocus {
    const char* whenCreating;
    const char* whenModifying;
};

// Creation, then modification of the document shown: the number box given the focus passes
// it on; given up, the number box keeps it and selects the number shown.
void expectNumberFocus(QWidget* w, const NumberFocus& expected) {
    ASSERT_TRUE(click(w, "CmdAjout"));
    focusOn(w, "cmdannule");
    focusOn(w, "txtno");
    EXPECT_EQ(focusedName(), expected.whenCreating) << "creation";
    ASSERT_TRUE(click(w, "cmdannule"));

    ASSERT_TRUE(click(w, "CmdModifier"));
    focusOn(w, "cmdannule");  // from a command, as a click: no box left moves the focus on
    focusOn(w, "txtno");
    EXPECT_EQ(focusedName(), expected.whenModifying) << "modification";
    ASSERT_TRUE(click(w, "cmdannule"));

    focusOn(w, "txtno");
    EXPECT_EQ(focusedName(), "txtno") << "consultation";
    auto* number = testing::child<QLineEdit>(w, "txtno");
    EXPECT_FALSE(number->text().isEmpty());
    EXPECT_EQ(number->selectedText(), number->text());
}

// A number typed over the document being modified (shown last, the other one before it)
// neither moves the save to the other document nor shows it afterwards: the patient typed is
// written to the document shown, the other keeps its own.
void expectTypedNumberIgnored(QWidget* w, const DocumentKey& shown, const DocumentKey& other,
                              const std::function<QString(const DocumentKey&)>& patientOf) {
    ASSERT_EQ(textOf(w, "txtno"), shown.number);
    ASSERT_NE(shown.number, other.number);
    const QString otherPatient = patientOf(other);
    ASSERT_NE(otherPatient, "NOUVEAU PATIENT");
    ASSERT_TRUE(click(w, "CmdModifier"));
    type(w, "txtno", other.number);
    type(w, "txtpat", "NOUVEAU PATIENT");
    ASSERT_TRUE(click(w, "cmdvalide"));
    EXPECT_EQ(textOf(w, "txtno"), shown.number);
    EXPECT_EQ(patientOf(shown), "NOUVEAU PATIENT");
    EXPECT_EQ(patientOf(other), otherPatient);
}

TEST(NumberFocus, SlipsPassItToTheSourceDepotOrTheCarrier) {
    testing::SlipWindows t;
    const DocumentKey other = t.slip();
    const DocumentKey shown = t.slip();
    t.messages.answer(true);
    QWidget* w = t.open();
    expectNumberFocus(w, {"txtdepd", "txttrs"});
    expectTypedNumberIgnored(w, shown, other, [&t](const DocumentKey& key) {
        return t.slipHeaderRow(key).text("fac_pat");
    });
}

TEST(NumberFocus, SalesDocumentsPassItToTheDateOrTheOrderReference) {
    testing::SlipWindows t;
    t.state.mon_soc = QStringLiteral("EUR");
    t.state.type_doc = QStringLiteral("FAC");
    const DocumentKey other = t.create(DocKind::Invoice);
    const DocumentKey shown = t.create(DocKind::Invoice);
    t.messages.answer(true);
    QWidget* w = t.open(QStringLiteral("T_gestion"));
    expectNumberFocus(w, {"Mskdatf", "txtrefc"});
    expectTypedNumberIgnored(w, shown, other, [&t](const DocumentKey& key) {
        return headerRow(t.db(), DocKind::Invoice, key)->text("fac_pat");
    });
}

TEST(NumberFocus, ProformasPassItToTheDateOrTheOrderReference) {
    testing::ProformaWindows t;
    const DocumentKey other = t.create();
    const DocumentKey shown = t.create();
    t.messages.answer(true);
    QWidget* w = t.open();
    expectNumberFocus(w, {"Mskdatf", "txtrefc"});
    expectTypedNumberIgnored(
        w, shown, other, [&t](const DocumentKey& key) { return t.headerRow(key).text("fac_pat"); });
}

// A number typed over the slip being modified changes neither which slip is written nor which
// one takes the lines that follow.
TEST(NumberFocus, ASlipModifiedGoesOnWithItsOwnLines) {
    testing::SlipWindows t;
    const DocumentKey first = t.slip();
    const DocumentKey second = t.slip();
    QWidget* w = t.open();
    ASSERT_EQ(textOf(w, "txtno"), second.number);
    ASSERT_TRUE(click(w, "CmdModifier"));
    type(w, "txtno", first.number);
    type(w, "txtpat", "NOUVEAU PATIENT");
    ASSERT_TRUE(click(w, "cmdvalide"));
    EXPECT_EQ(t.slipHeaderRow(second).text("fac_pat"), "NOUVEAU PATIENT");
    EXPECT_EQ(t.slipHeaderRow(first).text("fac_pat"), "MARTIN PAULINE-ALEXANDRA");
    EXPECT_EQ(textOf(w, "txtno"), second.number);
    EXPECT_EQ(textOf(w, "txtpat"), "NOUVEAU PATIENT");

    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    type(w, "txtref", "tx");
    tab();
    type(w, "txtli1", "Remis en main propre");
    ASSERT_TRUE(click(w, "cmdValidlig"));
    EXPECT_EQ(t.lineCodes(second), (QStringList{"000", "001"}));
    EXPECT_TRUE(t.lineCodes(first).isEmpty());
}

}  // namespace
}  // namespace borvex::sales
