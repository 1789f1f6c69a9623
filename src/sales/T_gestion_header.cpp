// T_gestion: the header boxes as they are left, their pickers (client, surgeon, carrier,
// currency, depots), the header save and its cancel.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <cmath>

#include "partners/pickers.h"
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

// ---- Header ----

bool T_gestion::Mskdatf_LostFocus() {
    // A date or nothing: the save refuses an empty one.
    if (!creating()) return true;
    // Only a creation checks the box here: it may be left fully blank or holding a valid date, and
    // a partly typed or invalid date returns false.
    return Mskdatf->isEmptyDate() || Mskdatf->isDate();
}

bool T_gestion::txtclt_LostFocus() {
    // In a modification the client code is never checked again, and a blank code is let through
    // with no lookup.
    if (modifying() || txtclt->text().trimmed().isEmpty()) return true;
    // The trimmed code is put in its six-character form before it is used in any lookup or list.
    txtclt->setText(text::padCode(txtclt->text().trimmed(), 6));
    // In a creation an unknown code returns false. A known code fills the header and moves focus
    // to the order reference.
    if (creating()) {
        if (!remplit_client()) return false;
        forwardFocus(txtrefc);
        return true;
    }
    // Outside a creation the code only matters while searching, where it lists that client's
    // documents.
    if (searching_) documents_client();
    return true;
}

bool T_gestion::Txtnom_LostFocus() {
    // The name opens the client picker only in a creation or a search, and only while the code box
    // is blank or holds 000000.
    if (!creating() && !searching_) return true;
    if (!txtclt->text().isEmpty() && txtclt->text() != QLatin1String("000000")) return true;
    const shell::GridQuery q = shell::clientsNamedQuery(Txtnom->text().trimmed());
    DBGrid3->setQuery(sql(), q.sql, q.params);
    // The header and entry frames give way to the client grid; DBGrid3_DblClick shows them again.
    Frame1->hide();
    Frment->hide();
    DBGrid3->show();
    return true;
}

void T_gestion::cmdclt_Click() {
    // Only a creation opens the full client list from this button.
    if (!creating()) return;
    showHeaderPicker(DBGrid3, sql(), shell::allClientsQuery());
}

void T_gestion::DBGrid3_DblClick(int row) {
    // The picked client's code comes from the clt_cod column of the chosen row.
    txtclt->setText(DBGrid3->queryModel()->record(row).text("clt_cod"));
    DBGrid3->hide();
    Frame1->show();
    // Outside a creation the pick fills the code box and lists the client's documents when
    // searching. The entry frame stays hidden.
    if (!creating()) {
        if (searching_) documents_client();
        return;
    }
    Frment->show();
    // For an unknown code remplit_client has already emptied the box, so focus goes back to it.
    const bool found = remplit_client();
    setFocusTo(found ? static_cast<QWidget*>(txtrefc) : txtclt);
}

// The client's name, address and terms into a new document; false for an unknown code.
bool T_gestion::remplit_client() {
    const std::optional<ClientTerms> c = findClient(db(), txtclt->text());
    // A missing client clears the code box and leaves every other header box as it was.
    if (!c) {
        txtclt->clear();
        ctx_.messages.inform(msg::kNoSuchCode);
        return false;
    }
    Txtnom->setText(c->name);
    // The five address boxes are filled by index. QList::value gives an empty string past the end,
    // so a shorter address blanks the remaining boxes.
    for (int i = 0; i < 5; ++i) Txtl[i]->setText(c->address.value(i));
    Txtrep->setText(c->rep);
    txtexp->setText(c->vatRegime);
    txtrglt->setText(c->paymentMode);
    txtremc->setText(c->discountClass);
    // The client's own depot is kept apart from txtdep because depots() needs both, even after the
    // depot box is changed.
    clientDepot_ = c->depot;
    txtdep->setText(c->depot);
    // An unknown depot leaves the label empty here instead of refusing the client.
    Lbldep->setText(partners::paramLabel(db(), "D", c->depot).value_or(QString()));
    return true;
}

void T_gestion::documents_client() {
    // The query lists the header rows (fac_lg = 'ENT') of the current mode's header table for this
    // client, sorted by year and then by number.
    DBGrid1->setQuery(
        sql(),
        QStringLiteral("SELECT rowid, fac_no, fac_datf, fac_nom, fac_pat, fac_ht FROM "
                       "%1 WHERE fac_clt = ? AND fac_lg = 'ENT' ORDER BY fac_aa, fac_no")
            .arg(db::Database::quoted(tablesOf(mode_).header)),
        {txtclt->text()});
    // When the client has no document, the search ends and the last document is shown again.
    if (DBGrid1->queryModel()->totalCount() == 0) {
        ctx_.messages.inform(kNoDocumentForClient);
        searching_ = false;
        showLast();
        return;
    }
    showDocumentList(DBGrid1);
}

