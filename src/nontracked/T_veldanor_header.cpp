// T_veldanor: the header boxes as they are left, their pickers, the header save and its cancel.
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

// ---- Header ----

void T_veldanor::showClient(const nt::ClientFill& c) {
    Txtnom->setText(c.Txtnom);
    for (int i = 0; i < 5; ++i) address_[i]->setText(c.address.value(i));
    txtdep->setText(c.txtdep);
    Lbldep->setText(c.Lbldep);
    Txtrep->setText(c.Txtrep);
    txtexp->setText(c.txtexp);
    txtrglt->setText(c.txtrglt);
    txtremc->setText(c.txtremc);
}

bool T_veldanor::txtclt_LostFocus() {
    // Modifying an existing document, or leaving the box empty, skips every client check and lets
    // focus go.
    if (modifying() || txtclt->text().isEmpty()) return true;
    // Outside creation the client box is a search key for documents, not a field of the document.
    if (!creating()) {
        // A search by client: after "&Rech. Doc", or another client typed over the one shown.
        if (searching_ || nt::clientCode(txtclt->text()) != shown_.txtclt) {
            // The box is rewritten with nt::clientCode's form first, because documents_client
            // reads the box. Clearing searching_ means the next leave of the box is compared
            // against shown_.txtclt again.
            txtclt->setText(nt::clientCode(txtclt->text()));
            searching_ = false;
            documents_client();
        }
        return true;
    }
    // Creation loads the client with the flag true, where documents_client passes false. A refusal
    // empties the box and returns false, which is the only false this method gives.
    txtclt->setText(nt::clientCode(txtclt->text()));
    const nt::ClientFill c = nt::loadClient(store_->db(), txtclt->text(), true);
    if (c.refusal) {
        txtclt->clear();
        ctx_.messages.inform(c.refusal->message);
        return false;
    }
    showClient(c);
    txtrefc->setFocus(Qt::OtherFocusReason);
    return true;
}

// The name search runs only while editing or after a search, and only when no real client code is
// typed: an empty box or "000000". A failed query leaves the header shown; a picked row ends in
// DBGrid3_DblClick.
bool T_veldanor::Txtnom_LostFocus() {
    if (!editing() && !searching_) return true;
    if (!txtclt->text().isEmpty() && txtclt->text() != QLatin1String("000000")) return true;
    searching_ = false;
    const ListQuery q = nt::clientsByName(Txtnom->text());
    if (!DBGrid3->setQuery(store_->db().handle(), q.sql, q.params)) return true;
    Frame1->hide();
    DBGrid3->show();
    return true;
}

void T_veldanor::documents_client() {
    // The client must load without refusal and also have documents before DBGrid1 is filled and
    // listed.
    if (!nt::loadClient(store_->db(), txtclt->text(), false).refusal &&
        nt::clientHasDocuments(store_->db(), txtclt->text())) {
        const ListQuery q = nt::clientDocuments(txtclt->text());
        if (DBGrid1->setQuery(store_->db().handle(), q.sql, q.params)) showDocumentList(DBGrid1);
        return;
    }
    // On the failure path the client is loaded again, only to choose the message: a known client
    // with no documents, or an unknown code.
    const bool known = !nt::loadClient(store_->db(), txtclt->text(), false).refusal;
    txtclt->clear();
    ctx_.messages.inform(known ? nt::msg::kNoDocumentForClient : nt::msg::kUnknownCode);
    showLast();
}

void T_veldanor::DBGrid1_DblClick(int row) {
    showListedDocument(DBGrid1, row);
}

void T_veldanor::DBGrid3_DblClick(int row) {
    // The picked row's clt_cod goes into txtclt before either branch, because both branches read
    // the box.
    txtclt->setText(DBGrid3->queryModel()->record(row).text("clt_cod"));
    // Outside editing the pick is a search by client. While editing, the client is loaded with
    // creating() as the flag, so a modified document loads it with false.
    if (!editing()) {
        DBGrid3->hide();
        Frame1->show();
        documents_client();
        return;
    }
    const nt::ClientFill c = nt::loadClient(store_->db(), txtclt->text(), creating());
    if (c.refusal) {
        txtclt->clear();
        ctx_.messages.inform(c.refusal->message);
    } else {
        showClient(c);
    }
    DBGrid3->hide();
    setShown(true, Frame1, Frment);
    (txtclt->text().isEmpty() ? txtclt : txtrefc)->setFocus(Qt::OtherFocusReason);
}

// This is shared by txtchr with letter "H" and txttrs with letter "E". The box takes c.code even
// when the code is not found, and only a found code fills the label and moves focus to next.
bool T_veldanor::paramLeft(QLineEdit* box, QLabel* label, const QString& letter, QWidget* next) {
    if (!editing() || box->text().isEmpty()) return true;
    const nt::CodeCheck c = nt::checkParamCode(store_->db(), letter, box->text());
    box->setText(c.code);
    if (!c.found) {
        ctx_.messages.inform(nt::msg::kUnknownCode);
        return false;
    }
    label->setText(c.label);
    next->setFocus(Qt::OtherFocusReason);
    return true;
}

void T_veldanor::paramPicker(const QString& letter, const QString& title) {
    const ListQuery q = nt::paramList(letter);
    if (!DBGrid6->setQuery(store_->db().handle(), q.sql, q.params)) return;
    // paramLetter_ is set only after the query succeeds, so DBGrid6_DblClick still sees the letter
    // of the last picker that opened.
    paramLetter_ = letter;
    Frame1->hide();
    DBGrid6->setTitle(title);
    DBGrid6->show();
}

