#pragma once
// The totals of a printed document: sums per VAT code, discounts, VAT, carriage, total and net
// to pay, computed once for every layout and stored in the document's "ENT" row.
//
// VAT buckets: code "0", "1", "2", and every other code (Null included) in the fourth.
//
// Every figure is a whole number of cents, and the box adds up: each code's TTC is its printed
// base plus its printed VAT, the total is the sum of the printed TTC column. Rules, in order:
//  - each base excl. VAT is rounded to the cent; tot_ht is their sum (stored as fac_ht);
//  - the discount fac_rem is printed as tot_ht x rem %, the early-payment discount fac_esc as
//    (tot_ht - discount) x esc %, both rounded to the cent;
//  - with a discount or an early-payment discount each base is reduced by exactly rem %, then
//    by esc %; the code's VAT is the reduced base times its rate, cut to the cent towards zero;
//    the base printed is the reduced base rounded to the cent; without one, each code's VAT is
//    its lines' TTC sum to the cent less its base;
//  - carriage fac_port bears the VAT of code 2, cut the same way;
//  - total incl. VAT (fac_ttc) = TTC of the codes + carriage incl. VAT + carriage without VAT
//    fac_exo; net to pay = total less the advance fac_acpt;
//  - euro equivalent of the net to pay when the currency is not "EUR" and its rate fac_eur
//    (euro rate x 100000) is above 1.
//
// VAT cut to the cent towards zero, not towards minus infinity: a credit note's VAT is exactly
// the opposite of the same invoice's (-33.33 at 5.5 % gives -1.83, as 33.33 gives 1.83).
// A Null amount counts 0; a VAT code without a strparfac row has the rate 0.

#include <QString>
#include <array>
#include <optional>

#include "platform/db/database.h"

namespace borvex::printing {

class DocumentSource;

struct VatBuckets {
    std::array<double, 4> ht{};
    std::array<double, 4> ttc{};

    static int bucketOf(const QString& vatCode);  // "0" 0, "1" 1, "2" 2, anything else 3
    void add(const db::Record& line);             // fac_tva, fac_ht, fac_ttc (Null 0)
    void clear() { *this = {}; }
};

// VAT cut to the cent towards zero.
double vatAmount(double base, double ratePercent);

struct TotalsInput {
    VatBuckets sums;
    std::array<double, 4> rates{};  // percent; rates[0] is always 0
    double rem = 0;                 // fac_rem, percent
    double esc = 0;                 // fac_esc, percent
    double port = 0;                // fac_port
    double exo = 0;                 // fac_exo
    double acpt = 0;                // fac_acpt
    QString currency;               // fac_mon ("" for Null: no euro line)
    bool currencyNull = false;
    double euroRate = 0;  // fac_eur (Null 0)
};

struct Totals {
    std::array<double, 4> base{};  // after discounts
    std::array<double, 4> vat{};
    std::array<double, 4> ttc{};
    std::array<double, 4> rates{};
    double totHt = 0;
    double discount = 0;                  // mt_rem
    std::optional<double> earlyDiscount;  // mt_esc, none without fac_esc
    bool reduced = false;                 // a discount or early-payment discount applies
    double portVat = 0;                   // tva_port
    double portTtc = 0;                   // ttc_port
    double totTtc = 0;                    // stored fac_ttc
    double netToPay = 0;
    std::optional<double> euro;  // mt_eur
};

Totals computeTotals(const TotalsInput& in);

// The input of a document: its "ENT" row, the sums of its lines and the rates of strparfac.
// `vat196Before2014`: code 2 is taken at 19.6 % for a document dated before 2014, whatever
// strparfac holds (a Null or unreadable date keeps strparfac's rate).
TotalsInput totalsInput(DocumentSource& source, const db::Record& header, const VatBuckets& sums,
                        bool vat196Before2014);

// fac_tv1..fac_tv3, fac_tvp, fac_mes (Null without early-payment discount), fac_ht, fac_ttc.
db::Record storedTotals(const Totals& t);

}  // namespace borvex::printing
