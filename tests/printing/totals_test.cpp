// Totals of a printed document: the computation rules, and the totals stored in the "ENT" row
// by a priced print, against figures worked out by hand.
#include "printing/totals.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "documents.h"
#include "platform/text/codes.h"

namespace borvex::printing {
namespace {

using testing::PrintingFixture;

// Each case is traced through vatAmount. 44.1 × 5.5 % = 2.4255 gives 2.42, where rounding to the
// nearest cent would give 2.43. 17.64 × 2.1 % = 0.37044 gives 0.37. -12.345 at 100 % gives -12.34,
// so a negative amount is cut towards zero and not floored.
TEST(VatCut, CreditNotesGetTheOppositeOfTheInvoiceVat) {
    // Cut to the cent towards zero, so that -33.33 gives -1.83 as 33.33 gives 1.83.
    const struct {
        // The base amount, the rate in percent (5.5 means 5.5 %) and the VAT expected after the
        // cut.
        double base, rate, vat;
    } cases[] = {
        {33.33, 5.5, 1.83}, {-33.33, 5.5, -1.83}, {900, 20, 180},
        {-900, 20, -180},   {44.1, 5.5, 2.42},    {1719.9, 20, 343.98},
        {17.64, 2.1, 0.37}, {0.29, 100, 0.29},    {-12.345, 100, -12.34},
    };
    // EXPECT_DOUBLE_EQ leaves only a few units of last-place error, so the cut must land on the
    // cent value itself. The base is streamed out to tell the failing case apart.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(vatAmount(c.base, c.rate), c.vat) << c.base;
}

// Each case feeds computeTotals one input and checks the totals against figures worked out by
// hand. The amounts that go through a rate are compared to within 1e-9; the plain sums are
// compared exactly.
TEST(ComputeTotals, RulesByCase) {
    struct Case {
        const char* what;
        TotalsInput in;
        double totHt, discount, vat2, ttc2, totTtc, net;
    };
    // Puts every line sum under VAT code 2, which the rates table makes 20 %; the other codes stay
    // at zero. rem is the discount percent and esc the early-payment percent.
    auto input = [](double ht2, double ttc2, double rem, double esc) {
        TotalsInput in;
        in.sums.ht[2] = ht2;
        in.sums.ttc[2] = ttc2;
        in.rates = {0, 5.5, 20, 2.1};
        in.rem = rem;
        in.esc = esc;
        in.currency = "EUR";
        return in;
    };
    // 100 excl. VAT and 120 incl. VAT, plus carriage 10, exempt carriage 4 and an advance of 50.
    // The carriage at 20 % gives 12, so the total is 120 + 12 + 4 = 136, and the net to pay is 136
    // - 50 = 86.
    TotalsInput carriage = input(100, 120, 0, 0);
    carriage.port = 10;
    carriage.exo = 4;
    carriage.acpt = 50;
    // Discount 10 %: 1000 loses 100, so the base is 900, the VAT 180 and the TTC 1080. Adding 2 %
    // early payment makes the base 882, the VAT 176.4 and the TTC 1058.4. totHt always stays the
    // undiscounted sum.
    const Case cases[] = {
        // Without discount each code's VAT is its lines' VAT: TTC sum less the rounded base.
        {"no discount", input(100.004, 120.01, 0, 0), 100, 0, 20.01, 120.01, 120.01, 120.01},
        {"discount 10 %", input(1000, 1200, 10, 0), 1000, 100, 180, 1080, 1080, 1080},
        {"discount then early payment", input(1000, 1200, 10, 2), 1000, 100, 176.4, 1058.4, 1058.4,
         1058.4},
        {"carriage, exempt carriage, advance", carriage, 100, 0, 20, 120, 136, 86},
        {"credit note with discount", input(-1000, -1200, 10, 0), -1000, -100, -180, -1080, -1080,
         -1080},
    };
    // SCOPED_TRACE tags every failure with the case name, so one loop covers all the rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Totals t = computeTotals(c.in);
        EXPECT_DOUBLE_EQ(t.totHt, c.totHt);
        EXPECT_DOUBLE_EQ(t.discount, c.discount);
        EXPECT_NEAR(t.vat[2], c.vat2, 1e-9);
        EXPECT_NEAR(t.ttc[2], c.ttc2, 1e-9);
        EXPECT_NEAR(t.totTtc, c.totTtc, 1e-9);
        EXPECT_NEAR(t.netToPay, c.net, 1e-9);
    }
}

// 2020 less a 10 % discount (202) is 1818. Two percent of 1818 is 36.36, so the early-payment
// discount is taken after the trade discount, not on 2020.
TEST(ComputeTotals, EarlyPaymentDiscountOnTheTotalLessTheDiscount) {
    TotalsInput in;
    in.sums.ht[1] = 2020;
    in.rem = 10;
    in.esc = 2;
    const Totals t = computeTotals(in);
    EXPECT_DOUBLE_EQ(t.discount, 202);
    ASSERT_TRUE(t.earlyDiscount);
    EXPECT_DOUBLE_EQ(*t.earlyDiscount, 36.36);
    // An empty input gives no early-payment discount at all, not a zero one.
    EXPECT_FALSE(computeTotals(TotalsInput{}).earlyDiscount);
}

// The stored rate 655957 is read as 6.55957, as the expected value shows. The TTC 655.957 is first
// rounded to 655.96 and then divided by that rate.
TEST(ComputeTotals, EuroLineOnlyWithAForeignCurrencyAndARate) {
    TotalsInput in;
    in.sums.ht[0] = in.sums.ttc[0] = 655.957;
    in.currency = "FRF";
    in.euroRate = 655957;
    const Totals t = computeTotals(in);
    ASSERT_TRUE(t.euro);
    EXPECT_NEAR(*t.euro, 655.96 / 6.55957, 1e-9);
    // Both values must suppress the euro line instead of producing a figure.
    for (const double rate : {0.0, 1.0}) {  // no division by a zero rate, nor a meaningless one
        in.euroRate = rate;
        EXPECT_FALSE(computeTotals(in).euro) << rate;
    }
    // The rate is set back to a valid one, so only the currency decides these last two checks: a
    // EUR currency or a null currency gives no euro line.
    in.euroRate = 655957;
    in.currency = "EUR";
    EXPECT_FALSE(computeTotals(in).euro);
    in.currency.clear();
    in.currencyNull = true;
    EXPECT_FALSE(computeTotals(in).euro);
}

// Exact comparison: a value counts as whole cents only if roundCents leaves it unchanged bit for
// bit.
bool wholeCents(double x) {
    return text::roundCents(x) == x;
}

// Line sums as VatBuckets adds them up, fractions of a cent of binary noise included.
TotalsInput noisyInput(double rem, double esc, double sign = 1) {
    TotalsInput in;
    in.rates = {0, 5.5, 20, 2.1};
    // Code, excl. VAT and incl. VAT of each line. The sums are built with += in this order, so
    // totals such as 12.87 + 33.35 + 0.1 carry sub-cent binary noise, as real line sums do.
    const struct {
        int code;
        double ht, ttc;
    } lines[] = {{1, 12.87, 13.58}, {1, 33.35, 35.18}, {1, 0.1, 0.11},
                 {2, 11.15, 13.38}, {2, 0.2, 0.24},    {2, 1719.9, 2063.88},
                 {3, 17.07, 17.43}, {3, 0.3, 0.31},    {0, 4.45, 4.45}};
    // Negating each term is exact in floating point. The same order of additions therefore gives
    // sums that are the exact negatives of the invoice's, which the mirror test relies on.
    for (const auto& l : lines) {
        in.sums.ht[l.code] += sign * l.ht;
        in.sums.ttc[l.code] += sign * l.ttc;
    }
    in.rem = rem;
    in.esc = esc;
    // WholeCentsThatAddUp uses the exempt carriage 5 and the advance 100 set here, times the same
    // sign.
    in.port = sign * 12.35;
    in.exo = sign * 5;
    in.acpt = sign * 100;
    in.currency = "EUR";
    return in;
}

// Every figure printed or stored is whole cents; each row's TTC is its base plus its VAT; the
// TTC column with the exempt carriage, less the advance, is the net to pay.
TEST(ComputeTotals, WholeCentsThatAddUp) {
    // Percentages such as 7.5 and 33.33 leave bases with fractions of a cent, which the totals
    // must round.
    const struct {
        double rem, esc;
    } discounts[] = {{0, 0}, {10, 0}, {7.5, 0}, {0, 1.5}, {12.5, 2}, {33.33, 3}};
    for (const auto& d : discounts) {
        for (const double sign : {1.0, -1.0}) {
            SCOPED_TRACE(::testing::Message() << d.rem << " / " << d.esc << " sign " << sign);
            const Totals t = computeTotals(noisyInput(d.rem, d.esc, sign));
            double column = 0;
            // The four VAT codes, 0 to 3. Each row must be whole cents on its own and must also
            // add up: TTC equals the rounded base plus VAT.
            for (int c = 0; c < 4; ++c) {
                EXPECT_TRUE(wholeCents(t.base[c])) << c << " " << t.base[c];
                EXPECT_TRUE(wholeCents(t.vat[c])) << c << " " << t.vat[c];
                EXPECT_TRUE(wholeCents(t.ttc[c])) << c << " " << t.ttc[c];
                EXPECT_EQ(t.ttc[c], text::roundCents(t.base[c] + t.vat[c])) << c;
                column += t.ttc[c];
            }
            // value_or(0) lets a missing early-payment discount pass the whole-cents check.
            for (const double x : {t.totHt, t.discount, t.earlyDiscount.value_or(0), t.portVat,
                                   t.portTtc, t.totTtc, t.netToPay})
                EXPECT_TRUE(wholeCents(x)) << x;
            // The column of the four TTC rows, plus the carriage TTC and the exempt carriage (sign
            // × 5), must be the total. Less the advance (sign × 100), it must be the net to pay,
            // both compared exactly.
            column += t.portTtc;
            EXPECT_EQ(t.totTtc, text::roundCents(column + sign * 5));
            EXPECT_EQ(t.netToPay, text::roundCents(t.totTtc - sign * 100));
        }
    }
}

// Exact equality holds only because the negated input sums are exact and the VAT cut is symmetric
// about zero; a floor would make the credit note's VAT one cent larger.
TEST(ComputeTotals, CreditNoteMirrorsItsInvoice) {
    for (const double rem : {0.0, 10.0, 7.5}) {
        SCOPED_TRACE(rem);
        const Totals invoice = computeTotals(noisyInput(rem, 2));
        const Totals credit = computeTotals(noisyInput(rem, 2, -1));
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(credit.base[c], -invoice.base[c]) << c;
            EXPECT_EQ(credit.vat[c], -invoice.vat[c]) << c;
            EXPECT_EQ(credit.ttc[c], -invoice.ttc[c]) << c;
        }
        EXPECT_EQ(credit.portVat, -invoice.portVat);
        EXPECT_EQ(credit.netToPay, -invoice.netToPay);
    }
}

