#pragma once
// The print window of sales documents, shared by the document layouts: it opens the documents
// file and the letterhead pictures, hides the entry window of the document, takes the number
// range (reprint, mode "RED") or prints the document an entry just saved (mode "EDT", num_deb =
// num_fin), takes the copy counts and options, and runs the print on its layout.
//
// Each layout's window is a DocumentPrintWindow with its PrintWindowSpec (plain data: what it
// accepts and shows, and the layout it prints with) or, for a layout that needs more than the
// documents, makeLayout(). The window loads and shows itself when the registry
// loads it; a failed opening is reported and the window never stays loaded. It appears centred
// over the window that opened it. Closing it in mode "EDT", by any means, shows the entry window
// again.
//
// The window that opens it says, for that opening only (shell::loadPrintWindow), which file it
// prints from and which entry window it hides (shell::PrintOrigin): veldanor.mdb of the data
// folder for non-tracked documents (for the windows that print them), else vente.mdb where the
// sales-database location rule puts it, the same file the entry wrote; or the window's own file
// (the proformas). In mode "EDT" it prints the document of that number and year.

#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/ui/focus_checks.h"
#include "platform/ui/window_registry.h"
#include "printing/document_printer.h"
#include "printing/standard_layouts.h"
#include "shell/app_context.h"

namespace borvex::sales {
class DocumentStore;
}

namespace borvex::printing {

inline const QString kRangeRefused = QStringLiteral("N° FIN > N° DEBUT ??? ");
inline const QString kNoDocument = QStringLiteral("Aucun document à éditer");
inline const QString kUnknownType =
    QStringLiteral("Impression impossible : type de document inconnu");

using LayoutFactory = std::unique_ptr<DocumentPrinter> (*)(DocumentSource&, print::Printer&,
                                                           PrintEnvironment&);

// The factory of a layout built from the documents, the printer and the environment alone.
template <class Layout>
std::unique_ptr<DocumentPrinter> layoutOf(DocumentSource& source, print::Printer& printer,
                                          PrintEnvironment& env) {
    return std::make_unique<Layout>(source, printer, env);
}

struct PrintWindowSpec {
    QString name;                    // "T_docedt2"
    bool nonTrackedFile = false;     // reads veldanor.mdb when its opener says so
    bool factoringFrame = false;     // the factoring box, installation KM
    bool recapForAll = false;        // the recap choice in every installation (else those below)
    QStringList recapInstallations{QStringLiteral("KL"), QStringLiteral("KA")};
    bool dialogAlways = true;        // the print dialog (else installation KF only)
    bool firstToLastAlways = false;  // leaving the first number copies it into the last always
    bool allPictures = true;         // ent_, pied_, cgv_, dosbl_ by picture code (else ent_, pied_
                                     // of installation KB only)
    bool deliveryAddresses = false;  // blent.mdb for KA+KR delivery notes
    // Caption of the range frame for consignment slips ("CSG"); "AVG" always has the combined one.
    QString slipRangeCaption = QStringLiteral("SELECTION DES BONS DE CONSIGNATION A EDITER");
    bool recapChoice = true;  // the recap choice at all (recapForAll, or recapInstallations)
    // A window of its own documents file, whatever type_doc holds (the proformas): the file,
    // its tables, the captions and the entry window it hides. Unset: the sales documents. Given
    // as data: the files are opened while the base window is built, before any override runs.
    struct OwnFile {
        QString path;
        sales::DocKind tables = sales::DocKind::Invoice;
        QString title;
        QString rangeCaption;
        QString entryWindow;
    };
    std::optional<OwnFile> ownFile;
    // The texts of the factoring clause, from the settings.
    QStringList (*factoringLines)(const os::Settings&) = factoringClauseLines;
    // A documents file without any document is refused at opening ("Aucun document à éditer").
    bool refuseEmptyFile = false;
    // The layout makeLayout() builds unless a window overrides it.
    LayoutFactory layout = nullptr;
};

class DocumentPrintWindow : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    DocumentPrintWindow(shell::AppContext& ctx, PrintWindowSpec spec, QWidget* parent = nullptr);
    ~DocumentPrintWindow() override;

    bool loadFailed() const override { return !loaded_; }
    const PrintWindowSpec& spec() const { return spec_; }

protected:
    virtual std::unique_ptr<DocumentPrinter> makeLayout(DocumentSource& source,
                                                        print::Printer& printer,
                                                        PrintEnvironment& env);
    // The documents file (a path): veldanor.mdb or vente.mdb as said above; a layout of another
    // file (proforma.mdb) gives its own.
    virtual QString documentsFile() const;
    // The letterhead pictures of the program folder into env.pictures.
    virtual void loadPictures(PrintEnvironment& env);
    // At the size its layout asks for, centred over the window that opened it.
    void fitOverCaller();
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    shell::AppContext& ctx_;

private:
    void build();
    void openFiles();
    bool hasDocuments();
    QString entryWindow() const;
    void showEntryWindow();

    void init_options();
    bool txtfirstfac_LostFocus();
    bool txtlastfac_LostFocus();
    bool Txtval_LostFocus();
    void cmdvalide_Click();
    void cmdannule_Click();
    void Cmdok_Click();
    void lance_edition();

    PrintWindowSpec spec_;
    const shell::PrintOrigin origin_;  // what the opener said, kept for the window's life
    QPointer<QWidget> caller_;         // the window it appears over
    bool loaded_ = false;
    bool entryShown_ = false;
    std::optional<sales::DocKind> kind_;
    std::unique_ptr<sales::DocumentStore> store_;
    std::unique_ptr<DocumentSource> source_;
    std::optional<db::Database> blent_;
    PrintEnvironment env_;
    ui::FocusChecks focusChecks_;

public:
    // Controls, by their names.
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtfirstfac = nullptr;
    QLineEdit* txtlastfac = nullptr;
    QGroupBox* frmmaj = nullptr;
    QPushButton* cmdvalide = nullptr;
    QPushButton* cmdannule = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* Txtval = nullptr;
    QLineEdit* Txtexpbl = nullptr;
    QLineEdit* txtexpfp = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLineEdit* txtexpfa = nullptr;
    QGroupBox* Frame5 = nullptr;
    QLineEdit* txttordelin = nullptr;
    QPushButton* Cmdok = nullptr;
    QGroupBox* Frame8 = nullptr;
    QRadioButton* Option3_0 = nullptr;
    QRadioButton* Option3_1 = nullptr;
};

// T_docedt2: the standard layout of most installations, also for non-tracked documents.
class T_docedt2 : public DocumentPrintWindow {
    Q_OBJECT
public:
    explicit T_docedt2(shell::AppContext& ctx, QWidget* parent = nullptr);
    static PrintWindowSpec windowSpec();
};

// T_docedt: the standard layout of installations KF, KB and KJ and of consignment reprints.
class T_docedt : public DocumentPrintWindow {
    Q_OBJECT
public:
    explicit T_docedt(shell::AppContext& ctx, QWidget* parent = nullptr);
    static PrintWindowSpec windowSpec();
};

// What an entry window does after saving a document: the print window `window` in mode "EDT"
// for that document (type_doc, num_deb = num_fin, its year and where it comes from).
QWidget* printSavedDocument(shell::AppContext& ctx, const QString& window, const QString& typeDoc,
                            const sales::DocumentKey& key, const shell::PrintOrigin& origin = {});

}  // namespace borvex::printing
