#include "platform/ui/window_registry.h"

#include <algorithm>

#include "platform/ui/bound_grid.h"
#include "platform/ui/error_report.h"
#include "platform/ui/window_setup.h"

namespace borvex::ui {

void WindowRegistry::registerWindow(const QString& name, Factory factory) {
    factories_.insert(name, std::move(factory));
}

bool WindowRegistry::isRegistered(const QString& name) const {
    return factories_.contains(name);
}

QStringList WindowRegistry::registeredNames() const {
    QStringList names = factories_.keys();
    std::sort(names.begin(), names.end());
    return names;
}

QWidget* WindowRegistry::load(const QString& name) {
    if (QWidget* loaded = find(name)) return loaded;
    const auto factory = factories_.constFind(name);
    if (factory == factories_.constEnd()) return nullptr;
    QWidget* window = nullptr;
    const auto build = [&] { window = (*factory)(); };
    if (reporter_) {
        if (!guarded(*reporter_, build)) return nullptr;
    } else {
        try {
            build();
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    if (!window) return nullptr;
    if (const auto* outcome = dynamic_cast<const LoadOutcome*>(window);
        outcome && outcome->loadFailed()) {
        // Already reported by the window. Deferred: queued work of its own may still name it.
        window->hide();
        window->deleteLater();
        return nullptr;
    }
    // Closing a window by its title bar unloads it, as "unload" does.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (window->objectName().isEmpty()) window->setObjectName(name);
    instances_.insert(name, window);
    return window;
}

QWidget* WindowRegistry::open(const QString& name) {
    QWidget* window = load(name);
    if (!window) return nullptr;
    // Placed once, at its first showing: afterwards it stays where the user moved it.
    static const char* const kPlaced = "borvexPlaced";
    if (!window->isVisible() && !window->property(kPlaced).toBool()) {
        placeOnScreen(*window);
        window->setProperty(kPlaced, true);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void WindowRegistry::hide(const QString& name) {
    if (QWidget* window = find(name)) window->hide();
}

bool WindowRegistry::unload(const QString& name) {
    QPointer<QWidget> window = find(name);
    if (!window) {
        instances_.remove(name);
        return true;
    }
    // As a close would: nothing typed in a grid is dropped without a word.
    if (!commitGrids(window)) {
        window->show();
        window->raise();
        window->activateWindow();
        return false;
    }
    instances_.remove(name);
    window->hide();
    // Deferred: unload is often asked from one of the window's own handlers.
    window->deleteLater();
    return true;
}

bool WindowRegistry::isLoaded(const QString& name) const {
    return find(name) != nullptr;
}

QWidget* WindowRegistry::find(const QString& name) const {
    const auto it = instances_.constFind(name);
    return it == instances_.constEnd() ? nullptr : it->data();
}

QStringList WindowRegistry::loadedNames() const {
    QStringList names;
    for (auto it = instances_.constBegin(); it != instances_.constEnd(); ++it)
        if (it.value()) names << it.key();
    names.sort();
    return names;
}

bool WindowRegistry::unloadAll() {
    bool all = true;
    for (const QString& name : instances_.keys()) all = unload(name) && all;
    return all;
}

}  // namespace borvex::ui