TEST(ComputeTotals, ReducedBasesRoundedAndTheirVatFromTheExactBase) {
    // 10 %: 33.35 -> 30.015, printed 30.02 with VAT 1.65 (30.015 x 5.5 % = 1.650825), TTC 31.67;
    // 11.15 -> 10.035, printed 10.04 with VAT 2.00 (2.007 cut), TTC 12.04. Net 43.71, not the
    // 43.70 of the unrounded sum.
    TotalsInput in;
    in.rates = {0, 5.5, 20, 2.1};
    in.sums.ht[1] = 33.35;
    in.sums.ht[2] = 11.15;
    in.rem = 10;
    const Totals t = computeTotals(in);
    EXPECT_EQ(t.base[1], 30.02);
    EXPECT_EQ(t.vat[1], 1.65);
    EXPECT_EQ(t.ttc[1], 31.67);
    EXPECT_EQ(t.base[2], 10.04);
    EXPECT_EQ(t.vat[2], 2);
    EXPECT_EQ(t.ttc[2], 12.04);
    // The net is the sum of the two printed TTC rows, 31.67 + 12.04, and not the total of the
    // unrounded bases plus their VAT.
    EXPECT_EQ(t.netToPay, 43.71);
}

// One invoice of 1000 at VAT code 2 with a 10 % discount, printed with prices.
struct StoredCase {
    // Label shown by SCOPED_TRACE.
    const char* what;
    PrintingFixture::Layout layout;
    // Invoice date in dd/mm/yyyy, written to fac_datf; its last four characters also give the year
    // key.
    const char* date;
    // Expected stored fac_tv2 and fac_ttc.
    double vat2, ttc;
};

