#pragma once
// Transfer slips: units moved from a source depot to a destination depot (normally a client's
// consignment depot), kept in vente.mdb as one "ENT" row of strbtre per slip and line rows of
// strbtrl. Plain code for T_btrges (entry) and T_btredt (print, slip_print.h), and for any other
// writer of slips.
//
// Header (17 columns, every one text): fac_aa the year of the slip date, fac_no, fac_lg "ENT",
// fac_depd, fac_depa, fac_clt, fac_nom, fac_l1..fac_l5, fac_pat, fac_btr (voucher), fac_trs
// (carrier, list "E"), fac_dat "dd/mm/yyyy", fac_eta "N000000" until the slip is transferred,
// then "O" and the number of the slip made from it.
//
// Lines (15 columns of the common line layout): the placeholder "000" (key columns only), unit
// rows (immatriculation, reference, sterilisation, expiry, label, identifiers by type, type,
// supplier serial and reference), free-text rows (fac_ref "TX") and the rows of a text article
// (its reference, one piece of its text in fac_li1).
//
// Numbers. A slip number is taken when the header is saved, inside the write transaction: the
// number of the newest header row plus one (so a renumbering placeholder is followed), moved on
// past every number that a slip of any year carries in vente.mdb or historic.mdb. Slips are
// found by their number alone and units name them by it, so a number never repeats.
// Line numbers (numbering.h): a single line 3 after the last one ("001" first), refused when
// the last is above 996, or at a typed free number; the units of a range one after the other
// while the last is at most 998; the rows of a text article one after the other, all of them
// placed or none. No number comes twice, none passes 999; the placeholder is written once, with
// the first line.
//
// Every write is one transaction on the DocumentStore (vente.mdb with borvex.mdb attached): a
// unit moved and its line; a range; a transfer (new header, units moved on, lines copied, old
// slip marked); a line deleted with its unit given back; a renumbering. A unit is checked
// again inside the transaction, and the slip's facts (date, client, patient, depots) are those
// of its stored header.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "sales/document_kind.h"
#include "sales/outcome.h"
#include "sales/tracked_lines.h"

namespace borvex::shell {
struct AppState;
}

namespace borvex::sales {

class DocumentStore;

inline const QString kSlipHeaderTable = QStringLiteral("strbtre");
inline const QString kSlipLinesTable = QStringLiteral("strbtrl");
inline const QString kSlipType = QStringLiteral("BTR");
inline const QString kNotTransferred = QStringLiteral("N000000");
inline const QString kTransferMode = QStringLiteral("TRANSFERT");

namespace msg {
inline const QString kSourceDepotRequired = QStringLiteral("Dépôt de sortie obligatoire");
inline const QString kSameDepot = QStringLiteral("dépôt initial = dépôt du client");
inline const QString kDestinationRequired =
    QStringLiteral("Dépôt de destination obligatoire : le client n'a pas de dépôt de consignation");
inline const QString kUnknownSlip = QStringLiteral("N° inconnu");
inline const QString kUnknownCode = QStringLiteral("Ce code n'existe déjà");
inline const QString kNoSlipForClient = QStringLiteral(" Aucun Bon de transfert pour ce client");
inline const QString kModifiable =
    QStringLiteral("modifs possibles : transport/bon/patient/les lignes");
inline const QString kConfirmTransfer =
    QStringLiteral("Etes-vous sûr de vouloir transférer ce bon affiché ? ");
inline const QString kTransferredTo = QStringLiteral("Ce Bon a été transféré sur le Bon N° : ");
inline const QString kNotTransferable = QStringLiteral("Non transferable -- Immat : ");
inline const QString kDeliveredOn = QStringLiteral(" a été livré , BL N° : ");
inline const QString kSoldOn = QStringLiteral(" a été vendue , FACT N° : ");
inline const QString kStandsIn = QStringLiteral(" est au dépot : ");
inline const QString kDeleteEmptySlip =
    QStringLiteral("Aucune ligne sur ce document ,voulez-vous le supprimer ? ");
inline const QString kLineNumberRequired = QStringLiteral("N° ligne obligatoire");
inline const QString kReferenceRequired = QStringLiteral("Référence obligatoire");
inline const QString kInsertText =
    QStringLiteral("impossible d'insérer du texte, il faut l'ajouter");
inline const QString kNeitherTrackedNorText = QStringLiteral("Cet article ni suivi, ni texte");
inline const QString kNoUnitInDepot =
    QStringLiteral("Aucune immatriculation disponible dans le dépôt");
inline const QString kFirstUnitFirst = QStringLiteral("Saisir la 1ere immat. ");
inline const QString kNoOtherUnit =
    QStringLiteral("Aucune autre immatriculation disponible dans le dépôt");
inline const QString kNoUnitSelected = QStringLiteral("Aucune immat selectionnee");
inline const QString kConfirmDeleteLine =
    QStringLiteral("Etes-vous sûr de vouloir supprimer cette ligne ? ");
inline const QString kUnitMovedOn = QStringLiteral(
    "Cette immatriculation n'est plus au dépôt où ce bon l'a mise : ligne non supprimée");
inline const QString kTooManyLines =
    QStringLiteral("Plus de 333 lignes : numérotation de 3 en 3 impossible");
// "Confirmation des 12 immatriculations sélectionnées ? "
QString confirmRangeText(int count);
}  // namespace msg

// What the installation changes in the slip windows and prints (codes compared exactly).
struct SlipInstallation {
    QString inst;  // cod_inst
    QString acc;   // cod_acc

