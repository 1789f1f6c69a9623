// T_gestion: the footer (payment, due date, discounts, advance, carriage) and the print hand-over.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <cmath>

#include "partners/pickers.h"
#include "platform/db/prefix_match.h"
#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "platform/text/vb_format.h"
#include "platform/ui/busy_cursor.h"
#include "sales/T_gestion.h"
#include "sales/T_gestion_texts.h"
#include "sales/document_entry.h"
#include "sales/document_rows.h"
#include "sales/footer.h"
#include "sales/line_entry.h"
#include "sales/note_integration.h"
#include "sales/numbering.h"
#include "sales/transfer_slips.h"
#include "shell/installation_groups.h"
#include "shell/menu_table.h"
#include "shell/print_opening.h"
#include "shell/window_look.h"

namespace borvex::sales {

using namespace gestion;

// ---- Footer ----

void T_gestion::openFooter() {
    tot_ht_ = linesTotalHt(db(), mode_, key_);
    Label31->setText(QStringLiteral("Total HT : ") + text::format(tot_ht_, kAmountPattern));
    Frame4->show();
    Cmdvalpied->show();
    DBGrid8->hide();
    if (lblrgt->text().isEmpty()) lblrgt->setText(txtrglt->text());
    calcul_echeance();
    setFocusTo(Cmdrgt);
}

void T_gestion::calcul_echeance() {
    const DueDate due = dueDateFor(db(), lblrgt->text(), Mskdatf->value());
    if (!due.refusal.isEmpty()) {
        ctx_.messages.inform(due.refusal);
        setFocusTo(Cmdrgt);
        return;
    }
    lbllibrgt->setText(due.label);
    Mskedat->setValue(due.date);
}

void T_gestion::Cmdrgt_Click() {
    showHeaderPicker(DBGrid8, sql(),
                     {"SELECT rowid, cde_rglt, lib_rglt, A, B, C FROM strparrgt ORDER BY rowid"});
}

void T_gestion::DBGrid8_DblClick(int row) {
    const db::Record r = DBGrid8->queryModel()->record(row);
    lblrgt->setText(r.text("cde_rglt"));
    lbllibrgt->setText(r.text("lib_rglt"));
    DBGrid8->hide();
    Frame1->show();
    linesGrid_->show();
    calcul_echeance();
}

bool T_gestion::footerNumberLeft(QLineEdit* box, const QString& pattern) {
    const double n = readNumber(box->text());
    box->setText(text::format(n, pattern));
    if (box == Txtport && n != 0) Option2[1]->setChecked(true);
    return true;
}

void T_gestion::Cmdvalpied_Click() {
    if (!Cmdvalpied->isVisible()) return;
    Footer f;
    f.rglt = lblrgt->text();
    f.ech = Mskedat->isEmptyDate() ? QString(QLatin1String("")) : Mskedat->value();
    f.esc = readNumber(txtesc->text());
    f.rem = readNumber(txtrem->text());
    f.acpt = readNumber(txtacpt->text());
    f.port = readNumber(Txtport->text());
    f.exo = readNumber(Txtexo->text());
    f.fco = Option2[0]->isChecked() ? QStringLiteral("O") : QStringLiteral("N");
    settleCarriage(f);
    Outcome done;
    {
        ui::BusyCursor busy;
        done = saveFooter(*store_, mode_, key_, f);
    }
    ui::restoreNormalCursor();
    if (!done.ok()) {
        ctx_.messages.inform(done.refusal);
        return;
    }
    Cmdvalpied->hide();
    setFlags(false, false);
    Frame5->hide();
    cursor_->refresh();
    affiche_document();
    Frmopt->show();
    setFocusTo(cmdedt);
}

void T_gestion::Cmdvisupied_Click() {
    if (Frame4->isVisible()) {
        if (!Cmdvalpied->isVisible()) Frame4->hide();
        return;
    }
    Label31->setText(QStringLiteral("Total HT : ") + text::format(tot_ht_, kAmountPattern));
    Cmdvalpied->hide();
    Frame4->show();
}

// ---- Printing ----

void T_gestion::printDocument() {
    if (key_.number.isEmpty() || editing()) return;
    const QString window = entryPrintWindow(
        ctx_.state.cod_inst, [this] { return ctx_.messages.ask(shell::kAskBarcode); });
    if (window.isEmpty()) return;
    if (!ctx_.windows.isRegistered(window)) {
        ctx_.messages.inform(msg::kPrintUnavailable.arg(window));
        return;
    }
    // This very document, from vente.mdb: numbers repeat from one year to the next.
    shell::printEnteredDocument(ctx_, window, key_.year, key_.number,
                                shell::PrintOrigin::salesDocuments());
    cursor_->refresh();
    affiche_document();
}

}  // namespace borvex::sales
