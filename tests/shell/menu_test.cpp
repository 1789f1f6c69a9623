#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "fixtures/ui_harness.h"
#include "shell/T_menu.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_table.h"
#include "shell_fixture.h"

using namespace borvex;
using namespace borvex::testing;
using shell::MenuDispatcher;

namespace {

// Every window a menu entry may open, registered as an empty window.
QStringList allWindows() {
    QStringList names;
    for (const shell::MenuEntry& e : shell::menuTable())
        if (e.kind == shell::EntryKind::Open && !names.contains(e.window)) names << e.window;
    names << "T_gestion"
          << "T_veldanor"
          << "T_docedt"
          << "T_docedt2"
          << "T_docedt3"
          << "T_docbarre";
    names.removeDuplicates();
    return names;
}

// The dispatcher alone, over a state set by hand (no data needed).
class Dispatch : public ::testing::Test {
protected:
    Dispatch() : sv(dir.path()) {}
    void use(const char* inst, const char* acc = "", const char* uti = "") {
        sv.state.cod_inst = inst;
        sv.state.cod_acc = acc;
        sv.state.cod_uti = uti;
    }
    QStringList loaded() const {
        QStringList names;
        for (const QString& n : allWindows())
            if (sv.windows.isLoaded(n)) names << n;
        return names;
    }
    void reset() {
        sv.windows.unloadAll();
        settle();
        sv.messages.clear();
    }

