#include "printing/nontracked_windows.h"

#include "printing/nontracked_layouts.h"

namespace borvex::printing {

PrintWindowSpec T_docedt5::windowSpec() {
    PrintWindowSpec s = T_docedt2::windowSpec();
    s.name = QStringLiteral("T_docedt5");
    s.nonTrackedFile = true;
    s.factoringFrame = true;
    s.recapInstallations = {QStringLiteral("KL"), QStringLiteral("KA")};
    s.factoringLines = nonTrackedFactoringLines;
    s.refuseEmptyFile = true;
    return s;
}

T_docedt5::T_docedt5(shell::AppContext& ctx, QWidget* parent)
    : DocumentPrintWindow(ctx, windowSpec(), parent) {}

T_docedt5::T_docedt5(shell::AppContext& ctx, PrintWindowSpec spec, QWidget* parent)
    : DocumentPrintWindow(ctx, std::move(spec), parent) {}

std::unique_ptr<DocumentPrinter> T_docedt5::makeLayout(DocumentSource& source,
                                                       print::Printer& printer,
                                                       PrintEnvironment& env) {
    return std::make_unique<Layout5>(source, printer, env);
}

PrintWindowSpec T_docedt6::windowSpec() {
    PrintWindowSpec s = T_docedt5::windowSpec();
    s.name = QStringLiteral("T_docedt6");
    s.recapInstallations << QStringLiteral("KE");
    return s;
}

T_docedt6::T_docedt6(shell::AppContext& ctx, QWidget* parent)
    : T_docedt5(ctx, windowSpec(), parent) {}

std::unique_ptr<DocumentPrinter> T_docedt6::makeLayout(DocumentSource& source,
                                                       print::Printer& printer,
                                                       PrintEnvironment& env) {
    return std::make_unique<Layout6>(source, printer, env);
}

}  // namespace borvex::printing
