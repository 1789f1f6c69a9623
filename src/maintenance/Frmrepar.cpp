/*
 * Runs the repair-and-compact frame. menuChosen shows the backup advice and, only if the user
 * accepts, closes every other non-main window; either refusal unloads the frame. shown then lists
 * the databases, offers to remove planted objects, repairs and compacts the files under a busy
 * cursor, and reports the failures, adding any planted objects it could not remove.
 */
#include "maintenance/Frmrepar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

#include "maintenance/compaction.h"
#include "platform/ui/busy_cursor.h"
#include "shell/menu_table.h"

namespace borvex::maintenance {

Frmrepar::Frmrepar(shell::AppContext& ctx, QWidget* parent)
    : MenuFrame(ctx, shell::frames::kRepair, parent) {
    setWindowTitle(QStringLiteral("Réparation et compactage"));
    auto* label = new QLabel(kEnCours, this);
    label->setObjectName("Label1");
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    resize(420, 90);
}

bool Frmrepar::releaseConnections() {
    // First pass: each window except this frame and the main window is asked to close, and is
    // unloaded only if it accepts.
    for (const QString& name : ctx_.windows.loadedNames()) {
        // The main window holds no connection between its handlers, and closing it would end
        // the program.
        if (name == objectName() || qobject_cast<QMainWindow*>(ctx_.windows.find(name))) continue;
        // Closing runs the window's own close handling; a window that accepts goes for good.
        QWidget* w = ctx_.windows.find(name);
        if (w && w->close()) ctx_.windows.unload(name);
    }
    // Pending deferred deletions run now, so windows scheduled for deletion are destroyed before
    // the second pass reads the list again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList open;
    // Second pass: whatever is still loaded refused to close, and its names are listed one per
    // line.
    for (const QString& name : ctx_.windows.loadedNames())
        if (name != objectName() && !qobject_cast<QMainWindow*>(ctx_.windows.find(name)))
            open << name;
    if (open.isEmpty()) return true;
    ctx_.messages.inform(
        QStringLiteral("Ces fenêtres sont encore ouvertes ; fermez-les avant le recompactage :\n") +
            open.join('\n'),
        ui::Icon::Exclamation);
    return false;
}

bool Frmrepar::menuChosen() {
    // The || short-circuits, so no window is closed when the advice is declined.
    if (!ctx_.messages.ask(kConseilSauvegarde, ui::Icon::Question) || !releaseConnections()) {
        unloadSelf();
        return false;
    }
    return true;
}

void Frmrepar::shown() {
    const QVector<DatabaseFile> files = repairList(ctx_.state);
    QStringList notRemoved;
    const QVector<PlantedInFile> planted = plantedObjectsIn(files);
    // The question is asked only when planted objects were found; the files whose objects stayed
    // are added to the failures below.
    if (!planted.isEmpty() &&
        ctx_.messages.ask(plantedObjectsQuestion(planted), ui::Icon::Question))
        notRemoved = removePlantedObjects(planted);
    ctx_.messages.inform(kDebutRecompactage);
    CompactionReport report;
    {
        // The busy cursor covers only the repair of the files, not the questions before it.
        ui::BusyCursor busy;
        report = repairAll(files);
    }
    report.failures << notRemoved;
    // The frame goes before the report, so the report shows with the frame already closed.
    unloadSelf();
    ui::restoreNormalCursor();
    ctx_.messages.inform(report.message(),
                         report.failures.isEmpty() ? ui::Icon::None : ui::Icon::Exclamation);
}

}  // namespace borvex::maintenance
