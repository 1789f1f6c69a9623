#pragma once
// Proformas and quotes (T_gespro): documents of proforma.mdb, tables strface / strfacl in the
// layout of the sales documents, written through the sales code on proforma.mdb with borvex.mdb
// attached. The transfer into a delivery note: proforma_transfer.h.
//
// proforma.mdb lies in the user folder for installation KA with access code KR and a user code
// (the quote variant: "Gestion des Devis", "Suivi par ", a third label on the lines) and for
// installation KF with a user code; in the data folder otherwise. No alternate folder.
//
// Numbers: one series over every year (a proforma is found by its number alone): the last header
// row's number + 1 (the renumbering's placeholder is such a row), past any number in use,
// taken inside the transaction that writes the header.
//
// A proforma transferred into a delivery note (fac_cpt "T") is never written again: neither
// modified, nor deleted, nor transferred twice. A modification rewrites only the order reference
// and date and the patient of the proforma being edited, then its lines and footer.
//
// Lines: an article line (any article, tracked ones included: a proforma names no unit and moves
// no stock), a free text ("TX"), or a text article: its text as rows of at most 40 characters
// under its reference, then a row with its label, one block numbered row after row. Line
// amounts are those of the sales pricing (only "H" excludes VAT; a VAT code missing from
// strparfac counts 19.6 %). The total excluding VAT of a proforma is the sum of its lines as they
// stand.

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
#include "sales/pricing.h"
#include "shell/document_window.h"
#include "stock/stock_rules.h"

namespace borvex::shell {
struct AppState;
}

