#include "reference/tips_lpp.h"

#include <QDir>

#include "platform/db/attachment.h"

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

ConversionReport convertTipsToLpp(db::Database& main, const QString& salesFolder) {
    ConversionReport report;
    // Attached for the length of the run so that one transaction covers every file.
    db::Attachment vente(main, fileIn(salesFolder, "vente.mdb"), "vte", false);
    db::Attachment archive(main, fileIn(salesFolder, "historic.mdb"), "hist", false);
    db::Transaction tx(main);

    const QVector<db::Record> articles = main.select(
        "SELECT rowid, art_ref, art_li1, art_li2, art_tip, art_lpp FROM strarticle ORDER BY rowid");
    QVector<QPair<QString, QString>> coded;  // reference, new code
    for (const db::Record& a : articles) {
        if (a.text("art_lpp").compare("MULTI", Qt::CaseInsensitive) == 0) continue;
        const QString tips = normaliseTips(a.text("art_tip"));
        if (tips.isEmpty()) continue;
        const QVector<db::Record> lpp =
            main.select("SELECT lpp_code FROM strlpp WHERE lpp_tips = ? LIMIT 2", {tips});
        if (lpp.size() == 1) {
            db::Record v;
            v.set("art_lpp", lpp.first().value("lpp_code"));
            main.updateRowid("strarticle", a.value("rowid").toLongLong(), v);
            coded.append({a.text("art_ref"), lpp.first().text("lpp_code")});
            ++report.articlesCoded;
            continue;
        }
        ++report.articlesKept;
        report.errors.append({a.text("art_ref"), a.text("art_li1"), a.text("art_li2"),
                              a.text("art_tip"), lpp.isEmpty() ? "Inconnu" : "Multiple"});
    }

    for (const auto& [ref, code] : coded) {
        report.units +=
            main.exec("UPDATE main.strproduit SET pro_lpp = ? WHERE ref_art = ?", {code, ref});
        if (archive.attached())
            report.archivedUnits +=
                main.exec("UPDATE hist.strproduit SET pro_lpp = ? WHERE ref_art = ?", {code, ref});
    }
    if (vente.attached()) {
        for (const auto& [ref, code] : coded)
            report.deliveryLines += main.exec(
                "UPDATE vte.strlivl SET fac_tip = ? WHERE fac_ref = ? AND fac_lg <> '000' "
                "AND fac_no IN (SELECT fac_no FROM vte.strlive WHERE fac_cpt <> 'T')",
                {code, ref});
    }
    tx.commit();
    return report;
}

}  // namespace borvex::reference
