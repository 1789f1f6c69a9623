#pragma once
// Label records: one row of tri.mdb's etiq per label, built from a unit, its article, its TIPS
// or LPP code and the currency table of borvex.mdb. One builder serves the label generation
// window, the traceability report and the product listing; what differs between them is a set
// of rules. Every value written is text.

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/database.h"
#include "reports/unit_query.h"

namespace borvex::reports {

// What a label generation does with a unit.
struct LabelRules {
    // KL: e_imm and e_ref take the supplier's serial and reference when the unit has them.
    bool supplierSerials = false;
    // An LPP code replaces the TIPS code on the label (strlpp looked up); without it the TIPS
    // code stays and e_lpp, e_llpp are not written.
    bool lpp = true;
    // A unit whose LPP code is "MULTI" gives one label per code of its article (strartlpp).
    bool multi = true;
    // The unit's second barcode pro_ang, when not Null, replaces its homologation number.
    bool angInNho = false;
};

enum class LabelCaller {
    Generation,      // T_etiedt
    Traceability,    // T_tracab, T_tracabv: no LPP, one label a unit, no KL serials
    ProductListing,  // T_proedt: pro_ang in e_nho
};
// The rules of a caller, for the units of borvex.mdb or of virtuel.mdb (never the KL serials
// nor pro_ang for a virtual unit).
LabelRules labelRules(LabelCaller caller, const QString& inst, bool virtualUnits);

// The unit columns the builder reads.
QString labelUnitColumns();

// The looked-up rows of borvex.mdb, each read once per generation (the tables are not written
// while labels are made).
class LabelLookups {
public:
    explicit LabelLookups(db::Database& main);
    ~LabelLookups();
    std::optional<db::Record> tips(const QString& code);
    std::optional<db::Record> lpp(const QString& code);
    std::optional<db::Record> currency(const QString& code);
    std::optional<db::Record> article(const QString& ref);
    std::optional<db::Record> articleLpp(const QString& ref);
    // The texts made from these rows (article columns, prices), kept with them.
    struct Texts;
    Texts& texts() { return *texts_; }

private:
    std::optional<db::Record> first(QHash<QString, std::optional<db::Record>>& cache,
                                    const QString& sql, const QString& key);
    db::Database& main_;
    QHash<QString, std::optional<db::Record>> tips_, lpp_, currency_, article_, articleLpp_;
    std::unique_ptr<Texts> texts_;
};

// The label rows of one unit (the 26 columns of etiq, Null where the rules leave a column
// unwritten): one row, or one per code of a "MULTI" article, or none when that article's
// three codes are blank. `company currency` is the dossier's (mon_soc).
std::vector<db::Record> labelsOfUnit(const db::Record& unit, const LabelRules& rules,
                                     LabelLookups& lookups, const QString& companyCurrency);

// The columns of etiq in the order the builder writes them.
const QStringList& labelColumns();

// One set of units to label.
struct LabelSource {
    db::Database* units;  // borvex.mdb or virtuel.mdb
    UnitQuery query;
    LabelRules rules;
};
// Writes the labels of every source in turn into etiq, emptied first when `emptyFirst`, in one
// transaction; lookups run on `main`. Returns the number of labels written.
int writeLabels(db::Database& tri, db::Database& main, bool emptyFirst,
                const std::vector<LabelSource>& sources, const QString& companyCurrency);

// Every label, in the order written (the readers take the table's order).
QVector<db::Record> readLabels(db::Database& tri);

inline const QString kEraseLabelsQuestion = QStringLiteral("Voulez-vous effacer le fichier actuel ?");
inline const QString kTextFileQuestion = QStringLiteral("Voulez-vous faire un fichier texte ? ");

// ---- T_etiedt: units of a range of document numbers ----

inline const QString kMakeASelection = QStringLiteral("Faire une sélection");
inline const QString kEndBeforeStartNumber = QStringLiteral("N° Fin < N° Début ???");

struct RangeCheck {
    QString deb, fin;                // the boxes as the selection uses them
    std::optional<QString> refusal;  // kMakeASelection (nothing typed), kEndBeforeStartNumber
    bool clearBoxes = false;         // the boxes are emptied after kEndBeforeStartNumber
};
RangeCheck checkNumberRange(const QString& deb, const QString& fin);
// The unsold units (transfer slips, tes_vte "N") or the invoiced ones ("O") whose last
// document's number lies in the range, by immatriculation.
UnitQuery documentRangeQuery(const QString& deb, const QString& fin, bool invoices);
// Label6: "Il y a " n " Produits".
QString labelCountText(int count);

}  // namespace borvex::reports
