#pragma once
// The print windows of the barcode layout (T_docbarre) and of the export layout (T_docedt3), on
// the shared document print window.

#include "printing/export_layout.h"
#include "printing/print_window.h"

namespace borvex::printing {

// T_docbarre: documents with the Code 128 symbols of their reimbursement codes. Reads
// veldanor.mdb while the non-tracked invoicing is the active entry.
class T_docbarre : public DocumentPrintWindow {
    Q_OBJECT
public:
    explicit T_docbarre(shell::AppContext& ctx, QWidget* parent = nullptr);
    static PrintWindowSpec windowSpec();

protected:
    std::unique_ptr<DocumentPrinter> makeLayout(DocumentSource& source, print::Printer& printer,
                                                PrintEnvironment& env) override;
};

// T_docedt3: the export layout of installation KD; the letterhead and the wording of the
// exporter's declaration are chosen in the window, the letterhead's pictures read at print time.
class T_docedt3 : public DocumentPrintWindow {
    Q_OBJECT
public:
    explicit T_docedt3(shell::AppContext& ctx, QWidget* parent = nullptr);
    static PrintWindowSpec windowSpec();

    ExportChoices choices() const;

    QGroupBox* Frame9 = nullptr;
    QRadioButton* Option4_0 = nullptr;  // Pentaro
    QRadioButton* Option4_1 = nullptr;  // VUM
    QGroupBox* Frame6 = nullptr;
    QRadioButton* Option1_0 = nullptr;  // implantable
    QRadioButton* Option1_1 = nullptr;  // instrumental
    QGroupBox* Frame7 = nullptr;
    QRadioButton* Option2_3 = nullptr;  // France
    QRadioButton* Option2_2 = nullptr;  // USA

protected:
    std::unique_ptr<DocumentPrinter> makeLayout(DocumentSource& source, print::Printer& printer,
                                                PrintEnvironment& env) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace borvex::printing
