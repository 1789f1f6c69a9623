#pragma once
// The printed proforma ("PROFORMA N° ", "DEVIS N° " in the quote variant), a layout of the
// document print engine (printing/document_printer.h) of the family of the standard layout
// Layout1, whose page ends, rhythm and totals it keeps; printed by T_docedt4.
//
// Page: the header picture (KA, KB), the client's address block, the client number and
// intra-community number, the title, "Référence : " with the order, the patient (in the quote
// variant the client's phone and fax and its representative), the column headings; a ruled line
// table (rules at 0, 1100, 4700, 7900, 8600, 9400, 9900, 10900, 11100; the quote variant has no
// rule at 4700); each page left ends with its number and "Report : ", the amount carried.
// Lines: free texts, text blocks (a block starts on a new page when its row count, on its first
// row, would pass 12000), article lines (reference, label, TIPS/LPP code, quantity, unit price,
// discount, amount excluding VAT, VAT code; a second row with the second label and the
// homologation number; the third label in the quote variant).
// Totals: the engine's (discounts, VAT table, carriage, net to pay, euro equivalent), stored in
// the proforma's header. One VAT rate for the lines and the totals: a VAT code missing from
// strparfac counts 19.6 % as on the lines, and a proforma without VAT (fac_exp other than "N")
// bears none on its discounted bases or its carriage either.

#include "printing/standard_layouts.h"

namespace borvex::printing {

class ProformaLayout : public printing::Layout1 {
public:
    ProformaLayout(printing::DocumentSource& source, print::Printer& printer,
                   printing::PrintEnvironment& env);

    static printing::LayoutSpec layoutSpec(const shell::AppState& state);

protected:
    void documentLoaded(const printing::PrintDocument& doc) override;
    void pageHeader() override;
    void freeTextLine() override;
    void articleLine() override;
    void unitLine() override;
    void footerPicture() override;
    QString documentTitle() const override;
    QString paymentText(const db::Record& row) override;
    printing::Totals documentTotals() override;

private:
    void letterhead();
    void quoteContacts();
    QString reimbursementCodes(const db::Record& line);
    bool quote() const { return userFolderKR(); }
};

}  // namespace borvex::printing
