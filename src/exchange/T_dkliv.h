#pragma once
// "Intégration Bon Livraison" (T_dkliv): a received exchange file (the removable drive's
// tripro.mdb, or EXBL + number + ".mdb" of the exchange folder) checked and shown, the header
// of the stock entry completed (delivery note, dates, order, supplier), then one new unit per
// row (integration.h). The file is read from a private copy; the window's own work file
// tridkliv.mdb holds its rows for the grid.

#include <QVector>
#include <optional>

#include "exchange/integration.h"
#include "reports/report_window.h"

namespace borvex::exchange {

class T_dkliv : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit T_dkliv(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_dkliv() override { dropGrids(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void cmdok1_Click();
    bool txtchoix_LostFocus();
    void loadSource(const QString& path, QWidget* choiceFrame);
    void Cmdint_Click();
    void prepare_entete();
    bool mskdatdlv_LostFocus();
    bool Mskdatcde_LostFocus();
    bool txtfournis_LostFocus();
    void cmdfournis_Click();
    void pickSupplier(const db::Record& supplier);
    void Cmdok_Click();
    IntegrationHeader header() const;

    QString exchangeFolder_;
    QString source_;  // the file to integrate
    QVector<db::Record> rows_;
    std::optional<db::Database> main_, work_;

    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;
    QLineEdit *txtchoix = nullptr, *txtnumvte = nullptr, *Txtnumcde = nullptr,
              *txtfournis = nullptr;
    ui::DateBox *Mskdatvte = nullptr, *mskdatdlv = nullptr, *Mskdatcde = nullptr;
    QLabel *lblnumvte = nullptr, *lblfournis = nullptr, *Label7 = nullptr;
    QPushButton *Cmdint = nullptr, *cmdabandon = nullptr;
    ui::BoundGrid *DBGrid1 = nullptr, *DBGrid4 = nullptr;
};

}  // namespace borvex::exchange
