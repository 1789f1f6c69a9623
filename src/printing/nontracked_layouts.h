#pragma once
// The layouts of non-tracked documents (T_docedt5, and its second layout T_docedt6), on the
// standard layout T_docedt2 of the document print engine: the same letterhead, factoring
// clause, address block, client, title and order lines, the same line kinds and recap group;
// their own line table (a frame drawn with lines, heads and price columns of their own), their
// own page end, delivery-note sub-header and totals foot (a drawn VAT box; in installation KE
// the issuing firm's two lines).
//
// The second layout differs in its column heads (a "%" head when a line of the document has a
// discount), eight column rules, dark blue from the first frame in every installation, a rule
// under each delivery-note sub-header, and the issuing firm's second line at X 2800.
//
// Totals: those of the engine (totals.h), VAT cut to the cent towards zero, so that a credit
// note's VAT is the exact opposite of the same invoice's; every priced line counts, also one
// printed inside a designation block.

#include "printing/standard_layouts.h"

namespace borvex::printing {

// The issuing firm's two foot lines of installation KE, from the settings (issuer/*): name,
// street address, postcode and town on the first; "Tel : ", " - Fax : " (five pairs of digits)
// and " - SIRET : " (3, 3, 3 and 5 digits) on the second.
QStringList issuerLines(const os::Settings& settings);
// The factoring clause of the non-tracked layouts (installation KM), from the settings.
QStringList nonTrackedFactoringLines(const os::Settings& settings);

class Layout5 : public Layout2 {
public:
    Layout5(DocumentSource& source, print::Printer& printer, PrintEnvironment& env);

    static LayoutSpec layoutSpec();
    static TotalsBoxSpec totalsBox();

protected:
    void closePage() override;
    void columnHeadings() override;
    void noteSubHeader(const db::Record& note) override;
    void articleLine() override;
    void linePriceColumns() override;
    void recapPrices() override;
    void totalsBlock() override;

    // Differences of the second layout.
    virtual void heads();
    virtual void frameRules();
    virtual void noteSubHeaderEnd();
    virtual double issuerSecondLineX() const { return 3000; }

    void issuerFoot();
    // The line's discount rate, when it has one, on a row of its own.
    void discountRow();
    void unitPrices(double px, double remx, double ht, const QString& tva, const QString& ttc);
    double vatX(double otherwise) const { return kaKr() ? 11200 : otherwise; }

    // Top of the line table: lower than its usual place when the order line above would touch
    // it (the letterhead of installation KA takes more room).
    double tableTop_ = 0;
};

class Layout6 : public Layout5 {
public:
    Layout6(DocumentSource& source, print::Printer& printer, PrintEnvironment& env);

protected:
    void documentLoaded(const PrintDocument& doc) override;
    void heads() override;
    // The values under this layout's own heads: quantity under "Qté", discount under "%".
    void articleLine() override;
    void frameRules() override;
    void noteSubHeaderEnd() override;
    double issuerSecondLineX() const override { return 2800; }

    bool discountFlag_ = false;  // a line of the document has a quantity and a discount
};

}  // namespace borvex::printing
