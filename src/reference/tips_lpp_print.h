#pragma once
// The error list of the TIPS to LPP conversion: the articles whose TIPS code gives no LPP code
// ("Inconnu") or several ("Multiple"), 42 a page.

#include <QVector>

#include "platform/print/printer.h"
#include "reference/tips_lpp.h"

namespace borvex::reference {

void printConversionErrors(print::Printer& printer, const QVector<ConversionError>& errors,
                           const QString& company);

}  // namespace borvex::reference
