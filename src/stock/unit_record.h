#pragma once
// The unit record of T_proges ("Gestion des Produits") as data: the key of a unit, what the
// record frames show of a strproduit row (affiche_produit), the searches, and the checks that
// start a modification, an implantation, a conformity change or a deletion.
//
// A window keeps `cle_produit` (UnitKey::text()) and returns to it with `unitAtOrAfter`; it
// moves through the units in key order (pro_ann, imm_art) with the platform's key cursor on
// strproduit.

#include <QString>
#include <optional>

#include "platform/db/database.h"
#include "stock/stock_entry_screen.h"
#include "stock/stock_rules.h"

namespace borvex::stock {

// A unit: its century and its immatriculation (ten characters together: cle_produit).
struct UnitKey {
    QString pro_ann;
    QString imm_art;
    QString text() const { return pro_ann + imm_art; }
    // From a key: the first two characters, then the rest (eight for every real unit).
    static UnitKey fromText(const QString& cle);
    // From an immatriculation alone: century "19" when it begins with "9", else "20".
    static UnitKey fromImmatriculation(const QString& imm);
    bool operator==(const UnitKey&) const = default;
};
// "9999999999": beyond every unit (a supplier serial that no unit has).
inline const QString kBeyondEveryUnit = QStringLiteral("9999999999");

// The whole row of a unit (with its rowid); nullopt when it no longer exists.
std::optional<db::Record> loadUnit(db::Database& db, const UnitKey& key);

// Where the window lands after a cancel, a save, a deletion or a search: the first unit of the
// key's century whose immatriculation is at or after the key's, in key order; nullopt when there
// is none (the window then shows the last unit).
std::optional<UnitKey> unitAtOrAfter(db::Database& db, const QString& cle);
std::optional<UnitKey> lastUnit(db::Database& db);

// ---- What the record shows ----

// Lbltrac1 / Lbltrac2: where the unit is and which document put it there.
struct Whereabouts {
    QString line1;
    QString line2;
};
Whereabouts whereabouts(const db::Record& unit, const QString& inst);
// Lblconform of a manufactured unit: "Ce produit est conforme" ... with "  CAUSE : " and the
// cause (code " / " label when the cause list holds it); "" for other types or codes.
QString conformityText(db::Database& db, const db::Record& unit);
// Lblfou: the supplier's name, "Ce fournisseur n'existe pas", or "" when fou_cde is Null.
QString supplierCaption(db::Database& db, const db::Record& unit);
// lblfournis (KL, KJ, KF, KD): "(Four.: immat. " fou_imm " / Réf. " fou_ref ")"; "" elsewhere.
QString supplierSerialCaption(const db::Record& unit, const QString& inst);
// Caption of Frame8: " PRIX EN : " + pro_mon, "" when pro_mon is Null.
QString priceFrameCaption(const db::Record& unit);
// lblgencode (KB, pro_ean not Null): "Code barre : " + pro_ean, "" when blank; nullopt: hidden.
std::optional<QString> barcodeCaption(const db::Record& unit, const QString& inst);
// Which type frame shows: Frame3 "F", Frame4 "N", Frame5 "G", none for another type.
bool isManufactured(const db::Record& unit);  // also: Cmdchgconf and Cmdvisconf shown

// The boxes of the record, as the display fills them and the save writes them back.
struct UnitEdit {
    QString Txtnumliv, Txtnumcde;
    QString Mskdatcde = kEmptyDate;
    QString Txtfoucde;
    QString txtpropac;  // purchase price as text
    // Manufactured.
    QString Txtinocer, Txtpeecer, Txtregart, Txtnofart;
    QString txtpieart = QStringLiteral("0");
    // Graft.
    QString Txtinocerg, Txtpeecerg;
    QString Mskregartg = kEmptyDate;
    // Trade.
    QString Txtlotart;
    // Sterilisation: written only while Frame6 shows (a unit with a sterilisation date).
    bool Frame6 = false;
    QString txtnumste, Txtdatste, Txtdatper;  // dates "mm/yyyy"
    // Implantation.
    QString txtregpat, Txtregclt;
    QString Mskregdat = kEmptyDate;
    // KJ, KB, KF, KD.
    QString txtindstemaj, txtnumconf;
    // KB.
    QString ean_produit, ang_produit;
};
UnitEdit editFromUnit(const db::Record& unit, const QString& inst);

// ---- Starting an operation on the unit shown (read afresh) ----

// Modifier and Changt Etat Conformité: only a unit in stock ("cette immatriculation n'est pas
// modifiable"). Pose: only a sold unit ("Impossible..cette immatriculation n'est pas vendue").
// Supprimer: only a unit in stock ("impossible de supprimer cette immatriculation").
std::optional<Refusal> checkCanModify(const db::Record& unit);
std::optional<Refusal> checkCanImplant(const db::Record& unit);
std::optional<Refusal> checkCanDelete(const db::Record& unit);
inline const QString kDeleteQuestion =
    QStringLiteral("Etes-vous sûr de vouloir supprimer cette fiche ? ");

// Implantation date left: empty ("__/__/____") or a date; anything else is emptied again and
// keeps the focus (no message).
std::optional<Refusal> checkImplantationDate(const QString& typed);

// ---- Searches ----

// Every unit in key order (DBGrid2 of the immatriculation search), the units of one article
// (DBGrid2), the units with a supplier serial by serial and with a supplier reference by reference
// (DBGrid2kj; KL, KJ, KF, KD), the units of one supplier serial. Columns: rowid, pro_ann, imm_art,
// ref_art, fou_imm, fou_ref, fou_cde, num_dep, tes_vte, num_vte, dat_vte, dat_per, pro_li1 (the
// unit lists).
ListQuery allUnitsInKeyOrder();
ListQuery unitsOfReference(const QString& ref);
ListQuery unitsWithSupplierSerial();
ListQuery unitsWithSupplierReference();
ListQuery unitsOfSupplierSerial(const QString& serial);
// Article list of "&Référence" (DBGrid1): rowid, art_ref, art_li1, art_fam, art_tip.
ListQuery allArticlesByReference();
// Conformity history of a unit (DBGrid7), in the order the rows were written: rowid, then the
// fields of strconform in their order.
ListQuery conformityHistory(const UnitKey& key);
// "Aucun produit pour la Référence : " + the reference, when it has no unit.
std::optional<Refusal> checkReferenceHasUnits(db::Database& db, const QString& ref);

// The immatriculation search box left: its text padded to eight digits (written back into the
// box) and the key to show; nullopt key for nothing or only zeros.
struct ImmatriculationSearch {
    QString box;
    std::optional<QString> cle;
};
ImmatriculationSearch searchImmatriculation(const QString& typed);

// The supplier-serial search box left: none -> cle "9999999999" and nothing shown; one -> the
// key of that unit; several -> the list to pick from.
struct SerialSearch {
    QString box;
    enum class Kind { Ignored, None, One, Several } kind = Kind::Ignored;
    QString cle;
    int count = 0;
    ListQuery list;
};
SerialSearch searchSupplierSerial(db::Database& db, const QString& typed);

}  // namespace borvex::stock
