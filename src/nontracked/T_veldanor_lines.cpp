// T_veldanor: a line typed or picked, its save and deletion, and the end of the lines.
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

// ---- Lines ----

void T_veldanor::openLine(bool insertion) {
    // A line needs a saved header number; without one nothing opens.
    if (key_.number.isEmpty()) return;
    frmlig->hide();
    for (QLineEdit* b : {txtlg, txtref, txtli1}) b->clear();
    txtmemo->clear();
    // Price boxes start at "0" and line_ is reset, so nothing from the previous line reaches
    // saveLine.
    for (QLineEdit* b : {txtqte, txtpx, txtremx, txtpv}) b->setText(QStringLiteral("0"));
    line_ = {};
    setShown(true, Frame2, Frame3, frmmaj);
    Frame3->setTitle({});
    // Both flags start true only for an insertion. numberPending_ stays true until txtlg_LostFocus
    // accepts a number.
    insertion_ = numberPending_ = insertion;
    const nt::LineStart s =
        insertion ? nt::startInsertion(store_->db(), key_) : nt::startAddition(store_->db(), key_);
    txtlg->setText(s.txtlg);
    lbllg->setText(s.lbllg);
    // An insertion shows txtlg so a position can be typed, while an addition shows the number in
    // lbllg and hides the memo.
    txtlg->setVisible(insertion);
    lbllg->setVisible(!insertion);
    if (!insertion) txtmemo->hide();
    const ListQuery lines = nt::documentLines(key_);
    DBGrid2->setQuery(store_->db().handle(), lines.sql, lines.params);
    if (insertion) {
        txtlg->setFocus(Qt::OtherFocusReason);
        txtlg->selectAll();
    } else {
        txtref->setFocus(Qt::OtherFocusReason);
    }
}

bool T_veldanor::txtlg_LostFocus() {
    // The check runs only while an insertion number is pending and its box is shown.
    if (!numberPending_ || !txtlg->isVisible()) return true;
    const nt::InsertNumber n = nt::checkInsertNumber(store_->db(), key_, txtlg->text());
    // An emptied number clears the box and keeps focus there; a refusal keeps the returned text
    // and shows the message.
    if (n.emptied) {
        txtlg->clear();
        return false;
    }
    if (n.refusal) {
        txtlg->setText(n.txtlg);
        ctx_.messages.inform(n.refusal->message);
        return false;
    }
    numberPending_ = false;
    txtlg->setText(n.txtlg);
    // Once accepted, the box is swapped for the label, so saveLine sees numberPending as false.
    lbllg->setText(sales::lineCode(n.number));
    txtlg->hide();
    lbllg->show();
    txtref->setFocus(Qt::OtherFocusReason);
    return true;
}

bool T_veldanor::txtref_LostFocus() {
    // References are checked only while the entry band frmmaj is visible and a reference is typed.
    if (!frmmaj->isVisible() || txtref->text().isEmpty()) return true;
    const nt::ArticleMatch m = nt::findArticle(store_->db(), txtref->text());
    txtref->setText(m.ref);
    switch (m.kind) {
        case nt::ArticleMatch::Kind::FreeText:
            // Free text hides the price band and keeps only the aig in line_, then moves to the
            // designation.
            Frame3->hide();
            line_ = {};
            line_.txtaig = m.aig;
            txtli1->setFocus(Qt::OtherFocusReason);
            return true;
        case nt::ArticleMatch::Kind::Unknown:
            ctx_.messages.inform(nt::msg::kUnknownReference);
            return false;
        case nt::ArticleMatch::Kind::Several: {
            // Several matches open DBGrid5 filtered on the trimmed reference, hiding the entry
            // until a row is picked.
            const ListQuery q = nt::articlePicker(m.ref.trimmed());
            if (!DBGrid5->setQuery(store_->db().handle(), q.sql, q.params)) return true;
            setShown(false, Frame1, Frame2, frmmaj, DBGrid2);
            DBGrid5->show();
            return true;
        }
        case nt::ArticleMatch::Kind::One:
            articleChosen(m.ref, m.aig);
            return true;
    }
    return true;
}

void T_veldanor::articleChosen(const QString& ref, const QString& aig) {
    txtref->setText(ref);
    line_ = {};
    line_.txtaig = aig;
    // Only aig "K", "N" or "T" loads article data. For any other aig only the reference is set,
    // and the price boxes keep what they hold.
    if (aig == QLatin1String("K") || aig == QLatin1String("N") || aig == QLatin1String("T"))
        charge_article(ref);
}

