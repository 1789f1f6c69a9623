#pragma once
// The statistics table statd of tri.mdb rebuilt from the invoice and credit-note lines of a
// period: one row per line, with its header's fields, the article's and client's fields and the
// computed net, gross, purchase, margin and margin percentage. The statistics window and the
// representatives' commissions both call rebuildStatistics(); they differ only by the sources
// and the options they hand over.
//
// The rebuild is set-based (one INSERT ... SELECT per source, attached to the tri.mdb
// connection) and replaces the rows in one transaction: a missing source or any failure leaves
// the previous rows of statd as they were.

#include <QString>
#include <QStringList>
#include <QVector>

namespace borvex::db {
class Database;
}
namespace borvex::shell {
struct AppState;
}

namespace borvex::reports {

// Which purchase price a line's purchase value uses.
enum class PurchaseBasis {
    LinePrice,     // the line's fac_pa
    AveragePrice,  // the article's art_pam ("Prix Achat Moyen / référence")
    PanPrice,      // the reference's first strpan row, pan_pan ("Les PAN")
};

// How rows are computed; the defaults are the plain rule (the commissions' and veldanor.mdb's).
struct RebuildOptions {
    PurchaseBasis basis = PurchaseBasis::LinePrice;
    // A purchase price of 0 replaced by the reference's PAN price when it has one ("Si Prix
    // Achat = 0"); not applied to PanPrice, which already is the PAN price.
    bool panWhenZero = false;
    int purchaseDecimals = 2;     // purchase price, value and margin: 3 for installation KD
    bool familyGrouping = false;  // sta_regf from the family's strparam "A" row (fam_dep)
};

// One database whose invoices and credit notes (strface/strfacl) are read.
struct StatisticsSource {
    QString folder;  // the folder that holds it, named when it is missing ("" = not checked)
    QString path;    // vente.mdb, historic.mdb or veldanor.mdb
    // false: read with the plain rule whatever the options (veldanor.mdb).
    bool withOptions = true;
};

// The period, both days included, as "yyyymmdd".
struct StatisticsPeriod {
    QString first;
    QString last;
};

// The "Prix d'Achat" frame of the statistics window (offered to installations KD and KF).
struct PurchaseChoice {
    bool panPrices = false;     // "Les PAN"
    bool averagePrice = false;  // "Prix Achat Moyen / référence" (else "Prix Achat connu à la
                                // livraison")
    bool panWhenZero = false;   // "Si Prix Achat = 0": "Oui"
};

// The options of the statistics window for an installation: the purchase choice for KD and KF,
// three purchase decimals for KD, the family grouping for KF, KB, KJ and KD.
RebuildOptions statisticsOptions(const QString& installation, const PurchaseChoice& choice = {});

// Empties statd (in `tri`, the tri.mdb connection) and fills it with the lines of `period` of
// each source, in the order given; articles, clients, VAT rates, family groupings and PAN prices
// come from `mainPath` (borvex.mdb). Returns the number of rows written. Throws db::DbError with
// a French text naming the missing folder or file, or the failure; statd is then unchanged.
// Must be called outside any transaction on `tri` (the sources are attached first).
int rebuildStatistics(db::Database& tri, const QString& mainPath,
                      const QVector<StatisticsSource>& sources, const StatisticsPeriod& period,
                      const RebuildOptions& options = {});

// The scope of a regeneration: "D" the dossier and its archive, "G" every folder of the
// installation, "A" the "AUTRES" folders.
enum class StatisticsScope { Dossier, Global, Others };
QString scopeCode(StatisticsScope scope);

// Whether the window asks "Voulez-vous la globalite de vos facturations ? " (KA with access code
// KR and a user code; KF) and, on No, "Voulez-vous la globalite de AUTRES ? " (KF unless the
// access code is KT).
bool offersGlobalScope(const shell::AppState& s);
bool offersOthersScope(const shell::AppState& s);

// The databases a regeneration reads, in order: the scope's folders (or, for "D", the dossier's
// vente.mdb and historic.mdb by the location rule), then veldanor.mdb of the data folder for
// installations KE and KL. A scope without folders for the installation reads none.
QVector<StatisticsSource> statisticsSources(const shell::AppState& s, StatisticsScope scope);

// "" when every folder and file of `sources` exists; otherwise the French message naming the
// first one missing ("Dossier introuvable : ...", "Fichier introuvable : ..."), to show before
// statd is touched.
QString missingSourceMessage(const QVector<StatisticsSource>& sources);

}  // namespace borvex::reports
