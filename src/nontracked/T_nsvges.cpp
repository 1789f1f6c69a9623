/*
 * Builds the entry window for stock movements of non-tracked articles. It has a field frame for
 * one movement, an article picker grid (DBGrid1), a history grid (DBGrid2), a browse bar and an
 * update bar. The cursor list_ over movements::movementList drives browsing: each step redisplays
 * the current row through showMovement and showFields, which also record shown_ (its rowid) and
 * shownRef_. Ajouter and Modifier set ctx_.state.nsv.ajout or modif and swap the browse bar for
 * the update bar. Valider sends the fields to createMovement or modifyMovement; cmdannule_Click
 * then requeries, returns to browsing and shows the last movement. Field checks run when focus
 * leaves a field and report refusals through refuse().
 */
#include "nontracked/T_nsvges.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "nontracked/nontracked_form.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/date_box.h"
#include "platform/ui/error_report.h"
#include "platform/ui/window_setup.h"

namespace borvex::stock {

using namespace form;
namespace mv = movements;

namespace {
// Registry names of the article card opened by Visu article and of the report window opened by
// Visu Edition.
const QString kArticleWindow = QStringLiteral("T_artges");
const QString kReportWindow = QStringLiteral("T_nsvedt");
}  // namespace

T_nsvges::T_nsvges(shell::AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), focusChecks_(ctx.messages) {
    setObjectName(QStringLiteral("T_nsvges"));
    auto* page = new QVBoxLayout(this);

    Frame1 = group(this, "Frame1");
    auto* fields = new QGridLayout(Frame1);
    txtref = box(Frame1, "txtref", mv::kReferenceWidth);
    txtlib = box(Frame1, "txtlib", 20);
    txteta = box(Frame1, "txteta", 1);
    txtqte = box(Frame1, "txtqte", 4);
    txtpri = box(Frame1, "txtpri");
    mskdatstk = new ui::DateBox(Frame1);
    mskdatstk->setObjectName("mskdatstk");
    txtcom = box(Frame1, "txtcom", 30);
    txtmemo = new QPlainTextEdit(Frame1);
    txtmemo->setObjectName("txtmemo");
    // Tab leaves the memo instead of typing a tab, so focus moves through it like the line edits.
    txtmemo->setTabChangesFocus(true);
    txtmemo->setMaximumHeight(70);
    Label6 = label(Frame1, mv::msg::kStockLabel, "Label6");
    QPushButton* Cmdref = button(Frame1, "Cmdref", QStringLiteral("&Référence"));
    QPushButton* cmdli1 = button(Frame1, "cmdli1", QStringLiteral("&Désignation"));
    fields->addWidget(Cmdref, 0, 0);
    fields->addWidget(txtref, 0, 1);
    fields->addWidget(cmdli1, 1, 0);
    fields->addWidget(txtlib, 1, 1);
    fields->addWidget(Label6, 1, 2);
    fields->addWidget(label(Frame1, QStringLiteral("(E)ntrée ou (S)ortie (I)ventaire")), 2, 0);
    fields->addWidget(txteta, 2, 1);
    fields->addWidget(label(Frame1, QStringLiteral("Quantité ")), 3, 0);
    fields->addWidget(txtqte, 3, 1);
    fields->addWidget(label(Frame1, QStringLiteral("Prix ")), 4, 0);
    fields->addWidget(txtpri, 4, 1);
    fields->addWidget(label(Frame1, QStringLiteral("Date du mouvement")), 5, 0);
    fields->addWidget(mskdatstk, 5, 1);
    fields->addWidget(label(Frame1, QStringLiteral("Commentaire")), 6, 0);
    fields->addWidget(txtcom, 6, 1, 1, 2);
    fields->addWidget(txtmemo, 7, 0, 1, 3);

    DBGrid1 = grid(ctx_.messages, this, "DBGrid1",
                   {{"art_ref", "Référence"},
                    {"art_li1", "Désignation", 3000},
                    {"art_tip", "TIPS"},
                    {"art_dpa", "Dernier PA", 1000, "#####0.000"},
                    {"art_stk", "Stock", 800, "General Number"}});
    DBGrid2 = grid(ctx_.messages, this, "DBGrid2",
                   {{"ref_stk", "Référence"},
                    {"eta_stk", "E/S", 400},
                    {"qte_stk", "Quantité", 900, "General Number"},
                    {"pri_stk", "Prix", 900, "#####0.000"},
                    {"dat_stk", "Date", 1100},
                    {"com_stk", "Commentaires", 2500},
                    {"memo_stk", "COMMENTAIRES", 2500}});
    // Neither grid sorts on a header click.
    DBGrid1->setSortOnHeaderClick(false);
    DBGrid2->setSortOnHeaderClick(false);

    Frmopt = group(this, "Frmopt", QStringLiteral("Options"));
    auto* options = new QHBoxLayout(Frmopt);
    const std::pair<const char*, const char*> optionButtons[] = {
        {"cmdFirst", "|<&Début"},      {"CmdPrecede", "&Précédent"}, {"CmdSuivant", "&Suivant"},
        {"cmdLast", "&Fin>|"},         {"CmdAjout", "&Ajouter"},     {"CmdModifier", "&Modifier"},
        {"CmdSupprime", "&Supprimer"}, {"Cmdquitte", "Quitter"}};
    // Buttons are kept by object name in b so the connections below can find them.
    QHash<QString, QPushButton*> b;
    for (const auto& [name, caption] : optionButtons) {
        b[name] = button(Frmopt, name, QString::fromUtf8(caption));
        options->addWidget(b[name]);
    }
    frmmaj = group(this, "frmmaj", QStringLiteral("Mise à jour"));
    auto* update = new QHBoxLayout(frmmaj);
    for (const auto& [name, caption] :
         {std::pair{"cmdvalide", "&Valider"}, std::pair{"cmdannule", "&Annuler"}}) {
        b[name] = button(frmmaj, name, QString::fromUtf8(caption));
        update->addWidget(b[name]);
    }
    QGroupBox* Frame2 = group(this, "Frame2");
    auto* others = new QHBoxLayout(Frame2);
    for (const auto& [name, caption] :
         {std::pair{"Cmdvisart", "&Visu article"}, std::pair{"Cmdimp", "&Visu Edition"}}) {
        b[name] = button(Frame2, name, QString::fromUtf8(caption));
        others->addWidget(b[name]);
    }
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(DBGrid1),
                       static_cast<QWidget*>(DBGrid2), static_cast<QWidget*>(Frmopt),
                       static_cast<QWidget*>(frmmaj), static_cast<QWidget*>(Frame2)})
        page->addWidget(w);
    // These buttons need at least one movement, and setBrowsing enables them only then; Ajouter
    // and Quitter stay usable on an empty list.
    browseButtons_ = {b["cmdFirst"], b["CmdPrecede"],  b["CmdSuivant"],
                      b["cmdLast"],  b["CmdModifier"], b["CmdSupprime"]};

    // Each browse button pairs a cursor step with the test that blocks it: first and previous stop
    // at bof, next and last at eof.
    onClick(b["cmdFirst"], ctx_.messages,
            [this] { move(&db::Cursor::moveFirst, &db::Cursor::bof); });
    onClick(b["CmdPrecede"], ctx_.messages,
            [this] { move(&db::Cursor::movePrevious, &db::Cursor::bof); });
    onClick(b["CmdSuivant"], ctx_.messages,
            [this] { move(&db::Cursor::moveNext, &db::Cursor::eof); });
    onClick(b["cmdLast"], ctx_.messages, [this] { move(&db::Cursor::moveLast, &db::Cursor::eof); });
    onClick(b["CmdAjout"], ctx_.messages, [this] { CmdAjout_Click(); });
    onClick(b["CmdModifier"], ctx_.messages, [this] { CmdModifier_Click(); });
    onClick(b["CmdSupprime"], ctx_.messages, [this] { CmdSupprime_Click(); });
    onClick(b["Cmdquitte"], ctx_.messages, [this] { closeWindow(); });
    onClick(b["cmdvalide"], ctx_.messages, [this] { cmdvalide_Click(); });
    onClick(b["cmdannule"], ctx_.messages, [this] { cmdannule_Click(); });
    // Lists articles by reference in DBGrid1 and hides the browse bar while the list is up; a
    // query that fails leaves the screen as it was.
    onClick(Cmdref, ctx_.messages, [this] {
        const ListQuery q = mv::articlesByReference();
        if (!DBGrid1->setQuery(db_.handle(), q.sql, q.params)) return;
        Frmopt->hide();
        DBGrid1->show();
    });
    // Clears the fields and puts the search mark in the reference. txtlib_LostFocus reads that
    // mark as a request to search articles by the designation typed next.
    onClick(cmdli1, ctx_.messages, [this] {
        efface_mouvement();
        txtref->setText(mv::kSearchMark);
        txtlib->setFocus(Qt::OtherFocusReason);
    });
    onClick(b["Cmdvisart"], ctx_.messages, [this] { Cmdvisart_Click(); });
    onClick(b["Cmdimp"], ctx_.messages, [this] { ctx_.windows.open(kReportWindow); });
    connect(DBGrid1, &ui::BoundGrid::rowActivated, this,
            [this](int row) { ui::guarded(ctx_.messages, [&] { DBGrid1_DblClick(row); }); });
    connect(DBGrid2, &ui::BoundGrid::rowActivated, this,
            [this](int row) { ui::guarded(ctx_.messages, [&] { DBGrid2_DblClick(row); }); });

    focusChecks_.add(txtref, [this] { return txtref_LostFocus(); });
    focusChecks_.add(txtlib, [this] { return txtlib_LostFocus(); });
    // Kind and quantity are checked only while editing and when filled in. The field takes the
    // text the check returns, and a refusal holds focus in it.
    focusChecks_.add(txteta, [this] {
        if (!editing() || txteta->text().isEmpty()) return true;
        const mv::FieldCheck c = mv::checkKind(txteta->text());
        txteta->setText(c.text);
        return !c.refusal || refuse(*c.refusal);
    });
    focusChecks_.add(txtqte, [this] {
        if (!editing() || txtqte->text().isEmpty()) return true;
        const mv::FieldCheck c = mv::checkQuantity(txtqte->text());
        txtqte->setText(c.text);
        return !c.refusal || refuse(*c.refusal);
    });
    // The price is checked in every mode, browsing included, and the field is rewritten with the
    // check's text.
    focusChecks_.add(txtpri, [this] {
        const mv::FieldCheck c = mv::checkPrice(txtpri->text());
        txtpri->setText(c.text);
        return !c.refusal || refuse(*c.refusal);
    });
    // The date is checked against today's sort key, and the field is rewritten only when the check
    // refuses it.
    focusChecks_.add(mskdatstk, [this] {
        const mv::FieldCheck c = mv::checkDate(mskdatstk->value(), text::todaySortKey());
        if (c.refusal) mskdatstk->setValue(c.text);
        return !c.refusal || refuse(*c.refusal);
    });

    ui::init_fenetre(*this,
                     QStringLiteral("Entrées / Sorties de stock pour des Articles non suivis"));
    // The whole load runs under one guard: a failure anywhere leaves loaded_ false, and the
    // handlers that test loaded_ then do nothing.
    loaded_ = ui::guarded(ctx_.messages, [&] {
        db_ = db::Database::open(ctx_.state.rep_don, QStringLiteral("borvex.mdb"));
        list_.emplace(db_, mv::movementList());
        efface_mouvement();
        mskdatstk->setValue(text::kEmptyDateMask);
        // The add and modify flags start cleared. A reference left in ref_visu shows its history
        // once and is then cleared, so a later opening does not repeat it.
        ctx_.state.nsv.clear();
        if (!ctx_.state.ref_visu.isEmpty()) affiche_historique(ctx_.state.ref_visu);
        ctx_.state.ref_visu.clear();
        setBrowsing(true);
        // Browsing starts on the newest movement when there is one.
        if (!list_->empty()) {
            list_->moveLast();
            affiche_mouvement();
        }
    });
    ui::restoreNormalCursor();
}