    bool supplierSerials() const;        // KL KJ KF KD: serial columns, serial printed
    bool depotFamily() const;            // KJ KB KF KD: moved units take their depot's family
    bool clientMemo() const;             // KB KJ: the client memo shown on the slip
    bool unitsBySupplierSerial() const;  // KF: unit pickers ordered by fou_imm
    bool labelAfterUnit() const;         // KD: the focus goes to the label after a unit
    bool recapOption() const;            // KE KL: the print's "Récap/référence/lot"
    bool printsWithoutDialog() const;    // KG KD: no print dialog
    QString captionSuffix() const;       // KA: "   ZUL" (access KR) or "   PELMORAN"
    QString defaultCarrier() const;      // KA: "POS"
    QString pictureCode() const;         // "KR" with access code KR, else the installation
};
SlipInstallation slipInstallation(const shell::AppState& s);

// A slip header as the window shows it.
struct SlipHeader {
    QString year;              // fac_aa (empty before the save)
    QString number;            // fac_no (empty before the save)
    QString date;              // fac_dat "dd/mm/yyyy"
    QString sourceDepot;       // fac_depd
    QString destinationDepot;  // fac_depa
    QString client;            // fac_clt
    QString name;              // fac_nom
    QStringList address;       // fac_l1 .. fac_l5 (five texts)
    QString patient;           // fac_pat
    QString voucher;           // fac_btr
    QString carrier;           // fac_trs
    QString state;             // fac_eta
    DocumentKey key() const { return {year, number}; }
    bool transferred() const { return state.startsWith(QLatin1Char('O')); }
};
// A strbtre row; Null columns read "".
SlipHeader slipHeaderOf(const db::Record& row);
// The 17 columns, in their order, of a header row, cut to the layout's widths (fac_nom 30,
// fac_pat 25, ...).
db::Record slipHeaderRow(const SlipHeader& header);

// The window's slip set: every header row by year, number and row code.
db::CursorQuery slipCursorQuery();
// The "ENT" row of a slip (with its rowid); nullopt when there is none.
std::optional<db::Record> slipHeaderRowOf(db::Database& db, const DocumentKey& key);

// The checks of the header's Valider, in order; the message and the box to put the focus in.
struct SlipRefusal {
    QString message;
    QString focus;
};
std::optional<SlipRefusal> checkSlipHeader(const SlipHeader& header);
// The same, then the codes against the main file, as the writers check them whatever window
// calls them: a known client ("Ce code n'existe déjà", the window's word for an unknown code), a
// known source depot and destination depot (list "D" or "001", input_checks.h).
std::optional<SlipRefusal> checkSlipHeader(db::Database& main, const SlipHeader& header);

// What a client brings to a slip: name, address, consignment depot (each only when written),
// memo, delivery address.
struct SlipClient {
    QString code;
    std::optional<QString> name;
    std::optional<QString> address[5];
    std::optional<QString> depot;
    std::optional<QString> memo;
    std::optional<QString> delivery[5];
};
std::optional<SlipClient> slipClient(db::Database& main, const QString& code);
// The client fill-in: name, address and destination depot; in creation a client with a delivery
// address gives that address instead. A field without value leaves the header's as it is.
void fillSlipFromClient(SlipHeader& header, const SlipClient& client, bool creating);

// The label of a code of a parameter list ("D" depots, "E" shipping modes); nullopt when the list
// has no such code.
std::optional<QString> slipParamLabel(db::Database& main, const QString& list, const QString& code);

// --- Saving ---

struct SlipSaved {
    QString refusal;
    DocumentKey key;
    bool ok() const { return refusal.isEmpty(); }
};
// A new slip: the header checks (with the codes), then its number and its header row, in one
// transaction. The header's texts are cut to the layout's widths (data/row_fit.h), as
// slipHeaderRow writes them.
SlipSaved createSlip(DocumentStore& store, const SlipHeader& header);
// A modification saves the patient, the voucher and the carrier only.
Outcome modifySlip(DocumentStore& store, const DocumentKey& key, const QString& patient,
                   const QString& voucher, const QString& carrier);

struct SlipTransfer {
    QString refusal;      // nothing written
    DocumentKey key;      // the new slip
    QStringList refused;  // one "Non transferable -- Immat : ..." text per unit left behind
    int moved = 0;        // units moved on
    int copied = 0;       // line rows copied (the placeholder included)
    bool ok() const { return refusal.isEmpty(); }
};
// The transfer of slip `from`, whose destination depot was `fromDestination` when the transfer
// began, to a new slip `to`: one transaction. Each line row of the old slip, the placeholder
// included, is copied unless its unit was delivered ("L"), sold ("O") or stands in another depot
// than `fromDestination`; a copied unit moves to the new destination with the new slip. The
// old slip is marked "O" + new number. Refused (nothing written) for a slip already transferred.
SlipTransfer transferSlip(DocumentStore& store, const DocumentKey& from,
                          const QString& fromDestination, const SlipHeader& to,
                          const SlipInstallation& inst);

// Deletes a slip that has no line (its placeholder rows and its header). False, nothing
// deleted, when it has lines.
bool deleteEmptySlip(DocumentStore& store, const DocumentKey& key);

// --- Lines ---

// A line row of a slip: its key and the twelve other columns of a slip line empty.
db::Record emptySlipLine(const DocumentKey& key, int lineNumber);

// The unit of a typed or picked immatriculation, when the slip may take it from its source
// depot: known, neither sold ("O") nor delivered ("L"), standing in the source depot. The
// refusal empties `txtref` for an unknown unit, `txtimm` otherwise (`emptied`).
struct SlipUnitCheck {
    QString refusal;
    QString emptied;
    std::optional<db::Record> unit;
};
SlipUnitCheck checkSlipUnit(db::Database& main, const QString& immatriculation,
                            const QString& sourceDepot);

// The text of a text article as rows: one row per line of the text (CR LF, CR or LF), a line
// longer than 40 characters going on over further rows cut as memoRows cuts them; an empty line
// (also after a final line break) and an empty text give an empty row.
QStringList slipTextRows(const QString& text);

// One line entry, as validated.
struct SlipLineEntry {
    QString ref;                  // txtref; "TX" for a free text
    QString label;                // txtli1: a free text, or the label of a single unit
    QString memo;                 // a text article's text
    std::optional<UnitKey> unit;  // the unit the immatriculation check accepted
    QString rangeFirst;           // a range: first and last immatriculation
    QString rangeLast;
    int insertAt = 0;  // an inserted line's number; 0 at the end of the slip
};
struct SlipLinesWritten {
    QString refusal;  // nothing written
    int written = 0;  // rows written
    int first = 0;
    int last = 0;
    bool full = false;  // a range stopped at line 999 ("Document plein - ligne non crée")
    bool ok() const { return refusal.isEmpty(); }
};
SlipLinesWritten writeSlipLines(DocumentStore& store, const DocumentKey& slip,
                                const SlipLineEntry& entry, const SlipInstallation& inst);

// Deletes one line; for a unit line, in the same transaction, the unit found by its century and
// immatriculation goes back to the source depot (its family in KJ KB KF KD) with clt_dep,
// nom_dep, nbl_dep, num_vte, dat_vte, clt_vte and ref_vte emptied. Only while it stands where
// this slip put it (in stock, in the destination depot, num_vte the slip): otherwise the
// refusal kUnitMovedOn (or "Immatriculation inconnue") and nothing changes.
Outcome deleteSlipLine(DocumentStore& store, const DocumentKey& slip, const QString& lineCode,
                       const SlipInstallation& inst);

// Renumbers the lines 1, 4, 7 ... in their order, in one transaction; refused beyond 333 lines.
Outcome renumberSlipLines(DocumentStore& store, const DocumentKey& slip);

// The number proposed for an inserted line: 3 after `current` (the current line of the grid,
// else the first line; 1 without lines).
int insertProposal(int current);

// The check of a typed inserted line number ("000" format): the number accepted, or what to do.
struct InsertNumber {
    int number = 0;   // accepted
    QString text;     // the box's text afterwards ("007"; "" for 000 or no number)
    QString refusal;  // "Cette ligne existe déjà", "Document plein - ligne non crée"
};
InsertNumber checkInsertNumber(db::Database& db, const DocumentKey& slip, const QString& typed);

}  // namespace borvex::sales
