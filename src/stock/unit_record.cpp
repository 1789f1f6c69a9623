/*
 * Reads strproduit units by their two-part key, century pro_ann plus immatriculation imm_art, and
 * turns a unit row into what the record window shows: the whereabouts lines, the conformity,
 * supplier, price and barcode captions, and the edit boxes. The operation checks look only at
 * tes_vte, so callers pass a row they have just loaded. The list searches only build a ListQuery
 * (SQL and parameters) over the shared kUnitColumns. checkReferenceHasUnits and
 * searchSupplierSerial are the ones that query directly. Keys travel as the concatenated text and
 * are split back with UnitKey::fromText.
 */
#include "stock/unit_record.h"

#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"

namespace borvex::stock {

namespace {

// The columns of the unit lists (DBGrid2, DBGrid2kj), in their order.
const QString kUnitColumns = QStringLiteral(
    "rowid, pro_ann, imm_art, ref_art, fou_imm, fou_ref, fou_cde, num_dep, tes_vte, num_vte, "
    "dat_vte, dat_per, pro_li1");

// A stored number as the record shows it: the plain number, in the workstation's decimals.
QString numberText(const QVariant& v) {
    return text::format(v, QString());
}

// This tests the raw value, so SQL Null can be told apart from an empty text; the display code
// relies on that, for example to keep a box's default.
bool isNull(const db::Record& r, const char* field) {
    return r.value(field).isNull();
}

}  // namespace

UnitKey UnitKey::fromText(const QString& cle) {
    // There is no length check. "2012345678" gives pro_ann "20" and imm_art "12345678"; a
    // one-character key gives a short pro_ann and an empty imm_art.
    return {cle.left(2), cle.mid(2)};
}

UnitKey UnitKey::fromImmatriculation(const QString& imm) {
    // The immatriculation is kept whole; only the century is derived from it.
    return {centuryOf(imm), imm};
}

// ORDER BY rowid makes the lowest rowid come first if the key were ever duplicated.
std::optional<db::Record> loadUnit(db::Database& db, const UnitKey& key) {
    return db.selectOne(QStringLiteral("SELECT rowid, * FROM strproduit WHERE pro_ann = ? AND "
                                       "imm_art = ? ORDER BY rowid"),
                        {key.pro_ann, key.imm_art});
}

std::optional<UnitKey> unitAtOrAfter(db::Database& db, const QString& cle) {
    const UnitKey k = UnitKey::fromText(cle);
    // The search never leaves the key's century, since pro_ann must be equal and only imm_art is
    // compared, as text. A key past the last unit of its century therefore gives nullopt rather
    // than the first unit of the next century.
    const auto r = db.selectOne(
        QStringLiteral("SELECT pro_ann, imm_art FROM strproduit WHERE pro_ann = ? AND imm_art >= ? "
                       "ORDER BY pro_ann, imm_art LIMIT 1"),
        {k.pro_ann, k.imm_art});
    if (!r) return std::nullopt;
    return UnitKey{r->text("pro_ann"), r->text("imm_art")};
}

std::optional<UnitKey> lastUnit(db::Database& db) {
    // This is the key order used by the window, reversed, so the first row is the highest key.
    const auto r = db.selectOne(QStringLiteral(
        "SELECT pro_ann, imm_art FROM strproduit ORDER BY pro_ann DESC, imm_art DESC LIMIT 1"));
    if (!r) return std::nullopt;
    return UnitKey{r->text("pro_ann"), r->text("imm_art")};
}

// ---- Display ----

Whereabouts whereabouts(const db::Record& unit, const QString& inst) {
    // Both lines stay empty when tes_vte is Null, and for any state other than N, L, O or A.
    Whereabouts w;
    if (isNull(unit, "tes_vte")) return w;
    const QString state = unit.text("tes_vte");
    const QString depot = unit.text("num_dep");
    const QString client = unit.text("clt_vte");
    // This document text, num_vte " du " dat_vte, is shared by every second line.
    const QString document = unit.text("num_vte") + QStringLiteral(" du ") + unit.text("dat_vte");
    // The family suffix follows the depot with no space, and only where the installation keeps
    // depot families and fam_dep is not Null.
    const QString suffix = keepsDepotFamily(inst) && !isNull(unit, "fam_dep")
                               ? QStringLiteral("(famille: ") + unit.text("fam_dep") + ')'
                               : QString();
    const QString atDepot = QStringLiteral(" Dépôt : ") + depot;
    // This is shared by states N and O when the depot is "XXX". It captures w by reference, so it
    // writes straight into the result.
    const auto returned = [&] {
        w.line1 = QStringLiteral("Produit retourné au fournisseur ") + client + atDepot + suffix;
        w.line2 = QStringLiteral("Bon de retour N° ") + document;
    };
    if (state == QLatin1String("N")) {
        // The order matters: "XXX" is tested first, so such a unit shows as returned even when it
        // has a client.
        if (depot == QLatin1String("XXX")) {
            returned();
        } else if (client.isEmpty()) {
            w.line1 = QStringLiteral("Produit stocké au dépôt : ") + depot + suffix;
        } else if (unit.text("nbl_dep") == QLatin1String("AVOIR")) {
            w.line1 = QStringLiteral("Produit stocké au dépôt : ") + depot + suffix;
            w.line2 = QStringLiteral("Reprise au client, Avoir N° ") + document;
        } else {
            w.line1 = QStringLiteral("Produit transféré au client ") + client + atDepot + suffix;
            w.line2 = QStringLiteral("Bon de Transfert N° ") + document;
        }
    } else if (state == QLatin1String("L")) {
        w.line1 = QStringLiteral("Produit livré au client ") + client + atDepot + suffix;
        w.line2 = QStringLiteral("Bon de Livraison N° ") + document;
    } else if (state == QLatin1String("O")) {
        if (depot == QLatin1String("XXX")) {
            returned();
        } else {
            w.line1 = QStringLiteral("Produit vendu au client ") + client + atDepot + suffix;
            w.line2 = QStringLiteral("Facture N° ") + document;
        }
    } else if (state == QLatin1String("A")) {
        // State A fills only line1. Depot "A01" reads as stored; any other depot reads as held at
        // the client.
        const QString set = QStringLiteral("Ancillaire : ") + unit.text("stk_anc_cod");
        w.line1 = depot == QLatin1String("A01")
                      ? set + QStringLiteral(" stocké au dépôt : ") + depot
                      : set + QStringLiteral(" en dépôt chez le client ") + client + atDepot;
    }
    return w;
}

bool isManufactured(const db::Record& unit) {
    return unit.text("pro_typ") == QLatin1String("F");
}

QString conformityText(db::Database& db, const db::Record& unit) {
    // Types other than "F" give an empty string, even when fab_con holds a code.
    if (!isManufactured(unit)) return QString();
    QString label;
    const QString code = unit.text("fab_con");
    // A code other than O, X, Y or Z leaves the label empty. A non-blank cause is still appended
    // after it.
    if (code == QLatin1String("O")) label = QStringLiteral("Ce produit est conforme");
    if (code == QLatin1String("X")) label = QStringLiteral("Ce produit est retouché");
    if (code == QLatin1String("Y")) label = QStringLiteral("Ce produit est dérogé");
    if (code == QLatin1String("Z")) label = QStringLiteral("Ce produit est rebuté");
    const QString cause = unit.text("fab_cau");
    if (cause.trimmed().isEmpty()) return label;
    label += QStringLiteral("  CAUSE : ");
    // The conformity code is used as cod_par, so each state has its own cause list. When no row
    // matches, the raw cause text is shown.
    const auto row = db.selectOne(
        QStringLiteral("SELECT num_par, lib_par FROM strparam WHERE cod_par = ? AND num_par = ? "
                       "ORDER BY rowid"),
        {code, cause});
    return row ? label + row->text("num_par") + QStringLiteral(" / ") + row->text("lib_par")
               : label + cause;
}

QString supplierCaption(db::Database& db, const db::Record& unit) {
    // No lookup is made for a Null code. A code with no supplier row, or a row with a Null name,
    // gives the "n'existe pas" text.
    if (isNull(unit, "fou_cde")) return QString();
    const auto row = db.selectOne(
        QStringLiteral("SELECT fou_nom FROM strfournis WHERE fou_cod = ? ORDER BY rowid"),
        {unit.text("fou_cde")});
    if (row && !row->value("fou_nom").isNull()) return row->text("fou_nom");
    return QStringLiteral("Ce fournisseur n'existe pas");
}

QString supplierSerialCaption(const db::Record& unit, const QString& inst) {
    if (!keepsSupplierSerials(inst)) return QString();
    return QStringLiteral("(Four.: immat. ") + unit.text("fou_imm") + QStringLiteral(" / Réf. ") +
           unit.text("fou_ref") + ')';
}

QString priceFrameCaption(const db::Record& unit) {
    if (isNull(unit, "pro_mon")) return QString();
    return QStringLiteral(" PRIX EN : ") + unit.text("pro_mon");
}

std::optional<QString> barcodeCaption(const db::Record& unit, const QString& inst) {
    // There are three outcomes. nullopt hides the label. An empty string means a blank EAN.
    // Otherwise the caption is returned.
    if (!keepsEan(inst) || isNull(unit, "pro_ean")) return std::nullopt;
    const QString ean = unit.text("pro_ean");
    return ean.trimmed().isEmpty() ? QString() : QStringLiteral("Code barre : ") + ean;
}

UnitEdit editFromUnit(const db::Record& u, const QString& inst) {
    UnitEdit e;
    // A field is copied only when it is not Null, so each box keeps its UnitEdit default. For
    // example, Mskdatcde stays kEmptyDate when dat_cde is Null.
    const auto put = [&](QString& box, const char* field) {
        if (!isNull(u, field)) box = u.text(field);
    };
    put(e.Txtnumliv, "num_liv");
    put(e.Txtnumcde, "num_cde");
    put(e.Mskdatcde, "dat_cde");
    put(e.Txtfoucde, "fou_cde");
    if (!isNull(u, "pro_pac")) e.txtpropac = numberText(u.value("pro_pac"));
    const QString type = u.text("pro_typ");
    // Only the frame of the stored type is filled. F and G read the same ino_cer, pee_cer and
    // reg_art fields into different boxes, and an unknown type fills none.
    if (type == QLatin1String("F")) {
        put(e.Txtinocer, "ino_cer");
        put(e.Txtpeecer, "pee_cer");
        put(e.Txtregart, "reg_art");
        if (!isNull(u, "pie_art")) e.txtpieart = numberText(u.value("pie_art"));
        put(e.Txtnofart, "nof_art");
    } else if (type == QLatin1String("G")) {
        put(e.Txtinocerg, "ino_cer");
        put(e.Txtpeecerg, "pee_cer");
        put(e.Mskregartg, "reg_art");
    } else if (type == QLatin1String("N")) {
        put(e.Txtlotart, "lot_art");
    }
    put(e.txtnumste, "num_ste");
    // These dates are tested for empty text, not for Null, before they are converted to "mm/yyyy".
    if (!u.text("dat_ste").isEmpty()) e.Txtdatste = storedToMonthYear(u.text("dat_ste"));
    if (!u.text("dat_per").isEmpty()) e.Txtdatper = storedToMonthYear(u.text("dat_per"));
    // Frame6 follows the sterilisation date box alone. saveUnit writes the sterilisation fields
    // only when it is set.
    e.Frame6 = !e.Txtdatste.isEmpty();
    put(e.txtregpat, "reg_pat");
    put(e.Txtregclt, "reg_clt");
    // An invalid stored date leaves the box at kEmptyDate.
    if (text::isValidDate(u.text("reg_dat"))) e.Mskregdat = u.text("reg_dat");
    if (keepsSterilisationIndex(inst)) {
        put(e.txtindstemaj, "ind_ste");
        put(e.txtnumconf, "num_conf");
    }
    // pro_ang is read only alongside a non-Null pro_ean.
    if (keepsEan(inst) && !isNull(u, "pro_ean")) {
        e.ean_produit = u.text("pro_ean");
        put(e.ang_produit, "pro_ang");
    }
    return e;
}

// ---- Operations ----

std::optional<Refusal> checkCanModify(const db::Record& unit) {
    // Modify and delete accept only "N", and implant accepts only "O". Every other state, L and A
    // included, is refused.
    if (unit.text("tes_vte") == QLatin1String("N")) return std::nullopt;
    return Refusal{QStringLiteral("cette immatriculation n'est pas modifiable")};
}

std::optional<Refusal> checkCanImplant(const db::Record& unit) {
    if (unit.text("tes_vte") == QLatin1String("O")) return std::nullopt;
    return Refusal{QStringLiteral("Impossible..cette immatriculation n'est pas vendue")};
}

std::optional<Refusal> checkCanDelete(const db::Record& unit) {
    if (unit.text("tes_vte") == QLatin1String("N")) return std::nullopt;
    return Refusal{QStringLiteral("impossible de supprimer cette immatriculation")};
}

std::optional<Refusal> checkImplantationDate(const QString& typed) {
    if (typed == kEmptyDate || text::isValidDate(typed)) return std::nullopt;
    // The refusal carries no message, only the box to reset and the value to put back in it.
    return Refusal{QString(), QStringLiteral("Mskregdat"), kEmptyDate};
}

// ---- Searches ----

ListQuery allUnitsInKeyOrder() {
    // kUnitColumns is substituted with arg, so every unit list has the same columns.
    return {QStringLiteral("SELECT %1 FROM strproduit ORDER BY pro_ann, imm_art").arg(kUnitColumns),
            {}};
}

ListQuery unitsOfReference(const QString& ref) {
    return {QStringLiteral("SELECT %1 FROM strproduit WHERE ref_art = ? ORDER BY pro_ann, imm_art")
                .arg(kUnitColumns),
            {ref}};
}

ListQuery unitsWithSupplierSerial() {
    // "> ''": every non-empty text, read on the fou_imm index.
    return {QStringLiteral("SELECT %1 FROM strproduit WHERE fou_imm > '' ORDER BY fou_imm")
                .arg(kUnitColumns),
            {}};
}

ListQuery unitsWithSupplierReference() {
    // Units sharing a supplier reference are ordered by serial.
    return {QStringLiteral("SELECT %1 FROM strproduit WHERE fou_ref > '' ORDER BY fou_ref, fou_imm")
                .arg(kUnitColumns),
            {}};
}

ListQuery unitsOfSupplierSerial(const QString& serial) {
    // searchSupplierSerial reuses these same parameters for its own probe and count.
    return {QStringLiteral("SELECT %1 FROM strproduit WHERE fou_imm = ? ORDER BY rowid")
                .arg(kUnitColumns),
            {serial}};
}

ListQuery allArticlesByReference() {
    return {
        QStringLiteral(
            "SELECT rowid, art_ref, art_li1, art_fam, art_tip FROM strarticle ORDER BY art_ref"),
        {}};
}

ListQuery conformityHistory(const UnitKey& key) {
    // conf_imm is written by saveConformityChange through immatriculationText. Its form must match
    // key.imm_art for rows to be found here.
    return {
        QStringLiteral("SELECT rowid, conf_imm, conf_ann, conf_li1, conf_typ, conf_cau, conf_lca, "
                       "conf_date, conf_dat, conf_lib FROM strconform WHERE conf_ann = ? AND "
                       "conf_imm = ? ORDER BY rowid"),
        {key.pro_ann, key.imm_art}};
}

std::optional<Refusal> checkReferenceHasUnits(db::Database& db, const QString& ref) {
    if (db.selectOne(QStringLiteral("SELECT 1 FROM strproduit WHERE ref_art = ? LIMIT 1"), {ref}))
        return std::nullopt;
    return Refusal{QStringLiteral("Aucun produit pour la Référence : ") + ref};
}

ImmatriculationSearch searchImmatriculation(const QString& typed) {
    ImmatriculationSearch s;
    // Empty input stays empty; anything else is padded by immatriculationText.
    s.box = typed.isEmpty() ? typed : immatriculationText(typed);
    // cle stays nullopt for an empty box or an all-zero box. Otherwise the century is derived from
    // the immatriculation.
    if (!s.box.isEmpty() && s.box != QLatin1String("00000000"))
        s.cle = UnitKey::fromImmatriculation(s.box).text();
    return s;
}

SerialSearch searchSupplierSerial(db::Database& db, const QString& typed) {
    SerialSearch s;
    s.box = typed.isEmpty() ? typed : immatriculationText(typed);
    // kind stays Ignored and no query runs.
    if (s.box.isEmpty() || s.box == QLatin1String("00000000")) return s;
    s.list = unitsOfSupplierSerial(s.box);
    // LIMIT 2 is enough to tell none, one or several apart. The full COUNT runs only when there
    // are several.
    const QVector<db::Record> rows =
        db.select(QStringLiteral("SELECT imm_art FROM strproduit WHERE fou_imm = ? ORDER BY rowid "
                                 "LIMIT 2"),
                  s.list.params);
    if (rows.isEmpty()) {
        s.kind = SerialSearch::Kind::None;
        // On this key unitAtOrAfter looks for century "99" at or past "99999999", so the window
        // falls back to the last unit.
        s.cle = kBeyondEveryUnit;
    } else if (rows.size() == 1) {
        s.kind = SerialSearch::Kind::One;
        s.count = 1;
        // The key is rebuilt from imm_art with a derived century, not from the row's stored
        // pro_ann.
        s.cle = UnitKey::fromImmatriculation(rows.first().text("imm_art")).text();
    } else {
        s.kind = SerialSearch::Kind::Several;
        s.count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM strproduit WHERE fou_imm = ?"),
                            s.list.params)
                      .toInt();
    }
    return s;
}

}  // namespace borvex::stock
