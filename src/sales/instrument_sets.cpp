/*
 * Manages ancillary sets: opening their files, copying the ancillary-kind articles into
 * strancillaire, showing and saving one definition, and editing its bill of materials. A
 * DefinitionPanel holds a definition as text boxes; the account and VAT boxes hold "code - label"
 * entries, and only their code part is stored. A set's materials are a header line '000', whose
 * anc_qte holds the component total, plus numbered component lines. openNomenclature creates the
 * header, addComponent and deleteComponent change the lines, and closeNomenclature writes their
 * sum back into the header. Definitions are only created by refreshSetDefinitions; saveDefinition
 * only updates them.
 */
#include "sales/instrument_sets.h"

#include <cmath>

#include "articles/article_codes.h"
#include "articles/article_store.h"
#include "articles/installation.h"
#include "data/pricing.h"
#include "data/row_fit.h"
#include "platform/db/attachment.h"
#include "platform/text/codes.h"
#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"
#include "platform/ui/record_store.h"
#include "sales/numbering.h"
#include "shell/app_state.h"

namespace borvex::sales {

namespace {

QString fileIn(const QString& folder, const char* name) {
    // The folder is joined without a separator, so it must end with one: "C:\data\" and
    // "vente.mdb" give "C:/data/vente.mdb".
    return QString(folder + QLatin1String(name)).replace('\\', '/');
}

constexpr int kAccountWidth = 9;

QStringList entries(db::Database& db, const QString& sql, const QString& code,
                    const QString& label, const QVariantList& params = {}) {
    QStringList out;
    for (const db::Record& r : db.select(sql, params))
        out << r.text(code) + QStringLiteral(" - ") + r.text(label);
    return out;
}

QStringList accounts(db::Database& compta, const QString& accountClass) {
    // The class is the first character of the account: "7" sales, "6" purchase and "3" stock, as
    // definitionLists asks.
    return entries(compta,
                   "SELECT cpt_aff, cpt_lib FROM strplan WHERE substr(cpt_aff, 1, 1) = ? ORDER BY "
                   "cpt_aff, rowid",
                   "cpt_aff", "cpt_lib", {accountClass});
}

// A box's amount: the number typed ("," or "."), 0 for anything else.
double amountOf(const QString& box) {
    // Unlike readNumber, there is no leading-number fallback: text that does not parse gives 0.
    return text::parseNumber(box).value_or(0.0);
}

QString amountText(double amount) {
    return text::format(amount, kSetAmountPattern);
}

}  // namespace

// ---- Files ----

SetFiles::SetFiles(const QString& dataFolder)
    : documents_(fileIn(dataFolder, "vente.mdb"), fileIn(dataFolder, "borvex.mdb"),
                 fileIn(dataFolder, "historic.mdb")),
      compta_(db::Database::openPath(fileIn(dataFolder, "compta.mdb"))) {
    // The ancillary file is attached as "anc" for the object's lifetime; the destructor detaches
    // it.
    db::attach(documents_.db(), fileIn(dataFolder, "ancillaire.mdb"), QStringLiteral("anc"));
}

SetFiles::~SetFiles() {
    db::detach(documents_.db(), QStringLiteral("anc"));
}

std::unique_ptr<SetFiles> openSetFiles(const shell::AppState& s) {
    return std::make_unique<SetFiles>(s.rep_don);
}

// ---- Definitions ----

int refreshSetDefinitions(db::Database& db) {
    // Existing definitions get their VAT, prices and accounts refreshed but keep their code, label
    // and counters. New ones get a label cut to 50 characters and zeroed counters. Returns the
    // number created.
    db::Transaction tx(db);
    int created = 0;
    const QVector<db::Record> sets = db.select(
        "SELECT * FROM strarticle WHERE art_anc = ? ORDER BY art_ref, rowid",
        {articles::kAncillaryKind});
    for (const db::Record& article : sets) {
        const QString code = article.text("art_ref");
        db::Record v;
        v.set("anc_tva", article.value("art_tva"));
        v.set("anc_ht", article.value("art_pv1"));
        v.set("anc_ttc", article.value("art_ttc"));
        v.set("anc_pa", article.value("art_pam"));
        v.set("anc_cpt", article.value("art_cpt"));
        v.set("anc_cpte", article.value("art_cpte"));
        v.set("anc_cpta", article.value("art_cpta"));
        v.set("anc_cpts", article.value("art_cpts"));
        v.set("anc_tar", article.value("art_tar"));
        const QVariant rowid = db.scalar(
            "SELECT rowid FROM strancillaire WHERE anc_code = ? ORDER BY rowid LIMIT 1", {code});
        if (rowid.isValid()) {
            db.updateRowid(kSetDefinitionsTable, rowid.toLongLong(), v);
            continue;
        }
        v.set("anc_code", code);
        v.set("anc_lib", article.text("art_li1").left(50));
        // The counters are set only on insert, so a refresh never resets stock or usage.
        for (const char* counter : {"anc_stk", "anc_depot", "anc_util"}) v.set(counter, 0);
        db.insert(kSetDefinitionsTable, v);
        ++created;
    }
    tx.commit();
    return created;
}

QString gridSelect(const QStringList& fields) {
    // rowid always comes first so grid rows can be written back; an empty field list selects every
    // column.
    return QStringLiteral("SELECT rowid, ") +
           (fields.isEmpty() ? QStringLiteral("*") : fields.join(QStringLiteral(", ")));
}

shell::GridQuery setListQuery(const QStringList& fields) {
    return {gridSelect(fields) + QStringLiteral(" FROM strancillaire ORDER BY anc_code, rowid"), {}};
}

shell::GridQuery setDefinitionQuery(const QString& code, const QStringList& fields) {
    return {gridSelect(fields) +
                QStringLiteral(" FROM strancillaire WHERE anc_code = ? ORDER BY anc_code, rowid"),
            {code}};
}

std::optional<db::Record> setDefinition(db::Database& db, const QString& code) {
    return db.selectOne(
        "SELECT rowid, * FROM strancillaire WHERE anc_code = ? ORDER BY rowid LIMIT 1", {code});
}

DefinitionLists definitionLists(db::Database& main, db::Database& compta) {
    DefinitionLists l;
    l.vat = entries(main,
                    "SELECT par1_cde, par1_lib FROM strparfac WHERE par1_cde < '4' ORDER BY "
                    "par1_cde, rowid",
                    "par1_cde", "par1_lib");
    l.sales = accounts(compta, QStringLiteral("7"));
    l.purchase = accounts(compta, QStringLiteral("6"));
    l.stock = accounts(compta, QStringLiteral("3"));
    return l;
}

double setVatRate(db::Database& main, const QString& code) {
    return data::findVatRate(main, code).value_or(kDefaultSetVatRate);
}

DefinitionPanel clearedPanel(const DefinitionLists& lists) {
    DefinitionPanel p;
    // value(2) gives the third VAT entry, or the empty text when the list is shorter. Both sales
    // boxes start on the first sales account.
    p.vat = lists.vat.value(2);
    p.sales = p.exportSales = lists.sales.value(0);
    p.purchase = lists.purchase.value(0);
    p.stock = lists.stock.value(0);
    return p;
}

QString listEntryFor(const QStringList& list, const QString& code, int width) {
    // Matches on the code's width: "706000000" with width 9 finds "706000000 - Ventes". A code
    // missing from the list is returned as is, so the box still shows it.
    for (const QString& entry : list)
        if (entry.left(width) == code) return entry;
    return code;
}

DefinitionPanel panelOf(const db::Record& row, const DefinitionLists& lists) {
    DefinitionPanel p = clearedPanel(lists);
    p.code = row.text("anc_code");
    p.label = row.text("anc_lib");
    // Only "H" means prices excluding tax; any other anc_tar is read as including tax.
    p.excludingTax = row.text("anc_tar") == QLatin1String("H");
    const auto amount = [&](const char* field, QString& box) {
        // A Null price keeps the cleared panel's empty box.
        if (!row.value(field).isNull()) box = text::format(row.value(field), QString());
    };
    amount("anc_ttc", p.ttc);
    amount("anc_ht", p.ht);
    amount("anc_pa", p.pa);
    p.vat = listEntryFor(lists.vat, row.text("anc_tva"), 1);
    p.sales = listEntryFor(lists.sales, row.text("anc_cpt"), kAccountWidth);
    p.exportSales = listEntryFor(lists.sales, row.text("anc_cpte"), kAccountWidth);
    p.purchase = listEntryFor(lists.purchase, row.text("anc_cpta"), kAccountWidth);
    p.stock = listEntryFor(lists.stock, row.text("anc_cpts"), kAccountWidth);
    return p;
}

void computeSetPrices(DefinitionPanel& p, double rate) {
    const double ht = amountOf(p.ht);
    const double ttc = amountOf(p.ttc);
    // The side chosen by excludingTax drives the other; a zero base leaves the other box as typed.
    // All three boxes are then rewritten in the set amount pattern.
    if (p.excludingTax && ht != 0) p.ttc = amountText(data::priceIncludingTax(ht, rate));
    if (!p.excludingTax && ttc != 0) p.ht = amountText(data::priceExcludingTax(ttc, rate));
    for (QString* box : {&p.pa, &p.ht, &p.ttc}) *box = amountText(amountOf(*box));
}

DefinitionSave saveDefinition(db::Database& db, DefinitionPanel& p, double rate) {
    DefinitionSave out;
    // The label is checked before any price is computed or any row is read.
    if (p.label.isEmpty()) {
        out.refusal = msg::kSetLabelRequired;
        return out;
    }
    computeSetPrices(p, rate);
    // The code is uppercased before both the lookup and the write.
    p.code = p.code.toUpper();
    db::Transaction tx(db);
    const std::optional<db::Record> row = setDefinition(db, p.code);
    if (!row) {
        // A code without a definition row is refused and sends the window back to the list;
        // nothing is inserted here.
        out.refusal = ui::msg::kCodeInexistant;
        out.backToList = true;
        return out;
    }
    db::Record v;
    v.set("anc_code", p.code);
    v.set("anc_lib", p.label);
    // Only the code part of each entry is kept: one character for VAT, kAccountWidth for the
    // accounts.
    v.set("anc_tva", p.vat.left(1));
    v.set("anc_cpt", p.sales.left(kAccountWidth));
    v.set("anc_cpte", p.exportSales.left(kAccountWidth));
    v.set("anc_cpta", p.purchase.left(kAccountWidth));
    v.set("anc_cpts", p.stock.left(kAccountWidth));
    v.set("anc_tar", p.excludingTax ? QStringLiteral("H") : QStringLiteral("T"));
    v.set("anc_ht", amountOf(p.ht));
    v.set("anc_ttc", amountOf(p.ttc));
    v.set("anc_pa", amountOf(p.pa));
    db.updateRowid(kSetDefinitionsTable, row->value("rowid").toLongLong(), v);
    tx.commit();
    return out;
}

// ---- Bill of materials ----

double componentTotal(db::Database& db, const QString& code) {
    // Reads the header line's stored total; a code without a header gives 0.
    return db
        .scalar("SELECT anc_qte FROM strnomenclature WHERE anc_lg = '000' AND anc_code = ? ORDER "
                "BY rowid LIMIT 1",
                {code})
        .toDouble();
}

QString nomenclatureCaption(const QString& code, double total) {
    // The code of a shared file may be of any length: the caption takes what a code holds.
    const QString shown = code.left(data::layoutWidth(QStringLiteral("strancillaire"),
                                                      QStringLiteral("anc_code")));
    return QStringLiteral("NOMENCLATURE : ") + shown + QStringLiteral(" -- ") +
           text::format(total, QStringLiteral("General Number")) + QStringLiteral(" composants ");
}

shell::GridQuery componentsQuery(const QString& code, bool newestFirst) {
    // The header line is excluded, and DESC lists the highest line codes first.
    return {QStringLiteral("SELECT rowid, anc_qte, anc_libart, anc_article, anc_lg FROM "
                           "strnomenclature WHERE anc_lg <> '000' AND anc_code = ? ORDER BY "
                           "anc_lg %1, rowid")
                .arg(newestFirst ? QStringLiteral("DESC") : QString()),
            {code}};
}

double openNomenclature(db::Database& db, const QString& code, const QString& label) {
    db::Transaction tx(db);
    // The header is inserted only when none exists, so reopening keeps the stored total.
    if (!db.scalar("SELECT 1 FROM strnomenclature WHERE anc_lg = '000' AND anc_code = ? LIMIT 1",
                   {code})
             .isValid()) {
        db::Record r;
        r.set("anc_code", code);
        r.set("anc_lib", label);
        r.set("anc_lg", kSetHeaderLine);
        r.set("anc_article", QString(""));
        r.set("anc_qte", 0);
        db.insert(kSetMaterialsTable, r);
    }
    const double total = componentTotal(db, code);
    tx.commit();
    return total;
}

QString addComponent(db::Database& db, const QString& code, const QString& label,
                     const QString& article, const QString& articleLabel) {
    db::Transaction tx(db);
    // The line codes are compared as integers; with no component, MAX is Null and toInt gives 0,
    // so the first line is lineCode(1).
    const int last = db.scalar("SELECT MAX(CAST(anc_lg AS INTEGER)) FROM strnomenclature WHERE "
                               "anc_code = ? AND anc_lg <> '000'",
                               {code})
                         .toInt();
    // At kMaxLine the function returns the empty text before commit and inserts nothing.
    if (last >= kMaxLine) return {};
    const QString line = lineCode(last + 1);
    db::Record r;
    r.set("anc_code", code);
    r.set("anc_lib", label);
    r.set("anc_lg", line);
    r.set("anc_article", article);
    r.set("anc_libart", articleLabel);
    r.set("anc_qte", 1);
    db.insert(kSetMaterialsTable, r);
    tx.commit();
    return line;
}

bool deleteComponent(db::Database& db, const QString& code, const QString& line) {
    // The header line can never be deleted this way.
    if (line.isEmpty() || line == kSetHeaderLine) return false;
    db::Transaction tx(db);
    const QVariant rowid = db.scalar(
        "SELECT rowid FROM strnomenclature WHERE anc_lg = ? AND anc_code = ? ORDER BY rowid LIMIT 1",
        {line, code});
    if (!rowid.isValid()) return false;
    db.deleteRowid(kSetMaterialsTable, rowid.toLongLong());
    tx.commit();
    return true;
}

double closeNomenclature(db::Database& db, const QString& code) {
    db::Transaction tx(db);
    // TOTAL gives 0 when there are no components. The update targets the earliest header row and
    // changes nothing when there is no header.
    const double total = db.scalar("SELECT TOTAL(anc_qte) FROM strnomenclature WHERE anc_code = ? "
                                   "AND anc_lg <> '000'",
                                   {code})
                             .toDouble();
    db.exec("UPDATE strnomenclature SET anc_qte = ? WHERE rowid = (SELECT rowid FROM "
            "strnomenclature WHERE anc_lg = '000' AND anc_code = ? ORDER BY rowid LIMIT 1)",
            {total, code});
    tx.commit();
    return total;
}

bool validComponentQuantity(const QVariant& value) {
    if (value.isNull()) return false;
    bool ok = false;
    const double q = value.toDouble(&ok);
    // Only whole numbers from 1 to 99999 pass: 2.5, 0 and text that does not convert are refused.
    return ok && q >= 1 && q == std::floor(q) && q <= 99999;
}

shell::GridQuery componentArticlesQuery(const QString& typed) {
    // The article search is narrowed to the reference and the first label.
    const articles::ArticleQuery q = articles::withColumns(
        articles::articlesFromReference(typed), {QStringLiteral("art_ref"), QStringLiteral("art_li1")});
    return {q.sql, q.params};
}

}  // namespace borvex::sales
