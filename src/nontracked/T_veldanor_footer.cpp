// T_veldanor: the footer (payment, due date, discounts, advance, carriage) and the print hand-over.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>

#include "nontracked/T_veldanor.h"
#include "nontracked/T_veldanor_texts.h"
#include "nontracked/nontracked_form.h"
#include "platform/os/settings.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/date_box.h"
#include "platform/ui/error_report.h"
#include "platform/ui/window_setup.h"
#include "sales/numbering.h"
#include "shell/print_opening.h"

namespace borvex::stock {

using namespace form;
namespace nt = nontracked;

using namespace veldanor;

// ---- Footer ----

void T_veldanor::openFooter() {
    tot_ht_ = nt::linesTotal(store_->db(), key_);  // the document's own lines
    Frame4->Label31->setText(nt::totalLabel(tot_ht_));
    Frame4->Txtexo->setText(text::format(mnt_exo_, kAmountPattern));
    Frame4->Txtport->setText(text::format(mnt_port_, kAmountPattern));
    // The document's stored payment mode; the client's for a new document.
    Frame4->lblrgt->setText(shown_.lblrgt.isEmpty() ? txtrglt->text() : shown_.lblrgt);
    // "O" checks the first option and "N" the second; any other value leaves the buttons as they
    // were.
    if (txtfco_ == QLatin1String("O")) Frame4->Option2[0]->setChecked(true);
    if (txtfco_ == QLatin1String("N")) Frame4->Option2[1]->setChecked(true);
    setShown(true, Frame4, Frame4->Cmdvalpied);
    DBGrid8->hide();
    calcul_echeance();
    Frame4->Cmdrgt->setFocus(Qt::OtherFocusReason);
}

void T_veldanor::calcul_echeance() {
    const sales::DueDate d = nt::dueDate(store_->db(), Frame4->lblrgt->text(), Mskdatf->value());
    // On a refusal with an empty label the previous description stays, and the due date box keeps
    // its old value.
    if (!d.label.isEmpty() || d.refusal.isEmpty()) Frame4->lbllibrgt->setText(d.label);
    if (!d.refusal.isEmpty()) {
        ctx_.messages.inform(d.refusal);
        Frame4->Cmdrgt->setFocus(Qt::OtherFocusReason);
        return;
    }
    Frame4->Mskedat->setValue(d.date);
}

void T_veldanor::DBGrid8_DblClick(int row) {
    const db::Record r = DBGrid8->queryModel()->record(row);
    // The chosen row's payment code and label replace the footer's, and the due date is recomputed
    // from the new code.
    Frame4->lblrgt->setText(r.text("cde_rglt"));
    Frame4->lbllibrgt->setText(r.text("lib_rglt"));
    DBGrid8->hide();
    calcul_echeance();
}

void T_veldanor::Cmdvalpied_Click() {
    // Outside an entry the button does nothing. It is hidden during the save and shown again on a
    // refusal, so the footer can be corrected and saved again.
    if (!editing()) return;
    Frame4->Cmdvalpied->hide();
    nt::FooterInput f{Frame4->lblrgt->text(),  Frame4->Mskedat->value(),
                      Frame4->txtesc->text(),  Frame4->txtrem->text(),
                      Frame4->txtacpt->text(), Frame4->Txtport->text(),
                      Frame4->Txtexo->text(),  Frame4->Option2[0]->isChecked()};
    const sales::Outcome o = nt::saveFooter(*store_, key_, f);
    if (!o.ok()) {
        ctx_.messages.inform(o.refusal);
        Frame4->Cmdvalpied->show();
        return;
    }
    // After a successful save the entry flags are cleared, and the saved number is shown and
    // browsed to.
    ctx_.state.fac.clear();
    txtno->setText(key_.number);
    showNumber(txtno->text());
    hidePickers();
    setShown(false, Frame2, Frment, frmlig, cmdclt, Frame5);
    setShown(true, Frmopt, Cmdvisupied);
    enableBrowsing(true);
    cmdedt->setFocus(Qt::OtherFocusReason);
}

void T_veldanor::Cmdvisupied_Click() {
    // A visible footer is hidden only when it is read-only, that is, when the save button is
    // hidden; during an entry the click does nothing.
    if (Frame4->isVisible()) {
        if (!Frame4->Cmdvalpied->isVisible()) Frame4->hide();
        return;
    }
    Frame4->Cmdvalpied->hide();
    Frame4->Label31->setText(nt::totalLabel(tot_ht_));
    Frame4->show();
}

void T_veldanor::printDocument() {
    if (key_.number.isEmpty()) return;
    // Printing needs a shown document and a registered print window. Afterwards the cursor is
    // refreshed and the document redisplayed.
    if (!ctx_.windows.isRegistered(kPrintWindow)) {
        ctx_.messages.inform(kPrintUnavailable);
        return;
    }
    // This very document: its year with its number, from veldanor.mdb.
    shell::printEnteredDocument(ctx_, kPrintWindow, key_.year, key_.number,
                                shell::PrintOrigin::nonTrackedDocuments());
    cursor_->refresh();
    affiche_document();
}

}  // namespace borvex::stock
