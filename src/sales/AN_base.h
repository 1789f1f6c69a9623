#pragma once
// AN_base "Les Ancillaires": the instrument sets of installations KB and KJ, in one window of
// overlapping panels.
//   Frame3   main buttons (picture buttons): cmdopt definitions, Cmdstk stock of sets, Cmdvisu
//            list of definitions, Cmdfin close
//   DBGrid1  the definitions ("Les Ancillaires"); DBGrid2 the current set's components, whose
//            quantity is edited in place (a positive whole number)
//   Frmopt   CmdModifier, Cmdquitte; frmmaj cmdvalide, cmdannule
//   Frame1   the definition panel (code, label, VAT code, four accounts, HT/TTC, amounts) and
//            the bill-of-materials buttons Cmdchoix, cmdchoixsup, cmdchoixfin; Frame11 the
//            article picker DBGrid3 with its search box selarticle
//   Frame5   Cmdimp, Cmdquit over DBGrid4, every definition with every field
//   frmstk   the stock panel: the sets of the definition (DBGrid5), the units of the selected
//            set (DBGrid6), the unit picker (DBGrid7, prompt Label11), the stock buttons, the
//            deposit and return buttons and the depot filters
//   Frame4   the deposit: client grid DBGrid9, carrier grid DBGrid8, txtclt, txttrs, txtbtr
// Every write is the plain code of instrument_sets.h and set_stock.h; the window shows panels,
// reads its boxes and shows the messages. The deposit's slip is printed by T_btredt ("EDT").

#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/ui/bound_grid.h"
#include "platform/ui/focus_checks.h"
#include "platform/ui/window_registry.h"
#include "sales/instrument_sets.h"
#include "sales/set_stock.h"
#include "shell/app_context.h"

