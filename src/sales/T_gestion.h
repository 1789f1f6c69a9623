#pragma once
// T_gestion: entry of delivery notes ("LIV"), invoices ("FAC"), credit notes ("AVO"),
// consignment slips ("CSG") and their credit notes ("AVG"), one document at a time: its header
// above, its lines below, its footer last. Built on the document-window pieces
// (shell/document_window.h); every read and write is the sales data code (document_writer.h,
// tracked_lines.h, note_integration.h, footer.h, document_entry.h).
//
// The window is opened per type_doc, which decides its tables and what "&Créer" makes; type_doc
// is then rewritten per document shown (a document of the invoice or slip tables with a negative
// line is a credit note). Modes (program-wide pair ajout_/modif_ liv, fac or csg):
//  - browsing: the options band (first, previous, next, last, search by number or client);
//  - creating ("&Créer"): the header, "&Valider" numbers and writes it, then the lines;
//  - modifying ("&Modifier", refused for a document transferred "T"): order, patient, surgeon,
//    carrier and voucher, then the lines. The options band is closed until the footer is saved
//    or the header cancelled, so a save always concerns the document edited.
// Lines: "&Ajouter" (3 after the last own line), "&Insérer" (at a typed free number),
// "&Supprimer" (the unit and the stock put back), "&Quitter". A line is a tracked unit (typed,
// picked, or a range "&Tranche d'immat."), an article with its quantity and memo, a text article
// or a free text "TX". "&Quitter" offers an invoice's or a slip's client delivery notes still to
// invoice (an invoice may be made of notes alone), then deletes a new document still without
// line, else opens the footer (payment mode and due date, discounts, advance, carriage); its
// "&Valider" ends the entry. "&Edition " hands the document, by its year and number, to the
// print window of the installation, which reads vente.mdb.
//
// Installation KA with access code KR and a user code: third label on the lines and the delivery
// address of a delivery note in blent.mdb of the user folder.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <optional>

#include "platform/db/cursor.h"
#include "platform/ui/date_box.h"
#include "sales/document_kind.h"
#include "sales/document_store.h"
#include "sales/document_writer.h"
#include "sales/pricing.h"
#include "sales/tracked_lines.h"
#include "shell/document_window.h"

