#pragma once
// One program-wide instance per window. open = load when not loaded (the window's
// constructor is its load handler), then show; unload destroys it so that the next open
// loads it again. No window is modal.
//
// A window whose load fails is never shown half-built: it reports the failure itself (the data
// error report) and says so through LoadOutcome; the registry then destroys it and open() gives
// nullptr. What a window's constructor throws is reported here (see setReporter) and treated
// the same way.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace borvex::ui {

class MessageService;

// Implemented by the windows whose load may fail.
class LoadOutcome {
public:
    virtual bool loadFailed() const = 0;

protected:
    ~LoadOutcome() = default;
};

class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    void registerWindow(const QString& name, Factory factory);
    bool isRegistered(const QString& name) const;
    QStringList registeredNames() const;  // sorted

    // Where the failures a window's load throws are reported (none: they are dropped).
    void setReporter(MessageService* messages) { reporter_ = messages; }

    // Loads when needed; returns nullptr for an unregistered name or a failed load. Does not
    // show.
    QWidget* load(const QString& name);
    // load + show + raise.
    QWidget* open(const QString& name);
    void hide(const QString& name);
    // The edits under way in the window's grids are written first: when one is refused (its
    // message shown), the window stays loaded and shown, on the refused row, and false is
    // returned.
    bool unload(const QString& name);
    bool isLoaded(const QString& name) const;
    QWidget* find(const QString& name) const;  // nullptr when not loaded
    QStringList loadedNames() const;
    // Unloads every window; false when one of them stays for a refused grid row.
    bool unloadAll();

private:
    QHash<QString, Factory> factories_;
    QHash<QString, QPointer<QWidget>> instances_;
    MessageService* reporter_ = nullptr;
};

}  // namespace borvex::ui
