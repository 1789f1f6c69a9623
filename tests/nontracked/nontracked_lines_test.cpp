/*
 * Checks the non-tracked line functions against a freshly seeded fixture per test: filling a line
 * from a chosen article, finding articles by typed reference, checking typed quantities, prices
 * and discounts, numbering lines in steps of three up to 999, storing text rows, refusing bad
 * input without writing, computing net, excluding-VAT and including-VAT amounts, moving stock on
 * save and delete, and locking transferred documents. Most tests walk a table of cases over one
 * fixture and tag each expectation with the case, so a failure names its case. ScopedNumberSymbols
 * makes figures display with a decimal comma.
 */
#include <gtest/gtest.h>

#include "nontracked_fixture.h"
#include "platform/text/format_patterns.h"
#include "sales/numbering.h"

namespace borvex::stock::nontracked {
namespace {

using sales::DocKind;
using sales::DocumentKey;
using testing::NonTrackedFixture;

QStringList lineNumbers(NonTrackedFixture& t, const DocumentKey& key) {
    QStringList out;
    for (const db::Record& r : t.lines(key, true)) out << r.text("fac_lg");
    return out;
}

TEST(NonTrackedPricing, SpecialPriceClassDiscountReimbursementAndExport) {
    NonTrackedFixture t;
    text::ScopedNumberSymbols comma(',');
    // AB1 copies VISK's discount class, so with client 000123 it draws the 10,00 discount; TTC1 is
    // priced including VAT.
    t.addArticle("AB1", "K", {{"art_rem", "5"}});
    t.addArticle("TTC1", "K", {{"art_tar", "T"}});
    // Each row gives the expected display: a client special price replaces the class discount
    // (90,00 with 0,00), an export client gets VAT code 0 and no discount, a TTC article shows its
    // including-VAT price and caption, and the date key picks the TIPS code T-OLD before the
    // change-over and the LPP code from it.
    const struct {
        const char* what;
        const char* ref;
        const char* client;
        const char* dateKey;
        const char* special;  // a strtarifclt price for the client, "" for none
        const char* px;
        const char* remx;
        const char* tva;
        const char* tip;
        const char* caption;
    } cases[] = {
        {"prices including VAT, export", "GANT", "000456", "20240315", "", "120,00", "0,00", "0",
         "1111111", "Ce prix de vente est TTC"},
        {"class discount", "AB1", "000123", "20240315", "", "100,00", "10,00", "1", "1111111",
         "Ce prix de vente est HT"},
        {"special price over discount", "AB1", "000123", "20240315", "90", "90,00", "0,00", "1",
         "1111111", "Ce prix de vente est HT"},
        {"special price in the TTC basis", "TTC1", "000123", "20240315", "99.5", "99,50", "0,00",
         "1", "1111111", "Ce prix de vente est TTC"},
        {"TIPS before March 2004", "AB1", "000123", "20040229", "", "100,00", "10,00", "1", "T-OLD",
         "Ce prix de vente est HT"},
        {"LPP from March 2004", "AB1", "000123", "20040301", "", "100,00", "10,00", "1", "1111111",
         "Ce prix de vente est HT"},
        {"export VAT code 0", "AB1", "000456", "20240315", "", "100,00", "0,00", "0", "1111111",
         "Ce prix de vente est HT"},
    };
    for (const auto& c : cases) {
        // Special prices are cleared each round so one case's row cannot price the next.
        t.db().exec("DELETE FROM strtarifclt");
        if (*c.special)
            t.db().exec("INSERT INTO strtarifclt (tar_clt, tar_ref, tar_pvt) VALUES (?, ?, ?)",
                        {c.client, c.ref, QString(c.special).toDouble()});
        const ClientFill client = loadClient(t.db(), c.client, false);
        const std::optional<LineFill> f =
            fillLine(t.db(), c.ref, {c.client, client.txtremc, client.txtexp, c.dateKey});
        ASSERT_TRUE(f) << c.what;
        EXPECT_EQ(f->txtpx, c.px) << c.what;
        EXPECT_EQ(f->txtremx, c.remx) << c.what;
        EXPECT_EQ(f->Txttva, c.tva) << c.what;
        EXPECT_EQ(f->txttip, c.tip) << c.what;
        EXPECT_EQ(f->caption, QString::fromUtf8(c.caption)) << c.what;
        EXPECT_EQ(f->txtqte, "0,00") << c.what;
    }
    EXPECT_FALSE(fillLine(t.db(), "NONE", {}));
    // A text article carries its memo whole, line break included, with the textArticle flag.
    const LineFill text = *fillLine(t.db(), "NOTICE", {});
    EXPECT_TRUE(text.textArticle);
    EXPECT_EQ(text.txtmemo, "Ligne A\r\nLigne B");
    EXPECT_EQ(text.txtaig, "T");
}

TEST(NonTrackedArticles, ReferenceSearchLeavesTrackedArticlesOut) {
    NonTrackedFixture t;
    // AB12 makes ab1 ambiguous, and ZZTRACK is a genre O article to be left out.
    t.addArticle("AB1", "K");
    t.addArticle("AB12", "N");
    t.addArticle("ZZTRACK", "O");
    using K = ArticleMatch::Kind;
    // Typed text comes back upper-cased: tx is free text, vis finds VISK alone, ab1 finds AB1 and
    // AB12, AB12 is exact, and the genre O articles PROTH and ZZTRACK count as unknown though they
    // exist.
    const struct {
        const char* typed;
        K kind;
        const char* ref;
    } cases[] = {
        {"tx", K::FreeText, "TX"},    {"vis", K::One, "VISK"},        {"ab1", K::Several, "AB1"},
        {"AB12", K::One, "AB12"},     {"PROTH", K::Unknown, "PROTH"}, {"zzt", K::Unknown, "ZZT"},
        {"notice", K::One, "NOTICE"},
    };
    for (const auto& c : cases) {
        const ArticleMatch m = findArticle(t.db(), c.typed);
        EXPECT_EQ(m.kind, c.kind) << c.typed;
        EXPECT_EQ(m.ref, c.ref) << c.typed;
    }
    auto refs = [&](const ListQuery& q) {
        QStringList out;
        for (const db::Record& r : t.db().select(q.sql, q.params)) out << r.text("art_ref");
        return out;
    };
    EXPECT_EQ(refs(articlePicker("AB1")), (QStringList{"AB1", "AB12"}));
    // Without a prefix every article but the genre O ones is listed by reference; sorted by genre,
    // K gives VISK (seeded first) then AB1, and N gives GANT then AB12.
    EXPECT_EQ(refs(articlePicker()), (QStringList{"AB1", "AB12", "GANT", "NOTICE", "VISK"}));
    EXPECT_EQ(refs(articlePicker({}, "art_aig")),
              (QStringList{"VISK", "AB1", "GANT", "AB12", "NOTICE"}));  // by genre, then rowid
}

TEST(NonTrackedEntry, QuantityPriceAndDiscount) {
    NonTrackedFixture t;
    text::ScopedNumberSymbols comma(',');
    // Stock 3 everywhere, so a quantity of 5 is short and 3 is not.
    t.db().exec("UPDATE strarticle SET art_stk = 3");
    // A credit note always shows the quantity negative, typed 2 or -2; the shortage warning comes
    // only on an invoice of a stocked genre K article; an empty box reads 0,00; a refused quantity
    // leaves the box empty.
    const struct {
        const char* typed;
        bool credit;
        const char* ref;
        const char* aig;
        const char* shown;
        const char* warning;
        const char* refusal;
    } cases[] = {
        {"2", true, "VISK", "K", "-2,00", "", ""},  // a credit note counts returns
        {"-2", true, "VISK", "K", "-2,00", "", ""},
        {"0", true, "VISK", "K", "0,00", "", ""},
        {"5", false, "VISK", "K", "5,00", "ATTENTION ... Stock insuffisant ... stock dispo : 3",
         ""},
        {"3", false, "VISK", "K", "3,00", "", ""},
        {"5", false, "GANT", "N", "5,00", "", ""},  // not stocked: no warning
        {"1,5", false, "VISK", "K", "1,50", "", ""},
        {"", false, "VISK", "K", "0,00", "", ""},
        {"2x", false, "VISK", "K", "", "", "Quantité incorrecte"},
        {"abc", true, "VISK", "K", "", "", "Quantité incorrecte"},
    };
    for (const auto& c : cases) {
        const QuantityEntry q = enterQuantity(t.db(), c.typed, c.credit, c.ref, c.aig);
        EXPECT_EQ(q.txtqte, c.shown) << c.typed;
        EXPECT_EQ(q.warning, c.warning) << c.typed;
        EXPECT_EQ(q.refusal ? q.refusal->message : QString(), QString::fromUtf8(c.refusal))
            << c.typed;
    }
    // A price typed with a dot is shown with the comma in force.
    EXPECT_EQ(enterPrice("19.99").txtpx, "19,99");
    EXPECT_EQ(enterPrice("prix").refusal->message, "Tarif incorrect");
    // 19,99 less 10 % is 17.991, shown as 17,99; 0 % leaves the price as typed.
    const DiscountEntry d = enterDiscount("19,99", "10");
    EXPECT_EQ(d.txtremx, "10,00");
    EXPECT_EQ(d.txtpv, "17,99");
    EXPECT_EQ(enterDiscount("19,99", "0").txtpv, "19,99");
    EXPECT_EQ(enterDiscount("19,99", "dix").refusal->message, "Remise incorrecte");
}

TEST(NonTrackedLines, NumberedByThreesUntilTheDocumentIsFull) {
    NonTrackedFixture t;
    const DocumentKey key = t.create();
    // An empty document shows 000 for an addition and proposes 4 for an insertion.
    EXPECT_EQ(startAddition(t.db(), key).lbllg, "000");
    EXPECT_EQ(startInsertion(t.db(), key).txtlg, "4");
    // Starting lines and abandoning them writes nothing, not even the placeholder.
    EXPECT_TRUE(lineNumbers(t, key).isEmpty());

    // The first save also writes the placeholder 000 and takes 001; the second goes three on, to
    // 004, leaving 002 and 003 free for insertions.
    ASSERT_TRUE(saveLine(t.store, DocKind::Invoice, key, t.articleLine(key, "VISK", "1")).ok());
    ASSERT_TRUE(saveLine(t.store, DocKind::Invoice, key, t.articleLine(key, "VISK", "1")).ok());
    EXPECT_EQ(lineNumbers(t, key), (QStringList{"000", "001", "004"}));
    // The addition label now shows the last line, 004, while an insertion proposes 7, that is 004
    // plus three.
    EXPECT_EQ(startAddition(t.db(), key).lbllg, "004");
    const LineStart ins = startInsertion(t.db(), key);
    EXPECT_EQ(ins.txtlg, "7");
    EXPECT_EQ(ins.lbllg, "007");

    // Insertion numbers.
    const struct {
        const char* typed;
        bool accepted;
        bool emptied;
        const char* box;
        const char* refusal;
    } numbers[] = {
        {"2", true, false, "-1", ""},
        {"002", true, false, "-1", ""},
        {"4", false, false, "004", "Cette ligne existe pas"},
        {"0", false, true, "", ""},
        {"000", false, true, "", ""},
        {"abc", false, false, "abc", "N° de ligne incorrect"},
        {"2.5", false, false, "2.5", "N° de ligne incorrect"},
        {"1000", false, false, "1000", "Document plein - ligne non crée"},
    };
    for (const auto& n : numbers) {
        const InsertNumber r = checkInsertNumber(t.db(), key, n.typed);
        EXPECT_EQ(r.accepted, n.accepted) << n.typed;
        EXPECT_EQ(r.emptied, n.emptied) << n.typed;
        EXPECT_EQ(r.txtlg, n.box) << n.typed;
        EXPECT_EQ(r.refusal ? r.refusal->message : QString(), QString::fromUtf8(n.refusal))
            << n.typed;
    }

    // An insertion at 2 writes line 002; the next addition goes 3 after the last line.
    LineInput in = t.articleLine(key, "GANT", "1");
    const InsertNumber two = checkInsertNumber(t.db(), key, "2");
    in.txtlg = two.txtlg;
    in.insertion = true;
    ASSERT_TRUE(saveLine(t.store, DocKind::Invoice, key, in).ok());
    // The addition after the insertion goes from the highest line, 004, to 007, not from 002.
    ASSERT_TRUE(saveLine(t.store, DocKind::Invoice, key, t.articleLine(key, "GANT", "1")).ok());
    EXPECT_EQ(lineNumbers(t, key), (QStringList{"000", "001", "002", "004", "007"}));

    // After 994 comes 997, then the document is full and nothing is written.
    t.db().exec("UPDATE strfacl SET fac_lg = '994' WHERE fac_lg = '007'");
    LineSaved s = saveLine(t.store, DocKind::Invoice, key, t.articleLine(key, "GANT", "1"));
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.first, 997);
    s = saveLine(t.store, DocKind::Invoice, key, t.articleLine(key, "GANT", "1"));
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.refusal->message, "Document plein - ligne non crée");
    EXPECT_TRUE(s.entryEnds);
    EXPECT_EQ(lineNumbers(t, key).size(), 6);
    // A text of two rows inserted at 999 would pass it: refused too.
    LineInput memo = t.articleLine(key, "NOTICE", "0");
    memo.txtlg = "996";
    memo.insertion = true;
    EXPECT_EQ(saveLine(t.store, DocKind::Invoice, key, memo).refusal->message,
              "Document plein - ligne non crée");
}

