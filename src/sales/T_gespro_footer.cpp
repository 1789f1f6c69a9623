// T_gespro: the footer (payment, due date, discounts, advance, carriage) and its save.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "partners/pickers.h"
#include "platform/text/dates.h"
#include "platform/text/vb_format.h"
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
    Label31->setText(nt::totalLabel(linesTotal()));
    Txtexo->setText(text::format(shown_.mnt_exo, kAmountPattern));
    Txtport->setText(text::format(shown_.mnt_port, kAmountPattern));
    // The payment mode stored with the proforma; the client's for a new one.
    lblrgt->setText(shown_.lblrgt.isEmpty() ? txtrglt->text() : shown_.lblrgt);
    Option2[txtfco_ == QLatin1String("O") ? 0 : 1]->setChecked(true);
    // A proforma's footer takes the due date and the carriage.
    setShown(false, txtrem, txtesc, txtacpt, DBGrid8);
    for (QWidget* c : std::as_const(discountCaptions_)) c->hide();
    setShown(true, Frame4, Cmdvalpied, Cmdrgt);
    calcul_echeance();
    setFocusTo(Txtexo);
}

void T_gespro::calcul_echeance() {
    const sales::DueDate d = nt::dueDate(db(), lblrgt->text(), Mskdatf->value());
    lbllibrgt->setText(d.label);
    if (!d.refusal.isEmpty()) {
        ctx_.messages.inform(d.refusal);
        setFocusTo(Cmdrgt);
        return;
    }
    Mskedat->setValue(d.date);
}

void T_gespro::Cmdrgt_Click() {
    if (!Cmdvalpied->isVisible()) return;  // the footer is only viewed
    const auto q = nt::paymentModes();
    if (DBGrid8->setQuery(sql(), q.sql, q.params)) DBGrid8->show();
}

void T_gespro::DBGrid8_DblClick(int row) {
    const db::Record r = DBGrid8->queryModel()->record(row);
    lblrgt->setText(r.text("cde_rglt"));
    lbllibrgt->setText(r.text("lib_rglt"));
    DBGrid8->hide();
    calcul_echeance();
}

void T_gespro::Cmdvalpied_Click() {
    if (!editing()) return;
    Cmdvalpied->hide();
    const nt::FooterInput f{lblrgt->text(), Mskedat->value(),       txtesc->text(),
                            txtrem->text(), txtacpt->text(),        Txtport->text(),
                            Txtexo->text(), Option2[0]->isChecked()};
    Outcome done;
    {
        ui::BusyCursor busy;
        done = nt::saveFooter(*store_, key_, f);
    }
    ui::restoreNormalCursor();
    if (!done.ok()) {
        ctx_.messages.inform(done.refusal);
        Cmdvalpied->show();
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
        if (!Cmdvalpied->isVisible()) Frame4->hide();
        return;
    }
    // Viewed only: the footer is written by its entry at the end of the lines.
    Cmdvalpied->hide();
    DBGrid8->hide();
    setShown(true, txtrem, txtesc, txtacpt);
    for (QWidget* c : std::as_const(discountCaptions_)) c->show();
    Label31->setText(nt::totalLabel(linesTotal()));
    Frame4->show();
}

}  // namespace borvex::sales
