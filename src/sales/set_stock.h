#pragma once
// The physical instrument sets (strstock of ancillaire.mdb), their assembly from tracked units
// and their deposit at a client. Plain code for AN_base's stock panel; the definitions and
// bills of materials are instrument_sets.h.
//
// A set is a header line "000" and one line per unit ("001", "002"...). Its serial has eight
// digits, one series over every definition: the highest serial plus one, taken inside the
// write transaction that adds the header line, so two workstations never get the same one.
// Line codes never repeat within a set: a unit goes after the set's highest line.
//
// Units come from the main depot "001" in stock ("N") and enter a set in state "A" at the set
// depot "A01", carrying the set's serial and code (stk_anc_imm, stk_anc_cod); the movement
// columns are emptied. A unit leaving a set (removed, or its set deleted) goes back to "N" at
// "001". A unit of a set is found by its immatriculation together with the set's serial.
//
// Every change is one transaction over the files: a new set's header line; a pick (the unit,
// read again by century and immatriculation and taken only while still "N" at "001", then its
// line); a removal; a deletion; a deposit. A set changes only while it stands at "A01".
//
// Deposit: a complete set (as many units as its bill of materials' stored total) goes to a
// client's consignment depot by a transfer slip of vente.mdb, numbered in the slips' series: the
// header, the placeholder "000", the set's label on "001" (and "002" for a label longer than 42
// characters), one line per unit 3 after the line before; the set's lines and its units move to
// the client's depot (units stay "A"), and each unit's article loses one unit of art_stk. A set
// of more than 332 units would pass line "999" and is refused, as is a set one of whose units
// or articles is missing. The slip is then printed by T_btredt.

#include <QString>
#include <QVector>

#include "platform/db/database.h"
#include "sales/document_kind.h"
#include "sales/outcome.h"
#include "sales/tracked_lines.h"
#include "shell/document_window.h"

namespace borvex::sales {

class DocumentStore;

inline const QString kSetDepot = QStringLiteral("A01");
inline const QString kUnitInSet = QStringLiteral("A");
inline const QString kNoSlipDate = QStringLiteral("__/__/____");
inline const QString kSetTextId = QStringLiteral("Ancillaire");
inline constexpr int kSetLabelWidth = 42;         // the set's label on the slip's line "001"
inline constexpr int kMostUnitsOnDepositSlip = 332;

namespace msg {
inline const QString kSetWithoutComponent = QStringLiteral("Cet ancillaire n'a pas de composant");
inline const QString kNoUnitFor = QStringLiteral("Aucun produit en stock pour la référence ");
inline const QString kUnitsRanOut =
    QStringLiteral("Il manque des produits en stock pour la référence ");
inline const QString kSetLeftDepot =
    QStringLiteral("Impossible, cet ancillaire n'est plus au dépôt principal");
inline const QString kSetIncomplete = QStringLiteral("Impossible, cet ancillaire n'est pas complet");
inline const QString kUnitLeftDepot =
    QStringLiteral("Impossible, ce produit n'est pas stocké au dépôt initial");
inline const QString kSetTooLarge = QStringLiteral(
    "Impossible, un ancillaire de plus de 332 produits ne tient pas sur un bon de dépôt");
inline const QString kSetUnitMissing =
    QStringLiteral("Impossible, ce produit n'est plus dans cet ancillaire : ");
inline const QString kSetArticleMissing =
    QStringLiteral("Impossible, cet article n'existe pas dans le fichier articles : ");
inline const QString kUnknownSet = QStringLiteral("Cet ancillaire n'existe plus");
inline const QString kUnknownDepositClient = QStringLiteral("Client inconnu");
inline const QString kChooseClient = QStringLiteral("Veuillez choisir le client ");
inline const QString kDepositAt =
    QStringLiteral("Cet ancillaire sera mis en dépôt chez le client :");
inline const QString kCarrierCaption = QStringLiteral("Transporteur :");
// "Etes-vous sûr de vouloir supprimer le produit N° 24030001? "
QString confirmRemoveUnit(const QString& immatriculation);
// "Etes-vous sûr de vouloir supprimer l'ancillaire N° 00000013? "
QString confirmDeleteSet(const QString& serial);
// " Il reste 2 immatriculations à sélectionner"
QString pickPrompt(int missing);
}  // namespace msg

// ---- Lists ----

// The lists of sets select `fields` (every column of strstock when empty).
// The sets of a definition (their header lines), by serial (DBGrid5).
shell::GridQuery setsOfDefinitionQuery(const QString& code, const QStringList& fields = {});
// The sets at the set depot, or at any other depot, of every definition (the depot filters).
shell::GridQuery setsByDepotQuery(bool atSetDepot, const QStringList& fields = {});
// The units of a set of a definition, by line (DBGrid6); none for an empty serial.
shell::GridQuery setUnitsQuery(const QString& code, const QString& serial,
                               const QStringList& fields = {});
// The units a set may take for a component: that article's, in stock at the main depot, the
// oldest expiry first, read through the ref_art index (DBGrid7).
shell::GridQuery unitsToPickQuery(const QString& article);
QStringList unitsToPickFields();
// Whether such a unit exists.
bool unitsToPick(db::Database& db, const QString& article);
// The deposit's client grid (code, depot, name, town by code) and carrier grid (list "E").
shell::GridQuery depositClientsQuery();
shell::GridQuery carriersQuery();

// ---- Sets ----

// Where a set stands and what it is: its header line (else its first line), every column;
// nullopt for no such set.
std::optional<db::Record> setLineOf(db::Database& db, const QString& serial);

// The next serial, eight digits. Inside a write transaction.
QString nextSetSerial(db::Database& db);

// A new set of a definition: its serial and its header line, in one transaction. Refused
// (kSetWithoutComponent, nothing written) when the definition has no component line.
struct SetStarted {
    QString refusal;
    QString serial;
    bool ok() const { return refusal.isEmpty(); }
};
SetStarted startSet(db::Database& db, const QString& code);

// A unit double-clicked in the picker goes into the set, with its line, in one transaction:
// only while it is still in stock at the main depot and the set stands at "A01"; otherwise
// refused and nothing written (the pick does not count).
struct SetPick {
    QString refusal;
    QString line;  // the set's line written
    bool ok() const { return refusal.isEmpty(); }
};
SetPick pickUnit(db::Database& db, const QString& serial, const UnitKey& unit);

// Removes a unit from a set: refused (kUnitLeftDepot) unless its line stands at "A01"; the
// unit goes back to "N" at "001" and its line is deleted. Nothing happens for a unit that is
// not in the set.
Outcome removeSetUnit(db::Database& db, const QString& serial, const QString& immatriculation);
// Deletes a set: refused (kSetLeftDepot) unless it stands at "A01"; its units go back to "N"
// at "001" and all its lines, the header included, are deleted.
Outcome deleteSet(db::Database& db, const QString& serial);

// ---- Assembly and completion ----

// What a set still needs, line by line of its definition's bill of materials: each line wants
// its quantity of its article; the units of that article already in the set fill the lines in
// line order. An empty serial: a new set, nothing in it.
struct ComponentNeed {
    QString line;
    QString article;
    int wanted = 0;
    int have = 0;
    int missing() const { return wanted > have ? wanted - have : 0; }
};
QVector<ComponentNeed> componentNeeds(db::Database& db, const QString& code,
                                      const QString& serial);

// The walk over the component lines that fills a set, one picked unit at a time. No widget:
// the window shows each step (the picker on `article` with its prompt, or the message).
class SetWalk {
public:
    enum class Mode {
        Assembly,    // a new set: a line without stock is passed over
        Completion,  // an existing set: a line without stock ends the walk
    };
    struct Step {
        enum class Kind {
            Offer,    // the picker lists the article's units; `missing` still to pick
            NoStock,  // kNoUnitFor + article; in an assembly next() goes on with the next line
            RanOut,   // kUnitsRanOut + article: the stock ran out while the line was filled
            Done,     // every line has been looked at
        };
        Kind kind = Kind::Done;
        QString article;
        int missing = 0;
    };

