// Renders the windows offscreen and checks what a user reads first: the window caption, the grid
// titles, columns wide enough for their texts. With BORVEX_SCREENSHOT_DIR set, writes them as PNG
// files there for a look.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <functional>

#include "fixtures/ui_harness.h"
#include "platform/text/format_patterns.h"
#include "reference/T_param.h"
#include "reference/T_parrem.h"
#include "reference/T_partarif.h"
#include "reference/code_price_window.h"
#include "reference/grid_windows.h"
#include "reference/reference_fixture.h"

namespace borvex::reference {
namespace {

using testing::child;

void grab(QWidget* w, const QString& name) {
    w->resize(900, 520);
    testing::showWindow(w);
    const QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());
    const QString dir = qEnvironmentVariable("BORVEX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) shot.save(dir + "/" + name + ".png");
}

// No cell and no header of the visible columns of a shown grid is cut.
void expectUncut(ui::BoundGrid* grid) {
    ASSERT_TRUE(grid && grid->queryModel());
    ASSERT_TRUE(grid->isVisible());
    for (int c = 0; c < grid->queryModel()->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c))
            << grid->objectName().toStdString() << " header " << c;
        // The text, the margins the style leaves on both sides of it and the grid line.
        const int margin =
            2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
        const QFontMetrics fm(grid->font());
        for (int r = 0; r < grid->queryModel()->rowCount(); ++r) {
            const QString text = grid->queryModel()->index(r, c).data().toString();
            EXPECT_GE(grid->columnWidth(c), qMin(fm.horizontalAdvance(text) + margin, 420))
                << grid->objectName().toStdString() << " " << text.toStdString();
        }
    }
}

QString titleOf(QWidget* w, const char* grid) {
    return child<ui::BoundGrid>(w, grid)->title();
}

TEST(Screenshots, ParamLists) {
    const struct {
        const char* selector;
        const char* installation;
        const char* caption;
        const char* grid;       // the list grid
        const char* gridTitle;  // its title
    } lists[] = {
        {"REP", "KA", "les représentants", "DBGrid1", "les représentants"},
        {"DEP", "KD", "les dépôts", "DBGrid3", "les dépôts"},
        {"SFA", "KA", "les sous/famille articles", "DBGrid6", "les sous/famille articles"},
        {"FAR", "KA", "les familles articles", "DBGrid2", ""},
        {"FAR", "KB", "les familles articles", "DBGrid7", ""},
        {"PAN2", "KD", "les codes PAN", "DBGrid5", "Les Prix Achat Normaux (statistiques)"},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.selector + std::string(" ") + l.installation);
        testing::ReferenceContext t(l.installation);
        text::ScopedNumberSymbols french(QChar(','));
        for (int i = 1; i <= 6; ++i)
            t.addParam(QString(paramListFor(l.selector) ? paramListFor(l.selector)->letter : "R"),
                       QStringLiteral("R%1").arg(i), QStringLiteral("Libellé numéro %1").arg(i),
                       {QVariant(), "06.12.34.56.7" + QString::number(i)});
        t.addArticle("REF-000001", {{"art_li1", "Vis corticale 3,5 mm"}, {"art_dpa", 12.5}});
        t.db.exec(
            "INSERT INTO strpan (pan_ref, pan_lib, pan_pa, pan_pan) "
            "VALUES ('REF-000001', 'Vis corticale 3,5 mm', 12.5, 11)");
        t.state.sel_param = l.selector;
        QPointer<T_param> param = new T_param(t.ctx);
        EXPECT_EQ(param->windowTitle(), QString::fromUtf8(l.caption));
        grab(param, QStringLiteral("T_param_%1_%2").arg(l.selector, l.installation));
        auto* grid = child<ui::BoundGrid>(param, l.grid);
        EXPECT_TRUE(grid->isVisible());
        EXPECT_EQ(grid->title(), QString::fromUtf8(l.gridTitle));
        if (grid->titleLabel()) {
            EXPECT_EQ(grid->titleLabel()->isVisible(), *l.gridTitle != 0);
        }
        expectUncut(grid);
        if (QString(l.selector) == "FAR" && QString(l.installation) == "KB") {
            EXPECT_EQ(titleOf(param, "DBGrid1"), "les familles ancillaires");
            EXPECT_EQ(titleOf(param, "DBGrid3"), "les familles articles");
        }
        if (QString(l.selector) == "PAN2") {
            EXPECT_EQ(grid->queryModel()->index(0, 3).data().toString(), "12,5");
        }
        if (QString(l.selector) == "REP") {
            testing::click(param, "CmdAjout");
            grab(param, "T_param_REP_ajout");
        }
        delete param;
    }
}

// A header click sorts the representatives' labels in French order: accented initials among
// their letters, case ignored.
TEST(Screenshots, ListSortedInFrenchOrder) {
    testing::ReferenceContext t("KA");
    const QStringList labels = {"Zèbre", "Écluse", "écrou", "Deuxième", "Dépôt", "abc"};
    for (int i = 0; i < labels.size(); ++i)
        t.addParam(paramListFor("REP")->letter, QStringLiteral("R%1").arg(i + 1), labels[i]);
    t.state.sel_param = "REP";
    QPointer<T_param> param = new T_param(t.ctx);
    param->resize(900, 520);
    testing::showWindow(param);
    auto* grid = child<ui::BoundGrid>(param, "DBGrid1");
    emit grid->horizontalHeader()->sectionClicked(grid->queryModel()->fieldIndex("lib_par"));
    QStringList shown;
    for (int r = 0; r < grid->queryModel()->rowCount(); ++r)
        shown << grid->queryModel()->record(r).text("lib_par");
    EXPECT_EQ(shown, (QStringList{"abc", "Dépôt", "Deuxième", "Écluse", "écrou", "Zèbre"}));
    grab(param, "T_param_REP_tri_francais");
    EXPECT_TRUE(t.messages.shown.isEmpty());
    delete param;
}

