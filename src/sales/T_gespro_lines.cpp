// T_gespro: a line typed or picked, its price, its save and deletion, and the end of the lines.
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

// ---- Lines ----

void T_gespro::openLine(bool insertion) {
    // Without a proforma number there is no document to attach a line to, so no line entry opens.
    if (key_.number.isEmpty()) return;
    // The price boxes are reset so that saveLine, which reads the quantity, price and rate back
    // with nt::readNumber, never picks up the figures of the previous line.
    for (QLineEdit* b : {txtqte, txtpx, txtremx, Txtpv}) b->setText(QStringLiteral("0"));
    line_ = {};
    // Zero means no insertion position has been accepted yet; txtlg_LostFocus sets it and saveLine
    // passes it on as in.insertAt.
    insertAt_ = 0;
    Frame3->show();
    Frame3->setTitle(QString());
    // An insertion starts from pf::insertionProposal. An addition hides the memo and starts from
    // pf::lastLine.
    if (insertion) {
        openLineEntry(true, pf::insertionProposal(db(), key_));
        return;
    }
    Frame2->txtmemo->hide();
    openLineEntry(false, pf::lastLine(db(), key_));
}

bool T_gespro::txtlg_LostFocus() {
    QLineEdit* txtlg = Frame2->txtlg;
    // A hidden number box or a closed frmmaj leaves nothing to check, so the focus may leave.
    if (txtlg->isHidden() || !frmmaj->isVisible()) return true;
    const pf::InsertNumber n = pf::checkInsertNumber(db(), key_, txtlg->text());
    txtlg->setText(n.text);
    // A zero number is a refusal. The box still shows n.text, the message appears only when the
    // refusal has a text, and false keeps the entry on the box.
    if (n.number == 0) {
        if (!n.refusal.isEmpty()) ctx_.messages.inform(n.refusal);
        return false;
    }
    // Once accepted, the box is replaced by a label, so the position cannot be retyped, and
    // saveLine reads it from insertAt_.
    insertAt_ = n.number;
    txtlg->hide();
    Frame2->lbllg->setText(n.text);
    Frame2->lbllg->show();
    forwardFocus(Frame2->txtref);
    return true;
}

bool T_gespro::txtref_LostFocus() {
    QLineEdit* txtref = Frame2->txtref;
    // An empty reference is accepted without a lookup.
    if (!frmmaj->isVisible() || txtref->text().isEmpty()) return true;
    const pf::ArticleMatch m = pf::findArticle(db(), txtref->text());
    txtref->setText(m.ref);
    switch (m.kind) {
        // A free text carries no price: the price frame is hidden and line_ is cleared before the
        // text is typed in txtli1.
        case pf::ArticleMatch::Kind::FreeText:
            Frame3->hide();
            line_ = {};
            Frame2->txtaig->setText(m.aig);
            forwardFocus(Frame2->txtli1);
            return true;
        case pf::ArticleMatch::Kind::Unknown:
            ctx_.messages.inform(pf::msg::kUnknownReference);
            return false;
        // Several matches open the picker filtered by the trimmed prefix, and the choice comes
        // back through DBGrid5_DblClick.
        case pf::ArticleMatch::Kind::Several:
            DBGrid5->showPrefix(sql(), m.ref.trimmed());
            showPickerView(DBGrid5);
            return true;
        case pf::ArticleMatch::Kind::One:
            articleChosen(m.ref, m.aig);
            return true;
    }
    return true;
}

// Both a typed and a picked article arrive here. Every genre but pf::kTextGenre is priced by
// charge_article, and a text article loads its stored text instead.
void T_gespro::articleChosen(const QString& ref, const QString& aig) {
    Frame2->txtref->setText(ref);
    Frame2->txtaig->setText(aig);
    line_ = {};
    if (aig != pf::kTextGenre) {
        charge_article();
        return;
    }
    // A text article: its text may be edited before it is written.
    const std::optional<db::Record> a = db().selectOne(
        "SELECT art_li1, art_memo FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1", {ref});
    Frame2->txtmemo->show();
    Frame3->hide();
    // With no matching article row, txtli1 and the memo keep what they held.
    if (a) {
        Frame2->txtli1->setText(a->text("art_li1"));
        Frame2->txtmemo->setPlainText(a->text("art_memo"));
    }
    forwardFocus(Frame2->txtmemo);
}

void T_gespro::charge_article() {
    // The price depends on the header's client, txtremc and txtexp boxes, the document date key
    // and the quote variant of the program state.
    const PricingContext c = pf::pricingContext(txtclt->text(), txtremc->text(), txtexp->text(),
                                                dateKey_, pf::quoteVariant(ctx_.state));
    const std::optional<LinePrice> p = priceArticle(db(), Frame2->txtref->text(), c);
    // When priceArticle finds no price, the boxes and the focus stay as they are.
    if (!p) return;
    line_ = *p;
    Frame2->txtref->setText(p->ref);
    if (!p->li1.isEmpty()) Frame2->txtli1->setText(p->li1);
    txtpx->setText(text::format(p->px, kAmountPattern));
    txtremx->setText(text::format(p->remx, kRatePattern));
    // The quantity starts at zero so it must be typed. The net price is derived from the list
    // price and the rate, and txtremx_LostFocus derives it again.
    txtqte->setText(text::format(0.0, kQuantityPattern));
    Txtpv->setText(text::format(netPrice(p->px, p->remx), kAmountPattern));
    Frame3->setTitle(pf::priceCaption(p->tar));
    Frame3->show();
    forwardFocus(txtqte);
}

