/*
 * Turns the implanted-units window's boxes into a UnitQuery of bound conditions and a sort order,
 * plus the readable selection text. It also builds the count texts shown after a selection and
 * when printing.
 */
#include "reports/implanted_selection.h"

#include "platform/db/prefix_match.h"
#include "platform/text/codes.h"

namespace borvex::reports {

// The caller's default for an empty box leaves that bound open: "00000000" for the start and
// "99999999" for the end.
QString dateBoxKey(const QString& box, const QString& empty) {
    return box == text::kEmptyDateMask ? empty : text::toSortKey(box);
}

QString selectionCountText(int count) {
    return QStringLiteral("Nbre sélection : ") + QString::number(count);
}

QString printCountText(int count, int pages) {
    return selectionCountText(count) + QStringLiteral(" / nbre de pages : ") +
           QString::number(pages);
}

ImplantedSelection buildImplantedSelection(const ImplantedCriteria& c) {
    ImplantedSelection out;
    const QString start = dateBoxKey(c.Mskdeb, QStringLiteral("00000000"));
    const QString end = dateBoxKey(c.Mskfin, QStringLiteral("99999999"));
    // The client code is padded only when something was typed, so an empty box adds no client
    // condition.
    out.txtclt = c.txtclt.isEmpty() ? c.txtclt : text::padCode(c.txtclt, 6);
    out.txtpat = c.txtpat.trimmed();
    // The keys are yyyymmdd strings, so a string comparison is a date comparison. On refusal the
    // query and text stay empty.
    if (end < start) {
        out.refusal = kEndBeforeStart;
        return out;
    }

    // This condition always comes first: only units with a patient are selected.
    QVector<Condition> where{{QStringLiteral("reg_pat <> ''"), {}}};
    QString sel;
    if (!c.txtdebimm.isEmpty()) {
        where.append({QStringLiteral("imm_art >= ?"), {c.txtdebimm}});
        sel += "immat >= '" + c.txtdebimm + "' et ";
    }
    if (!c.txtfinimm.isEmpty()) {
        where.append({QStringLiteral("imm_art <= ?"), {c.txtfinimm}});
        sel += "immat <= '" + c.txtfinimm + "' et ";
    }
    // An exact reference replaces the range boxes, which are then ignored.
    if (!c.txtref.isEmpty()) {
        where.append({QStringLiteral("ref_art = ?"), {c.txtref}});
        sel += "référence = '" + c.txtref + "' et ";
    } else {
        if (!c.txtdebref.isEmpty()) {
            where.append({QStringLiteral("ref_art >= ?"), {c.txtdebref}});
            sel += "référence >= '" + c.txtdebref + "' et ";
        }
        if (!c.txtfinref.isEmpty()) {
            where.append({QStringLiteral("ref_art <= ?"), {c.txtfinref}});
            sel += "référence <= '" + c.txtfinref + "' et ";
        }
    }
    if (!out.txtclt.isEmpty()) {
        where.append({QStringLiteral("clt_vte = ?"), {out.txtclt}});
        // The client and patient pieces get no trailing " et ", so the final chop only removes an
        // "et" left by an immatriculation or reference piece.
        sel += "client : '" + out.txtclt + "'";
    }
    if (!out.txtpat.isEmpty()) {
        // The patient's name begins with the text typed.
        where.append({db::beginsWithClause("reg_pat"), db::beginsWithBounds(out.txtpat)});
        sel += "patient : '" + out.txtpat + "'";
    }
    where.append({QStringLiteral("tri_vte >= ? AND tri_vte <= ?"), {start, end}});

    QString order;
    // Any Option12 other than 0 or 1 sorts by patient.
    switch (c.Option12) {
        case 0: order = QStringLiteral("ref_art, pro_ann, imm_art"); break;
        case 1: order = QStringLiteral("pro_ann, imm_art"); break;
        default: order = QStringLiteral("reg_pat, ref_art, pro_ann, imm_art"); break;
    }
    out.query = UnitQuery::of(where, order);

    // The text is trimmed before the chop, so "... 'X' et " becomes "... 'X' et" and then "... 'X'
    // ".
    out.txt_sel = ("Sélection du : " + c.Mskdeb + " au " + c.Mskfin + sel).trimmed();
    if (out.txt_sel.endsWith(QLatin1String("et"))) out.txt_sel.chop(2);
    return out;
}

}  // namespace borvex::reports
