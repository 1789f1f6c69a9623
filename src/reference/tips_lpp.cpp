#include "reference/tips_lpp.h"

#include <QDir>

#include "platform/db/lock_order.h"

namespace borvex::reference {

QString normaliseTips(const QString& tips) {
    QString kept;
    for (const QChar c : tips.trimmed()) {
        if (c == ' ') continue;
        if (c == '.' && kept.size() != 6) continue;
        kept += c;
    }
    return kept;
}

QString conversionSalesFolder(const shell::AppState& s) {
    if (s.cod_inst == QLatin1String("KF") && s.cod_acc == QLatin1String("KS")) return s.rep_alt;
    if (shell::isUserFolderKR(s)) return s.rep_uti;
    return s.rep_don;
}

namespace {

QString fileIn(const QString& folder, const QString& name) {
    QString path = folder + name;
    path.replace('\\', '/');
    return path;
}

}  // namespace

ConversionReport convertTipsToLpp(const QString& mainPath, const QString& salesFolder) {
    ConversionReport report;
    // One connection over the three files, in the lock order of every writer (vente.mdb, then
    // borvex.mdb, then historic.mdb), so that one transaction covers them all.
    db::OrderedFiles files({{mainPath, QStringLiteral("bvx")},
                            {fileIn(salesFolder, "vente.mdb"), QStringLiteral("vte"), false},
                            {fileIn(salesFolder, "historic.mdb"), QStringLiteral("hist"), false}});
    db::Database& db = files.db();
    const QString bvx = files.schema(QStringLiteral("bvx")) + '.';
    db::Transaction tx(db);

    const QVector<db::Record> articles =
        db.select("SELECT rowid, art_ref, art_li1, art_li2, art_tip, art_lpp FROM " + bvx +
                  "strarticle ORDER BY rowid");
    QVector<QPair<QString, QString>> coded;  // reference, new code
    for (const db::Record& a : articles) {
        if (a.text("art_lpp").compare("MULTI", Qt::CaseInsensitive) == 0) continue;
        const QString tips = normaliseTips(a.text("art_tip"));
        if (tips.isEmpty()) continue;
        const QVector<db::Record> lpp =
            db.select("SELECT lpp_code FROM " + bvx + "strlpp WHERE lpp_tips = ? LIMIT 2", {tips});
        if (lpp.size() == 1) {
            db.exec("UPDATE " + bvx + "strarticle SET art_lpp = ? WHERE rowid = ?",
                    {lpp.first().value("lpp_code"), a.value("rowid")});
            coded.append({a.text("art_ref"), lpp.first().text("lpp_code")});
            ++report.articlesCoded;
            continue;
        }
        ++report.articlesKept;
        report.errors.append({a.text("art_ref"), a.text("art_li1"), a.text("art_li2"),
                              a.text("art_tip"), lpp.isEmpty() ? "Inconnu" : "Multiple"});
    }

    const bool archive = files.has(QStringLiteral("hist"));
    for (const auto& [ref, code] : coded) {
        report.units +=
            db.exec("UPDATE " + bvx + "strproduit SET pro_lpp = ? WHERE ref_art = ?", {code, ref});
        if (archive)
            report.archivedUnits +=
                db.exec("UPDATE hist.strproduit SET pro_lpp = ? WHERE ref_art = ?", {code, ref});
    }
    if (files.has(QStringLiteral("vte"))) {
        const QString vte = files.schema(QStringLiteral("vte")) + '.';
        for (const auto& [ref, code] : coded)
            report.deliveryLines +=
                db.exec("UPDATE " + vte +
                            "strlivl SET fac_tip = ? WHERE fac_ref = ? AND fac_lg <> '000' "
                            "AND fac_no IN (SELECT fac_no FROM " +
                            vte + "strlive WHERE fac_cpt <> 'T')",
                        {code, ref});
    }
    tx.commit();
    return report;
}

}  // namespace borvex::reference
