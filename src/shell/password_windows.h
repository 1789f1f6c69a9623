#pragma once
// The management password windows (current password, then new password) and their twins
// worded for the manager code. Both pairs keep the one password of CODGES.QRI.

#include <QWidget>

#include "shell/app_context.h"

class QLineEdit;
class QPushButton;

namespace borvex::shell {

inline const QString kErrorTitle = QStringLiteral("Erreur");

// The box of a wrong entry: stop icon, titled "Erreur".
void refuseEntry(ui::MessageService& messages, const QString& text);

struct PasswordWording {
    QString currentWindow;
    QString currentCaption;
    QString currentLabel;
    QString emptyRefusal;
    QString wrongRefusal;
    QString newWindow;
    QString newCaption;
    QString newLabel;
    QString confirmLabel;
    QString saveRefusal;
    bool savesInstallationCode;  // a saved code becomes cod_inst until the program ends
};

const PasswordWording& managementWording();   // tcmodcs1 / Tcmodcs2
const PasswordWording& managerCodeWording();  // Tcodspe1 / Tcodspe2

// Asks for the password in force; a right entry opens the new-password window.
class CurrentPasswordWindow : public QWidget {
    Q_OBJECT
public:
    CurrentPasswordWindow(AppContext& ctx, const PasswordWording& wording,
                          QWidget* parent = nullptr);
    void suite();  // Btok_Click

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppContext& ctx_;
    const PasswordWording& w_;
    QLineEdit* text1_;
};

// Asks for the new password twice and saves it.
class NewPasswordWindow : public QWidget {
    Q_OBJECT
public:
    NewPasswordWindow(AppContext& ctx, const PasswordWording& wording, QWidget* parent = nullptr);
    void save();  // Btok_Click
    bool okIsDefault() const { return okDefault_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setOkDefault(bool on);

    AppContext& ctx_;
    const PasswordWording& w_;
    QLineEdit* text1_;
    QLineEdit* text2_;
    QPushButton* ok_;
    bool okDefault_ = false;
};

// Registers the four windows under their names.
void registerPasswordWindows(AppContext& ctx);

}  // namespace borvex::shell
