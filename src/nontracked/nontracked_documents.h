#pragma once
// Invoices and credit notes of non-tracked articles (T_veldanor): documents of veldanor.mdb in the
// data folder, tables strface / strfacl in the layout of the sales documents, written through the
// sales code (src/sales) on veldanor.mdb with borvex.mdb attached. Lines: nontracked_lines.h.
//
// One number series for invoices and credit notes of every year: the highest fac_no + 1, taken
// inside the transaction that writes the header. A document is an invoice ("FAC") or a credit
// note ("AVO"); on screen a document with a negative line is a credit note.
//
// A saved document is modified only after the modification code (setting
// codes/codeModifNonSuivis, "WURMA") and never once transferred to accounting (fac_cpt "T");
// a modification rewrites only the order reference and date, voucher, surgeon and carrier of the
// header, then its lines and footer. The footer's total excluding VAT is the document's own: the
// sum of its lines (a deleted line counts no more).

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "sales/document_kind.h"
#include "sales/document_store.h"
#include "sales/footer.h"
#include "sales/outcome.h"
#include "sales/plain_documents.h"
#include "stock/stock_entry_screen.h"
#include "stock/stock_rules.h"

namespace borvex::shell {
struct AppState;
}

namespace borvex::stock::nontracked {

namespace msg {
// Shared with the proformas.
using sales::plain::msg::kNoBilling;
using sales::plain::msg::kNoDocumentForClient;
using sales::plain::msg::kNoLines;
using sales::plain::msg::kTransferred;
using sales::plain::msg::kUnknownCode;
using sales::plain::msg::kUnknownNumber;
using sales::plain::msg::kZeroTotal;
inline const QString kWrongCode = QStringLiteral("code erronné");
inline const QString kModificationsAllowed =
    QStringLiteral("modifs possibles : chirurgien/transport/bon/patient/lignes ");
inline const QString kUnknownDepot = QStringLiteral("Dépôt inconnu");
inline const QString kReturnDepot = QStringLiteral("Dépôt Retour marchandises : ");
inline const QString kClientRequired = QStringLiteral("Client obligatoire");
inline const QString kInvalidDate = QStringLiteral("Date invalide");
inline const QString kOrderAfterDocument = QStringLiteral("Date commande > date du document");
inline const QString kUnknownCurrency = QStringLiteral("Monnaie inconnue");
inline const QString kCannotDelete =
    QStringLiteral("Impossible de supprimer une Facture ou un Avoir ");
inline const QString kUnknownPaymentMode = sales::msg::kUnknownPaymentMode;
}  // namespace msg

inline const QString kInvoiceCaption = QStringLiteral("Gestion des Factures");
inline const QString kCreditCaption = QStringLiteral("Gestion des Avoirs");
inline const QString kMainDepot = QStringLiteral("001");
inline const QString kMainDepotLabel = QStringLiteral("DEPOT INITIAL");

// veldanor.mdb of the data folder, with borvex.mdb attached, numbered as one series. Throws
// db::DbError when a file is missing.
QString documentsPath(const shell::AppState& s);
sales::DocumentStore openDocuments(const shell::AppState& s);

// "AVO" is a credit note; anything else writes invoices.
sales::DocKind kindOf(const QString& typeDoc);

// ---- Browsing ----

// The header rows, in number order: the window's cursor keeps their keys only.
db::CursorQuery documentsQuery();
using sales::plain::documentNumber;  // "12" -> "000012"
using sales::plain::keyOf;
// The documents of a client (DBGrid1): rowid, fac_no, fac_datf, fac_nom, fac_ht, in number order.
ListQuery clientDocuments(const QString& client);
using sales::plain::clientHasDocuments;

// The boxes of the window as a document fills them; the names are the boxes'.
struct DocumentView : sales::plain::HeaderView {
    QString txtbtr, txttrs, Lbltrs;
    QString txtchr, Lblchr;
    QString Lbldep;
    // Footer.
    QString txtrem = QStringLiteral("0"), txtesc = QStringLiteral("0"),
            txtacpt = QStringLiteral("0"), Txtport = QStringLiteral("0"),
            Txtexo = QStringLiteral("0");
    QString txtfco = QStringLiteral("N");
    QString Mskedat = QStringLiteral("__/__/____");
    QString lblrgt, lbllibrgt;  // the payment mode stored, else the client's
    // Amounts of the header: fac_ht, fac_port, fac_exo (0 for Null).
    double tot_ht = 0, mnt_port = 0, mnt_exo = 0;
    // "FAC" or "AVO" by the lines; empty for a document without lines (type_doc unchanged).
    QString typeDoc;
    QString txtavodep;  // a credit note: the depot of its first negative line
    QString Lbltypdoc = QStringLiteral("Facture/Avoir");
};

// The window emptied for a new document (vide_document): the dossier currency in Txtmon.
DocumentView clearedDocument(const QString& monSoc);
// The document of a header row, with its client's current terms and its lines' type.
DocumentView showDocument(db::Database& db, const db::Record& header, const QString& monSoc);
// "Facture", "Avoir", else "Facture/Avoir".
QString documentTypeLabel(const QString& typeDoc);

// The lines of a document for DBGrid2: rowid, fac_lg, fac_ref, fac_li1, fac_qte, fac_px,
// fac_remx (none on text rows), fac_pv, fac_ht, fac_tva, fac_ttc; in line order, without the
// placeholder "000".
ListQuery documentLines(const sales::DocumentKey& key);
using sales::plain::lineCount;
using sales::plain::linesTotal;  // the document's own total excluding VAT

// ---- Client ----

// A typed client code on six digits ("123" -> "000123").
QString clientCode(const QString& typed);

struct ClientFill {
    std::optional<Refusal> refusal;  // "Ce code n'existe pas" / no billing: the code box emptied
    QString Txtnom;
    QStringList address;  // the billing address while creating when the client has one
    QString txtdep, Lbldep, Txtrep, txtexp, txtrglt, txtremc;
};
// The client of a code for a new document (`creating`: billing address and authorisation).
ClientFill loadClient(db::Database& db, const QString& code, bool creating);
// The clients whose name begins with the typed text (sales::plain::clientsByName), and the
// whole list in table order: rowid, clt_cod, clt_nom, clt_l5.
using sales::plain::clientsByName;
ListQuery allClients(const QString& orderBy = {});

// ---- Codes of the header ----

struct CodeCheck {
    bool found = false;
    QString code;   // upper-cased
    QString label;  // lib_par
};
// Surgeon ("H"), carrier ("E") or depot ("D") of strparam.
CodeCheck checkParamCode(db::Database& db, const QString& letter, const QString& typed);
// The parameter picker: rowid, num_par, lib_par of a list; surgeons by label, others in table
// order, or by a column of the picker.
ListQuery paramList(const QString& letter, const QString& orderBy = {});

using sales::plain::checkCurrency;
using sales::plain::CurrencyCheck;
using sales::plain::currencyList;

// ---- Header save ----

// The checks of "&Valider", in order: client, order date, document date, order date after the
// document's, currency.
using sales::plain::checkHeader;
using sales::plain::HeaderInput;

struct HeaderSaved {
    std::optional<Refusal> refusal;  // nothing written
    sales::DocumentKey key;
    QString lblmon, Txteur;
};
// A new document: checked again, numbered and written in one transaction.
HeaderSaved createHeader(sales::DocumentStore& store, sales::DocKind kind, const HeaderInput& in);
// The modification of the document `key` only: order reference and date, voucher, surgeon,
// carrier, fac_pat emptied, fac_cpt "N". Refused for a document gone or transferred.
HeaderSaved modifyHeader(sales::DocumentStore& store, const sales::DocumentKey& key,
                         const HeaderInput& in);
// The return depot a credit note's modification keeps: "001" for an empty box.
QString returnDepotOrMain(const QString& box);

// ---- Modification ----

// Why the document cannot be modified ("Document transféré non modifiable", or gone).
std::optional<QString> modificationRefusal(db::Database& db, const sales::DocumentKey& key);
// The typed code, upper-cased, equals the setting's code exactly (no blank removed).
bool modificationCodeAccepted(const QString& typed, const QString& code);

// ---- Closing of the lines ----

using sales::plain::Closing;
using sales::plain::closingStep;
// Deletes a document with its lines in one transaction, giving the stock of its article lines
// back. Refused for a transferred document.
sales::Outcome deleteDocument(sales::DocumentStore& store, const sales::DocumentKey& key);

// ---- Footer ----

// Shared with the proformas (sales/footer.h).
using sales::footerNumber;
using sales::readNumber;
using sales::plain::dueDate;  // months and half months
using sales::plain::FooterInput;
using sales::plain::paymentModes;
using sales::plain::saveFooter;  // with fac_ht = the lines' total, in one transaction
using sales::plain::totalLabel;  // "Total HT : 12,50"

}  // namespace borvex::stock::nontracked
