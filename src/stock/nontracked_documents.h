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
#include "stock/stock_entry_screen.h"
#include "stock/stock_rules.h"

namespace borvex::shell {
struct AppState;
}

namespace borvex::stock::nontracked {

namespace msg {
inline const QString kUnknownNumber = QStringLiteral("N° inconnu");
inline const QString kTransferred = QStringLiteral("Document transféré non modifiable");
inline const QString kWrongCode = QStringLiteral("code erronné");
inline const QString kModificationsAllowed =
    QStringLiteral("modifs possibles : chirurgien/transport/bon/patient/lignes ");
inline const QString kUnknownCode = QStringLiteral("Ce code n'existe pas");
inline const QString kNoBilling = QStringLiteral("Ce client n'a pas d'autorisation de facturation");
inline const QString kNoDocumentForClient = QStringLiteral(" Aucun document pour ce client");
inline const QString kUnknownDepot = QStringLiteral("Dépôt inconnu");
inline const QString kReturnDepot = QStringLiteral("Dépôt Retour marchandises : ");
inline const QString kClientRequired = QStringLiteral("Client obligatoire");
inline const QString kInvalidDate = QStringLiteral("Date invalide");
inline const QString kOrderAfterDocument = QStringLiteral("Date commande > date du document");
inline const QString kUnknownCurrency = QStringLiteral("Monnaie inconnue");
inline const QString kNoLines = QStringLiteral("Aucune ligne sur ce document, nous le supprimons");
inline const QString kZeroTotal =
    QStringLiteral("Montant HT = 0 ,voulez-vous supprimer ce document ? ");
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
sales::DocumentKey keyOf(const db::Record& header);
// A typed document number: "12" -> "000012".
QString documentNumber(const QString& typed);
// The documents of a client (DBGrid1): rowid, fac_no, fac_datf, fac_nom, fac_ht, in number order.
ListQuery clientDocuments(const QString& client);
bool clientHasDocuments(db::Database& db, const QString& client);

// The boxes of the window as a document fills them; the names are the boxes'.
struct DocumentView {
    QString txtno, txtclt, Txtnom;
    QStringList address;  // Txtl1, Txtl2, txtl3, txtl4, txtl5
    QString txtbtr, txttrs, Lbltrs;
    QString Mskdatf = QStringLiteral("__/__/____");
    QString Mskdatc = QStringLiteral("__/__/____");
    QString dateKey;  // "yyyymmdd" of the document date
    QString txtrefc, Txtrep, txtexp, Txtmon, lblmon, Txteur, txtchr, Lblchr;
    // The client's terms as they stand now.
    QString txtremc, txtdep, Lbldep, txtrglt;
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
int lineCount(db::Database& db, const sales::DocumentKey& key);
// The document's own total excluding VAT: the sum of its lines.
double linesTotal(db::Database& db, const sales::DocumentKey& key);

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
// The clients whose name begins with the typed text (trimmed; every client when empty), by
// name, and the whole list in table order: rowid, clt_cod, clt_nom, clt_l5.
ListQuery clientsByName(const QString& typed);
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

struct CurrencyCheck {
    bool found = false;
    QString label;  // mon_lib
    QString euro;   // Txteur: mon_euro x 100000
};
CurrencyCheck checkCurrency(db::Database& db, const QString& code);
ListQuery currencyList();

// ---- Header save ----

struct HeaderInput {
    QString txtclt, Txtnom;
    QStringList address;
    QString txtrefc;
    QString Mskdatc = QStringLiteral("__/__/____");
    QString Mskdatf;
    QString Txtrep, txtexp, Txtmon, txtchr, txttrs, txtbtr;
    QString txtrglt;  // the client's payment mode, the footer's first proposal
};

// The checks of "&Valider", in order: client, order date, document date, order date after the
// document's, currency.
std::optional<Refusal> checkHeader(db::Database& db, const HeaderInput& in);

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

enum class Closing {
    DeleteEmpty,   // a new document without lines: "Aucune ligne sur ce document..."
    AskZeroTotal,  // a new document whose total is 0: the question, Yes deletes
    OpenFooter,
};
Closing closingStep(db::Database& db, const sales::DocumentKey& key, bool creating);
// Deletes a document with its lines in one transaction, giving the stock of its article lines
// back. Refused for a transferred document.
sales::Outcome deleteDocument(sales::DocumentStore& store, const sales::DocumentKey& key);

// ---- Footer ----

// "Total HT : 12,50".
QString totalLabel(double totalHt);
// A footer number as the box shows it once left: the number the text begins with ("," or "."),
// 0 without one, in the pattern ("#0.00" rates, "#####0.00" amounts).
QString footerNumber(const QString& typed, const QString& pattern);
double readNumber(const QString& text);
// The due date of a payment mode for the document date (months and half months).
sales::DueDate dueDate(db::Database& db, const QString& paymentMode, const QString& documentDate);
// The payment-mode picker: rowid, cde_rglt, lib_rglt, A, B, C.
ListQuery paymentModes(const QString& orderBy = {});

struct FooterInput {
    QString lblrgt, Mskedat, txtesc, txtrem, txtacpt, Txtport, Txtexo;
    bool franco = false;  // Option2 "oui"
};
// Writes the footer and fac_ht = the lines' total in one transaction.
sales::Outcome saveFooter(sales::DocumentStore& store, const sales::DocumentKey& key,
                          const FooterInput& in);

}  // namespace borvex::stock::nontracked
