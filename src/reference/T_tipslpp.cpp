#include "reference/T_tipslpp.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/print/print_service.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"
#include "reference/tips_lpp.h"
#include "reference/tips_lpp_print.h"

namespace borvex::reference {

T_tipslpp::T_tipslpp(shell::AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("T_tipslpp");
    setWindowTitle("TIPS / LPP");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Mise à jour du code LPP à partir du code TIPS", this));
    auto* frame = new QGroupBox("Mise à jour", this);
    auto* buttons = new QHBoxLayout(frame);
    auto* cmdok1 = new QPushButton("&Validation", frame);
    cmdok1->setObjectName("cmdok1");
    auto* cmdabd1 = new QPushButton("&Abandon", frame);
    cmdabd1->setObjectName("cmdabd1");
    buttons->addWidget(cmdok1);
    buttons->addWidget(cmdabd1);
    layout->addWidget(frame);
    connect(cmdok1, &QPushButton::clicked, this, &T_tipslpp::run);
    connect(cmdabd1, &QPushButton::clicked, this, &T_tipslpp::abandon);
}

void T_tipslpp::run() {
    ui::guarded(ctx_.messages, [&] {
        if (ctx_.state.cod_inst != QLatin1String("KD")) ctx_.print.choix_imprimante(this);
        // A missing or unreadable borvex.mdb is reported before anything starts.
        const QString mainPath = db::Database::openPath(ctx_.state.rep_don + "borvex.mdb").path();
        ctx_.messages.inform("Mise à Jour des fiches Articles");
        // The whole conversion is one transaction, run without stopping: no write lock is held
        // while a message waits for the user. The error list and the step messages follow.
        ConversionReport report;
        {
            ui::BusyCursor busy;
            report = convertTipsToLpp(mainPath, conversionSalesFolder(ctx_.state));
        }
        printErrorList(report);
        ctx_.messages.inform("Mise à jour des des fiches Produits");
        ctx_.messages.inform("Mise à jour des des lignes des Bons Livraison");
        ctx_.messages.inform("Traitement termine");
    });
    ui::restoreNormalCursor();
    abandon();
}

void T_tipslpp::printErrorList(const ConversionReport& report) {
    ctx_.print.setOrientation(print::Orientation::Portrait);
    std::unique_ptr<print::Printer> printer =
        ctx_.print.createPrinter("Liste des erreurs - Codification des LPP");
    printer->setOrientation(print::Orientation::Portrait);
    printConversionErrors(*printer, report.errors, ctx_.state.nom_soc);
    printer->endDoc();
}

void T_tipslpp::abandon() {
    close();
    deleteLater();
}

}  // namespace borvex::reference
