// T_gestion: a line typed or picked (unit, range, article, text), its price, its save and
// deletion, and the end of the lines.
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

// ---- Lines ----

void T_gestion::openLine(bool insertion) {
    // All per-line state is reset, so nothing from the previous line carries over: the price, the
    // unit, the kind, the range mode "N" and the insert position.
    Frame2->txtimmfin->hide();
    Frame2->txtmemo->hide();
    for (QLineEdit* b : {txtqte, txtpx, txtremx, txtpv}) b->clear();
    Frame3->hide();
    acceptedUnit_.reset();
    price_.reset();
    lineKind_ = LineKind::None;
    modeTranche_ = QStringLiteral("N");
    insertAt_ = 0;
    // An insertion asks for a number near the current line.
    if (insertion) {
        openLineEntry(true, insertProposal(currentLineCode().toInt()));
        return;
    }
    const LineLayout layout = lineLayout(db(), tablesOf(mode_).lines, key_);
    // Appending proposes the last line number plus kSingleStep, or 1 when there are no lines yet.
    // For example, lastOwn 0 gives 1.
    openLineEntry(false, layout.lastOwn == 0 ? 1 : layout.lastOwn + kSingleStep);
}

bool T_gestion::txtlg_LostFocus() {
    QLineEdit* txtlg = Frame2->txtlg;
    // A hidden or empty line-number box is not checked.
    if (txtlg->isHidden() || txtlg->text().trimmed().isEmpty()) return true;
    bool ok = false;
    const int n = txtlg->text().trimmed().toInt(&ok);
    // The number must be an integer from 1 to kMaxLine, so "0" or "abc" is refused and returns
    // false.
    if (!ok || n < 1 || n > kMaxLine) {
        ctx_.messages.inform(kBadLineNumber);
        return false;
    }
    if (lineNumberUsed(db(), tablesOf(mode_).lines, key_, n)) {
        ctx_.messages.inform(msg::kLineExists);
        return false;
    }
    // The accepted number is kept in insertAt_, and its formatted code takes the place of the box.
    insertAt_ = n;
    txtlg->hide();
    Frame2->lbllg->setText(lineCode(n));
    Frame2->lbllg->show();
    forwardFocus(Frame2->txtref);
    return true;
}

bool T_gestion::txtref_LostFocus() {
    QLineEdit* txtref = Frame2->txtref;
    if (txtref->text().isEmpty()) return true;
    txtref->setText(txtref->text().toUpper().trimmed());
    // When the same reference is already priced and typed, nothing is redone, so leaving the box
    // again keeps the unit and the prices.
    if (price_ && price_->ref == txtref->text() && lineKind_ != LineKind::None) return true;
    lineKind_ = LineKind::None;
    acceptedUnit_.reset();
    if (txtref->text() == kFreeTextRef) {
        lineKind_ = LineKind::FreeText;
        Frame2->txtaig->setText(QStringLiteral("N"));
        forwardFocus(Frame2->txtli1);
        return true;
    }
    // At most two prefix matches are read, which is enough to tell the cases apart. Typing AB with
    // AB and ABC in the table takes AB, since it sorts first. Typing AB with ABC and ABD in the
    // table opens the picker.
    const QVector<db::Record> found = db().select(
        QStringLiteral("SELECT art_ref FROM strarticle WHERE ") + db::beginsWithClause("art_ref") +
            QStringLiteral(" ORDER BY art_ref LIMIT 2"),
        db::beginsWithBounds(txtref->text()));
    if (found.isEmpty()) {
        ctx_.messages.inform(msg::kUnknownArticle);
        return false;
    }
    if (found.size() > 1 && found.first().text("art_ref") != txtref->text()) {
        DBGrid5->showPrefix(sql(), txtref->text());
        showPickerView(DBGrid5);
        return true;
    }
    articleChosen(found.first().text("art_ref"));
    return true;
}

