#include "reference/special_prices.h"

#include "platform/text/format_patterns.h"

namespace borvex::reference {

std::optional<QString> clientName(db::Database& db, const QString& code) {
    const auto row = db.selectOne(
        "SELECT clt_nom FROM strclient WHERE clt_cod = ? ORDER BY rowid LIMIT 1", {code});
    if (!row) return std::nullopt;
    return row->text("clt_nom");
}

std::optional<ArticleInfo> findArticle(db::Database& db, const QString& ref) {
    const auto row = db.selectOne(
        "SELECT art_li1, art_pv1, art_tar FROM strarticle WHERE art_ref = ? ORDER BY rowid "
        "LIMIT 1",
        {ref});
    if (!row) return std::nullopt;
    return ArticleInfo{row->text("art_li1"), row->value("art_pv1"), row->text("art_tar")};
}

QString priceBasisLabel(db::Database& db, const QString& ref) {
    const auto a = findArticle(db, ref);
    if (!a) return {};
    return a->basis == QLatin1String("H") ? "HT" : "TTC";
}

QString clientsByNameSql(const QStringList& columns) {
    return "SELECT rowid, " + columns.join(", ") +
           " FROM strclient WHERE substr(clt_nom, 1, ?) = ? COLLATE NOCASE"
           " ORDER BY clt_nom COLLATE FRENCH";
}

QString articlesByLabelSql(const QStringList& columns) {
    return "SELECT rowid, " + columns.join(", ") +
           " FROM strarticle WHERE substr(art_li1, 1, ?) = ? COLLATE NOCASE"
           " ORDER BY art_li1 COLLATE FRENCH";
}

QVariantList beginsWithParams(const QString& prefix) {
    const QString p = prefix.trimmed();
    return {p.size(), p};
}

namespace {
bool selectsClient(const QString& c) {
    return !c.isEmpty() && c != kAllClients;
}
bool selectsArticle(const QString& r) {
    return !r.isEmpty() && r != kAllArticles;
}
}  // namespace

QString selectionSql(const QString& client, const QString& ref) {
    QString sql =
        "SELECT t.rowid, t.*, (SELECT a.art_tar FROM strarticle a WHERE a.art_ref = t.tar_ref "
        "ORDER BY a.rowid LIMIT 1) AS art_tar, EXISTS (SELECT 1 FROM strarticle a WHERE "
        "a.art_ref = t.tar_ref) AS art_exists FROM strtarifclt t";
    QStringList where;
    if (selectsClient(client)) where << "t.tar_clt = ?";
    if (selectsArticle(ref)) where << "trim(t.tar_ref) = ?";
    if (!where.isEmpty()) sql += " WHERE " + where.join(" AND ");
    return sql + " ORDER BY t.rowid";
}

QVariantList selectionParams(const QString& client, const QString& ref) {
    QVariantList p;
    if (selectsClient(client)) p << client;
    if (selectsArticle(ref)) p << ref.trimmed();
    return p;
}

QString printedPrice(const db::Record& row) {
    QString price = text::format(row.value("tar_pvt"), "#####0.00");
    if (row.value("art_exists").toInt() == 0) return price;
    return price + (row.text("art_tar") == QLatin1String("H") ? "  HT" : "  TTC");
}

}  // namespace borvex::reference
