#pragma once
// Pricing of a document line, shared by the sales entry, the proformas and the non-tracked
// invoices. Every function reads the reference tables through unqualified names, so it works on
// borvex.mdb itself or on a DocumentStore connection.
//
// The price of an article for a client, in this order:
//  1. labels art_li1, art_li2 (art_lib3 too when the third label is kept);
//  2. VAT code art_tva, "0" on an export document (fac_exp "O");
//  3. tariff price in the article's basis: art_pv1 when art_tar is "H" (prices excluding VAT),
//     art_ttc otherwise; purchase price art_pam;
//  4. reimbursement code: from 1 March 2004 on (date key >= "20040300") art_lpp, before art_tip;
//     in the sales entry an art_lpp "MULTI" becomes the article's strartlpp codes written one
//     after the other ("1234567" "7654321" -> "12345677654321"), or stays "MULTI" without codes;
//  5. homologation number art_nho, empty for "NON SOUMIS";
//  6. discount rem_rem of strparrem for (client class, article class art_rem), 0 without a row
//     or when a class is empty;
//  7. a special price tar_pvt of strtarifclt for (client, article) replaces the tariff price in
//     the same basis and cancels the discount.
// A Null field gives an empty text or 0.
//
// Line amounts, each rounded to the cent (half away from zero) before the next step uses it:
//   net price pv = px - px * remx / 100;
//   prices excluding VAT: ht = pv * qte, ttc = ht + ht * rate / 100 (ttc = ht without VAT);
//   prices including VAT: unit price excl. VAT u = pv / (100 + rate) * 100, ht = qte * u,
//     ttc = qte * pv (ttc = ht without VAT), and the stored net price becomes u.
// The stored fac_pv is thus always excluding VAT; fac_px stays in the article's basis. The basis
// of the amounts follows the same test as the tariff price (only "H" excludes VAT), so a price
// taken from art_ttc is never charged VAT a second time.

#include <QString>
#include <optional>

#include "platform/db/database.h"

namespace borvex::sales {

inline const QString kExportRegime = QStringLiteral("O");
inline const QString kVatChargedRegime = QStringLiteral("N");
inline const QString kLppStartKey = QStringLiteral("20040300");

struct PricingContext {
    QString client;           // fac_clt
    QString clientClass;      // the client's discount class (clt_rem)
    QString vatRegime;        // fac_exp: "N" VAT charged, "O" export, anything else no VAT
    QString dateKey;          // the document date as "yyyymmdd"
    bool thirdLabel = false;  // keep art_lib3: shell::isUserFolderKR()
    bool expandMulti = true;  // the sales entry expands "MULTI"; the proformas keep it
};

struct LinePrice {
    QString ref;  // art_ref
    QString aig;  // stock genre: "O" tracked, "K" stocked, "N" not stocked, "T" text
    QString li1, li2, li3;
    QString memo;     // art_memo (text articles)
    QString tva;      // VAT code of the line
    QString tar;      // price basis: "H" excluding VAT, anything else including VAT
    double px = 0;    // tariff unit price in that basis
    double pa = 0;    // average purchase price
    double remx = 0;  // discount, percent
    QString tip;      // reimbursement code
    QString nho;      // homologation number
    bool specialPrice = false;
};

// The article's price for the context; nullopt when no article has the reference.
std::optional<LinePrice> priceArticle(db::Database& db, const QString& ref,
                                      const PricingContext& ctx);

// The reimbursement code of an article row (art_ref, art_tip, art_lpp) at a date key.
QString reimbursementCode(db::Database& db, const db::Record& article, const QString& dateKey,
                          bool expandMulti);
// The strartlpp codes of an article written one after the other; "MULTI" without any.
QString multiLppCodes(db::Database& db, const QString& ref);

// VAT rate used when a code has no strparfac row: sales entry and non-tracked invoices by the
// document's year (19.6 before 2014, 20 from 2014 on), proformas 19.6 always.
enum class VatDefault { ByYear, Always196 };

// Rate in percent of a line: 0 when the document charges no VAT (regime not "N"), else par1_tx of
// the code's first strparfac row, else the default.
double lineVatRate(db::Database& db, const QString& vatCode, const QString& vatRegime, int year,
                   VatDefault fallback = VatDefault::ByYear);

inline bool pricesIncludeVat(const QString& tar) {
    return tar != QLatin1String("H");
}

struct LineAmounts {
    double pv = 0;   // net unit price excluding VAT (fac_pv)
    double ht = 0;   // line amount excluding VAT (fac_ht)
    double ttc = 0;  // line amount including VAT (fac_ttc)
};

// Net unit price in the tariff's basis: px less the discount, to the cent.
double netPrice(double px, double remx);
LineAmounts lineAmounts(double px, double remx, double qte, const QString& tar, double rate,
                        bool vatCharged);

}  // namespace borvex::sales
