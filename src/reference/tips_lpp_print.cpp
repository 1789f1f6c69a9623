#include "reference/tips_lpp_print.h"

#include "platform/ui/record_print.h"

namespace borvex::reference {

namespace {

constexpr int kLinesPerPage = 42;
const QString kTitle =
    QStringLiteral("Liste des erreurs - Codification des LPP à partir des codes TIPS");

double header(print::Printer& p, int page, int pages, const QString& company) {
    ui::printDatedListTop(p, company, 5000, page, pages);
    ui::printCentred(p, 500, kTitle);
    p.printAt(0, 900, QString(250, '_'));
    p.setFontSize(8);
    p.printAt(0, 1200, "Référence");
    p.printAt(1500, 1200, "Désignation ");
    p.printAt(8500, 1200, "Code T.I.P.S.");
    p.printAt(10000, 1200, "Code LPP");
    p.setFontBold(false);
    return 1200;
}

}  // namespace

void printConversionErrors(print::Printer& p, const QVector<ConversionError>& errors,
                           const QString& company) {
    // The page total is known before printing: the header shows it after the slash.
    const int pages = std::max(1, int((errors.size() + kLinesPerPage - 1) / kLinesPerPage));
    int page = 1;
    double y = header(p, page, pages, company);
    for (int i = 0; i < errors.size(); ++i) {
        if (i > 0 && i % kLinesPerPage == 0) {
            p.newPage();
            y = header(p, ++page, pages, company);
        }
        const ConversionError& e = errors[i];
        y += 300;
        p.setFontName("Arial Narrow");
        p.setFontSize(8);
        p.printAt(0, y, e.ref);
        p.printAt(1500, y, e.label1);
        if (!e.label2.isEmpty()) p.printAt(5000, y, e.label2);
        if (!e.tips.isEmpty()) p.printAt(8500, y, e.tips);
        p.printAt(10000, y, e.reason);
    }
}

}  // namespace borvex::reference
