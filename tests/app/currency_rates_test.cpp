// The rate of a currency as the install step writes it (units of the currency for one euro),
// the rate a document stores (that number x 100000) and the euro equivalent its print shows
// (the net to pay divided by the stored rate / 100000) agree.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/install.h"
#include "printing/totals.h"
#include "sales/document_writer.h"

namespace borvex {
namespace {

TEST(CurrencyRates, InstalledRateStoredAndPrintedAlike) {
    QTemporaryDir tmp;
    data::InitOptions o;
    o.dataFolder = tmp.path() + "/data";
    o.workFolder = tmp.path() + "/work";
    o.currencies << data::Currency{"USD", "Dollar US", 1.08};
    data::initDossier(o);
    db::Database main = db::Database::open(tmp.path() + "/data/", "borvex.mdb");
    EXPECT_EQ(sales::euroRate(main, "EUR"), 100000.0);
    EXPECT_EQ(sales::euroRate(main, "USD"), 108000.0);

    printing::TotalsInput in;
    in.sums.add(db::Record({"fac_tva", "fac_ht", "fac_ttc"}, {"0", 108.0, 108.0}));
    in.currency = "USD";
    in.euroRate = *sales::euroRate(main, "USD");
    const printing::Totals usd = printing::computeTotals(in);
    EXPECT_DOUBLE_EQ(usd.netToPay, 108.0);
    ASSERT_TRUE(usd.euro.has_value());
    EXPECT_NEAR(*usd.euro, 100.0, 1e-9);

    in.currency = "EUR";
    in.euroRate = *sales::euroRate(main, "EUR");
    EXPECT_FALSE(printing::computeTotals(in).euro.has_value());  // no "Soit" line in euros
}

}  // namespace
}  // namespace borvex
