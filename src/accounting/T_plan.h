#pragma once
// "Le Plan Comptable": the chart of accounts (strplan of compta.mdb), nine-character account
// numbers, a label and the edition mode "D" detailed or "C" centralised. The transfer's recap
// and the article window's account pickers read it.

#include <QRadioButton>

#include "shell/record_window.h"

namespace borvex::accounting {

class T_plan : public shell::RecordWindow {
    Q_OBJECT
public:
    explicit T_plan(shell::AppContext& ctx, QWidget* parent = nullptr);

public slots:
    void remove() override;

protected:
    void clearFields() override;
    void showRow(const db::Record& row) override;
    db::Record rowToWrite() override;
    QStringList typedKey() const override { return {Txtcod->text()}; }
    bool checkFields() override;
    QWidget* keyBox(int) const override { return Txtcod; }
    QWidget* firstEditBox(bool creating) const override;
    void enterBrowse() override;
    // The listing is always by account number: no question.
    QString listViewOrder() override { return QStringLiteral("cpt_aff"); }
    ui::ListPrintLayout listPrintLayout() const override;

private:
    void setUp();
    void modifySelected();
    void showFromGrid(int row);
    std::optional<QString> selectedAccount() const;

    ui::BoundGrid* DBGrid1 = nullptr;
    QLineEdit* Txtcod = nullptr;
    QLineEdit* txtlib = nullptr;
    QLineEdit* Txtedt = nullptr;  // hidden: the edition code of the account shown
    QRadioButton* Option1[2] = {};
};

}  // namespace borvex::accounting