void T_gestion::DBGrid1_DblClick(int row) {
    showListedDocument(DBGrid1, row);
}

bool T_gestion::paramLeft(QLineEdit* box, QLabel* label, const QString& letter, QWidget* next) {
    // This check is shared by the surgeon box (letter H) and the carrier box (letter E). It is
    // skipped outside editing or when the box is empty. An unknown upper-cased code returns false;
    // a known one fills the label and passes focus on.
    if (!editing() || box->text().isEmpty()) return true;
    box->setText(box->text().toUpper());
    if (!showFoundLabel(label, partners::paramLabel(db(), letter, box->text()), msg::kNoSuchCode))
        return false;
    forwardFocus(next);
    return true;
}

void T_gestion::paramPicker(const QString& letter, const QString& title) {
    // The open list's letter is kept so that DBGrid6_DblClick knows which of its three boxes the
    // picked row fills.
    paramLetter_ = letter;
    DBGrid6->setTitle(title);
    // Surgeons by name, the other lists in table order.
    showHeaderPicker(DBGrid6, sql(),
                     {letter == QLatin1String("H")
                          ? QStringLiteral("SELECT rowid, num_par, lib_par FROM strparam WHERE "
                                           "cod_par = ? ORDER BY lib_par COLLATE FRENCH, rowid")
                          : QStringLiteral("SELECT rowid, num_par, lib_par FROM strparam WHERE "
                                           "cod_par = ? ORDER BY rowid"),
                      {letter}});
}

void T_gestion::backToHeader() {
    hideGrids();
    Frame1->show();
    // The entry frame comes back only while editing with no line entry open. The lines grid comes
    // back only once the document has a number.
    Frment->setVisible(editing() && !frmlig->isVisible());
    if (!key_.number.isEmpty()) linesGrid_->show();
}

void T_gestion::DBGrid6_DblClick(int row) {
    QLineEdit* box = takeParamCode(DBGrid6, row, paramLetter_,
                                   {{txtchr, Lblchr}, {txttrs, Lbltrs}, {txtavodep, lblavodep}});
    backToHeader();
    // After a pick, focus moves from the surgeon to the carrier button and from the carrier to the
    // voucher box. A return depot sends focus to the band's OK button.
    QWidget* next = box == txtchr ? static_cast<QWidget*>(Cmdtrs) : cmdavook;
    if (box == txttrs) next = txtbtr;
    setFocusTo(next);
}

bool T_gestion::Txtmon_LostFocus() {
    if (!creating()) return true;
    // An unknown code is refused by the save ("Monnaie inconnue").
    const std::optional<double> rate = euroRate(db(), Txtmon->text());
    // The label and rate are cleared first, so a new code never keeps the previous currency's name
    // or rate.
    lblmon->clear();
    Txteur->clear();
    if (!rate) return true;
    lblmon->setText(currencyLabel(db(), Txtmon->text()));
    Txteur->setText(text::format(*rate, QStringLiteral("General Number")));
    return true;
}

void T_gestion::Cmdmon_Click() {
    if (!creating()) return;
    showHeaderPicker(DBGrid7, sql(),
                     {"SELECT rowid, mon_cle, mon_lib, mon_euro FROM strmonnaie ORDER BY rowid"});
}

void T_gestion::DBGrid7_DblClick(int row) {
    const db::Record r = DBGrid7->queryModel()->record(row);
    Txtmon->setText(r.text("mon_cle"));
    // The lost-focus handler is called directly, so a picked currency fills its label and rate
    // just as a typed one does.
    Txtmon_LostFocus();
    backToHeader();
    setFocusTo(cmdchr);
}

bool T_gestion::txtavodep_LostFocus() {
    if (!editing()) return true;
    const std::optional<QString> label = partners::paramLabel(db(), "D", txtavodep->text());
    // An empty or unknown return depot is cleared and sends focus to the depot button. Returning
    // true still lets focus leave the box.
    if (!label || txtavodep->text().isEmpty()) {
        ctx_.messages.inform(msg::kUnknownDepot);
        txtavodep->clear();
        setFocusTo(Cmdavodep);
        return true;
    }
    lblavodep->setText(*label);
    return true;
}

