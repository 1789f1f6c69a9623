// T_gestion: load, the edit flags, the display of a document, browsing, the number search and
// the creation and modification commands.
#include "sales/T_gestion.h"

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

T_gestion::T_gestion(shell::AppContext& ctx, QWidget* parent)
    : shell::DocumentWindow(ctx, kName, parent) {
    // Browsing is closed while a document is edited, goes to the latest document of a number and
    // reports kUnknownNumber for a number not found.
    setBrowseRules(
        {.closedWhileEditing = true, .latestOfNumber = true, .unknownNumber = kUnknownNumber});
    buildHeader();
    buildLineFields();
    buildFooter();
    buildOptions();
    buildGrids();
    connectHeader();
    connectLines();
    connectFooter();
    resize(1150, 760);
    // The setup runs inside load. An unknown type_doc throws a DbError whose message quotes the
    // type, so the window gets no tables.
    load([this] {
        const std::optional<DocKind> kind = kindFromTypeDoc(ctx_.state.type_doc);
        if (!kind)
            throw db::DbError(
                db::err::kGeneric,
                QStringLiteral("Type de document inconnu : \"%1\"").arg(ctx_.state.type_doc));
        // Both kinds start from the opened type. mode_ stays fixed for "&Créer", while
        // affiche_document rewrites docKind_ for each document shown.
        mode_ = docKind_ = *kind;
        setWindowTitle(QString::fromUtf8(textsOf(mode_).caption));
        // vente.mdb where the sales-database rule puts it: the file the prints and the slips use.
        store_.emplace(openSalesDocuments(ctx_.state));
        // Only header rows (fac_lg = 'ENT') of the mode's header table are browsed, ordered by
        // year and then by number.
        cursor_ =
            std::make_unique<db::Cursor>(db(), db::CursorQuery{tablesOf(mode_).header,
                                                               QStringLiteral("fac_lg = 'ENT'"),
                                                               {},
                                                               QStringLiteral("fac_aa, fac_no"),
                                                               {}});
        datJour_ = text::todayText();
        hideGrids();
        for (QWidget* w :
             std::initializer_list<QWidget*>{Frame2, Frame4, Frame5, frmmaj, Frment, frmlig, Frmbl})
            w->hide();
        Frame1->show();
        Frmopt->show();
        Frame6->setVisible(deliveryAddresses());
        vide_document();
        // An empty table leaves a blank header with browsing disabled.
        if (!cursor_->empty())
            showLast();
        else
            enableBrowsing(false);
        // Setting the flags also marks them as owned, so the destructor clears them.
        setFlags(false, false);
    });
}

T_gestion::~T_gestion() {
    // The cursor and the grids are released before the store whose database they query.
    cursor_.reset();
    dropGrids();
    store_.reset();
    // The edit flags are program-wide, so they are cleared only when this window has set them.
    if (ownsFlags_) flags().clear();
}

// ---- State ----

shell::EditFlags& T_gestion::flags() const {
    shell::AppState& s = ctx_.state;
    // Delivery notes use the liv pair, both consignment kinds use csg, and invoices and credit
    // notes fall through to fac.
    switch (mode_) {
        case DocKind::Delivery:
            return s.liv;
        case DocKind::Consignment:
        case DocKind::ConsignmentCredit:
            return s.csg;
        case DocKind::Invoice:
        case DocKind::Credit:
            break;
    }
    return s.fac;
}

void T_gestion::setFlags(bool ajout, bool modif) {
    // Both flags are written before applyEditability reads them back through creating() and
    // modifying().
    flags().ajout = ajout;
    flags().modif = modif;
    ownsFlags_ = true;
    applyEditability();
}

// Creating: every header box; modifying: the order, patient, surgeon, carrier, voucher (and the
// delivery address); browsing: the number and the client for a search.
void T_gestion::applyEditability() {
    const bool c = creating();
    const bool e = editing();
    for (QLineEdit* b : {Txtnom, Txtmon}) b->setReadOnly(!c);
    for (QLineEdit* b : Txtl) b->setReadOnly(!c);
    Mskdatf->setReadOnly(!c);
    // The client stays editable when browsing (for a search) and when creating, but not when
    // modifying. The number is editable only when browsing.
    txtclt->setReadOnly(modifying());
    txtno->setReadOnly(e);
    for (QLineEdit* b : {txtrefc, txtpat, txtchr, txttrs, txtbtr}) b->setReadOnly(!e);
    Mskdatc->setReadOnly(!e);
    for (QLineEdit* b : txtbl) b->setReadOnly(!e);
    // The depot is typed only when creating a delivery note under opt_btl "O"; otherwise it
    // follows the client.
    txtdep->setReadOnly(!(c && typedDepot()));
    cmdclt->setVisible(c);
    captionClient_->setVisible(!c);
}

bool T_gestion::deliveryAddresses() const {
    return mode_ == DocKind::Delivery && shell::isUserFolderKR(ctx_.state);
}

