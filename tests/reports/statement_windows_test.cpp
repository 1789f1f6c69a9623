// The statement, due-date, extract and commission windows driven as the user does: the checks
// in their order and the window closed after them, "Edition vide", the pages on the window,
// the prints that close the window, and statd left alone when the dates are refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPixmap>
#include <QRegularExpression>
#include <algorithm>

#include "platform/print/fonts.h"
#include "platform/print/page_view.h"
#include "platform/print/print_service.h"
#include "platform/text/codes.h"
#include "reports/commissions.h"
#include "reports/period_choice.h"
#include "reports/statement_register.h"
#include "statements_fixture.h"

namespace borvex::reports {
namespace {

using testing::addHeader;
using testing::click;
using testing::drawnTexts;
using testing::textOf;
using testing::type;

// make registers the statement windows on top of the report windows and seeds client 000012 in
// main, which every test uses.
class StatementWindows : public ::testing::Test {
protected:
    void make(const char* inst = "KA") {
        t = std::make_unique<testing::ReportsContext>(inst);
        registerStatementWindows(t->ctx);
        testing::addStatementClient(t->main, "000012", "O");
    }
    QWidget* open(const char* name) {
        QWidget* w = t->open(name);
        // When a window refuses to open, the messages it showed are printed to explain why.
        EXPECT_TRUE(w && w->isVisible()) << t->messages.shown.join(" | ").toStdString();
        return w;
    }
    // Settling first lets a window that closed itself finish closing before the registry is
    // searched.
    bool loaded(const char* name) {
        testing::settle();
        return t->windows.find(name) != nullptr;
    }
    // Only the text after the last "clear" in the recording is kept, which is the screen page
    // currently drawn.
    QStringList page(QWidget* w) {
        auto* view = testing::child<print::PageView>(w, "pageView");
        return drawnTexts(view->recordedText().section("clear", -1));
    }
    std::unique_ptr<testing::ReportsContext> t;
};

// Each case lists the messages expected, in their order, and every case ends with the window
// closed. An empty start gives both the required-date and end-before-start messages. An empty end
// gives only the required-date message.
TEST_F(StatementWindows, DateRefusalsInOrderThenTheWindowCloses) {
    make();
    struct Case {
        QString start, end;
        QStringList shown;
    };
    const Case cases[] = {
        {"", "31/03/2024", {msg::kDateRequired, msg::kEndBeforeStart, msg::kAbandoned}},
        {"01/03/2024", "", {msg::kDateRequired, msg::kAbandoned}},
        {"31/02/2024", "01/03/2024", {msg::kStartInvalid, msg::kAbandoned}},
        {"02/03/2024", "01/03/2024", {msg::kEndBeforeStart, msg::kAbandoned}},
    };
    for (const char* name : {"T_reledt", "T_echedt"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.start.toStdString());
            QWidget* w = open(name);
            // Messages shown while opening are cleared so they do not count toward the expected
            // list.
            t->messages.clear();
            if (!c.start.isEmpty()) type(w, "Mskdeb", c.start);
            if (!c.end.isEmpty()) type(w, "Mskfin", c.end);
            click(w, "cmdvalide");
            EXPECT_EQ(t->messages.shown, c.shown);
            EXPECT_FALSE(loaded(name));
        }
    }
}

// Eighteen invoices, 000001 to 000018, of 10.0 each are selected for one client. Invoice 000001
// sits at y 1300 and 000017 at y 6100, 4800 apart over 16 rows. The second page carries only the
// total.
TEST_F(StatementWindows, StatementPagesThenThePrintClosesTheWindow) {
    make();
    for (int i = 1; i <= 18; ++i)
        addHeader(t->sales, "000012", text::padCode(QString::number(i), 6), "05/03/2024",
                  {{"fac_ttc", 10.0}});
    QWidget* w = open("T_reledt");
    // "Un Client": the code typed as 12 is read as 000012.
    testing::child<QRadioButton>(w, "Option1_0")->click();
    EXPECT_TRUE(testing::child<QWidget>(w, "Frame3")->isVisible());
    type(w, "Txtcli", "12");
    testing::tab();
    EXPECT_EQ(textOf(w, "Txtcli"), "000012");
    type(w, "Mskdeb", "01/03/2024");
    type(w, "Mskfin", "31/03/2024");
    click(w, "cmdvalide");
    EXPECT_TRUE(testing::child<QWidget>(w, "FrmVisu")->isVisible());
    EXPECT_FALSE(testing::child<QWidget>(w, "Frame1")->isVisible());
    // nbr_sel holds the count of selected invoices.
    EXPECT_EQ(t->state.nbr_sel, 18);
    EXPECT_EQ(testing::yOf(page(w), "Facture N° : 000017"), 6100);
    click(w, "Cmdsuite");
    EXPECT_EQ(testing::yOf(page(w), "TOTAL DU RELEVE"), 1900);
    click(w, "CmdDébut");
    EXPECT_EQ(testing::yOf(page(w), "Facture N° : 000001"), 1300);

    const QString dir = qEnvironmentVariable("BORVEX_SCREENSHOT_DIR");
    testing::showWindow(w);
    const QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());
    if (!dir.isEmpty()) shot.save(dir + "/T_reledt_page.png");

