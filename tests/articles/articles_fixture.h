/*
 * Builds a test data folder with the three databases the article code reads and opens each one
 * once per ArticleData. Insert helpers each write one row into a named table, and two readers
 * query a single value back. The constructor opens the databases from the dossier member, so
 * dossier must stay declared before main, compta and gencode. trackedArticle returns a screen
 * whose fields pass every check, and tests change one box of it at a time.
 */
#pragma once
// A data folder with the databases the article code reads: borvex.mdb, compta.mdb and
// gencode.mdb, and small helpers to fill them.

#include <QVariantMap>

#include "articles/article_screen.h"
#include "articles/installation.h"
#include "fixtures/dossier.h"
#include "fixtures/qt_printers.h"
#include "platform/db/database.h"

namespace borvex::testing {

struct ArticleData {
    // The installation string goes to TestDossier, and "KB" is what a test gets when it names
    // none.
    explicit ArticleData(const QString& installation = QStringLiteral("KB"))
        : dossier(installation),
          main(dossier.open("borvex.mdb")),
          compta(dossier.open("compta.mdb")),
          gencode(dossier.open("gencode.mdb")) {}

    // Each map entry becomes one column of the inserted strarticle row, keyed by its column name,
    // as codes_test does with art_tva, art_pv1 and the others.
    void addArticle(const QString& ref, const QVariantMap& fields = {}) {
        db::Record r;
        r.set("art_ref", ref);
        for (auto it = fields.begin(); it != fields.end(); ++it) r.set(it.key(), it.value());
        main.insert("strarticle", r);
    }
    // For family rows cpt_par holds an account, but the sub-family test passes a family code in
    // that slot, so its meaning depends on the letter.
    void addParam(const QString& letter, const QString& code, const QString& label,
                  const QString& account = {}) {
        main.exec("INSERT INTO strparam (cod_par, num_par, lib_par, cpt_par) VALUES (?, ?, ?, ?)",
                  {letter, code, label, account});
    }
    void addSupplier(const QString& code, const QString& name) {
        main.exec("INSERT INTO strfournis (fou_cod, fou_nom) VALUES (?, ?)", {code, name});
    }
    // Rates are stored as percentages such as 5.5 or 20, not as fractions.
    void addVat(const QString& code, double rate) {
        main.exec("INSERT INTO strparfac (par1_cde, par1_tx) VALUES (?, ?)", {code, rate});
    }
    // label and price are QVariant so that a test can pass an invalid QVariant for a row with no
    // label or no price.
    void addTips(const QString& code, const QVariant& label, const QVariant& price = {}) {
        main.exec("INSERT INTO strpartips (cod_tips, lib_tips, ttc_tips) VALUES (?, ?, ?)",
                  {code, label, price});
    }
    // tips is the TIPS code that leaveLppCode brings with the LPP row, and it need not exist in
    // strpartips.
    void addLpp(const QString& code, const QVariant& label, const QVariant& price = {},
                const QVariant& tips = {}) {
        main.exec("INSERT INTO strlpp (lpp_code, lpp_lib, lpp_ttc, lpp_tips) VALUES (?, ?, ?, ?)",
                  {code, label, price, tips});
    }
    // Accounts go to compta.mdb rather than the main database, because checkAccount and the
    // account lists read them there.
    void addAccount(const QString& account, const QString& label = QStringLiteral("Compte")) {
        compta.exec("INSERT INTO strplan (cpt_aff, cpt_lib) VALUES (?, ?)", {account, label});
    }
    // Leaving article empty stores a code that no article holds yet.
    void addEan(const QString& code, const QVariant& article = {}) {
        gencode.exec("INSERT INTO strgencode (ean_code, ean_art) VALUES (?, ?)", {code, article});
    }
    // column is pasted into the SQL text and only ref is bound, so column must be a real column
    // name of strarticle.
    QVariant field(const QString& ref, const QString& column) {
        return main.scalar(
            QStringLiteral("SELECT %1 FROM strarticle WHERE art_ref = ?").arg(column), {ref});
    }
    // toString flattens the result, so a null ean_art reads as an empty string.
    QString eanHolder(const QString& code) {
        return gencode.scalar("SELECT ean_art FROM strgencode WHERE ean_code = ?", {code})
            .toString();
    }

    // It is declared first so that it exists when the initializer list opens the three databases
    // from it.
    TestDossier dossier;
    db::Database main;
    db::Database compta;
    db::Database gencode;
};

// A tracked manufactured article as a user fills the window in: every check passes.
inline articles::ArticleScreen trackedArticle(const QString& ref) {
    articles::ArticleScreen s;
    articles::ArticleFields& f = s.fields;
    f.txtref = ref;
    f.txtli1 = QStringLiteral("Prothèse de hanche");
    f.txtop1 = QStringLiteral("A");
    f.txtop2 = f.txtop3 = QStringLiteral("O");
    f.txtaig = QStringLiteral("O");
    f.txttyp = QStringLiteral("F");
    f.txthom = QStringLiteral("O");
    f.txtste = QStringLiteral("O");
    f.txtnho = QStringLiteral("CE0123");
    f.category = articles::Category::Lpp;
    f.txtlpp = QStringLiteral("3102204");
    f.txtfou = QStringLiteral("000012");
    f.txtfam = QStringLiteral("001");
    f.txttva = QStringLiteral("1");
    f.txtpv1 = QStringLiteral("100,00");
    // This is txtpv1 at the 5.5 rate that codes_test stores for VAT code "1": 100 × 1.055 =
    // 105,50.
    f.txtttc = QStringLiteral("105,50");
    f.txtres = QStringLiteral("105,50");
    f.txtmin = QStringLiteral("2");
    f.txtrem = QStringLiteral("0");
    f.txtgpie = QStringLiteral("O");
    f.txtcpt = QStringLiteral("700000000");
    f.txtcpte = QStringLiteral("700100000");
    f.txtcpta = QStringLiteral("600000000");
    f.txtcpts = QStringLiteral("300000000");
    return s;
}

}  // namespace borvex::testing
