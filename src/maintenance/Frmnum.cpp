/*
 * Drives the renumbering frame, from the menu choice to the placeholder write. The constructor
 * lays out the last-number and next-number boxes and registers a focus check on the next-number
 * box. menuChosen resolves the series from sel_param, reads its last number, asks the series'
 * question and fills the boxes. Leaving the next-number box runs Txtnum5_LostFocus, which pads,
 * checks and, once confirmed, writes. series_, folder_ and choice_ are set in menuChosen and read
 * again by that check.
 */
#include "maintenance/Frmnum.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"
#include "shell/menu_table.h"

namespace borvex::maintenance {

Frmnum::Frmnum(shell::AppContext& ctx, QWidget* parent)
    : MenuFrame(ctx, shell::frames::kRenumber, parent), focusChecks_(ctx.messages) {
    setWindowTitle(QStringLiteral("Changement de numérotation"));
    auto* Frame3 = new QGroupBox(QStringLiteral("Changement de numérotation"), this);
    Frame3->setObjectName("Frame3");
    auto* Label2 = new QLabel(QStringLiteral("Dernier N° utilisé :"), Frame3);
    Label2->setObjectName("Label2");
    auto* Label5 = new QLabel(QStringLiteral("Prochain N°  :"), Frame3);
    Label5->setObjectName("Label5");
    Label3 = new QLabel(Frame3);
    Label3->setObjectName("Label3");
    Label4 = new QLabel(Frame3);
    Label4->setObjectName("Label4");
    Txtnum4 = new QLineEdit(Frame3);
    Txtnum4->setObjectName("Txtnum4");
    // The last number is the database's, not the user's: the check reads it again anyway.
    Txtnum4->setReadOnly(true);
    Txtnum5 = new QLineEdit(Frame3);
    Txtnum5->setObjectName("Txtnum5");
    // Six characters, the width the check pads both numbers to.
    Txtnum5->setMaxLength(6);
    txtan = new QLineEdit(Frame3);
    txtan->setObjectName("txtan");
    // Holds the year read with the last number; Label3 shows a copy of it.
    txtan->hide();
    auto* grid = new QGridLayout(Frame3);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(Label3, 0, 1);
    grid->addWidget(Txtnum4, 0, 2);
    grid->addWidget(Label5, 1, 0);
    grid->addWidget(Label4, 1, 1);
    grid->addWidget(Txtnum5, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame3);
    // Tab from the next-number box lands on the read-only last-number box, so leaving Txtnum5 by
    // Tab also fires its focus check.
    setTabOrder(Txtnum5, Txtnum4);

    // Enter moves on to the next box of the tab order, which runs the check.
    connect(Txtnum5, &QLineEdit::returnPressed, this,
            [this] { Txtnum4->setFocus(Qt::TabFocusReason); });
    focusChecks_.add(Txtnum5, [this] { return Txtnum5_LostFocus(); });
}

// Returns false, after unloading the frame, when sel_param names no series or the user declines
// the series' question.
bool Frmnum::menuChosen() {
    series_ = seriesFor(ctx_.state.sel_param);
    if (!series_) {
        unloadSelf();
        return false;
    }
    // Taken once, so the year shown in Label4 and the year the check uses come from the same date.
    choice_ = today();
    folder_ = seriesFolder(ctx_.state, *series_);
    LastNumber last;
    {
        db::Database db = db::Database::open(folder_, series_->file);
        last = readLastNumber(db, *series_);
    }
    if (!ctx_.messages.ask(series_->question, ui::Icon::Exclamation)) {
        ctx_.messages.inform(kTraitementAbandonne, ui::Icon::None, kUtilitaires);
        unloadSelf();
        return false;
    }
    Txtnum4->setText(last.number);
    txtan->setText(last.year);
    Label3->setText(txtan->text());
    Label4->setText(choice_.toString(QStringLiteral("yyyy")));
    // The proposal is the last number's numeric value plus one, e.g. last "000041" gives "42"; it
    // gets its six-digit padding only in the check.
    Txtnum5->setText(QString::number(qint64(text::val(Txtnum4->text())) + 1));
    return true;
}

void Frmnum::shown() {
    Txtnum5->setFocus(Qt::OtherFocusReason);
    Txtnum5->selectAll();
}

// The frame is unloaded before the message, and an empty message shows nothing at all.
void Frmnum::finish(const QString& message, const QString& title) {
    unloadSelf();
    if (!message.isEmpty()) ctx_.messages.inform(message, ui::Icon::None, title);
}

bool Frmnum::Txtnum5_LostFocus() {
    // Returns at once when the frame is hidden or has no series, e.g. a focus change after the
    // frame was hidden for the write.
    if (!isVisible() || !series_) return true;
    const QString sixDigits = QStringLiteral("000000");
    Txtnum4->setText(text::format(Txtnum4->text(), sixDigits));
    Txtnum5->setText(text::format(Txtnum5->text(), sixDigits));
    const QString year = choice_.toString(QStringLiteral("yyyy"));
    // The last number goes in with the year kept in the hidden txtan box.
    NextCheck check = checkNextNumber({txtan->text(), Txtnum4->text()}, year, Txtnum5->text());
    if (check == NextCheck::Confirm) {
        if (!ctx_.messages.ask(kNumerotationOk, ui::Icon::Exclamation)) {
            // Declining the confirmation closes without any message.
            finish({}, {});
            return true;
        }
        // Hiding first makes isVisible() false, so a focus change during the write returns at the
        // guard above instead of checking again.
        hide();
        db::Database db = db::Database::open(folder_, series_->file);
        // The write's own outcome replaces the check's, so it decides which message follows.
        check = writePlaceholder(db, *series_, choice_, Txtnum5->text());
    }
    // Every result except Impossible ends with the "finished" message, including a check that
    // returned neither Confirm nor Impossible.
    if (check == NextCheck::Impossible)
        finish(kNumerotationImpossible, {});
    else
        finish(kTraitementTermine, kUtilitaires);
    return true;
}

}  // namespace borvex::maintenance
