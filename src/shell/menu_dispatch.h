#pragma once
// What a menu entry does when chosen: the gate by installation or access code, the selectors,
// the window opened, the reprint choice, the choice frame of invoicing and the companion
// programs. No widgets here: the main window calls it and shows what it says.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/os/companions.h"
#include "shell/app_context.h"
#include "shell/menu_table.h"

namespace borvex::shell {

class MenuDispatcher {
public:
    struct Hooks {
        std::function<void()> quit;  // closes the main window
        // Starts a companion program (tests replace it); empty: started detached.
        os::ProgramStarter starter;
    };

    MenuDispatcher(AppContext& ctx, Hooks hooks);

    // Runs the entry `name` (its click handler).
    void choose(const QString& name);

    // Whether an entry can be chosen: the log-in has been passed for the top menus, the
    // installation opens it, and every window it may open for this installation exists.
    bool isEnabled(const MenuEntry& entry) const;
    bool isEnabled(const QString& name) const;
    void setLoggedIn(bool on) { loggedIn_ = on; }
    bool loggedIn() const { return loggedIn_; }

    // Windows the entry may open for the current installation and codes.
    QStringList reachableWindows(const MenuEntry& entry) const;

    // The choice frame "VELDANOR DIFFUSION".
    bool choiceFrameShown() const { return choiceFrame_; }
    bool nonTrackedChosen() const { return nonTracked_; }
    void setNonTrackedChosen(bool on) { nonTracked_ = on; }
    void choiceOk();
    void choiceAbandon() { choiceFrame_ = false; }

private:
    bool gatePasses(const MenuEntry& e) const;
    void applySelectors(const MenuEntry& e);
    void reprintChoice();
    void startCompanion(const MenuEntry& e);
    QString reprintWindow(const std::function<bool()>& barcode) const;
    QStringList reprintWindows() const;
    bool usesChoiceFrame() const;

    AppContext& ctx_;
    Hooks hooks_;
    bool loggedIn_ = true;
    bool choiceFrame_ = false;
    bool nonTracked_ = false;  // "Factures Produits Suivis" selected at first
};

// The design state of the entries that the profile reading adapts to the installation:
// "a&Ncillaires" (KB, KJ), "&Gencode" (KB), the virtual traceability submenu (KA).
bool installationEnables(const QString& entryName, const QString& codInst);

}  // namespace borvex::shell