TEST(StoredTotals, AgainstHandComputedFigures) {
    const StoredCase cases[] = {
        {"2024, standard layout 2", PrintingFixture::Layout::Standard2, "15/03/2024", 180, 1080},
        // Before 2014, code 2 is taken at 19.6 %: 900 x 19.6 % = 176.40.
        {"31/12/2013, standard layout 2", PrintingFixture::Layout::Standard2, "31/12/2013", 176.4,
         1076.4},
        {"01/01/2014, standard layout 2", PrintingFixture::Layout::Standard2, "01/01/2014", 180,
         1080},
        // The other layout keeps the rate of strparfac.
        {"31/12/2013, standard layout 1", PrintingFixture::Layout::Standard1, "31/12/2013", 180,
         1080},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture for each case, so that rows keyed by the same number do not collide.
        PrintingFixture f;
        // "31/12/2013" gives "2013"; the header, the line and the lookup all use this year key.
        const QString year = QString(c.date).right(4);
        f.header("strface", year, "000001", "ENT", {{"fac_rem", 10.0}, {"fac_datf", c.date}});
        // 4 × 250 = 1000 at code 2 and 20 %; after the 10 % discount the base is 900.
        f.line("strfacl", year, "000001", "001",
               PrintingFixture::article("PLQ-10", 4, 250, "2", 20));
        // Checked before the print, so that the non-null value checked afterwards must have been
        // written by the print.
        EXPECT_TRUE(isNull(f.headerRow("strface", year, "000001"), "fac_ttc"));
        f.runLayout(c.layout, "FAC", PrintingFixture::range("000001", "000001"));
        const db::Record h = f.headerRow("strface", year, "000001");
        EXPECT_DOUBLE_EQ(h.number("fac_ht"), 1000);
        // 900 × 20 % = 180, or 176.40 at 19.6 %; each TTC is 900 plus that VAT.
        EXPECT_NEAR(h.number("fac_tv2"), c.vat2, 1e-9);
        EXPECT_NEAR(h.number("fac_ttc"), c.ttc, 1e-9);
        EXPECT_DOUBLE_EQ(h.number("fac_tv1"), 0);
        EXPECT_DOUBLE_EQ(h.number("fac_tv3"), 0);
        EXPECT_DOUBLE_EQ(h.number("fac_tvp"), 0);
        EXPECT_TRUE(isNull(h, "fac_mes"));  // no early-payment discount
    }
}