    QTemporaryDir dir;
    ShellServices sv;
    int quits = 0;
    QStringList started;
    MenuDispatcher menu{sv.ctx,
                        {[this] { ++quits; },
                         [this](const QString& program, const QString&) {
                             started << program;
                             return true;
                         }}};
};

TEST_F(Dispatch, EveryEntryHasAUniqueNameAndAKnownParent) {
    QStringList names;
    for (const shell::MenuEntry& e : shell::menuTable()) {
        EXPECT_FALSE(names.contains(e.name)) << e.name.toStdString();
        names << e.name;
        if (!e.parent.isEmpty()) {
            const shell::MenuEntry* p = shell::findEntry(e.parent);
            ASSERT_NE(p, nullptr) << e.name.toStdString();
            EXPECT_EQ(p->kind, shell::EntryKind::Submenu);
        }
    }
    EXPECT_EQ(shell::findEntry("mnu_sta_52")->caption,
              "c.a. par clients / &Famille Articles/ N° fact");
    EXPECT_EQ(shell::findEntry("mnu2_stk_nsv")->caption, "e&Ntrées en stock  produits non suivis");
    EXPECT_EQ(shell::findEntry("mnu_gest")->caption, "&Gestion commandes ");
}

TEST_F(Dispatch, AnEntryWhoseWindowIsNotBuiltIsDisabled) {
    use("KA");
    EXPECT_FALSE(menu.isEnabled("mnu1_fic_par_dep"));
    EXPECT_TRUE(menu.isEnabled("mnu1_fic_par"));  // a submenu stays open
    menu.choose("mnu1_fic_par_dep");
    EXPECT_TRUE(sv.state.sel_param.isEmpty());  // a disabled entry does nothing
    sv.stub("T_param");
    EXPECT_TRUE(menu.isEnabled("mnu1_fic_par_dep"));
    // The reprint choice needs both windows it may open in this installation.
    sv.stub("T_docbarre");
    EXPECT_FALSE(menu.isEnabled("mnu_vte_fac_edt"));
    sv.stub("T_docedt2");
    EXPECT_TRUE(menu.isEnabled("mnu_vte_fac_edt"));
    use("KD");
    EXPECT_FALSE(menu.isEnabled("mnu_vte_fac_edt"));  // T_docedt3
}

TEST_F(Dispatch, InstallationEnablesItsEntries) {
    sv.stub(allWindows());
    struct Case {
        const char* inst;
        bool anc, gencode, virtuals;
    };
    for (const Case& c : {Case{"KA", false, false, true}, Case{"KB", true, true, false},
                          Case{"KJ", true, false, false}, Case{"KG", false, false, false}}) {
        use(c.inst);
        EXPECT_EQ(menu.isEnabled("mnu1_fic_anc"), c.anc) << c.inst;
        EXPECT_EQ(menu.isEnabled("mnu1_fic_art_gen"), c.gencode) << c.inst;
        EXPECT_EQ(menu.isEnabled("mnu_div_vir"), c.virtuals) << c.inst;
        EXPECT_EQ(menu.isEnabled("mnu_div_tra_vir"), c.virtuals) << c.inst;
    }
    menu.setLoggedIn(false);
    EXPECT_FALSE(menu.isEnabled("mnu_sta_51"));
    EXPECT_FALSE(menu.isEnabled("mnu_gest"));
}

struct EntryCase {
    const char* inst;
    const char* acc;
    const char* uti;
    const char* entry;
    const char* window;    // opened, "" for none
    const char* message;   // shown, "" for none
    const char* selector;  // sel_param or mode_menu after the choice
};

TEST_F(Dispatch, EntriesPerInstallation) {
    sv.stub(allWindows());
    const EntryCase cases[] = {
        {"KA", "", "", "mnu1_fic_par_dep", "T_param", "", "DEP"},
        {"KD", "", "", "mnu1_fic_par_depf", "T_param", "", "FAMD"},
        {"KG", "", "", "mnu1_fic_par_depf", "", "", ""},  // nothing, no message
        {"KB", "", "", "mnu1_fic_art_ang", "T_utilit", "", "ANG"},
        {"KA", "", "", "mnu1_fic_art_ang", "", "Choix impossible pour vous", ""},
        {"KJ", "", "", "mnu1_fic_anc", "AN_base", "", ""},
        {"KJ", "", "", "mnu1_fic_par_anc", "T_param", "", "ANC"},
        {"KA", "", "", "mnu1_fic_par_anc", "", "", ""},
        {"KF", "", "", "mnu1_fic_par_pan2", "T_param", "", "PAN2"},
        {"KA", "", "", "mnu1_fic_par_pan1", "", "", ""},
        {"KA", "KR", "P1", "mnu1_fic_par_sfa", "T_param", "", "SFA"},
        {"KA", "KR", "", "mnu1_fic_par_sfa", "", "", ""},  // user "**": no user code
        {"KA", "KR", "P1", "mnu2_stk_calns", "T_procalns", "", "C"},
        {"KF", "KF", "P1", "mnu2_stk_calns", "", "Veuillez consulter Kalmo Service pour info", ""},
        {"KE", "", "", "mnu_div_edteti", "T_etibarre", "", ""},
        {"KA", "", "", "mnu_div_edteti", "", "", ""},
        {"KG", "", "", "mnu_gest", "", "Ce choix n'est pas disponible pour vous", ""},
        {"KA", "", "", "mnu_sta_51", "T_staedt", "", "51"},
        {"KA", "", "", "mnu1_fic_spe", "", "", ""},
        {"KA", "", "", "mnu1_fic_par_com", "T_partxrep", "", ""},
    };
    for (const EntryCase& c : cases) {
        reset();
        sv.state = shell::AppState();
        use(c.inst, c.acc, c.uti);
        menu.choose(c.entry);
        const QStringList expectedWindows =
            QString(c.window).isEmpty() ? QStringList{} : QStringList{c.window};
        EXPECT_EQ(loaded().join(","), expectedWindows.join(",")) << c.inst << " " << c.entry;
        EXPECT_EQ(sv.messages.shown.join("|"), QString(c.message)) << c.inst << " " << c.entry;
        EXPECT_EQ(sv.state.sel_param + sv.state.mode_menu, QString(c.selector))
            << c.inst << " " << c.entry;
    }
}

TEST_F(Dispatch, SelectorsOfDocumentEntries) {
    sv.stub(allWindows());
    use("KA");
    menu.choose("mnu_vte_btr_edt");
    EXPECT_EQ(sv.state.type_doc, "BTR");
    EXPECT_EQ(sv.state.mode_edt, "RED");
    EXPECT_TRUE(sv.windows.isLoaded("T_btredt"));
    menu.choose("mnu_vte_rea_csg");
    EXPECT_EQ(sv.state.type_doc, "CSG");
    EXPECT_TRUE(sv.windows.isLoaded("T_reafac"));
    menu.choose("mnu_vte_pro_edt");
    EXPECT_EQ(sv.state.mode_edt, "RED");
    menu.choose("mnu_util_num_liv");
    EXPECT_EQ(sv.state.sel_param, "LIV");
    // A window already open keeps its state: only the selector changes under it.
    menu.choose("mnu1_fic_par_fam");
    QWidget* param = sv.windows.find("T_param");
    menu.choose("mnu1_fic_par_dep");
    EXPECT_EQ(sv.windows.find("T_param"), param);
    EXPECT_EQ(sv.state.sel_param, "DEP");
}

struct ReprintCase {
    const char* inst;
    const char* entry;
    int answer;  // -1 no question expected, 0 No, 1 Yes
    const char* window;
};

TEST_F(Dispatch, ReprintPerInstallation) {
    sv.stub(allWindows());
    const ReprintCase cases[] = {
        {"KD", "mnu_vte_fac_edt", -1, "T_docedt3"},  {"KB", "mnu_vte_fac_edt", -1, "T_docbarre"},
        {"KJ", "mnu_vte_liv_edt", -1, "T_docbarre"}, {"KF", "mnu_vte_fac_edt", 0, "T_docedt"},
        {"KF", "mnu_vte_liv_edt", 1, "T_docbarre"},  {"KG", "mnu_vte_fac_edt", 0, "T_docedt2"},
        {"KA", "mnu_vte_liv_edt", 0, "T_docedt2"},   {"KE", "mnu_vte_liv_edt", 0, "T_docedt2"},
        {"KD", "mnu_vte_csg_edt", 1, "T_docbarre"},  // asked in every installation
        {"KD", "mnu_vte_csg_edt", 0, "T_docedt"},
    };
    for (const ReprintCase& c : cases) {
        reset();
        use(c.inst);
        if (c.answer >= 0) sv.messages.answer(c.answer == 1);
        menu.choose(c.entry);
        EXPECT_EQ(loaded().join(","), QString(c.window)) << c.inst << " " << c.entry;
        EXPECT_EQ(sv.messages.questions, c.answer >= 0 ? 1 : 0) << c.inst << " " << c.entry;
        if (c.answer >= 0) EXPECT_EQ(sv.messages.shown.first(), "Edition Code Barre? ");
        EXPECT_EQ(sv.state.mode_edt, "RED");
    }
}

TEST_F(Dispatch, ChoiceFrameOfKlAndKe) {
    sv.stub(allWindows());
    use("KE");
    menu.choose("mnu_vte_fac_ges");
    EXPECT_TRUE(menu.choiceFrameShown());
    EXPECT_TRUE(loaded().isEmpty());
    menu.choiceAbandon();
    EXPECT_EQ(sv.state.type_doc, "FAC");
    EXPECT_EQ(sv.state.mode_menu, "F");
    EXPECT_TRUE(loaded().isEmpty());

    menu.choose("mnu_vte_avo_ges");
    menu.setNonTrackedChosen(true);
    menu.choiceOk();
    EXPECT_EQ(loaded().join(","), QString("T_veldanor"));
    EXPECT_EQ(sv.state.type_doc, "AVO");

    reset();
    use("KL");
    menu.choose("mnu_vte_fac_edt");
    menu.setNonTrackedChosen(false);
    sv.messages.answer(true);
    menu.choiceOk();
    EXPECT_EQ(loaded().join(","), QString("T_docbarre"));

    // A reprint of the non-tracked documents: the print window is told so at its load, and
    // nothing is left behind for the next print.
    reset();
    shell::PrintOrigin told;
    sv.windows.registerWindow("T_docedt2", [&] {
        told = sv.state.print_origin;
        auto* w = new QWidget;
        w->setObjectName("T_docedt2");
        return w;
    });
    menu.choose("mnu_vte_fac_edt");
    menu.setNonTrackedChosen(true);
    menu.choiceOk();
    EXPECT_EQ(loaded().join(","), QString("T_docedt2"));
    EXPECT_TRUE(told.nonTracked);
    EXPECT_EQ(told.entryWindow, "T_veldanor");
    EXPECT_FALSE(sv.state.print_origin.nonTracked);
    EXPECT_EQ(sv.state.print_origin.entryWindow, "T_gestion");

    // Another entry chosen while the frame shows: Ok opens nothing.
    reset();
    menu.choose("mnu_vte_fac_ges");
    menu.choose("mnu_sta_3");
    reset();
    menu.setNonTrackedChosen(true);
    menu.choiceOk();
    EXPECT_TRUE(loaded().isEmpty());

    use("KA");  // others go straight to the entry window
    menu.choose("mnu_vte_fac_ges");
    EXPECT_FALSE(menu.choiceFrameShown());
    EXPECT_EQ(loaded().join(","), QString("T_gestion"));
}

TEST_F(Dispatch, CompanionProgramsAndQuit) {
    use("KA");
    QFile(dir.path() + "/utilitaire.exe").open(QIODevice::WriteOnly);
    sv.state.rep_prg = " " + dir.path() + " ";
    menu.choose("mnu_utiliti");
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started[0].endsWith("/utilitaire.exe")) << started[0].toStdString();
    EXPECT_TRUE(sv.messages.shown.isEmpty());
    menu.choose("mnu_gest");  // ZOLMEK.EXE is absent: a message, nothing started
    EXPECT_EQ(started.size(), 1);
    ASSERT_EQ(sv.messages.shown.size(), 1);
    EXPECT_TRUE(sv.messages.last().contains("ZOLMEK.EXE")) << sv.messages.last().toStdString();
    use("KG");
    menu.choose("mnu_gest");
    EXPECT_EQ(sv.messages.last(), "Ce choix n'est pas disponible pour vous");
    menu.choose("mnu1_fic_qui");
    EXPECT_EQ(quits, 1);
}

