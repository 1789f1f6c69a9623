#pragma once
// The reimbursement-code windows (LPP and TIPS): a code, its label and its price including
// tax, with the push of that price to the articles that carry the code.

#include <QLabel>

#include "shell/record_window.h"

namespace borvex::reference {

struct CodePriceConfig {
    QString window;   // "T_parlpp"
    QString caption;  // "Les Codes LPP"
    QString table;    // "strlpp"
    QString codeField, labelField, priceField;
    int codeLength = 7;
    int labelLength = 80;
    QList<ui::GridColumn> priceGrid;  // DBGrid2 (installations that keep prices)
    QList<ui::GridColumn> plainGrid;  // DBGrid1
    bool plainGridEditable = false;
    bool sortable = false;  // header click on DBGrid2
    QString articleColumn;  // "art_lpp" / "art_tip"
    QString pushQuestion;
    QString printTitle;
    std::function<bool(const QString& installation)> keepsPrice;
    QString priceGridTitle = {};  // title of DBGrid2
};

class CodePriceWindow : public shell::RecordWindow {
    Q_OBJECT
public:
    CodePriceWindow(shell::AppContext& ctx, CodePriceConfig config, QWidget* parent = nullptr);

protected:
    void clearFields() override;
    void showRow(const db::Record& row) override;
    db::Record rowToWrite() override;
    QStringList typedKey() const override { return {Txtcod->text()}; }
    bool checkFields() override;
    QWidget* keyBox(int) const override { return Txtcod; }
    QWidget* firstEditBox(bool creating) const override;
    void enterBrowse() override;
    void beforeModifyFromGrid(ui::BoundGrid* grid) override;
    void afterSave(bool created) override;
    QString listViewOrder() override;
    bool visuShown(Mode) const override { return true; }  // in every state
    bool eventFilter(QObject* watched, QEvent* event) override;
    ui::ListPrintLayout listPrintLayout() const override;

private:
    void setUp();

    CodePriceConfig config_;
    bool keepsPrice_ = true;
    ui::BoundGrid* DBGrid1 = nullptr;
    ui::BoundGrid* DBGrid2 = nullptr;
    QLineEdit* Txtcod = nullptr;
    QLineEdit* Txtlib = nullptr;
    QLineEdit* txtttc = nullptr;
    QLabel* Label2 = nullptr;
};

// "Les Codes LPP" over strlpp.
class T_parlpp : public CodePriceWindow {
    Q_OBJECT
public:
    explicit T_parlpp(shell::AppContext& ctx, QWidget* parent = nullptr);
};

// "Les Codes TIPS" over strpartips.
class T_partips : public CodePriceWindow {
    Q_OBJECT
public:
    explicit T_partips(shell::AppContext& ctx, QWidget* parent = nullptr);
};

}  // namespace borvex::reference