TEST(StoredTotals, InvoiceWithEveryKindOfLineAndCharge) {
    // Lines: 50.00 at code 1, 450.00 + 1500.00 at code 2, 20.00 at code 3: tot_ht 2020.00.
    // Discount 10 %, early payment 2 %: bases 44.10, 1719.90, 17.64; VAT 2.42, 343.98, 0.37.
    // Carriage 15 at 20 %: VAT 3.00. TTC 46.52 + 2063.88 + 18.01 + 18.00 + exempt 5 = 2151.41.
    for (const auto layout :
         {PrintingFixture::Layout::Standard2, PrintingFixture::Layout::Standard1}) {
        // The same invoice is printed by each layout, and both must store identical totals.
        PrintingFixture f;
        testing::docs::invoiceWithDiscounts(f);
        f.runLayout(layout, "FAC", PrintingFixture::range("000101", "000101"));
        const db::Record h = f.headerRow("strface", "2024", "000101");
        EXPECT_DOUBLE_EQ(h.number("fac_ht"), 2020);
        // Per-code VAT, the carriage VAT and the early-payment discount (fac_mes) as worked out in
        // the comment above.
        EXPECT_NEAR(h.number("fac_tv1"), 2.42, 1e-9);
        EXPECT_NEAR(h.number("fac_tv2"), 343.98, 1e-9);
        EXPECT_NEAR(h.number("fac_tv3"), 0.37, 1e-9);
        EXPECT_NEAR(h.number("fac_tvp"), 3, 1e-9);
        EXPECT_NEAR(h.number("fac_mes"), 36.36, 1e-9);
        EXPECT_NEAR(h.number("fac_ttc"), 2151.41, 1e-9);  // the advance is not deducted
    }
}

