#pragma once
// The barcode layout of sales documents (window T_docbarre), a layout of the T_docedt2 family:
// the same letterheads, factoring clause and addressee block, a line table framed with drawn
// rules, and each line's reimbursement code drawn as one to three Code 128 symbols of seven
// digits with the code's label under each. Installations KB, KJ and KF have the foot of the
// page 1200 twips higher (line limit 11500, table and VAT table at 12000).

#include "printing/standard_layouts.h"

namespace borvex::printing {

// The factoring clause of KM invoices in this layout, around the firm of the factor/* settings
// (name, address, phone, bank details; empty by default).
QStringList barcodeFactoringClause(const os::Settings& settings);

// The seven-digit codes of a reimbursement code made of digits only (trimmed): its first seven
// digits, then digits 8 to 14, then its last seven (which overlap the second for 15 to 20
// digits). Empty when the code holds anything but digits.
QStringList lppSegments(const QString& code);

// Height the barcode column of a line needs: 0 without code (Null, "", "0000000") or for an
// article with a fractional quantity, 400 for a code text, 900, 2000 or 3100 for one, two or
// three symbols with their labels.
double barcodeColumnHeight(const db::Record& line, bool articleLine);

class BarcodeLayout : public Layout2 {
public:
    BarcodeLayout(DocumentSource& source, print::Printer& printer, PrintEnvironment& env);

    static LayoutSpec layoutSpec(const shell::AppState& state);
    // Installations whose page foot stands higher: KB, KJ, KF.
    static bool highFoot(const shell::AppState& state);

protected:
    void documentLoaded(const PrintDocument& doc) override;
    void pageHeader() override;
    void printItem() override;
    void printRecapGroup() override {}
    void totalsBlock() override;
    void noteSubHeader(const db::Record& note) override;
    void freeTextLine() override;
    void articleLine() override;
    void unitLine() override;
    void closePage() override;
    void letterhead() override;

private:
    bool discountColumn() const { return discountColumn_; }
    double tableBottom() const { return highFoot(env_.state) ? 12000 : 13200; }
    double pageLineY() const { return highFoot(env_.state) ? 12300 : 13500; }
    // The footer text, under the VAT table and the payment and shipping lines.
    double footerY() const { return highFoot(env_.state) ? 14000 : 15000; }
    void factoringMark();
    void designationBlock() override;
    // A new page first when `height` more twips would pass the line limit.
    void makeRoom(double height);
    void priceColumns();
    // Whether `codeText`, on the code column's row at y, would run under one of the symbols the
    // line's code draws from y1.
    bool underSymbol(double y1, const db::Record& line, double y, const QString& codeText);
    // `codeText` on the row under the code column that ended at `columnEnd`; the Y it took.
    double underColumn(double columnEnd, const QString& codeText);
    // The code column from y1; the Y it reached.
    double barcodeColumn(double y1, const QString& storedCode);
    // The label under a symbol: one or two lines from 500 below y; y ends 700 lower.
    void coupe_libelle(const QString& label);
    void footerPicture() override;

    bool discountColumn_ = false;  // a line of the document has a quantity and a discount
    // The column rules of the page, drawn when it ends, broken where a delivery note's
    // sub-header runs across the columns.
    void drawColumnRules();
    QVector<std::pair<double, double>> ruleGaps_;
};

}  // namespace borvex::printing
