#pragma once
// Cross discounts (strparrem): the rate of each pair of article and client discount classes.
// Pairs are only modified here, never added or deleted.

#include "shell/record_window.h"

namespace borvex::reference {

class T_parrem : public shell::RecordWindow {
    Q_OBJECT
public:
    explicit T_parrem(shell::AppContext& ctx, QWidget* parent = nullptr);

protected:
    void clearFields() override;
    void showRow(const db::Record& row) override;
    db::Record rowToWrite() override;
    QStringList typedKey() const override { return {Txtcodart->text(), Txtcodclt->text()}; }
    bool checkFields() override;
    QWidget* keyBox(int i) const override { return i == 0 ? Txtcodart : Txtcodclt; }
    QWidget* firstEditBox(bool) const override { return txtrem; }
    QString listViewOrder() override { return {}; }
    // Visu Edition stays offered while a rate is being modified (the edit is then dropped).
    bool visuShown(Mode) const override { return true; }
    ui::ListPrintLayout listPrintLayout() const override;

private:
    void setUp();
    void modifySelected();

    ui::BoundGrid* DBGrid1 = nullptr;
    QLineEdit* Txtcodart = nullptr;
    QLineEdit* Txtcodclt = nullptr;
    QLineEdit* txtrem = nullptr;
    QLineEdit* txtlib = nullptr;
};

}  // namespace borvex::reference
