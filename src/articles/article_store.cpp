/*
 * Finds, checks, writes and deletes rows of strarticle. Each search is an ArticleQuery (SQL text
 * plus its parameters) built on one list select, and firstRows adds a bound LIMIT to any of them.
 * Valider calls checkArticle on the screen and then saveArticle. saveArticle builds the row with
 * articleRowToWrite, repeats the existence test inside a transaction, and in EAN installations may
 * take a code from the gencode database, which it releases if the write throws. deleteArticle runs
 * its zero-stock test and the delete in one transaction of its own.
 */
#include "articles/article_store.h"

#include "articles/ean.h"
#include "articles/messages.h"
#include "platform/text/number_text.h"

namespace borvex::articles {

namespace {

QString listSelect() {
    return "SELECT rowid, " + kListColumns.join(", ") + " FROM strarticle";
}

// The rows whose reference is the typed one, blanks around either ignored: the references that
// begin with it, or with a blank, on the index, then compared trimmed (without case, as the
// column compares).
ArticleQuery exactReference(const QString& typed, const QString& select) {
    // The second prefix on a blank keeps stored references that begin with blanks as candidates,
    // and the trimmed NOCASE comparison decides. Example: stored " AB12 " and typed "ab12" pass
    // the blank prefix, then trim gives "AB12", which equals "ab12". The parameters follow the
    // placeholders in order: the prefix's, the blank's, then t.
    const QString t = typed.trimmed();
    const ArticleQuery starts = prefixCondition("art_ref", t);
    const ArticleQuery blank = prefixCondition("art_ref", QStringLiteral(" "));
    return {select + " WHERE ((" + starts.sql + ") OR (" + blank.sql +
                ")) AND trim(art_ref) = ? COLLATE NOCASE ORDER BY rowid",
            starts.params + blank.params + QVariantList{t}};
}

// Blanks and case are ignored, so "ab1 " and " AB1" name the same article.
bool sameReference(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// A number box as the save writes it: empty reads 0, anything else must be a number.
std::optional<double> boxNumber(const QString& box) {
    // A blank box reads 0 rather than being refused. Any other text goes to parseNumber, and an
    // empty result means the box holds no number.
    if (box.trimmed().isEmpty()) return 0.0;
    return text::parseNumber(box);
}

double numberOrThrow(const QString& box) {
    const std::optional<double> n = boxNumber(box);
    // articleRowToWrite relies on this when it is called without checkArticle having refused the
    // box first.
    if (!n) throw db::typeMismatch();
    return *n;
}

// An empty box is written as the empty text, never as null.
void emptyBoxesAsText(db::Record& r) {
    // A default QString is null, while QString("") is empty but not null. Only string values with
    // null text are replaced; numbers and non-null strings are left as they are.
    for (int i = 0; i < r.size(); ++i) {
        const QVariant& v = r.values()[i];
        if (v.metaType().id() == QMetaType::QString && v.toString().isNull())
            r.set(r.names()[i], QString(""));
    }
}

// None gives the empty text, but articleRowToWrite never writes it: it skips art_cat for None.
QString categoryLetter(Category c) {
    switch (c) {
        case Category::Tips:
            return QStringLiteral("T");
        case Category::Lpp:
            return QStringLiteral("L");
        case Category::Multi:
            return QStringLiteral("M");
        case Category::None:
            break;
    }
    return {};
}

}  // namespace

// --- Finding articles ---

ArticleQuery allArticlesByReference() {
    // rowid breaks ties, so duplicate references keep a stable order.
    return {listSelect() + " ORDER BY art_ref, rowid", {}};
}

ArticleQuery articlesFromReference(const QString& from) {
    const QString start = from.trimmed();
    // A blank start falls back to the full list instead of comparing art_ref with "".
    if (start.isEmpty()) return allArticlesByReference();
    return {listSelect() + " WHERE art_ref >= ? ORDER BY art_ref, rowid", {start}};
}

ArticleQuery referenceQuery(const QString& typed, bool editing) {
    // Editing needs the exact stored reference; browsing lists the prefix matches instead.
    if (editing) return exactReference(typed, listSelect());
    const ArticleQuery starts = prefixCondition("art_ref", typed.trimmed());
    return {listSelect() + " WHERE " + starts.sql + " ORDER BY art_ref, rowid", starts.params};
}

ReferenceMatch lookUpReference(db::Database& main, const QString& typed, bool editing) {
    ReferenceMatch m;
    m.list = referenceQuery(typed, editing);
    // Two rows are enough to tell none, one, and "two or more" apart, so count never exceeds 2.
    const QVector<db::Record> rows = firstRows(main, m.list, 2);
    m.count = rows.size();
    // reference stays empty unless exactly one row matched.
    if (m.count == 1) m.reference = rows.first().text("art_ref");
    return m;
}

ArticleQuery designationQuery(const QString& typed) {
    const ArticleQuery starts = prefixCondition("art_li1", typed.trimmed());
    return {listSelect() + " WHERE " + starts.sql + " ORDER BY art_li1, rowid", starts.params};
}

QVector<db::Record> firstRows(db::Database& db, const ArticleQuery& query, int limit) {
    // The limit is bound as the last parameter, after the query's own.
    return db.select(query.sql + " LIMIT ?", query.params + QVariantList{limit});
}

std::optional<db::Record> findArticle(db::Database& main, const QString& reference) {
    return main.selectOne(
        "SELECT rowid, * FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1", {reference});
}

std::optional<db::Record> articleAtOrAfter(db::Database& main, const QString& reference) {
    // The first reference not below the given one. If none is found, the last non-null reference
    // is taken, so cancelling past the end shows the final article.
    if (auto row = main.selectOne("SELECT rowid, * FROM strarticle WHERE art_ref >= ? "
                                  "ORDER BY art_ref, rowid LIMIT 1",
                                  {reference}))
        return row;
    return main.selectOne(
        "SELECT rowid, * FROM strarticle WHERE art_ref IS NOT NULL "
        "ORDER BY art_ref DESC, rowid DESC LIMIT 1");
}

// --- Valider ---

std::optional<Refusal> checkArticle(ArticleScreen& s) {
    ArticleFields& f = s.fields;
    struct Check {
        bool failed;
        const char* message;
        const char* focus;
    };
    // "T" marks a text article: the regulatory and commercial checks below apply only to other
    // articles.
    const bool tracked = f.txtaig == QLatin1String("O");
    const bool notText = f.txtaig != QLatin1String("T");
    // Checked in order, and only the first failure is reported. Its focus is the objectName of the
    // box to return to.
    const Check first[] = {
        {f.txtref.isEmpty(), " Référence obligatoire", "Txtref"},
        {f.txtli1.isEmpty(), " Libellé obligatoire", "Txtli1"},
        {f.txtop1.isEmpty(), " Type A/T/X obligatoire", "Txtop1"},
        {f.txtop2.isEmpty(), " Tenu stock obligatoire", "Txtop2"},
        {f.txtop3.isEmpty(), " Suivi obligatoire", "Txtop3"},
        {tracked && f.txttyp.isEmpty(), " Type F/N/G obligatoire", "Txttyp"},
        {tracked && f.txthom.isEmpty(), " Homologation O/N obligatoire", "Txthom"},
        {tracked && f.txtste.isEmpty(), " Stérilisation O/N obligatoire", "Txtste"},
        {notText && f.category == Category::Tips && f.txttip.isEmpty(), " TIPS obligatoire",
         "Txttip"},
        {notText && f.category == Category::Lpp && f.txtlpp.isEmpty(), " LPP obligatoire",
         "txtlpp"},
    };
    for (const Check& c : first)
        if (c.failed) return Refusal{QString::fromUtf8(c.message), QString::fromUtf8(c.focus)};
    // This runs before the second list, so the screen is changed even if a later check refuses.
    if (notText && f.category == Category::Multi) {
        f.txtlpp = QStringLiteral("MULTI");
        s.label41 = QStringLiteral(" Plusieurs LPP");
        f.txttip.clear();
    }
    const Check second[] = {
        {notText && f.txtfou.isEmpty(), " Fournisseur obligatoire", "Txtfou"},
        {notText && f.txtfam.isEmpty(), " Famille obligatoire", "Txtfam"},
        {notText && f.txttyp == QLatin1String("G") && f.txtori.isEmpty(), " Origine obligatoire",
         "Txtori"},
        {notText && f.txthom == QLatin1String("O") && f.txtnho.isEmpty(),
         "N° Homologation/CE obligatoire", "Txtnho"},
    };
    for (const Check& c : second)
        if (c.failed) return Refusal{QString::fromUtf8(c.message), QString::fromUtf8(c.focus)};

    // Numbers are written as numbers: a box that holds none is refused here rather than by
    // the database during the save.
    const std::pair<const QString*, const char*> numbers[] = {
        {&f.txtpv1, "Txtpv1"}, {&f.txtttc, "Txtttc"}, {&f.txtres, "Txtres"}, {&f.txtmin, "Txtmin"}};
    for (const auto& [box, name] : numbers)
        if (!boxNumber(*box)) return Refusal{msg::kNombreIncorrect, QString::fromUtf8(name)};

    // Only reached when every check passes. Any basis other than HT, None included, gives "T".
    f.txttar = f.basis == PriceBasis::HT ? QStringLiteral("H") : QStringLiteral("T");
    return std::nullopt;
}

db::Record articleRowToWrite(const ArticleFields& f, const ArticleInstallation& inst,
                             bool creating) {
    db::Record r;
    r.set("art_ref", f.txtref);
    r.set("art_rfou", f.txtrfou);
    r.set("art_cpt", f.txtcpt);
    r.set("art_cpte", f.txtcpte);
    r.set("art_cpta", f.txtcpta);
    r.set("art_cpts", f.txtcpts);
    // Designations are upper-cased. The third line is stored as art_lib3 only in KA/KR, while EAN
    // installations write the raw txtli3 into art_ang.
    r.set("art_li1", f.txtli1.toUpper());
    r.set("art_li2", f.txtli2.toUpper());
    if (inst.kaKr) r.set("art_lib3", f.txtli3.toUpper());
    r.set("art_tip", f.txttip);
    r.set("art_lpp", f.txtlpp);
    r.set("art_typ", f.txttyp);
    r.set("art_hom", f.txthom);
    r.set("art_ste", f.txtste);
    r.set("art_fam", f.txtfam);
    if (inst.subFamily()) r.set("art_sfam", f.txtsfam);
    r.set("art_fou", f.txtfou);
    r.set("art_nho", f.txtnho);
    r.set("art_tva", f.txttva);
    r.set("art_pv1", numberOrThrow(f.txtpv1));
    r.set("art_ttc", numberOrThrow(f.txtttc));
    r.set("art_res", numberOrThrow(f.txtres));
    r.set("art_tar", f.txttar);
    r.set("art_rem", f.txtrem);
    r.set("art_min", numberOrThrow(f.txtmin));
    // A modification leaves these columns out of the row, so the stored stock and order figures
    // survive the update.
    if (creating) {
        // Stock entries and documents keep these; a modification leaves them as stored.
        for (const char* column : {"art_pam", "art_dpa", "art_stk", "art_cdec", "art_cdef"})
            r.set(column, 0.0);
    }
    r.set("art_aig", f.txtaig);
    r.set("art_crp", f.txtcrp);
    r.set("art_ori", f.txtori);
    r.set("art_gpie", f.txtgpie);
    r.set("art_memo", f.txtmemo);
    if (f.category != Category::None) r.set("art_cat", categoryLetter(f.category));
    if (inst.ean()) {
        r.set("art_ean", f.txtart_ean);
        r.set("art_ang", f.txtli3);
    }
    if (inst.ancillary()) r.set("art_anc", f.txtop1);
    // Runs last, so every text column set above is covered.
    emptyBoxesAsText(r);
    return r;
}

SaveResult saveArticle(db::Database& main, db::Database* gencode, const ArticleFields& f,
                       const ArticleInstallation& inst, const SaveRequest& request) {
    const bool creating = request.mode == EditMode::Creating;
    db::Record row = articleRowToWrite(f, inst, creating);
    SaveResult result;

    db::Transaction tx(main);
    // The existence test runs inside the transaction, on the trimmed, case-free reference, like
    // referenceQuery while editing.
    const ArticleQuery existing =
        exactReference(f.txtref, QStringLiteral("SELECT rowid, art_ref FROM strarticle"));
    const QVector<db::Record> same = main.select(existing.sql, existing.params);
    if (creating) {
        if (!same.isEmpty()) {
            result.outcome = ui::SaveOutcome::AlreadyExists;
            return result;
        }
    } else {
        // Example: opened "A1", typed "B2" while "B2" exists: the second test gives AlreadyExists.
        // Typed "C3" while "C3" does not exist: the first test gives DoesNotExist.
        if (same.isEmpty()) {
            result.outcome = ui::SaveOutcome::DoesNotExist;
            return result;
        }
        // The reference was changed onto another article: it is not overwritten.
        if (!sameReference(request.originalRef, f.txtref)) {
            result.outcome = ui::SaveOutcome::AlreadyExists;
            return result;
        }
    }

    // A new manufactured article of KB takes its EAN code now, under the reference saved.
    if (creating && inst.ean()) {
        // Any new article in an EAN installation starts with an empty code, whatever the box held.
        // Only type "F" asks for one.
        row.set("art_ean", QString(""));
        if (f.txttyp == QLatin1String("F")) {
            const std::optional<QString> code =
                gencode ? takeFreeEan(*gencode, f.txtref) : std::nullopt;
            if (code) {
                row.set("art_ean", *code);
                result.ean = *code;
            } else {
                result.eanMissing = true;
            }
        }
    }

    try {
        if (creating) {
            main.insert("strarticle", row);
            result.outcome = ui::SaveOutcome::Created;
        } else {
            // Only the first matching row by rowid is updated; further rows with the same
            // reference stay as stored.
            main.updateRowid("strarticle", same.first().value("rowid").toLongLong(), row);
            result.outcome = ui::SaveOutcome::Updated;
        }
        // The several-LPP codes are written in the same transaction, so they are kept only if the
        // article is.
        if (request.multiLpp && f.category == Category::Multi && !f.txtref.trimmed().isEmpty())
            writeMultiLppRow(main, f.txtref, *request.multiLpp);
        tx.commit();
    } catch (...) {
        // result.ean is non-empty only after takeFreeEan returned a code, so gencode is non-null
        // here. The code is released before the exception is passed on.
        if (!result.ean.isEmpty()) releaseEan(*gencode, result.ean, f.txtref);
        throw;
    }
    return result;
}

DeleteOutcome deleteArticle(db::Database& main, const QString& reference) {
    db::Transaction tx(main);
    const std::optional<db::Record> row = main.selectOne(
        "SELECT rowid, art_stk, art_cdec, art_cdef FROM strarticle WHERE art_ref = ? "
        "ORDER BY rowid LIMIT 1",
        {reference});
    if (!row) return DeleteOutcome::NotFound;
    // Any one non-zero figure refuses the delete. Example: art_stk "2.5" gives HasStockOrOrders,
    // while "0" or null lets the check go on.
    for (const char* column : {"art_stk", "art_cdec", "art_cdef"}) {
        // Null and empty count as zero; numbers stored as text are read as numbers.
        const QVariant v = row->value(column);
        if (!v.isNull() && text::val(v.toString()) != 0) return DeleteOutcome::HasStockOrOrders;
    }
    // Deletes by the rowid read in this transaction, so only that first row goes, even when other
    // rows share the reference.
    main.deleteRowid("strarticle", row->value("rowid").toLongLong());
    tx.commit();
    return DeleteOutcome::Deleted;
}

}  // namespace borvex::articles