bool T_gestion::typedDepot() const {
    return mode_ == DocKind::Delivery && ctx_.state.opt_btl == QLatin1String("O");
}

// ---- Documents ----

void T_gestion::vide_document() {
    for (QLineEdit* b : {txtno, txtdep, txtclt, Txtnom, txttrs, txtbtr, txtrefc, Txtrep, txtexp,
                         txtrglt, txtremc, txtchr, txtpat, Txteur})
        b->clear();
    for (QLineEdit* b : Txtl) b->clear();
    for (QLineEdit* b : txtbl) b->clear();
    for (QLabel* l : {Lbldep, Lbltrs, lblmon, Lblchr}) l->clear();
    for (ui::DateBox* d : {Mskdatf, Mskdatc, Frame4->Mskedat}) d->setValue(ui::kEmptyDate);
    // After clearing, the currency falls back to the company's mon_soc, and rates and amounts show
    // zero through their patterns, for example "0.00" for kRatePattern.
    Txtmon->setText(ctx_.state.mon_soc);
    for (QLineEdit* b : {Frame4->txtrem, Frame4->txtesc})
        b->setText(text::format(0.0, kRatePattern));
    for (QLineEdit* b : {Frame4->txtacpt, Frame4->Txtport, Frame4->Txtexo})
        b->setText(text::format(0.0, kAmountPattern));
    // The second option is the default, the same one affiche_document checks when fac_fco is not
    // "O".
    Frame4->Option2[1]->setChecked(true);
    clientDepot_.clear();
    shown_ = {};
}

void T_gestion::setDocumentLabel() {
    // The label follows type_doc only when that kind uses the same tables as mode_; otherwise it
    // follows docKind_.
    const std::optional<DocKind> k = kindFromTypeDoc(ctx_.state.type_doc);
    Lbltypdoc->setText(
        QString::fromUtf8(textsOf(k && sameTables(*k, mode_) ? *k : docKind_).label));
}

void T_gestion::affiche_document() {
    ui::BusyCursor busy;
    // Read once before anything changes, because this flag decides the depot shown, whether
    // tot_ht_ is reloaded, the kind kept and whether the options band is offered.
    const bool wasEditing = editing();
    hideGrids();
    Frame2->hide();
    Frame4->hide();
    Frmbl->hide();
    Frame1->show();
    vide_document();
    const db::Record& h = cursor_->current();
    key_ = {h.text("fac_aa"), h.text("fac_no")};
    shown_ = headerValuesOf(h);

    txtno->setText(key_.number);
    Mskdatf->setValue(dateOrMask(shown_.date));
    txtclt->setText(shown_.client);
    Txtnom->setText(shown_.name);
    for (int i = 0; i < 5; ++i) Txtl[i]->setText(shown_.address.value(i));
    txtrefc->setText(shown_.orderRef);
    Mskdatc->setValue(dateOrMask(shown_.orderDate));
    txtpat->setText(shown_.patient);
    txtchr->setText(shown_.surgeon);
    Lblchr->setText(partners::paramLabel(db(), "H", shown_.surgeon).value_or(QString()));
    txttrs->setText(shown_.carrier);
    Lbltrs->setText(partners::paramLabel(db(), "E", shown_.carrier).value_or(QString()));
    txtbtr->setText(shown_.voucher);
    Txtmon->setText(shown_.currency);
    lblmon->setText(currencyLabel(db(), shown_.currency));
    Txteur->setText(text::format(h.value("fac_eur"), QStringLiteral("General Number")));
    Txtrep->setText(shown_.rep);
    txtexp->setText(shown_.vatRegime);
    // The client's terms as they stand now.
    if (const std::optional<ClientTerms> c = findClient(db(), shown_.client)) {
        clientDepot_ = c->depot;
        txtremc->setText(c->discountClass);
        txtrglt->setText(c->paymentMode);
    }
    // A delivery note being entered keeps the depot typed for it.
    txtdep->setText(wasEditing && typedDepot() ? sourceDepot_ : clientDepot_);
    Lbldep->setText(partners::paramLabel(db(), "D", txtdep->text()).value_or(QString()));

    Frame4->txtrem->setText(text::format(h.number("fac_rem"), kRatePattern));
    Frame4->txtesc->setText(text::format(h.number("fac_esc"), kRatePattern));
    Frame4->txtacpt->setText(text::format(h.number("fac_acpt"), kAmountPattern));
    Frame4->Txtport->setText(text::format(h.number("fac_port"), kAmountPattern));
    Frame4->Txtexo->setText(text::format(h.number("fac_exo"), kAmountPattern));
    Frame4->Option2[h.text("fac_fco") == QLatin1String("O") ? 0 : 1]->setChecked(true);
    // The stored payment mode wins, and the client's current mode fills an empty one.
    Frame4->lblrgt->setText(shown_.paymentMode.isEmpty() ? txtrglt->text() : shown_.paymentMode);
    Frame4->lbllibrgt->setText(
        partners::paymentModeLabel(db(), Frame4->lblrgt->text()).value_or(QString()));
    Frame4->Mskedat->setValue(dateOrMask(h.text("fac_ech")));
    // While editing, tot_ht_ keeps the total computed during the entry rather than the stored
    // header's.
    if (!wasEditing) tot_ht_ = h.number("fac_ht");

    // The kind by the lines: a negative line makes a credit note (its return depot with it).
    const QString lines = tablesOf(mode_).lines;
    // With lines, the kind comes from them and type_doc is rewritten to match. Without lines and
    // outside editing, type_doc decides when its tables agree, else mode_. Without lines during
    // editing, docKind_ is left unchanged.
    if (lastLineNumber(db(), lines, key_) > 0) {
        docKind_ = documentKind(db(), mode_, key_);
        ctx_.state.type_doc = typeDocOf(docKind_);
    } else if (!wasEditing) {
        const std::optional<DocKind> k = kindFromTypeDoc(ctx_.state.type_doc);
        docKind_ = k && sameTables(*k, mode_) ? *k : mode_;
    }
    if (isCredit(docKind_)) {
        // The return depot is taken from the first line with a negative quantity, in line and
        // rowid order, skipping line '000'. The boxes are filled only when such a line exists.
        const QVariant depot = db().scalar(
            QStringLiteral("SELECT fac_dep FROM %1 WHERE fac_aa = ? AND fac_no = ? AND fac_lg <> "
                           "'000' AND fac_qte < 0 ORDER BY fac_lg, rowid LIMIT 1")
                .arg(db::Database::quoted(lines)),
            {key_.year, key_.number});
        if (depot.isValid()) {
            txtavodep->setText(depot.toString());
            lblavodep->setText(
                partners::paramLabel(db(), "D", depot.toString()).value_or(QString()));
        }
    }
    // The return-depot frame shows only while a credit note is being edited.
    Frame5->setVisible(wasEditing && isCredit(docKind_));
    setDocumentLabel();
    if (deliveryAddresses())
        if (const auto address = readDeliveryAddress(deliveryAddressPath(ctx_.state), key_.number))
            for (int i = 0; i < 5; ++i) txtbl[i]->setText(address->value(i));

    showLines(sql(), lines, key_.year, key_.number);
    linesGrid_->show();
    // Hiding the options band while editing stops browsing from moving to another document.
    Frmopt->setVisible(!wasEditing);
    Cmdvisupied->show();
}

