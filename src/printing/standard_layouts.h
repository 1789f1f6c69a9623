#pragma once
// The two standard layouts of sales documents, on the document print engine:
//  - Layout2 (T_docedt2): most installations; letterhead pictures per installation, the KM
//    factoring clause, KA+KR delivery addresses, back pages, line limit 12500 with the page
//    changed before a line;
//  - Layout1 (T_docedt): installations KF, KB, KJ and consignment reprints; a discount column,
//    the KB letterhead, line limit 11500 with the page changed after an item.

#include "printing/document_printer.h"

namespace borvex::os {
class Settings;
}

namespace borvex::printing {

// The six lines of the factoring clause printed on installation KM's invoices, built around the
// factoring firm of the settings (factor/name, factor/address, factor/phone, factor/bank).
QStringList factoringClauseLines(const os::Settings& settings);

class Layout2 : public DocumentPrinter {
public:
    Layout2(DocumentSource& source, print::Printer& printer, PrintEnvironment& env);

    static LayoutSpec layoutSpec(const shell::AppState& state);
    static TotalsBoxSpec totalsBox();
    // The line table's columns; installation KA with access code KR has the VAT code at 11200.
    static RuleColumns columnsFor(const shell::AppState& state);

protected:
    // A layout of this family with its own spec (barcode and export layouts).
    Layout2(DocumentSource& source, print::Printer& printer, PrintEnvironment& env,
            LayoutSpec spec);

    void pageHeader() override;
    void printItem() override;
    void recapPrices() override;
    void totalsBlock() override;

    void freeTextLine() override;
    void articleLine() override;
    void unitLine() override;
    void closePage() override;
    // Blocks a subclass may change.
    virtual void letterhead();
    virtual void addressBlock();
    virtual void columnHeadings();
    virtual QString lotText() const;
    // The price columns of the current line (priced copies).
    virtual void linePriceColumns();
    void priceColumns(double px, double ht, const QString& tva, double ttc);
    virtual void footerPicture();
    void backPage();
    // The document's totals, its discount lines under the table's last line.
    Totals totalsUnderLines();
    // The footer picture and the back page that close a document.
    void documentEnd();
    void factoringClause();
    double vatCodeX() const;
};

class Layout1 : public DocumentPrinter {
public:
    Layout1(DocumentSource& source, print::Printer& printer, PrintEnvironment& env);

    static LayoutSpec layoutSpec();
    static TotalsBoxSpec totalsBox();

protected:
    // A layout of the same family with its own spec (columns, type_doc).
    Layout1(DocumentSource& source, print::Printer& printer, PrintEnvironment& env,
            LayoutSpec spec);

    void documentLoaded(const PrintDocument& doc) override;
    // The page: its header, its end and the KB footer picture.
    void pageHeader() override;
    void closePage() override;
    virtual void footerPicture();
    // The lines, each an item closed by its rule.
    void printItem() override;
    void freeTextLine() override;
    void articleLine() override;
    void unitLine() override;
    void priceColumns();
    void recapPrices() override;
    void totalsBlock() override;

    bool discountColumn_ = false;  // a line of the document has a quantity and a discount
};

}  // namespace borvex::printing