// Invoice `number` with a discount `rem`, the three VAT codes, carriage with and without VAT and
// line amounts whose sums carry binary noise; `sign` -1 makes it the matching credit note. With
// 10 %, the reduced bases 30.015, 10.035, 15.363 and 4.005 add up to 63.39 unrounded but are
// printed 31.67, 12.04, 15.68 and 4.01 including VAT.
void discountedInvoice(PrintingFixture& f, const QString& number, double rem, double sign) {
    // Carriage 12.35 is taxed, while 5.00 is exempt. Both take the sign, so a credit note carries
    // negative charges.
    f.header("strface", "2024", number, "ENT",
             {{"fac_rem", rem}, {"fac_port", sign * 12.35}, {"fac_exo", sign * 5.0}});
    // 5 × 6.67 = 33.35 at code 1, 11.15 at code 2, 3 × 5.69 = 17.07 at code 3 and 4.45 at code 0.
    // Only the quantity takes the sign; prices stay positive.
    const struct {
        const char* ref;
        double qte, px;
        const char* code;
        double rate;
    } lines[] = {{"VIS-40", 5, 6.67, "1", 5.5},
                 {"PLQ-10", 1, 11.15, "2", 20},
                 {"GAZ", 3, 5.69, "3", 2.1},
                 {"NOT", 1, 4.45, "0", 0}};
    // Line numbers 001, 002, … as the line key expects.
    int row = 0;
    for (const auto& l : lines)
        f.line("strfacl", "2024", number, QString::number(++row).rightJustified(3, '0'),
               PrintingFixture::article(l.ref, sign * l.qte, l.px, l.code, l.rate));
}

// The totals box of the last page of a recording: its TTC column, exempt carriage, advance and
// net to pay.
struct PrintedBox {
    // Figures read back from the printed text, for checking against each other and against the
    // stored totals.
    double ttcColumn = 0, exo = 0, advance = 0, net = 0;
};
PrintedBox printedBox(const QString& recording) {
    // Matches a recorded text item: x, y, a quoted field, a size, an optional B, and the quoted
    // text, which is captured as the third group.
    static const QRegularExpression item(
        QStringLiteral("^text (-?\\d+) (-?\\d+) \"[^\"]*\" [\\d.]+ (?:B )?\"(.*)\"$"));
    // Keeps the text up to the first space and reads a comma as the decimal point, so "12,04 x"
    // gives 12.04.
    auto number = [](QString t) { return t.section(' ', 0, 0).replace(',', '.').toDouble(); };
    PrintedBox box;
    // -1 means no "Montant TTC" heading has been seen on the current page. Each new page resets
    // it, so items outside a box are skipped.
    double headingY = -1;
    for (const QString& l : recording.split('\n')) {
        if (l.startsWith(QLatin1String("page "))) headingY = -1;
        const auto m = item.match(l);
        if (!m.hasMatch()) continue;
        const int x = m.captured(1).toInt();
        const double y = m.captured(2).toDouble();
        const QString t = m.captured(3);
        // Each heading starts the box afresh, so the box returned is the last one printed.
        if (t == QLatin1String("Montant TTC")) {
            headingY = y;
            box = {};
        } else if (headingY < 0) {
            continue;
        } else if (x == 4800 && y > headingY) {
            box.ttcColumn += number(t);
        } else if (t.startsWith(QLatin1String("Port Exo : "))) {
            // "Port Exo : " is 11 characters long and "Acompte : " is 10, so mid() keeps only the
            // amount.
            box.exo = number(t.mid(11));
        } else if (t.startsWith(QLatin1String("Acompte : "))) {
            box.advance = number(t.mid(10));
        } else if (x == 7600) {
            box.net = number(t);
        }
    }
    return box;
}

