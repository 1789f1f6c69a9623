#pragma once
// Representatives' commission rates (strtauxrep), one row per representative code.

#include "shell/record_window.h"

namespace borvex::reference {

class T_partxrep : public shell::RecordWindow {
    Q_OBJECT
public:
    explicit T_partxrep(shell::AppContext& ctx, QWidget* parent = nullptr);

protected:
    void clearFields() override;
    void showRow(const db::Record& row) override;
    db::Record rowToWrite() override;
    QStringList typedKey() const override { return {Txtrep->text()}; }
    QWidget* keyBox(int) const override { return Txtrep; }
    QWidget* firstEditBox(bool creating) const override;
    void enterBrowse() override;
    bool visuShown(Mode) const override { return false; }  // no list print
    void beforeModifyFromGrid(ui::BoundGrid* grid) override { grid->hide(); }

private:
    void setUp();
    bool leaveCode();

    std::unique_ptr<ui::RecordStore> representatives_;
    ui::BoundGrid* DBGrid1 = nullptr;
    ui::BoundGrid* DBGrid2 = nullptr;
    QLineEdit* Txtrep = nullptr;
    QLineEdit* Txtnom = nullptr;
    QLineEdit* txtref = nullptr;
    QLineEdit* Txttau = nullptr;
};

}  // namespace borvex::reference
