#pragma once
// Look-ups and print selection of the special prices (strtarifclt).

#include <QString>
#include <QVector>
#include <optional>

#include "platform/db/database.h"

namespace borvex::reference {

inline const QString kAllClients = QStringLiteral("000000");
inline const QString kAllArticles = QStringLiteral("0000000000000");

struct ArticleInfo {
    QString label;     // art_li1
    QVariant priceHt;  // art_pv1
    QString basis;     // art_tar: "H" when prices are excluding tax
};

// Client name of a code; nullopt when no client has it.
std::optional<QString> clientName(db::Database& db, const QString& code);
std::optional<ArticleInfo> findArticle(db::Database& db, const QString& ref);
// "HT" or "TTC" for an existing article, "" otherwise.
QString priceBasisLabel(db::Database& db, const QString& ref);

// Clients whose name begins with a prefix, by name, and articles whose label begins with one, by
// label: `columns` after the rowid. Both take `beginsWithParams(prefix)`.
QString clientsByNameSql(const QStringList& columns);
QString articlesByLabelSql(const QStringList& columns);
// The prefix is trimmed; "" selects every row.
QVariantList beginsWithParams(const QString& prefix);

// The print selection: every price, one client's, one article's or one pair's. Each row carries
// the price basis of its article in "art_tar" (Null when the article does not exist).
QString selectionSql(const QString& client, const QString& ref);
QVariantList selectionParams(const QString& client, const QString& ref);

// Price text of a printed row: "#####0.00" then "  HT" / "  TTC" by the article's basis, no
// suffix when the article does not exist.
QString printedPrice(const db::Record& row);

}  // namespace borvex::reference
