/*
 * Declares the window. RecordWindow calls the protected overrides to clear, fill, read and check
 * the entry boxes and to switch between browsing and editing. The private state holds the letter
 * and rules that setUp computes once, the stores for picker lists and the PAN table, and widget
 * pointers that stay null until setUp creates them.
 */
#pragma once
// The generic parameter window: one list of strparam chosen by `sel_param` when it loads (the
// list stays the same until the window is closed), or the PAN table in the modes PAN1/PAN2.

#include <QLabel>

#include "shell/record_window.h"
#include "reference/param_lists.h"

namespace borvex::reference {

class T_param : public shell::RecordWindow {
    Q_OBJECT
public:
    explicit T_param(shell::AppContext& ctx, QWidget* parent = nullptr);

    // Empty when the selector matched no list.
    const QString& letter() const { return letter_; }

protected:
    void clearFields() override;
    void showRow(const db::Record& row) override;
    db::Record rowToWrite() override;
    // The key is the code alone, because cod_par comes from the store's scope.
    QStringList typedKey() const override { return {Txtnum->text()}; }
    bool checkFields() override;
    // Every key index maps to Txtnum, the key having a single part.
    QWidget* keyBox(int) const override { return Txtnum; }
    QWidget* firstEditBox(bool creating) const override;
    void enterEdit(bool creating) override;
    void enterBrowse() override;
    void beforeModifyFromGrid(ui::BoundGrid* grid) override;
    QString listViewOrder() override;  // by code, or else by label
    ui::ListPrintLayout listPrintLayout() const override;

private:
    void setUp();
    void setUpPan();
    ui::BoundGrid* gridOf(ParamGrid g) const;
    void hideListDependent();
    void lookUp(const QString& letter, const QString& emptyText, ui::BoundGrid* show,
                std::initializer_list<QWidget*> hide);
    void pick(int row);
    void pickAncillary(int row);
    bool leaveAccount();
    void propagateAccount();
    void generatePanTable();

    // Installation code, compared with KB, KD and KF.
    QString inst_;
    QString selector_;
    QString letter_;
    ParamRules rules_;
    // Shared by lookUp and the picker grids. It is assigned in place, never reset, because the
    // grids hold its address.
    std::unique_ptr<ui::RecordStore> pickerStore_;
    // Created only in PAN mode on KD or KF.
    std::unique_ptr<ui::RecordStore> panStore_;
    // Letter of the last list looked up.
    QString pickerLetter_;

    ui::BoundGrid* DBGrid1 = nullptr;
    ui::BoundGrid* DBGrid2 = nullptr;
    ui::BoundGrid* DBGrid3 = nullptr;
    ui::BoundGrid* DBGrid4 = nullptr;
    // Stays null unless setUpPan runs on KD or KF.
    ui::BoundGrid* DBGrid5 = nullptr;
    ui::BoundGrid* DBGrid6 = nullptr;
    ui::BoundGrid* DBGrid7 = nullptr;
    QLineEdit* Txtnum = nullptr;
    QLineEdit* txtlib = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Txtcpt = nullptr;
    QPushButton* cmdregf = nullptr;
    QLineEdit* txtregf = nullptr;
    QPushButton* cmdfamd = nullptr;
    QLineEdit* txtfamd = nullptr;
    QPushButton* cmdanc = nullptr;
    QLineEdit* txtfamanc = nullptr;
    QLineEdit* txtcf = nullptr;
    QPushButton* cmdarticle = nullptr;
    QPushButton* cmdpan = nullptr;
};

}  // namespace borvex::reference