TEST(Screenshots, CodesDiscountsPricesAndBilling) {
    testing::ReferenceContext t("KA");
    text::ScopedNumberSymbols french(QChar(','));
    const struct {
        const char* rows;  // the rows the window lists
        std::function<QWidget*(shell::AppContext&)> open;
        const char* caption;
        const char* shot;
        const char* grid;  // the list grid, uncut, and one of its formatted cells
        int row, column;
        const char* cell;
        std::function<void(QWidget*)> more;  // states worth a look of their own
    } windows[] = {
        {"INSERT INTO strlpp (lpp_code, lpp_lib, lpp_ttc, lpp_tips) VALUES "
         "('3102204', 'Implant articulaire de hanche, tige fémorale', 1234.5, '310220.4'), "
         "('3189010', 'Vis', 30, '')",
         [](shell::AppContext& c) { return new T_parlpp(c); }, "Les Codes LPP", "T_parlpp",
         "DBGrid2", 0, 4, "1234,5",
         [](QWidget* w) {
             EXPECT_EQ(titleOf(w, "DBGrid2"), "RELATIONS TIPS ET LPP");
             testing::click(w, "CmdAjout");
             EXPECT_TRUE(child<QWidget>(w, "Cmdvisu")->isVisible());  // visible in every state
             grab(w, "T_parlpp_ajout");
         }},
        {"INSERT INTO strparrem (rem_art, rem_clt, rem_rem, rem_lib) VALUES "
         "('1', '1', 5, 'Remise de base'), ('1', '2', 12.5, 'Clinique')",
         [](shell::AppContext& c) { return new T_parrem(c); },
         "Tableau des remises croisées",
         "T_parrem",
         "DBGrid1",
         0,
         3,
         "5,00",
         {}},
        {"INSERT INTO strtarifclt (tar_clt, tar_ref, tar_pvt, tar_nom, tar_lib) VALUES "
         "('000012', 'REF-H', 30, 'CLINIQUE DU PARC', 'Vis corticale'), "
         "('000020', 'REF-T', 45.5, 'HOPITAL NORD', 'Plaque')",
         [](shell::AppContext& c) { return new T_partarif(c); }, "Tarifs Spéciux", "T_partarif",
         "DBGrid1", 1, 3, "45,50",
         [](QWidget* w) {
             testing::click(w, "CmdAjout");
             grab(w, "T_partarif_ajout");
             testing::click(w, "cmdannule");
             testing::click(w, "Cmdvisu");
             grab(w, "T_partarif_selection");
         }},
        {"INSERT INTO strparfac (par1_cde, par1_tx, par1_cpt, PAR1_MAX, par1_lib) VALUES "
         "('1', 5.5, '445710000', 0, 'TVA taux réduit'), ('2', 19.6, '445712000', 1500, 'TVA')",
         [](shell::AppContext& c) { return new T_parfac(c); },
         "Les Paramètres de facturation",
         "T_parfac",
         "DBGrid1",
         1,
         2,
         "19,60",
         {}},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.shot);
        t.db.exec(w.rows);
        QPointer<QWidget> window = w.open(t.ctx);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(w.caption));
        grab(window, w.shot);
        auto* grid = child<ui::BoundGrid>(window, w.grid);
        expectUncut(grid);
        EXPECT_EQ(grid->queryModel()->index(w.row, w.column).data().toString(), w.cell);
        if (w.more) w.more(window);
        delete window;
    }

    QPointer<T_parrgt> rgt = new T_parrgt(t.ctx);
    EXPECT_EQ(rgt->windowTitle(), "Les modes de Règlement");
    EXPECT_EQ(rgt->grid()->title(), "LES MODES DE REGLEMENT");
    grab(rgt, "T_parrgt");
    delete rgt;
}

TEST(Screenshots, DiscountEditAndCodeModification) {
    testing::ReferenceContext t("KA");
    text::ScopedNumberSymbols french(QChar(','));
    t.db.exec(
        "INSERT INTO strparrem (rem_art, rem_clt, rem_rem, rem_lib) VALUES "
        "('1', '1', 5, 'Remise de base'), ('1', '2', 12.5, 'Clinique')");
    QPointer<T_parrem> rem = new T_parrem(t.ctx);
    rem->resize(900, 520);
    testing::showWindow(rem);
    auto* remGrid = child<ui::BoundGrid>(rem, "DBGrid1");
    remGrid->setCurrentIndex(remGrid->model()->index(0, 1));
    testing::click(rem, "CmdModifier");
    EXPECT_TRUE(child<QWidget>(rem, "Frame1")->isVisible());
    grab(rem, "T_parrem_modifier");
    delete rem;

    t.db.exec(
        "INSERT INTO strlpp (lpp_code, lpp_lib, lpp_ttc, lpp_tips) VALUES "
        "('3102204', 'Implant articulaire de hanche, tige fémorale', 1234.5, '310220.4')");
    QPointer<T_parlpp> lpp = new T_parlpp(t.ctx);
    lpp->resize(900, 520);
    testing::showWindow(lpp);
    emit child<ui::BoundGrid>(lpp, "DBGrid2")->rowActivated(0);
    grab(lpp, "T_parlpp_modifier");
    delete lpp;
}

}  // namespace
}  // namespace borvex::reference
