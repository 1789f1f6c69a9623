#include "shell/password_windows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/os/settings.h"
#include "platform/ui/window_setup.h"
#include "shell/password_file.h"
#include "shell/window_look.h"

namespace borvex::shell {

namespace {

bool isEnter(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

}  // namespace

void refuseEntry(ui::MessageService& messages, const QString& text) {
    messages.inform(text, ui::Icon::Critical, kErrorTitle);
}

const PasswordWording& managementWording() {
    static const PasswordWording w{
        QStringLiteral("tcmodcs1"),
        QStringLiteral("Accès à la modification du mot de passe"),
        QStringLiteral("Actuel mot de passe:"),
        QStringLiteral("Mot de passe incorrect"),
        QStringLiteral("Mot de passe incorrect"),
        QStringLiteral("Tcmodcs2"),
        QStringLiteral("Enregistrement d'un nouveau mot de passe"),
        QStringLiteral("Nouveau mot de passe:"),
        QStringLiteral("Confirmer le mot de passe:"),
        QStringLiteral("Mot de passe incorrect"),
        false,
    };
    return w;
}

const PasswordWording& managerCodeWording() {
    static const PasswordWording w{
        QStringLiteral("Tcodspe1"),
        QStringLiteral("Accès à la modification du code gestionnaire"),
        QStringLiteral("Actuel code gestionnaire"),
        QStringLiteral("Code gestionnaire incorrect"),
        QStringLiteral("Code gestionnaire incorrect"),
        QStringLiteral("Tcodspe2"),
        QStringLiteral("Enregistrement d'un nouveau code gestionnaire"),
        QStringLiteral("Nouveau code gestionnaire"),
        QStringLiteral("Confirmer le code  gestionnaire"),
        QStringLiteral("Code gestionnaire incorrect"),
        true,
    };
    return w;
}

CurrentPasswordWindow::CurrentPasswordWindow(AppContext& ctx, const PasswordWording& wording,
                                             QWidget* parent)
    : QWidget(parent), ctx_(ctx), w_(wording) {
    setObjectName(w_.currentWindow);
    paintBackground(this, QColor(128, 128, 255));
    text1_ = passwordBox(QStringLiteral("Text1"), this);
    auto* ok = namedButton(QStringLiteral("Btok"), QStringLiteral("Suite"), this);
    auto* cancel = namedButton(QStringLiteral("Btannuler"), QStringLiteral("Annuler"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        fieldFrame(QStringLiteral("Sécurité"), this,
                   {{namedLabel(QStringLiteral("Label1"), w_.currentLabel, this), text1_}}));
    layout->addLayout(buttonRow({ok, cancel}));
    setTabOrder(text1_, ok);
    setTabOrder(ok, cancel);
    connect(ok, &QPushButton::clicked, this, &CurrentPasswordWindow::suite);
    connect(cancel, &QPushButton::clicked, this, [this] { ctx_.windows.unload(w_.currentWindow); });
    ok->setDefault(true);

    ui::init_fenetre(*this, w_.currentCaption, ui::kNormal);
    text1_->clear();
    text1_->setFocus();
    if (!passwordFileExists(ctx_.state.rep_prg)) {
        // No password file yet: the built-in password is in force and passes at once.
        ctx_.state.mot_ges = ctx_.settings.motDePasseGestion();
        text1_->setText(ctx_.state.mot_ges);
        QTimer::singleShot(0, this, &CurrentPasswordWindow::suite);
    } else if (const auto line = readPasswordLine(ctx_.state.rep_prg)) {
        ctx_.state.mot_ges = passwordBeforeComma(*line);
    }
}

// Enter anywhere in the window (the field passes it on) runs Suite, the default button.
void CurrentPasswordWindow::keyPressEvent(QKeyEvent* event) {
    if (isEnter(event)) {
        suite();  // Suite is the default button
        return;
    }
    QWidget::keyPressEvent(event);
}

void CurrentPasswordWindow::suite() {
    const QString entry = text1_->text().trimmed();
    if (entry.isEmpty()) {
        ctx_.messages.inform(w_.emptyRefusal);  // no icon, the application's title
        text1_->setFocus();
        return;
    }
    if (!passwordMatches(ctx_.state.mot_ges, entry)) {
        refuseEntry(ctx_.messages, w_.wrongRefusal);
        text1_->setFocus();
        return;
    }
    upgradeStoredPassword(ctx_.state.rep_prg, entry);
    ctx_.windows.open(w_.newWindow);
    ctx_.windows.unload(w_.currentWindow);
}

NewPasswordWindow::NewPasswordWindow(AppContext& ctx, const PasswordWording& wording,
                                     QWidget* parent)
    : QWidget(parent), ctx_(ctx), w_(wording) {
    setObjectName(w_.newWindow);
    paintBackground(this, QColor(192, 192, 192));
    text1_ = passwordBox(QStringLiteral("Text1"), this);
    text2_ = passwordBox(QStringLiteral("Text2"), this, false);
    ok_ = namedButton(QStringLiteral("Btok"), QStringLiteral("OK"), this);
    auto* cancel = namedButton(QStringLiteral("Btannuler"), QStringLiteral("Annuler"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        fieldFrame(QStringLiteral("Sécurité"), this,
                   {{namedLabel(QStringLiteral("Label1"), w_.newLabel, this), text1_},
                    {namedLabel(QStringLiteral("Label2"), w_.confirmLabel, this), text2_}}));
    layout->addLayout(buttonRow({ok_, cancel}));
    setTabOrder(text1_, text2_);
    setTabOrder(text2_, ok_);
    setTabOrder(ok_, cancel);
    connect(ok_, &QPushButton::clicked, this, &NewPasswordWindow::save);
    connect(cancel, &QPushButton::clicked, this, [this] { ctx_.windows.unload(w_.newWindow); });
    connect(text2_, &QLineEdit::textChanged, this, [this] { setOkDefault(true); });
    text1_->installEventFilter(this);
    text2_->installEventFilter(this);

    ui::init_fenetre(*this, w_.newCaption, ui::kNormal);
    text1_->setFocus();
}

void NewPasswordWindow::setOkDefault(bool on) {
    okDefault_ = on;
    ok_->setDefault(on);
}

// Enter goes to OK while it is the default button; otherwise, in the first field, to the
// confirmation. Any key in the first field takes the default away from OK.
bool NewPasswordWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (isEnter(key)) {
        if (okDefault_) {
            save();
        } else if (watched == text1_) {
            text2_->setFocus();
        }
        return true;
    }
    if (watched == text1_) setOkDefault(false);
    return QWidget::eventFilter(watched, event);
}

void NewPasswordWindow::save() {
    const QString first = text1_->text().trimmed();
    const QString second = text2_->text().trimmed();
    if (first.isEmpty() || first != second) {
        refuseEntry(ctx_.messages, w_.saveRefusal);
        text1_->clear();
        text2_->clear();
        text1_->setFocus();
        return;
    }
    const std::optional<QString> stored = savePassword(ctx_.state.rep_prg, first);
    if (!stored) {
        ctx_.messages.inform(
            QStringLiteral("Le nouveau mot de passe n'a pas pu être enregistré dans le fichier %1.")
                .arg(passwordFilePath(ctx_.state.rep_prg)),
            ui::Icon::Exclamation);
        return;
    }
    // Only a code actually saved takes effect. The manager code also becomes the
    // installation code for this run; the profile in the database keeps its own.
    ctx_.state.mot_ges = *stored;
    if (w_.savesInstallationCode) ctx_.state.cod_inst = first;
    ctx_.windows.unload(w_.newWindow);
}

void registerPasswordWindows(AppContext& ctx) {
    for (const PasswordWording* w : {&managementWording(), &managerCodeWording()}) {
        ctx.windows.registerWindow(w->currentWindow,
                                   [&ctx, w] { return new CurrentPasswordWindow(ctx, *w); });
        ctx.windows.registerWindow(w->newWindow,
                                   [&ctx, w] { return new NewPasswordWindow(ctx, *w); });
    }
}

}  // namespace borvex::shell
