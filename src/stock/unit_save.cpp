/*
 * Writes a unit's edits back to strproduit and keeps strarticle and strconform in step. Each write
 * first checks what it can from the boxes alone, then opens a db::Transaction. It then re-reads
 * the unit by key through unitToWrite, writes by rowid and commits. Any early return skips
 * commit(). saveUnit calls recountArticleFromUnits after its update, so the article is computed
 * from the price just saved.
 */
#include "stock/unit_save.h"

#include "data/unit_movements.h"
#include "platform/text/number_text.h"
#include "stock/stock_entry_screen.h"

namespace borvex::stock {

namespace {

const QString kGone = QStringLiteral("Cette immatriculation n'existe pas");

// A number box: Null when empty, the number, or nullopt when the text is no number.
std::optional<QVariant> numberBox(const QString& typed) {
    // A blank box gives a Null QVariant, which is stored as Null. Text that does not parse gives
    // nullopt, which callers turn into a refusal.
    if (typed.trimmed().isEmpty()) return QVariant();
    const std::optional<double> v = text::parseNumber(typed);
    if (!v) return std::nullopt;
    return QVariant(*v);
}

// The unit read inside the write transaction; the refusal when it no longer exists.
std::optional<db::Record> unitToWrite(db::Database& db, const UnitKey& key, SaveOutcome& out) {
    std::optional<db::Record> unit = loadUnit(db, key);
    // The refusal is left in out; callers return out as soon as they see nullopt.
    if (!unit) out.refusal = Refusal{kGone};
    return unit;
}

}  // namespace

bool recountArticleFromUnits(db::Database& db, const QString& ref) {
    // Comparing COUNT(*) with COUNT(pro_pac) shows whether any price is Null. TOTAL returns 0.0
    // when there are no rows. A Null tes_vte fails "<> 'O'" and is not counted.
    const auto r = db.selectOne(
        QStringLiteral("SELECT COUNT(*) AS n, COUNT(pro_pac) AS priced, TOTAL(pro_pac) AS total "
                       "FROM strproduit WHERE tes_vte <> 'O' AND ref_art = ?"),
        {ref});
    // An aggregate with no GROUP BY always yields one row, so r is not checked.
    const qint64 count = r->value("n").toLongLong();
    const double total = r->number("total");
    // For example, prices 10, 20 and 30 give art_stk 3 and art_pam 20. With prices 10, 20 and
    // Null, priced is 2, which is less than 3, so nothing is written.
    if (count == 0 || r->value("priced").toLongLong() < count || total == 0) return false;
    // Only the first article row of the reference, by rowid, is updated. A missing article makes
    // this a no-op.
    db.exec(
        QStringLiteral("UPDATE strarticle SET art_pam = ?, art_stk = ? WHERE rowid = "
                       "(SELECT rowid FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1)"),
        {total / double(count), double(count), ref});
    return true;
}

SaveOutcome saveUnit(db::Database& db, const UnitKey& key, const UnitEdit& e,
                     const UnitSaveContext& ctx) {
    SaveOutcome out;
    // The price is checked before the transaction opens, so a bad price never reads or writes the
    // database.
    const std::optional<QVariant> price = numberBox(e.txtpropac);
    if (!price) {
        out.refusal =
            Refusal{QStringLiteral("Prix d'achat incorrect"), QStringLiteral("txtpropac")};
        return out;
    }
    db::Transaction transaction(db);
    const auto unit = unitToWrite(db, key, out);
    if (!unit) return out;
    // The branch follows the stored type, not the edit.
    const QString type = unit->text("pro_typ");
    const QString empty("");
    db::Record row;
    row.set("num_liv", e.Txtnumliv);
    row.set("num_cde", e.Txtnumcde);
    row.set("dat_cde", e.Mskdatcde);
    row.set("fou_cde", e.Txtfoucde);
    row.set("pro_pac", *price);
    // Each type branch blanks the other types' fields, with empty text or 0.0. An unknown type
    // touches none of them.
    if (type == QLatin1String("F")) {
        const std::optional<QVariant> piece = numberBox(e.txtpieart);
        // The piece number is refused when it is not a number, or when it is a number that
        // pieceValue rejects. An empty box stores Null.
        if (!piece || (!piece->isNull() && !pieceValue(e.txtpieart))) {
            out.refusal =
                Refusal{QStringLiteral("N° de pièce incorrect"), QStringLiteral("txtpieart")};
            return out;
        }
        row.set("ino_cer", e.Txtinocer);
        row.set("pee_cer", e.Txtpeecer);
        row.set("reg_art", e.Txtregart);
        row.set("pie_art",
                piece->isNull() ? QVariant() : QVariant(double(*pieceValue(e.txtpieart))));
        row.set("nof_art", e.Txtnofart);
        row.set("lot_art", empty);
    } else if (type == QLatin1String("G")) {
        row.set("ino_cer", e.Txtinocerg);
        row.set("pee_cer", e.Txtpeecerg);
        row.set("reg_art", e.Mskregartg);
        row.set("pie_art", 0.0);
        row.set("nof_art", empty);
        row.set("lot_art", empty);
    } else if (type == QLatin1String("N")) {
        row.set("lot_art", e.Txtlotart);
        row.set("ino_cer", empty);
        row.set("pee_cer", empty);
        row.set("reg_art", empty);
        row.set("pie_art", 0.0);
        row.set("nof_art", empty);
    }
    if (e.Frame6) {
        row.set("num_ste", e.txtnumste);
        row.set("dat_ste", monthYearToStored(e.Txtdatste));
        row.set("dat_per", monthYearToStored(e.Txtdatper));
    }
    row.set("reg_pat", e.txtregpat);
    row.set("reg_clt", e.Txtregclt);
    row.set("reg_dat", e.Mskregdat);
    // pro_mon is overwritten with the company's currency on every save.
    row.set("pro_mon", ctx.mon_soc);
    if (keepsSterilisationIndex(ctx.cod_inst)) {
        row.set("ind_ste", e.txtindstemaj.toUpper());
        row.set("num_conf", e.txtnumconf.toUpper());
    }
    if (keepsEan(ctx.cod_inst)) {
        // The EAN is cut to 13 characters.
        row.set("pro_ean", e.ean_produit.left(13));
        row.set("pro_ang", e.ang_produit);
    }
    db.updateRowid(QStringLiteral("strproduit"), unit->value("rowid").toLongLong(), row);
    // The recount runs inside the same transaction. Its result is ignored, so an article it
    // declines is left as it was.
    recountArticleFromUnits(db, unit->text("ref_art"));
    transaction.commit();
    return out;
}

SaveOutcome saveConformityChange(db::Database& db, const UnitKey& key,
                                 const ConformityChange& change, const UnitSaveContext& ctx) {
    SaveOutcome out;
    // An empty code means no option was chosen. It is checked before anything is read.
    const QString code = conformityCode(change.option);
    if (code.isEmpty()) {
        out.refusal = Refusal{QStringLiteral("Veuillez choisir l'état de conformité du produit"),
                              QStringLiteral("Option2")};
        return out;
    }
    db::Transaction transaction(db);
    const auto unit = unitToWrite(db, key, out);
    if (!unit) return out;
    db::Record values;
    values.set("fab_con", code);
    // "O" clears the unit's cause, but the history row below still records lblnumc.
    values.set("fab_cau", code == QLatin1String("O") ? QString("") : change.lblnumc);
    db.updateRowid(QStringLiteral("strproduit"), unit->value("rowid").toLongLong(), values);

    db::Record history;
    history.set("conf_imm", immatriculationText(unit->text("imm_art")));
    history.set("conf_ann", key.pro_ann);
    history.set("conf_li1", unit->value("pro_li1"));
    history.set("conf_typ", code);
    history.set("conf_cau", change.lblnumc);
    history.set("conf_lca", change.Label57);
    history.set("conf_date", ctx.Mskdatjour);
    history.set("conf_dat", ctx.tri_jour);
    history.set("conf_lib", conformityWord(code));
    db.insert(QStringLiteral("strconform"), history);
    transaction.commit();
    return out;
}

SaveOutcome deleteUnit(db::Database& db, const UnitKey& key) {
    SaveOutcome out;
    db::Transaction transaction(db);
    const auto unit = unitToWrite(db, key, out);
    if (!unit) return out;
    // The assignment both records the refusal and returns when the unit is not in stock, judged on
    // the row just read.
    if ((out.refusal = checkCanDelete(*unit))) return out;
    // The article's stock goes down first, then the unit row is deleted, then its movements are
    // forgotten. All three happen in the one transaction.
    db.exec(
        QStringLiteral("UPDATE strarticle SET art_stk = art_stk - 1 WHERE rowid = "
                       "(SELECT rowid FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1)"),
        {unit->text("ref_art")});
    db.deleteRowid(QStringLiteral("strproduit"), unit->value("rowid").toLongLong());
    data::forgetUnitMovements(db, unit->text("pro_ann"), unit->text("imm_art"));
    transaction.commit();
    return out;
}

}  // namespace borvex::stock
