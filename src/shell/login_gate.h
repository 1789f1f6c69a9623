#pragma once
// The log-in gate Tcsecret: asks for the password of CODGES.QRI before the main window. Other
// installations than KL and KF also accept the first-use code of the settings, which leads to
// the display of the installation code.

#include <QWidget>

#include "shell/app_context.h"
#include "shell/startup.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace borvex::shell {

class LoginGate {
public:
    enum class Result { Empty, FileCreated, WriteFailed, Refused, OpenMenu, FirstUse };

    LoginGate(AppState& state, const QString& firstUseCode) : s_(state), firstUse_(firstUseCode) {}

    // Its own data folder from CHEMIN.QH (rep_don is left alone), cod_inst from the profile.
    // Throws StartupError with the window's message.
    void load(const QString& programFolder);
    const QString& dataFolder() const { return dataFolder_; }

    Result check(const QString& typed);

private:
    AppState& s_;
    QString firstUse_;
    QString dataFolder_;
};

// Without its profile the gate does not load: the registry drops it after the message.
class Tcsecret : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    Tcsecret(AppContext& ctx, QWidget* parent = nullptr);
    bool loaded() const { return loaded_; }
    bool loadFailed() const override { return !loaded_; }
    void suite();  // Btok_Click

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openMainWindow();

    AppContext& ctx_;
    LoginGate gate_;
    bool loaded_ = false;
    QLineEdit* text1_;
    QLabel* codeLabel_;
    QLabel* code_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* cmdok_;
};

inline const QString kWrongPassword = QStringLiteral("Mot de passe incorrect");

}  // namespace borvex::shell
