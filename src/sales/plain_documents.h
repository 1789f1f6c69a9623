#pragma once
// What the documents without tracked units share: the non-tracked invoices and credit notes of
// veldanor.mdb (src/nontracked) and the proformas of proforma.mdb. Both keep the layout of the
// sales invoices (strface / strfacl) and are written through the sales writers; they browse,
// check their header and close their lines the same way, with the same texts. Their footer:
// footer.h (namespace plain).

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/database.h"
#include "sales/document_kind.h"
#include "sales/document_writer.h"
#include "stock/stock_entry_screen.h"
#include "stock/stock_rules.h"

namespace borvex::sales::plain {

using stock::ListQuery;
using stock::Refusal;

// What a proforma and a non-tracked invoice show of their header alike (each view adds its own).
struct HeaderView {
    QString txtno, txtclt, Txtnom;
    QStringList address;  // Txtl1, Txtl2, txtl3, txtl4, txtl5
    QString txtrefc, Txtrep, txtexp, Txtmon, lblmon, Txteur;
    QString Mskdatf = QStringLiteral("__/__/____");
    QString Mskdatc = QStringLiteral("__/__/____");
    QString dateKey;  // "yyyymmdd" of the document date, "" when there is none
    // The client's terms as the file holds them now.
    QString txtremc, txtdep, txtrglt;
};

namespace msg {
inline const QString kUnknownNumber = QStringLiteral("N° inconnu");
inline const QString kTransferred = QStringLiteral("Document transféré non modifiable");
inline const QString kUnknownCode = QStringLiteral("Ce code n'existe pas");
inline const QString kNoBilling = QStringLiteral("Ce client n'a pas d'autorisation de facturation");
inline const QString kNoDocumentForClient = QStringLiteral(" Aucun document pour ce client");
inline const QString kNoLines = QStringLiteral("Aucune ligne sur ce document, nous le supprimons");
inline const QString kZeroTotal =
    QStringLiteral("Montant HT = 0 ,voulez-vous supprimer ce document ? ");
inline const QString kUnknownReference = QStringLiteral("Référence inconnue");
inline const QString kLineRequired = QStringLiteral("N° ligne obligatoire");
inline const QString kReferenceRequired = QStringLiteral("Référence obligatoire");
inline const QString kNoTextInsertion =
    QStringLiteral("impossible d'insérer du texte, il faut l'ajouter");
inline const QString kConfirmLineDeletion =
    QStringLiteral("Etes-vous sûr de vouloir supprimer cette ligne ? ");
inline const QString kLineGone = QStringLiteral("Cette ligne n'existe plus");
inline const QString kPricesExcludingVat = QStringLiteral("Ce prix de vente est HT");
inline const QString kPricesIncludingVat = QStringLiteral("Ce prix de vente est TTC");
}  // namespace msg

// ---- Browsing ----

DocumentKey keyOf(const db::Record& header);
// A typed document number: "12" -> "000012".
QString documentNumber(const QString& typed);
bool clientHasDocuments(db::Database& db, const QString& client);
// The document's lines, without the placeholder "000".
int lineCount(db::Database& db, const DocumentKey& key);

// ---- Client ----

// The clients whose name begins with the typed text (trimmed; every client when empty), by
// name: rowid, clt_cod, clt_nom, clt_l5.
ListQuery clientsByName(const QString& typed);

// ---- Currency ----

struct CurrencyCheck {
    bool found = false;
    QString label;  // mon_lib
    QString euro;   // Txteur: mon_euro x 100000
};
CurrencyCheck checkCurrency(db::Database& db, const QString& code);
ListQuery currencyList();

// ---- Footer (the rest in footer.h) ----

// The payment-mode picker: rowid, cde_rglt, lib_rglt, A, B, C.
ListQuery paymentModes(const QString& orderBy = {});

// ---- Header ----

// The header boxes a proforma and a non-tracked invoice both type.
struct HeaderFields {
    QString txtclt, Txtnom;
    QStringList address;
    QString txtrefc;
    QString Mskdatc = QStringLiteral("__/__/____");
    QString Mskdatf;
    QString Txtrep, txtexp, Txtmon;
};
// What they give the sales writers alike (each adds its own fields).
HeaderValues sharedHeaderValues(const HeaderFields& in);

struct HeaderInput : HeaderFields {
    QString txtchr, txttrs, txtbtr;
    QString txtrglt;  // the client's payment mode, the footer's first proposal
};

// The header of a new document as the sales writers take it.
HeaderValues headerValues(const HeaderInput& in);

// The checks of "&Valider", in order: client, order date, document date, order date after the
// document's, currency.
std::optional<Refusal> checkHeader(db::Database& db, const HeaderInput& in);

}  // namespace borvex::sales::plain