T_nsvges::~T_nsvges() {
    delete DBGrid1;  // their models read the connection, which closes after them
    delete DBGrid2;
    // The cursor was built over db_, so it is released here too, ahead of the connection.
    list_.reset();
}

void T_nsvges::closeWindow() {
    if (ctx_.windows.find(objectName()) == this)
        ctx_.windows.unload(objectName());
    else
        close();
}

// Shows the refusal and returns false, so a focus check can return it as its own result.
bool T_nsvges::refuse(const Refusal& r) {
    ctx_.messages.inform(r.message);
    return false;
}

// The browse and update bars never show together. A list_ that was never created counts as empty
// and leaves the browse buttons disabled.
void T_nsvges::setBrowsing(bool on) {
    Frmopt->setVisible(on);
    frmmaj->setVisible(!on);
    const bool rows = list_ && !list_->empty();
    for (QPushButton* b : browseButtons_) b->setEnabled(rows);
}

void T_nsvges::showFields(const mv::MovementView& v) {
    txtref->setText(v.txtref);
    txtlib->setText(v.txtlib);
    txteta->setText(v.txteta);
    txtqte->setText(v.txtqte);
    txtpri->setText(v.txtpri);
    txtcom->setText(v.txtcom);
    txtmemo->setPlainText(v.txtmemo);
    mskdatstk->setValue(v.mskdatstk);
    Label6->setText(v.Label6);
    // shown_ is 0 when no movement is displayed. shownRef_ is set only for a displayed movement,
    // so txtref_LostFocus skips the article lookup while that reference is unchanged.
    shown_ = v.rowid;
    shownRef_ = v.rowid ? v.txtref : QString();
}

