#pragma once
// One program-wide instance per window. open = load when not loaded (the window's
// constructor is its load handler), then show; unload destroys it so that the next open
// loads it again. No window is modal.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace borvex::ui {

class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    void registerWindow(const QString& name, Factory factory);
    bool isRegistered(const QString& name) const;

    // Loads when needed; returns nullptr for an unregistered name. Does not show.
    QWidget* load(const QString& name);
    // load + show + raise.
    QWidget* open(const QString& name);
    void hide(const QString& name);
    void unload(const QString& name);
    bool isLoaded(const QString& name) const;
    QWidget* find(const QString& name) const;  // nullptr when not loaded
    QStringList loadedNames() const;
    void unloadAll();

private:
    QHash<QString, Factory> factories_;
    QHash<QString, QPointer<QWidget>> instances_;
};

}  // namespace borvex::ui
