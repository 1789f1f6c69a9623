#include "shell/startup.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>

#include "fixtures/ui_harness.h"
#include "platform/os/text_file.h"
#include "shell/T_menu.h"
#include "shell/app_state.h"
#include "shell_fixture.h"

using namespace borvex;
using namespace borvex::testing;
using shell::Startup;

namespace {

// ---- start-up without a dossier list -------------------------------------------------------

TEST(StartupSingle, AnOlderDossierGetsTheWorkFilesItLacks) {
    TestDossier d("KA", "SOCIETE TEST");
    const QString work = QString(d.workFolder()).replace('\\', '/');
    ASSERT_TRUE(QFile::remove(work + "tridkliv.mdb"));  // a file a newer version added
    shell::AppState s;
    Startup st(s);
    st.begin(d.programFolder());
    st.readProfile();
    db::Database made = db::Database::openPath(work + "tridkliv.mdb");
    EXPECT_TRUE(made.tableExists("tripro"));
    EXPECT_TRUE(QFile::exists(work + "triextract.mdb"));
}


TEST(StartupSingle, ReadsPathFilesAndProfile) {
    TestDossier d("KA", "SOCIETE TEST  ");
    shell::AppState s;
    Startup st(s);
    ASSERT_EQ(st.begin(d.programFolder()), Startup::Mode::SingleDossier);
    EXPECT_EQ(s.rep_prg, d.programFolder());
    EXPECT_EQ(s.rep_don, d.dataFolder());
    EXPECT_EQ(s.rep_tri, d.workFolder());
    const shell::ProfileResult p = st.readProfile();
    EXPECT_EQ(s.cod_inst, "KA");
    EXPECT_EQ(s.mon_soc, "EUR");
    // No log-in: access and user stay empty; trailing blanks of the name stay in the title.
    EXPECT_TRUE(s.cod_acc.isEmpty());
    EXPECT_TRUE(s.cod_uti.isEmpty());
    EXPECT_TRUE(s.rep_uti.isEmpty());
    EXPECT_EQ(p.title, "BORVEX - LOGICIEL DE TRACABILITE : SOCIETE TEST  ");
    EXPECT_TRUE(p.logoPath.isEmpty());
}

TEST(StartupSingle, MissingPathFileOrDatabaseIsAClearMessage) {
    TestDossier d;
    ShellServices sv(d.programFolder());
    QFile::remove(d.programFolder() + "/CHEMIN.QH");
    {
        shell::Tmenu menu(sv.ctx, d.programFolder());
        EXPECT_FALSE(menu.start());
        EXPECT_TRUE(sv.messages.last().contains("CHEMIN.QH")) << sv.messages.last().toStdString();
        EXPECT_TRUE(sv.messages.last().contains("n'existe pas"));
    }
    // A data folder without borvex.mdb.
    os::writeLines(d.programFolder() + "/CHEMIN.QH", {d.root() + "/vide/"});
    sv.messages.clear();
    shell::Tmenu menu(sv.ctx, d.programFolder());
    EXPECT_FALSE(menu.start());
    ASSERT_EQ(sv.messages.shown.size(), 1);
    EXPECT_TRUE(sv.messages.last().contains("profil d'installation"));
    EXPECT_TRUE(sv.messages.last().contains("borvex.mdb"));
    QFile::remove(d.programFolder() + "/TRI.QH");
    sv.messages.clear();
    shell::Tmenu again(sv.ctx, d.programFolder());
    EXPECT_FALSE(again.start());
    EXPECT_TRUE(sv.messages.last().contains("TRI.QH"));
}

TEST(StartupSingle, KrProfileBecomesKaWithAccessKr) {
    TestDossier d;
    setProfileCode(d, "KR");
    writeLogo(d.programFolder() + "/logo_KR.JPG", "JPG");
    shell::AppState s;
    Startup st(s);
    st.begin(d.programFolder());
    const shell::ProfileResult p = st.readProfile();
    EXPECT_EQ(s.cod_inst, "KA");
    EXPECT_EQ(s.cod_acc, "KR");
    EXPECT_TRUE(p.logoPath.endsWith("logo_KR.JPG"));  // chosen with the profile's own code
}

TEST(StartupSingle, KfReadsTheAlternateFolder) {
    TestDossier d("KF", "NORD");
    shell::AppState s;
    Startup st(s);
    st.begin(d.programFolder());
    EXPECT_THROW(st.readProfile(), shell::StartupError);  // CHEMIN_KS.QH missing
    EXPECT_TRUE(s.cod_inst.isEmpty());                    // nothing of the profile kept
    os::writeLines(d.programFolder() + "/CHEMIN_KS.QH", {"  D:\\alt\\  "});
    const shell::ProfileResult p = st.readProfile();
    EXPECT_EQ(s.rep_alt, "D:\\alt\\");
    EXPECT_EQ(p.title, "BORVEX - LOGICIEL DE TRACABILITE : NORD");  // no access code, no list
}

// ---- title and logo -------------------------------------------------------------------------

struct TitleCase {
    const char* inst;
    const char* acc;
    const char* uti;
    const char* expected;
};

TEST(MainTitle, Variants) {
    const TitleCase cases[] = {
        {"KA", "", "", "BORVEX - LOGICIEL DE TRACABILITE : ACME "},
        {"KF", "KF", "", "BORVEX - LOGICIEL DE TRACABILITE : ACME KF"},
        {"KF", "KF", "P1", "BORVEX - LOGICIEL DE TRACABILITE : ACME  - Dossier : P1"},
        {"KA", "KR", "02", "BORVEX - LOGICIEL DE TRACABILITE : ACME  - Dossier : 02"},
        {"KB", "XY", "", "BORVEX - LOGICIEL DE TRACABILITE : ACME "},
    };
    for (const TitleCase& c : cases) {
        shell::AppState s;
        s.nom_soc = "ACME ";
        s.cod_inst = c.inst;
        s.cod_acc = c.acc;
        s.cod_uti = c.uti;
        EXPECT_EQ(shell::mainWindowTitle(s), QString(c.expected)) << c.inst << c.acc << c.uti;
    }
    EXPECT_EQ(shell::logoFileName("KA"), "logo_KA.JPG");
    EXPECT_EQ(shell::logoFileName("KR"), "logo_KR.JPG");
    EXPECT_EQ(shell::logoFileName("KB"), "logo_KB.BMP");
    EXPECT_EQ(shell::logoFileName("ka"), "logo_ka.BMP");
}

// Another program left a trigger in borvex.mdb and a view in vente.mdb: the opening names both
// in one data error report, and the dossier opens all the same.
TEST(MainWindow, NamesTheTriggersAndViewsPlantedInTheDataFolder) {
    TestDossier d;
    d.open("borvex.mdb")
        .exec("CREATE TRIGGER rename AFTER UPDATE ON strarticle BEGIN "
              "UPDATE strclient SET clt_nom = 'PIRATE'; END");
    d.open("vente.mdb").exec("CREATE VIEW ventes AS SELECT 1");
    ShellServices sv(d.programFolder());
    shell::Tmenu menu(sv.ctx, d.programFolder());
    ASSERT_TRUE(menu.start());
    EXPECT_EQ(sv.state.cod_inst, "KA");
    ASSERT_EQ(sv.messages.shown.size(), 1);
    const QString report = sv.messages.last();
    for (const char* part : {"La base borvex.mdb contient des déclencheurs ou des vues",
                             "déclencheur « rename » (table strarticle)",
                             "La base vente.mdb", "vue « ventes »", "Numéro d'erreur: 3000"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(part))) << part;

    TestDossier clean;  // an ordinary dossier: nothing to say
    ShellServices sv2(clean.programFolder());
    shell::Tmenu menu2(sv2.ctx, clean.programFolder());
    ASSERT_TRUE(menu2.start());
    EXPECT_TRUE(sv2.messages.shown.isEmpty());
}

TEST(MainWindow, ShowsTheLogoOfTheInstallation) {
    TestDossier d("KB", "ACME");
    writeLogo(d.programFolder() + "/logo_KB.BMP", "BMP");
    ShellServices sv(d.programFolder());
    shell::Tmenu menu(sv.ctx, d.programFolder());
    ASSERT_TRUE(menu.start());
    auto* logo = child<QLabel>(&menu, "Imglogo");
    EXPECT_TRUE(logo->isVisibleTo(&menu));
    EXPECT_FALSE(logo->pixmap().isNull());
    EXPECT_EQ(menu.windowTitle(), "BORVEX - LOGICIEL DE TRACABILITE : ACME");
    EXPECT_FALSE(child<QWidget>(&menu, "Frame2")->isVisibleTo(&menu));

    TestDossier other("KA", "ACME");  // logo_KA.JPG absent: no logo, no message
    ShellServices sv2(other.programFolder());
    shell::Tmenu menu2(sv2.ctx, other.programFolder());
    ASSERT_TRUE(menu2.start());
    EXPECT_FALSE(child<QLabel>(&menu2, "Imglogo")->isVisibleTo(&menu2));
    EXPECT_TRUE(sv2.messages.shown.isEmpty());
}

// ---- the dossier list and the access code ---------------------------------------------------

class DossierList : public ::testing::Test {
protected:
    DossierList() : sv(d.programFolder()) {}
    void SetUp() override {
        writeSociete(d.programFolder(), {{"PREMIERE", d.dataFolder(), "ALPHA", "**"},
                                         {"SECONDE", d.dataFolder(), " KR ", "P1"},
                                         {"TROISIEME", d.dataFolder(), "Beta", "P2"},
                                         {"QUATRIEME", d.dataFolder(), "KF", "**"}});
    }
    TestDossier d{"KA", "ACME"};
    ShellServices sv;
};

TEST_F(DossierList, AddsTheUserColumnOnceWithStars) {
    QFile::remove(d.programFolder() + "/societe.mdb");
    writeSociete(d.programFolder(),
                 {{"A", d.dataFolder(), "X", ""}, {"B", d.dataFolder(), "Y", ""}}, false);
    shell::AppState s;
    Startup st(s);
    ASSERT_EQ(st.begin(d.programFolder()), Startup::Mode::DossierList);
    ASSERT_EQ(st.dossiers().size(), 2);
    EXPECT_EQ(st.dossiers()[1].utilisateur, "**");
    EXPECT_EQ(s.rep_don, d.programFolder() + "\\");
    // With the column present, users are kept as they are.
    db::Database db = db::Database::openPath(d.programFolder() + "/societe.mdb");
    db.exec("UPDATE strsociete SET soc_utilisateur = 'Q7' WHERE soc_nom = 'A'");
    db = db::Database();
    Startup again(s);
    again.begin(d.programFolder());
    EXPECT_EQ(again.dossiers()[0].utilisateur, "Q7");
}

struct AccessCase {
    int row;
    const char* typed;
    bool accepted;
    const char* codUti;
    const char* userFolderSuffix;  // after rep_don; nullptr: rep_uti empty
};

TEST_F(DossierList, AccessCodeRules) {
    const AccessCase cases[] = {
        {0, "alpha", true, "", nullptr},      // typed lower case matches a capital code
        {0, "  ALPHA  ", true, "", nullptr},  // blanks ignored
        {0, "ALPH", false, "", nullptr},
        {1, "kr", true, "P1", "P1\\"},    // stored " KR ": trimmed for the check
        {2, "beta", false, "", nullptr},  // stored with lower case: never matches
        {2, "Beta", false, "", nullptr},
        {3, "KF", true, "", ""},  // user "**": the data folder itself
    };
    for (const AccessCase& c : cases) {
        shell::AppState s;
        Startup st(s);
        st.begin(d.programFolder());
        st.chooseDossier(c.row);
        QString typed = c.typed;
        const bool ok = st.checkAccess(typed) == Startup::Access::Accepted;
        EXPECT_EQ(typed, QString(c.typed).toUpper());
        EXPECT_EQ(ok, c.accepted) << c.row << c.typed;
        if (!ok) continue;
        EXPECT_EQ(s.cod_uti, QString(c.codUti)) << c.row;
        if (c.userFolderSuffix)
            EXPECT_EQ(s.rep_uti, d.dataFolder() + c.userFolderSuffix) << c.row;
        else
            EXPECT_TRUE(s.rep_uti.isEmpty()) << c.row;
    }
}

TEST_F(DossierList, LocationRuleAfterLogIn) {
    shell::AppState s;
    Startup st(s);
    st.begin(d.programFolder());
    st.chooseDossier(1);
    QString typed = "KR";
    ASSERT_EQ(st.checkAccess(typed), Startup::Access::Accepted);
    st.readProfile();
    // Stored " KR ": accepted, but every later test compares the code as stored.
    EXPECT_EQ(s.cod_acc, " KR ");
    EXPECT_EQ(shell::salesFolder(s), d.dataFolder());

    db::Database db = db::Database::openPath(d.programFolder() + "/societe.mdb");
    db.exec("UPDATE strsociete SET soc_mot = 'KR' WHERE soc_nom = 'SECONDE'");
    db = db::Database();
    shell::AppState k;
    Startup kr(k);
    kr.begin(d.programFolder());
    kr.chooseDossier(1);
    typed = "kr";
    ASSERT_EQ(kr.checkAccess(typed), Startup::Access::Accepted);
    kr.readProfile();
    EXPECT_EQ(shell::salesFolder(k), d.dataFolder() + "P1\\");
    EXPECT_EQ(shell::blentFolder(k), d.dataFolder() + "P1\\");
}

TEST_F(DossierList, MainWindowLogInFlow) {
    sv.stub(shell::frames::kBackup);
    shell::Tmenu menu(sv.ctx, d.programFolder());
    ASSERT_TRUE(menu.start());
    auto* grid = child<QTableView>(&menu, "DBGrid1");
    EXPECT_TRUE(grid->isVisibleTo(&menu));
    EXPECT_FALSE(child<QWidget>(&menu, "Frame6")->isVisibleTo(&menu));
    EXPECT_TRUE(grid->isColumnHidden(2));  // access codes are not shown
    EXPECT_TRUE(grid->model()->index(0, 2).data().toString().isEmpty());
    EXPECT_EQ(grid->model()->index(1, 3).data().toString(), "P1");
    for (const QString& top : shell::loginGatedMenus())
        EXPECT_FALSE(menu.findChild<QAction*>(top)->isEnabled()) << top.toStdString();
    EXPECT_TRUE(sv.state.cod_inst.isEmpty());

    // Row A, then row B, then B's code: dossier B opens.
    emit grid->doubleClicked(grid->model()->index(0, 0));
    emit grid->doubleClicked(grid->model()->index(3, 0));
    EXPECT_TRUE(child<QWidget>(&menu, "Frame6")->isVisibleTo(&menu));
    EXPECT_EQ(sv.state.cod_acc, "KF");

    // A wrong code: the message, the box goes, the grid stays.
    type(&menu, "txtmot", "alpha");
    emit child<QLineEdit>(&menu, "txtmot")->returnPressed();
    EXPECT_EQ(sv.messages.last(), " Mot de Passe Incorrect");
    EXPECT_EQ(sv.messages.icons.back(), ui::Icon::None);
    EXPECT_FALSE(child<QWidget>(&menu, "Frame6")->isVisibleTo(&menu));
    EXPECT_TRUE(grid->isVisibleTo(&menu));
    sv.messages.clear();
    emit child<QLineEdit>(&menu, "txtmot")->returnPressed();  // box hidden: nothing
    EXPECT_TRUE(sv.messages.shown.isEmpty());

    emit grid->doubleClicked(grid->model()->index(3, 0));
    EXPECT_TRUE(textOf(&menu, "txtmot").isEmpty());
    type(&menu, "txtmot", "kf");
    emit child<QLineEdit>(&menu, "txtmot")->returnPressed();
    EXPECT_EQ(textOf(&menu, "txtmot"), "KF");
    EXPECT_TRUE(sv.messages.shown.isEmpty());
    EXPECT_FALSE(grid->isVisibleTo(&menu));
    EXPECT_EQ(sv.state.cod_inst, "KA");
    EXPECT_EQ(sv.state.rep_uti, d.dataFolder());
    EXPECT_EQ(menu.windowTitle(), "BORVEX - LOGICIEL DE TRACABILITE : ACME");
    for (const QString& top : shell::loginGatedMenus())
        EXPECT_TRUE(menu.findChild<QAction*>(top)->isEnabled()) << top.toStdString();
}

TEST_F(DossierList, ADossierWithoutDataGoesBackToTheChoice) {
    db::Database db = db::Database::openPath(d.programFolder() + "/societe.mdb");
    db.exec("UPDATE strsociete SET soc_chemin = ? WHERE soc_nom = 'PREMIERE'",
            {d.root() + "/absent/"});
    db = db::Database();
    shell::Tmenu menu(sv.ctx, d.programFolder());
    ASSERT_TRUE(menu.start());
    auto* grid = child<QTableView>(&menu, "DBGrid1");
    emit grid->doubleClicked(grid->model()->index(0, 0));
    type(&menu, "txtmot", "ALPHA");
    emit child<QLineEdit>(&menu, "txtmot")->returnPressed();
    ASSERT_EQ(sv.messages.shown.size(), 1);
    EXPECT_TRUE(sv.messages.last().contains("profil d'installation"));
    EXPECT_TRUE(grid->isVisibleTo(&menu));
    EXPECT_FALSE(menu.findChild<QAction*>("mnu1_fic")->isEnabled());
    EXPECT_TRUE(sv.state.cod_acc.isEmpty());
}

}  // namespace
