/*
 * Builds a window with two frames: one recalculates non-tracked stock over a period, the other
 * generates inventory movements at a date. Only the frame matching mode_menu is shown: "C" for the
 * first, "I" for the second, and any other value shows neither. Leaving either period date box
 * runs dateLeft, which stores a period key that Recalcul needs. The recalculation uses the
 * database opened at construction, while the inventory generation gets rep_don and cod_inst. Every
 * path that finishes, and both Abandon buttons, ends in closeWindow.
 */
#include "nontracked/T_procalns.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "nontracked/inventory_movements.h"
#include "nontracked/nontracked_form.h"
#include "nontracked/nontracked_recalc.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/date_box.h"
#include "platform/ui/error_report.h"
#include "platform/ui/window_setup.h"

namespace borvex::stock {

using namespace form;

namespace {

// Makes a date box with the long display and an object name, shared by the three date boxes of the
// window.
ui::DateBox* dateBox(QWidget* parent, const char* name) {
    auto* d = new ui::DateBox(parent);
    d->setObjectName(name);
    d->setLongDisplay(true);
    return d;
}

}  // namespace

// Both period keys start unknown, so Recalcul refuses until each date box has been left with an
// accepted date.
T_procalns::T_procalns(shell::AppContext& ctx, QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      focusChecks_(ctx.messages),
      tri_deb_(recalc::kNoDateKey),
      tri_fin_(recalc::kNoDateKey) {
    setObjectName(QStringLiteral("T_procalns"));
    auto* page = new QVBoxLayout(this);

    Frame1 = group(this, "Frame1");
    auto* f1 = new QGridLayout(Frame1);
    f1->addWidget(
        label(Frame1, QStringLiteral("Recalcul des quantités en stock/article à partir :"),
              "Label1"),
        0, 0, 1, 4);
    // The four source labels take rows 1 to 4. The loop leaves row at 5 for the date boxes, then
    // row++ gives 6 for the buttons.
    const struct {
        const char* name;
        const char* text;
    } sources[] = {{"Label2", "- des entrées de stocks manuelles"},
                   {"Label3", "- des sorties de stocks manuelles"},
                   {"Label4", "- des lignes facturées"},
                   {"Label7", "- des lignes livrées non facturées"}};
    int row = 1;
    for (const auto& s : sources)
        f1->addWidget(label(Frame1, QString::fromUtf8(s.text), s.name), row++, 1, 1, 3);
    Mskdeb = dateBox(Frame1, "Mskdeb");
    Mskfin = dateBox(Frame1, "Mskfin");
    f1->addWidget(label(Frame1, QStringLiteral("depuis le : "), "Label5"), row, 0);
    f1->addWidget(Mskdeb, row, 1);
    f1->addWidget(label(Frame1, QStringLiteral("jusqu'au : "), "Label6"), row, 2);
    f1->addWidget(Mskfin, row++, 3);
    QPushButton* cmdcalcul = button(Frame1, "cmdcalcul", QStringLiteral("&Recalcul"));
    QPushButton* Cmdabandon = button(Frame1, "Cmdabandon", QStringLiteral("&Abandon"));
    auto* buttons1 = new QHBoxLayout;
    buttons1->addStretch();
    buttons1->addWidget(cmdcalcul);
    buttons1->addWidget(Cmdabandon);
    f1->addLayout(buttons1, row, 0, 1, 4);
    page->addWidget(Frame1);

    Frame2 = group(this, "Frame2");
    auto* f2 = new QGridLayout(Frame2);
    f2->addWidget(label(Frame2,
                        QStringLiteral("Nous allons générer les écritures d'inventaire en "
                                       "automatique à partir des fiches Articles"),
                        "Label8"),
                  0, 0, 1, 2);
    mskdatinv = dateBox(Frame2, "mskdatinv");
    f2->addWidget(label(Frame2, QStringLiteral("date inventaire"), "Label9"), 1, 0);
    f2->addWidget(mskdatinv, 1, 1);
    QPushButton* cmdval = button(Frame2, "cmdval", QStringLiteral("&Validation"));
    QPushButton* cmdabd = button(Frame2, "cmdabd", QStringLiteral("&Abandon"));
    auto* buttons2 = new QHBoxLayout;
    buttons2->addStretch();
    buttons2->addWidget(cmdval);
    buttons2->addWidget(cmdabd);
    f2->addLayout(buttons2, 2, 0, 1, 2);
    page->addWidget(Frame2);
    page->addStretch();

    // Only Frame1's controls get an explicit tab order; Frame2 keeps the default.
    setTabOrder(Mskdeb, Mskfin);
    setTabOrder(Mskfin, cmdcalcul);
    setTabOrder(cmdcalcul, Cmdabandon);

    // The lambdas read tri_deb_ and tri_fin_ through this, so the keys are updated on each
    // departure from the box, not when the button is clicked.
    focusChecks_.add(Mskdeb, [this] { return dateLeft(Mskdeb, tri_deb_, recalc::msg::kBadStart); });
    focusChecks_.add(Mskfin, [this] { return dateLeft(Mskfin, tri_fin_, recalc::msg::kBadEnd); });
    onClick(cmdcalcul, ctx_.messages, [this] { cmdcalcul_Click(); });
    onClick(Cmdabandon, ctx_.messages, [this] { closeWindow(); });
    onClick(cmdval, ctx_.messages, [this] { cmdval_Click(); });
    onClick(cmdabd, ctx_.messages, [this] { closeWindow(); });

    // Form_Load: the frame of the mode, then the main database.
    Frame1->setVisible(ctx_.state.mode_menu == QLatin1String("C"));
    Frame2->setVisible(ctx_.state.mode_menu == QLatin1String("I"));
    ui::init_fenetre(*this, QStringLiteral("Recalcul stock"));
    // loaded_ stays false if opening the database fails; guarded reports the error and loadFailed
    // then tells the caller.
    loaded_ = ui::guarded(ctx_.messages, [&] {
        db_ = db::Database::open(ctx_.state.rep_don, QStringLiteral("borvex.mdb"));
    });
    Mskdeb->setFocus();
}

bool T_procalns::dateLeft(ui::DateBox* box, QString& key, const QString& refusal) {
    // The key is reset before parsing, so a rejected date never leaves an earlier valid key
    // behind. For example, a good start date followed by a bad one makes Recalcul answer kNoDate.
    key = recalc::kNoDateKey;
    const auto typed = recalc::periodKey(box->value());
    if (!typed) {
        ctx_.messages.inform(refusal);
        return false;
    }
    key = *typed;
    return true;
}

void T_procalns::cmdcalcul_Click() {
    if (tri_deb_ == recalc::kNoDateKey || tri_fin_ == recalc::kNoDateKey) {
        ctx_.messages.inform(recalc::msg::kNoDate);
        return;
    }
    {
        ui::BusyCursor busy;
        ctx_.messages.inform(recalc::msg::kStarting);
        // A failure is reported with every stock as it was; the window stays for another try.
        if (!ui::guarded(ctx_.messages, [&] {
                recalc::recalculateNonTrackedStock(db_, ctx_.state.rep_don, tri_deb_, tri_fin_);
            }))
            return;
    }
    // The normal cursor is restored explicitly after the busy scope ends, before the closing
    // messages are shown.
    ui::restoreNormalCursor();
    ctx_.messages.inform(recalc::msg::kDone);
    closeWindow();
}

void T_procalns::cmdval_Click() {
    const QString dat_inv = mskdatinv->value();
    // A refused inventory date puts focus back on its box and leaves the window open for another
    // entry.
    if (const auto refusal = inventory::checkInventoryDate(dat_inv)) {
        ctx_.messages.inform(refusal->message);
        mskdatinv->setFocus();
        return;
    }
    // The cursor is restored before generation because the generation may ask questions through
    // the callback.
    ui::restoreNormalCursor();
    const inventory::InventoryResult r = inventory::generateInventoryMovements(
        ctx_.state.rep_don, ctx_.state.cod_inst, dat_inv,
        [&](const QString& question) { return ctx_.messages.ask(question, ui::Icon::Question); });
    // NoArticle returns without closing, while Declined and Generated close the window; Generated
    // also warns that a recalculation is now needed.
    switch (r.outcome) {
        case inventory::Outcome::NoArticle:
            ctx_.messages.inform(inventory::msg::kNoArticle);
            return;
        case inventory::Outcome::Declined:
            ctx_.messages.inform(inventory::msg::kDeclined);
            break;
        case inventory::Outcome::Generated:
            ctx_.messages.inform(inventory::msg::kDone);
            ctx_.messages.inform(inventory::msg::kRecalcNeeded);
            break;
    }
    closeWindow();
}

// If the registry holds this very window under its name, it is unloaded through the registry; any
// other instance only closes itself.
void T_procalns::closeWindow() {
    if (ctx_.windows.find(objectName()) == this)
        ctx_.windows.unload(objectName());
    else
        close();
}

}  // namespace borvex::stock
