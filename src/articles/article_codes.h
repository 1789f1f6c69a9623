#pragma once
// The codes an article refers to: TIPS and LPP reimbursement codes, families and sub-families,
// suppliers, VAT codes, accounts of the chart, the several LPP codes of strartlpp. Look-ups,
// pick-list queries and the prices a code brings. Every value is bound.

#include <QString>
#include <QVariantList>
#include <array>
#include <optional>

#include "articles/article_screen.h"
#include "articles/installation.h"
#include "platform/db/database.h"
#include "platform/ui/record_store.h"

namespace borvex::articles {

// A query for a grid or a cursor: the SQL and its bound values.
struct ArticleQuery {
    QString sql;
    QVariantList params;
};

// The same rows with only "rowid" and these columns, in this order: what a grid shows (its
// captions go by position).
ArticleQuery withColumns(const ArticleQuery& query, const QStringList& columns);

// `column >= ? AND column < ?`: the rows whose column begins with `prefix` (compared as the
// column compares, without case), on the column's index.
ArticleQuery prefixCondition(const QString& column, const QString& prefix);

// The first row of a code, as the look-ups of the windows find it.
struct CodeLookup {
    bool found = false;
    std::optional<QString> name;  // the row's name column; nullopt when null
    db::Record row;
};
CodeLookup lookupTips(db::Database& main, const QString& code);      // strpartips.cod_tips
CodeLookup lookupLpp(db::Database& main, const QString& code);       // strlpp.lpp_code
CodeLookup lookupSupplier(db::Database& main, const QString& code);  // strfournis.fou_cod
// strparam list "A" (article families), "W" (ancillary families) or "S" (sub-families).
CodeLookup lookupFamily(db::Database& main, const QString& code, const QString& letter);
// The family list of a kind: "A" for kind "A", "W" for any other kind (X, T, empty).
QString familyLetter(const QString& kind);
// How a name label shows a look-up: the name when found with one; unchanged when found without
// one; "Ce code n'existe pas" when not found.
void showLookup(QString& label, const CodeLookup& lookup);

// Supplier box: the code padded to six digits.
QString supplierCode(const QString& typed);

// Family box left while editing: the name, or the box emptied with "Ce code n'existe pas"
// (the caller then opens the family list). In KA, while creating, an article family with an
// account puts it into the sales account. Returns whether the family was found.
bool leaveFamily(db::Database& main, ArticleScreen& s, const ArticleInstallation& inst,
                 bool creating);
// Sub-family box left while editing (KA/KR): any code of list "S" is accepted.
bool leaveSubFamily(db::Database& main, ArticleScreen& s);
// Pick lists of T_artges: families of a kind, the sub-families of a family (none: show
// "Aucune s/famille pour cette famille"), suppliers ordered by a column of the grid.
ArticleQuery familyListQuery(const QString& letter);
ArticleQuery subFamilyListQuery(const QString& family);
ArticleQuery supplierListQuery(const QString& orderBy = QStringLiteral("fou_cod"));

// --- VAT and prices ---

// Txttva left while editing: a code outside "0".."3" (compared as text; empty is below) or
// without a strparfac row becomes "1", at the rate of "1" (5.5 % when it has no row either),
// with "Ce code n'existe pas" in Label10.
// `refusedAtOnce`: outside the range: the focus stays on the code and nothing is computed.
struct VatCheck {
    bool refusedAtOnce = false;
    bool known = false;
    QString code;   // what Txttva then holds
    QString label;  // Label10
    double rate = 5.5;
};
VatCheck checkVatCode(db::Database& main, const QString& code);
// Label10 and the rate of a shown article: "#0.00" of the rate, or "Inconnu" and 5.5.
VatCheck shownVat(db::Database& main, const QString& code);
// Applies a VAT check to the screen (code, label, rate) and, unless refused at once, computes
// the prices.
void applyVatCheck(ArticleScreen& s, const VatCheck& check, bool creating);
// The rate is always that of the code the VAT box holds: a code set or typed since the rate was
// read (the default of a new article, a code not left yet) has its rate and Label10 read as a
// display reads them. Nothing is computed.
void followVatCode(db::Database& main, ArticleScreen& s);

// calcul_prix: from the price of the basis, the other one at taux_tva (basis HT: TTC from HT;
// TTC or none: HT from TTC); a driving price of 0 (or no number) computes nothing; both prices
// then shown "#####0.00"; while creating the reimbursement price follows the price including
// tax.
void computePrices(ArticleScreen& s, bool creating);
// Option7 chosen: txttar "H" or "T"; while editing the prices are computed again.
void choosePriceBasis(ArticleScreen& s, PriceBasis basis, bool editing, bool creating);

// --- Accounts (compta.mdb, strplan) ---

enum class AccountKind { Sales, Export, Purchase, Fourth };  // typ_cpt VEN VTE ACH STK
struct AccountRule {
    QString typ_cpt;
    QString box;         // objectName of the box
    QString firstDigit;  // class required of a typed account
    QString refusal;     // message when refused
};
AccountRule accountRule(AccountKind kind);
// The account pick list: class 7 (sales, export), "607" (purchase), class 3 for the fourth
// account in KB and KJ and class 7 elsewhere; ordered by cpt_aff.
ArticleQuery accountListQuery(AccountKind kind, const ArticleInstallation& inst);
// A typed account: "" when accepted, else the refusal (the caller then opens the list).
// The first character must be the class of the kind, and strplan must hold the account.
QString checkAccount(db::Database& compta, AccountKind kind, const QString& account);

// --- TIPS and LPP codes ---

// Pick lists; the TIPS picker shows the price (DBGrid2b) where tipsPrice() holds.
ArticleQuery tipsListQuery();
ArticleQuery lppListQuery(const QString& orderBy = QStringLiteral("lpp_code"));

enum class CodeLeave { OtherCategory, Found, NotFound };
// txttip left while editing. Other category: Label2 emptied (focus to txtlpp). Not found:
// "Ce code n'existe pas" (the picker opens). Found: Label2 named; in KA, KB and KL the price
// including tax and the reimbursement price become the code's, on the basis "TTC".
CodeLeave leaveTipsCode(db::Database& main, ArticleScreen& s, const ArticleInstallation& inst,
                        bool creating);
// txtlpp left while editing: as the TIPS code, with the price in every installation and the
// code's TIPS code (when it has one) put into txttip and named.
CodeLeave leaveLppCode(db::Database& main, ArticleScreen& s, bool creating);
// Option1 chosen while editing: "TIPS" empties the LPP box; "Plusieurs LPP" puts "MULTI" and
// " Plusieurs LPP" and empties the TIPS box (the multi-LPP frame then opens).
void chooseCategory(ArticleScreen& s, Category category);

// --- Several LPP codes (strartlpp) ---

struct MultiLpp {
    std::array<QString, 3> codes;   // lpp_1 .. lpp_3
    std::array<QString, 3> labels;  // their names, "Code Inconnu" for a code not in strlpp
};
// The row of a reference, read (nullopt when it has none).
std::optional<MultiLpp> readMultiLpp(db::Database& main, const QString& reference);
// ouvre_multilpp: reads the row, adding an empty one when the reference has none. A blank
// reference reads nothing and writes nothing.
MultiLpp openMultiLpp(db::Database& main, const QString& reference);
// cherche_lpp: the name of a code typed in a box ("" for a null name); nullopt when strlpp does
// not hold it (the caller shows "Ce code n'existe pas" and empties the box and its label).
std::optional<QString> multiLppName(db::Database& main, const QString& code);
// "&Fin codification": edits the reference's row or adds it, never a second row; one
// transaction. A blank reference writes nothing and returns false.
bool saveMultiLpp(db::Database& main, const QString& reference,
                  const std::array<QString, 3>& codes);
// The same write inside a transaction the caller holds (the article save).
void writeMultiLppRow(db::Database& main, const QString& reference,
                      const std::array<QString, 3>& codes);

// --- Stock views ---

// Units of a tracked article that are not invoiced or consigned, by century then immatriculation.
ArticleQuery unitsInStockQuery(const QString& reference);

// --- Grids written in place ---

// The code lists of the article window's pickers, for RecordStore::checkCell: an empty or
// duplicate code is refused.
enum class CodeList { Suppliers, Families, AncillaryFamilies, SubFamilies, Accounts, Tips, Lpp };
ui::RecordSpec codeListSpec(CodeList list);

}  // namespace borvex::articles
