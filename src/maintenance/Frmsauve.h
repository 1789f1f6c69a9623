#pragma once
// "Sauvegarde sur disque amovible": the destination folder (preset from the removable drive of
// the settings, with a folder chooser) and "&Ok", which copies the dossier's databases there.

#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "maintenance/menu_frame.h"

namespace borvex::maintenance {

class Frmsauve : public MenuFrame {
    Q_OBJECT
public:
    explicit Frmsauve(shell::AppContext& ctx, QWidget* parent = nullptr);

    // The folder chooser (tests replace it): given the folder shown, returns the one chosen,
    // or "" when the user cancels.
    std::function<QString(const QString&)> chooseFolder;

protected:
    bool menuChosen() override;

private:
    void cmdoksauv_Click();
    void cmdchoix_Click();

    QLineEdit* txtdisk = nullptr;
    QPushButton* cmdchoix = nullptr;
    QPushButton* cmdoksauv = nullptr;
};

}  // namespace borvex::maintenance
