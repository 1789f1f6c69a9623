// T_artges: load, the screen and its colours, the modes (creation, modification, deletion), the
// searches by reference and designation and the similar-article check.
#include "articles/T_artges.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "articles/T_artges_parts.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/controls.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid_setup.h"
#include "platform/ui/window_setup.h"

namespace borvex::articles {

using namespace artges;

// The lambda runs setUp under RecordWindow's load. afterLoad then jumps to a reference handed over
// by another window.
T_artges::T_artges(shell::AppContext& ctx, QWidget* parent)
    : shell::RecordWindow(ctx, ctx.state.art, QStringLiteral("T_artges"), parent) {
    load([this] { setUp(); });
    afterLoad();
}

T_artges::~T_artges() {
    // The grids' models hold the connections: they go before the databases do.
    for (ui::BoundGrid* grid : findChildren<ui::BoundGrid*>()) delete grid;
}

// compta.mdb is opened for the account code list. gencode.mdb is opened only for EAN
// installations; otherwise gencode_ stays empty and validate passes saveArticle a null pointer.
void T_artges::setUp() {
    inst_ = articleInstallation(ctx_.state);
    ui::init_fenetre(*this, QStringLiteral("Les Articles "));
    openStore({QStringLiteral("strarticle"), {QStringLiteral("art_ref")}, {}});
    compta_ = db::Database::open(ctx_.state.rep_don, QStringLiteral("compta.mdb"));
    if (inst_.ean())
        gencode_ = db::Database::open(ctx_.state.rep_don, QStringLiteral("gencode.mdb"));
    // These are the code-list stores for the pickers. All read the article database except
    // accounts, which read compta_.
    supplierKeys_ = std::make_unique<ui::RecordStore>(db_, codeListSpec(CodeList::Suppliers));
    familyKeys_ = std::make_unique<ui::RecordStore>(db_, codeListSpec(CodeList::Families));
    accountKeys_ = std::make_unique<ui::RecordStore>(compta_, codeListSpec(CodeList::Accounts));
    tipsKeys_ = std::make_unique<ui::RecordStore>(db_, codeListSpec(CodeList::Tips));
    lppKeys_ = std::make_unique<ui::RecordStore>(db_, codeListSpec(CodeList::Lpp));

    // build must come before connectHandlers and the per-installation settings below, since both
    // use the widgets it makes.
    build();
    connectHandlers();

    // Per installation.
    LabelType->setText(inst_.kindCaption());
    txtli3->setVisible(inst_.thirdLine());
    cmdsfam->setEnabled(inst_.subFamily());
    txtsfam->setEnabled(inst_.subFamily());
    Label43->setVisible(inst_.subFamily());
    Cmdstk->setText(inst_.fourthAccountCaption());
    Frame15->setTitle(QStringLiteral("Prix en : ") + ctx_.state.mon_soc);
    // Hand-overs to windows not in this program yet stay off, as their menu entries do.
    Cmdvismvt->setEnabled(ctx_.windows.isRegistered(QStringLiteral("T_nsvges")));
    Cmdgesfou->setEnabled(ctx_.windows.isRegistered(QStringLiteral("T_fouges")));

    ctx_.state.imm_visu.clear();
    flags_.clear();
    resize(1460, 830);
}

void T_artges::afterLoad() {
    // Does nothing after a failed load. ref_visu is cleared once read, so the jump happens only
    // once.
    if (!loaded()) return;
    ui::guarded(ctx_.messages, [&] {
        const QString reference = ctx_.state.ref_visu;
        if (reference.isEmpty()) return;
        ctx_.state.ref_visu.clear();
        // A reference without an article leaves the last one shown.
        if (!cursor().empty() && cursor().findFirst(QStringLiteral("art_ref = ?"), {reference}))
            showCurrent();
    });
}

// --- Building the window ---

void T_artges::readScreen() {
    // Each bound box is copied into screen_.fields through its member pointer. Option1 indexes 0,
    // 1 and 2 become TIPS, LPP and Multiple; Option7 indexes 0 and 1 become HT and TTC; -1
    // (nothing checked) becomes None.
    ArticleFields& f = screen_.fields;
    for (const Binding& b : boxes_) f.*(b.field) = b.box->text();
    f.txtmemo = Txtmemo->toPlainText();
    const Category categories[] = {Category::Tips, Category::Lpp, Category::Multi};
    const int category = checkedOption(Option1);
    f.category = category < 0 ? Category::None : categories[category];
    const int basis = checkedOption(Option7);
    f.basis = basis == 0 ? PriceBasis::HT : basis == 1 ? PriceBasis::TTC : PriceBasis::None;
    followVatCode(db_, screen_);  // a code typed and not left yet prices with its own rate
}

void T_artges::paintBoxes() {
    // A code set by a rule (a new article's "1") shows its own rate, and prices with it.
    followVatCode(db_, screen_);
    const ArticleFields& f = screen_.fields;
    // Only boxes whose text differs are rewritten. A box the user is typing in keeps its cursor
    // and selection when its value did not change.
    for (const Binding& b : boxes_)
        if (b.box->text() != f.*(b.field)) b.box->setText(f.*(b.field));
    if (Txtmemo->toPlainText() != f.txtmemo) Txtmemo->setPlainText(f.txtmemo);
    for (const LabelBinding& l : labels_) l.label->setText(screen_.*(l.text));
    // The category maps back to Option1 with the same indexes readScreen uses. None, and any basis
    // other than HT or TTC, pass -1.
    switch (f.category) {
        case Category::Tips:
            checkOption(Option1, 0);
            break;
        case Category::Lpp:
            checkOption(Option1, 1);
            break;
        case Category::Multi:
            checkOption(Option1, 2);
            break;
        case Category::None:
            checkOption(Option1, -1);
            break;
    }
    checkOption(Option7, f.basis == PriceBasis::HT ? 0 : f.basis == PriceBasis::TTC ? 1 : -1);
}

void T_artges::paintBlocks() {
    // Visibility comes from flags that showArticle or clearArticle put in screen_; FramePieces
    // follows frame5.
    Frame1->setVisible(screen_.frame1);
    Frame3->setVisible(screen_.frame3);
    Frame6->setVisible(screen_.frame6);
    Frame7->setVisible(screen_.frame7);
    Frame12->setVisible(screen_.frame12);
    FramePieces->setVisible(screen_.frame5);
    Label38->setVisible(screen_.eanShown);
    txtart_ean->setVisible(screen_.eanShown);
    for (QLineEdit* box : {Txttyp, Txthom, Txtste}) box->setEnabled(screen_.typeBoxesEnabled);
}

void T_artges::moveOnTo(QWidget* to) {
    // When focus is on a button, the move is skipped so the click in progress is not disturbed.
    // The target must also be visible and enabled.
    if (qobject_cast<QAbstractButton*>(QApplication::focusWidget())) return;  // the click goes on
    if (to->isVisible() && to->isEnabled()) to->setFocus(Qt::OtherFocusReason);
}

bool T_artges::eventFilter(QObject* watched, QEvent* event) {
    // An apostrophe typed in a designation line is answered with a message and swallowed (true is
    // returned), so it never reaches the box.
    if (event->type() == QEvent::KeyPress &&
        (watched == Txtli1 || watched == Txtli2 || watched == txtli3) &&
        static_cast<QKeyEvent*>(event)->text() == QLatin1String("'")) {
        ctx_.messages.inform(msg::kApostrophe);
        return true;
    }
    const bool entered = watched == Txtfam || watched == Txttip || watched == txtlpp ||
                         std::find(txtlppN.begin(), txtlppN.end(), watched) != txtlppN.end();
    if (event->type() == QEvent::FocusIn && entered) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // onFocusIn runs later, through the event queue, rather than inside the focus event. Focus
        // coming back from a popup or a window activation is ignored, so closing a message box or
        // a list does not trigger it again.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // The QPointer copes with the box being deleted before the queued call runs, and the
            // call also checks that the box still has focus.
            QPointer<QWidget> box = static_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(
                this,
                [this, box] {
                    if (box && box->hasFocus()) onFocusIn(box);
                },
                Qt::QueuedConnection);
        }
    }
    return shell::RecordWindow::eventFilter(watched, event);
}

