#include "reports/T_comrep.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ui/busy_cursor.h"
#include "platform/ui/date_box.h"
#include "platform/ui/error_report.h"
#include "reports/commissions.h"
#include "reports/period_choice.h"

namespace borvex::reports {

T_comrep::T_comrep(shell::AppContext& ctx) : ReportWindow(ctx, QStringLiteral("T_comrep")) {
    build();
    load([this] {
        // Checked now, so that a missing file is named when the window opens.
        db::Database::openPath(commissionSalesPath(ctx_.state));
        tri_ = openRequired(ctx_.state.rep_tri, QStringLiteral("tri.mdb"));
        main_ = openRequired(ctx_.state.rep_don, QStringLiteral("borvex.mdb"));
        if (const auto period = currentStatdPeriod(*tri_)) {
            Mskdeb->setValue(period->start);
            Mskfin->setValue(period->end);
            Label4->setText(period->firstCaption);
            Label5->setText(period->lastCaption);
        } else {
            cmdsuit_Click();
        }
    });
}

void T_comrep::build() {
    auto* layout = new QVBoxLayout(this);
    Frame2 = frame("Frame2", "FICHIER DE STATISTIQUES ACTUEL ", this);
    auto* f2 = new QGridLayout(Frame2);
    Label4 = label("Label4", QString(), Frame2);
    Label5 = label("Label5", QString(), Frame2);
    f2->addWidget(label("Label2", "De la ", Frame2), 0, 0);
    f2->addWidget(Label4, 0, 1);
    f2->addWidget(label("Label3", "à la", Frame2), 1, 0);
    f2->addWidget(Label5, 1, 1);
    QPushButton* cmdsuit = button("cmdsuit", "&Suite", Frame2);
    f2->addWidget(cmdsuit, 2, 1, Qt::AlignRight);
    layout->addWidget(Frame2);

    Frame1 = frame("Frame1", QString(), this);
    auto* f1 = new QGridLayout(Frame1);
    f1->addWidget(label("Label1", "VEUILLEZ  CHOISIR  LES  DATES  DE  VOTRE  STATISTIQUE", Frame1),
                  0, 0, 1, 2);
    f1->addWidget(label("Label6", "Date début :", Frame1), 1, 0);
    Mskdeb = dateBox("Mskdeb", Frame1);
    f1->addWidget(Mskdeb, 1, 1);
    f1->addWidget(label("Label7", "Date fin :", Frame1), 2, 0);
    Mskfin = dateBox("Mskfin", Frame1);
    f1->addWidget(Mskfin, 2, 1);
    layout->addWidget(Frame1);

    Frame7 = frame("Frame7", QString(), this);
    auto* f7 = new QHBoxLayout(Frame7);
    QPushButton* valide = button("cmdvalide", "&Valider", Frame7);
    QPushButton* annule = button("cmdannule", "&Annuler", Frame7);
    f7->addWidget(valide);
    f7->addWidget(annule);
    layout->addWidget(Frame7);

    Frame3 = frame("Frame3", "Sélection des représentants à éditer", this);
    auto* f3 = new QGridLayout(Frame3);
    txtrepdeb = box("txtrepdeb", 3, Frame3);
    Txtrepfin = box("Txtrepfin", 3, Frame3);
    f3->addWidget(label("Label8", "Du  N°", Frame3), 0, 0);
    f3->addWidget(txtrepdeb, 0, 1);
    f3->addWidget(label("Label9", "au  N°", Frame3), 0, 2);
    f3->addWidget(Txtrepfin, 0, 3);
    cmdabandon = button("cmdabandon", "&Abandon", Frame3);
    Cmdimp = button("Cmdimp", "&Edition", Frame3);
    f3->addWidget(cmdabandon, 1, 1);
    f3->addWidget(Cmdimp, 1, 3);
    layout->addWidget(Frame3);
    layout->addStretch(1);

    onClick(cmdsuit, [this] { cmdsuit_Click(); });
    onClick(valide, [this] { cmdvalide_Click(); });
    onClick(annule, [this] { closeWindow(); });
    onClick(cmdabandon, [this] { closeWindow(); });
    onClick(Cmdimp, [this] { Cmdimp_Click(); });

    Frame3->hide();
    Frame1->hide();
    Frame7->hide();
    resize(560, 420);
}

void T_comrep::cmdsuit_Click() {
    Frame2->hide();
    if (!ctx_.messages.ask(msg::kRegenerate)) return choix_rep();
    Frame1->show();
    Frame7->show();
    Mskdeb->setValue(QString());
    Mskfin->setValue(QString());
}

void T_comrep::cmdvalide_Click() {
    const PeriodChoice period{Mskdeb->value(), Mskfin->value()};
    const QStringList errors = period.errors();
    if (!errors.isEmpty()) {
        for (const QString& e : errors) ctx_.messages.inform(e);
        ctx_.messages.inform(msg::kAbandoned);
        return closeWindow();
    }
    ui::BusyCursor busy;
    if (periodHeaderCount(commissionSalesPath(ctx_.state), period.startKey(), period.endKey()) ==
        0) {
        ui::restoreNormalCursor();
        ctx_.messages.inform(msg::kNoInvoiceSelected);
        return;
    }
    rebuildCommissionStatistics(*tri_, ctx_.state, period.startKey(), period.endKey());
    choix_rep();
}

void T_comrep::choix_rep() {
    Frame3->show();
    txtrepdeb->setText(QStringLiteral("000"));
    Txtrepfin->setText(QStringLiteral("999"));
}

void T_comrep::Cmdimp_Click() {
    cmdabandon->hide();
    Cmdimp->hide();
    // Without its buttons the window can only close: a failed selection is reported and ends
    // the print stage as a failed print does.
    QVector<db::Record> rows;
    if (!ui::guarded(ctx_.messages, [&] {
            rows = selectCommissionRows(*tri_, txtrepdeb->text(), Txtrepfin->text());
        }))
        return closeWindow();
    if (rows.isEmpty()) {
        ctx_.messages.inform(msg::kEmptyEdition);
        return closeWindow();
    }
    printListing(ctx_, this, QStringLiteral("Commissions"), [&](print::Printer& p) {
        printCommissions(p, rows, *main_, Mskdeb->value(), Mskfin->value());
    });
    closeWindow();
}

}  // namespace borvex::reports