TEST(NonTrackedLines, TextRowsAndFreeText) {
    NonTrackedFixture t;
    const DocumentKey key = t.create();
    ASSERT_TRUE(saveLine(t.store, DocKind::Invoice, key, t.articleLine(key, "VISK", "1")).ok());
    ASSERT_TRUE(saveLine(t.store, DocKind::Invoice, key, t.articleLine(key, "VISK", "1")).ok());
    // The two memo rows follow 004 as 007 and 008; s.first and s.last span them and a text block
    // adds 0 excluding VAT.
    LineSaved s = saveLine(t.store, DocKind::Invoice, key, t.articleLine(key, "NOTICE", ""));
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.first, 7);
    EXPECT_EQ(s.last, 8);
    EXPECT_DOUBLE_EQ(s.ht, 0);
    // A free-text line is built by hand with the TX reference and text genre, since no article
    // fill applies; it lands at 011, three after 008.
    LineInput free;
    free.txtlg = startAddition(t.db(), key).txtlg;
    free.txtref = "TX";
    free.txtaig = "T";
    free.txtli1 = "Livraison urgente";
    ASSERT_TRUE(saveLine(t.store, DocKind::Invoice, key, free).ok());
    const QVector<db::Record> rows = t.lines(key);
    ASSERT_EQ(rows.size(), 5);
    const struct {
        int row;
        const char* lg;
        const char* ref;
        const char* li1;
    } expected[] = {{2, "007", "NOTICE", "Ligne A"},
                    {3, "008", "NOTICE", "Ligne B"},
                    {4, "011", "TX", "Livraison urgente"}};
    for (const auto& e : expected) {
        const db::Record& r = rows[e.row];
        EXPECT_EQ(r.text("fac_lg"), e.lg);
        EXPECT_EQ(r.text("fac_ref"), e.ref);
        EXPECT_EQ(r.text("fac_li1"), e.li1);
        EXPECT_DOUBLE_EQ(r.number("fac_qte"), 0);
        EXPECT_DOUBLE_EQ(r.number("fac_ht"), 0);
        EXPECT_EQ(r.text("fac_nbl"), "000000");
        EXPECT_EQ(r.text("fac_clt"), "000123");
    }
    // The first row of the two-row block stores 2 in fac_remx, not a discount.
    EXPECT_DOUBLE_EQ(rows[2].number("fac_remx"), 2);  // the printers keep the block together
    // 180 is the two VISK lines at 100 less the 10 % class discount, quantity 1 each.
    EXPECT_DOUBLE_EQ(linesTotal(t.db(), key), 180);   // text rows add nothing
}

