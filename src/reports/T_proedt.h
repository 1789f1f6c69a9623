#pragma once
// "Sélection des produits" (T_proedt), the product listing: some forty criteria, the selection
// counted and copied into the work table tripro (with KA's virtual units), then its printed
// listing, its labels and ETIQ.TXT, the expiry follow-up stamp (KB), the removal of an unsold
// unit (KA, access code KA) and the batch corrections (KA, KD, KL). Data code:
// product_selection.h, work_copy.h, product_actions.h, listings.h, labels.h.

#include <QBoxLayout>
#include <optional>
#include <vector>

#include "reports/product_selection.h"
#include "reports/report_window.h"
#include "reports/work_copy.h"

namespace borvex::ui {
class DateBox;
}

namespace borvex::reports {

class T_proedt : public ReportWindow {
    Q_OBJECT
public:
    explicit T_proedt(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_proedt() override { dropGrids(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildCriteria();
    void buildActions(QBoxLayout* layout);
    void buildGrids(QBoxLayout* layout);
    void connectCriteria();
    void showByInstallation();

    ProductCriteria criteria() const;
    void cmdvalide_Click();
    void Option4_Click();
    void Option5_Click();
    void Option7_Click();
    void openPicker(ui::BoundGrid* grid, db::Database& db, const QString& sql,
                    const QVariantList& params = {}, const QString& mode = {});
    void closePicker(ui::BoundGrid* grid);
    void pickUnit(const db::Record& unit);
    bool txtnumdep_LostFocus();
    bool txtfabcau_LostFocus();
    QString causeKind() const;
    void showWorkTable();
    void Cmdok_Click();
    void Cmdimp_Click();
    void Cmdetiq_Click();
    void cmdperime_Click();
    void cmdperok_Click();
    void cmdsupp_Click();
    void correction_Click(Correction correction, QPushButton* button);
    bool isVirtualRow(qint64 rowid) const;

    QString inst_;
    std::optional<db::Database> main_;
    std::optional<db::Database> tri_;
    std::optional<db::Database> virtual_;  // KA only
    std::optional<ProductSelection> selection_;  // the units counted by the last validation
    std::optional<ProductCriteria> criteria_;
    QString workOrder_;                  // the order of the last copy
    std::vector<CopiedRows> virtualRows_;  // rows of tripro copied from virtuel.mdb

    QWidget* Frame0 = nullptr;
    QGroupBox *Frame11 = nullptr,
              *Frame12 = nullptr, *Frame13 = nullptr, *Frame14 = nullptr, *Frame15 = nullptr,
              *Frame20 = nullptr, *Frame22 = nullptr, *Frame24 = nullptr;
    QLineEdit *Txtnumliv = nullptr, *Txtfoucde = nullptr, *txtnumdep = nullptr,
              *txtregpat = nullptr, *txtnumvteb = nullptr, *txtnumvtel = nullptr,
              *txtnumvtef = nullptr, *txtdatf = nullptr, *Txtinocer = nullptr, *Txtpeecer = nullptr,
              *Txtregart = nullptr, *Txtnofart = nullptr, *Txtlotart = nullptr,
              *Txtinocerg = nullptr, *txtceecerg = nullptr, *txtfabcau = nullptr,
              *txtnumconf = nullptr, *txtnumste = nullptr, *mskdatper = nullptr,
              *txtindste = nullptr, *txtdatcre = nullptr, *txtfamd = nullptr, *txttip = nullptr,
              *txtlpp = nullptr, *txtdatsel = nullptr, *txtdatrel = nullptr;
    ui::DateBox *mskdatliv = nullptr, *mskdatdlv = nullptr, *Mskregartg = nullptr;
    QLabel *lblnumdep = nullptr, *lblfamd = nullptr, *lblfabcau = nullptr, *Label17 = nullptr,
           *Label23 = nullptr, *Label25 = nullptr, *Label27 = nullptr;
    QPushButton *cmdfamd = nullptr, *Cmdtips = nullptr, *cmdlpp = nullptr, *cmdperok = nullptr,
                *cmdperabd = nullptr, *cmdsupp = nullptr, *cmdperime = nullptr, *Cmdetiq = nullptr,
                *Cmdfic = nullptr, *Cmdimp = nullptr, *Cmdquitte = nullptr,
                *cmdmaj001 = nullptr, *cmdinv = nullptr, *cmdkl = nullptr;
    ui::BoundGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid4 = nullptr,
                  *DBGrid5 = nullptr, *DBGrid6 = nullptr, *DBGrid9 = nullptr;
};

}  // namespace borvex::reports
