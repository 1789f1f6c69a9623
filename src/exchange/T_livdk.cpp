/*
 * Delivery-note window on NoteWindow in Export use. Its ending writes the work file as the
 * exchange file named after the first note's number, then offers a copy to the removable drive and
 * a mail. Choosing mail stores the file name in the shared state fic_exbl and shows the send panel
 * Frame1; its button shows the mail in Frame3 and sends it. Each write, copy and send goes through
 * untilDone, so a failure can be retried or given up.
 */
#include "exchange/T_livdk.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "exchange/exchange_files.h"
#include "exchange/note_mail.h"
#include "platform/os/settings.h"
#include "platform/ui/busy_cursor.h"

namespace borvex::exchange {

namespace {

// The question added after a failed write or copy.
const QString kTryAgain = QStringLiteral("Recommencer ?");

}  // namespace

T_livdk::T_livdk(shell::AppContext& ctx, QWidget* parent)
    : NoteWindow(ctx,
                 {QStringLiteral("T_livdk"), QStringLiteral("Intégration Bon Livraison"),
                  QStringLiteral("tripro.mdb"),
                  QStringLiteral("Saisir le N° de Bon Livraison à intégrer "),
                  QStringLiteral("Fin d'intégration BL")},
                 NoteUse::Export, parent) {
    Frame1 = frame("Frame1", QString(), this);
    auto* send = new QHBoxLayout(Frame1);
    send->addWidget(label("Label1",
                          "Nous allons lancer l'extraction automatique des fichiers qui va être "
                          "envoyée via Internet",
                          Frame1),
                    1);
    cmdextract = button("cmdextract", "&Extraire et envoyer", Frame1);
    cmdextract->setToolTip(QStringLiteral("Envoyer le Mail"));
    QPushButton* Cmdquitte = button("Cmdquitte", "&Quitter", Frame1);
    send->addWidget(cmdextract);
    send->addWidget(Cmdquitte);
    layout_->addWidget(Frame1);

    // Six read-only boxes, Text1 to Text6. The first five are captioned in rows 0 to 4, and the
    // sixth sits beside "Envoyer" as a count followed by "fois".
    Frame3 = frame("Frame3", QString(), this);
    auto* mail = new QGridLayout(Frame3);
    const QStringList captions{"De : ", "à :", "Sujet :", "Message :", "Envoyer"};
    for (int i = 0; i < 6; ++i) {
        QLineEdit* t = box(QStringLiteral("Text%1").arg(i + 1), 0, Frame3);
        t->setReadOnly(true);
        if (i < 5) {
            mail->addWidget(label(QString(), captions[i], Frame3), i, 0);
            mail->addWidget(t, i, 1);
        } else {
            t->setMaximumWidth(40);
            mail->addWidget(t, 4, 2);
            mail->addWidget(label(QString(), "fois", Frame3), 4, 3);
        }
    }
    auto* Check1 = new QCheckBox(QStringLiteral("Pièce jointe"), Frame3);
    Check1->setObjectName(QStringLiteral("Check1"));
    mail->addWidget(Check1, 5, 1);
    layout_->addWidget(Frame3);
    Frame1->hide();
    Frame3->hide();

    onClick(cmdextract, [this] { cmdextract_Click(); });
    onClick(Cmdquitte, [this] { closeWindow(); });
    // The exchange folder is read before the notes are opened.
    load([this] {
        exchangeFolder_ = readExchangeFolder(ctx_.settings.programFolder());
        openNotes();
    });
}

// Each attempt runs under a busy cursor and returns an empty string on success. Otherwise its
// failure text and the question are asked, and a no returns false.
template <class Attempt>
bool T_livdk::untilDone(Attempt attempt, const QString& again) {
    for (;;) {
        QString failure;
        {
            ui::BusyCursor busy;
            failure = attempt();
        }
        if (failure.isEmpty()) return true;
        if (!ctx_.messages.ask(failure + QStringLiteral("\n\n") + again, ui::Icon::Exclamation))
            return false;
    }
}

void T_livdk::Cmdfin_Click() {
    const QString number = firstNumber();
    ctx_.messages.inform(savingMessage(exchangeFolder_ + exchangeFileName(number)));
    // Without the exchange file there is nothing to copy or send: the ending stops there and
    // "Fin d'intégration BL" can be pressed again.
    if (!untilDone([&] { return writeExchangeFile(workPath(), exchangeFolder_, number).message; },
                   kTryAgain))
        return;
    if (ctx_.messages.ask(QStringLiteral("Enregistrement du fichier sur disquette ? "))) {
        ctx_.messages.inform(QStringLiteral("Veuillez mettre la disquette dans le lecteur"));
        // The copy's outcome is not checked: whether it is done or given up, the ending goes on to
        // the mail question.
        untilDone(
            [&] {
                return copyToRemovableDrive(workPath(), ctx_.settings.removableDrive()).message;
            },
            kTryAgain);
    }
    if (ctx_.messages.ask(QStringLiteral("Envoi du fichier par internet ? "))) {
        // fic_exbl carries the file name to cmdextract_Click, which reads it back from the shared
        // state.
        ctx_.state.fic_exbl = exchangeFileName(number);
        Frame1->show();
        Frame3->hide();
    } else {
        closeWindow();
    }
}

// The button stays disabled while the mail is prepared and sent. It is enabled again only when the
// user gives up, since a successful send closes the window.
void T_livdk::cmdextract_Click() {
    Frame3->show();
    cmdextract->setEnabled(false);
    const QString fic = ctx_.state.fic_exbl;
    std::optional<MailAccount> account;
    // When mail.mdb cannot be opened or read, account stays empty and the boxes stay blank.
    try {
        db::Database mail = db::Database::open(ctx_.state.rep_don, QStringLiteral("mail.mdb"));
        account = readMailAccount(mail);
    } catch (const db::DbError&) {
        // sendNoteMail says why.
    }
    if (account) {
        const os::MailMessage m = noteMail(*account, exchangeFolder_, fic);
        // The values fill Text1 to Text6 in order; the last one is the send count.
        const QStringList shown{m.sender, m.recipient, m.subject, m.body, m.attachmentPath, "1"};
        for (int i = 0; i < shown.size(); ++i)
            findChild<QLineEdit*>(QStringLiteral("Text%1").arg(i + 1))->setText(shown[i]);
    }
    if (untilDone(
            [&] {
                return sendNoteMail(ctx_.settings, ctx_.state.rep_don, exchangeFolder_, fic).error;
            },
            QStringLiteral("Recommencer l'envoi ?"))) {
        closeWindow();
        return;
    }
    cmdextract->setEnabled(true);
}

}  // namespace borvex::exchange