// ---- the menu bar of the main window --------------------------------------------------------

TEST(MainMenu, BarFollowsTheTableAndTheChoiceFrame) {
    TestDossier d("KE", "ACME");
    ShellServices sv(d.programFolder());
    sv.stub({"T_param", "T_gestion", "T_veldanor"});
    shell::Tmenu menu(sv.ctx, d.programFolder());
    ASSERT_TRUE(menu.start());
    auto* dep = menu.findChild<QAction*>("mnu1_fic_par_dep");
    ASSERT_NE(dep, nullptr);
    EXPECT_EQ(dep->text(), "&Dépôts");
    EXPECT_TRUE(dep->isEnabled());
    EXPECT_FALSE(menu.findChild<QAction*>("mnu1_fic_clt_ges")->isEnabled());
    EXPECT_FALSE(menu.findChild<QAction*>("mnu1_fic_anc")->isEnabled());
    auto* files = menu.findChild<QMenu*>("mnu1_fic");
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->title(), "&Fichiers");

    dep->trigger();
    EXPECT_EQ(sv.state.sel_param, "DEP");
    EXPECT_TRUE(sv.windows.isLoaded("T_param"));

    menu.findChild<QAction*>("mnu_vte_fac_ges")->trigger();
    EXPECT_TRUE(child<QWidget>(&menu, "Frame2")->isVisibleTo(&menu));
    child<QRadioButton>(&menu, "Option1_0")->setChecked(true);
    emit child<QPushButton>(&menu, "Cmdok")->clicked();
    EXPECT_FALSE(child<QWidget>(&menu, "Frame2")->isVisibleTo(&menu));
    EXPECT_TRUE(sv.windows.isLoaded("T_veldanor"));
    // The selection stays for the next display.
    menu.findChild<QAction*>("mnu_vte_avo_ges")->trigger();
    EXPECT_TRUE(child<QRadioButton>(&menu, "Option1_0")->isChecked());
    emit child<QPushButton>(&menu, "cmdnonok")->clicked();
    EXPECT_FALSE(child<QWidget>(&menu, "Frame2")->isVisibleTo(&menu));
}

}  // namespace