void T_gestion::articleChosen(const QString& ref) {
    Frame2->txtref->setText(ref);
    if (!priceFor(ref)) {
        ctx_.messages.inform(msg::kUnknownArticle);
        return;
    }
    Frame2->txtaig->setText(price_->aig);
    // The article's txtaig code sets the line kind. "O" opens the unit picker for this reference,
    // "T" is a text article edited in the memo, and any other code is an article with a typed
    // quantity of 1.
    if (price_->aig == QLatin1String("O")) {
        lineKind_ = LineKind::Unit;
        liste_immat(true);
        return;
    }
    showEntryView();
    Frame2->txtli1->setText(price_->li1);
    Frame2->txtmemo->setPlainText(price_->memo);
    Frame2->txtmemo->show();
    if (price_->aig == QLatin1String("T")) {
        lineKind_ = LineKind::TextArticle;
        setFocusTo(Frame2->txtmemo);
        return;
    }
    lineKind_ = LineKind::Article;
    showPrice(1, true);
    setFocusTo(txtqte);
}

void T_gestion::Cmdref_Click() {
    // The picker lists the articles of genres O, K, N and T.
    DBGrid5->showGenres(sql(), {QStringLiteral("O"), QStringLiteral("K"), QStringLiteral("N"),
                                QStringLiteral("T")});
    showPickerView(DBGrid5);
}

void T_gestion::DBGrid5_DblClick(int row) {
    const QString ref = DBGrid5->queryModel()->record(row).text("art_ref");
    DBGrid5->hide();
    showEntryView();
    // The kind and the unit are reset, so a previous unit cannot stay with a newly picked article.
    lineKind_ = LineKind::None;
    acceptedUnit_.reset();
    Frame2->txtimm->clear();
    articleChosen(ref);
}

QStringList T_gestion::depots() const {
    // The allowed depots come from the document kind, the opt_btl option, the client's depot and
    // the typed depot.
    return allowedDepots(docKind_, ctx_.state.opt_btl, clientDepot_, txtdep->text());
}

// Units a sale takes (in stock in an allowed depot) or a credit note takes back (sold to the
// document's client).
shell::UnitFilter T_gestion::unitsOffered() const {
    shell::UnitFilter f;
    // A credit note offers units in state "O" sold to this client. A sale offers units in state
    // "N" in the allowed depots, or in the main depot when none are allowed.
    if (isCredit(docKind_)) {
        f.state = QStringLiteral("O");
        f.client = txtclt->text();
    } else {
        f.state = QStringLiteral("N");
        f.depots = depots();
        if (f.depots.isEmpty()) f.depots = {kMainDepot};
    }
    return f;
}

PricingContext T_gestion::pricingContext() const {
    PricingContext p;
    p.client = txtclt->text();
    p.clientClass = txtremc->text();
    p.vatRegime = txtexp->text();
    // The invoice date is passed as a sort key.
    p.dateKey = text::toSortKey(Mskdatf->value());
    p.thirdLabel = shell::isUserFolderKR(ctx_.state);
    return p;
}

bool T_gestion::priceFor(const QString& ref) {
    price_ = priceArticle(db(), ref, pricingContext());
    return price_.has_value();
}

void T_gestion::showPrice(double qte, bool quantityTyped) {
    Frame3->show();
    txtqte->setText(text::format(qte, QStringLiteral("General Number")));
    // When the quantity is not typed it is read-only. Unit lines use this for their fixed quantity
    // of 1 or -1.
    txtqte->setReadOnly(!quantityTyped);
    txtpx->setText(text::format(price_->px, kAmountPattern));
    txtremx->setText(text::format(price_->remx, kRatePattern));
    refreshNetPrice();
}

void T_gestion::refreshNetPrice() {
    txtpv->setText(text::format(netPrice(readNumber(txtpx->text()), readNumber(txtremx->text())),
                                kAmountPattern));
}

