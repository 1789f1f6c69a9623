#pragma once
// "Edition de l'inventaire" (T_stkedt): the kind first (tracked units not invoiced, or articles
// with a stock, possibly at a past date), then its criteria with their pick lists and code
// checks, the selection in a grid with its count, and its print. The data code is in
// inventory.h and inventory_print.h; the stock at a date is computed by the selection, never
// written, so leaving the window by any way has nothing to put back.

#include <QBoxLayout>
#include <optional>

#include "reports/inventory.h"
#include "reports/report_window.h"

namespace borvex::articles {
enum class AccountKind;
}

namespace borvex::reports {

class T_stkedt : public ReportWindow {
    Q_OBJECT
public:
    explicit T_stkedt(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_stkedt() override { dropGrids(); }

private:
    void build();
    QWidget* buildKind();
    QWidget* buildCriteria();
    void buildGrids(QBoxLayout* layout);
    void connectCriteria();

    void Cmdok_Click();
    void Option4_Click();
    bool Mskdat_LostFocus();
    bool txtnumdep_LostFocus();
    bool txtfam_LostFocus();
    bool txtfou_LostFocus();
    bool accountLeft(QLineEdit* box, articles::AccountKind kind);
    void openAccounts(articles::AccountKind kind);
    void openPicker(ui::BoundGrid* g, db::Database& db, const QString& sql,
                    const QVariantList& params = {}, const QString& target = {});
    void closePicker(ui::BoundGrid* g);
    void cmdvalide_Click();
    void validateUnits();
    void validateArticles();
    void showResult(ui::BoundGrid* g, int count);
    void Cmdimp_Click();

    std::optional<db::Database> main_;    // borvex.mdb
    std::optional<db::Database> compta_;  // compta.mdb
    QString typ_inv;                      // "P" units, "A" articles, "" before the choice
    QLineEdit* cible_cpt = nullptr;       // the account box the account list fills
    std::optional<UnitInventory> units_;
    int edition_ = DepotRecap;  // the sort validated, which the print follows
    std::optional<ArticleInventory> articles_;

    QGroupBox *Frame8 = nullptr, *Frame1 = nullptr, *Frame3 = nullptr, *Frame7 = nullptr,
              *Frame18 = nullptr, *Frame14 = nullptr, *Frame6 = nullptr, *Frame9 = nullptr,
              *Frame10 = nullptr, *Frame12 = nullptr, *Frame19 = nullptr, *Frame20 = nullptr;
    QWidget* Frame0 = nullptr;
    QLineEdit *txtnumdep = nullptr, *txtfamd = nullptr, *txtfam = nullptr, *txtfou = nullptr;
    QLineEdit *Txtcpt = nullptr, *Txtcpte = nullptr, *Txtcpta = nullptr, *Txtcpts = nullptr;
    QLabel *lblnumdep = nullptr, *lblfamd = nullptr, *Label7 = nullptr, *Label8 = nullptr,
           *Label9 = nullptr, *Label17 = nullptr;
    QPushButton* cmdfamd = nullptr;
    ui::DateBox* Mskdat = nullptr;
    ui::BoundGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid4 = nullptr,
                  *DBGrid5 = nullptr, *DBGrid6 = nullptr;
};

}  // namespace borvex::reports
