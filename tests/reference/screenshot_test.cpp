// Renders the windows offscreen; with BORVEX_SCREENSHOT_DIR set, writes them as PNG files there
// for a look.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QPointer>

#include "fixtures/ui_harness.h"
#include "reference/T_param.h"
#include "reference/T_partarif.h"
#include "reference/reference_fixture.h"

namespace borvex::reference {
namespace {

void grab(QWidget* w, const QString& name) {
    w->resize(900, 520);
    testing::showWindow(w);
    const QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());
    const QString dir = qEnvironmentVariable("BORVEX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) shot.save(dir + "/" + name + ".png");
}

TEST(Screenshots, ParamAndSpecialPrices) {
    testing::ReferenceContext t;
    for (int i = 1; i <= 6; ++i)
        t.addParam("R", QStringLiteral("R%1").arg(i), QStringLiteral("Représentant %1").arg(i),
                   {QVariant(), "06.12.34.56.7" + QString::number(i)});
    t.state.sel_param = "REP";
    QPointer<T_param> param = new T_param(t.ctx);
    grab(param, "T_param");
    testing::click(param, "CmdAjout");
    grab(param, "T_param_ajout");
    delete param;

    t.db.exec(
        "INSERT INTO strtarifclt (tar_clt, tar_ref, tar_pvt, tar_nom, tar_lib) VALUES "
        "('000012', 'REF-H', 30, 'CLINIQUE DU PARC', 'Vis corticale'), "
        "('000020', 'REF-T', 45.5, 'HOPITAL NORD', 'Plaque')");
    QPointer<T_partarif> tarif = new T_partarif(t.ctx);
    grab(tarif, "T_partarif");
    testing::click(tarif, "CmdAjout");
    grab(tarif, "T_partarif_ajout");
    delete tarif;
}

}  // namespace
}  // namespace borvex::reference
