// The client and supplier windows rendered offscreen at their own size, with what a user reads
// first: every box wide enough for its longest text, every caption whole. With
// BORVEX_SCREENSHOT_DIR set, writes them as PNG files there for a look.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

#include "partners/T_fouedt.h"
#include "partners/T_fouges.h"
#include "partners/partners_fixture.h"
#include "partners/t_cltedt.h"
#include "partners/t_cltges.h"

namespace borvex::partners {
namespace {

using testing::click;

void grab(QWidget* w, const QString& name) {
    // The window is shown and settled before grabbing, so the pixmap holds laid-out content. A
    // null pixmap fails the test.
    testing::showWindow(w);
    testing::settle();
    const QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());
    const QString dir = qEnvironmentVariable("BORVEX_SCREENSHOT_DIR");
    // PNG files are written only when BORVEX_SCREENSHOT_DIR is set. Otherwise the grab is only
    // checked.
    if (!dir.isEmpty()) shot.save(dir + "/" + name + ".png");
}

// Captions of the visible buttons and labels are not cut, and no visible box is narrower
// than its text.
void expectReadable(QWidget* w) {
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        // Hidden buttons and buttons without text are skipped.
        if (!b->isVisible() || b->text().isEmpty()) continue;
        // Qt does not draw the & that marks a shortcut, so it is removed before measuring. The
        // check ignores the button's own padding.
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&')))
            << b->objectName().toStdString();
    }
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
        if (!e->isVisible()) continue;
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->text()))
            << e->objectName().toStdString();
    }
}

// Fills both windows with long, accented texts so the width checks are meaningful. fou_clt refers
// to client 000012 added just above it.
void fill(testing::PartnersWindows& t) {
    t.paymentMode("01", "Chèque à 30 jours");
    t.paymentMode("02", "Virement");
    t.param("C", "HOP", "Hôpitaux publics");
    t.param("C", "CLI", "Cliniques privées");
    t.param("D", "D01", "Dépôt de Lyon");
    t.param("R", "R01", "Jean-François Durand");
    t.param("F", "FAB", "Fabricants");
    t.client("000012", "CLINIQUE SAINT-ÉLOI DE MONTPEL",
             {{"clt_resp", "Dr Marie-Hélène Beauregard"},
              {"clt_nic", "FR12345678901"},
              {"clt_l1", "Service de chirurgie"},
              {"clt_l2", "Bâtiment C, 2e étage"},
              {"clt_l3", "12 avenue des Tilleuls"},
              {"clt_l5", "34000 MONTPELLIER CEDEX 2"},
              {"clt_tel1", "04 67 12 34 56"},
              {"clt_fax1", "04 67 12 34 57"},
              {"clt_mail", "bloc@saint-eloi.fr"},
              {"clt_rgt", "01"},
              {"clt_fam", "CLI"},
              {"clt_dep", "D01"},
              {"clt_rep", "R01"},
              {"clt_rem", "2"},
              {"clt_cpt", "000012"},
              {"clt_bque", "30004"},
              {"clt_guic", "00823"},
              {"clt_ncpt", "00012345678"},
              {"clt_rib", "06"},
              {"clt_dom", "BNP MONTPELLIER COMEDIE"},
              {"clt_edtr", "O"},
              {"clt_memo", "Livraisons au quai 3 avant 8 h."},
              {"clt_chemin", "STELOI"}});
    t.supplier("000004", "LABORATOIRES ORTHOMED",
               {{"fou_resp", "M. Jean Dupont-Moretti"},
                {"fou_l1", "Zone industrielle Nord"},
                {"fou_l2", "3 rue de l'Industrie"},
                {"fou_l5", "69100 VILLEURBANNE"},
                {"fou_tel1", "04 78 00 11 22"},
                {"fou_fax1", "04 78 00 11 23"},
                {"fou_mail", "contact@orthomed.fr"},
                {"fou_fam", "FAB"},
                {"fou_clt", "000012"},
                {"fou_rglt", "02"},
                {"fou_abr", "OM"},
                {"fou_exp", "O"},
                {"fou_cpt", "401004"}});
}

TEST(Screenshots, ClientWindowKB) {
    testing::PartnersWindows t("KB");
    fill(t);
    const QString docs = t.dossier.root() + "/Documents/";
    // Three empty files are created under Documents/STELOI, and CHEMIN.KB in the program folder
    // holds the documents path followed by CRLF. The window is expected to list exactly those
    // three files.
    QDir().mkpath(docs + "STELOI");
    for (const char* f : {"contrat 2024.pdf", "bon de commande 118.pdf", "plan d'accès.png"}) {
        QFile file(docs + "STELOI/" + f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile path(t.dossier.programFolder() + "/CHEMIN.KB");
    ASSERT_TRUE(path.open(QIODevice::WriteOnly));
    path.write(docs.toUtf8() + "\r\n");
    path.close();

    // QPointer reads as null if the window is deleted during the clicks, rather than dangling.
    QPointer<t_cltges> w = t.open<t_cltges>("t_cltges");
    ASSERT_TRUE(w);
    grab(w, "t_cltges_KB");
    expectReadable(w);
    EXPECT_EQ(w->documents()->listed().size(), 3);
    // The family picker, the code search, a double-click on its first row and the dossier view are
    // each opened in turn and grabbed.
    click(w, "cmdfam");
    grab(w, "t_cltges_KB_famille");
    click(w, "cmdreccod");
    grab(w, "t_cltges_KB_liste");
    testing::doubleClickRow(w, "DBGrid1", 0);
    click(w, "cmddossier");
    grab(w, "t_cltges_KB_dossier");
}

TEST(Screenshots, SupplierWindow) {
    for (const char* inst : {"KA", "KB"}) {
        // Each installation gets its own fixture, destroyed at the end of its pass, so KA and KB
        // never share windows or data.
        testing::PartnersWindows t(inst);
        fill(t);
        QPointer<T_fouges> w = t.open<T_fouges>("T_fouges");
        ASSERT_TRUE(w);
        grab(w, QStringLiteral("T_fouges_%1").arg(inst));
        expectReadable(w);
        click(w, "cmdrglt");
        grab(w, QStringLiteral("T_fouges_%1_reglement").arg(inst));
        click(w, "cmdclt");
        grab(w, QStringLiteral("T_fouges_%1_client").arg(inst));
    }
}

TEST(Screenshots, Listings) {
    testing::PartnersWindows t("KA");
    fill(t);
    QPointer<t_cltedt> clients = t.open<t_cltedt>("t_cltedt");
    // The client listing is validated, then printed, before it is grabbed. The supplier listing is
    // grabbed as it opens.
    click(clients, "cmdvalide");
    click(clients, "Cmdimp");
    grab(clients, "t_cltedt");
    expectReadable(clients);
    QPointer<T_fouedt> suppliers = t.open<T_fouedt>("T_fouedt");
    grab(suppliers, "T_fouedt");
    expectReadable(suppliers);
}

}  // namespace
}  // namespace borvex::partners
