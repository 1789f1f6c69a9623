#pragma once
// The record window: a list grid over the rows of one table (or one list of it), a frame of
// record fields shown while creating or modifying, and three alternating bands at the bottom:
// `Frmopt` (browse), `Frmmaj` (Valider/Annuler) and `Frame5` (Editer/Quitter of the list view).
//
// A window declares its table and key (RecordSpec), its grids and fields, and overrides a few
// hooks: show a row in the fields, the row to write, extra checks, list-dependent showing, the
// print row. The skeleton does the rest: browse, create, modify, delete, Valider's checks and
// messages, header sort, list view and list print.
//
// Its edit mode is its own: another window of the same family opening or cancelling never
// changes it. The family's program-wide pair mirrors it for the windows that read it.
//
// Every handler runs through act(): nothing runs on a window whose load failed (the registry
// never shows one), an edit under way in a grid is written or refused first, and failures go
// to the data error report. A refused Valider keeps the entry open as typed, the focus on the
// faulty box.

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/focus_checks.h"
#include "platform/ui/grid_setup.h"
#include "platform/ui/record_print.h"
#include "platform/ui/record_store.h"
#include "shell/app_context.h"

class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace borvex::shell {

// Installations KG and KD print lists on the current printer, without the print dialog.
bool listPrintWithoutDialog(const AppState& state);

class RecordWindow : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    enum class Mode { Browse, Create, Modify, ListView };

    ~RecordWindow() override;

    Mode mode() const { return mode_; }
    ui::RecordStore& store() { return *store_; }
    db::Database& database() { return db_; }
    bool loaded() const { return loaded_; }
    bool loadFailed() const override { return !loaded_; }

public slots:
    void first();
    void previous();
    void next();
    void last();
    void add();
    void modify();
    // A window whose record cycle differs (its own save, its cancel step, its deletion rule,
    // another use of Cmdvisu: the list view and its print, or a listing) overrides these.
    virtual void remove();
    virtual void validate();
    virtual void cancel();
    virtual void listView();
    void printList();
    void quitBrowse();
    void quitPrint();

protected:
    RecordWindow(AppContext& ctx, EditFlags& flags, const QString& name,
                 QWidget* parent = nullptr);

    // Set-up, from the subclass constructor (inside `load`).
    // Opens borvex.mdb of the data folder and the store of the window's rows.
    void openStore(ui::RecordSpec definition);
    ui::BoundGrid* addGrid(const QString& name, const QList<ui::GridColumn>& columns,
                       const ui::GridEditing& editing = {}, const QString& title = {});
    void setListGrid(ui::BoundGrid* grid) { listGrid_ = grid; }
    ui::BoundGrid* listGrid() const { return listGrid_; }
    QGridLayout* fieldsLayout() const { return fieldsLayout_; }
    QLineEdit* addLineEdit(const QString& name, int maxLength);
    QPushButton* addButton(const QString& name, const QString& caption);
    // Runs the constructor's body and the end of opening: the list, the last row, the browse
    // band. A failure is reported and the window marked as not loaded.
    void load(const std::function<void()>& setUp);

    // Runs a handler body: nothing when the window did not load; the grids' pending edits are
    // written first (a refusal stops the handler); failures are reported. True when the body
    // ran to its end.
    bool act(const std::function<void()>& body);
    // Writes the pending edits of every grid of the window; false at the first refusal.
    bool commitGrids();

    // A creation or modification under way is given up only once the user says so.
    void closeEvent(QCloseEvent* event) override;