void T_veldanor::charge_article(const QString& ref) {
    const std::optional<nt::LineFill> f = nt::fillLine(
        store_->db(), ref, {txtclt->text(), txtremc->text(), txtexp->text(), dateKey_});
    if (!f) return;
    line_ = *f;
    txtli1->setText(f->txtli1);
    // A text article shows its memo and hides the price band instead of filling prices.
    if (f->textArticle) {
        txtmemo->setPlainText(f->txtmemo);
        txtmemo->show();
        Frame3->hide();
        txtmemo->setFocus(Qt::OtherFocusReason);
        return;
    }
    txtpx->setText(f->txtpx);
    txtremx->setText(f->txtremx);
    txtqte->setText(f->txtqte);
    // The sale price is derived with enterDiscount, the same computation as leaving the discount
    // box.
    txtpv->setText(nt::enterDiscount(f->txtpx, f->txtremx).txtpv);
    Frame3->setTitle(f->caption);
    Frame3->show();
    txtqte->setFocus(Qt::OtherFocusReason);
}

void T_veldanor::DBGrid5_DblClick(int row) {
    const db::Record r = DBGrid5->queryModel()->record(row);
    DBGrid5->hide();
    setShown(true, Frame1, Frame2, Frame3, DBGrid2, frmmaj);
    // The title is cleared first; charge_article may set it again for a priced article.
    Frame3->setTitle({});
    articleChosen(r.text("art_ref"), r.text("art_aig"));
}

void T_veldanor::saveLine() {
    nt::LineInput in;
    in.txtlg = txtlg->text();
    // The number counts as pending only while its box is still shown.
    in.numberPending = numberPending_ && txtlg->isVisible();
    in.insertion = insertion_;
    in.txtref = txtref->text();
    in.txtaig = line_.txtaig;
    in.txtli1 = txtli1->text();
    in.txtli2 = line_.txtli2;
    in.txtmemo = txtmemo->toPlainText();
    in.txtqte = txtqte->text();
    in.txtpx = txtpx->text();
    in.txtremx = txtremx->text();
    in.Txttva = line_.Txttva;
    in.txttar = line_.txttar;
    in.txtpa = line_.txtpa;
    in.txttip = line_.txttip;
    const bool credit = ctx_.state.type_doc == QLatin1String("AVO");
    // A credit saves with the return depot from txtavodep, an invoice with the client's txtdep.
    in.depot = credit ? txtavodep->text() : txtdep->text();
    const nt::LineSaved s =
        nt::saveLine(*store_, credit ? sales::DocKind::Credit : sales::DocKind::Invoice, key_, in);
    // A refusal that does not end the entry keeps the line open. One that ends it is only shown,
    // and the flow then goes on as after a save.
    if (s.refusal && !s.entryEnds) {
        refuse(*s.refusal);
        return;
    }
    if (s.refusal) ctx_.messages.inform(s.refusal->message);
    afterLine();
}

void T_veldanor::cancelLine() {
    setShown(false, Frame2, frmmaj);
    frmlig->show();
}

void T_veldanor::afterLine() {
    // The HT total is reread from the stored lines after each save or deletion.
    tot_ht_ = nt::linesTotal(store_->db(), key_);
    txtno->setText(key_.number);
    showNumber(txtno->text());
    backToLineOptions();
}

void T_veldanor::deleteLine() {
    // Confirmation is asked before the row is read, so with no line selected the answer is simply
    // ignored.
    if (!ctx_.messages.ask(nt::msg::kConfirmLineDeletion, ui::Icon::Question)) return;
    const db::Record row = DBGrid2->currentRecord();
    if (!row.contains("fac_lg") || row.text("fac_lg").isEmpty()) return;  // no line selected
    const nt::LineDeleted d = nt::deleteLine(*store_, key_, row.text("fac_lg"));
    if (!d.ok()) ctx_.messages.inform(d.refusal);
    // afterLine runs even after a refused deletion, to refresh the total and options.
    afterLine();
}

void T_veldanor::quitLines() {
    DBGrid5->hide();
    Frame1->show();
    setShown(false, Frame2, Frmopt, frmmaj, Frment, frmlig);
    // nt::closingStep decides the end. DeleteEmpty removes the document after a message,
    // AskZeroTotal removes it only if the user agrees, and any other step opens the footer.
    const nt::Closing step = nt::closingStep(store_->db(), key_, creating());
    bool remove = step == nt::Closing::DeleteEmpty;
    if (remove) ctx_.messages.inform(nt::msg::kNoLines);
    if (step == nt::Closing::AskZeroTotal)
        remove = ctx_.messages.ask(nt::msg::kZeroTotal, ui::Icon::Question);
    if (!remove) {
        openFooter();
        return;
    }
    // The number is read before deleteDocument runs and passed on to showAfter.
    const QString number = key_.number;
    {
        ui::BusyCursor busy;
        const sales::Outcome o = nt::deleteDocument(*store_, key_);
        if (!o.ok()) ctx_.messages.inform(o.refusal);
    }
    ui::restoreNormalCursor();
    showAfter(number);
}

}  // namespace borvex::stock