TEST(StoredTotals, WholeCentsAndABoxThatAddsUp) {
    for (const auto layout :
         {PrintingFixture::Layout::Standard2, PrintingFixture::Layout::Standard1}) {
        PrintingFixture f;
        testing::docs::invoiceWithDiscounts(f);
        testing::docs::creditNote(f);
        // Invoices 000110 and 000112 with their matching credit notes 000111 and 000113, with and
        // without a 10 % discount.
        discountedInvoice(f, "000110", 10, 1);
        discountedInvoice(f, "000111", 10, -1);
        discountedInvoice(f, "000112", 0, 1);
        discountedInvoice(f, "000113", 0, -1);
        for (const char* number : {"000101", "000102", "000110", "000111", "000112", "000113"}) {
            SCOPED_TRACE(::testing::Message()
                         << number << (layout == PrintingFixture::Layout::Standard2 ? " 2" : " 1"));
            const QString recording =
                f.runLayout(layout, "FAC", PrintingFixture::range(number, number));
            const db::Record h = f.headerRow("strface", "2024", number);
            for (const char* field :
                 {"fac_ht", "fac_tv1", "fac_tv2", "fac_tv3", "fac_tvp", "fac_mes", "fac_ttc"})
                EXPECT_TRUE(wholeCents(h.number(field))) << field << " " << h.number(field);
            const PrintedBox box = printedBox(recording);
            // A zero net would mean the box was not found, and the all-zero equalities below would
            // then pass without checking anything.
            EXPECT_NE(box.net, 0);
            // The printed box must add up to the cent, and the stored fac_ttc excludes the
            // advance, which only the net deducts.
            EXPECT_EQ(text::roundCents(box.ttcColumn + box.exo - box.advance), box.net);
            EXPECT_EQ(text::roundCents(h.number("fac_ttc") - box.advance), box.net);
        }
        // Every stored total except fac_mes must be the exact negative of the invoice's.
        for (const auto& [invoiceNo, creditNo] :
             {std::pair{"000110", "000111"}, std::pair{"000112", "000113"}}) {
            const db::Record invoice = f.headerRow("strface", "2024", invoiceNo);
            const db::Record credit = f.headerRow("strface", "2024", creditNo);
            for (const char* field :
                 {"fac_ht", "fac_tv1", "fac_tv2", "fac_tv3", "fac_tvp", "fac_ttc"})
                EXPECT_EQ(credit.number(field), -invoice.number(field)) << invoiceNo << field;
        }
    }
}