namespace borvex::sales {

class T_gestion : public shell::DocumentWindow {
    Q_OBJECT
public:
    explicit T_gestion(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_gestion() override;

    // What "&Créer" makes (the type the window was opened with).
    DocKind mode() const { return mode_; }
    // The kind of the document shown or edited.
    DocKind shownKind() const { return docKind_; }
    const DocumentKey& shownDocument() const { return key_; }
    double totalHt() const { return tot_ht_; }

private:
    enum class LineKind { None, Unit, Article, TextArticle, FreeText };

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
    shell::EditFlags& flags() const;
    bool creating() const override { return flags().ajout; }
    bool modifying() const override { return flags().modif; }
    void setFlags(bool ajout, bool modif);
    void applyEditability();
    bool deliveryAddresses() const;
    bool typedDepot() const;  // a delivery note takes its units from the depot typed

    // Documents.
    void affiche_document();
    void vide_document();
    void showDocument() override { affiche_document(); }
    void clearHeader() override { vide_document(); }
    void showAfter(const QString& number);
    bool txtno_LostFocus();
    void createDocument() override;
    void modifyDocument() override;
    void setDocumentLabel();

    // Header.
    bool Mskdatf_LostFocus();
    bool txtclt_LostFocus();
    bool Txtnom_LostFocus();
    void cmdclt_Click();
    void DBGrid3_DblClick(int row);
    bool remplit_client();
    void documents_client();
    void DBGrid1_DblClick(int row);
    bool paramLeft(QLineEdit* box, QLabel* label, const QString& letter, QWidget* next);
    void paramPicker(const QString& letter, const QString& title);
    void DBGrid6_DblClick(int row);
    bool Txtmon_LostFocus();
    void Cmdmon_Click();
    void DBGrid7_DblClick(int row);
    bool txtavodep_LostFocus();
    bool txtdep_LostFocus();
    void depot_retour_defaut();
    void backToHeader();
    HeaderValues headerFromBoxes() const;
    void saveHeader() override;
    void cancelHeader() override;

    // Lines.
    void openLine(bool insertion) override;
    bool txtlg_LostFocus();
    bool txtref_LostFocus();
    void articleChosen(const QString& ref);
    void Cmdref_Click();
    void DBGrid5_DblClick(int row);
    shell::UnitFilter unitsOffered() const;
    QStringList depots() const;
    PricingContext pricingContext() const;
    bool priceFor(const QString& ref);
    void showPrice(double qte, bool quantityTyped);
    LinePrice priceFromBoxes() const;
    void refreshNetPrice();
    void liste_immat(bool ofReference);
    void cmdtranche_Click();
    void unitPicked(int row);
    bool controle_immat();
    bool txtimm_LostFocus();
    bool txtqte_LostFocus();
    void saveLine() override;
    void cancelLine() override;
    void deleteLine() override;
    void quitLines() override;
    bool dropEmptyNewDocument();

    // Delivery notes to invoice.
    bool offerNotes();
    void integrateNote(int row);
    void Cmdfinbl_Click();

    // Footer.
    void openFooter();
    void calcul_echeance();
    void Cmdrgt_Click();
    void DBGrid8_DblClick(int row);
    bool footerNumberLeft(QLineEdit* box, const QString& pattern);
    void Cmdvalpied_Click();
    void Cmdvisupied_Click();

    void printDocument() override;

    std::optional<DocumentStore> store_;
    DocKind mode_ = DocKind::Invoice;
    DocKind docKind_ = DocKind::Invoice;
    DocumentKey key_;
    HeaderValues shown_;   // the header of the document shown, as stored
    QString clientDepot_;  // clt_dep of the document's client
    QString sourceDepot_;  // a delivery note's typed depot, kept through its lines
    QString datJour_;
    double tot_ht_ = 0;
    QString paramLetter_;
    QString modeTranche_ = QStringLiteral("N");
    LineKind lineKind_ = LineKind::None;
    std::optional<LinePrice> price_;
    std::optional<UnitKey> acceptedUnit_;
    int insertAt_ = 0;
    bool ownsFlags_ = false;

    // Header (Frame1).
    QLabel* Lbltypdoc = nullptr;
    ui::DateBox* Mskdatf = nullptr;
    QLineEdit* txtrefc = nullptr;
    ui::DateBox* Mskdatc = nullptr;
    QLineEdit* txtpat = nullptr;
    QLineEdit* txtchr = nullptr;
    QLabel* Lblchr = nullptr;
    QLineEdit* txttrs = nullptr;
    QLabel* Lbltrs = nullptr;
    QLineEdit* txtbtr = nullptr;
    QLineEdit* Txtmon = nullptr;
    QLabel* lblmon = nullptr;
    QLineEdit* Txteur = nullptr;
    QLineEdit* Txtrep = nullptr;
    QLineEdit* txtexp = nullptr;
    QLineEdit* txtdep = nullptr;
    QLabel* Lbldep = nullptr;
    QLineEdit* txtremc = nullptr;
    QLineEdit* txtrglt = nullptr;
    QPushButton* cmdclt = nullptr;
    QPushButton* cmdchr = nullptr;
    QPushButton* Cmdtrs = nullptr;
    QPushButton* Cmdmon = nullptr;
    QPushButton* Cmdvisupied = nullptr;
    QLabel* captionClient_ = nullptr;
    // Return depot of a credit note (Frame5), delivery address (Frame6).
    QGroupBox* Frame5 = nullptr;
    QLineEdit* txtavodep = nullptr;
    QLabel* lblavodep = nullptr;
    QPushButton* Cmdavodep = nullptr;
    QPushButton* cmdavook = nullptr;
    QGroupBox* Frame6 = nullptr;
    QLineEdit* txtbl[5] = {};

    // Line prices (Frame3, inside the line entry).
    QGroupBox* Frame3 = nullptr;
    QLineEdit* txtqte = nullptr;
    QLineEdit* txtpx = nullptr;
    QLineEdit* txtremx = nullptr;
    QLineEdit* txtpv = nullptr;

    // Options and the delivery-note band.
    QGroupBox* Frmbl = nullptr;
    QPushButton* Cmdintbl = nullptr;
    QPushButton* Cmdfinbl = nullptr;

    ui::BoundGrid* DBGrid1 = nullptr;  // the client's documents
    ui::BoundGrid* DBGrid3 = nullptr;  // clients
    ui::BoundGrid* DBGrid6 = nullptr;  // surgeons, carriers, depots
    ui::BoundGrid* DBGrid7 = nullptr;  // currencies
    ui::BoundGrid* DBGrid8 = nullptr;  // payment modes
    ui::BoundGrid* DBGrid9 = nullptr;  // delivery notes to invoice
    shell::UnitPicker* unitPicker_ = nullptr;
    shell::ArticlePicker* DBGrid5 = nullptr;
};

}  // namespace borvex::sales