void T_artges::onFocusIn(QWidget* box) {
    // No grid edit is written here: the grid left for this box has just done it.
    if (!loaded()) return;
    ui::guarded(ctx_.messages, [&] {
        // A filled LPP code box gets its text selected. Then, while editing only, focus is
        // redirected by category: LPP skips the TIPS box, TIPS skips the LPP box, Multiple opens
        // the multi-LPP frame, and a new article's family box opens the family list.
        for (QLineEdit* code : txtlppN)
            if (box == code && !code->text().isEmpty()) code->selectAll();
        if (!editing()) return;
        readScreen();
        const Category category = screen_.fields.category;
        if (box == Txtfam && creating()) openFamilies();
        if (box == Txttip && category == Category::Lpp) txtlpp->setFocus();
        if (box == txtlpp && category == Category::Tips) Txttip->setFocus();
        if ((box == Txttip || box == txtlpp) && category == Category::Multi) openMultiLppFrame();
    });
}

void T_artges::resizeEvent(QResizeEvent* event) {
    shell::RecordWindow::resizeEvent(event);
    // While Frame8 is shown, it is kept covering the whole window as the window resizes.
    if (Frame8 && Frame8->isVisible()) Frame8->setGeometry(rect());
}

// --- Record cycle ---

void T_artges::clearFields() {
    // readScreen comes first so that clearArticle starts from what is on screen.
    readScreen();
    clearArticle(screen_, inst_, creating());
    paintBoxes();
}

