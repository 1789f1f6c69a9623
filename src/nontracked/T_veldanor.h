#pragma once
// The invoice and credit-note window of non-tracked articles. A thin view: every read and write
// is the plain code of nontracked_documents.h and nontracked_lines.h; the window shows and hides
// its frames (header, lines, footer, pickers) as the user goes from one step to the next.

#include <QWidget>
#include <optional>

#include "nontracked/nontracked_documents.h"
#include "nontracked/nontracked_lines.h"
#include "platform/db/cursor.h"
#include "platform/ui/focus_checks.h"
#include "platform/ui/window_registry.h"
#include "sales/document_store.h"
#include "shell/app_context.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace borvex::ui {
class BoundGrid;
class DateBox;
}  // namespace borvex::ui

namespace borvex::stock {

class T_veldanor : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    explicit T_veldanor(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_veldanor() override;
    bool loadFailed() const override { return !loaded_; }

    // The document shown (empty before any).
    const sales::DocumentKey& shownDocument() const { return key_; }
    double totalHt() const { return tot_ht_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildLines();
    void buildFooter();
    void buildBands();
    void buildGrids();
    void connectHandlers();

    bool creating() const { return ctx_.state.fac.ajout; }
    bool modifying() const { return ctx_.state.fac.modif; }
    bool editing() const { return creating() || modifying(); }
    void hidePickers();
    void refuse(const Refusal& r);
    void setLines(bool on);
    void closeWindow();

    // Documents.
    void move(void (db::Cursor::*step)(), bool (db::Cursor::*blocked)() const, bool showAtEdge);
    void cmdLast_Click();
    void affiche_document();
    void vide_document();
    void cherche_document();
    void showAfterDeletion(const QString& number);
    void CmdAjout_Click();
    void CmdModifier_Click();
    bool Txtpelu_LostFocus();
    void debut_modification();
    // Header.
    bool txtclt_LostFocus();
    bool Txtnom_LostFocus();
    void showClient(const nontracked::ClientFill& c);
    void documents_client();
    void DBGrid1_DblClick(int row);
    void DBGrid3_DblClick(int row);
    bool paramLeft(QLineEdit* box, QLabel* label, const QString& letter, QWidget* next);
    void paramPicker(const QString& letter, const QString& title);
    void DBGrid6_DblClick(int row);
    bool Txtmon_LostFocus();
    void DBGrid7_DblClick(int row);
    bool txtavodep_LostFocus();
    void depot_retour_defaut();
    nontracked::HeaderInput headerInput() const;
    void cmdvalide_Click();
    void cmdannule_Click();
    // Lines.
    void startLine(bool insertion);
    bool txtlg_LostFocus();
    bool txtref_LostFocus();
    void articleChosen(const QString& ref, const QString& aig);
    void charge_article(const QString& ref);
    void DBGrid5_DblClick(int row);
    void cmdValidlig_Click();
    void afterLine();
    void Cmdsuplig_Click();
    void Cmdquitlig_Click();
    // Footer.
    void openFooter();
    void calcul_echeance();
    void DBGrid8_DblClick(int row);
    void Cmdvalpied_Click();
    void Cmdvisupied_Click();
    void cmdedt_Click();

    shell::AppContext& ctx_;
    bool loaded_ = false;
    bool invoiceMode_ = true;  // the caption: what "&Créer" makes
    std::optional<sales::DocumentStore> store_;
    std::optional<db::Cursor> headers_;
    ui::FocusChecks focusChecks_;
    sales::DocumentKey key_;
    nontracked::DocumentView shown_;  // the last document displayed
    QString dateKey_;
    double tot_ht_ = 0, mnt_port_ = 0, mnt_exo_ = 0;
    QString paramLetter_;
    nontracked::LineFill line_;  // the boxes of the line that are never shown
    bool numberPending_ = false;
    bool insertion_ = false;
    bool searching_ = false;  // "&Rech. Doc": the number or client box left searches
    QString txtfco_ = QStringLiteral("N");

    // Header (Frame1) and return depot (Frame5).
    QGroupBox* Frame1 = nullptr;
    QLineEdit *txtno = nullptr, *txtclt = nullptr, *Txtnom = nullptr;
    QLineEdit* address_[5] = {};  // Txtl1, Txtl2, txtl3, txtl4, txtl5
    ui::DateBox *Mskdatf = nullptr, *Mskdatc = nullptr;
    QLineEdit *txtrefc = nullptr, *txtbtr = nullptr, *txttrs = nullptr, *txtchr = nullptr;
    QLineEdit *Txtmon = nullptr, *Txtrep = nullptr, *txtexp = nullptr, *txtdep = nullptr;
    QLineEdit *txtremc = nullptr, *txtrglt = nullptr, *Txteur = nullptr;
    QLabel *Lbltrs = nullptr, *Lblchr = nullptr, *lblmon = nullptr, *Lbldep = nullptr;
    QLabel* Lbltypdoc = nullptr;
    QPushButton *cmdclt = nullptr, *Cmdvisupied = nullptr;
    QGroupBox* Frame5 = nullptr;
    QLineEdit* txtavodep = nullptr;
    QLabel* lblavodep = nullptr;
    // Lines (Frame2, Frame3).
    QGroupBox *Frame2 = nullptr, *Frame3 = nullptr;
    QLineEdit *txtlg = nullptr, *txtref = nullptr, *txtli1 = nullptr;
    QLabel* lbllg = nullptr;
    QPlainTextEdit* txtmemo = nullptr;
    QLineEdit *txtqte = nullptr, *txtpx = nullptr, *txtremx = nullptr, *txtpv = nullptr;
    // Footer (Frame4).
    QGroupBox* Frame4 = nullptr;
    QPushButton* Cmdvalpied = nullptr;
    QLabel *lblrgt = nullptr, *lbllibrgt = nullptr, *Label31 = nullptr;
    ui::DateBox* Mskedat = nullptr;
    QLineEdit *txtrem = nullptr, *txtesc = nullptr, *txtacpt = nullptr;
    QLineEdit *Txtport = nullptr, *Txtexo = nullptr;
    QRadioButton* Option2[2] = {};
    // Modification code, bands.
    QGroupBox* Frame7 = nullptr;
    QLineEdit* Txtpelu = nullptr;
    QGroupBox *Frmopt = nullptr, *Frment = nullptr, *frmmaj = nullptr, *frmlig = nullptr;
    QList<QPushButton*> browseButtons_;  // disabled when the window opens on no document
    // Grids.
    ui::BoundGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid5 = nullptr,
                  *DBGrid6 = nullptr, *DBGrid7 = nullptr, *DBGrid8 = nullptr;
};

}  // namespace borvex::stock