TEST(NonTrackedLines, ValidationRefusesWithoutWriting) {
    NonTrackedFixture t;
    text::ScopedNumberSymbols comma(',');
    const DocumentKey key = t.create();
    // Each change spoils one field of a fresh valid VISK line; the refusal names its message and
    // the box to focus, and unlike the full-document case it leaves entry open.
    const struct {
        const char* what;
        std::function<void(LineInput&)> change;
        const char* message;
        const char* focus;
    } cases[] = {
        {"no number", [](LineInput& l) { l.txtlg.clear(); }, "N° ligne obligatoire", "txtlg"},
        {"no reference", [](LineInput& l) { l.txtref.clear(); }, "Référence obligatoire", "txtref"},
        {"text inserted",
         [](LineInput& l) {
             l.numberPending = true;
             l.txtref = "TX";
             l.txtaig = "T";
         },
         "impossible d'insérer du texte, il faut l'ajouter", "txtref"},
        {"quantity", [](LineInput& l) { l.txtqte = "deux"; }, "Quantité incorrecte", "txtqte"},
        {"price", [](LineInput& l) { l.txtpx = "12,5,0"; }, "Tarif incorrect", "txtpx"},
        {"discount", [](LineInput& l) { l.txtremx = "%"; }, "Remise incorrecte", "txtremx"},
        {"line number",
         [](LineInput& l) {
             l.insertion = true;
             l.txtlg = "x";
         },
         "N° de ligne incorrect", "txtlg"},
        {"pending number used",
         [](LineInput& l) {
             l.numberPending = true;
             l.txtlg = "1";
         },
         "Cette ligne existe pas", "txtlg"},
    };
    // One saved line first: it makes 001 a taken number for the pending case and sets VISK's stock
    // to 9 as the baseline.
    ASSERT_TRUE(saveLine(t.store, DocKind::Invoice, key, t.articleLine(key, "VISK", "1")).ok());
    for (const auto& c : cases) {
        LineInput in = t.articleLine(key, "VISK", "1");
        c.change(in);
        const LineSaved s = saveLine(t.store, DocKind::Invoice, key, in);
        ASSERT_FALSE(s.ok()) << c.what;
        EXPECT_EQ(s.refusal->message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(s.refusal->focus, c.focus) << c.what;
        EXPECT_FALSE(s.entryEnds) << c.what;
    }
    // Still one line and stock 9: no refusal wrote a row or moved stock.
    EXPECT_EQ(t.lines(key).size(), 1);
    EXPECT_EQ(t.stock("VISK"), 9);

    // A pending number that is free is the insertion's.
    LineInput in = t.articleLine(key, "VISK", "1");
    // With numberPending and the free number 3, the line is saved as the insertion 003.
    in.numberPending = true;
    in.txtlg = "3";
    ASSERT_TRUE(saveLine(t.store, DocKind::Invoice, key, in).ok());
    EXPECT_EQ(lineNumbers(t, key), (QStringList{"000", "001", "003"}));
}

TEST(NonTrackedLines, AmountsExcludingAndIncludingVat) {
    NonTrackedFixture t;
    t.addArticle("HT55", "N", {{"art_tva", "1"}});
    t.addArticle("TTC20", "N", {{"art_tar", "T"}, {"art_tva", "2"}});
    t.addArticle("NOVAT", "N", {{"art_tva", "9"}});
    // HT55 at 100 less 10 % nets 90, times 2 is 180 excluding VAT, and 180 at 5.5 % is 189.9;
    // TTC20 at 120 including 20 % nets 100; 19.99 less 10 % is 17.99, times 3 is 53.97, and 53.97
    // × 1.055 = 56.93835 rounds to 56.94; export lines carry no VAT, so even the including-VAT
    // price 120 stays 120 throughout; a VAT code with no rate row takes a rate set by the document
    // date, as the last two cases expect.
    const struct {
        const char* what;
        const char* ref;
        const char* client;
        const char* date;
        const char* px;
        const char* remx;
        const char* qte;
        double pv, ht, ttc;
    } cases[] = {
        {"excluding VAT", "HT55", "000123", "15/03/2024", "100", "10", "2", 90, 180, 189.9},
        {"including VAT", "TTC20", "000123", "15/03/2024", "120", "0", "1", 100, 100, 120},
        {"net price to the cent", "HT55", "000123", "15/03/2024", "19.99", "10", "3", 17.99, 53.97,
         56.94},
        {"export", "HT55", "000456", "15/03/2024", "100", "0", "2", 100, 200, 200},
        {"export including VAT", "TTC20", "000456", "15/03/2024", "120", "0", "1", 120, 120, 120},
        {"no rate before 2014", "NOVAT", "000123", "15/03/2013", "100", "0", "1", 100, 100, 119.6},
        {"no rate from 2014", "NOVAT", "000123", "15/03/2014", "100", "0", "1", 100, 100, 120},
    };
    for (const auto& c : cases) {
        const DocumentKey key = t.create(DocKind::Invoice, c.client, c.date);
        LineInput in = t.articleLine(key, c.ref, c.qte, c.client, c.date);
        in.txtpx = c.px;
        in.txtremx = c.remx;
        const LineSaved s = saveLine(t.store, DocKind::Invoice, key, in);
        ASSERT_TRUE(s.ok()) << c.what;
        const db::Record r = t.lines(key).first();
        EXPECT_DOUBLE_EQ(r.number("fac_pv"), c.pv) << c.what;
        EXPECT_DOUBLE_EQ(r.number("fac_ht"), c.ht) << c.what;
        EXPECT_DOUBLE_EQ(r.number("fac_ttc"), c.ttc) << c.what;
        EXPECT_DOUBLE_EQ(s.ht, c.ht) << c.what;
        // The typed price, the tariff basis as filled, fac_nbl 000000 and an empty fac_nho are
        // stored, though the article has art_nho CE0123.
        EXPECT_DOUBLE_EQ(r.number("fac_px"), QString(c.px).toDouble()) << c.what;
        EXPECT_EQ(r.text("fac_tar"), in.txttar) << c.what;
        EXPECT_EQ(r.text("fac_nbl"), "000000") << c.what;
        EXPECT_EQ(r.text("fac_nho"), "") << c.what;
    }
}

TEST(NonTrackedLines, StockOnSaveAndDelete) {
    NonTrackedFixture t;
    const DocumentKey invoice = t.create();
    const DocumentKey credit = t.create(DocKind::Credit);
    // Stock starts at 10: an invoice of 2 leaves 8, a credit note puts 2 back for 12 whatever the
    // typed sign, and the unstocked GANT stays at 10; an invoice line takes the client's depot 123
    // while a credit line keeps the depot set on it.
    const struct {
        const char* what;
        DocKind kind;
        const char* ref;
        const char* qte;
        double afterSave;
        const char* depot;
    } cases[] = {
        {"invoice of a stocked article", DocKind::Invoice, "VISK", "2", 8, "123"},
        {"credit note of a stocked article", DocKind::Credit, "VISK", "2", 12, "D09"},
        {"credit note typed negative", DocKind::Credit, "VISK", "-2", 12, "D09"},
        {"article not stocked", DocKind::Invoice, "GANT", "2", 10, "123"},
    };
    for (const auto& c : cases) {
        const DocumentKey key = c.kind == DocKind::Credit ? credit : invoice;
        LineInput in = t.articleLine(key, c.ref, c.qte);
        if (c.kind == DocKind::Credit) in.depot = "D09";
        const LineSaved s = saveLine(t.store, c.kind, key, in);
        ASSERT_TRUE(s.ok()) << c.what;
        EXPECT_EQ(t.stock(c.ref), c.afterSave) << c.what;
        const QString line = sales::lineCode(s.first);
        const db::Record row = *t.db().selectOne(
            "SELECT * FROM strfacl WHERE fac_no = ? AND fac_lg = ?", {key.number, line});
        EXPECT_EQ(row.text("fac_dep"), c.depot) << c.what;
        EXPECT_EQ(row.number("fac_qte") < 0, c.kind == DocKind::Credit) << c.what;
        // Deleting reverses the move, bringing the stock back to 10 before the next case.
        const LineDeleted d = deleteLine(t.store, key, line);
        ASSERT_TRUE(d.ok()) << c.what;
        EXPECT_EQ(t.stock(c.ref), 10) << c.what;
    }
    // The stock moves in place: a change made meanwhile by another workstation is kept.
    const LineSaved s =
        saveLine(t.store, DocKind::Invoice, invoice, t.articleLine(invoice, "VISK", "2"));
    db::Database other = t.dossier.open("borvex.mdb");
    other.exec("UPDATE strarticle SET art_stk = art_stk + 100 WHERE art_ref = 'VISK'");
    ASSERT_TRUE(deleteLine(t.store, invoice, sales::lineCode(s.first)).ok());
    EXPECT_EQ(t.stock("VISK"), 110);
    // A line already gone, and the placeholder, are not lines to delete.
    EXPECT_EQ(deleteLine(t.store, invoice, sales::lineCode(s.first)).refusal,
              "Cette ligne n'existe plus");
    EXPECT_EQ(deleteLine(t.store, invoice, "000").refusal, "Cette ligne n'existe plus");
    // A text row goes without any stock change; the article deleted meanwhile too.
    const LineSaved text =
        saveLine(t.store, DocKind::Invoice, invoice, t.articleLine(invoice, "NOTICE", ""));
    ASSERT_TRUE(deleteLine(t.store, invoice, sales::lineCode(text.first)).ok());
    EXPECT_EQ(t.stock("VISK"), 110);
}

TEST(NonTrackedLines, TransferredDocumentsKeepTheirLines) {
    NonTrackedFixture t;
    const DocumentKey key = t.create();
    const LineSaved s = saveLine(t.store, DocKind::Invoice, key, t.articleLine(key, "VISK", "1"));
    t.db().exec("UPDATE strface SET fac_cpt = 'T'");
    // Adding a line, deleting one and deleting the document are all refused with the same message
    // once fac_cpt is T.
    EXPECT_EQ(
        saveLine(t.store, DocKind::Invoice, key, t.articleLine(key, "VISK", "1")).refusal->message,
        "Document transféré non modifiable");
    EXPECT_EQ(deleteLine(t.store, key, sales::lineCode(s.first)).refusal,
              "Document transféré non modifiable");
    EXPECT_EQ(deleteDocument(t.store, key).refusal, "Document transféré non modifiable");
    // Nothing changed: stock keeps the one saved line's move to 9 and the line is still there.
    EXPECT_EQ(t.stock("VISK"), 9);
    EXPECT_EQ(t.lines(key).size(), 1);
}

}  // namespace
}  // namespace borvex::stock::nontracked