    // Printing writes the statement total and closes the window.
    click(w, "Cmdimp");
    EXPECT_TRUE(t->print.lastRecording().contains("\"TOTAL DU RELEVE \""));
    EXPECT_FALSE(loaded("T_reledt"));
}

// Under KL, the only invoice is dated 05/03 and due 30/06, both outside April. Both windows
// therefore find nothing and close after "Edition vide".
TEST_F(StatementWindows, EmptySelectionsSayEditionVide) {
    make("KL");
    addHeader(t->sales, "000012", "000001", "05/03/2024", {{"fac_ech", "30/06/2024"}});
    for (const char* name : {"T_reledt", "T_echedt"}) {
        SCOPED_TRACE(name);
        QWidget* w = open(name);
        t->messages.clear();
        type(w, "Mskdeb", "01/04/2024");
        type(w, "Mskfin", "30/04/2024");
        click(w, "cmdvalide");
        EXPECT_EQ(t->messages.shown, QStringList{msg::kEmptyEdition});
        EXPECT_FALSE(loaded(name));
    }
}

// The right end of the farthest text of a screen page, in twips, as the page view draws it.
double rightmostTextEnd(const QString& recording) {
    static const QRegularExpression row(
        R"re(^text (-?[\d.]+) -?[\d.]+ "([^"]*)" ([\d.]+) (?:([BU]+) )?"(.*)"(?: #\w+)?$)re");
    double end = 0;
    for (const QString& line : recording.section("clear", -1).split('\n')) {
        const auto m = row.match(line);
        if (!m.hasMatch()) continue;
        print::FontSpec font;
        font.name = m.captured(2);
        font.size = m.captured(3).toDouble();
        // Only bold is read into the font; underline is not set in it.
        font.bold = m.captured(4).contains('B');
        const double width = QFontMetricsF(print::twipsFont(font)).horizontalAdvance(m.captured(5));
        end = std::max(end, m.captured(1).toDouble() + width);
    }
    return end;
}

// A large amount widens the lines. The end must pass 7000 twips, so something reaches the right
// side, yet stay within the view's width in twips, so nothing is cut off.
TEST_F(StatementWindows, ThePageViewHoldsTheWholePage) {
    for (const char* name : {"T_reledt", "T_echedt"}) {
        SCOPED_TRACE(name);
        make();
        addHeader(t->sales, "000012", "000001", "05/03/2024",
                  {{"fac_ttc", 123456.78}, {"fac_ech", "28/03/2024"}});
        QWidget* w = open(name);
        type(w, "Mskdeb", "01/03/2024");
        type(w, "Mskfin", "31/03/2024");
        click(w, "cmdvalide");
        testing::showWindow(w);
        auto* view = testing::child<print::PageView>(w, "pageView");
        ASSERT_TRUE(view->isVisible());
        const QString recording = view->recordedText();
        // For the due-date window, the due date must be on the page before its width is measured.
        if (std::string(name) == "T_echedt") ASSERT_TRUE(recording.contains("28/03/2024"));
        const double end = rightmostTextEnd(recording);
        EXPECT_GT(end, 7000);
        EXPECT_LE(end, view->width() * print::kScreenTwipsPerPixel) << view->width();
        // The context is reset at the end of each pass, and the next pass calls make again.
        t.reset();
    }
}

// Under KG, the row already in tridu's strface is gone once the window opens. The only invoice due
// on 15/03 is then listed and printed without a dialog.
TEST_F(StatementWindows, DueDateWindowEmptiesItsCopyAndPrints) {
    make("KG");
    db::Database tridu = t->dossier.openWork("tridu.mdb");
    tridu.exec(
        "INSERT INTO strface (fac_no, fac_clt, fac_ech, tri_datf) VALUES "
        "('000099', '000099', '15/03/2024', '20240315')");
    addHeader(t->sales, "000012", "000001", "05/02/2024", {{"fac_ech", "15/03/2024"}});
    QWidget* w = open("T_echedt");
    EXPECT_EQ(tridu.scalar("SELECT COUNT(*) FROM strface").toInt(), 0);
    type(w, "Mskdeb", "15/03/2024");
    type(w, "Mskfin", "15/03/2024");
    click(w, "cmdvalide");
    EXPECT_TRUE(page(w).contains("8000 1300 15/03/2024"));
    click(w, "Cmdimp");  // KG: no dialog
    EXPECT_TRUE(t->print.lastRecording().contains("\"TOTAL DE L'ENSEMBLE : \""));
    EXPECT_FALSE(loaded("T_echedt"));
}

// The extract number is padded on leaving the box. Without a header the invoice is reported
// missing. With only a line lacking an immatriculation, that is reported and frmmaj stays enabled.
// A second line with one lets the extract print.
TEST_F(StatementWindows, ExtractPadsTheNumberAndRefuses) {
    make();
    QWidget* w = open("T_docext");
    type(w, "txtextrait", "42");
    testing::tab();
    EXPECT_EQ(textOf(w, "txtextrait"), "000042");
    t->messages.clear();
    click(w, "cmdvalide");
    EXPECT_EQ(t->messages.shown, QStringList{"Cette facture n'existe pas"});
    addHeader(t->sales, "000012", "000042", "05/03/2024");
    testing::ReportsContext::addLine(t->sales, "strfacl", "000042", "",
                                     {{"fac_ref", "VIS"}, {"fac_qte", 1.0}});
    t->sales.exec("UPDATE strfacl SET fac_aa = '2024'");
    click(w, "cmdvalide");
    EXPECT_EQ(t->messages.last(), "Cette facture n'a aucune immatriculation");
    EXPECT_TRUE(testing::child<QWidget>(w, "frmmaj")->isEnabled());
    testing::ReportsContext::addLine(t->sales, "strfacl", "000042", "24000001",
                                     {{"fac_lg", "002"}, {"fac_tip", "3102204"}});
    t->messages.clear();
    click(w, "cmdvalide");
    EXPECT_TRUE(t->messages.shown.isEmpty()) << t->messages.shown.join('|').toStdString();
    EXPECT_TRUE(t->print.lastRecording().contains("\"EXTRAIT DE FACTURE : 000042/001\""));
    // A cancelled dialog prints nothing and closes the window.
    t->print.clearRecordings();
    t->print.setChooser(print::PrintService::cancelChooser());
    click(w, "cmdvalide");
    EXPECT_TRUE(t->print.lastRecording().isEmpty());
    EXPECT_FALSE(loaded("T_docext"));
}

// With statd empty, the regenerate question is asked at opening. No leads to the representatives'
// range 000 to 999, and printing an empty table says "Edition vide" and closes.
TEST_F(StatementWindows, CommissionWindowStages) {
    make();
    // Empty statd: the question at once; No goes to the representatives' range.
    t->messages.answer(false);
    QWidget* w = open("T_comrep");
    EXPECT_EQ(t->messages.shown, QStringList{msg::kRegenerate});
    EXPECT_TRUE(testing::child<QWidget>(w, "Frame3")->isVisible());
    EXPECT_FALSE(testing::child<QWidget>(w, "Frame2")->isVisible());
    EXPECT_EQ(textOf(w, "txtrepdeb"), "000");
    EXPECT_EQ(textOf(w, "Txtrepfin"), "999");
    click(w, "Cmdimp");
    EXPECT_EQ(t->messages.last(), msg::kEmptyEdition);
    EXPECT_FALSE(loaded("T_comrep"));

    // A table with rows shows its period; Yes, refused dates: statd is left as it was.
    t->tri.exec(
        "INSERT INTO statd (sta_no, sta_datf, sta_rep, sta_net) VALUES "
        "('000007', '20240302', '001', 10), ('000009', '20240320', '001', 20)");
    t->messages.clear();
    w = open("T_comrep");
    EXPECT_TRUE(t->messages.shown.isEmpty());
    // The stored dates are shown as dd/mm/yyyy: 20240302 becomes 02/03/2024 for the first invoice,
    // and the latest, 20240320, fills the end box.
    EXPECT_EQ(textOf(w, "Label4"), "Facture n° 000007 du 02/03/2024");
    EXPECT_EQ(textOf(w, "Mskfin"), "20/03/2024");
    t->messages.answer(true);
    click(w, "cmdsuit");
    EXPECT_TRUE(testing::child<QWidget>(w, "Frame1")->isVisible());
    type(w, "Mskdeb", "02/03/2024");
    type(w, "Mskfin", "01/03/2024");
    click(w, "cmdvalide");
    // mid(1) skips the question asked by cmdsuit.
    EXPECT_EQ(t->messages.shown.mid(1), (QStringList{msg::kEndBeforeStart, msg::kAbandoned}));
    EXPECT_FALSE(loaded("T_comrep"));
    // statd still has its two rows after the refused dates.
    EXPECT_EQ(t->tri.scalar("SELECT COUNT(*) FROM statd").toInt(), 2);

    // No invoice in the period: said, and statd still left alone.
    w = open("T_comrep");
    t->messages.clear();
    t->messages.answer(true);
    click(w, "cmdsuit");
    type(w, "Mskdeb", "01/01/2020");
    type(w, "Mskfin", "31/01/2020");
    click(w, "cmdvalide");
    EXPECT_EQ(t->messages.last(), msg::kNoInvoiceSelected);
    EXPECT_EQ(t->tri.scalar("SELECT COUNT(*) FROM statd").toInt(), 2);

    // "No" keeps the table's dates as the printed period.
    t->windows.unloadAll();
    testing::settle();
    t->messages.clear();
    t->messages.answer(false);
    w = open("T_comrep");
    // With No, the printed period is the table's own first and last dates.
    click(w, "cmdsuit");
    click(w, "Cmdimp");
    EXPECT_TRUE(t->print.lastRecording().contains(
        "\"RELEVE DES COMMISSIONS  Du 02/03/2024 au 20/03/2024\""));
}

// A damaged vente.mdb, its header (found on opening) or a table's pages (found on reading), is
// said in French with the repair to run, never in the engine's words alone.
TEST_F(StatementWindows, DamagedSalesDatabaseSaysSoInFrench) {
    // Two cases are checked: overwriting the first 100 bytes breaks the SQLite header, so the
    // error comes on opening; overwriting strface's root page leaves opening intact, so the error
    // comes on reading.
    const QString report = QStringLiteral("L'erreur suivante s'est produite:\r\n\r\n");
    const QString repair = QStringLiteral(
        "est endommagée : réparez-la par Boite à outils, Réparation et compactage (");
    for (const bool header : {true, false}) {
        SCOPED_TRACE(header ? "header" : "pages");
        make("KG");
        addHeader(t->sales, "000012", "000001", "05/02/2024", {{"fac_ech", "15/03/2024"}});
        const QString file = t->dossier.dataFolder() + "vente.mdb";
        const qint64 pageSize = t->sales.scalar("PRAGMA page_size").toLongLong();
        const qint64 page =
            t->sales.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'strface'")
                .toLongLong();
        // The connection is closed before writing, so it holds no file handle and writes nothing
        // back over the damage.
        t->sales.close();
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // SQLite numbers pages from 1, so root page 3 with a page size of 4096 starts at byte
            // 8192.
            f.seek(header ? 0 : (page - 1) * pageSize);
            f.write(QByteArray(header ? 100 : pageSize, '\xff'));
        }
        t->messages.clear();
        QWidget* w = t->open("T_echedt");
        if (!header) {
            ASSERT_TRUE(w && w->isVisible()) << t->messages.shown.join(" | ").toStdString();
            type(w, "Mskdeb", "15/03/2024");
            type(w, "Mskfin", "15/03/2024");
            click(w, "cmdvalide");
        }
        ASSERT_FALSE(t->messages.shown.isEmpty());
        const QString shown = t->messages.shown.first();
        EXPECT_TRUE(shown.startsWith(report + "La base de données")) << shown.toStdString();
        EXPECT_TRUE(shown.contains(repair)) << shown.toStdString();
        if (header) {
            // The damaged file's path appears in native separators, and the window does not stay
            // open.
            EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(file)));
            EXPECT_FALSE(loaded("T_echedt"));
        }
        t.reset();
    }
}

// statd is dropped after the stage change, so printing fails inside the selection. Only the
// generic error is shown, nothing is printed, and the window closes.
TEST_F(StatementWindows, CommissionSelectionThatFailsClosesTheWindow) {
    make();
    t->tri.exec(
        "INSERT INTO statd (sta_no, sta_datf, sta_rep) VALUES ('000007', '20240302', '001')");
    t->messages.answer(false);
    QWidget* w = open("T_comrep");
    click(w, "cmdsuit");
    t->tri.exec("DROP TABLE statd");
    t->messages.clear();
    t->print.clearRecordings();
    click(w, "Cmdimp");
    ASSERT_FALSE(t->messages.shown.isEmpty());
    EXPECT_TRUE(t->messages.shown.first().startsWith("L'erreur suivante s'est produite"))
        << t->messages.shown.first().toStdString();
    EXPECT_TRUE(t->print.lastRecording().isEmpty());
    EXPECT_FALSE(loaded("T_comrep"));
}

}  // namespace
}  // namespace borvex::reports
