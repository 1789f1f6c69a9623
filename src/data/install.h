#pragma once
// The install step: creates or upgrades every database of a data folder and a work folder,
// writes the currencies, the installation profile and the start-up path files.
//
// No window writes the profile (strspecif) or the currencies (strmonnaie): this step is where an
// installation sets them. A new dossier gets the euro and a profile with the options given (the
// others at their defaults); run again on an existing dossier, it changes only the options given
// and the currencies named, and fills a profile field left empty with its default.
//
// Currency rates are kept as every reader takes them: mon_euro is the number of units of the
// currency that make one euro (1 for the euro itself). A document stores fac_eur = mon_euro x
// 100000 (100000 for the euro), its print shows the net to pay divided by fac_eur / 100000 for a
// currency other than the euro, and a label divides a price by mon_euro.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace borvex::data {

struct Currency {
    QString code;         // mon_cle, up to three characters
    QString label;        // mon_lib
    double unitsPerEuro;  // mon_euro
};
inline const QString kEuroCode = QStringLiteral("EUR");
Currency euroCurrency();

struct InitOptions {
    QString programFolder;
    QString dataFolder;
    QString workFolder;
    // The profile: unset keeps what the profile holds; a new profile takes the default.
    std::optional<QString> installation;      // spe_cod, two characters; "KA"
    std::optional<QString> company;           // spe_nom; "BORVEX"
    std::optional<QString> footer;            // spe_pied, printed at the foot of documents; ""
    std::optional<QString> currency;          // spe_mon, a currency of strmonnaie; "EUR"
    std::optional<QString> accountsCurrency;  // spe_cpt; "EUR"
    std::optional<QString> btl;  // spe_btl "O": a delivery note takes units from its typed depot
    std::optional<QString> cdc;  // spe_cdc "O": delivery notes print the factoring mark
    std::optional<QString> cns;  // spe_cns "O": printed lines carry the conformity code
    // Currencies added, or changed when their code exists (the euro is always there).
    QList<Currency> currencies;
};

// "USD:Dollar US:1,08" (code, label, units per euro; comma or point): the currency, or nullopt.
std::optional<Currency> parseCurrency(const QString& text);

// The options as they will be written (codes and flags upper-cased), or the French text that
// refuses them; nothing is written with refused options.
struct CheckedOptions {
    InitOptions options;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};
CheckedOptions checkOptions(const InitOptions& options);

// Returns what was done, a line each. Throws db::DbError on failure, with the refusal of
// checkOptions (nothing written) or of a currency code that strmonnaie does not hold.
QStringList initDossier(const InitOptions& options);

}  // namespace borvex::data