void T_artges::showRow(const db::Record& row) {
    showArticle(db_, row, inst_, screen_);
    paint();
}

db::Record T_artges::rowToWrite() {
    readScreen();
    return articleRowToWrite(screen_.fields, inst_, creating());
}

QStringList T_artges::typedKey() const {
    return {Txtref->text()};
}

// The key is the reference alone, so every key index maps to Txtref.
QWidget* T_artges::keyBox(int) const {
    return Txtref;
}

QWidget* T_artges::firstEditBox(bool creating) const {
    // A creation starts on the reference box; a modification starts on the first designation line,
    // since the reference is the key.
    return creating ? static_cast<QWidget*>(Txtref) : Txtli1;
}

void T_artges::enterEdit(bool creating) {
    // A multi-LPP choice left from an earlier entry is dropped. openedRef_ holds the reference
    // being modified, or stays empty when creating, and validate passes it to saveArticle.
    pendingMultiLpp_.reset();
    if (creating) {
        // "&Nouvel Article": the defaults of a new article, its four accounts included.
        readScreen();
        clearArticle(screen_, inst_, true);
        paintBoxes();
        openedRef_.clear();
    } else {
        openedRef_ = screen_.ref_cours;
    }
}

// Starts a creation from the article shown, used as a model: the mode setup matches a new article,
// but the fields come from startFromModel instead of clearArticle.
void T_artges::completeRange() {
    act([&] {
        readScreen();
        startFromModel(screen_);
        setMode(Mode::Create);
        pendingMultiLpp_.reset();
        openedRef_.clear();
        Frame1->show();
        Frmopt->hide();
        Frmmaj->show();
        updateVisu();
        ui::restoreNormalCursor();
        paintBoxes();
        Txtref->setFocus();
    });
}

void T_artges::cancel() {
    act([&] { cancelStep(); });
}

// Returns to browsing. Validate, remove and the similar-article abandon all end here.
void T_artges::cancelStep() {
    setMode(Mode::Browse);
    pendingMultiLpp_.reset();
    ui::restoreNormalCursor();
    Frmmaj->hide();
    Frame2->hide();
    DBGrid5->hide();
    Frmopt->show();
    Frame1->show();
    updateVisu();
    // The whole table in reference order, on the article kept for the return or the next one.
    openCursor(byReference());
    // For example, with a deleted ref_cours of B10, "art_ref >= B10" lands on the next reference.
    // Past the last reference, the last article is shown.
    if (!cursor().empty() &&
        !cursor().findFirst(QStringLiteral("art_ref >= ?"), {screen_.ref_cours}))
        cursor().moveLast();
    showCurrent();
}

