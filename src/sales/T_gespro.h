#pragma once
// T_gespro "Gestion des Proformas" ("Gestion des Devis" in the user folders of KA with access
// code KR and of KF): one proforma at a time, its header above, its lines below, its footer on
// demand; built on the document-window pieces (shell/document_window.h) and the data code of
// proforma_documents.h and proforma_transfer.h.
//
// Modes (program-wide pair ajout_prf / modif_prf): view, creation ("&Créer") and modification
// ("&Modifier": order reference and date, patient, then the lines). While a proforma is being
// written the view options (navigation, deletion, transfer, print) stay closed, so every save
// goes to the proforma being written. The header's "&Valider" saves and goes on to the lines:
// "&Ajouter" (3 after the last line), "&Insérer" (at a typed free number), "&Supprimer",
// "&Quitter" (a new proforma left without lines is deleted, one whose total is 0 may be; else
// the footer opens: due date and carriage). "&Transfert en B.Livraison" turns the proforma shown
// into a delivery note; "&Edition " prints it through T_docedt4.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <optional>

#include "platform/db/cursor.h"
#include "platform/ui/date_box.h"
#include "sales/document_store.h"
#include "sales/pricing.h"
#include "sales/proforma_documents.h"
#include "shell/document_window.h"
#include "sales/plain_header_boxes.h"

namespace borvex::sales {

class T_gespro : public shell::DocumentWindow {
    Q_OBJECT
public:
    explicit T_gespro(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_gespro() override;

    // The proforma shown (empty before any).
    const DocumentKey& shownProforma() const { return key_; }

private:
    void buildHeader();
    void buildLineFields();
    void buildFooter();
    void buildOptions();
    void buildGrids();
    void connectHeader();
    void connectLines();
    void connectFooter();

    db::Database& db() { return store_->db(); }
    QSqlDatabase sql() { return store_->db().handle(); }
    bool creating() const override { return ctx_.state.prf.ajout; }
    bool modifying() const override { return ctx_.state.prf.modif; }
    void setFlags(bool ajout, bool modif);
    void showClientButton(bool shown);
    void refuse(const stock::Refusal& r);
    proforma::HeaderInput headerInput() const;
    double linesTotal();

    // Display and navigation.
    void openCursor(bool byNumber);
    void affiche_proforma();
    void efface_proforma();
    // The header boxes shared with the non-tracked invoices.
    plain::HeaderBoxes headerBoxes() const;
    void showDocument() override { affiche_proforma(); }
    void clearHeader() override { efface_proforma(); }
    void showKey(const DocumentKey& key);
    bool txtno_LostFocus();
    void showAfter(const QString& number);

    // Client and currency.
    bool txtclt_LostFocus();
    bool charge_client();
    void proformas_client();
    bool Txtnom_LostFocus();
    void cmdclt_Click();
    void txtrec_dpt_Change();
    void DBGrid3_DblClick(int row);
    void DBGrid1_DblClick(int row);
    bool Txtmon_LostFocus();
    void Cmdmon_Click();
    void DBGrid7_DblClick(int row);

    // Header modes, save, deletion, print and transfer.
    void createDocument() override;
    void modifyDocument() override;
    void saveHeader() override;
    void cancelHeader() override;
    void Cmdsup_Click();
    void printDocument() override;
    void cmdbl_Click();

    // Lines.
    void openLine(bool insertion) override;
    bool txtlg_LostFocus();
    bool txtref_LostFocus();
    void articleChosen(const QString& ref, const QString& aig);
    void charge_article();
    void Cmdref_Click();
    void DBGrid5_DblClick(int row);
    bool txtremx_LostFocus();
    void saveLine() override;
    void cancelLine() override;
    void deleteLine() override;
    void showProformaLines();
    void quitLines() override;

    // Footer.
    void openFooter();
    void calcul_echeance();
    void Cmdrgt_Click();
    void DBGrid8_DblClick(int row);
    void Cmdvalpied_Click();
    void Cmdvisupied_Click();

    std::optional<DocumentStore> store_;
    bool byNumber_ = false;
    DocumentKey key_;               // the proforma shown, and the one being written
    proforma::ProformaView shown_;  // as it was last displayed
    QString datJour_;
    QString dateKey_;  // tri_dat: "yyyymmdd" of the document date
    bool ownsFlags_ = false;
    LinePrice line_;  // the article of the line being entered, as priced
    int insertAt_ = 0;
    const bool clientMemo_;  // installations KJ and KB show the client's memo

    // Header (Frame1).
    QLabel* Lbltypdoc = nullptr;
    ui::DateBox* Mskdatf = nullptr;
    QLabel* Lbldep = nullptr;
    QLineEdit* txtrefc = nullptr;
    ui::DateBox* Mskdatc = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* txtpat = nullptr;
    QPushButton* Cmdmon = nullptr;
    QLineEdit* Txtmon = nullptr;
    QLabel* lblmon = nullptr;
    QPushButton* Cmdvisupied = nullptr;
    QPushButton* cmdclt = nullptr;
    QLabel* captionClient_ = nullptr;
    // Hidden value holders.
    QLineEdit* txtdep = nullptr;
    QLineEdit* txtremc = nullptr;
    QLineEdit* txtrglt = nullptr;
    QLineEdit* Txteur = nullptr;
    QLineEdit* txtexp = nullptr;
    QLineEdit* Txtrep = nullptr;
    QPlainTextEdit* txtmemoclt = nullptr;
    // Department search.
    QGroupBox* Frame11 = nullptr;
    QLineEdit* txtrec_dpt = nullptr;
    // Line prices (Frame3 in Frame2).
    QGroupBox* Frame3 = nullptr;
    QLineEdit* txtqte = nullptr;
    QLineEdit* txtpx = nullptr;
    QLineEdit* txtremx = nullptr;
    QLineEdit* Txtpv = nullptr;
    // The footer's carriage mode ("O" franco).
    QString txtfco_ = QStringLiteral("N");
    // Options.
    QPushButton* Cmdsup = nullptr;
    QPushButton* cmdbl = nullptr;
    // Grids.
    ui::BoundGrid* DBGrid1 = nullptr;
    ui::BoundGrid* DBGrid3 = nullptr;
    ui::BoundGrid* DBGrid7 = nullptr;
    ui::BoundGrid* DBGrid8 = nullptr;
    shell::ArticlePicker* DBGrid5 = nullptr;
};

}  // namespace borvex::sales
