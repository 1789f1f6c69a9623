/*
 * Sets up the proforma print window. windowSpec builds its settings: the dialog always shows,
 * copies print first to last, and the own file is the proforma tables under the path taken from
 * state, with its titles and T_gespro as the companion window. The constructor hands that spec to
 * DocumentPrintWindow, and makeLayout supplies a ProformaLayout to draw each printing run.
 */
#include "printing/T_docedt4.h"

#include "sales/proforma_documents.h"
#include "printing/proforma_print.h"

namespace borvex::printing {

using namespace sales;

// The constructor calls this from its initializer list, before the base class exists. That works
// because it is static and reads only the state it is given.
printing::PrintWindowSpec T_docedt4::windowSpec(const shell::AppState& state) {
    printing::PrintWindowSpec s;
    s.name = QStringLiteral("T_docedt4");
    s.recapChoice = false;
    s.dialogAlways = true;
    s.firstToLastAlways = true;
    s.allPictures = true;  // ent_ and pied_ of the access code KR, else of the installation
    s.ownFile = printing::PrintWindowSpec::OwnFile{
        proforma::proformaPath(state), proforma::kTables, QStringLiteral("Edition des Proformas"),
        QStringLiteral("SELECTION DES PROFORMAS A EDITER"), QStringLiteral("T_gespro")};
    return s;
}

T_docedt4::T_docedt4(shell::AppContext& ctx, QWidget* parent)
    : printing::DocumentPrintWindow(ctx, windowSpec(ctx.state), parent) {}

// The layout receives the source, printer and environment by reference from the shared print
// window, and returns them through the DocumentPrinter interface.
std::unique_ptr<printing::DocumentPrinter> T_docedt4::makeLayout(printing::DocumentSource& source,
                                                                 print::Printer& printer,
                                                                 printing::PrintEnvironment& env) {
    return std::make_unique<ProformaLayout>(source, printer, env);
}

}  // namespace borvex::printing