void T_artges::validate() {
    act([&] {
        ui::BusyCursor busy;
        if (!editing()) return;
        readScreen();
        // A refusal repaints first, then puts focus on the widget whose object name the refusal
        // gives.
        if (const std::optional<Refusal> refusal = checkArticle(screen_)) {
            paintBoxes();
            refuse(refusal->message, findChild<QWidget*>(refusal->focus));
            return;
        }
        paintBoxes();
        SaveRequest request;
        request.mode = creating() ? EditMode::Creating : EditMode::Modifying;
        request.originalRef = openedRef_;
        // The multi-LPP codes go with a creation only.
        if (creating() && pendingMultiLpp_) request.multiLpp = pendingMultiLpp_->codes;
        // Frmmaj is hidden while saving. If saveArticle throws, Frmmaj comes back and the
        // exception goes on to act's guard.
        Frmmaj->hide();
        SaveResult result;
        try {
            result =
                saveArticle(db_, gencode_ ? &*gencode_ : nullptr, screen_.fields, inst_, request);
        } catch (...) {
            Frmmaj->show();  // the entry stays as typed, to be saved again or cancelled
            throw;
        }
        ui::restoreNormalCursor();
        if (result.outcome == ui::SaveOutcome::AlreadyExists ||
            result.outcome == ui::SaveOutcome::DoesNotExist) {
            // Nothing typed is lost: the entry stays open on the reference box.
            Frmmaj->show();
            refuse(result.outcome == ui::SaveOutcome::AlreadyExists ? msg::kCodeExiste
                                                                    : msg::kCodeInexistant,
                   Txtref);
            return;
        }
        if (result.eanMissing) ctx_.messages.inform(msg::kProblemeGencode);
        // ref_cours becomes the reference just saved, so cancelStep reopens on it.
        screen_.ref_cours = screen_.fields.txtref;
        cancelStep();
    });
}

void T_artges::remove() {
    act([&] {
        // Declining the confirmation still returns to browsing.
        if (!ctx_.messages.ask(ui::msg::kSupprimer, ui::Icon::Question)) {
            cancelStep();
            return;
        }
        // The delete runs only with the cursor on a row. A refusal because of stock or orders is
        // reported, and browsing resumes either way.
        if (!cursor().bof() && !cursor().eof() &&
            deleteArticle(db_, cursor().text(QStringLiteral("art_ref"))) ==
                DeleteOutcome::HasStockOrOrders)
            ctx_.messages.inform(msg::kStockOuCommande);
        cancelStep();
    });
}

void T_artges::listView() {
    act([&] { ctx_.windows.open(QStringLiteral("T_artedt")); });
}

// --- Finding articles ---

void T_artges::showReference(const QString& reference) {
    screen_.ref_cours = reference;
    cancelStep();
}

bool T_artges::leaveReference() {
    readScreen();
    // The typed reference is upper-cased in the box, and a reference equal to ref_cours is
    // accepted as is. While editing, a creation refuses an existing reference and a modification
    // refuses a missing one.
    const QString typed = screen_.fields.txtref.toUpper();
    Txtref->setText(typed);
    if (typed == screen_.ref_cours) return true;
    if (editing()) {
        const ReferenceMatch m = lookUpReference(db_, typed, true);
        // A refused reference keeps the entry as typed, the focus back on the box.
        if (creating() && m.count > 0) {
            ctx_.messages.inform(msg::kCodeExiste);
            return false;
        }
        if (!creating() && m.count == 0) {
            ctx_.messages.inform(msg::kCodeInexistant);
            return false;
        }
        return true;
    }
    // While browsing: no match clears the screen and refuses, one match is shown, and several
    // matches fill DBGrid10 to choose from.
    const ReferenceMatch m = lookUpReference(db_, typed, false);
    if (m.count == 0) {
        ctx_.messages.inform(msg::kReferenceInconnue);
        readScreen();
        clearArticle(screen_, inst_, false);
        paintBoxes();
        return false;
    }
    if (m.count == 1) {
        Txtref->setText(m.reference);
        showReference(m.reference);
        return true;
    }
    if (DBGrid10->setQuery(db_.handle(), m.list.sql, m.list.params)) DBGrid10->show();
    return true;
}

void T_artges::chooseMatch(int row) {
    act([&] {
        const QString reference = DBGrid10->queryModel()->record(row).text("art_ref");
        Txtref->setText(reference);
        DBGrid10->hide();
        // While browsing, the match is shown. In creation, a match means the reference already
        // exists, so it is refused with focus back on the box. In modification, it is only written
        // in the box.
        if (mode() == Mode::Browse) {
            showReference(reference);
        } else if (creating()) {
            ctx_.messages.inform(msg::kCodeExiste);
            Txtref->setFocus();
        }
    });
}

