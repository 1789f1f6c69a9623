/*
 * Builds the specs of T_docedt5 and T_docedt6 by changing a base spec step by step. T_docedt5
 * starts from T_docedt2's spec, and T_docedt6 starts from T_docedt5's. A change to an earlier spec
 * therefore carries into the later windows unless they set that field again.
 */
#include "printing/nontracked_windows.h"

#include "printing/nontracked_layouts.h"

namespace borvex::printing {

PrintWindowSpec T_docedt5::windowSpec() {
    PrintWindowSpec s = T_docedt2::windowSpec();
    s.name = QStringLiteral("T_docedt5");
    // Assigned, not appended: this replaces whatever recap list the T_docedt2 spec holds.
    s.recapInstallations = {QStringLiteral("KL"), QStringLiteral("KA")};
    s.factoringLines = nonTrackedFactoringLines;
    s.refuseEmptyFile = true;
    s.layout = layoutOf<Layout5>;
    return s;
}

T_docedt5::T_docedt5(shell::AppContext& ctx, QWidget* parent)
    : DocumentPrintWindow(ctx, windowSpec(), parent) {}

T_docedt5::T_docedt5(shell::AppContext& ctx, PrintWindowSpec spec, QWidget* parent)
    : DocumentPrintWindow(ctx, std::move(spec), parent) {}

PrintWindowSpec T_docedt6::windowSpec() {
    PrintWindowSpec s = T_docedt5::windowSpec();
    s.name = QStringLiteral("T_docedt6");
    // Appended to the list inherited from T_docedt5, so this window keeps both of those codes and
    // adds a third.
    s.recapInstallations << QStringLiteral("KE");
    s.layout = layoutOf<Layout6>;
    return s;
}

T_docedt6::T_docedt6(shell::AppContext& ctx, QWidget* parent)
    : T_docedt5(ctx, windowSpec(), parent) {}

}  // namespace borvex::printing
