#include "shell/login_gate.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/database.h"
#include "platform/os/path_file.h"
#include "platform/os/settings.h"
#include "platform/ui/window_setup.h"
#include "shell/password_file.h"
#include "shell/password_windows.h"
#include "shell/window_look.h"

namespace borvex::shell {

void LoginGate::load(const QString& programFolder) {
    s_.rep_prg = programFolder;
    const QString chemin = programFolder.trimmed() + QStringLiteral("\\CHEMIN.QH");
    if (!os::fileExists(os::findInFolder(programFolder.trimmed(), QStringLiteral("CHEMIN.QH"))))
        throw StartupError(QStringLiteral(" Le fichier > ") + chemin +
                           QStringLiteral(" n'existe pas "));
    const auto fail = [&](int number, const QString& text) {
        return StartupError(QStringLiteral(" err: ") + QString::number(number) +
                            QStringLiteral(" - ") + text + QStringLiteral(" - ") + chemin);
    };
    const std::optional<QString> line =
        os::readPathFile(programFolder.trimmed(), QStringLiteral("CHEMIN.QH"));
    if (!line || line->isEmpty()) throw fail(62, QStringLiteral("Fichier vide"));
    dataFolder_ = *line;
    try {
        db::Database db = db::Database::open(dataFolder_, QStringLiteral("borvex.mdb"));
        const auto row =
            db.selectOne(QStringLiteral("SELECT spe_cod FROM strspecif ORDER BY rowid"));
        if (!row)
            throw db::DbError(db::err::kNoCurrentRecord,
                              QStringLiteral("Aucun enregistrement en cours."));
        s_.cod_inst = row->text(QStringLiteral("spe_cod"));
    } catch (const db::DbError& e) {
        throw fail(e.number(), e.text());
    }
}

LoginGate::Result LoginGate::check(const QString& typed) {
    const QString entry = typed.trimmed();
    if (entry.isEmpty()) return Result::Empty;
    if (!passwordFileExists(s_.rep_prg))
        return savePassword(s_.rep_prg, entry) ? Result::FileCreated : Result::WriteFailed;
    // Here the whole of line 1, trimmed, is the password: a comma belongs to it.
    const QString stored = readPasswordLine(s_.rep_prg).value_or(QString()).trimmed();
    const bool right = !stored.isEmpty() && passwordMatches(stored, entry);
    if (right) upgradeStoredPassword(s_.rep_prg, entry);
    if (s_.cod_inst == QLatin1String("KL")) return right ? Result::OpenMenu : Result::Refused;
    if (s_.cod_inst == QLatin1String("KF")) {
        if (!right) return Result::Refused;
        s_.cod_acc = entry;
        return Result::OpenMenu;
    }
    const bool firstUse = !firstUse_.isEmpty() && entry == firstUse_;
    if (!right && !firstUse) return Result::Refused;
    s_.mot_ges = entry;
    return firstUse ? Result::FirstUse : Result::OpenMenu;
}

Tcsecret::Tcsecret(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), gate_(ctx.state, ctx.settings.codeSecoursAcces()) {
    setObjectName(QStringLiteral("Tcsecret"));
    paintBackground(this, QColor(128, 128, 255));

    text1_ = passwordBox(QStringLiteral("Text1"), this);
    codeLabel_ = namedLabel(QStringLiteral("Label1_1"), QStringLiteral("Code Spécifique :"), this);
    code_ = namedLabel(QStringLiteral("Label2"), QString(), this);
    ok_ = namedButton(QStringLiteral("Btok"), QStringLiteral("Suite"), this);
    cancel_ = namedButton(QStringLiteral("Btannuler"), QStringLiteral("Annuler"), this);
    cmdok_ = namedButton(QStringLiteral("Cmdok"), QStringLiteral("OK"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fieldFrame(
        QStringLiteral("Accès"), this,
        {{namedLabel(QStringLiteral("Label1_0"), QStringLiteral("Mot de passe: "), this), text1_},
         {codeLabel_, code_}}));
    layout->addLayout(buttonRow({ok_, cancel_, cmdok_}));
    // Shown only after the first-use password.
    codeLabel_->hide();
    code_->hide();
    cmdok_->hide();
    connect(ok_, &QPushButton::clicked, this, &Tcsecret::suite);
    connect(cancel_, &QPushButton::clicked, this, [] { QCoreApplication::quit(); });
    connect(cmdok_, &QPushButton::clicked, this, &Tcsecret::openMainWindow);
    ok_->setDefault(true);

    ui::init_fenetre(*this, QStringLiteral("Sécurité"), ui::kNormal);
    try {
        gate_.load(ctx_.state.rep_prg.isEmpty() ? ctx_.settings.programFolder()
                                                : ctx_.state.rep_prg);
        loaded_ = true;
    } catch (const StartupError& e) {
        ctx_.messages.inform(e.message());
    }
    text1_->setFocus();
}

void Tcsecret::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && ok_->isVisible()) {
        suite();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Tcsecret::suite() {
    if (!loaded_) return;
    switch (gate_.check(text1_->text())) {
        case LoginGate::Result::Empty:
            ctx_.messages.inform(kWrongPassword);
            text1_->setFocus();
            return;
        case LoginGate::Result::FileCreated:
            return;
        case LoginGate::Result::WriteFailed:
            ctx_.messages.inform(
                QStringLiteral("Le mot de passe n'a pas pu être enregistré dans le fichier %1.")
                    .arg(passwordFilePath(ctx_.state.rep_prg)),
                ui::Icon::Exclamation);
            return;
        case LoginGate::Result::Refused:
            refuseEntry(ctx_.messages, kWrongPassword);
            text1_->clear();
            text1_->setFocus();
            return;
        case LoginGate::Result::OpenMenu:
            openMainWindow();
            return;
        case LoginGate::Result::FirstUse:
            ctx_.messages.inform(QStringLiteral("Veuillez personnaliser votre mot de passe"));
            ok_->hide();
            cancel_->hide();
            codeLabel_->show();
            code_->setText(ctx_.state.cod_inst);
            code_->show();
            cmdok_->show();
            return;
    }
}

void Tcsecret::openMainWindow() {
    ctx_.windows.unload(QStringLiteral("Tcsecret"));
    ctx_.windows.open(QStringLiteral("Tmenu"));
}

}  // namespace borvex::shell