// The price as the user left it in the boxes.
LinePrice T_gestion::priceFromBoxes() const {
    // price_ is dereferenced here. saveLine calls this only for Unit and Article lines, and those
    // kinds are set only after priceFor succeeds.
    LinePrice p = *price_;
    p.px = readNumber(txtpx->text());
    p.remx = readNumber(txtremx->text());
    p.li1 = Frame2->txtli1->text();
    return p;
}

void T_gestion::liste_immat(bool ofReference) {
    shell::UnitFilter f = unitsOffered();
    if (ofReference) f.ref = Frame2->txtref->text();
    // Units are listed by supplier serial or by immatriculation, depending on the installation.
    f.order = shell::keepsSupplierSerials(ctx_.state.cod_inst)
                  ? shell::UnitFilter::Order::SupplierSerial
                  : shell::UnitFilter::Order::Immatriculation;
    // The "N" mode means the next pick is a single unit, not the end of a range.
    modeTranche_ = QStringLiteral("N");
    unitPicker_->showUnits(sql(), f);
    if (!unitPicker_->hasUnits()) {
        ctx_.messages.inform(kNoUnit);
        showEntryView();
        setFocusTo(Frame2->txtimm);
        return;
    }
    showPickerView(unitPicker_);
}

void T_gestion::cmdtranche_Click() {
    // A range needs an accepted first unit. The picker then offers the units after it, and mode
    // "O" makes the next pick the range's end.
    if (Frame2->txtimm->text().isEmpty() || !acceptedUnit_) {
        ctx_.messages.inform(msg::kFirstUnitFirst);
        showEntryView();
        setFocusTo(Frame2->txtimm);
        return;
    }
    if (!showUnitsAfterLine(unitPicker_, sql(), unitsOffered())) {
        ctx_.messages.inform(msg::kNoOtherUnit);
        showEntryView();
        return;
    }
    modeTranche_ = QStringLiteral("O");
    showPickerView(unitPicker_);
}

void T_gestion::unitPicked(int row) {
    const QString imm = unitPicker_->immatriculationAt(row);
    unitPicker_->hide();
    showEntryView();
    // In range mode the units between the first unit and the picked one are counted. With none, or
    // with the confirmation declined, the end is cleared and focus returns to the first unit.
    if (modeTranche_ == QLatin1String("O")) {
        const int count = rangeUnits(db(), docKind_, Frame2->txtimm->text(), imm,
                                     Frame2->txtref->text(), depots(), txtclt->text())
                              .size();
        if (count == 0) ctx_.messages.inform(msg::kNoUnitSelected);
        if (count == 0 || !ctx_.messages.ask(msg::confirmRangeText(count))) {
            Frame2->txtimmfin->clear();
            setFocusTo(Frame2->txtimm);
            return;
        }
        Frame2->txtimmfin->setText(imm);
        Frame2->txtimmfin->show();
        setFocusTo(cmdValidlig);
        return;
    }
    Frame2->txtimm->setText(imm);
    if (controle_immat()) setFocusTo(cmdValidlig);
}

// The unit typed or picked: accepted (shown and held apart as the line's unit) or refused.
bool T_gestion::controle_immat() {
    acceptedUnit_.reset();
    Frame2->txtimmfin->clear();
    Frame2->txtimmfin->hide();
    const UnitCheck check =
        checkUnit(db(), docKind_, unitKeyOf(Frame2->txtimm->text()), depots(), txtclt->text());
    QString refusal = check.refusal;
    const QString typedRef = Frame2->txtref->text();
    // A unit line started from a reference only accepts a unit of that article. The refusal ends
    // with the unit's actual reference.
    if (check.unit && lineKind_ == LineKind::Unit && !typedRef.isEmpty() &&
        check.unit->text("ref_art") != typedRef)
        refusal = msg::kUnitOtherArticle + check.unit->text("ref_art");
    if (!refusal.isEmpty()) {
        ctx_.messages.inform(refusal);
        Frame2->txtimm->clear();
        setFocusTo(Frame2->txtimm);
        return false;
    }
    const QString ref = check.unit->text("ref_art");
    // The line is priced again only when the unit belongs to another article than the one already
    // priced.
    if (!price_ || price_->ref != ref) {
        if (!priceFor(ref)) {
            ctx_.messages.inform(msg::kUnknownArticle);
            return false;
        }
    }
    lineKind_ = LineKind::Unit;
    Frame2->txtaig->setText(QStringLiteral("O"));
    Frame2->showUnit(unitLineView(*check.unit));
    Frame2->txtmemo->hide();
    // A unit counts -1 on a credit note and 1 on a sale, and its quantity box cannot be edited.
    showPrice(isCredit(docKind_) ? -1 : 1, false);
    // The accepted unit is set last, only on success. txtimm_LostFocus and saveLine compare its
    // immArt with the box.
    acceptedUnit_ = UnitKey{check.unit->text("pro_ann"), check.unit->text("imm_art")};
    return true;
}