// After a document is deleted: the first with a higher number, else the last.
void T_gestion::showAfter(const QString& number) {
    // When no document is left to show, the header is blanked, the key is emptied and browsing is
    // disabled.
    if (showAfterDeletion(number)) return;
    vide_document();
    hideGrids();
    key_ = {};
    enableBrowsing(false);
}

bool T_gestion::txtno_LostFocus() {
    // The number is looked up only in search mode and outside editing. An empty number moves on to
    // the client search.
    if (editing() || !searching_) return true;
    if (txtno->text().trimmed().isEmpty()) {
        forwardFocus(txtclt);
        return true;
    }
    // The number is padded to six with text::padCode. searching_ is reset first, so leaving the
    // box again does not repeat the search.
    txtno->setText(text::padCode(txtno->text().trimmed(), 6));
    searching_ = false;
    showNumber(txtno->text());
    return true;
}

void T_gestion::createDocument() {
    showHeaderEntry();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame4, Frame5, Frmbl}) w->hide();
    vide_document();
    key_ = {};
    tot_ht_ = 0;
    searching_ = false;
    docKind_ = mode_;
    // type_doc is rewritten to the opened type before setDocumentLabel reads it, so the label
    // names what "&Créer" makes.
    ctx_.state.type_doc = typeDocOf(mode_);
    txtavodep->clear();
    lblavodep->clear();
    setFlags(true, false);
    setDocumentLabel();
    ui::restoreNormalCursor();
    setFocusTo(Mskdatf);
}

void T_gestion::modifyDocument() {
    if (key_.number.isEmpty() || editing()) return;
    // The header is read again from the database, so the transferred mark is checked as it stands
    // now and not as the cursor last loaded it.
    const std::optional<db::Record> h = headerRow(db(), mode_, key_);
    if (!h) {
        ctx_.messages.inform(msg::kUnknownDocument);
        return;
    }
    if (h->text("fac_cpt") == kTransferredMark) {
        ctx_.messages.inform(msg::kTransferred);
        return;
    }
    setFlags(false, true);
    // Modifying keeps the number and client read-only, and only the boxes applyEditability opens
    // for editing can change.
    Frmopt->hide();  // no other document while this one is edited
    Frment->show();
    Frame5->setVisible(isCredit(docKind_));
    ctx_.messages.inform(kModificationsAllowed);
    setFocusTo(txtchr);
}

}  // namespace borvex::sales
