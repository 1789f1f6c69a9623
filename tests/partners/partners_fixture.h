#pragma once
// A data folder with borvex.mdb open, and short ways to put clients, suppliers and reference
// codes into it.

#include <QVariantMap>

#include "fixtures/dossier.h"
#include "platform/db/database.h"

namespace borvex::testing {

struct PartnersData {
    explicit PartnersData(const QString& installation = QStringLiteral("KA"))
        : dossier(installation), db(dossier.open("borvex.mdb")) {}

    // A row of `table` with these columns; returns its rowid.
    qint64 add(const QString& table, const QVariantMap& columns) {
        db::Record r;
        for (auto it = columns.begin(); it != columns.end(); ++it) r.set(it.key(), it.value());
        return db.insert(table, r);
    }
    qint64 client(const QString& code, const QString& name = {}, const QVariantMap& more = {}) {
        QVariantMap c = more;
        c["clt_cod"] = code;
        if (!name.isNull()) c["clt_nom"] = name;
        return add("strclient", c);
    }
    qint64 supplier(const QString& code, const QString& name = {}, const QVariantMap& more = {}) {
        QVariantMap c = more;
        c["fou_cod"] = code;
        if (!name.isNull()) c["fou_nom"] = name;
        return add("strfournis", c);
    }
    void param(const QString& list, const QString& code, const QVariant& label) {
        add("strparam", {{"cod_par", list}, {"num_par", code}, {"lib_par", label}});
    }
    void paymentMode(const QString& code, const QVariant& label) {
        add("strparrgt", {{"cde_rglt", code}, {"lib_rglt", label}});
    }
    db::Record row(const QString& table, const QString& codeColumn, const QString& code) {
        return *db.selectOne("SELECT rowid, * FROM " + table + " WHERE " + codeColumn +
                                 " = ? ORDER BY rowid LIMIT 1",
                             {code});
    }
    QVariant value(const QString& sql, const QVariantList& params = {}) {
        return db.scalar(sql, params);
    }

    TestDossier dossier;
    db::Database db;
};

}  // namespace borvex::testing
