#pragma once
// The export layout of installation KD (window T_docedt3), a layout of the T_docedt2 family:
// the letterhead chosen at print time (Pentaro or VUM), a line table ruled with characters,
// lines one by one or gathered by reference and price, priced delivery notes titled as pro
// forma invoices or credit notes, and at the foot of every document the exporter's declaration
// of origin. A footer that has no room left under the lines goes to a new page.

#include "printing/standard_layouts.h"

namespace borvex::printing {

struct ExportChoices {
    bool vum = false;           // letterhead VUM; else Pentaro
    bool originUsa = false;     // origin USA; else France
    bool instrumental = false;  // instrumental material; else implantable (Pentaro only)
};

// The two lines of the exporter's declaration.
QStringList exportDeclaration(const ExportChoices& choices);

class ExportLayout : public Layout2 {
public:
    ExportLayout(DocumentSource& source, print::Printer& printer, PrintEnvironment& env,
                 ExportChoices choices);

    static LayoutSpec layoutSpec();

protected:
    void documentLoaded(const PrintDocument& doc) override;
    void pageHeader() override;
    void recapPrices() override;
    void linePriceColumns() override;
    void totalsBlock() override;
    void openItem() override;
    void articleLine() override;
    void unitLine() override;
    void closePage() override;

private:
    QString title() const;
    void priceColumns(double px, double remx, double ht, const QString& tva);
    void declaration(double y);

    ExportChoices choices_;
    bool discountColumn_ = false;
};

}  // namespace borvex::printing