bool T_gestion::txtimm_LostFocus() {
    QLineEdit* txtimm = Frame2->txtimm;
    if (txtimm->text().trimmed().isEmpty()) return true;
    // The unit is put in its eight-character form, and a unit already accepted in the box is not
    // checked again.
    txtimm->setText(text::padCode(txtimm->text().trimmed(), 8));
    if (acceptedUnit_ && acceptedUnit_->immArt == txtimm->text()) return true;
    controle_immat();
    return true;
}

bool T_gestion::txtqte_LostFocus() {
    if (txtqte->isReadOnly()) return true;
    txtqte->setText(text::format(readNumber(txtqte->text()), QStringLiteral("General Number")));
    return true;
}

void T_gestion::saveLine() {
    shell::LineEntryFrame& f = *Frame2;
    if (!lineStartGiven(insertAt_, msg::kLineNumberRequired, msg::kReferenceRequired)) return;
    const bool third = shell::isUserFolderKR(ctx_.state);
    QString refusal;
    QStringList skipped;
    bool full = false;
    double ht = 0;
    {
        ui::BusyCursor busy;
        if (lineKind_ == LineKind::FreeText) {
            const LinesWritten w =
                writeFreeText(*store_, docKind_, key_, f.txtli1->text(), insertAt_);
            refusal = w.refusal;
        } else if (lineKind_ == LineKind::TextArticle) {
            const LinesWritten w = writeTextArticle(*store_, docKind_, key_, f.txtref->text(),
                                                    f.txtmemo->toPlainText(), insertAt_);
            refusal = w.refusal;
        } else if (lineKind_ == LineKind::Unit) {
            TrackedLines lines;
            lines.depots = depots();
            lines.returnDepot = txtavodep->text();
            lines.insertAt = insertAt_;
            lines.thirdLabel = third;
            QVector<UnitKey> units;
            // A filled end box writes the whole range. Otherwise the single accepted unit is
            // written, but only if the box still shows it. Anything else is refused.
            if (!f.txtimmfin->text().isEmpty()) {
                lines.range = true;
                units = rangeUnits(db(), docKind_, f.txtimm->text(), f.txtimmfin->text(),
                                   f.txtref->text(), lines.depots, txtclt->text());
            } else if (acceptedUnit_ && acceptedUnit_->immArt == f.txtimm->text()) {
                units = {*acceptedUnit_};
            }
            if (units.isEmpty()) {
                ui::restoreNormalCursor();
                ctx_.messages.inform(msg::kTrackedArticle);
                setFocusTo(f.txtimm);
                return;
            }
            lines.price = priceFromBoxes();
            // A unit's own label stands on its line.
            lines.price.li1 = price_->li1;
            const TrackedWritten w = writeTrackedLines(*store_, docKind_, key_, units, lines);
            refusal = w.refusal;
            skipped = w.skipped;
            full = w.full;
            ht = w.ht;
        } else if (lineKind_ == LineKind::Article) {
            LineRequest line;
            line.price = priceFromBoxes();
            line.qte = readNumber(txtqte->text());
            // The stock depot is the return depot on a credit note. On a sale it is the typed
            // depot when typedDepot() holds, and the main depot otherwise.
            line.depot = isCredit(docKind_) ? txtavodep->text()
                         : typedDepot()     ? txtdep->text()
                                            : kMainDepot;
            line.memo = f.txtmemo->toPlainText();
            line.insertAt = insertAt_;
            line.thirdLabel = third;
            // A stock shortage only warns, and the line is still written.
            if (!isCredit(docKind_))
                if (const auto stock = stockShortage(db(), line.price.ref, line.qte)) {
                    ui::restoreNormalCursor();
                    ctx_.messages.inform(msg::kStockShort +
                                         text::format(*stock, QStringLiteral("General Number")));
                }
            const LinesWritten w = writeArticleLine(*store_, docKind_, key_, line);
            refusal = w.refusal;
            ht = w.ht;
        } else {
            refusal = msg::kUnknownArticle;
        }
    }
    ui::restoreNormalCursor();
    // kDocumentFull does not keep the entry open. The lines already written are counted, and the
    // message comes after the list of skipped units.
    if (!refusal.isEmpty() && refusal != msg::kDocumentFull) {
        // The entry stays open for correction.
        ctx_.messages.inform(refusal);
        setFocusTo(lineKind_ == LineKind::Unit ? f.txtimm : f.txtref);
        return;
    }
    if (!skipped.isEmpty()) ctx_.messages.inform(skipped.join(QStringLiteral("\r\n")));
    if (!refusal.isEmpty() || full) ctx_.messages.inform(msg::kDocumentFull);
    // The running total takes the HT of the lines written and is rounded to cents.
    tot_ht_ = text::roundCents(tot_ht_ + ht);
    cursor_->refresh();
    affiche_document();
    backToLineOptions();
}

