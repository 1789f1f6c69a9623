#pragma once
// The main menu as data: every entry with its caption, its place in the tree, the selectors it
// sets and the window it opens. The main window builds its menu bar from this table and the
// dispatcher runs an entry from it, so a module only has to register its window.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "shell/app_state.h"

namespace borvex::shell {

enum class EntryKind {
    Submenu,             // only opens its submenu
    Open,                // sets its selectors, opens `window`
    Nothing,             // can be chosen, has no effect
    Quit,                // closes the main window, which ends the program
    InvoiceEntry,        // KL/KE: the choice frame; others: opens `window`
    InvoiceReprint,      // KL/KE: the choice frame; others: the reprint choice
    DeliveryReprint,     // the reprint choice
    ConsignmentReprint,  // asks "Edition Code Barre? ": Yes T_docbarre, No T_docedt
    Companion,           // starts the companion program `window` (a file of the program folder)
};

// Who may use an entry; the others get `refusal` (or nothing when it is empty).
enum class Gate {
    Everyone,
    Installations,  // cod_inst is one of `installations`
    UserFolderKR,   // installation KA, access code KR and a user code set
};

using Selector = std::pair<QString AppState::*, QString>;

struct MenuEntry {
    QString name;     // objectName of the action / menu
    QString caption;  // with "&" for the access key
    QString parent;   // enclosing menu; empty for a top-level menu
    EntryKind kind = EntryKind::Nothing;
    QString window;  // window to open (registry name) or companion program file name
    std::vector<Selector> selectors;  // set in this order before the window opens
    Gate gate = Gate::Everyone;
    QStringList installations;
    QString refusal;
};

// The whole tree in display order.
const std::vector<MenuEntry>& menuTable();
const MenuEntry* findEntry(const QString& name);

// The eight top menus that stay disabled until the log-in succeeds.
const QStringList& loginGatedMenus();

// Windows of the main window's own frames (backup, renumbering, repair, depot-family update):
// registered by the maintenance module under these names.
namespace frames {
inline const QString kBackup = QStringLiteral("Frmsauve");
inline const QString kRenumber = QStringLiteral("Frmnum");
inline const QString kRepair = QStringLiteral("Frmrepar");
inline const QString kDepotFamily = QStringLiteral("Frmfamd");
}  // namespace frames

// Refusal texts.
inline const QString kImpossible = QStringLiteral("Choix impossible pour vous");
inline const QString kNotAvailable = QStringLiteral("Ce choix n'est pas disponible pour vous");
inline const QString kConsultKalmo = QStringLiteral("Veuillez consulter Kalmo Service pour info");
inline const QString kAskBarcode = QStringLiteral("Edition Code Barre? ");

}  // namespace borvex::shell