void T_veldanor::DBGrid6_DblClick(int row) {
    // All three box and label pairs are handed over together with paramLetter_, for the
    // chirurgien, transporteur and return depot pickers.
    takeParamCode(DBGrid6, row, paramLetter_,
                  {{txtchr, Lblchr}, {txttrs, Lbltrs}, {txtavodep, lblavodep}});
    DBGrid6->hide();
    Frame1->show();
    // The lines grid is shown again only when modifying; in creation no lines exist yet.
    if (modifying()) DBGrid2->show();
}

bool T_veldanor::Txtmon_LostFocus() {
    const nt::CurrencyCheck c = nt::checkCurrency(store_->db(), Txtmon->text());
    // An unknown currency returns false while editing and true otherwise, and lblmon and Txteur
    // keep their old values.
    if (!c.found) return !editing();  // the save refuses it
    lblmon->setText(c.label);
    Txteur->setText(c.euro);
    return true;
}

void T_veldanor::DBGrid7_DblClick(int row) {
    const db::Record r = DBGrid7->queryModel()->record(row);
    Txtmon->setText(r.text("mon_cle"));
    lblmon->setText(r.text("mon_lib"));
    // The euro value is looked up again through checkCurrency, not read from the row's mon_euro
    // column.
    Txteur->setText(nt::checkCurrency(store_->db(), Txtmon->text()).euro);
    DBGrid7->hide();
    Frame1->show();
}

bool T_veldanor::txtavodep_LostFocus() {
    // The depot is checked only while the return band is visible. Every path returns true, so an
    // unknown depot is cleared with a message and focus still leaves.
    if (!Frame5->isVisible()) return true;
    const nt::CodeCheck c =
        nt::checkParamCode(store_->db(), QStringLiteral("D"), txtavodep->text());
    if (c.found) {
        lblavodep->setText(c.label);
        return true;
    }
    ctx_.messages.inform(nt::msg::kUnknownDepot);
    txtavodep->clear();
    return true;
}

void T_veldanor::depot_retour_defaut() {
    Frame5->show();
    // This is called after a credit header is created, so the return depot starts at the main
    // depot and can then be changed in Frame5.
    txtavodep->setText(nt::kMainDepot);
    lblavodep->setText(nt::kMainDepotLabel);
}

nt::HeaderInput T_veldanor::headerInput() const {
    // The snapshot holds the typed boxes, with the address in address_ order. It leaves out the
    // labels, txtdep, txtremc, Txteur and the return depot.
    nt::HeaderInput in;
    in.txtclt = txtclt->text();
    in.Txtnom = Txtnom->text();
    for (QLineEdit* b : address_) in.address << b->text();
    in.txtrefc = txtrefc->text();
    in.Mskdatc = Mskdatc->value();
    in.Mskdatf = Mskdatf->value();
    in.Txtrep = Txtrep->text();
    in.txtexp = txtexp->text();
    in.Txtmon = Txtmon->text();
    in.txtchr = txtchr->text();
    in.txttrs = txttrs->text();
    in.txtbtr = txtbtr->text();
    in.txtrglt = txtrglt->text();
    return in;
}

void T_veldanor::saveHeader() {
    if (!editing()) return;
    const nt::HeaderInput in = headerInput();
    nt::HeaderSaved saved;
    // A credit is a document whose type_doc is "AVO"; any other type is handled as an invoice
    // here.
    const bool credit = ctx_.state.type_doc == QLatin1String("AVO");
    {
        // The busy cursor lives only inside this block, so it ends before a refusal or the new
        // number is shown.
        ui::BusyCursor busy;
        if (creating()) {
            saved = nt::createHeader(*store_, nt::kindOf(ctx_.state.type_doc), in);
        } else {
            // When a credit is modified with no return depot, the box is filled from
            // nt::returnDepotOrMain and the user is told, before modifyHeader runs.
            if (credit && txtavodep->text().isEmpty()) {
                txtavodep->setText(nt::returnDepotOrMain(txtavodep->text()));
                ctx_.messages.inform(nt::msg::kReturnDepot + txtavodep->text());
            }
            saved = nt::modifyHeader(*store_, key_, in);
        }
    }
    ui::restoreNormalCursor();
    // On refusal nothing else changes: the header stays open for correction.
    if (saved.refusal) {
        refuse(*saved.refusal);
        return;
    }
    if (creating() && credit) depot_retour_defaut();
    lblmon->setText(saved.lblmon);
    Txteur->setText(saved.Txteur);
    // The saved number comes back in saved.key and is shown in txtno. Then the lines view opens,
    // the client button is hidden and focus goes to the add-line button.
    txtno->setText(saved.key.number);
    showNumber(txtno->text());
    showLinesAfterHeader();
    cmdclt->hide();
    Cmdajoutlig->setFocus(Qt::OtherFocusReason);
}

void T_veldanor::cancelHeader() {
    // Cancelling empties the document and returns to browsing. It also clears ctx_.state.fac
    // before the last document is shown.
    vide_document();
    showBrowsingView();
    Frame5->hide();
    Cmdvisupied->show();
    ctx_.state.fac.clear();
    showLast();
    CmdAjout->setFocus(Qt::OtherFocusReason);
}

}  // namespace borvex::stock
