// What the sales writers refuse or cut whatever window calls them (another workstation, a
// batch): negative and absurd quantities, numbers that are not numbers, texts longer than their
// columns, codes of no client and no depot. Nothing is written on a refusal.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "sales/document_entry.h"
#include "sales/document_rows.h"
#include "sales/footer.h"
#include "sales/numbering.h"
#include "slips_fixture.h"

namespace borvex::sales {
namespace {

using testing::SalesFixture;
using testing::SlipsFixture;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

int rows(SalesFixture& t, const QString& table) {
    return t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

class ArticleLineInput : public ::testing::Test {
protected:
    void SetUp() override {
        t.addArticle("VIS", "K");
        t.addArticle("PROTH", "O");
    }
    LineRequest line(double qte) {
        LineRequest l;
        l.price = *priceArticle(t.db(), "VIS", t.pricing());
        l.qte = qte;
        l.depot = "001";
        return l;
    }
    SalesFixture t;
};

// A sale's line takes a positive quantity the system can hold; a credit note's quantity is a
// count of returned articles, stored negative whatever its sign.
TEST_F(ArticleLineInput, QuantitiesBySortOfDocument) {
    const QString negative = QStringLiteral("Quantité négative : un retour se saisit sur un avoir");
    const struct {
        DocKind kind;
        double qte;
        QString refusal;  // "" written
        double stored;
    } cases[] = {
        {DocKind::Invoice, -2, negative, 0},
        {DocKind::Delivery, -2, negative, 0},
        {DocKind::Consignment, -0.5, negative, 0},
        {DocKind::Invoice, 0, "Quantité obligatoire", 0},
        {DocKind::Credit, 0, "Quantité obligatoire", 0},
        {DocKind::Invoice, 1e308, "Quantité incorrecte", 0},
        {DocKind::Credit, -1e308, "Quantité incorrecte", 0},
        {DocKind::Invoice, 1e9, "Quantité incorrecte", 0},
        {DocKind::Invoice, kNaN, "Quantité incorrecte", 0},
        {DocKind::Delivery, kInf, "Quantité incorrecte", 0},
        {DocKind::Invoice, 2.5, "", 2.5},
        {DocKind::Invoice, 999999999, "", 999999999},
        {DocKind::Credit, 2, "", -2},
        {DocKind::Credit, -2, "", -2},  // typed "-2" on a credit note: the same return
        {DocKind::ConsignmentCredit, -3, "", -3},
    };
    for (const auto& c : cases) {
        const std::string what = typeDocOf(c.kind).toStdString() + " " + std::to_string(c.qte);
        t.db().exec("UPDATE strarticle SET art_stk = 10");
        const DocumentKey key = t.create(c.kind);
        const LinesWritten w = writeArticleLine(t.store, c.kind, key, line(c.qte));
        EXPECT_EQ(w.refusal, c.refusal) << what;
        const QVector<db::Record> lines = t.lines(c.kind, key);
        if (!c.refusal.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty()) << what;
            EXPECT_EQ(rows(t, tablesOf(c.kind).lines), 0) << what;  // not even the placeholder
            EXPECT_DOUBLE_EQ(t.stock("VIS"), 10) << what;
        } else {
            ASSERT_EQ(lines.size(), 1) << what;
            EXPECT_DOUBLE_EQ(lines[0].number("fac_qte"), c.stored) << what;
            EXPECT_DOUBLE_EQ(t.stock("VIS"), 10 - c.stored) << what;
        }
        t.db().exec(QStringLiteral("DELETE FROM %1").arg(tablesOf(c.kind).lines));
    }
}

// The fault as a user met it: "-2" typed on an invoice that already sold a unit made it a
// credit note, raised the stock, and its unit line could no longer be deleted.
TEST_F(ArticleLineInput, ANegativeLineNeverTurnsAnInvoiceIntoACreditNote) {
    t.addUnit("24030001", "PROTH", "N", "001");
    const DocumentKey key = t.create(DocKind::Invoice);
    TrackedLines units;
    units.price = *priceArticle(t.db(), "PROTH", t.pricing());
    units.depots = {"001"};
    ASSERT_TRUE(
        writeTrackedLines(t.store, DocKind::Invoice, key, {unitKeyOf("24030001")}, units).ok());

    EXPECT_FALSE(writeArticleLine(t.store, DocKind::Invoice, key, line(-2)).ok());
    EXPECT_DOUBLE_EQ(t.stock("VIS"), 10);
    EXPECT_EQ(documentKind(t.db(), DocKind::Invoice, key), DocKind::Invoice);
    const LineDeleted done = deleteDocumentLine(t.store, DocKind::Invoice, key, "001");
    EXPECT_TRUE(done.ok()) << done.refusal.toStdString();
    EXPECT_EQ(t.unit("24030001").text("tes_vte"), "N");
}

// Prices that are no amount, and amounts a quantity and a price make beyond what the totals hold:
// cent rounding would have stored them as 0, and art_stk would have taken the quantity.
TEST_F(ArticleLineInput, PricesAndAmountsBeyondTheAmountsAreRefused) {
    const struct {
        const char* what;
        double px, remx, pa, qte;
    } cases[] = {
        {"price NaN", kNaN, 0, 0, 1},
        {"price 1e308", 1e308, 0, 0, 1},
        {"discount infinite", 100, kInf, 0, 1},
        {"purchase price NaN", 100, 0, kNaN, 1},
        {"quantity times price", 1e11, 0, 0, 1e8},
    };
    const DocumentKey key = t.create(DocKind::Invoice);
    for (const auto& c : cases) {
        LineRequest l = line(c.qte);
        l.price.px = c.px;
        l.price.remx = c.remx;
        l.price.pa = c.pa;
        EXPECT_EQ(writeArticleLine(t.store, DocKind::Invoice, key, l).refusal, "Montant incorrect")
            << c.what;
    }
    EXPECT_EQ(rows(t, "strfacl"), 0);
    EXPECT_DOUBLE_EQ(t.stock("VIS"), 10);
}

// A quantity typed "1e308" read as what it begins with would be 1e308: the box reads no number.
TEST(TypedNumbers, BeyondTheAmountsReadAsNoNumber) {
    EXPECT_DOUBLE_EQ(readNumber("1e308"), 0);
    EXPECT_DOUBLE_EQ(readNumber("1e12"), 0);
    EXPECT_DOUBLE_EQ(readNumber("-1e15 pièces"), 0);
    EXPECT_DOUBLE_EQ(readNumber("99999999999999999"), 0);
    EXPECT_DOUBLE_EQ(readNumber("1e3"), 1000);
    EXPECT_DOUBLE_EQ(readNumber("999 999 999 999,99"), 999999999999.99);
    EXPECT_DOUBLE_EQ(readNumber("-2"), -2);
}

TEST(TypedNumbers, AFooterBeyondTheAmountsIsRefused) {
    SalesFixture t;
    const DocumentKey key = t.create(DocKind::Invoice);
    for (double bad : {kNaN, kInf, 1e308}) {
        Footer f;
        f.port = bad;
        EXPECT_EQ(saveFooter(t.store, DocKind::Invoice, key, f).refusal, "Montant incorrect");
    }
    Footer f;
    f.port = 12.5;
    ASSERT_TRUE(saveFooter(t.store, DocKind::Invoice, key, f).ok());
    EXPECT_DOUBLE_EQ(headerRow(t.db(), DocKind::Invoice, key)->number("fac_port"), 12.5);
}

// ---- Texts cut to their columns ----

TEST(TextWidths, DocumentHeaderLinesAndTheUnitsASaleMoves) {
    SalesFixture t;
    t.addArticle("PROTH", "O");
    t.addUnit("24030001", "PROTH", "N", "001");
    HeaderValues h = t.header();
    h.name = QString(45, 'N');
    h.address = QStringList{QString(40, 'a'), "", "", "", QString(40, 'e')};
    h.patient = QString(60, 'P');
    h.orderRef = QString(35, 'R');
    const Created doc = createDocument(t.store, DocKind::Invoice, h);
    ASSERT_TRUE(doc.ok()) << doc.refusal.toStdString();
    const db::Record header = *headerRow(t.db(), DocKind::Invoice, doc.key);
    EXPECT_EQ(header.text("fac_nom"), QString(30, 'N'));
    EXPECT_EQ(header.text("fac_l1"), QString(25, 'a'));
    EXPECT_EQ(header.text("fac_l5"), QString(30, 'e'));
    EXPECT_EQ(header.text("fac_pat"), QString(25, 'P'));
    EXPECT_EQ(header.text("fac_refc"), QString(20, 'R'));

    // A rewrite cuts the same way.
    h.patient = QString(26, 'Q');
    ASSERT_TRUE(updateHeader(t.store, DocKind::Invoice, doc.key, h).ok());
    EXPECT_EQ(headerRow(t.db(), DocKind::Invoice, doc.key)->text("fac_pat"), QString(25, 'Q'));

    // The free text of an invoice line: 40 characters.
    ASSERT_TRUE(writeFreeText(t.store, DocKind::Invoice, doc.key, QString(41, 'x') + "y").ok());
    EXPECT_EQ(t.lines(DocKind::Invoice, doc.key)[0].text("fac_li1"), QString(40, 'x'));

    // The unit sold takes the header's values as cut.
    TrackedLines units;
    units.price = *priceArticle(t.db(), "PROTH", t.pricing());
    units.depots = {"001"};
    ASSERT_TRUE(
        writeTrackedLines(t.store, DocKind::Invoice, doc.key, {unitKeyOf("24030001")}, units).ok());
    const db::Record u = t.unit("24030001");
    EXPECT_EQ(u.text("reg_pat"), QString(25, 'Q'));
    EXPECT_EQ(u.text("ref_vte"), QString(20, 'R'));
    EXPECT_EQ(u.text("reg_clt"), QString(30, 'N'));
}

TEST(TextWidths, SlipHeaderOnCreationAndModification) {
    SlipsFixture t;
    SlipHeader h = t.header();
    h.name = QString(31, 'N');
    h.patient = QString(26, 'P');
    h.address[4] = QString(31, 'v');
    const SlipSaved saved = createSlip(t.store, h);
    ASSERT_TRUE(saved.ok()) << saved.refusal.toStdString();
    db::Record row = t.slipHeaderRow(saved.key);
    EXPECT_EQ(row.text("fac_nom"), QString(30, 'N'));
    EXPECT_EQ(row.text("fac_pat"), QString(25, 'P'));
    EXPECT_EQ(row.text("fac_l5"), QString(30, 'v'));

    ASSERT_TRUE(modifySlip(t.store, saved.key, QString(30, 'D'), "B7", "POS").ok());
    EXPECT_EQ(t.slipHeaderRow(saved.key).text("fac_pat"), QString(25, 'D'));
}

// ---- Codes that name no row ----

TEST(UnknownCodes, DocumentsForNoClient) {
    SalesFixture t;
    for (DocKind kind : {DocKind::Delivery, DocKind::Invoice, DocKind::Credit, DocKind::Consignment,
                         DocKind::ConsignmentCredit}) {
        for (const auto& [client, refusal] :
             {std::pair<QString, QString>{"", "Client obligatoire"},
              std::pair<QString, QString>{"999999", "Ce code n'existe pas"}}) {
            HeaderValues h = t.header();
            h.client = client;
            EXPECT_EQ(createDocument(t.store, kind, h).refusal, refusal)
                << typeDocOf(kind).toStdString() << " '" << client.toStdString() << "'";
        }
        EXPECT_EQ(rows(t, tablesOf(kind).header), 0) << typeDocOf(kind).toStdString();
    }
    // A document without lines may change client, to a known one only.
    const DocumentKey key = t.create(DocKind::Invoice);
    HeaderValues h = t.header();
    h.client = "999999";
    EXPECT_EQ(updateHeader(t.store, DocKind::Invoice, key, h).refusal, "Ce code n'existe pas");
    h.client = "000456";
    EXPECT_TRUE(updateHeader(t.store, DocKind::Invoice, key, h).ok());
    // A client deleted since keeps its documents modifiable.
    t.db().exec("DELETE FROM strclient WHERE clt_cod = '000456'");
    h.patient = "MARTIN";
    EXPECT_TRUE(updateHeader(t.store, DocKind::Invoice, key, h).ok());
}

// Units taken back on a credit note go to a depot of list "D", or the main depot "001".
TEST(UnknownCodes, ReturnDepotOfACreditNote) {
    SalesFixture t;
    t.addArticle("PROTH", "O");
    t.addRow("strparam", {{"cod_par", "D"}, {"num_par", "123"}, {"lib_par", "DEPOT PORT"}});
    const struct {
        const char* imm;
        const char* depot;
        const char* refusal;
    } cases[] = {
        {"24030001", "ZZZ", "Dépôt inconnu"},
        {"24030002", "", "Dépôt de retour obligatoire"},
        {"24030003", "123", ""},
        {"24030004", "001", ""},  // the default return, listed or not
    };
    for (const auto& c : cases) {
        t.addUnit(c.imm, "PROTH", "O", "123", {{"clt_vte", "000123"}, {"num_vte", "000077"}});
        const DocumentKey key = t.create(DocKind::Credit);
        TrackedLines l;
        l.price = *priceArticle(t.db(), "PROTH", t.pricing());
        l.returnDepot = c.depot;
        const TrackedWritten w =
            writeTrackedLines(t.store, DocKind::Credit, key, {unitKeyOf(c.imm)}, l);
        EXPECT_EQ(w.refusal, QString::fromUtf8(c.refusal)) << c.depot;
        const db::Record u = t.unit(c.imm);
        EXPECT_EQ(u.text("tes_vte"), w.ok() ? "N" : "O") << c.depot;
        EXPECT_EQ(u.text("num_dep"), w.ok() ? c.depot : "123") << c.depot;
        EXPECT_EQ(t.lines(DocKind::Credit, key).size(), w.ok() ? 1 : 0) << c.depot;
    }
}

TEST(UnknownCodes, SlipsToNoClientOrNoDepot) {
    SlipsFixture t;
    const QString unknown = QStringLiteral("Ce code n'existe déjà");  // the slip window's word
    t.addClient("000789", {{"clt_nom", "SANS DEPOT CONNU"}, {"clt_dep", "ZZZ"}});
    const struct {
        const char* what;
        std::function<void(SlipHeader&)> change;
    } cases[] = {
        {"unknown client", [](SlipHeader& h) { h.client = "999999"; }},
        {"unknown source depot", [](SlipHeader& h) { h.sourceDepot = "ZZZ"; }},
        {"unknown destination depot", [](SlipHeader& h) { h.destinationDepot = "ZZZ"; }},
    };
    for (const auto& c : cases) {
        SlipHeader h = t.header();
        c.change(h);
        EXPECT_EQ(createSlip(t.store, h).refusal, unknown) << c.what;
    }
    EXPECT_EQ(createSlip(t.store, t.header("000789")).refusal, unknown);
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strbtre").toInt(), 0);

    // A transfer to such a client moves nothing.
    t.addUnit(QStringLiteral("24030001"), "R1", "N", "001");
    const DocumentKey old = t.slip();
    ASSERT_TRUE(t.writeUnit(old, "24030001").ok());
    const SlipTransfer done = transferSlip(t.store, old, "123", t.header("000789", "123"), t.inst);
    EXPECT_EQ(done.refusal, unknown);
    EXPECT_EQ(t.unit("24030001").text("num_dep"), "123");
    EXPECT_EQ(t.slipHeaderRow(old).text("fac_eta"), "N000000");
}

}  // namespace
}  // namespace borvex::sales
