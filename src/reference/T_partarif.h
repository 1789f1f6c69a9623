#pragma once
// Special prices of a client for an article (strtarifclt), with the client and article
// look-ups and the print selection.

#include <QLabel>

#include "shell/record_window.h"

namespace borvex::reference {

class T_partarif : public shell::RecordWindow {
    Q_OBJECT
public:
    explicit T_partarif(shell::AppContext& ctx, QWidget* parent = nullptr);

protected:
    void clearFields() override;
    void showRow(const db::Record& row) override;
    db::Record rowToWrite() override;
    QStringList typedKey() const override { return {txtclt->text(), txtref->text()}; }
    bool checkFields() override;
    QWidget* keyBox(int i) const override;
    QWidget* firstEditBox(bool creating) const override;
    void enterBrowse() override;
    bool visuShown(Mode mode) const override;
    void beforeModifyFromGrid(ui::BoundGrid* grid) override;
    QString existsMessage() const override { return QStringLiteral("Ce tarif existe déjà"); }
    QString missingMessage() const override { return QStringLiteral("Ce tarif n'existe pas"); }
    ui::ListPrintLayout listPrintLayout() const override;
    QVector<db::Record> rowsToPrint() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUp();
    void showClients(const QString& sql, const QVariantList& params);
    void showArticles(const QString& sql, const QVariantList& params);
    bool leaveClient();
    bool leaveName();
    bool leaveReference();
    bool leaveLabel();
    void pickClient(int row);
    void pickArticle(int row);
    void showBasis();
    void openSelection();
    void validateSelection();
    void cancelSelection();

    std::unique_ptr<ui::RecordStore> articles_;
    ui::BoundGrid* DBGrid1 = nullptr;
    ui::BoundGrid* DBGrid2 = nullptr;
    ui::BoundGrid* DBGrid3 = nullptr;
    QLineEdit* txtclt = nullptr;
    QLineEdit* Txtnom = nullptr;
    QLineEdit* txtref = nullptr;
    QLineEdit* txtlib = nullptr;
    QLineEdit* Txtpv = nullptr;
    QLabel* Label3 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* Txtclts = nullptr;
    QLineEdit* Txtrefs = nullptr;
    QString selectionClient_, selectionRef_;
    bool selectionOpen_ = false;  // the selection frame is shown
    bool selectionDone_ = false;  // a selection was validated: Visu Edition is gone for good
};

}  // namespace borvex::reference
