#pragma once
// Integration of a received delivery-note file: one new tracked unit per row of its tripro
// table, attached to the article whose supplier reference (art_rfou) the row names, numbered as
// the stock entry numbers (stock/immat_numbering.h) and journalled as a stock entry.
//
// Unlike a row-by-row save, the whole file and its article updates are one transaction: a
// failure leaves nothing. The numbers are taken inside it, archived units counted, and a file
// that would pass the month's 9999th number is refused before anything is written. A row whose
// reference no article has still uses up its number (a gap), as the sender's file expects; so
// does a row whose look-up key is empty (it names no article).
//
// The rows are input like typed boxes (integration_rows.h): one row with a number that is none,
// a year other than 19 or 20, a sterilisation or expiry month not in the stored form, or a
// supplier serial given twice or already in stock refuses the file before anything is written;
// texts are cut to their columns' widths. Each article is read once per key and written once, with
// what its units made of it one after the other.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "platform/db/database.h"
#include "stock/stock_rules.h"

namespace borvex::exchange {

// The header boxes of the integration window, as typed.
struct IntegrationHeader {
    QString txtnumvte;   // delivery-note number
    QString Mskdatvte;   // delivery-note date "dd/mm/yyyy": gives the immatriculation prefix
    QString mskdatdlv;   // planned date
    QString Txtnumcde;   // order number
    QString Mskdatcde;   // order date
    QString txtfournis;  // supplier code
};

struct IntegrationContext {
    QString rep_don;        // data folder: the quorna rule
    QString cod_inst;       // KD, KJ, KB, KF copy ind_ste, fam_dep, num_conf
    QString cod_ope;        // mot_pas of the units
    QString archiveFolder;  // folder of historic.mdb
};

struct IntegrationResult {
    std::optional<stock::Refusal> refusal;  // nothing was written
    QString supplierName;                   // lblfournis
    QStringList created;                    // the immatriculations given, in the file's order
    QStringList unknownReferences;          // one message per row left without a unit
    bool ok() const { return !refusal; }
};

inline const QString kUnknownSupplier = QStringLiteral("Code fournisseur inconnu");
inline const QString kInvalidDate = QStringLiteral("date invalide");

inline const QString kNoProducts = QStringLiteral("Aucun produit sur ce fichier");

// "3 produits à intégrer": the count of a received file's rows.
QString productCountText(int rows);

// The header preset from the received file's first row: its num_vte and dat_vte when they hold
// a value (else the boxes keep `current`), no order, no order date, and the supplier the
// installation receives from ("000100" in KF and KJ, "000017" in KD, none elsewhere).
IntegrationHeader presetHeader(const db::Record& firstRow, const QString& cod_inst,
                               const IntegrationHeader& current);

// The header's date boxes left, each against the delivery-note date (keys yyyymmdd compared as
// text): the planned date must be a date not after it; the order date may be left empty
// ("__/__/____"), else the same rule. kInvalidDate otherwise.
std::optional<stock::Refusal> checkPlannedAgainstNote(const QString& planned,
                                                      const QString& noteDate);
std::optional<stock::Refusal> checkOrderAgainstNote(const QString& order, const QString& noteDate);

// "Référence FOURNISSEUR inconnue " + key + " impossible de créer : " + sender's immatriculation.
QString unknownReferenceMessage(const QString& key, const QString& senderImmatriculation);

// Creates the units of `rows` (tripro rows, in the file's order) in borvex.mdb (`db`).
// A refused row gives `refusal` (its message names the row and the column) and nothing is
// written. Throws db::DbError on a database failure, nothing written then.
IntegrationResult integrateUnits(db::Database& db, const QVector<db::Record>& rows,
                                 const IntegrationHeader& header, const IntegrationContext& ctx);

}  // namespace borvex::exchange