void T_gestion::cancelLine() {
    hideGrids();
    Frame1->show();
    linesGrid_->show();
    backToLineOptions();
}

void T_gestion::deleteLine() {
    const int row = linesGrid_->currentRecordRow();
    // With no selected line, nothing is asked or deleted.
    if (row < 0) return;
    if (!ctx_.messages.ask(msg::kConfirmDeleteLine)) return;
    const QString line = linesGrid_->queryModel()->record(row).text("fac_lg");
    LineDeleted done;
    {
        ui::BusyCursor busy;
        done = deleteDocumentLine(*store_, docKind_, key_, line);
    }
    ui::restoreNormalCursor();
    if (!done.ok()) ctx_.messages.inform(done.refusal);
    tot_ht_ = text::roundCents(tot_ht_ - done.ht);
    cursor_->refresh();
    affiche_document();
    backToLineOptions();
}

void T_gestion::quitLines() {
    hideGrids();
    Frame1->show();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frmopt, frmmaj, Frment, frmlig})
        w->hide();
    linesGrid_->show();
    // The client's notes come first: an invoice may be made of them alone.
    if (offerNotes()) return;
    if (dropEmptyNewDocument()) return;
    openFooter();
}

// A new document still without any line once its notes were offered is deleted; true when it
// was.
bool T_gestion::dropEmptyNewDocument() {
    // A modification, or any document with at least one line, is kept and goes on to its footer.
    if (!creating() || lastLineNumber(db(), tablesOf(mode_).lines, key_) > 0) return false;
    ctx_.messages.inform(kNoLines);
    // The number is copied before the delete, and showAfter later uses it to place the view.
    const QString number = key_.number;
    {
        ui::BusyCursor busy;
        const Outcome done = deleteEmptyDocument(*store_, mode_, key_);
        if (!done.ok()) ctx_.messages.inform(done.refusal);
    }
    ui::restoreNormalCursor();
    setFlags(false, false);
    Frame5->hide();
    Frmopt->show();
    showAfter(number);
    return true;
}

}  // namespace borvex::sales
