#include "shell/menu_dispatch.h"

#include "platform/ui/message_service.h"
#include "platform/ui/window_registry.h"
#include "shell/print_opening.h"

namespace borvex::shell {

namespace {

bool parentIs(const MenuEntry& e, const QString& parent) {
    for (const MenuEntry* p = &e; p; p = findEntry(p->parent))
        if (p->name == parent) return true;
    return false;
}

}  // namespace

bool installationEnables(const QString& entryName, const QString& codInst) {
    if (entryName == QLatin1String("mnu1_fic_anc"))
        return codInst == QLatin1String("KB") || codInst == QLatin1String("KJ");
    if (entryName == QLatin1String("mnu1_fic_art_gen")) return codInst == QLatin1String("KB");
    if (entryName == QLatin1String("mnu_div_vir")) return codInst == QLatin1String("KA");
    return true;
}

MenuDispatcher::MenuDispatcher(AppContext& ctx, Hooks hooks)
    : ctx_(ctx), hooks_(std::move(hooks)) {}

bool MenuDispatcher::usesChoiceFrame() const {
    return ctx_.state.cod_inst == QLatin1String("KL") || ctx_.state.cod_inst == QLatin1String("KE");
}

bool MenuDispatcher::gatePasses(const MenuEntry& e) const {
    const AppState& s = ctx_.state;
    switch (e.gate) {
        case Gate::Everyone:
            return true;
        case Gate::Installations:
            return e.installations.contains(s.cod_inst);  // exact, case kept
        case Gate::UserFolderKR:
            return isUserFolderKR(s);
    }
    return false;
}

// The reprint window of the installation; `barcode` is asked only where the question is.
QString MenuDispatcher::reprintWindow(const std::function<bool()>& barcode) const {
    const QString& inst = ctx_.state.cod_inst;
    if (inst == QLatin1String("KD")) return QStringLiteral("T_docedt3");
    if (inst == QLatin1String("KB") || inst == QLatin1String("KJ") || barcode())
        return QStringLiteral("T_docbarre");
    return inst == QLatin1String("KF") ? QStringLiteral("T_docedt") : QStringLiteral("T_docedt2");
}

QStringList MenuDispatcher::reprintWindows() const {
    QStringList windows{reprintWindow([] { return true; }), reprintWindow([] { return false; })};
    windows.removeDuplicates();
    return windows;
}

QStringList MenuDispatcher::reachableWindows(const MenuEntry& e) const {
    switch (e.kind) {
        case EntryKind::Open:
            return gatePasses(e) ? QStringList{e.window} : QStringList{};
        case EntryKind::InvoiceEntry:
            return usesChoiceFrame() ? QStringList{"T_veldanor", "T_gestion"}
                                     : QStringList{e.window};
        case EntryKind::InvoiceReprint:
            return usesChoiceFrame() ? QStringList{"T_docedt2", "T_docbarre"} : reprintWindows();
        case EntryKind::DeliveryReprint:
            return reprintWindows();
        case EntryKind::ConsignmentReprint:
            return {"T_docbarre", "T_docedt"};
        case EntryKind::Submenu:
        case EntryKind::Nothing:
        case EntryKind::Quit:
        case EntryKind::Companion:
            return {};
    }
    return {};
}

bool MenuDispatcher::isEnabled(const MenuEntry& e) const {
    if (!loggedIn_) {
        for (const QString& top : loginGatedMenus())
            if (parentIs(e, top)) return false;
    }
    for (const MenuEntry* p = &e; p; p = findEntry(p->parent))
        if (!installationEnables(p->name, ctx_.state.cod_inst)) return false;
    for (const QString& w : reachableWindows(e))
        if (!ctx_.windows.isRegistered(w)) return false;
    return true;
}

bool MenuDispatcher::isEnabled(const QString& name) const {
    const MenuEntry* e = findEntry(name);
    return e && isEnabled(*e);
}

void MenuDispatcher::applySelectors(const MenuEntry& e) {
    for (const auto& [field, value] : e.selectors) ctx_.state.*field = value;
}

void MenuDispatcher::choose(const QString& name) {
    const MenuEntry* found = findEntry(name);
    if (!found || !isEnabled(*found)) return;
    const MenuEntry& e = *found;
    switch (e.kind) {
        case EntryKind::Submenu:
        case EntryKind::Nothing:
            return;
        case EntryKind::Quit:
            if (hooks_.quit) hooks_.quit();
            return;
        case EntryKind::Open:
        case EntryKind::Companion:
            if (!gatePasses(e)) {
                if (!e.refusal.isEmpty()) ctx_.messages.inform(e.refusal);
                return;
            }
            applySelectors(e);
            if (e.kind == EntryKind::Companion)
                startCompanion(e);
            else
                ctx_.windows.open(e.window);
            return;
        case EntryKind::InvoiceEntry:
        case EntryKind::InvoiceReprint:
            applySelectors(e);
            if (usesChoiceFrame())
                choiceFrame_ = true;
            else if (e.kind == EntryKind::InvoiceEntry)
                ctx_.windows.open(e.window);
            else
                reprintChoice();
            return;
        case EntryKind::DeliveryReprint:
            applySelectors(e);
            reprintChoice();
            return;
        case EntryKind::ConsignmentReprint:
            applySelectors(e);
            ctx_.windows.open(ctx_.messages.ask(kAskBarcode) ? "T_docbarre" : "T_docedt");
            return;
    }
}

// Print windows are only loaded: they show themselves when they load.
void MenuDispatcher::reprintChoice() {
    ctx_.windows.load(reprintWindow([this] { return ctx_.messages.ask(kAskBarcode); }));
}

void MenuDispatcher::choiceOk() {
    choiceFrame_ = false;
    AppState& s = ctx_.state;
    if (nonTracked_) {
        if (s.mode_menu == QLatin1String("F"))
            ctx_.windows.open("T_veldanor");
        else if (s.mode_menu == QLatin1String("R"))
            loadPrintWindow(ctx_, "T_docedt2", PrintOrigin::nonTrackedDocuments());
    } else {
        if (s.mode_menu == QLatin1String("F"))
            ctx_.windows.open("T_gestion");
        else if (s.mode_menu == QLatin1String("R"))
            ctx_.windows.load(ctx_.messages.ask(kAskBarcode) ? "T_docbarre" : "T_docedt2");
    }
}

void MenuDispatcher::startCompanion(const MenuEntry& e) {
    // etiq.exe takes the program folder as it is; the other two take it trimmed.
    const bool etiq = e.window == os::kEtiq;
    const QString folder = etiq ? ctx_.state.rep_prg : ctx_.state.rep_prg.trimmed();
    os::startCompanion(folder, e.window, ctx_.messages,
                       hooks_.starter ? hooks_.starter : os::detachedStarter());
}

}  // namespace borvex::shell
