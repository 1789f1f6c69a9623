#pragma once
// A dossier for the non-tracked stock recalculation: the articles of StockContext (tracked
// PROTH-F, GREF-G, VIS-N; VISK of genre "K") and the three sales folders KV, KW, KX of the data
// folder, each with an empty vente.mdb; helpers adding movements and sales documents. On
// StockContext for the plain code, on StockWindowContext for the window.

#include <QDir>
#include <QVariantMap>

#include "data/layouts.h"
#include "platform/db/schema.h"
#include "stock/stock_fixture.h"

namespace borvex::testing {

template <class Base>
struct RecalcOn : Base {
    using Base::db;
    using Base::dossier;

    RecalcOn() {
        for (const char* folder : {"KV", "KW", "KX"}) {
            QDir(dossier.dataFolder()).mkdir(folder);
            db::Database sales = db::Database::openOrCreate(salesPath(folder));
            db::upgrade(sales, data::salesTables());
        }
    }

    QString salesPath(const QString& folder) const {
        return dossier.dataFolder() + folder + QStringLiteral("/vente.mdb");
    }

    void addMovement(const QString& ref, const QString& date, const QVariant& kind,
                     const QVariant& qte) {
        db.exec(
            "INSERT INTO strmvtstk (ref_stk, dat_stk, tri_stk, eta_stk, qte_stk, pri_stk) "
            "VALUES (?, ?, ?, ?, ?, 1)",
            {ref, date, text::toSortKey(date), kind, qte});
    }

    struct Line {
        QVariant ref;
        double qte;
    };
    // A document of `folder`: header "ENT" in strface (type "F") or strlive ("L") and its lines
    // "001"... after the placeholder "000".
    void addDocument(const QString& folder, char type, const QString& no, const QString& date,
                     const std::vector<Line>& lines, const QString& cpt = QStringLiteral("N"),
                     const QString& headerLg = QStringLiteral("ENT")) {
        db::Database sales = db::Database::openPath(salesPath(folder));
        const QString head = type == 'F' ? "strface" : "strlive";
        const QString body = type == 'F' ? "strfacl" : "strlivl";
        sales.exec("INSERT INTO " + head +
                       " (fac_aa, fac_no, fac_lg, fac_clt, fac_datf, tri_datf, fac_cpt) "
                       "VALUES ('2024', ?, ?, '000123', ?, ?, ?)",
                   {no, headerLg, date, text::toSortKey(date), cpt});
        if (headerLg != QLatin1String("ENT")) return;
        sales.exec("INSERT INTO " + body +
                       " (fac_aa, fac_no, fac_lg, fac_ref, fac_qte) VALUES ('2024', ?, '000', "
                       "NULL, 0)",
                   {no});
        int n = 0;
        for (const Line& l : lines)
            sales.exec("INSERT INTO " + body +
                           " (fac_aa, fac_no, fac_lg, fac_clt, fac_ref, fac_qte) "
                           "VALUES ('2024', ?, ?, '000123', ?, ?)",
                       {no, QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0')), l.ref, l.qte});
    }

    QVariant stock(const QString& ref) {
        return db.scalar("SELECT art_stk FROM strarticle WHERE art_ref = ?", {ref});
    }
};

using RecalcFixture = RecalcOn<StockContext>;

}  // namespace borvex::testing
