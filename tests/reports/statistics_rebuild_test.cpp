/*
 * Checks rebuildStatistics, which reads invoice headers (strface) and lines (strfacl) of each
 * sales source within a period and writes one statd row per kept line into the work database. For
 * each line it looks up articles, clients, VAT rates, PAN prices and family groupings in the main
 * database. The fixture opens a dossier's main, sales and work databases and seeds the look-up
 * rows; each test adds headers and lines, calls rebuild, and reads statd back in rowid order.
 * statisticsOptions turns an installation code and a purchase choice into the purchase basis, the
 * PAN fallback, the purchase decimals and the family grouping. Other tests cover the period
 * limits, the order of several sources, and a failing source that leaves statd as it was.
 */
#include "reports/statistics_rebuild.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QVariantMap>

#include "fixtures/dossier.h"
#include "platform/db/database.h"
#include "reports/statistics_sql.h"
#include "sales/pricing.h"
#include "shell/app_state.h"

namespace borvex::reports {
namespace {

using testing::TestDossier;

// Copies each key and value into a record; QVariantMap visits its keys in sorted order.
db::Record fields(const QVariantMap& values) {
    db::Record r;
    for (auto it = values.begin(); it != values.end(); ++it) r.set(it.key(), it.value());
    return r;
}

// A dossier with its vente.mdb, and the reference rows the look-ups read: VAT code "1" at 5.5
// (a second row at 20 that must never be used), article ART with an average price, client
// CLT001, PAN prices of PAN1 (twice: the first counts).
class StatisticsRebuild : public ::testing::Test {
protected:
    // main_ and sales_ are the dossier's databases, and tri_ is its work database, where statd is
    // written.
    StatisticsRebuild()
        : main_(dossier_.open("borvex.mdb")),
          sales_(dossier_.open("vente.mdb")),
          tri_(dossier_.openWork("tri.mdb")) {
        main_.insert("strparfac", fields({{"par1_cde", "1"}, {"par1_tx", 5.5}}));
        main_.insert("strparfac", fields({{"par1_cde", "1"}, {"par1_tx", 20.0}}));
        main_.insert("strarticle", fields({{"art_ref", "ART"},
                                           {"art_fam", "F01"},
                                           {"art_fou", "000123"},
                                           {"art_crp", "C01"},
                                           {"art_pam", 7.25}}));
        // The second ART row has family F99 and no supplier, range or average price, so the
        // look-ups must keep the first row.
        main_.insert("strarticle", fields({{"art_ref", "ART"}, {"art_fam", "F99"}}));
        main_.insert("strclient", fields({{"clt_cod", "CLT001"},
                                          {"clt_fam", "002"},
                                          {"clt_nom", "CLINIQUE NORD"},
                                          {"clt_l5", "59000 LILLE"}}));
        main_.insert("strpan", fields({{"pan_ref", "PAN1"}, {"pan_pan", 12.5}}));
        main_.insert("strpan", fields({{"pan_ref", "PAN1"}, {"pan_pan", 99.0}}));
    }

    QString salesPath() const { return dossier_.dataFolder() + "vente.mdb"; }
    QString mainPath() const { return dossier_.dataFolder() + "borvex.mdb"; }

    static void addHeader(db::Database& into, const QString& no, const QVariantMap& more = {},
                          const QString& date = "20240315") {
        // The year 2024, the number and the date are set after the extra fields, so more cannot
        // change them. Only fac_lg and fac_clt take their defaults, "ENT" and CLT001, when more
        // lacks them.
        db::Record r = fields(more);
        r.set("fac_aa", "2024");
        r.set("fac_no", no);
        if (!more.contains("fac_lg")) r.set("fac_lg", "ENT");
        if (!more.contains("fac_clt")) r.set("fac_clt", "CLT001");
        // tri_datf holds the date as yyyymmdd, the same form as the period limits.
        r.set("tri_datf", date);
        into.insert("strface", r);
    }
    static void addLine(db::Database& into, const QString& no, const QString& lg,
                        const QVariantMap& more = {}) {
        db::Record r = fields(more);
        r.set("fac_aa", "2024");
        r.set("fac_no", no);
        r.set("fac_lg", lg);
        // A line gets quantity 1 and article ART unless more supplies them, so each line finds the
        // seeded article.
        if (!more.contains("fac_qte")) r.set("fac_qte", 1);
        if (!more.contains("fac_ref")) r.set("fac_ref", "ART");
        into.insert("strfacl", r);
    }

