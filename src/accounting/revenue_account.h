#pragma once
// The revenue account (fac_imp) a transfer gives to one document line.

#include <QString>
#include <optional>

#include "accounting/journal_piece.h"

namespace borvex::accounting {

// The line's article: absent, or its sales accounts (Null is nullopt).
struct ArticleAccounts {
    bool found = false;
    std::optional<QString> domestic, exportSale, intraCommunity;  // art_cpt, art_cpte, art_cpts
};

// The client of the document: absent, or its clt_exp (Null is nullopt).
struct ClientKind {
    bool found = false;
    std::optional<QString> exportCode;
};

// kNotPosted for a Null or zero amount, kNoArticleAccount for a reference that is no article,
// else the article's account for the client's kind ("O" export, "I" intra-community, anything
// else domestic), kDefaultSalesAccount without a client or when that account is Null.
QString revenueAccount(const std::optional<double>& amount, const ArticleAccounts& article,
                       const ClientKind& client);

// The two client catalogues of one installation: references starting with a prefix go to
// their own revenue account, and their article to that account and family. An empty prefix
// matches nothing.
struct CatalogueRule {
    QString prefix, account, family;
};
struct CataloguePrefixes {
    QString first;   // three characters, account 707012000, family 006
    QString second;  // five characters, account 708101000, family 016
};

// The rule for a line whose account came out kDefaultSalesAccount; nullopt otherwise.
std::optional<CatalogueRule> catalogueRule(const CataloguePrefixes& prefixes,
                                           const QString& account, const QString& reference);

}  // namespace borvex::accounting
