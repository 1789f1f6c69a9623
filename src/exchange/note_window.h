#pragma once
// What the export window (T_livdk) and the extraction window (T_extract) share: a delivery-note
// number typed and taken with "OK" into the exchange table of the window's own work file, the
// grid of every row taken since the window opened, and the first note found, which names the
// file the window ends with. The data code is note_export.h.

#include <optional>

#include "exchange/note_export.h"
#include "reports/report_window.h"

class QVBoxLayout;

namespace borvex::exchange {

class NoteWindow : public reports::ReportWindow {
    Q_OBJECT
public:
    ~NoteWindow() override { dropGrids(); }
    const QString& firstNumber() const { return firstNumber_; }

protected:
    struct Texts {
        QString name;      // objectName
        QString caption;   // window title
        QString workFile;  // the work file of the work folder
        QString prompt;    // the number box's label
        QString finCaption;
    };
    NoteWindow(shell::AppContext& ctx, const Texts& texts, NoteUse use, QWidget* parent);

    // The load: the sales, main and work files opened, the exchange table emptied.
    void openNotes();
    QString workPath() const;
    virtual void Cmdfin_Click() = 0;

    std::optional<db::Database> sales_, main_, work_;
    QLineEdit* txtchoix = nullptr;
    QPushButton* Cmdfin = nullptr;
    ui::BoundGrid* DBGrid4 = nullptr;
    QVBoxLayout* layout_ = nullptr;

private:
    bool txtchoix_LostFocus();
    void Cmdok_Click();

    Texts texts_;
    NoteUse use_;
    QString firstNumber_;
};

// The grid of the exchange rows (DBGrid4 of the exchange windows).
QList<ui::GridColumn> exchangeRowColumns();
inline constexpr const char* kExchangeRowsSql =
    "SELECT rowid, pro_ann, imm_art, ref_art, fou_cde, num_dep, tes_vte, num_vte, dat_vte, "
    "dat_per, pro_li1 FROM tripro ORDER BY rowid";

}  // namespace borvex::exchange
