/*
 * Chooses the revenue account of one document line from its amount, its article and its client's
 * export code. catalogueRule then takes over only for lines whose account came out as the default
 * sales account, and redirects a line to a catalogue account by the start of its reference.
 */
#include "accounting/revenue_account.h"

namespace borvex::accounting {

QString revenueAccount(const std::optional<double>& amount, const ArticleAccounts& article,
                       const ClientKind& client) {
    if (!amount || *amount == 0) return kNotPosted;
    if (!article.found) return kNoArticleAccount;
    if (!client.found) return kDefaultSalesAccount;
    const QString kind = client.exportCode.value_or(QString());
    const std::optional<QString>& chosen = kind == QLatin1String("O")   ? article.exportSale
                                           : kind == QLatin1String("I") ? article.intraCommunity
                                                                        : article.domestic;
    return chosen.value_or(kDefaultSalesAccount);
}

std::optional<CatalogueRule> catalogueRule(const CataloguePrefixes& prefixes,
                                           const QString& account, const QString& reference) {
    if (account != kDefaultSalesAccount) return std::nullopt;
    // Each prefix is cut to three or five characters before it is compared, so a longer setting
    // still matches on that length. The rules are tried in this order and the first match wins.
    const CatalogueRule rules[] = {
        {prefixes.first.left(3), QStringLiteral("707012000"), QStringLiteral("006")},
        {prefixes.second.left(5), QStringLiteral("708101000"), QStringLiteral("016")},
    };
    for (const CatalogueRule& rule : rules)
        if (!rule.prefix.isEmpty() && reference.startsWith(rule.prefix)) return rule;
    return std::nullopt;
}

}  // namespace borvex::accounting
