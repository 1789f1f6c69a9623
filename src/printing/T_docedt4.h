#pragma once
// T_docedt4 "Edition des Proformas": the print window of the proformas (quotes in the quote
// variant), the shared print window of the document layouts (printing/print_window.h) on
// proforma.mdb with the proforma layout (proforma_print.h). Mode "EDT" (from T_gespro, which
// it hides until it closes, by any means): the copies of the proforma shown; mode "RED" (the
// menu): every proforma whose number lies in the typed range, in number order.

#include "printing/print_window.h"

namespace borvex::printing {

class T_docedt4 : public printing::DocumentPrintWindow {
    Q_OBJECT
public:
    explicit T_docedt4(shell::AppContext& ctx, QWidget* parent = nullptr);
    static printing::PrintWindowSpec windowSpec(const shell::AppState& state);

protected:
    std::unique_ptr<printing::DocumentPrinter> makeLayout(printing::DocumentSource& source,
                                                          print::Printer& printer,
                                                          printing::PrintEnvironment& env) override;
};

}  // namespace borvex::printing