bool T_gestion::txtdep_LostFocus() {
    // A read-only or empty depot box is not checked.
    if (txtdep->isReadOnly() || txtdep->text().isEmpty()) return true;
    txtdep->setText(txtdep->text().toUpper());
    return showFoundLabel(Lbldep, partners::paramLabel(db(), "D", txtdep->text()),
                          msg::kUnknownDepot);
}

void T_gestion::depot_retour_defaut() {
    // A credit note needs a return depot. This shows the band with the main depot already filled
    // in, so the user can keep it or pick another.
    Frame5->show();
    txtavodep->setText(kMainDepot);
    lblavodep->setText(kMainDepotLabel);
    setFocusTo(Cmdavodep);
}

HeaderValues T_gestion::headerFromBoxes() const {
    // A modification changes only the order, the patient, the surgeon, the carrier and the
    // voucher; the rest stays as stored.
    HeaderValues h = modifying() ? shown_ : HeaderValues{};
    // A creation takes every header box, starting from empty values.
    if (!modifying()) {
        h.date = Mskdatf->value();
        h.client = txtclt->text();
        h.name = Txtnom->text();
        for (QLineEdit* l : Txtl) h.address << l->text();
        h.rep = Txtrep->text();
        h.paymentMode = txtrglt->text();
        h.vatRegime = txtexp->text();
        h.currency = Txtmon->text();
    }
    h.orderRef = txtrefc->text();
    // The typed order date is converted by orderDateToStore before it is kept.
    h.orderDate = orderDateToStore(Mskdatc->value());
    h.patient = txtpat->text();
    h.surgeon = txtchr->text();
    h.carrier = txttrs->text();
    h.voucher = txtbtr->text();
    return h;
}

void T_gestion::saveHeader() {
    if (!editing()) return;
    const HeaderValues h = headerFromBoxes();
    // A refusal names the object name of the box at fault, which findChild turns back into the
    // widget to focus.
    if (const auto refusal = checkHeaderEntry(db(), h)) {
        ctx_.messages.inform(refusal->message);
        setFocusTo(findChild<QWidget*>(refusal->focus));
        return;
    }
    // On every path the normal cursor is restored before a message is shown.
    ui::BusyCursor busy;
    if (creating()) {
        const Created c = sales::createDocument(*store_, mode_, h);
        if (!c.ok()) {
            ui::restoreNormalCursor();
            ctx_.messages.inform(c.refusal);
            return;
        }
        // The new document's key is taken only on success. The delivery address, txtno and the
        // findLast below all use it.
        key_ = c.key;
    } else {
        const Outcome done = updateHeader(*store_, mode_, key_, h);
        if (!done.ok()) {
            ui::restoreNormalCursor();
            ctx_.messages.inform(done.refusal);
            return;
        }
    }
    // The delivery address is written only when deliveryAddresses() is on, and it is stored under
    // the document number.
    if (deliveryAddresses()) {
        QStringList address;
        for (QLineEdit* l : txtbl) address << l->text();
        saveDeliveryAddress(deliveryAddressPath(ctx_.state), key_.number, address);
    }
    sourceDepot_ = txtdep->text();
    ui::restoreNormalCursor();
    // The requery puts a new document into the cursor before findLast moves to it by year and
    // number.
    cursor_->requery();
    enableBrowsing(true);
    txtno->setText(key_.number);
    cursor_->findLast(QStringLiteral("fac_aa = ? AND fac_no = ?"), {key_.year, key_.number});
    affiche_document();
    showLinesAfterHeader();
    cmdclt->hide();
    captionClient_->show();
    // A credit note with no return depot opens the band with the default depot and stops there.
    // Otherwise the band shows only for credit notes, and focus goes to the add-line button.
    if (isCredit(docKind_) && txtavodep->text().isEmpty()) {
        depot_retour_defaut();
        return;
    }
    Frame5->setVisible(isCredit(docKind_));
    setFocusTo(Cmdajoutlig);
}

void T_gestion::cancelHeader() {
    vide_document();
    showBrowsingView();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame4, Frame5}) w->hide();
    // The mode is read before setFlags clears it, because the choice below depends on it.
    const bool wasModifying = modifying();
    setFlags(false, false);
    // A modification given up shows its document again; a creation, the last one.
    if (wasModifying && !key_.number.isEmpty() &&
        cursor_->findLast(QStringLiteral("fac_aa = ? AND fac_no = ?"), {key_.year, key_.number}))
        affiche_document();
    else
        showLast();
    setFocusTo(CmdAjout);
}

}  // namespace borvex::sales
