#pragma once
// A dossier for instrument sets: the slips dossier (clients 000123 with depot 123 and 000456
// with depot 456, shipping mode COU) with the set files open (SetFiles), VAT code "3" at 19.6,
// a few accounts of compta.mdb, and helpers for set articles, bills of materials, units and sets.
// SetsFixture for the plain code; SetWindows adds the program-wide context of SlipWindows.

#include <QVariantMap>

#include "sales/instrument_sets.h"
#include "sales/set_stock.h"
#include "slips_fixture.h"

namespace borvex::testing {

template <class Base>
struct SetsOn : Base {
    explicit SetsOn(const QString& installation = QStringLiteral("KB"))
        : Base(installation), files(std::make_unique<sales::SetFiles>(this->dossier.dataFolder())) {
        this->db().exec("INSERT INTO strparfac (par1_cde, par1_lib, par1_tx) VALUES ('3', 'Normal', 19.6), "
                  "('5', 'Hors liste', 2.1)");
        this->db().exec("UPDATE strparfac SET par1_lib = 'Réduit' WHERE par1_cde = '1'");
        this->db().exec("UPDATE strparfac SET par1_lib = 'Intermédiaire' WHERE par1_cde = '2'");
        for (const char* account : {"706000000 Ventes", "707000000 Export", "607000000 Achats",
                                    "370000000 Stocks"}) {
            const QString a = QString::fromUtf8(account);
            compta().exec("INSERT INTO strplan (cpt_aff, cpt_lib) VALUES (?, ?)",
                          {a.left(9), a.mid(10)});
        }
    }

    db::Database& sets() { return files->db(); }
    db::Database& compta() { return files->compta(); }

    // An article marked as an instrument set.
    void addSetArticle(const QString& ref, const QString& label, QVariantMap more = {}) {
        QVariantMap f{{"art_anc", "X"},          {"art_li1", label},     {"art_tva", "3"},
                      {"art_tar", "H"},          {"art_pv1", 100.0},     {"art_ttc", 119.6},
                      {"art_cpt", "706000000"},  {"art_cpte", "707000000"},
                      {"art_cpta", "607000000"}, {"art_cpts", "370000000"}};
        for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
        this->addArticle(ref, "N", f);
    }
    // A set definition with its bill of materials: one line per (article, quantity), the stored
    // total being their sum.
    void addSet(const QString& code, const QList<std::pair<QString, int>>& components,
                const QString& label = QStringLiteral("BOITE ORTHO")) {
        addSetArticle(code, label);
        sales::refreshSetDefinitions(sets());
        sales::openNomenclature(sets(), code, label);
        for (const auto& [article, qty] : components) {
            const QString line =
                sales::addComponent(sets(), code, label, article, "Libellé " + article);
            sets().exec("UPDATE strnomenclature SET anc_qte = ? WHERE anc_code = ? AND anc_lg = ?",
                        {qty, code, line});
        }
        sales::closeNomenclature(sets(), code);
    }
    // `count` units of `ref` at the main depot in stock, expiries 2030/01 down to older ones.
    QStringList addStock(const QString& ref, int count, int from) {
        QStringList imms;
        for (int i = 0; i < count; ++i) {
            const QString imm = QString("2405%1").arg(from + i, 4, 10, QChar('0'));
            this->addUnit(imm, ref, "N", "001",
                    {{"dat_per", QString("2030/%1").arg(12 - i, 2, 10, QChar('0'))}});
            imms << imm;
        }
        return imms;
    }
    // A complete set of `code` assembled from the given units (in order).
    QString assemble(const QString& code, const QStringList& imms) {
        const sales::SetStarted s = sales::startSet(sets(), code);
        EXPECT_TRUE(s.ok()) << s.refusal.toStdString();
        for (const QString& imm : imms) {
            const sales::SetPick p = sales::pickUnit(sets(), s.serial, sales::unitKeyOf(imm));
            EXPECT_TRUE(p.ok()) << imm.toStdString() << ": " << p.refusal.toStdString();
        }
        return s.serial;
    }
    QVector<db::Record> setLines(const QString& serial) {
        return sets().select(
            "SELECT * FROM strstock WHERE stk_anc_imm = ? ORDER BY stk_anc_imm_lg", {serial});
    }
    QStringList setLineCodes(const QString& serial) {
        QStringList out;
        for (const db::Record& r : setLines(serial)) out << r.text("stk_anc_imm_lg");
        return out;
    }
    int count(const QString& sql, const QVariantList& params = {}) {
        return sets().scalar(sql, params).toInt();
    }

    std::unique_ptr<sales::SetFiles> files;
};

using SetsFixture = SetsOn<SlipsFixture>;
using SetWindows = SetsOn<SlipWindows>;

}  // namespace borvex::testing