namespace borvex::sales {

class AN_base : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    explicit AN_base(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~AN_base() override;
    bool loadFailed() const override { return !loaded_; }

    // Window state the tests read.
    QString codAnc() const { return codAnc_; }
    QString immAnc() const { return immAnc_; }
    double nbrCmp() const { return nbrCmp_; }
    double txTva() const { return txTva_; }
    bool walking() const { return walk_.running(); }
    QString depositSerial() const { return depositSerial_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildDefinitionPanel();
    void buildStockPanel();
    void buildDepositFrame();
    void connectHandlers();
    bool act(const std::function<void()>& body);
    void onClick(QPushButton* button, std::function<void()> handler);
    void onDoubleClick(ui::BoundGrid* grid, std::function<void(int)> handler);
    ui::BoundGrid* grid(const QString& name, const QList<ui::GridColumn>& columns,
                        const QString& title, bool sortable);
    QSqlDatabase sql();
    db::Database& db();
    bool setGrid(ui::BoundGrid* grid, const shell::GridQuery& query);
    // The record of a grid's current row (else its first row); nullopt for an empty grid.
    std::optional<db::Record> currentRow(ui::BoundGrid* grid) const;
    bool hasRows(ui::BoundGrid* grid) const;

    // Definitions and their components.
    void Form_Load();
    void showComponents(bool newestFirst = false);
    void showSetList();
    void cmdopt_Click();
    void Cmdquitte_Click();
    void Cmdfin_Click();
    void DBGrid1_DblClick(int row);
    void CmdModifier_Click();
    void cmdvalide_Click();
    void cmdannule_Click();
    void Option2_Click(int index);
    void Combo1_Change();
    void calcul_prix();
    DefinitionPanel panelFromBoxes() const;
    void showPanel(const DefinitionPanel& panel);
    void setFieldsEnabled(bool enabled);
    void Cmdchoix_Click();
    void selarticle_Change();
    void DBGrid3_DblClick(int row);
    void cmdchoixsup_Click();
    void cmdchoixfin_Click();
    void Cmdvisu_Click();
    void Cmdquit_Click();
    void Cmdimp_Click();

    // Stock of sets.
    void Cmdstk_Click();
    void showSetUnits();
    void showStockButtons(bool shown);
    void DBGrid5_DblClick(int row);
    void sortSets(ui::BoundGrid* grid, int column);
    void cmdstkmajsup_Click();
    void cmdstksup_Click();
    void cmdstkquit_Click();
    void cmdstkajout_Click();
    void cmdstkmaj2_Click();
    void DBGrid7_DblClick(int row);
    void runStep(SetWalk::Step step);
    void endWalk();

    // Deposit.
    void cmdbt_Click();
    void DBGrid9_DblClick(int row);
    void DBGrid8_DblClick(int row);
    void cmdbt_val_Click();
    void cmdbt_sup_Click();
    void cmda01_Click(bool atSetDepot);

    shell::AppContext& ctx_;
    ui::FocusChecks focusChecks_;
    std::unique_ptr<SetFiles> files_;
    QHash<QObject*, QStringList> fields_;  // each grid's fields, in column order
    bool loaded_ = false;
    bool filling_ = false;  // the panel is being filled: the VAT list's change reads no rate

    QString datJour_, triJour_;
    QString codAnc_ = kNoSet;
    double nbrCmp_ = 0;
    double txTva_ = 0;
    DefinitionLists lists_;
    QString immAnc_;
    SetWalk walk_;
    QString depositSerial_;  // the set that passed the deposit's checks

    QGroupBox* Frame3 = nullptr;
    QPushButton* cmdopt = nullptr;
    QPushButton* Cmdstk = nullptr;
    QPushButton* Cmdvisu = nullptr;
    QPushButton* Cmdfin = nullptr;
    ui::BoundGrid* DBGrid1 = nullptr;
    ui::BoundGrid* DBGrid2 = nullptr;
    ui::BoundGrid* DBGrid3 = nullptr;
    ui::BoundGrid* DBGrid4 = nullptr;
    ui::BoundGrid* DBGrid5 = nullptr;
    ui::BoundGrid* DBGrid6 = nullptr;
    ui::BoundGrid* DBGrid7 = nullptr;
    ui::BoundGrid* DBGrid8 = nullptr;
    ui::BoundGrid* DBGrid9 = nullptr;
    QGroupBox* Frmopt = nullptr;
    QPushButton* CmdModifier = nullptr;
    QPushButton* Cmdquitte = nullptr;
    QGroupBox* frmmaj = nullptr;
    QPushButton* cmdvalide = nullptr;
    QPushButton* cmdannule = nullptr;

    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtanc_code = nullptr;
    QLineEdit* txtanc_lib = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    QComboBox* Combo5 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label2 = nullptr;
    QRadioButton* Option2[2] = {};
    QLineEdit* txtanc_ht = nullptr;
    QLineEdit* txtanc_ttc = nullptr;
    QLineEdit* txtanc_pa = nullptr;
    QPushButton* Cmdchoix = nullptr;
    QPushButton* cmdchoixsup = nullptr;
    QPushButton* cmdchoixfin = nullptr;
    QGroupBox* Frame11 = nullptr;
    QLineEdit* selarticle = nullptr;
    QGroupBox* Frame5 = nullptr;
    QPushButton* Cmdimp = nullptr;
    QPushButton* Cmdquit = nullptr;

    QGroupBox* frmstk = nullptr;
    QPushButton* cmdstkajout = nullptr;
    QPushButton* cmdstkajout2 = nullptr;
    QPushButton* cmdstkmaj = nullptr;
    QPushButton* cmdstkmaj2 = nullptr;
    QPushButton* cmdstkmajsup = nullptr;
    QPushButton* cmdstkmajsup2 = nullptr;
    QPushButton* cmdstksup = nullptr;
    QPushButton* cmdstksup2 = nullptr;
    QPushButton* cmdstkquit = nullptr;
    QPushButton* cmdbt = nullptr;
    QPushButton* cmdbt2 = nullptr;
    QPushButton* cmdretour = nullptr;
    QPushButton* cmdretour2 = nullptr;
    QPushButton* cmda01 = nullptr;
    QPushButton* cmda01n = nullptr;
    QLabel* Label11 = nullptr;

    QGroupBox* Frame4 = nullptr;
    QLineEdit* txtclt = nullptr;
    QLineEdit* txttrs = nullptr;
    QLineEdit* txtbtr = nullptr;
    QLineEdit* txtno = nullptr;
    QLineEdit* txtlg = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QPushButton* cmdbt_val = nullptr;
    QPushButton* cmdbt_sup = nullptr;
};

}  // namespace borvex::sales