namespace borvex::sales::proforma {

namespace msg {
// The texts this window shares with the non-tracked invoices.
inline const QString& kUnknownNumber = plain::msg::kUnknownNumber;
inline const QString& kTransferredNotModifiable = plain::msg::kTransferred;
inline const QString& kUnknownCode = plain::msg::kUnknownCode;
inline const QString& kNoBilling = plain::msg::kNoBilling;
inline const QString& kNoProformaForClient = plain::msg::kNoDocumentForClient;
inline const QString& kNoLines = plain::msg::kNoLines;
inline const QString& kZeroTotal = plain::msg::kZeroTotal;
inline const QString& kConfirmDeleteLine = plain::msg::kConfirmLineDeletion;
inline const QString& kLineRequired = plain::msg::kLineRequired;
inline const QString& kReferenceRequired = plain::msg::kReferenceRequired;
inline const QString& kNoTextInsertion = plain::msg::kNoTextInsertion;
inline const QString& kLineGone = plain::msg::kLineGone;
inline const QString& kUnknownReference = plain::msg::kUnknownReference;
inline const QString& kPricesExcludingVat = plain::msg::kPricesExcludingVat;
inline const QString& kPricesIncludingVat = plain::msg::kPricesIncludingVat;
inline const QString kModifiable = QStringLiteral("modifs possibles : patient/lignes ");
inline const QString kConfirmDelete =
    QStringLiteral("Etes-vous sûr de vouloir supprimer cette Proforma ? ");
inline const QString kTransferred = QStringLiteral("Proforma transféré !!! impossible");
inline const QString kLineExists = QStringLiteral("Cette ligne existe déjà");
inline const QString kPrintUnavailable =
    QStringLiteral("L'édition des proformas n'est pas encore disponible.");
}  // namespace msg

inline const QString kDocumentLabel = QStringLiteral("PROFORMA");
inline const QString kFreeText = QStringLiteral("TX");
inline const QString kTextGenre = QStringLiteral("T");
// Proforma lines are written in the invoice tables of proforma.mdb.
inline constexpr DocKind kTables = DocKind::Invoice;

// ---- Files and variants ----

// The folder rule of the proforma windows, and proforma.mdb in it.
QString proformaFolder(const shell::AppState& s);
QString proformaPath(const shell::AppState& s);
// proforma.mdb with borvex.mdb attached. Throws db::DbError when a file is missing.
DocumentStore openProformas(const shell::AppState& s);

// "Gestion des Devis" for the user folders of KA with access code KR and of KF, else
// "Gestion des Proformas".
QString windowTitle(const shell::AppState& s);
// The quote variant: KA, access code KR, a user code.
bool quoteVariant(const shell::AppState& s);
// The caption of the patient box: "Suivi par " in the quote variant, else "Patient :".
QString patientCaption(const shell::AppState& s);

// The lines grid of the installation: DBGrid2kj (KF, KJ, KD), DBGrid2kr (quote variant),
// DBGrid2; its columns.
QString linesGridName(const shell::AppState& s);
QList<ui::GridColumn> linesGridColumns(const shell::AppState& s);

// ---- Browsing ----

// Every header row; in table order, or by number (after a deletion).
db::CursorQuery headersQuery(bool byNumber);
// A header row's key and a typed number or client code ("12" -> "000012") are those of the
// non-tracked invoices (plain_documents.h: keyOf, documentNumber).
// A client's proformas (DBGrid1), in table order.
shell::GridQuery clientProformas(const QString& client);

// The boxes as a proforma fills them; the names are the boxes'.
struct ProformaView : plain::HeaderView {
    QString txtpat;
    std::optional<QString> memo;  // clt_memo when the client exists
    // Footer.
    QString txtrem = QStringLiteral("0"), txtesc = QStringLiteral("0"),
            txtacpt = QStringLiteral("0"), Txtport = QStringLiteral("0"),
            Txtexo = QStringLiteral("0");
    QString txtfco = QStringLiteral("N");
    QString Mskedat = QStringLiteral("__/__/____");
    QString lblrgt, lbllibrgt;  // the payment mode stored, else the client's
    double mnt_port = 0, mnt_exo = 0;
    bool transferred = false;
};
// The window emptied (efface_proforma): the dossier currency proposed.
ProformaView clearedProforma(const QString& monSoc);
ProformaView showProforma(db::Database& db, const db::Record& header, const QString& monSoc);

// ---- Client ----

struct ClientFill {
    QString refusal;  // "Ce code n'existe pas", no billing: the code box is emptied
    QString Txtnom;
    QStringList address;
    QString txtdep, Txtrep, txtexp, txtrglt, txtremc;
    QString memo;
};
// The client of a code for a proforma being written (`checkBilling`: a client refused for
// invoicing is refused).
ClientFill loadClient(db::Database& db, const QString& code, bool checkBilling);
// The clients whose town line begins with the typed digits (every client when empty), by it.
shell::GridQuery clientsByTown(const QString& typed);

// ---- Header save ----

struct HeaderInput : plain::HeaderFields {
    QString txtpat;
};

struct HeaderSaved {
    std::optional<stock::Refusal> refusal;  // nothing written
    DocumentKey key;
    QString lblmon, Txteur;
};
// The checks in their order (client, order date, document date, order date after the document's,
// currency), then the new proforma, numbered and written in one transaction.
HeaderSaved createProforma(DocumentStore& store, const HeaderInput& in);
// The proforma `key` only: its order reference, order date and patient; refused for a proforma
// gone or transferred ("Document transféré non modifiable").
HeaderSaved modifyProforma(DocumentStore& store, const DocumentKey& key, const HeaderInput& in);
// Why "&Modifier" is refused: transferred, or gone.
std::optional<QString> modificationRefusal(db::Database& db, const DocumentKey& key);

// ---- Deletion ----

// The proforma and its lines, in one transaction; refused when transferred.
Outcome deleteProforma(DocumentStore& store, const DocumentKey& key);

// ---- Lines ----

// The line number an addition shows: the last line's, "000" without lines.
int lastLine(db::Database& db, const DocumentKey& key);
// An insertion proposes 3 after the last line (4 without lines).
int insertionProposal(db::Database& db, const DocumentKey& key);

// The number typed for an insertion, once left.
struct InsertNumber {
    int number = 0;   // accepted
    QString text;     // the box afterwards ("007"; "" for 0 or no number: the box is emptied)
    QString refusal;  // the number is in use
};
InsertNumber checkInsertNumber(db::Database& db, const DocumentKey& key, const QString& typed);

struct ArticleMatch {
    enum class Kind { FreeText, Unknown, One, Several };
    Kind kind = Kind::Unknown;
    QString ref;  // upper-cased; the article's whole reference when one matches
    QString aig;
};
// The reference box left: "TX", or the articles whose reference begins with the text.
ArticleMatch findArticle(db::Database& db, const QString& typed);

// What the header gives the pricing; the quote variant keeps the third label.
PricingContext pricingContext(const QString& client, const QString& clientClass,
                              const QString& vatRegime, const QString& dateKey, bool quote);
// "Ce prix de vente est HT" / "TTC".
QString priceCaption(const QString& tar);

struct LineInput {
    int insertAt = 0;            // the accepted number of an insertion; 0 adds after the last
    bool numberPending = false;  // an insertion whose number box is still shown (not accepted)
    QString numberBox;           // what that box holds
    QString ref, aig;            // txtref, txtaig ("T" for "TX" and text articles)
    QString li1;                 // txtli1 (the text of a "TX" line, the label of an article)
    QString memo;                // a text article's text
    LinePrice price;             // an article line: the price taken, as the user corrected it
    double qte = 0;
    QString depot;  // txtdep of the header
    bool thirdLabel = false;
};

struct LineSaved {
    std::optional<stock::Refusal> refusal;
    bool entryEnds = false;  // refused and the entry closes ("Document plein - ligne non crée")
    int first = 0, last = 0;
    bool ok() const { return !refusal; }
};
// "&Valider" of a line: its checks, then its rows in one transaction.
LineSaved saveLine(DocumentStore& store, const DocumentKey& key, const LineInput& in);

// Deletes the line row picked in the grid (by its rowid), in one transaction.
Outcome deleteLine(DocumentStore& store, const DocumentKey& key, qint64 rowid);

}  // namespace borvex::sales::proforma
