#pragma once
// The six archive and reactivation windows, one class parameterised by family and direction:
// T_arcbtr / T_reabtr (transfer slips), T_arcdoc / T_reafac (sales documents of type_doc),
// T_arcpro / T_reapro (sold units). The user gives a range, typed or picked in a list; a first
// "&Valider" counts what would move, a second one moves it (archive_moves.h).
//
// Once counted, the bounds and the pickers are frozen: the move works on the range as counted
// (units: on the very units counted). A document window opened again from the menu for another
// document type starts afresh for that type.

#include <QPointer>
#include <optional>

#include "maintenance/archive_range.h"
#include "reports/report_window.h"

namespace borvex::maintenance {

struct ArchiveWindowKind {
    const char* name;
    ArchiveFamily family;
    MoveDirection direction;
};
inline constexpr ArchiveWindowKind kArchiveWindows[] = {
    {"T_arcbtr", ArchiveFamily::Slips, MoveDirection::Archive},
    {"T_arcdoc", ArchiveFamily::Documents, MoveDirection::Archive},
    {"T_arcpro", ArchiveFamily::Units, MoveDirection::Archive},
    {"T_reabtr", ArchiveFamily::Slips, MoveDirection::Reactivate},
    {"T_reafac", ArchiveFamily::Documents, MoveDirection::Reactivate},
    {"T_reapro", ArchiveFamily::Units, MoveDirection::Reactivate},
};

class ArchiveWindow : public reports::ReportWindow {
    Q_OBJECT
public:
    ArchiveWindow(shell::AppContext& ctx, const ArchiveWindowKind& kind, QWidget* parent = nullptr);
    ~ArchiveWindow() override { dropGrids(); }

    // The menu shows an open window again: a document window loaded for another type starts
    // afresh for the type the menu has just set.
    void setVisible(bool visible) override;

private:
    bool units() const { return kind_.family == ArchiveFamily::Units; }
    bool archiving() const { return kind_.direction == MoveDirection::Archive; }
    void build();
    void takeDocumentType();
    void reset();
    void showPicker(const QString& mode);
    void pick(const db::Record& row);
    void cmdvalide_Click();
    void Cmdok_Click();
    QString workPath() const;     // vente.mdb or borvex.mdb
    QString archivePath() const;  // historic.mdb
    QLineEdit* firstBox() const;
    QLineEdit* lastBox() const;
    QStringList gridColumns() const;

    ArchiveWindowKind kind_;
    sales::DocKind docKind_ = sales::DocKind::Delivery;
    QString typeDoc_;  // the document type the window works on
    std::optional<db::Database> source_;
    std::optional<db::Database> destination_;
    QVector<UnitKey> countedUnits_;
    bool moving_ = false;

    QGroupBox* Frame1 = nullptr;
    QLabel *Label1 = nullptr, *Label3 = nullptr, *Label5 = nullptr;
    QLineEdit *txtann = nullptr, *txtdeb = nullptr, *Txtfin = nullptr;
    QPushButton *firstPicker = nullptr, *lastPicker = nullptr, *cmdvalide = nullptr,
                *Cmdquitte = nullptr;
    ui::BoundGrid* DBGrid1 = nullptr;
};

// Registers the six windows by name.
void registerArchiveWindows(shell::AppContext& ctx);

}  // namespace borvex::maintenance
