// T_gespro: the footer (payment, due date, discounts, advance, carriage) and its save.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "partners/pickers.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/busy_cursor.h"
#include "sales/T_gespro.h"
#include "sales/T_gespro_texts.h"
#include "sales/plain_documents.h"
#include "sales/proforma_transfer.h"
#include "shell/window_look.h"

namespace borvex::sales {

using namespace gespro;

// ---- Footer ----

void T_gespro::openFooter() {
    Frame4->Label31->setText(nt::totalLabel(linesTotal()));
    Frame4->Txtexo->setText(text::format(shown_.mnt_exo, kAmountPattern));
    Frame4->Txtport->setText(text::format(shown_.mnt_port, kAmountPattern));
    // The payment mode stored with the proforma; the client's for a new one.
    Frame4->lblrgt->setText(shown_.lblrgt.isEmpty() ? txtrglt->text() : shown_.lblrgt);
    Frame4->Option2[txtfco_ == QLatin1String("O") ? 0 : 1]->setChecked(true);
    // A proforma's footer takes the due date and the carriage: its payment mode is the client's.
    setShown(false, Frame4->txtrem, Frame4->txtesc, Frame4->txtacpt, Frame4->Cmdrgt, DBGrid8);
    for (QWidget* c : std::as_const(Frame4->rateCaptions)) c->hide();
    setShown(true, Frame4, Frame4->Cmdvalpied);
    calcul_echeance();
    setFocusTo(Frame4->Txtexo);
}

void T_gespro::calcul_echeance() {
    const sales::DueDate d = nt::dueDate(db(), Frame4->lblrgt->text(), Mskdatf->value());
    // An unknown mode leaves the label shown as it was.
    if (!d.label.isEmpty() || d.refusal.isEmpty()) Frame4->lbllibrgt->setText(d.label);
    if (!d.refusal.isEmpty()) {
        ctx_.messages.inform(d.refusal);
        setFocusTo(Frame4->Cmdrgt);
        return;
    }
    Frame4->Mskedat->setValue(d.date);
}

void T_gespro::Cmdrgt_Click() {
    if (!Frame4->Cmdvalpied->isVisible()) return;  // the footer is only viewed
    const auto q = nt::paymentModes();
    if (DBGrid8->setQuery(sql(), q.sql, q.params)) DBGrid8->show();
}

void T_gespro::DBGrid8_DblClick(int row) {
    const db::Record r = DBGrid8->queryModel()->record(row);
    Frame4->lblrgt->setText(r.text("cde_rglt"));
    Frame4->lbllibrgt->setText(r.text("lib_rglt"));
    DBGrid8->hide();
    calcul_echeance();
}

void T_gespro::Cmdvalpied_Click() {
    if (!editing()) return;
    Frame4->Cmdvalpied->hide();
    const nt::FooterInput f{Frame4->lblrgt->text(),  Frame4->Mskedat->value(),
                            Frame4->txtesc->text(),  Frame4->txtrem->text(),
                            Frame4->txtacpt->text(), Frame4->Txtport->text(),
                            Frame4->Txtexo->text(),  Frame4->Option2[0]->isChecked()};
    Outcome done;
    {
        ui::BusyCursor busy;
        done = nt::saveFooter(*store_, key_, f);
    }
    ui::restoreNormalCursor();
    if (!done.ok()) {
        ctx_.messages.inform(done.refusal);
        Frame4->Cmdvalpied->show();
        return;
    }
    setFlags(false, false);
    showKey(key_);
    hideGrids();
    linesGrid_->show();
    setShown(false, Frame2, Frment, frmlig);
    showClientButton(false);
    setShown(true, Frmopt, Cmdvisupied);
    setFocusTo(cmdedt);
}

void T_gespro::Cmdvisupied_Click() {
    if (Frame4->isVisible()) {
        if (!Frame4->Cmdvalpied->isVisible()) Frame4->hide();
        return;
    }
    // Viewed only: the footer is written by its entry at the end of the lines.
    Frame4->Cmdvalpied->hide();
    DBGrid8->hide();
    setShown(true, Frame4->txtrem, Frame4->txtesc, Frame4->txtacpt);
    for (QWidget* c : std::as_const(Frame4->rateCaptions)) c->show();
    Frame4->Label31->setText(nt::totalLabel(linesTotal()));
    Frame4->show();
}

}  // namespace borvex::sales
