// T_gestion: the footer (payment, due date, discounts, advance, carriage) and the print hand-over.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <cmath>

#include "partners/pickers.h"
#include "platform/db/prefix_match.h"
#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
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
    // The total is recomputed from the lines each time the footer opens, so lines added or deleted
    // are counted.
    tot_ht_ = linesTotalHt(db(), mode_, key_);
    Frame4->Label31->setText(QStringLiteral("Total HT : ") + text::format(tot_ht_, kAmountPattern));
    Frame4->show();
    Frame4->Cmdvalpied->show();
    DBGrid8->hide();
    // An empty payment mode takes the client's current mode from txtrglt.
    if (Frame4->lblrgt->text().isEmpty()) Frame4->lblrgt->setText(txtrglt->text());
    calcul_echeance();
    setFocusTo(Frame4->Cmdrgt);
}

void T_gestion::calcul_echeance() {
    // The due date is derived from the payment mode and the document date. On a refusal the label
    // and the date keep their old values and the focus returns to the payment button.
    const DueDate due = dueDateFor(db(), Frame4->lblrgt->text(), Mskdatf->value());
    if (!due.refusal.isEmpty()) {
        ctx_.messages.inform(due.refusal);
        setFocusTo(Frame4->Cmdrgt);
        return;
    }
    Frame4->lbllibrgt->setText(due.label);
    Frame4->Mskedat->setValue(due.date);
}

void T_gestion::Cmdrgt_Click() {
    showHeaderPicker(DBGrid8, sql(),
                     {"SELECT rowid, cde_rglt, lib_rglt, A, B, C FROM strparrgt ORDER BY rowid"});
}

void T_gestion::DBGrid8_DblClick(int row) {
    const db::Record r = DBGrid8->queryModel()->record(row);
    Frame4->lblrgt->setText(r.text("cde_rglt"));
    Frame4->lbllibrgt->setText(r.text("lib_rglt"));
    DBGrid8->hide();
    Frame1->show();
    linesGrid_->show();
    // A new payment mode recomputes the due date at once.
    calcul_echeance();
}

bool T_gestion::footerNumberLeft(QLineEdit* box, const QString& pattern) {
    const double n = readNumber(box->text());
    box->setText(text::format(n, pattern));
    // A nonzero carriage forces the second option, the one saved as fco "N". The box is always
    // accepted after reformatting.
    if (box == Frame4->Txtport && n != 0) Frame4->Option2[1]->setChecked(true);
    return true;
}

void T_gestion::Cmdvalpied_Click() {
    // Saving is possible only from the footer opened by openFooter; the view opened by
    // Cmdvisupied_Click hides this button.
    if (!Frame4->Cmdvalpied->isVisible()) return;
    Footer f;
    f.rglt = Frame4->lblrgt->text();
    // An empty date is saved as an empty, non-null string.
    f.ech = Frame4->Mskedat->isEmptyDate() ? QString(QLatin1String("")) : Frame4->Mskedat->value();
    f.esc = readNumber(Frame4->txtesc->text());
    f.rem = readNumber(Frame4->txtrem->text());
    f.acpt = readNumber(Frame4->txtacpt->text());
    f.port = readNumber(Frame4->Txtport->text());
    f.exo = readNumber(Frame4->Txtexo->text());
    f.fco = Frame4->Option2[0]->isChecked() ? QStringLiteral("O") : QStringLiteral("N");
    settleCarriage(f);
    Outcome done;
    {
        ui::BusyCursor busy;
        done = saveFooter(*store_, mode_, key_, f);
    }
    ui::restoreNormalCursor();
    // A refusal leaves the footer open and the edit flags set, so the user can correct and save
    // again.
    if (!done.ok()) {
        ctx_.messages.inform(done.refusal);
        return;
    }
    // A successful save ends the entry: the flags are cleared, the cursor is refreshed so the
    // saved header is read back, and browsing returns.
    Frame4->Cmdvalpied->hide();
    setFlags(false, false);
    Frame5->hide();
    cursor_->refresh();
    affiche_document();
    Frmopt->show();
    setFocusTo(cmdedt);
}

void T_gestion::Cmdvisupied_Click() {
    // During entry (the save button shown) a second click leaves the footer open. Otherwise it
    // toggles the read-only view.
    if (Frame4->isVisible()) {
        if (!Frame4->Cmdvalpied->isVisible()) Frame4->hide();
        return;
    }
    // The view shows tot_ht_ as last loaded or computed, without recomputing it from the lines.
    Frame4->Label31->setText(QStringLiteral("Total HT : ") + text::format(tot_ht_, kAmountPattern));
    Frame4->Cmdvalpied->hide();
    Frame4->show();
}

// ---- Printing ----

void T_gestion::printDocument() {
    // Only a saved document that is not being edited can be printed.
    if (key_.number.isEmpty() || editing()) return;
    // The print window depends on the installation code and may ask the barcode question. An empty
    // name means nothing is printed.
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
    // The document is reread after printing and shown again.
    cursor_->refresh();
    affiche_document();
}

}  // namespace borvex::sales
