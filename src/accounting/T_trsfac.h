#pragma once
// "Transfert ": posts the printed invoices and credit notes of a period to the sales journal
// and writes the import file of the installation's accounting package. Installations with a
// package start on the choice between a new transfer, a rewrite of the last file and abandon;
// the others on the period. The window holds one print job from its load: the list of pieces
// left out and of documents left untransferred, then the journal or the recap.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <optional>

#include "accounting/transfer_options.h"
#include "platform/ui/focus_checks.h"
#include "platform/ui/window_registry.h"
#include "sales/document_store.h"
#include "shell/app_context.h"

namespace borvex::print {
class Printer;
}
namespace borvex::ui {
class BoundGrid;
class DateBox;
}  // namespace borvex::ui

namespace borvex::accounting {

class RunListing;

class T_trsfac : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    explicit T_trsfac(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_trsfac() override;
    bool loadFailed() const override { return failed_; }

private:
    void build();
    void load();
    void newTransfer();   // cmdnew
    void selectPeriod();  // cmdok
    void transfer();      // cmdvalide
    void redo();          // the installation's redo button
    void exportFile(Package package);
    void printJournal(Package package);
    void copyFile(Package package);
    void finish(const QString& message);  // Cmdfin, cmdannule, cmdabandon
    void closeWindow();
    QString periodKey() const;

    shell::AppContext& ctx_;
    TransferOptions options_;
    std::optional<sales::DocumentStore> store_;
    std::unique_ptr<print::Printer> printer_;
    std::unique_ptr<RunListing> listing_;
    ui::FocusChecks focusChecks_;
    bool failed_ = true;
    bool emptyJournal_ = true, leaveTransferred_ = false;
    QStringList gridFields_;
    QString key_;  // the period "&Ok" selected

    QGroupBox* Frame3 = nullptr;
    QPushButton* cmdnew = nullptr;
    QPushButton* Cmdfin = nullptr;
    QPushButton* cmdccmx = nullptr;
    QPushButton* cmdsage = nullptr;
    QPushButton* cmdkor = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label5 = nullptr;
    ui::DateBox* Mskdat = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdannule = nullptr;
    ui::BoundGrid* DBGrid1 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QPushButton* cmdvalide = nullptr;
    QPushButton* cmdabandon = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
};

}  // namespace borvex::accounting
