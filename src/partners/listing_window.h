#pragma once
// What the client listing t_cltedt and the supplier listing T_fouedt share: the criteria on
// codes and names (Frame1, Frame2), the sort (Frame4), Valider/Annuler (frmmaj), the
// selection's grid DBGrid1 (written in place with the key check), its count Label9, the band
// Frame5 with "&Editer" and "&Quitter", and the print: the print dialog (none in KG and KD),
// the listing, the window closed. A cancelled dialog closes it silently.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "partners/listings.h"
#include "partners/partner_records.h"
#include "platform/db/database.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/focus_checks.h"
#include "platform/ui/grid_setup.h"
#include "platform/ui/record_store.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"

class QGridLayout;
class QHBoxLayout;

namespace borvex::partners {

class ListingWindow : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    ~ListingWindow() override;
    bool loadFailed() const override { return !loaded_; }
    // The selection last made by Valider.
    const Selection& selection() const { return selection_; }

protected:
    ListingWindow(shell::AppContext& ctx, const QString& name, Partner kind, QWidget* parent);

    // The load: the caption, the common frames, then `more` adds the window's own frames
    // (Frame3, ...) to criteria(); then borvex.mdb and the grid. A failure is reported and the
    // window not shown.
    void load(const QString& caption, const QList<ui::GridColumn>& columns,
              const std::function<void()>& more);
    QGridLayout* criteria() const { return criteria_; }
    QHBoxLayout* bands() const { return bands_; }
    QLineEdit* addBox(QWidget* frame, const QString& name, int maxLength);
    bool byName() const { return Option1_1->isChecked(); }

    // The criteria as typed.
    virtual Selection makeSelection() const = 0;
    // A selection found rows (the supplier listing closes its criteria).
    virtual void selectionFound() {}

    // cmdvalide_Click.
    void select();
    // The print of the selection: "Aucune sélection" when it is empty (the window stays);
    // otherwise Label9 with the page count, edt_cours, the print dialog, `draw` on a new job,
    // and the window closed (also after a cancelled dialog or a failure).
    void printSelection(
        const QString& job, int perPage,
        const std::function<void(print::Printer&, const QVector<db::Record>&)>& draw);
    void closeWindow();

    shell::AppContext& ctx_;
    Partner kind_;
    db::Database db_;
    std::unique_ptr<ui::RecordStore> store_;
    ui::FocusChecks focusChecks_;

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* frmmaj = nullptr;
    QGroupBox* Frame5 = nullptr;
    QLineEdit* Txtcoddeb = nullptr;
    QLineEdit* Txtcodfin = nullptr;
    QLineEdit* Txtnomdeb = nullptr;
    QLineEdit* Txtnomfin = nullptr;
    QRadioButton* Option1_0 = nullptr;
    QRadioButton* Option1_1 = nullptr;
    QPushButton* cmdvalide = nullptr;
    QPushButton* cmdannule = nullptr;
    QPushButton* Cmdimp = nullptr;
    QPushButton* Cmdquitte = nullptr;
    ui::BoundGrid* DBGrid1 = nullptr;
    QLabel* Label9 = nullptr;

private:
    QList<ui::GridColumn> columns_;
    Selection selection_;
    QGridLayout* criteria_ = nullptr;
    QHBoxLayout* bands_ = nullptr;
    bool loaded_ = false;
};

}  // namespace borvex::partners
