#pragma once
// "Sauvegarde sur disque amovible": the destination folder (preset from the removable drive of
// the settings, with a folder chooser) and "&Ok", which copies the dossier's databases there.

#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "maintenance/menu_frame.h"

namespace borvex::maintenance {

class Frmsauve : public MenuFrame {
    Q_OBJECT
public:
    explicit Frmsauve(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~Frmsauve() override;

    // The folder chooser, a window of its own that blocks nothing; it goes with the frame.
    QFileDialog* chooser() const { return chooser_; }

protected:
    bool menuChosen() override;

private:
    void cmdoksauv_Click();
    void cmdchoix_Click();

    QPointer<QFileDialog> chooser_;
    QLineEdit* txtdisk = nullptr;
    QPushButton* cmdchoix = nullptr;
    QPushButton* cmdoksauv = nullptr;
};

}  // namespace borvex::maintenance