    int rebuild(const RebuildOptions& options = {},
                const StatisticsPeriod& period = {"20240101", "20241231"}) {
        // Uses one tracked source, the dossier's vente.mdb. The tests compare the returned count
        // with the number of lines kept.
        return rebuildStatistics(tri_, mainPath(), {{dossier_.dataFolder(), salesPath(), true}},
                                 period, options);
    }
    // rowid order is insertion order, so rows follow the sources and invoices as they were
    // written.
    QVector<db::Record> statd() { return tri_.select("SELECT * FROM statd ORDER BY rowid"); }

    TestDossier dossier_;
    db::Database main_;
    db::Database sales_;
    db::Database tri_;
};

RebuildOptions forInstallation(const QString& inst, const PurchaseChoice& choice = {}) {
    // Shorthand for the options of installation inst with a purchase choice.
    return statisticsOptions(inst, choice);
}

// One line per case, computed on its own; the amounts as the statistics table stores them.
TEST_F(StatisticsRebuild, ComputesEachLinesAmounts) {
    // Setting pan alone selects PAN prices, and the second flag alone the article's average price.
    // The third flag alone keeps the line price and falls back on PAN when that price is 0.
    const PurchaseChoice pan{true, false, false};
    const PurchaseChoice deliveryThenPan{false, false, true};
    const PurchaseChoice average{false, true, false};
    // margin is net - purchase, and the percentage is margin / net x 100, so the credit note gives
    // -40 / -100 x 100 = 40.
    const struct {
        const char* name;
        // Purchase is the unit cost rounded to the installation's decimals, then multiplied by the
        // quantity. KD gives 2.3456 -> 2.346, and 2.346 x 3 = 7.038; the plain rule gives 0.335 ->
        // 0.34, and halves round up, 1.005 -> 1.01.
        QVariantMap line;
        // A header discount fac_rem of 10 turns net 200 into 180, while gross and purchase stay as
        // on the line, so margin 90 is 50 % of 180.
        QVariantMap header;
        // Options choose the purchase basis. PAN gives 12.5 x 2 = 25.00 from PAN1's first row and
        // 0 for an article without a PAN row, and the average price gives 7.25 x 2 = 14.50. The
        // line price with PAN when 0 keeps 5 x 2 = 10.00, and KA keeps its line price 20 whatever
        // the choice.
        RebuildOptions options;
        // Gross is price x quantity, divided by 1 + rate / 100 unless the tariff is an upper-case
        // H. This gives 2 x 119.60 / 1.196 = 200.00 at the default rate for code 9, and 3 x 10 /
        // 1.055 = 28.44 at code 1's first rate. Tariff H gives 3 x 10 = 30.00, while h gives 10.55
        // / 1.055 = 10.00.
        double net, brut, achat, marge, pourc;
    } cases[] = {
        {"credit note",
         {{"fac_qte", -1},
          {"fac_ht", -100.0},
          {"fac_px", 100.0},
          {"fac_pa", 60.0},
          {"fac_tar", "H"}},
         {},
         {},
         -100.00,
         -100.00,
         -60.00,
         -40.00,
         40.00},
        {"prices with VAT, code without rate",
         {{"fac_qte", 2}, {"fac_ht", 200.0}, {"fac_px", 119.60}, {"fac_tva", "9"}},
         {},
         {},
         200.00,
         200.00,
         0,
         200.00,
         100.00},
        {"prices with VAT at 5.5, first rate row only",
         {{"fac_qte", 3}, {"fac_ht", 28.44}, {"fac_px", 10.0}, {"fac_tva", "1"}},
         {},
         {},
         28.44,
         28.44,
         0,
         28.44,
         100.00},
        {"global discount",
         {{"fac_ht", 200.0}, {"fac_px", 200.0}, {"fac_tar", "H"}, {"fac_pa", 90.0}},
         {{"fac_rem", 10.0}},
         {},
         180.00,
         200.00,
         90.00,
         90.00,
         50.00},
        {"tariff H without VAT look-up",
         {{"fac_qte", 3}, {"fac_ht", 30.0}, {"fac_px", 10.0}, {"fac_tar", "H"}, {"fac_tva", "1"}},
         {},
         {},
         30.00,
         30.00,
         0,
         30.00,
         100.00},
        {"lower-case h is a price with VAT",
         {{"fac_qte", 1}, {"fac_ht", 10.0}, {"fac_px", 10.55}, {"fac_tar", "h"}, {"fac_tva", "1"}},
         {},
         {},
         10.00,
         10.00,
         0,
         10.00,
         100.00},
        {"price 0 with VAT",
         {{"fac_qte", 2}, {"fac_px", 0.0}, {"fac_ht", 5.0}},
         {},
         {},
         5.00,
         0,
         0,
         5.00,
         100.00},
        {"KD three decimals",
         {{"fac_qte", 3}, {"fac_ht", 10.0}, {"fac_px", 10.0}, {"fac_tar", "H"}, {"fac_pa", 2.3456}},
         {},
         forInstallation("KD"),
         10.00,
         30.00,
         7.038,
         2.962,
         29.62},
        {"KF PAN prices, reference without one",
         {{"fac_qte", 2}, {"fac_ht", 50.0}, {"fac_px", 25.0}, {"fac_tar", "H"}, {"fac_pa", 8.0}},
         {},
         forInstallation("KF", pan),
         50.00,
         50.00,
         0,
         50.00,
         100.00},
        {"KF PAN prices, the first PAN row",
         {{"fac_qte", 2},
          {"fac_ht", 50.0},
          {"fac_px", 25.0},
          {"fac_tar", "H"},
          {"fac_pa", 8.0},
          {"fac_ref", "PAN1"}},
         {},
         forInstallation("KF", pan),
         50.00,
         50.00,
         25.00,
         25.00,
         50.00},
        {"KF delivery price 0 replaced by the PAN price",
         {{"fac_qte", 2},
          {"fac_ht", 50.0},
          {"fac_px", 25.0},
          {"fac_tar", "H"},
          {"fac_pa", 0.0},
          {"fac_ref", "PAN1"}},
         {},
         forInstallation("KF", deliveryThenPan),
         50.00,
         50.00,
         25.00,
         25.00,
         50.00},
        {"KF delivery price kept when not 0",
         {{"fac_qte", 2},
          {"fac_ht", 50.0},
          {"fac_px", 25.0},
          {"fac_tar", "H"},
          {"fac_pa", 5.0},
          {"fac_ref", "PAN1"}},
         {},
         forInstallation("KF", deliveryThenPan),
         50.00,
         50.00,
         10.00,
         40.00,
         80.00},
        {"KF average price of the first article row",
         {{"fac_qte", 2}, {"fac_ht", 50.0}, {"fac_px", 25.0}, {"fac_tar", "H"}, {"fac_pa", 1.0}},
         {},
         forInstallation("KF", average),
         50.00,
         50.00,
         14.50,
         35.50,
         71.00},
        {"KA ignores the purchase choice",
         {{"fac_qte", 1}, {"fac_ht", 50.0}, {"fac_px", 50.0}, {"fac_tar", "H"}, {"fac_pa", 20.0}},
         {},
         forInstallation("KA", pan),
         50.00,
         50.00,
         20.00,
         30.00,
         60.00},
        {"Null amounts count 0", {{"fac_qte", 1}, {"fac_tar", "H"}}, {}, {}, 0, 0, 0, 0, 0},
        {"rounding of halves",
         {{"fac_qte", 1},
          {"fac_ht", 1.005},
          {"fac_px", 1.005},
          {"fac_tar", "H"},
          {"fac_pa", 0.335}},
         {},
         {},
         1.01,
         1.01,
         0.34,
         0.67,
         66.34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied, so the rebuild sees only this case's one invoice line.
        sales_.exec("DELETE FROM strface");
        sales_.exec("DELETE FROM strfacl");
        addHeader(sales_, "000001", c.header);
        addLine(sales_, "000001", "001", c.line);
        // statd is filled anew by each rebuild, so value(0) is this case's row.
        ASSERT_EQ(rebuild(c.options), 1);
        const db::Record r = statd().value(0);
        // Null amounts count as 0, and a net of 0 gives a percentage of 0 instead of a division.
        EXPECT_DOUBLE_EQ(r.number("sta_net"), c.net);
        EXPECT_DOUBLE_EQ(r.number("sta_brut"), c.brut);
        EXPECT_DOUBLE_EQ(r.number("sta_achat"), c.achat);
        EXPECT_DOUBLE_EQ(r.number("sta_marge"), c.marge);
        EXPECT_DOUBLE_EQ(r.number("sta_pourc"), c.pourc);
    }
}

TEST_F(StatisticsRebuild, DefaultVatRateIsThePricingModulesFixedOne) {
    // The statistics' default rate must equal what the pricing module returns for code 9, which
    // has no strparfac row, under the VAT-charged regime in 2024 with the Always196 default.
    EXPECT_EQ(kStatisticsDefaultVatRate, sales::lineVatRate(main_, "9", sales::kVatChargedRegime,
                                                            2024, sales::VatDefault::Always196));
}

TEST_F(StatisticsRebuild, CopiesFieldsAndFillsDefaultsForWhatIsMissing) {
    // The first invoice names a representative, a currency, and a line with a serial, a label and
    // an account. The second invoice names an unknown client and an unknown article.
    addHeader(sales_, "000001", {{"fac_rep", "R01"}, {"fac_rem", 0.0}, {"fac_mon", "EUR"}});
    addLine(sales_, "000001", "001",
            {{"fac_imm", "12345678"}, {"fac_li1", "TIGE"}, {"fac_imp", "706000000"}});
    // No article, no client, Null account, Null representative, Null label.
    addHeader(sales_, "000002", {{"fac_clt", "NOBODY"}});
    addLine(sales_, "000002", "001", {{"fac_ref", "GONE"}});
    ASSERT_EQ(rebuild(), 2);
    const QVector<db::Record> rows = statd();
    const db::Record& known = rows[0];
    EXPECT_EQ(known.text("sta_imm"), "12345678");
    EXPECT_EQ(known.text("sta_li1"), "TIGE");
    EXPECT_EQ(known.text("sta_imp"), "706000000");
    EXPECT_EQ(known.text("sta_rep"), "R01");
    EXPECT_EQ(known.text("sta_datf"), "20240315");
    EXPECT_EQ(known.text("sta_fam"), "F01");  // the first ART row, not the second
    EXPECT_EQ(known.text("sta_fou"), "000123");
    EXPECT_EQ(known.text("sta_crp"), "C01");
    EXPECT_EQ(known.text("sta_cdf"), "002");
    EXPECT_EQ(known.text("sta_nom"), "CLINIQUE NORD");
    // sta_cp and sta_vil come from the client's clt_l5 "59000 LILLE", and sta_cdf comes from its
    // clt_fam.
    EXPECT_EQ(known.text("sta_cp"), "59000");
    EXPECT_EQ(known.text("sta_vil"), "LILLE");
    EXPECT_TRUE(known.value("sta_regf").isNull());  // written for KF, KB, KJ, KD only

    // Fields found neither on the line nor by the look-ups leave the label Null. Codes are filled
    // with zeros to their width: nine for the account, six for the supplier, five for the
    // postcode, and three for the others.
    const db::Record& missing = rows[1];
    EXPECT_TRUE(missing.value("sta_li1").isNull());
    EXPECT_EQ(missing.text("sta_imp"), "000000000");
    EXPECT_EQ(missing.text("sta_rep"), "000");
    EXPECT_EQ(missing.text("sta_fam"), "000");
    EXPECT_EQ(missing.text("sta_fou"), "000000");
    EXPECT_EQ(missing.text("sta_crp"), "000");
    EXPECT_EQ(missing.text("sta_cdf"), "000");
    // The name is written as an empty text, not as Null.
    EXPECT_FALSE(missing.value("sta_nom").isNull());
    EXPECT_EQ(missing.text("sta_nom"), "");
    EXPECT_EQ(missing.text("sta_cp"), "00000");
    EXPECT_EQ(missing.text("sta_vil"), "");
    // Both rows carry "EUR" in sta_mac, the second although its header sets no fac_mon. sta_nbl
    // repeats the document number.
    for (const db::Record& r : rows) {
        EXPECT_EQ(r.text("sta_mac"), "EUR");
        EXPECT_EQ(r.text("sta_nbl"), r.text("sta_no"));
    }
}

TEST_F(StatisticsRebuild, SplitsAddressLineFiveIntoPostcodeAndTown) {
    // The postcode is the first five characters of clt_l5, and the town is what follows from the
    // seventh. "75001PARIS" loses its P, "750012" keeps 75001 with no town, a shorter text is kept
    // whole, and Null gives 00000.
    const struct {
        QVariant l5;
        const char* cp;
        const char* town;
    } cases[] = {
        {"75001 PARIS", "75001", "PARIS"},
        {"75001PARIS", "75001", "ARIS"},
        {"7500", "7500", ""},
        {"750012", "75001", ""},
        {"", "", ""},
        {QVariant(), "00000", ""},
        {"13090 AIX-EN-PROVENCE", "13090", "AIX-EN-PROVENCE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.l5.toString().toStdString());
        // Each case changes CLT001's address and rebuilds from one fresh invoice.
        main_.exec("UPDATE strclient SET clt_l5 = ? WHERE clt_cod = 'CLT001'", {c.l5});
        sales_.exec("DELETE FROM strface");
        sales_.exec("DELETE FROM strfacl");
        addHeader(sales_, "000001");
        addLine(sales_, "000001", "001");
        ASSERT_EQ(rebuild(), 1);
        const db::Record r = statd().value(0);
        EXPECT_EQ(r.text("sta_cp"), c.cp);
        EXPECT_EQ(r.text("sta_vil"), c.town);
    }
}

TEST_F(StatisticsRebuild, GroupsFamiliesForTheInstallationsThatAskIt) {
    // Grouping reads strparam rows of kind "A" whose num_par is the family. F01 has G01 and then
    // G99, and only the first counts; the "B" row for 000 is of another kind.
    main_.insert("strparam", fields({{"cod_par", "A"}, {"num_par", "F01"}, {"fam_dep", "G01"}}));
    main_.insert("strparam", fields({{"cod_par", "A"}, {"num_par", "F01"}, {"fam_dep", "G99"}}));
    main_.insert("strparam", fields({{"cod_par", "B"}, {"num_par", "000"}, {"fam_dep", "XXX"}}));
    addHeader(sales_, "000001");
    addLine(sales_, "000001", "001");                         // family F01
    addLine(sales_, "000001", "002", {{"fac_ref", "GONE"}});  // family 000: no "A" row
    // KB asks for grouping: F01 gives G01, and family 000, with no "A" row, gives an empty,
    // non-Null sta_regf.
    ASSERT_EQ(rebuild(forInstallation("KB")), 2);
    QVector<db::Record> rows = statd();
    EXPECT_EQ(rows[0].text("sta_regf"), "G01");
    EXPECT_FALSE(rows[1].value("sta_regf").isNull());
    EXPECT_EQ(rows[1].text("sta_regf"), "");

    // The family "000" row, with a Null grouping, is written as it is.
    main_.insert("strparam", fields({{"cod_par", "A"}, {"num_par", "000"}}));
    // KJ also groups. It finds the new row and copies its Null fam_dep as Null.
    ASSERT_EQ(rebuild(forInstallation("KJ")), 2);
    EXPECT_TRUE(statd()[1].value("sta_regf").isNull());
}

TEST_F(StatisticsRebuild, TakesTheLinesOfThePeriodsInvoicesAndCreditNotesOnly) {
    // Both limits are inclusive: 20240101 and 20240131 fall within the period, while 20231231 and
    // 20240201 do not.
    addHeader(sales_, "000001", {}, "20240101");  // first day
    addLine(sales_, "000001", "000");             // placeholder
    addLine(sales_, "000001", "001", {{"fac_li1", "first day"}});
    // Lines with quantity 0 or Null are left out, and the line after them is still read.
    addLine(sales_, "000001", "002", {{"fac_qte", 0}});
    addLine(sales_, "000001", "003", {{"fac_qte", QVariant()}});
    addLine(sales_, "000001", "004", {{"fac_li1", "after a line without quantity"}});
    // A second header row of invoice 000001, with fac_lg F01, adds no statd row of its own.
    addHeader(sales_, "000001", {{"fac_lg", "F01"}}, "20240101");  // an integrated note's row
    addHeader(sales_, "000003", {}, "20240131");                   // last day
    addLine(sales_, "000003", "001", {{"fac_li1", "last day"}});
    addHeader(sales_, "000002", {}, "20240201");  // after the period
    addLine(sales_, "000002", "001", {{"fac_li1", "outside"}});
    addHeader(sales_, "000004", {}, "20231231");  // before it
    addLine(sales_, "000004", "001", {{"fac_li1", "outside"}});

    // Three rows result: the two kept lines of 000001 and the one line of 000003.
    ASSERT_EQ(rebuild({}, {"20240101", "20240131"}), 3);
    QStringList labels;
    for (const db::Record& r : statd()) labels << r.text("sta_li1");
    EXPECT_EQ(labels, QStringList({"first day", "after a line without quantity", "last day"}));
}

TEST_F(StatisticsRebuild, EachSourceAddsItsRowsInTheOrderGiven) {
    // 000002 is written first, yet within a source the rows come out by invoice number.
    addHeader(sales_, "000002");
    addLine(sales_, "000002", "001", {{"fac_li1", "vente 2"}});
    addHeader(sales_, "000001");
    addLine(sales_, "000001", "001", {{"fac_li1", "vente 1"}});
    // Another folder numbering its documents on its own, and the non-tracked invoices read
    // with the plain rule whatever the options.
    QDir().mkpath(dossier_.root() + "/autre");
    const QString otherFolder = dossier_.root() + "/autre/";
    // The other folder holds a copy of the sales database with both invoices, so their two rows
    // repeat after the first source's rows.
    QFile::copy(salesPath(), otherFolder + "vente.mdb");
    {
        // The block ends veldanor's handle before the rebuild reads the file.
        db::Database veldanor = dossier_.open("veldanor.mdb");
        addHeader(veldanor, "000001");
        addLine(veldanor, "000001", "001",
                {{"fac_li1", "non suivi"}, {"fac_pa", 2.3456}, {"fac_ht", 10.0}});
    }
    // The third source's false flag reads it with the plain rule. KD's options therefore give
    // purchase 2.3456 -> 2.35 there, and no grouping.
    const QVector<StatisticsSource> sources = {
        {dossier_.dataFolder(), salesPath(), true},
        {otherFolder, otherFolder + "vente.mdb", true},
        {dossier_.dataFolder(), dossier_.dataFolder() + "veldanor.mdb", false},
    };
    ASSERT_EQ(rebuildStatistics(tri_, mainPath(), sources, {"20240101", "20241231"},
                                forInstallation("KD")),
              5);
    QStringList labels;
    for (const db::Record& r : statd()) labels << r.text("sta_no") + " " + r.text("sta_li1");
    EXPECT_EQ(labels, QStringList({"000001 vente 1", "000002 vente 2", "000001 vente 1",
                                   "000002 vente 2", "000001 non suivi"}));
    const db::Record plain = statd().last();
    EXPECT_DOUBLE_EQ(plain.number("sta_achat"), 2.35);  // two decimals, not KD's three
    EXPECT_TRUE(plain.value("sta_regf").isNull());
}

TEST_F(StatisticsRebuild, AFailingSourceLeavesThePreviousRows) {
    addHeader(sales_, "000001");
    addLine(sales_, "000001", "001");
    addLine(sales_, "000001", "002");
    // A good rebuild writes two rows, which a failing rebuild must leave in place.
    ASSERT_EQ(rebuild(), 2);

    const QString missingFolder = dossier_.root() + "/absent/";
    const QString notADatabase = dossier_.root() + "/casse/";
    QDir().mkpath(notADatabase);
    {
        QFile f(notADatabase + "vente.mdb");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' make a file that is not a database.
        f.write(QByteArray(4096, 'x'));
    }
    const QString noTables = dossier_.root() + "/vide/";
    QDir().mkpath(noTables);
    // This database has one unrelated table and no document tables.
    db::Database::openOrCreate(noTables + "vente.mdb").exec("CREATE TABLE autre (x)");

    const struct {
        const char* name;
        StatisticsSource failing;
        QString inMessage;
    } cases[] = {
        {"missing folder", {missingFolder, missingFolder + "vente.mdb", true}, missingFolder},
        {"missing database",
         {dossier_.dataFolder(), dossier_.dataFolder() + "absent.mdb", true},
         "absent.mdb"},
        {"not a database", {notADatabase, notADatabase + "vente.mdb", true}, ""},
        {"no document tables", {noTables, noTables + "vente.mdb", true}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The good source first: its rows are written, then undone with the failure.
        const QVector<StatisticsSource> sources = {{dossier_.dataFolder(), salesPath(), true},
                                                   c.failing};
        // The failure must come as a thrown db::DbError; a normal return fails the test.
        try {
            rebuildStatistics(tri_, mainPath(), sources, {"20240101", "20241231"});
            ADD_FAILURE() << "no failure";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.text().contains(c.inMessage)) << e.text().toStdString();
            EXPECT_FALSE(e.text().isEmpty());
        }
        // statd still holds two rows, the count before the failed rebuild.
        EXPECT_EQ(statd().size(), 2);
        // Nothing stays attached or open: the next rebuild runs.
        EXPECT_EQ(rebuild(), 2);
    }
}

TEST(StatisticsOptions, FollowTheInstallation) {
    // With the first flag set, KD and KF use PanPrice with no fallback, even when the other two
    // flags are set. For KF, the average flag gives AveragePrice, with panWhenZero when the third
    // flag is also set. KA, KE, KB and KJ keep the line price whatever the choice.
    const PurchaseChoice pan{true, true, true};
    const PurchaseChoice averageThenPan{false, true, true};
    const struct {
        const char* inst;
        PurchaseChoice choice;
        PurchaseBasis basis;
        bool panWhenZero;
        int decimals;
        // KB, KJ, KD and KF group families, and KD alone keeps three purchase decimals.
        bool grouping;
    } cases[] = {
        {"KA", pan, PurchaseBasis::LinePrice, false, 2, false},
        {"KE", {}, PurchaseBasis::LinePrice, false, 2, false},
        {"KB", pan, PurchaseBasis::LinePrice, false, 2, true},
        {"KJ", {}, PurchaseBasis::LinePrice, false, 2, true},
        {"KD", {}, PurchaseBasis::LinePrice, false, 3, true},
        {"KD", pan, PurchaseBasis::PanPrice, false, 3, true},
        {"KF", averageThenPan, PurchaseBasis::AveragePrice, true, 2, true},
        {"KF", pan, PurchaseBasis::PanPrice, false, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inst);
        const RebuildOptions o = statisticsOptions(c.inst, c.choice);
        EXPECT_EQ(o.basis, c.basis);
        EXPECT_EQ(o.panWhenZero, c.panWhenZero);
        EXPECT_EQ(o.purchaseDecimals, c.decimals);
        EXPECT_EQ(o.familyGrouping, c.grouping);
    }
    // The commissions' rule: no options at all.
    const RebuildOptions plain;
    EXPECT_EQ(plain.basis, PurchaseBasis::LinePrice);
    EXPECT_FALSE(plain.panWhenZero || plain.familyGrouping);
    EXPECT_EQ(plain.purchaseDecimals, 2);
}

}  // namespace
}  // namespace borvex::reports
