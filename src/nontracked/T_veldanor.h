#pragma once
// The invoice and credit-note window of non-tracked articles, built on the document-window
// skeleton (shell/document_window.h). A thin view: every read and write is the plain code of
// nontracked_documents.h and nontracked_lines.h; the window shows and hides its frames (header,
// lines, footer, pickers) as the user goes from one step to the next.

#include <optional>

#include "nontracked/nontracked_documents.h"
#include "nontracked/nontracked_lines.h"
#include "sales/document_store.h"
#include "shell/document_window.h"
#include "sales/plain_header_boxes.h"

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

class T_veldanor : public shell::DocumentWindow {
    Q_OBJECT
public:
    explicit T_veldanor(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_veldanor() override;

    // The document shown (empty before any).
    const sales::DocumentKey& shownDocument() const { return key_; }
    double totalHt() const { return tot_ht_; }

private:
    void buildHeader();
    void buildLines();
    void buildFooter();
    void buildBands();
    void buildGrids();
    void connectHandlers();

    bool creating() const override { return ctx_.state.fac.ajout; }
    bool modifying() const override { return ctx_.state.fac.modif; }
    void hidePickers();
    void refuse(const Refusal& r);

    // Documents.
    void affiche_document();
    void vide_document();
    // The header boxes shared with the other documents without tracked units.
    sales::plain::HeaderBoxes headerBoxes() const;
    void showDocument() override { affiche_document(); }
    void clearHeader() override { vide_document(); }
    void showAfter(const QString& number);
    void createDocument() override;
    void modifyDocument() override;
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
    void saveHeader() override;
    void cancelHeader() override;
    // Lines.
    void openLine(bool insertion) override;
    bool txtlg_LostFocus();
    bool txtref_LostFocus();
    void articleChosen(const QString& ref, const QString& aig);
    void charge_article(const QString& ref);
    void DBGrid5_DblClick(int row);
    void saveLine() override;
    void cancelLine() override;
    void afterLine();
    void deleteLine() override;
    void quitLines() override;
    // Footer.
    void openFooter();
    void calcul_echeance();
    void DBGrid8_DblClick(int row);
    void Cmdvalpied_Click();
    void Cmdvisupied_Click();
    void printDocument() override;

    bool invoiceMode_ = true;  // the caption: what "&Créer" makes
    std::optional<sales::DocumentStore> store_;
    sales::DocumentKey key_;
    nontracked::DocumentView shown_;  // the last document displayed
    QString dateKey_;
    double tot_ht_ = 0, mnt_port_ = 0, mnt_exo_ = 0;
    QString paramLetter_;
    nontracked::LineFill line_;  // the boxes of the line that are never shown
    bool numberPending_ = false;
    bool insertion_ = false;
    QString txtfco_ = QStringLiteral("N");

    // Header (Frame1) and return depot (Frame5).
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
    // Lines: the line entry's boxes (Frame2) and the prices (Frame3).
    QGroupBox* Frame3 = nullptr;
    QLineEdit *txtlg = nullptr, *txtref = nullptr, *txtli1 = nullptr;
    QLabel* lbllg = nullptr;
    QPlainTextEdit* txtmemo = nullptr;
    QLineEdit *txtqte = nullptr, *txtpx = nullptr, *txtremx = nullptr, *txtpv = nullptr;
    // Modification code.
    QGroupBox* Frame7 = nullptr;
    QLineEdit* Txtpelu = nullptr;
    QPushButton* Cmdsup = nullptr;
    // Grids.
    ui::BoundGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid5 = nullptr,
                  *DBGrid6 = nullptr, *DBGrid7 = nullptr, *DBGrid8 = nullptr;
};

}  // namespace borvex::stock