void T_artges::listByReference() {
    act([&] {
        const ArticleQuery q = allArticlesByReference();
        if (!DBGrid1->setQuery(db_.handle(), q.sql, q.params)) return;
        // The article frames and options are hidden, so the list stands alone until a row is
        // chosen.
        for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame3, Frame6, Frame12, Frmopt})
            w->hide();
        hidePickers();
        DBGrid1->show();
    });
}

void T_artges::chooseFromList(int row) {
    act([&] {
        const QString reference = DBGrid1->queryModel()->record(row).text("art_ref");
        Txtref->setText(reference);
        // A choice in a list comes back to browsing, both flags clear.
        setMode(Mode::Browse);
        Frame3->hide();
        Frmmaj->hide();
        DBGrid1->hide();
        Frame1->show();
        Frmopt->show();
        updateVisu();
        // The cursor reopens in table order, then moves to the chosen reference.
        openCursor(tableOrder());
        if (!cursor().empty()) cursor().findFirst(QStringLiteral("art_ref = ?"), {reference});
        showCurrent();
    });
}

void T_artges::searchByDesignation() {
    act([&] {
        readScreen();
        clearArticle(screen_, inst_, creating());
        // The mark in the reference box tells leaveDesignation that the designation typed next is
        // a search.
        screen_.fields.txtref = kDesignationSearchMark;
        paintBoxes();
        Txtli1->setFocus();
    });
}

bool T_artges::leaveDesignation() {
    Txtli1->setText(Txtli1->text().toUpper());
    // The designation is upper-cased; in modification, nothing more happens.
    if (mode() == Mode::Modify) return true;
    const ArticleQuery q = designationQuery(Txtli1->text());
    // firstRows with a limit of 1 tests whether any article matches, without reading them all.
    const bool found = !firstRows(db_, q, 1).isEmpty();
    if (Txtref->text() == kDesignationSearchMark) {
        if (!found) {
            ctx_.messages.inform(msg::kAucunArticle);
            return false;
        }
        // If the list query fails, the focus is still allowed to leave.
        if (!DBGrid1->setQuery(db_.handle(), q.sql, q.params)) return true;
        for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frame3, Frmopt, Frmmaj})
            w->hide();
        hidePickers();
        DBGrid1->show();
        return true;
    }
    // Articles whose designation begins the same way: go on or abandon, while creating only
    // (browsing, the box shows the article's own). A designation not typed yet is like none.
    if (mode() != Mode::Create) return true;
    if (!found || Txtli1->text().trimmed().isEmpty()) return true;
    if (!DBGrid5->setQuery(db_.handle(), q.sql, q.params)) return true;
    hidePickers();
    Frmopt->hide();
    Frmmaj->hide();
    Frame2->show();
    DBGrid5->show();
    return true;
}

void T_artges::similarContinue() {
    act([&] {
        DBGrid5->hide();
        Frame2->hide();
        // While creating or modifying, this only returns to the entry on Txtli2. While browsing, a
        // real reference turns the screen into a modification of that article; an empty reference
        // or the search mark brings back the options.
        if (!editing()) {
            // Browsing: what is typed goes on as a modification of the article shown.
            if (Txtref->text().isEmpty() || Txtref->text() == kDesignationSearchMark) {
                Frmopt->show();
                return;
            }
            setMode(Mode::Modify);
            openedRef_ = Txtref->text();
        }
        Frmmaj->show();
        updateVisu();
        Txtli2->setFocus();
    });
}

void T_artges::similarAbandon() {
    act([&] {
        DBGrid5->hide();
        Frame2->hide();
        cancelStep();
    });
}

// --- Field handlers ---

bool T_artges::leaveWith(const std::function<QString()>& rule) {
    // Outside editing, leaving is always allowed. The rule reads screen_ as readScreen filled it
    // and returns an empty string to accept or a message to refuse. The screen is repainted either
    // way, so whatever the rule changed is shown.
    if (!editing()) return true;
    readScreen();
    const QString refusal = rule();
    paint();
    if (refusal.isEmpty()) return true;
    ctx_.messages.inform(refusal);
    return false;
}

}  // namespace borvex::articles