TEST(StoredTotals, CreditNoteVatIsTheOppositeOfTheInvoice) {
    // -33.33 at 5.5 % with a 10 % discount: base -29.997, VAT -1.64 (as +29.997 gives 1.64).
    PrintingFixture f;
    testing::docs::creditNote(f);
    // 3 × 11.11 = 33.33 at code 1; with the 10 % discount the base is 29.997, and 5.5 % of it is
    // 1.649835, cut to 1.64.
    f.header("strface", "2024", "000103", "ENT", {{"fac_rem", 10.0}});
    f.line("strfacl", "2024", "000103", "001",
           PrintingFixture::article("VIS-35", 3, 11.11, "1", 5.5));
    // One run over the range 000102 to 000103 prints and stores both documents.
    f.runLayout(PrintingFixture::Layout::Standard2, "FAC",
                PrintingFixture::range("000102", "000103"));
    EXPECT_NEAR(f.headerRow("strface", "2024", "000102").number("fac_tv1"), -1.64, 1e-9);
    EXPECT_NEAR(f.headerRow("strface", "2024", "000103").number("fac_tv1"), 1.64, 1e-9);
    EXPECT_NEAR(f.headerRow("strface", "2024", "000102").number("fac_tv2"), -270, 1e-9);
}

TEST(StoredTotals, UnpricedPrintStoresNothing) {
    PrintingFixture f;
    testing::docs::deliveryNote(f);
    // One delivery copy and no ordinary copy, first unpriced and then priced, with the same
    // options.
    printing::RunOptions o = PrintingFixture::range("000201", "000201");
    o.valued = kNotValued;
    o.deliveryCopies = 1;
    o.ordinaryCopies = 0;
    f.runLayout(PrintingFixture::Layout::Standard2, "LIV", o);
    // An unpriced print leaves fac_ttc null; the same print priced writes it.
    EXPECT_TRUE(isNull(f.headerRow("strlive", "2024", "000201"), "fac_ttc"));
    o.valued = kValued;
    f.runLayout(PrintingFixture::Layout::Standard2, "LIV", o);
    EXPECT_FALSE(isNull(f.headerRow("strlive", "2024", "000201"), "fac_ttc"));
}

TEST(StoredTotals, NullAmountsAndZeroEuroRateDoNotStopThePrint) {
    PrintingFixture f;
    // A USD invoice whose euro rate, discount and carriage are null.
    f.header("strface", "2024", "000001", "ENT",
             {{"fac_mon", "USD"},
              {"fac_eur", QVariant()},
              {"fac_rem", QVariant()},
              {"fac_port", QVariant()}});
    f.line("strfacl", "2024", "000001", "001",
           PrintingFixture::article("A", 1, 10, "1", 5.5, {{"fac_ttc", QVariant()}}));
    // A second line with every amount null, which counts as 0.
    f.line("strfacl", "2024", "000001", "002",
           {{"fac_ref", "B"},
            {"fac_imm", "24030001"},
            {"fac_qte", QVariant()},
            {"fac_ht", QVariant()},
            {"fac_ttc", QVariant()},
            {"fac_px", QVariant()}});
    // Another USD invoice with a zero euro rate.
    f.header("strface", "2024", "000002", "ENT", {{"fac_mon", "USD"}, {"fac_eur", 0.0}});
    f.line("strfacl", "2024", "000002", "001", PrintingFixture::article("A", 1, 10, "1", 5.5));
    const QString text = f.runLayout(PrintingFixture::Layout::Standard1, "FAC",
                                     PrintingFixture::range("000001", "000002"));
    // No euro conversion line ("Soit :") is printed for a null or a zero rate.
    EXPECT_FALSE(text.contains("Soit :"));
    // Line 001 counts 10.00 excl. VAT and Null incl. VAT: its VAT is -10.00; line 002 counts 0.
    const db::Record h1 = f.headerRow("strface", "2024", "000001");
    EXPECT_DOUBLE_EQ(h1.number("fac_ht"), 10);
    EXPECT_DOUBLE_EQ(h1.number("fac_ttc"), 0);
    // 10 at 5.5 % gives 0.55 of VAT, so the TTC is 10.55.
    EXPECT_DOUBLE_EQ(f.headerRow("strface", "2024", "000002").number("fac_ttc"), 10.55);
}

}  // namespace
}  // namespace borvex::printing