void T_nsvges::efface_mouvement() {
    showFields(mv::clearedMovement());
}

void T_nsvges::affiche_mouvement() {
    efface_mouvement();
    // The fields stay cleared when the cursor is off either end or the row can no longer be read.
    if (!list_ || list_->bof() || list_->eof()) return;
    if (const auto v = mv::showMovement(db_, list_->key())) showFields(*v);
}

void T_nsvges::move(void (db::Cursor::*step)(), bool (db::Cursor::*blocked)() const) {
    // Nothing moves if the load failed, the list is empty, or the blocking test holds, e.g.
    // Suivant when the cursor is already at eof.
    if (!loaded_ || list_->empty() || ((*list_).*blocked)()) return;
    ((*list_).*step)();
    affiche_mouvement();
}

void T_nsvges::CmdAjout_Click() {
    if (!loaded_) return;
    DBGrid1->hide();
    DBGrid2->hide();
    efface_mouvement();
    // ajout makes cmdvalide_Click call createMovement. modif false lets txtlib_LostFocus run the
    // designation search.
    ctx_.state.nsv.ajout = true;
    ctx_.state.nsv.modif = false;
    Frmopt->hide();
    frmmaj->show();
    // With shownRef_ empty, any reference typed is looked up and fills the designation, price and
    // stock.
    shownRef_.clear();
    txtref->setFocus(Qt::OtherFocusReason);
}