    SetWalk() = default;
    SetWalk(Mode mode, QString serial, QVector<ComponentNeed> needs);

    bool running() const { return running_; }
    Mode mode() const { return mode_; }
    const QString& serial() const { return serial_; }

    // The first step, from the first line that still lacks units.
    Step start(db::Database& db);
    // After NoStock in an assembly: the next line.
    Step next(db::Database& db);
    // A unit was written for the current line.
    Step taken(db::Database& db);
    // A pick that wrote nothing: the current line again (RanOut when its stock is gone).
    Step again(db::Database& db);
    void stop() { running_ = false; }

private:
    Step fromCurrent(db::Database& db);

    Mode mode_ = Mode::Assembly;
    QString serial_;
    QVector<ComponentNeed> needs_;
    int index_ = 0;
    bool running_ = false;
};

// ---- Deposit ----

// The checks of a deposit's start, in order: no unit line (`silent`: nothing said); a line
// not at "A01" (kSetLeftDepot); a count other than the stored total (kSetIncomplete); more than
// 332 units (kSetTooLarge); a unit no longer in the set (kSetUnitMissing + immatriculation); a
// unit's article missing (kSetArticleMissing + reference).
struct DepositCheck {
    QString refusal;
    bool silent = false;
    QString code;  // the set's definition
    int units = 0;
    bool ok() const { return refusal.isEmpty() && !silent; }
};
DepositCheck checkDeposit(db::Database& db, const QString& serial);

struct DepositRequest {
    QString serial;
    QString client;   // txtclt
    QString carrier;  // txttrs
    QString voucher;  // txtbtr
    QString date;     // the window's day "dd/mm/yyyy"
};
struct DepositDone {
    QString refusal;  // nothing written
    DocumentKey slip;
    int lines = 0;    // slip lines written, "000" left out
    bool ok() const { return refusal.isEmpty(); }
};
// The whole deposit in one transaction over vente.mdb, borvex.mdb and ancillaire.mdb (the
// store's connection with ancillaire.mdb attached): the checks again, the slip number, the
// slip, the set's lines, the units and the article stocks.
DepositDone depositSet(DocumentStore& store, const DepositRequest& request);

}  // namespace borvex::sales
