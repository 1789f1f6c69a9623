#pragma once
// What the report windows share: their load outcome, the databases they open (a missing
// optional file is reported once and the window goes on without it), the controls they are
// built of, their pickers' grids, and the label-file export they offer.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/db/database.h"
#include "platform/print/printer.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/focus_checks.h"
#include "platform/ui/grid_setup.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"

namespace borvex::ui {
class DateBox;
}

namespace borvex::reports {

class ReportWindow : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    ReportWindow(shell::AppContext& ctx, const QString& name, QWidget* parent = nullptr);
    bool loadFailed() const override { return !loaded_; }

protected:
    // The grids' models use the window's connections: each window drops them in its
    // destructor, before its databases close.
    void dropGrids();
    // Runs the load; a failure is reported and the registry never shows the window.
    void load(const std::function<void()>& body);
    // A file of `folder` the window cannot do without (a failure fails the load).
    db::Database openRequired(const QString& folder, const QString& file);
    // A file the window can do without: reported once when missing, nullopt then.
    std::optional<db::Database> openOptional(const QString& folder, const QString& file);
    // Unloads the window (deferred: it is often asked from one of its own handlers).
    void closeWindow();
    // A handler body with the data error report at its boundary.
    void guarded(const std::function<void()>& body);
    // Connects a button's click to a guarded handler.
    void onClick(QPushButton* button, std::function<void()> handler);
    // Runs `check` when the box loses the focus (false keeps the focus in it).
    void onLeave(QWidget* box, std::function<bool()> check);

    // Controls, each named as the windows name them.
    QPushButton* button(const QString& name, const QString& caption, QWidget* parent);
    QLineEdit* box(const QString& name, int maxLength, QWidget* parent);
    ui::DateBox* dateBox(const QString& name, QWidget* parent);
    QLabel* label(const QString& name, const QString& text, QWidget* parent);
    QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent);
    QRadioButton* option(const QString& group, int index, const QString& caption, QWidget* parent);
    // A read-only grid of `columns` (the query's first field is the rowid), double click
    // connected to a guarded handler.
    ui::BoundGrid* grid(const QString& name, const QString& title,
                        const QList<ui::GridColumn>& columns, QWidget* parent,
                        std::function<void(const db::Record&)> onPick = {});
    // The option of `group` that is checked (-1 for none).
    int checkedIndex(const QString& group, int count) const;
    void check(const QString& group, int index);

    // The immatriculation and reference groups of the selection windows: "Frame1" (options
    // Option1, range frame Frame2 with its pickers Cmddebimm and Cmdfinimm) and "Frame3"
    // (Option2, Frame4 with Cmdref, Frame5 with cmddebref and cmdfinref); their options show
    // their frames and empty their boxes, references are upper-cased when left.
    QGroupBox* buildImmatriculationGroup(QWidget* parent);
    QGroupBox* buildReferenceGroup(QWidget* parent);
    // The pickers' double click into the box mode_choix names ("DEBIMM", "FINIMM"; "REF1",
    // "REFD", "REFF"; any other value fills nothing).
    void pickImmatriculation(const db::Record& unit);
    void pickReference(const db::Record& article);
    QPushButton* buttonNamed(const QString& name) const;
    // A depot code left: its name in `label`, or "Ce dépôt … n'existe pas" and the box emptied;
    // an empty box is left alone.
    static void showDepotName(db::Database& main, QLineEdit* box, QLabel* label);
    // The keep-or-empty question of the work copy ("Frame16": txtfic and Cmdok): shown by
    // askKeep with the answer "N"; the answer is upper-cased when left, and emptied unless it
    // is "O" or "N".
    QGroupBox* buildKeepQuestion(QWidget* parent);
    void askKeep();
    bool emptyWorkTable() const;  // the answer is "N"

    shell::AppContext& ctx_;
    ui::FocusChecks focusChecks_;
    QString mode_choix;
    QGroupBox *Frame2 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr;
    QLineEdit *txtdebimm = nullptr, *txtfinimm = nullptr, *txtref = nullptr, *txtdebref = nullptr,
              *txtfinref = nullptr;
    QGroupBox* Frame16 = nullptr;
    QLineEdit* txtfic = nullptr;
    QPushButton* Cmdok = nullptr;

private:
    bool loaded_ = false;
};

// The label file offered after a label generation: asks where (floppy drive of the settings or
// the work folder), writes ETIQ.TXT and says that it is done, or why it could not be written.
void exportEtiqFile(shell::AppContext& ctx, db::Database& tri);

// The print of a listing: the dialog (except for installations KG and KD, which print at
// once on the current printer), a job, `draw`. A cancelled dialog is silent; any failure is
// reported. False when nothing was printed.
bool printListing(shell::AppContext& ctx, QWidget* parent, const QString& jobName,
                  const std::function<void(print::Printer&)>& draw);

// The columns of the unit lists and pickers shared by the windows.
QList<ui::GridColumn> unitListColumns();    // the trace's unit lists and the label selection
QList<ui::GridColumn> articleColumns();     // the article pickers
inline constexpr const char* kArticlePickerSql =
    "SELECT rowid, art_ref, art_li1, art_tip, art_typ, art_hom, art_ste, art_fam, art_fou, "
    "art_nho, art_aig, art_ori, art_li2, art_memo FROM strarticle ORDER BY art_ref, rowid";

}  // namespace borvex::reports
