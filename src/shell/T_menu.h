#pragma once
// The main window: start-up, dossier choice and log-in, the profile, the menu bar and the
// choice frame of invoicing. Closing it ends the program.

#include <QHash>
#include <QMainWindow>
#include <memory>

#include "shell/app_context.h"
#include "shell/menu_dispatch.h"
#include "shell/startup.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace borvex::shell {

class Tmenu : public QMainWindow {
    Q_OBJECT
public:
    Tmenu(AppContext& ctx, QString programFolder, QWidget* parent = nullptr);
    ~Tmenu() override;

    // The load handler: start-up up to the dossier choice, or up to the menu when there is no
    // dossier list. False when start-up failed; the user has seen why.
    bool start();
    bool started() const { return started_; }

    MenuDispatcher& dispatcher() { return *dispatcher_; }
    const Startup& startup() const { return *startup_; }

    // Runs a menu entry as its click would, then shows what changed.
    void choose(const QString& entryName);
    // Enables each entry from the installation, the log-in and the windows registered.
    void refreshMenus();

    // The companion programs are started through this (tests replace it).
    os::ProgramStarter starter;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    QWidget* buildCentral();
    void chooseDossier(int row);
    void controleAcces();
    bool lectureProfil();
    void syncChoiceFrame();

    AppContext& ctx_;
    QString programFolder_;
    std::unique_ptr<Startup> startup_;
    std::unique_ptr<MenuDispatcher> dispatcher_;
    bool started_ = false;

    QHash<QString, QAction*> actions_;  // every entry, submenus by their menu action
    QLabel* logo_ = nullptr;
    QGroupBox* gridBox_ = nullptr;
    QTableView* grid_ = nullptr;
    QStandardItemModel* gridModel_ = nullptr;
    QGroupBox* accessFrame_ = nullptr;
    QLineEdit* txtmot_ = nullptr;
    QGroupBox* choiceFrame_ = nullptr;
    QRadioButton* tracked_ = nullptr;
    QRadioButton* nonTracked_ = nullptr;
};

inline const QString kDesignCaption = QStringLiteral("BORVEX - LOGICIEL DE TRACABILITE");

}  // namespace borvex::shell