void T_gespro::Cmdref_Click() {
    // An empty prefix lists every article.
    DBGrid5->showPrefix(sql(), QString());
    showPickerView(DBGrid5);
}

void T_gespro::DBGrid5_DblClick(int row) {
    const db::Record r = DBGrid5->queryModel()->record(row);
    // The title is cleared here because articleChosen sets it again only for a priced article
    // (through charge_article) and hides the frame for a text article.
    showEntryView();
    Frame3->show();
    Frame3->setTitle(QString());
    articleChosen(r.text("art_ref"), r.text("art_aig"));
}

bool T_gespro::txtremx_LostFocus() {
    // The rate is reformatted and the net price is recomputed from the price box as it stands, and
    // the focus always moves on to the line's validation.
    const double remx = nt::readNumber(txtremx->text());
    txtremx->setText(text::format(remx, kRatePattern));
    Txtpv->setText(text::format(netPrice(nt::readNumber(txtpx->text()), remx), kAmountPattern));
    forwardFocus(cmdValidlig);
    return true;
}

void T_gespro::saveLine() {
    shell::LineEntryFrame& f = *Frame2;
    pf::LineInput in;
    in.insertAt = insertAt_;
    // Tells the save whether the insertion number box is still shown, that is, not yet accepted.
    in.numberPending = f.numberBoxShown();
    in.numberBox = f.txtlg->text();
    in.ref = f.txtref->text();
    in.aig = f.txtaig->text();
    in.li1 = f.txtli1->text();
    in.memo = f.txtmemo->toPlainText();
    // The price starts from line_, set by charge_article, but the price and the rate typed in the
    // boxes replace its own values, so a user's change wins.
    in.price = line_;
    in.price.px = nt::readNumber(txtpx->text());
    in.price.remx = nt::readNumber(txtremx->text());
    in.qte = nt::readNumber(txtqte->text());
    in.depot = txtdep->text();
    in.thirdLabel = pf::quoteVariant(ctx_.state);
    pf::LineSaved saved;
    {
        ui::BusyCursor busy;
        saved = pf::saveLine(*store_, key_, in);
    }
    ui::restoreNormalCursor();
    // A refusal that does not end the entry goes through refuse and keeps the line open. A refusal
    // that ends it is only reported, and then the lines are shown again as after a success.
    if (saved.refusal && !saved.entryEnds) {
        refuse(*saved.refusal);
        return;
    }
    if (saved.refusal) ctx_.messages.inform(saved.refusal->message);
    showProformaLines();
}

void T_gespro::cancelLine() {
    // Nothing is written: the picker is closed, and the header and its lines come back with the
    // line options.
    DBGrid5->hide();
    Frame1->show();
    linesGrid_->show();
    backToLineOptions();
}

void T_gespro::deleteLine() {
    // Confirmation comes first. With no current row in the lines grid the deletion silently stops.
    if (!ctx_.messages.ask(pf::msg::kConfirmDeleteLine)) return;
    const int row = linesGrid_->currentRecordRow();
    if (row < 0) return;
    const db::Record line = linesGrid_->queryModel()->record(row);
    Outcome done;
    {
        ui::BusyCursor busy;
        // The line is identified by the rowid of the grid's record.
        done = pf::deleteLine(*store_, key_, line.value("rowid").toLongLong());
    }
    ui::restoreNormalCursor();
    // Even a refused deletion redisplays the proforma, so the grid shows what is actually stored.
    if (!done.ok()) ctx_.messages.inform(done.refusal);
    showProformaLines();
}

// The proforma again with its lines, the line options offered.
void T_gespro::showProformaLines() {
    showKey(key_);
    backToLineOptions();
}

void T_gespro::quitLines() {
    DBGrid5->hide();
    Frame1->show();
    setShown(false, Frame2, Frmopt, frmmaj, Frment, frmlig);
    // The closing step depends on the stored lines and on whether the proforma is being created.
    // DeleteEmpty removes it after a notice, AskZeroTotal lets the user choose, and anything else
    // opens the footer.
    const nt::Closing step = nt::closingStep(db(), key_, creating());
    bool remove = step == nt::Closing::DeleteEmpty;
    if (remove) ctx_.messages.inform(pf::msg::kNoLines);
    if (step == nt::Closing::AskZeroTotal) remove = ctx_.messages.ask(pf::msg::kZeroTotal);
    if (!remove) {
        openFooter();
        return;
    }
    // The number is kept so showAfter can move on from the deleted proforma.
    const QString number = key_.number;
    Outcome done;
    {
        ui::BusyCursor busy;
        done = pf::deleteProforma(*store_, key_);
    }
    ui::restoreNormalCursor();
    if (!done.ok()) ctx_.messages.inform(done.refusal);
    showAfter(number);
}

}  // namespace borvex::sales
