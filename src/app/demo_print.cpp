// The demo's documents printed as the sales entry prints a document it has just saved: the
// installation's layout on the document's number, here to PDF files of the PDF folder whatever
// printer the machine has. The print engine stores each document's totals, as a print does.

#include <QDir>

#include "app/demo_steps.h"
#include "platform/os/settings.h"
#include "platform/print/fonts.h"
#include "platform/print/printer.h"
#include "platform/print/qprinter_backend.h"
#include "printing/proforma_print.h"
#include "printing/standard_layouts.h"
#include "sales/document_entry.h"
#include "sales/document_store.h"
#include "sales/proforma_documents.h"

namespace borvex::app::demo {

namespace {

// The entry window name picks the layout: only "T_docedt" uses Layout1, and every other name falls
// back to Layout2.
std::unique_ptr<printing::DocumentPrinter> layoutFor(const QString& window,
                                                     printing::DocumentSource& source,
                                                     print::Printer& printer,
                                                     printing::PrintEnvironment& env) {
    if (window == QLatin1String("T_docedt"))
        return std::make_unique<printing::Layout1>(source, printer, env);
    return std::make_unique<printing::Layout2>(source, printer, env);
}

// first and last are both the key's number, so the run prints only that document. A delivery note
// prints one delivery copy and no ordinary copy; every other kind prints the reverse.
printing::RunOptions savedDocument(const sales::DocumentKey& key, bool deliveryNote) {
    printing::RunOptions run;
    run.first = run.last = key.number;
    run.enteredOnly = true;
    run.year = key.year;
    run.valued = printing::kValued;
    run.deliveryCopies = deliveryNote ? 1 : 0;
    run.ordinaryCopies = deliveryNote ? 0 : 1;
    return run;
}

// Joins the kind, year and number with hyphens, so each document gets its own PDF file in the
// folder.
QString pdfPath(const QString& folder, const QString& kind, const sales::DocumentKey& key) {
    return QDir(folder).filePath(QStringLiteral("%1-%2-%3.pdf").arg(kind, key.year, key.number));
}

}  // namespace

void printDocuments(Context& c, const QList<Written>& documents,
                    const sales::DocumentKey& proforma) {
    // Fonts are substituted before any printer is built, so that every PDF uses the same
    // substitutions.
    print::installFontSubstitutions();
    const QString folder = os::Settings(c.state.rep_prg).pdfFolder();
    require(QDir().mkpath(folder), QStringLiteral("impossible de créer ") + folder,
            QStringLiteral("impression"));
    // The window is chosen from the installation code. The callback always answers false.
    const QString window = sales::entryPrintWindow(c.state.cod_inst, [] { return false; });
    sales::DocumentStore store = sales::openSalesDocuments(c.state);
    for (const Written& w : documents) {
        // The type and print mode are set on the shared state before the environment is built from
        // it, so each document prints as its own kind.
        c.state.type_doc = sales::typeDocOf(w.kind);
        c.state.mode_edt = QStringLiteral("EDT");
        printing::DocumentSource source(store.db(), sales::tablesOf(w.kind));
        // An empty printer name and a file path send the output to PDF. A new printer is built for
        // each document, so each one goes to its own file.
        print::Printer printer(std::make_unique<print::QPrinterBackend>(
            QString(), pdfPath(folder, c.state.type_doc, w.key)));
        printing::PrintEnvironment env(c.state);
        layoutFor(window, source, printer, env)
            ->run(savedDocument(w.key, w.kind == sales::DocKind::Delivery));
        // endDoc closes the current PDF before the next document opens its own.
        printer.endDoc();
    }

    // The proforma lives in its own store and prints with ProformaLayout, after the loop.
    sales::DocumentStore proformas = sales::proforma::openProformas(c.state);
    printing::DocumentSource source(proformas.db(), sales::tablesOf(sales::proforma::kTables));
    print::Printer printer(std::make_unique<print::QPrinterBackend>(
        QString(), pdfPath(folder, QStringLiteral("PROFORMA"), proforma)));
    printing::PrintEnvironment env(c.state);
    printing::ProformaLayout(source, printer, env).run(savedDocument(proforma, false));
    printer.endDoc();
    // The count adds one for the proforma.
    c.done << QStringLiteral("%1 documents imprimés en PDF dans %2")
                  .arg(documents.size() + 1)
                  .arg(folder);
}

}  // namespace borvex::app::demo
