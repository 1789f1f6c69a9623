// T_veldanor: load, the helpers of the window, the display of a document, browsing, the number
// search and the creation and modification commands.
#include "nontracked/T_veldanor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>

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
#include "sales/plain_header_boxes.h"
#include "shell/print_opening.h"

namespace borvex::stock {

using namespace form;
namespace nt = nontracked;

using namespace veldanor;

T_veldanor::T_veldanor(shell::AppContext& ctx, QWidget* parent)
    : shell::DocumentWindow(ctx, QStringLiteral("T_veldanor"), parent) {
    setBrowseRules({.stopPastEnds = true,
                    .searchOutlivesBrowsing = true,
                    .requeryOnLast = true,
                    .requeryWhenMissing = true,
                    .unknownNumber = nt::msg::kUnknownNumber});
    // The build steps create the widgets that connectHandlers then wires, so it runs after all of
    // them.
    buildHeader();
    buildLines();
    buildFooter();
    buildGrids();
    buildBands();
    connectHandlers();

    // The caption is the window's mode: what "&Créer" makes, whatever is shown.
    invoiceMode_ = ctx_.state.type_doc != QLatin1String("AVO");
    ui::init_fenetre(*this, invoiceMode_ ? nt::kInvoiceCaption : nt::kCreditCaption);
    // The date key starts at today's sort key until a displayed document supplies its own.
    dateKey_ = text::todaySortKey();
    hideGrids();
    setShown(false, Frame2, Frame4, Frame5, frmmaj, Frment, frmlig, Frame7);
    setShown(true, Frame1, Frmopt, Cmdvisupied);
    // Inside load, an empty document table disables browsing; otherwise the last document is
    // shown.
    load([this] {
        store_.emplace(nt::openDocuments(ctx_.state));
        cursor_ = std::make_unique<db::Cursor>(store_->db(), nt::documentsQuery());
        if (cursor_->empty())
            enableBrowsing(false);
        else
            showLast();
    });
    // Clears the shared ajout and modif flags that creating() and modifying() read, so the window
    // opens outside any entry.
    ctx_.state.fac.clear();
}

T_veldanor::~T_veldanor() {
    // The grids' models and the cursor read the connection, which closes after them.
    cursor_.reset();
    dropGrids();
    store_.reset();
}

// ---- Helpers ----

void T_veldanor::hidePickers() {
    setShown(false, DBGrid1, DBGrid3, DBGrid5, DBGrid6, DBGrid8);
}

// The message is always shown. The named box, if found, gets focus, and its text is replaced only
// when it is a line edit and resetBox is set. An empty focus name gives the message alone.
void T_veldanor::refuse(const Refusal& r) {
    ctx_.messages.inform(r.message);
    QWidget* box = r.focus.isEmpty() ? nullptr : findChild<QWidget*>(r.focus);
    if (auto* edit = qobject_cast<QLineEdit*>(box); edit && r.resetBox) edit->setText(r.reset);
    if (box) box->setFocus(Qt::OtherFocusReason);
}

// ---- Documents ----

sales::plain::HeaderBoxes T_veldanor::headerBoxes() const {
    return {txtno,  txtclt, Txtnom,  address_, txtrefc, Txtrep, txtexp, Txtmon,
            lblmon, Txteur, Mskdatf, Mskdatc,  txtremc, txtdep, txtrglt};
}

void T_veldanor::vide_document() {
    // The cleared view is built for the company currency, which also fills Txtmon; txtfco_ takes
    // the cleared value.
    const nt::DocumentView v = nt::clearedDocument(ctx_.state.mon_soc);
    sales::plain::clearHeaderBoxes(headerBoxes(), v.Txtmon);
    for (QLineEdit* b : {txttrs, txtbtr, txtchr}) b->clear();
    for (QLabel* l : {Lbldep, Lbltrs, Lblchr}) l->clear();
    Frame4->clearStored();
    txtfco_ = v.txtfco;
}

void T_veldanor::affiche_document() {
    // Nothing is shown while the cursor sits before the first or past the last record.
    if (cursor_->bof() || cursor_->eof()) return;
    ui::BusyCursor busy;
    setShown(false, DBGrid1, DBGrid2, DBGrid3, DBGrid5, DBGrid6, Frame4, Frame2, cmdclt);
    Frame1->show();
    vide_document();
    const nt::DocumentView v =
        nt::showDocument(store_->db(), cursor_->current(), ctx_.state.mon_soc);
    shown_ = v;
    key_ = nt::keyOf(cursor_->current());
    sales::plain::showHeaderView(v, headerBoxes());
    Lbldep->setText(v.Lbldep);
    txtbtr->setText(v.txtbtr);
    txttrs->setText(v.txttrs);
    Lbltrs->setText(v.Lbltrs);
    dateKey_ = v.dateKey;
    txtchr->setText(v.txtchr);
    Lblchr->setText(v.Lblchr);
    Frame4->showStored(v);
    txtfco_ = v.txtfco;
    if (txtfco_ == QLatin1String("O")) Frame4->Option2[0]->setChecked(true);
    // During an entry the running totals are kept rather than overwritten by the stored ones on a
    // redisplay.
    if (!editing()) {
        tot_ht_ = v.tot_ht;
        mnt_port_ = v.mnt_port;
        mnt_exo_ = v.mnt_exo;
    }
    // While creating, type_doc stays as createDocument set it; a document with an empty type
    // leaves it unchanged.
    if (!creating() && !v.typeDoc.isEmpty()) {
        ctx_.state.type_doc = v.typeDoc;
        if (v.typeDoc == QLatin1String("AVO")) txtavodep->setText(v.txtavodep);
    }
    Lbltypdoc->setText(nt::documentTypeLabel(ctx_.state.type_doc));
    const ListQuery lines = nt::documentLines(key_);
    DBGrid2->setQuery(store_->db().handle(), lines.sql, lines.params);
    setShown(true, DBGrid2, Cmdvisupied);
    // During an entry the other documents stay closed: the saves go to this one.
    Frmopt->setVisible(!editing());
}

// Clears the entry flags first. If showAfterDeletion finds nothing to display, an empty header is
// shown with the lines grid hidden.
void T_veldanor::showAfter(const QString& number) {
    ctx_.state.fac.clear();
    if (showAfterDeletion(number)) return;
    vide_document();
    setShown(true, Frame1, Frmopt);
    DBGrid2->hide();
}

void T_veldanor::createDocument() {
    showHeaderEntry();
    Frame4->hide();
    setShown(true, Cmdvisupied, cmdclt);
    vide_document();
    // Totals and key are reset so that openFooter and the saves start from a document with no
    // lines.
    tot_ht_ = mnt_port_ = mnt_exo_ = 0;
    key_ = {};
    shown_ = nt::clearedDocument(ctx_.state.mon_soc);
    // The window's own mode decides, whatever another window left in type_doc.
    ctx_.state.type_doc = invoiceMode_ ? QStringLiteral("FAC") : QStringLiteral("AVO");
    ctx_.state.fac.ajout = true;
    ctx_.state.fac.modif = false;
    Lbltypdoc->setText(invoiceMode_ ? QStringLiteral("Facture") : QStringLiteral("Avoir"));
    Mskdatf->setFocus(Qt::OtherFocusReason);
}

void T_veldanor::modifyDocument() {
    if (key_.number.isEmpty()) return;  // no document shown
    if (const std::optional<QString> refusal = nt::modificationRefusal(store_->db(), key_)) {
        ctx_.messages.inform(*refusal);
        return;
    }
    // The code is always asked, whatever type_doc holds.
    Frame7->show();
    Txtpelu->clear();
    Txtpelu->setFocus(Qt::OtherFocusReason);
}

bool T_veldanor::Txtpelu_LostFocus() {
    // Acts only while the code frame is open. The code is compared in upper case. Box and frame
    // are cleared whatever the result, so the next Modifier asks for the code again.
    if (!Frame7->isVisible()) return true;
    Txtpelu->setText(Txtpelu->text().toUpper());
    const bool accepted =
        nt::modificationCodeAccepted(Txtpelu->text(), ctx_.settings.codeModifNonSuivis());
    Txtpelu->clear();
    Frame7->hide();
    if (!accepted) {
        ctx_.messages.inform(nt::msg::kWrongCode);
        return true;
    }
    debut_modification();
    return true;
}

void T_veldanor::debut_modification() {
    Frame4->hide();
    // ajout false and modif true make modifying() true and creating() false for the rest of the
    // entry.
    ctx_.state.fac.ajout = false;
    ctx_.state.fac.modif = true;
    Frment->show();
    Frmopt->hide();
    ctx_.messages.inform(nt::msg::kModificationsAllowed);
    txtchr->setFocus(Qt::OtherFocusReason);
}

}  // namespace borvex::stock