void T_nsvges::CmdModifier_Click() {
    if (!loaded_ || shown_ == 0) return;  // no movement on screen
    ctx_.state.nsv.ajout = false;
    ctx_.state.nsv.modif = true;
    Frmopt->hide();
    frmmaj->show();
    // The reference stays the displayed one, so its lookup is skipped unless the user changes it.
    txteta->setFocus(Qt::OtherFocusReason);
}

void T_nsvges::cmdvalide_Click() {
    if (!loaded_) return;
    const mv::MovementInput in{txtref->text(),    txteta->text(), txtqte->text(),
                               txtpri->text(),    txtcom->text(), txtmemo->toPlainText(),
                               mskdatstk->value()};
    const QString today = text::todaySortKey();
    // Modification rewrites the row shown_, the movement displayed when Modifier was pressed.
    const mv::MovementSaved saved = ctx_.state.nsv.ajout
                                        ? mv::createMovement(db_, in, today)
                                        : mv::modifyMovement(db_, shown_, in, today);
    // A refusal keeps the update bar open and puts focus on the widget it names by object name.
    if (saved.refusal) {
        refuse(*saved.refusal);
        if (QWidget* w = findChild<QWidget*>(saved.refusal->focus))
            w->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Success takes the same path as Annuler: requery, back to browsing, last movement shown.
    cmdannule_Click();
}

void T_nsvges::cmdannule_Click() {
    if (!loaded_) return;
    // The requery picks up the row just written or deleted, and the flags are cleared before the
    // bars are switched back.
    list_->requery();
    ctx_.state.nsv.clear();
    ui::restoreNormalCursor();
    setBrowsing(true);
    // The view returns to the newest movement, not to the one just edited.
    if (!list_->empty()) list_->moveLast();
    affiche_mouvement();
}

void T_nsvges::CmdSupprime_Click() {
    if (!loaded_) return;
    // Deletion needs a displayed movement and a Yes. The list is refreshed in every case, refusal
    // or not.
    if (shown_ != 0 && ctx_.messages.ask(mv::msg::kConfirmDeletion, ui::Icon::Question)) {
        const mv::MovementSaved deleted = mv::deleteMovement(db_, shown_);
        if (deleted.refusal) refuse(*deleted.refusal);
    }
    cmdannule_Click();
}

bool T_nsvges::txtref_LostFocus() {
    if (!loaded_) return true;
    // Example: "ab12" becomes "AB12". If that equals shownRef_, nothing is looked up; an unknown
    // reference gets a message, the text the lookup returns, and held focus.
    txtref->setText(txtref->text().toUpper());
    if (txtref->text() == shownRef_) return true;
    const mv::ArticleLookup a = mv::lookupArticle(db_, txtref->text());
    if (!a.found) {
        ctx_.messages.inform(mv::msg::kUnknownReference);
        txtref->setText(a.txtref);
        return false;
    }
    txtlib->setText(a.txtlib);
    txtpri->setText(a.txtpri);
    Label6->setText(a.Label6);
    return true;
}

bool T_nsvges::txtlib_LostFocus() {
    if (!loaded_) return true;
    txtlib->setText(txtlib->text().toUpper());
    // The designation search runs only outside modification, and only when the reference holds the
    // search mark put there by Désignation.
    if (ctx_.state.nsv.modif || txtref->text() != mv::kSearchMark) return true;
    const ListQuery q = mv::articlesByDesignation(txtlib->text());
    if (DBGrid1->setQuery(db_.handle(), q.sql, q.params)) DBGrid1->show();
    return true;
}

void T_nsvges::DBGrid1_DblClick(int row) {
    const db::Record r = DBGrid1->queryModel()->record(row);
    const QString ref = r.text("art_ref");
    // While adding or modifying, a picked article fills the fields as a reference lookup would and
    // focus moves to the kind; otherwise its movement history opens.
    if (editing()) {
        txtref->setText(ref);
        txtlib->setText(r.text("art_li1"));
        txtpri->setText(text::format(r.number("art_dpa"), QStringLiteral("#####0.000")));
        Label6->setText(mv::msg::kStockLabel +
                        text::format(r.value("art_stk"), QStringLiteral("General Number")));
        Frmopt->hide();
        frmmaj->show();
        DBGrid1->hide();
        txteta->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Outside editing, the browse bar is shown again once the history has been asked for.
    affiche_historique(ref);
    setBrowsing(true);
    DBGrid1->hide();
}

void T_nsvges::affiche_historique(const QString& ref) {
    // An article without movements gets a message, and DBGrid2 stays hidden.
    if (!mv::hasMovements(db_, ref)) {
        ctx_.messages.inform(mv::msg::kNoMovement);
        return;
    }
    const ListQuery q = mv::history(ref);
    if (DBGrid2->setQuery(db_.handle(), q.sql, q.params)) DBGrid2->show();
}

void T_nsvges::DBGrid2_DblClick(int row) {
    // The row clicked, by its identity, whatever the list shows around it.
    const qint64 rowid = DBGrid2->queryModel()->record(row).value("rowid").toLongLong();
    DBGrid2->hide();
    efface_mouvement();
    // The movement may have been deleted since the history was loaded. The fields then stay
    // cleared with shown_ 0, so Modifier and Supprimer do nothing until another movement is shown.
    if (const auto v = mv::showMovement(db_, rowid))
        showFields(*v);
    else
        ctx_.messages.inform(mv::msg::kMovementGone);
}

// The reference reaches the article window through ref_visu. If that window is not registered, the
// value is cleared so it does not linger, and this window stays open; otherwise this window closes
// once the card opens.
void T_nsvges::Cmdvisart_Click() {
    ctx_.state.ref_visu = txtref->text();
    if (!ctx_.windows.isRegistered(kArticleWindow)) {
        ctx_.state.ref_visu.clear();
        ctx_.messages.inform(QStringLiteral("La fiche article n'est pas disponible."));
        return;
    }
    ctx_.windows.open(kArticleWindow);
    closeWindow();
}

}  // namespace borvex::stock
