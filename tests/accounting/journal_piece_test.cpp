/*
 * Checks buildPiece, which turns a document header, the client's accounts and the revenue lines
 * into one numbered piece of journal entries. The order is the client line, then discount, VAT,
 * carriage and carriage VAT, then revenue grouped by account. It also sets an outcome: Balanced;
 * Rounded when a gap under one euro is closed by an extra entry; Unbalanced from one euro; and
 * NoRate when a foreign currency has no usable rate. The billing codes of a BillingAccounts choose
 * the header accounts, and the installation code chooses the label and the client account.
 */
#include "accounting/journal_piece.h"

#include <gtest/gtest.h>

namespace borvex::accounting {
namespace {

// Code 1 gives the first VAT account; in the pieces built below, D, B and C give the discount,
// carriage and carriage VAT accounts.
BillingAccounts allCodes() {
    BillingAccounts accounts;
    const char* rows[][2] = {{"1", "445711000"}, {"2", "445712000"}, {"3", "445713000"},
                             {"8", "708800000"}, {"A", "708500000"}, {"B", "708510000"},
                             {"C", "445714000"}, {"D", "665000000"}};
    for (const auto& row : rows) accounts.take(row[0], row[1]);
    return accounts;
}

// 100.00 HT at 20 %, discount 2 % of 100 (2.00), carriage 10 with 2.00 VAT.
DocumentHeader invoice() {
    DocumentHeader header;
    header.number = "000123";
    header.clientName = "CLINIQUE DU PARC SAINT-JEAN";
    header.client = "C001";
    header.date = "15/03/2026";
    header.dueDate = "15/04/2026";
    header.sortKey = "20260315";
    header.currency = "EUR";
    header.ht = 100;
    header.esc = 2;
    header.mes = 2;
    header.tv1 = 19.60;
    header.port = 10;
    header.tvp = 2;
    header.ttc = 129.60;  // 19.60 + 10 + 2 + 100 - 2
    return header;
}

// Two lines on one account, so the piece shows a single revenue entry of 100.
const std::vector<RevenueLine> kLines = {{"706000000", 60}, {"706000000", 40}};

// Accounts are kept in euros unless a test changes accountsCurrency.
PieceContext context(const QString& installation = "KB") {
    return {installation, "EUR", allCodes()};
}

struct Expected {
    QString account;
    QString side;
    double amount;
};

// Besides account, side and amount, each entry must be numbered from 1 in order. The size is
// asserted first, so a short piece stops before indexing past its end.
void expectEntries(const Piece& piece, const std::vector<Expected>& expected) {
    ASSERT_EQ(piece.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(piece.entries[i].account, expected[i].account);
        EXPECT_EQ(piece.entries[i].side, expected[i].side);
        EXPECT_DOUBLE_EQ(piece.entries[i].amount, expected[i].amount);
        EXPECT_EQ(piece.entries[i].entry, int(i) + 1);
    }
}

// Debits of 129.60 + 2 equal credits of 19.60 + 10 + 2 + 100 = 131.60, so no rounding entry is
// added. Negating the amounts for the credit note swaps every side while the amounts stay
// positive. Its label starts with AVOIR, padded to the width of FACTURE.
TEST(JournalPiece, InvoiceAndCreditNoteMirrorEachOther) {
    // With the suffix 0042 the client account is 411 followed by it: 4110042.
    ClientAccounts client{true, QString("0042"), std::nullopt};
    const Piece piece = buildPiece(context(), 7, invoice(), client, kLines);
    EXPECT_EQ(piece.outcome, PieceOutcome::Balanced);
    expectEntries(piece, {{"4110042", "D", 129.60},
                          {"665000000", "D", 2},
                          {"445711000", "C", 19.60},
                          {"708510000", "C", 10},
                          {"445714000", "C", 2},
                          {"706000000", "C", 100}});
    EXPECT_EQ(piece.entries[0].label, "FACTURE N° 000123/CLINIQUE DU ");
    EXPECT_EQ(piece.entries[3].piece, 7);
    EXPECT_EQ(piece.entries[5].sortKey, "20260315");

    DocumentHeader credit = invoice();
    // esc is left positive, yet the discount entry still changes side with the others.
    for (auto* field :
         {&credit.ht, &credit.mes, &credit.tv1, &credit.port, &credit.tvp, &credit.ttc})
        *field = -**field;
    const Piece mirror =
        buildPiece(context(), 8, credit, client, {{"706000000", -60}, {"706000000", -40}});
    EXPECT_EQ(mirror.outcome, PieceOutcome::Balanced);
    expectEntries(mirror, {{"4110042", "C", 129.60},
                           {"665000000", "C", 2},
                           {"445711000", "D", 19.60},
                           {"708510000", "D", 10},
                           {"445714000", "D", 2},
                           {"706000000", "D", 100}});
    EXPECT_EQ(mirror.entries[0].label, "AVOIR   N° 000123/CLINIQUE DU ");
}

// KN joins number and client name without a slash, KA puts FACTURE before number/name, KM keeps
// number/name, and KB and KG use FACTURE N°. Each is cut to its own width.
TEST(JournalPiece, LabelByInstallation) {
    const DocumentHeader header = invoice();
    const struct {
        const char* installation;
        const char* label;
    } cases[] = {
        {"KN", "000123CLINIQUE DU PARC SAINT-JE"}, {"KA", "FACTURE 000123/CLINIQUE DU PAR"},
        {"KM", "000123/CLINIQUE DU PARC SAINT-"},  {"KB", "FACTURE N° 000123/CLINIQUE DU "},
        {"KG", "FACTURE N° 000123/CLINIQUE DU "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pieceLabel(c.installation, header), c.label) << c.installation;
}

// With the first flag off, the account is the bare client code. With it on under KB and KJ, a
// suffix gives 411 plus the suffix (411 alone when empty), and no suffix gives 411 plus the client
// code. KA and KF take the third value as the account with ledger 411, even when it is empty. KM
// keeps the client code, and KN, given both values, yields an empty account.
TEST(JournalPiece, ClientAccountByInstallation) {
    const struct {
        const char* installation;
        ClientAccounts client;
        const char* account;
        const char* ledger;
    } cases[] = {
        {"KB", {false, QString("9"), QString("X")}, "C001", ""},
        {"KJ", {true, QString("0042"), std::nullopt}, "4110042", ""},
        {"KB", {true, std::nullopt, std::nullopt}, "411C001", ""},
        {"KB", {true, QString(""), std::nullopt}, "411", ""},
        {"KA", {true, std::nullopt, QString("CCMX01")}, "CCMX01", "411"},
        {"KF", {true, std::nullopt, QString("")}, "", "411"},
        {"KM", {true, QString("0042"), std::nullopt}, "C001", ""},
        {"KN", {true, QString("0042"), QString("CCMX01")}, "", ""},
    };
    for (const auto& c : cases) {
        const Piece piece = buildPiece(context(c.installation), 1, invoice(), c.client, kLines);
        EXPECT_EQ(piece.entries[0].account, c.account) << c.installation;
        EXPECT_EQ(piece.entries[0].clientLedger, c.ledger) << c.installation;
    }
}

// The lines add up to 100 while ht is 90, and each account's group is scaled by 0.9 and rounded to
// the cent. The client's 90 then equals 30 + 60, and the piece balances.
TEST(JournalPiece, RevenueGroupsLessHeaderDiscount) {
    DocumentHeader header;
    header.number = "000001";
    header.client = "C001";
    header.currency = "EUR";
    header.ht = 90;
    header.rem = 10;
    header.ttc = 90;
    const Piece piece = buildPiece(context(), 1, header, {true, {}, {}},
                                   {{"701000000", 33.33}, {"706000000", 50}, {"706000000", 16.67}});
    // 33.33 x 0.9 = 29.997 -> 30.00; 66.67 x 0.9 = 60.003 -> 60.00
    expectEntries(piece, {{"411C001", "D", 90}, {"701000000", "C", 30}, {"706000000", "C", 60}});
    EXPECT_EQ(piece.outcome, PieceOutcome::Balanced);
}

// ttc is the client debit. At 130.59 the debits exceed the credits of 131.60 by 0.99, and a credit
// to 766000000 closes the gap. At 128.61 they fall 0.99 short, and a debit to 666000000 closes it.
// A gap of exactly one euro leaves the six entries and marks the piece Unbalanced.
TEST(JournalPiece, RoundingBelowOneEuroAndRemovalFromOne) {
    const struct {
        double ttc;
        PieceOutcome outcome;
        const char* account;
        const char* side;
        double amount;
    } cases[] = {
        {130.59, PieceOutcome::Rounded, "766000000", "C", 0.99},
        {128.61, PieceOutcome::Rounded, "666000000", "D", 0.99},
        {130.60, PieceOutcome::Unbalanced, "", "", 0},
        {128.60, PieceOutcome::Unbalanced, "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ttc);
        DocumentHeader header = invoice();
        header.ttc = c.ttc;
        const Piece piece = buildPiece(context(), 1, header, {true, {}, {}}, kLines);
        EXPECT_EQ(piece.outcome, c.outcome);
        if (c.outcome != PieceOutcome::Rounded) {
            EXPECT_EQ(piece.entries.size(), 6u);
            continue;
        }
        ASSERT_EQ(piece.entries.size(), 7u);
        EXPECT_EQ(piece.entries.back().account, c.account);
        EXPECT_EQ(piece.entries.back().side, c.side);
        EXPECT_NEAR(piece.entries.back().amount, c.amount, 1e-9);
        // The rounding entry takes the next number, 7.
        EXPECT_EQ(piece.entries.back().entry, 7);
    }
}

TEST(JournalPiece, OnlyTheDiscountEntryTakesTheDiscountSide) {
    // No billing code known: every header entry shares the discount's account.
    const Piece piece = buildPiece({"KB", "EUR", {}}, 1, invoice(), {true, {}, {}}, kLines);
    // The discount keeps its debit side although its account is the same as the VAT and carriage
    // credits.
    expectEntries(piece, {{"411C001", "D", 129.60},
                          {"471000000", "D", 2},
                          {"471000000", "C", 19.60},
                          {"471000000", "C", 10},
                          {"471000000", "C", 2},
                          {"706000000", "C", 100}});
    EXPECT_EQ(piece.outcome, PieceOutcome::Balanced);
}

// With tvp unset, the carriage VAT entry is still written with 0, and ttc drops by the 2 to keep
// the piece balanced.
TEST(JournalPiece, CarriageVatWrittenEvenWhenZero) {
    DocumentHeader header = invoice();
    header.tvp = std::nullopt;
    header.ttc = 127.60;
    const Piece piece = buildPiece(context(), 1, header, {true, {}, {}}, kLines);
    ASSERT_EQ(piece.entries.size(), 6u);
    EXPECT_EQ(piece.entries[4].account, "445714000");
    EXPECT_EQ(piece.entries[4].amount, 0);
}

// Every amount is divided by the rate of 1.25 (120 to 96, 20 to 16, 100 to 80), whatever the
// installation.
TEST(JournalPiece, ForeignCurrencyConvertedOnEverySide) {
    DocumentHeader header;
    header.number = "000002";
    header.client = "C001";
    header.currency = "USD";
    header.euroRate = 125000;  // 1.25 USD for one euro
    header.ht = 100;
    header.tv1 = 20;
    header.ttc = 120;
    for (const char* installation : {"KB", "KM"}) {
        const Piece piece =
            buildPiece(context(installation), 1, header, {true, {}, {}}, {{"706000000", 100}});
        EXPECT_EQ(piece.outcome, PieceOutcome::Balanced) << installation;
        expectEntries(piece, {{installation == QLatin1String("KB") ? "411C001" : "C001", "D", 96},
                              {"445711000", "C", 16},
                              {"706000000", "C", 80}});
    }

    // With accounts kept in francs, the converted euro amount is multiplied again, as the product
    // in the comment below shows.
    PieceContext francs = context();
    francs.accountsCurrency = "FRF";
    const Piece inFrancs = buildPiece(francs, 1, header, {true, {}, {}}, {{"706000000", 100}});
    EXPECT_DOUBLE_EQ(inFrancs.entries[0].amount, 629.72);  // 96 x 6.55957 = 629.71872

    // An unset rate and a rate of zero both give NoRate.
    for (const std::optional<double> rate : {std::optional<double>(), std::optional<double>(0)}) {
        header.euroRate = rate;
        EXPECT_EQ(buildPiece(context(), 1, header, {true, {}, {}}, {{"706000000", 100}}).outcome,
                  PieceOutcome::NoRate);
    }
}

// A later row for the same code replaces the earlier one. The code 9 and the lowercase d match
// nothing, so the discount and the second VAT stay at kUnknownAccount.
TEST(BillingAccounts, LaterRowWinsOtherCodesIgnored) {
    BillingAccounts accounts;
    accounts.take("1", "445700001");
    accounts.take("1", "445700002");
    accounts.take("9", "999");
    accounts.take("d", "665");
    EXPECT_EQ(accounts.vat1, "445700002");
    EXPECT_EQ(accounts.discount, kUnknownAccount);
    EXPECT_EQ(accounts.vat2, kUnknownAccount);
}

}  // namespace
}  // namespace borvex::accounting