    // Hooks.
    virtual void clearFields() = 0;                   // vide_xxx
    virtual void showRow(const db::Record& row) = 0;  // affiche_xxx (after clearFields)
    virtual db::Record rowToWrite() = 0;              // ecrit_xxx, key columns included
    virtual QStringList typedKey() const = 0;         // the key in the fields
    // Checks before the key look-up; shows its message and puts the focus back itself.
    virtual bool checkFields();
    virtual QWidget* keyBox(int index) const = 0;
    virtual QWidget* firstEditBox(bool creating) const;
    virtual void enterEdit(bool creating) {}  // list-dependent showing of Ajouter/Modifier
    virtual void enterBrowse() {}             // list-dependent showing of Annuler
    virtual void afterSave(bool created) {}   // e.g. the price push question
    // Whether `Cmdvisu` shows in a mode (the skeleton: while browsing only).
    virtual bool visuShown(Mode mode) const { return mode == Mode::Browse; }
    void updateVisu() { Cmdvisu->setVisible(visuShown(mode_)); }
    virtual QString existsMessage() const { return ui::msg::kCodeExiste; }
    virtual QString missingMessage() const { return ui::msg::kCodeInexistant; }
    // The list's key of a grid row (the code column of that grid).
    virtual QStringList gridKey(ui::BoundGrid* grid, const db::Record& row) const;
    // List view: the column the list is sorted by ("" keeps the current order).
    virtual QString listViewOrder();
    virtual ui::ListPrintLayout listPrintLayout() const;
    virtual QString printTitle() const { return windowTitle(); }
    virtual QVector<db::Record> rowsToPrint();
    // Double click on a list row: the list-dependent part before the row is opened.
    virtual void beforeModifyFromGrid(ui::BoundGrid* grid) {}
    // The key Supprimer deletes: the list grid's current row (nullopt: none). A window that
    // shows one record at a time deletes the record shown.
    virtual std::optional<QStringList> keyToRemove() const;

    // Reloads the list grid (unsorted) and the cursor.
    void showList();
    // The browse recordset, replaced by another query of the window's table (a window whose
    // navigation runs in another order); it stands before its first row. The navigation
    // buttons, Modifier and Supprimer are enabled while it holds rows.
    void openCursor(const db::CursorQuery& query);
    // A window with a frame of its own named "Frame5" gives the list band another name.
    void renameListBand(const QString& objectName) { Frame5->setObjectName(objectName); }
    // The grid shows the one row of the key.
    void showOnlyKey(ui::BoundGrid* grid, const QStringList& key);
    // Opens the row of a key for modification (double click path).
    void modifyKey(const QStringList& key);
    void connectDoubleClick(ui::BoundGrid* grid);
    void setMode(Mode mode);
    // The recordset the navigation runs over, and the display of its current row (the fields
    // emptied when there is none).
    db::Cursor& cursor() const { return *cursor_; }
    void showCurrent();
    void showFitted(const db::Record& row);
    void closeWindow();
    bool listPrintWithoutDialog() const;
    void refuse(const QString& text, QWidget* focus);

    AppContext& ctx_;
    EditFlags& flags_;
    db::Database db_;
    std::unique_ptr<ui::RecordStore> store_;
    ui::FocusChecks focusChecks_;

    QVBoxLayout* gridsLayout_ = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frmopt = nullptr;
    QGroupBox* Frmmaj = nullptr;
    QGroupBox* Frame5 = nullptr;
    QHBoxLayout* bandLayout_ = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* CmdPrecede = nullptr;
    QPushButton* CmdSuivant = nullptr;
    QPushButton* cmdLast = nullptr;
    QPushButton* CmdModifier = nullptr;
    QPushButton* CmdAjout = nullptr;
    QPushButton* CmdSupprime = nullptr;
    QPushButton* CmdQuitte = nullptr;
    QPushButton* cmdvalide = nullptr;
    QPushButton* cmdannule = nullptr;
    QPushButton* Cmdimp = nullptr;
    QPushButton* Cmdquit = nullptr;
    QPushButton* Cmdvisu = nullptr;

private:
    void refreshCursor();
    void goLast();
    void endEdit();
    QStringList gridColumns(ui::BoundGrid* grid) const;

    QGridLayout* fieldsLayout_ = nullptr;
    ui::BoundGrid* listGrid_ = nullptr;
    QHash<ui::BoundGrid*, QStringList> gridFields_;
    Mode mode_ = Mode::Browse;
    bool loaded_ = false;
    bool setFlags_ = false;
    QStringList originalKey_;
    // The current recordset: keys only, the current row read when it becomes current.
    std::unique_ptr<db::Cursor> cursor_;
};

}  // namespace borvex::shell
