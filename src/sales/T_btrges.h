#pragma once
// T_btrges "Gestion des Bons de Transfert": one transfer slip at a time, its header above, its
// lines below; built on the document-window pieces (shell/document_window.h), the data code of
// transfer_slips.h and the print window T_btredt.
//
// Modes (program-wide pair ajout_btr / modif_btr, and the window's mod_bon): consultation,
// creation ("&Créer"), modification ("&Modifier": carrier, voucher, patient and the lines) and
// transfer ("&Transfert ": a new slip from the shown one). The header's "&Valider" saves and goes
// on to the lines: "&Ajouter" (3 after the last line), "&Insérer" (at a typed free number),
// "&Supprimer" (the unit goes back to the source depot), "&Quitter" (offers to delete a new slip
// left without line). A line takes a reference ("TX" for a free text), then a unit typed or
// picked, a range of units ("&Tranche d'immat.") or a text article's text.
//
// Only the unit that the immatriculation check accepted (held apart from the boxes) or a unit of
// the range query is ever moved; every write is one transaction (transfer_slips.h).

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <optional>

#include "platform/db/cursor.h"
#include "platform/ui/date_box.h"
#include "sales/document_store.h"
#include "sales/transfer_slips.h"
#include "shell/document_window.h"

namespace borvex::sales {

class T_btrges : public shell::DocumentWindow {
    Q_OBJECT
public:
    explicit T_btrges(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_btrges() override;

    QString modBon() const { return modBon_; }
    QString modeTranche() const { return modeTranche_; }

private:
    void buildHeader();
    void buildOptions();
    void buildGrids();
    void connectHeader();
    void connectLines();

    db::Database& db() { return store_->db(); }
    QSqlDatabase sql() { return store_->db().handle(); }
    bool creating() const override;
    bool modifying() const override;
    bool editing() const override;
    void setFlags(bool ajout, bool modif);
    void showPickerButtons(bool shown);
    SlipHeader headerFromBoxes() const;
    DocumentKey shownKey() const;

    // Slip display and the number search.
    void affiche_bon();
    void efface_entete();
    void showDocument() override { affiche_bon(); }
    void clearHeader() override { efface_entete(); }
    void requerySlips();
    bool txtno_LostFocus();

    // Header pickers and the client.
    void showParamPicker(const QString& list, const QString& title);
    void Cmddepd_Click();
    void Cmdtrs_Click();
    void DBGrid6_DblClick(int row);
    bool txtdepd_LostFocus();
    bool txttrs_LostFocus();
    void cmdclt_Click();
    bool Txtnom_LostFocus();
    void DBGrid3_DblClick(int row);
    bool txtclt_LostFocus();
    bool remplit_client();
    void bons_client();
    void DBGrid1_DblClick(int row);

    // Header modes and save.
    void createDocument() override;
    void modifyDocument() override;
    void Cmdtransfer_Click();
    void saveHeader() override;
    void cancelHeader() override;
    void quitLines() override;
    void printDocument() override;
    void cmdnumbt_Click();

    // Lines.
    void openLine(bool insertion) override;
    bool txtlg_LostFocus();
    bool txtref_LostFocus();
    void Cmdref_Click();
    void DBGrid5_DblClick(int row);
    void liste_immat();
    void offerUnits(const shell::UnitFilter& f);
    void Cmdimm_Click();
    void cmdtranche_Click();
    void unitPicked(int row);
    bool controle_immat();
    bool txtimm_LostFocus();
    void cancelLine() override;
    void saveLine() override;
    void deleteLine() override;
    shell::UnitFilter sourceUnits() const;

    std::optional<DocumentStore> store_;
    SlipInstallation inst_;
    QString datJour_;
    QString modBon_;
    QString modeTranche_;
    QString selListe_;
    DocumentKey bonOrig_;
    QString depOrig_;
    std::optional<UnitKey> acceptedUnit_;
    int insertAt_ = 0;
    bool ownsFlags_ = false;

    QLabel* Lbltypdoc = nullptr;
    ui::DateBox* Mskdat = nullptr;
    QLineEdit* txtdepd = nullptr;
    QLabel* Lbldepd = nullptr;
    QLineEdit* txtdepa = nullptr;
    QLabel* Lbldepa = nullptr;
    QLineEdit* txttrs = nullptr;
    QLabel* Lbltrs = nullptr;
    QLineEdit* txtbtr = nullptr;
    QLineEdit* txtpat = nullptr;
    QPlainTextEdit* txtmemoclt = nullptr;
    QPushButton* cmdclt = nullptr;
    QPushButton* Cmddepd = nullptr;
    QPushButton* Cmdtrs = nullptr;
    QLabel* captionClient_ = nullptr;
    QLabel* captionDepot_ = nullptr;
    QLabel* captionCarrier_ = nullptr;

    QPushButton* Cmdtransfer = nullptr;
    QPushButton* cmdnumbt = nullptr;

    ui::BoundGrid* DBGrid1 = nullptr;
    ui::BoundGrid* DBGrid3 = nullptr;
    ui::BoundGrid* DBGrid6 = nullptr;
    shell::UnitPicker* unitPicker_ = nullptr;
    shell::ArticlePicker* DBGrid5 = nullptr;
};

}  // namespace borvex::sales
