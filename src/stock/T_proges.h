#pragma once
// "Gestion des Produits": the tracked-unit window. It shows one unit of strproduit at a time in
// key order (century, immatriculation) and offers the modification of a unit in stock, the
// implantation of a sold unit, the conformity change of a manufactured unit, its conformity
// history and the deletion of a unit in stock; its searches find units by reference,
// immatriculation, supplier serial and supplier reference. "&Entrées  en  Stock" turns it into
// the stock-entry screens, which create units with new immatriculations and give the window back
// on the last unit created.
//
// A thin view: what is shown, checked and written comes from stock/unit_record.h,
// stock/unit_save.h, stock/stock_entry_screen.h and stock/stock_entry.h. The handlers keep the
// names of the controls they belong to; the browser's are in T_proges.cpp, the searches and
// pickers in T_proges_search.cpp, the stock entry in T_proges_entry.cpp and the controls in
// T_proges_layout.cpp.

#include <QButtonGroup>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/date_box.h"
#include "platform/ui/focus_checks.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"
#include "stock/stock_entry.h"
#include "stock/unit_record.h"

class QGridLayout;
class QVBoxLayout;

namespace borvex::stock {

class T_proges : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    explicit T_proges(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_proges() override;

    bool loadFailed() const override { return !loaded_; }
    // The unit shown (century and immatriculation), "" before any.
    QString cle_produit() const { return cle_produit_; }
    bool chg_conf() const { return chg_conf_; }

public slots:
    // Browser.
    void cmdFirst_Click();
    void CmdPrecede_Click();
    void CmdSuivant_Click();
    void cmdLast_Click();
    void CmdModifier_Click();
    void cmdpose_Click();
    void Cmdchgconf_Click();
    void Cmdvisconf_Click();
    void CmdSupprime_Click();
    void CmdAjout_Click();
    void cmdannule_Click();
    void cmdvalide_Click();
    void Cmdquitte_Click();
    void Cmdvisu_Click();
    void Cmdvisstk_Click();
    void Option2_Click(int index);
    void cmdcause2_Click();
    // Searches.
    void Cmdref_Click();
    void Cmdimm_Click();
    void Cmdimmlb_Click();
    void Cmdreflb_Click();
    void cmdfou_Click();
    // Stock entry.
    void Cmdrefstk_Click();
    void Cmdlibstk_Click();
    void Cmddepot_Click();
    void Cmdfoustk_Click();
    void Cmdcause_Click();
    void Option1_Click(int index);
    void Cmdvalstk_Click();
    void Cmdannstk_Click();
    void cmdsuistk_Click();
    void Cmdfinstk_Click();
    void cmdabandon_Click();
    void Cmdok_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- Set-up (T_proges_layout.cpp) ----
    void buildControls();
    QWidget* buildRecordPanel();
    QWidget* buildEntryPanel();
    QWidget* buildListsColumn();
    QWidget* buildBands();
    void connectHandlers();
    void connectSearchHandlers();
    void connectEntryHandlers();
    void load();

    // ---- Browser (T_proges.cpp) ----
    bool act(const std::function<void()>& body);
    void openUnits();       // the unit cursor on the whole table, in key order
    void showCurrent();     // affiche_produit of the cursor's row
    void showHandedOver();  // the unit of imm_visu (emptied), else the last one
    void browseFrames();    // the frames of the unit record, the others hidden
    void affiche_produit(const db::Record& unit);
    void efface_produit();
    void setRecordLayout();  // labels or boxes, by modif_pro
    UnitEdit editFromBoxes() const;
    void showEdit(const UnitEdit& e);
    std::optional<db::Record> requeryUnit();  // the unit shown, read afresh
    void returnTo(const QString& cle);        // cmdannule_Click on a key
    // A refusal of a button: message, the box it names reset and focused.
    void showRefusal(const Refusal& r);
    // A refusal of the box being left (reset there): false when the focus stays in that box.
    bool refuseFrom(QWidget* box, const Refusal& r);
    void hideGrids();
    void showList(ui::BoundGrid* grid, const ListQuery& q);  // in Frame10, with its count
    void setBoxText(QWidget* box, const QString& text);
    QString boxText(const QWidget* box) const;
    QWidget* control(const QString& name) const;
    using Handler = void (T_proges::*)();
    void onClick(std::initializer_list<std::pair<QPushButton*, Handler>> buttons);
    void onFocusIn(QWidget* box, std::function<void()> handler);
    // The check of a box left (LostFocus); none once the box is hidden (a cancel that took the
    // screen away).
    void onFocusOut(QWidget* box, bool (T_proges::*check)());
    void selectAllOnFocus(QLineEdit* box);
    bool inRecordEdit() const { return ctx_.state.pro.modif; }
    bool inEntry() const { return ctx_.state.pro.ajout; }
    QString inst() const { return ctx_.state.cod_inst; }

    // ---- Searches (T_proges_search.cpp) ----
    void DBGrid1_DblClick();
    void DBGrid2_DblClick(ui::BoundGrid* grid);
    void DBGrid3_DblClick();
    void DBGrid6_DblClick();
    void DBGrid7_Click();
    bool txtrecimm_LostFocus();
    bool txtrecimmlb_LostFocus();
    bool Txtfoucde_LostFocus();
    bool Mskregdat_LostFocus();
    bool Txtdatste_LostFocus();
    bool Txtdatper_LostFocus();

    // ---- Stock entry (T_proges_entry.cpp) ----
    void efface_entree();
    void affiche_article(const EntryArticle& a);
    void showArticleFigures(const EntryArticle& a);  // stock and last purchase price
    void showEnteredArticle();  // the article as the units just created left it
    void cherche_article(const QString& ref);
    void choix_fournisseur();
    void cadres_type();
    void suite_saisie();
    void showEntryButtons();  // Frame25 with Valider and Annuler
    void endOfEntry();        // Autre saisie and Quitter instead
    void saisie_serie();
    void showSerialUnit();
    void openEntryList(ui::BoundGrid* grid, const ListQuery& q, bool besideEntry = false);
    EntryInput entryInput() const;
    void showEntryInput(const EntryInput& in);
    QString selectedKind() const;  // the kind of Option1: "X", "Y" or "Z"
    bool Txtrefstk_LostFocus();
    bool Txtlibstk_LostFocus();
    bool Txtdepstk_LostFocus();
    bool Txtnumpro_LostFocus();
    bool Txtnlivstk_LostFocus();
    bool Mskdlivstk_LostFocus();
    bool Mskdlvstk_LostFocus();
    bool Mskdcdestk_LostFocus();
    bool Txtfoustk_LostFocus();
    bool Txtpacstk_LostFocus();
    bool txtpieartstk_LostFocus();
    bool txtfabconstk_LostFocus();
    bool txtfabcaustk_LostFocus();
    bool txtlotartstk_LostFocus();
    bool Mskregartgstk_LostFocus();
    bool txtdstestk_LostFocus();
    bool txtdperstk_LostFocus();
    void DBGrid4_DblClick();
    void DBGrid5_DblClick();

    shell::AppContext& ctx_;
    db::Database db_;  // bas_gen
    std::unique_ptr<db::Cursor> tab_pro_;
    ui::FocusChecks focusChecks_;
    QHash<QObject*, std::function<void()>> gotFocus_;
    bool loaded_ = false;

    // Window variables.
    QString cle_produit_;
    bool chg_conf_ = false;
    QString tri_jour_;
    QDate loadDay_;
    QString ean_produit_, ang_produit_;
    // Stock entry.
    EntryMemory memory_;    // bl_mem, bl_chg
    EntryArticle article_;  // the article shown by affiche_article
    EntryResult created_;   // the units of the last entry
    int serial_ = 0;        // the unit of `created_` whose supplier serial is asked

    // Record panel.
    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4, *Frame5, *Frame6, *Frame7, *Frame8, *Frame9;
    QPushButton *Cmdref, *Cmdimm, *cmdfou, *Cmdreflb, *Cmdimmlb;
    QLabel *lblimm, *Lblref, *Lblproli1, *Lbldliv, *Lblfou, *lblfournis, *lblgencode;
    QLineEdit *Txtnumliv, *Txtnumcde, *Txtfoucde, *txtregpat, *Txtregclt, *txtpropac;
    QLineEdit *Txtinocer, *Txtpeecer, *Txtregart, *txtpieart, *Txtnofart;
    QLineEdit *Txtinocerg, *Txtpeecerg, *Txtlotart, *txtnumste, *Txtdatste, *Txtdatper;
    QLineEdit *txtindstemaj, *txtnumconf;
    QLabel* Label22;
    ui::DateBox *Mskdatcde, *Mskregdat, *Mskregartg;
    QLabel *Lblnumliv, *Lblnumcde, *Lbldatcde, *Lblfoucde, *lblregpat, *Lblregclt, *Lblregdat;
    QLabel *lblnumste, *Lbldatste, *Lbldatper, *Lblpropac, *Lblinocer, *Lblpeecer, *Lblregart;
    QLabel *Lblpieart, *Lblnofart, *Lblinocerg, *Lblpeecerg, *Lblregartg, *Lbllotart;
    QLabel *lbltips, *Lbllpp, *lblhom, *lblprovte, *Lblconform, *Lbltrac1, *Lbltrac2;
    QPushButton *Cmdvisconf, *Cmdchgconf;
    struct Pair {
        QLabel* label;
        QWidget* box;
        bool implantation;
    };
    QVector<Pair> pairs_;
    // Conformity change.
    QGroupBox* Frame26;
    QButtonGroup* Option2;
    QLineEdit* txtfab;
    QPushButton* cmdcause2;
    QLabel *lblnumc, *Label57;
    // Lists and searches.
    QGroupBox *Frame10, *Frame27, *Frame29;
    QLabel* lblcptsel;
    QLineEdit *txtrecimm, *txtrecimmlb;
    ui::BoundGrid *DBGrid1, *DBGrid2, *DBGrid2kj, *DBGrid3, *DBGrid4, *DBGrid5, *DBGrid6, *DBGrid7;
    // Bands.
    QGroupBox *Frmopt, *frmmaj, *Frame23;
    QPushButton *cmdpose, *cmdFirst, *cmdLast, *CmdModifier, *CmdPrecede, *CmdSuivant, *CmdAjout,
        *CmdSupprime, *Cmdquitte, *cmdannule, *cmdvalide, *Cmdvisu, *Cmdvisstk;

    // Stock entry.
    QGroupBox *Frame11, *Frame12, *Frame13, *Frame14, *Frame15, *Frame16, *Frame17, *Frame18,
        *Frame19, *Frame20, *Frame21, *Frame22, *Frame24, *Frame25, *Frame28;
    QPushButton *Cmdrefstk, *Cmdlibstk, *Cmddepot, *Cmdfoustk, *Cmdcause, *cmdabandon;
    QLineEdit *Txtrefstk, *Txtlibstk, *Txtdepstk, *Txtnumpro, *Txtnlivstk, *txtncdestk, *Txtfoustk,
        *Txtpacstk;
    ui::DateBox *Mskdlivstk, *Mskdlvstk, *Mskdcdestk, *Mskregartgstk, *Mskdatjour;
    QLabel *lblrefstk, *lbllibstk, *lbllib2stk, *lbltypstk, *lbllibtyp, *lblstestk, *lbllibste,
        *lblnhostk, *lbllibnho, *lbltipstk, *lbllppstk, *lblrfoustk, *lblqtestk, *lblvtestk,
        *lbltarstk, *lbldpastk, *lbllibdep, *lbllibfou;
    QLineEdit *Txtinocerstk, *Txtpeecerstk, *txtnofartstk, *txtregartstk, *txtpieartstk;
    QLineEdit *txtinocergstk, *txtpeecergstk, *txtlotartstk;
    QLabel *lblfablg, *lblneglg, *lblgrelg;
    QLineEdit *txtfabconstk, *txtfabcaustk;
    QButtonGroup* Option1;
    QLabel* lbllibcause;
    QLineEdit *Txtnumstestk, *txtindste, *txtdstestk, *txtdperstk;
    QLabel* Label64;
    QLabel *lblcrepro, *lblcreprofin;
    QPushButton *Cmdvalstk, *Cmdannstk, *cmdsuistk, *Cmdfinstk;
    QLabel* Label61;
    QLineEdit* txtfimm;
    QPushButton* Cmdok;
};

}  // namespace borvex::stock
