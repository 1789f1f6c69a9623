#pragma once
// Stock entry: the checks of "&Valider" (Cmdvalstk) and the creation of the units of one
// delivery of identical units of a tracked article.
//
// Window flow (T_proges, step "Valider"):
//   1. `validateEntry` -> a refusal: show its message, apply its reset, focus its box; stop.
//   2. `previewFirstImmatriculation` -> the message "Nous allons créer l'immat " + the number
//      (or a refusal such as a full month). No lock is held while the message waits.
//   3. `createUnits` -> the units, their conformity rows and the article update, all in one
//      transaction; the result gives the numbers really given (lblcrepro, lblcreprofin), which
//      may follow the previewed one when another workstation entered units meanwhile.
//   4. KL, KJ, KF, KD: `recordSupplierSerial` for each unit of `EntryResult::immatriculations()`.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/database.h"
#include "shell/app_state.h"
#include "stock/stock_entry_screen.h"

namespace borvex::stock {

// The boxes of the stock-entry screen, by the names of their controls.
struct EntryInput {
    EntryArticle article;                     // the article shown (loadEntryArticle)
    QString Txtdepstk;                        // depot
    QString Txtnumpro = QStringLiteral("1");  // quantity
    QString Txtnlivstk;                       // supplier delivery-note number
    QString Mskdlivstk = kEmptyDate;          // delivery date: gives the immatriculation prefix
    QString Mskdlvstk = kEmptyDate;           // planned delivery date
    QString txtncdestk;                       // supplier order number
    QString Mskdcdestk = kEmptyDate;          // order date
    QString Txtfoustk;                        // supplier code
    QString Txtpacstk;                        // purchase price
    // Manufactured ("F").
    QString Txtinocerstk, Txtpeecerstk, txtnofartstk, txtregartstk;
    QString txtpieartstk = QStringLiteral("1");  // first piece number
    // Graft ("G").
    QString txtinocergstk, txtpeecergstk;
    QString Mskregartgstk = kEmptyDate;  // date of removal
    // Trade ("N").
    QString txtlotartstk;
    // Conformity of manufactured units: "O", "N" (not conforming, kind from Option1), "X", "Y",
    // "Z".
    QString txtfabconstk;
    int Option1 = 0;       // 0 retouched, 1 derogated, 2 rejected
    QString txtfabcaustk;  // cause code
    // Sterilisation (articles subject to it), month and year "mm/yyyy".
    QString Txtnumstestk, txtindste;
    QString txtdstestk = kEmptyMonthYear;
    QString txtdperstk = kEmptyMonthYear;
};

// The screen as efface_entree leaves it.
EntryInput clearedEntry();

// What the entry needs of the program-wide state and of the window.
struct EntryContext {
    QString rep_don;  // data folder: the quorna rule
    QString cod_inst;
    QString mon_soc;        // pro_mon of the units
    QString cod_ope;        // mot_pas of the units
    QString archiveFolder;  // folder of historic.mdb (unitArchiveFolder)
    QString Mskdatjour;     // the day as the window's date box holds it ("dd/mm/yyyy"): conf_date
    QString jour_tri;       // the day "yyyymmdd", taken when the window loaded: conf_dat, checks
};
// From the program-wide state and the day the window loaded.
EntryContext entryContext(const shell::AppState& s, const QDate& loadDay);

// The checks of "&Valider", in the screen's order: the fields of the article's type ("Les zones
// FABRIQUE sont obligatoires en saisie", "Les zones GREFFON sont obligatoires en saisie",
// "Le N° LOT est obligatoire en saisie"), the sterilisation and expiry dates ("date stérilisation
// incorrecte", "date péremption incorrecte" with the expiry proposed), then what must hold before
// anything is written: the quantity ("Quantité incorrecte"), a known depot ("Ce dépôt n'existe
// pas": list "D" or "001", sales/input_checks.h), the delivery date, the purchase
// price and the first piece as numbers, the cause of a non-conformity. `input` receives the
// completed month-and-year texts (a one-digit month gets its "0").
std::optional<Refusal> validateEntry(EntryInput& input, const EntryContext& ctx, db::Database& db);

// The number announced by "Nous allons créer l'immat ", read without lock; or the refusal of a
// month that cannot take the quantity.
struct Preview {
    QString first;  // "00000000"
    std::optional<Refusal> refusal;
};
Preview previewFirstImmatriculation(db::Database& db, const EntryInput& input,
                                    const EntryContext& ctx);

struct EntryResult {
    std::optional<Refusal> refusal;  // nothing was written
    QString first;                   // lblcrepro
    QString last;                    // lblcreprofin; imm_visu after the entry
    int count = 0;
    QString century = QStringLiteral("20");
    QVariant supplierRef;         // art_rfou read with the article: fou_ref of the serials
    bool articleUpdated = false;  // false when the reference has no article row

    bool ok() const { return !refusal; }
    QStringList immatriculations() const;  // first .. last, in creation order
};

// Validates (as validateEntry), numbers and creates the units, one strproduit row each (and a
// strconform row each for a manufactured article), then updates the article's art_stk, art_dpa
// and art_pam; one transaction: everything is written or nothing. Throws db::DbError for a
// database failure (nothing written then either).
EntryResult createUnits(db::Database& db, EntryInput input, const EntryContext& ctx);

// What a receipt of units makes of its article: the stock entry and the integration of an
// exchange file each compute it by their own rule and rounding, and write it the same way.
struct ArticleReceipt {
    double stock = 0;               // art_stk
    double lastPrice = 0;           // art_dpa
    std::optional<double> average;  // art_pam; kept as it was when not given
};
void recordArticleReceipt(db::Database& db, qint64 rowid, const ArticleReceipt& receipt);

// The strproduit columns a stock entry writes, in the order of its rows.
const QStringList& newUnitColumns();

// ---- Supplier serials (installations KL, KJ, KF, KD) ----

// The serial as stored: digits padded to eight ("123" -> "00000123"), other texts as typed.
// nullopt for nothing or only zeros: the same unit waits for its serial.
std::optional<QString> supplierSerial(const QString& typed);
// fou_imm and fou_ref of one unit (century and immatriculation). False when the unit is gone.
bool recordSupplierSerial(db::Database& db, const QString& century, const QString& immatriculation,
                          const QString& serial, const QVariant& supplierRef);

}  // namespace borvex::stock
