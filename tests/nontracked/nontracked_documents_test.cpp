/*
 * Tests the headers and footers of non-tracked sales documents, invoices and credit notes. Covered
 * are header checks and creation with one shared number series, header modification and its lock
 * once transferred, the display of a stored document, and client and code lookups. Also covered
 * are the closing rules, the due-date rule, footer numbers and saving, and browsing.
 * NonTrackedFixture's headerInput() gives an input that passes every check and create() writes one
 * header, so each case changes only the field it tests. Writes go through t.store, and results are
 * read back through t.db() or t.header(key).
 */
#include <gtest/gtest.h>

#include <QSet>
#include <thread>

#include "nontracked_fixture.h"
#include "platform/os/settings.h"
#include "platform/text/format_patterns.h"
#include "sales/document_rows.h"

namespace borvex::stock::nontracked {
namespace {

using sales::DocKind;
using sales::DocumentKey;
using testing::NonTrackedFixture;

// The client is checked first, then the order date, the document date and the currency. A client
// of blanks counts as empty. The "client before dates" case has both a bad client and an
// impossible document date, yet only the client is reported. The order date may equal the document
// date or fall in an earlier year, but not come after it.
TEST(NonTrackedHeader, ChecksInOrder) {
    NonTrackedFixture t;
    const struct {
        const char* what;
        std::function<void(HeaderInput&)> change;
        const char* message;
        const char* focus;
    } cases[] = {
        {"complete", [](HeaderInput&) {}, "", ""},
        {"no client", [](HeaderInput& h) { h.txtclt.clear(); }, "Client obligatoire", "txtclt"},
        {"client before dates",
         [](HeaderInput& h) {
             h.txtclt = "  ";
             h.Mskdatf = "31/02/2024";
         },
         "Client obligatoire", "txtclt"},
        {"order date half typed", [](HeaderInput& h) { h.Mskdatc = "12/__/____"; }, "Date invalide",
         "Mskdatc"},
        {"no document date", [](HeaderInput& h) { h.Mskdatf = "__/__/____"; }, "Date invalide",
         "Mskdatf"},
        {"no such day", [](HeaderInput& h) { h.Mskdatf = "30/02/2024"; }, "Date invalide",
         "Mskdatf"},
        {"order date later", [](HeaderInput& h) { h.Mskdatc = "16/03/2024"; },
         "Date commande > date du document", "Mskdatc"},
        {"order date the same day", [](HeaderInput& h) { h.Mskdatc = "15/03/2024"; }, "", ""},
        {"order date of last year", [](HeaderInput& h) { h.Mskdatc = "20/12/2023"; }, "", ""},
        {"unknown currency", [](HeaderInput& h) { h.Txtmon = "USD"; }, "Monnaie inconnue",
         "Txtmon"},
    };
    for (const auto& c : cases) {
        HeaderInput in = t.headerInput();
        c.change(in);
        const std::optional<Refusal> r = checkHeader(t.db(), in);
        EXPECT_EQ(r ? r->message : QString(), QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(r ? r->focus : QString(), QString(c.focus)) << c.what;
        // createHeader runs the same checks before writing, so it must refuse exactly when
        // checkHeader does, and it writes nothing when it refuses.
        const HeaderSaved saved = createHeader(t.store, DocKind::Invoice, in);
        EXPECT_EQ(saved.refusal.has_value(), r.has_value()) << c.what;
    }
    // Only the three accepted headers were written.
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strface").toInt(), 3);
}

// The client's billing lines are set here to show that creation copies them over the main address.
TEST(NonTrackedHeader, CreationWritesTheHeaderRow) {
    NonTrackedFixture t;
    t.db().exec(
        "UPDATE strclient SET clt_fac1 = 'SERVICE FACTURATION', clt_fac3 = 'BP 12' WHERE "
        "clt_cod = '000123'");
    HeaderInput in = t.headerInput();
    in.Txtmon = "FRF";
    in.txtchr = "DUP";
    in.txttrs = "TNT";
    in.txtbtr = "B77";
    const HeaderSaved saved = createHeader(t.store, DocKind::Credit, in);
    ASSERT_FALSE(saved.refusal);
    // The number is zero-padded to six digits, and the year is taken from the document date.
    EXPECT_EQ(saved.key, (DocumentKey{"2024", "000001"}));
    EXPECT_EQ(saved.lblmon, "Franc");
    const db::Record h = t.header(saved.key);
    const QVariantMap expected{
        {"fac_lg", "ENT"},
        {"fac_clt", "000123"},
        {"fac_nom", "CLINIQUE DU PORT"},
        {"fac_l1", "SERVICE FACTURATION"},  // the billing address replaces the main one
        {"fac_l2", ""},
        {"fac_l3", "BP 12"},
        {"fac_l5", ""},
        {"fac_refc", "CMD-1"},
        {"fac_datc", ""},
        {"fac_datf", "15/03/2024"},
        {"tri_datf", "20240315"},
        {"fac_rep", "R01"},
        {"fac_btr", "B77"},
        {"fac_trs", "TNT"},
        {"fac_chr", "DUP"},
        {"fac_exp", "N"},
        {"fac_mon", "FRF"},
        {"fac_eur", 15244.9},
        {"fac_cpt", "N"},
        {"fac_blv", "000000"},
        {"fac_ht", 0.0},
        {"fac_exo", 0.0},
        {"fac_port", 0.0},
    };
    // Values are compared as text, so numeric columns such as fac_eur and the zero totals match on
    // their string form.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(h.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    // These columns stay NULL after creation rather than holding empty text.
    EXPECT_TRUE(h.value("fac_pat").isNull());
    EXPECT_TRUE(h.value("fac_rglt").isNull());
    EXPECT_TRUE(h.value("fac_ttc").isNull());
}

// One counter serves both kinds and every year. The next number is the highest numeric fac_no in
// strface plus one, whatever that row's year: with 000123, 000200 and 000007 present, the result
// is 000201. A non-numeric number such as ABC is ignored.
TEST(NonTrackedHeader, OneSeriesForEveryKindAndYear) {
    NonTrackedFixture t;
    const struct {
        const char* existing;  // fac_aa:fac_no of the header rows already there
        DocKind kind;
        const char* date;
        const char* number;
    } cases[] = {
        {"", DocKind::Invoice, "15/03/2024", "000001"},
        {"2023:000123", DocKind::Invoice, "15/03/2024", "000124"},
        {"2024:000123", DocKind::Credit, "02/01/2025", "000124"},  // never starts again
        {"2024:000123,2023:000200,2024:000007", DocKind::Invoice, "15/03/2024", "000201"},
        {"2024:000040,2024:ABC", DocKind::Invoice, "15/03/2024", "000041"},  // the highest
    };
    for (const auto& c : cases) {
        t.db().exec("DELETE FROM strface");
        // Each "year:number" entry of the case becomes one header row.
        for (const QString& row : QString(c.existing).split(',', Qt::SkipEmptyParts))
            t.db().exec("INSERT INTO strface (fac_aa, fac_no, fac_lg) VALUES (?, ?, 'ENT')",
                        {row.section(':', 0, 0), row.section(':', 1, 1)});
        const HeaderSaved s = createHeader(t.store, c.kind, t.headerInput("000123", c.date));
        EXPECT_EQ(s.key.number, c.number) << c.existing;
        EXPECT_EQ(s.key.year, QString(c.date).right(4)) << c.existing;
    }
}

// Each thread opens its own DocumentStore from a copy of the fixture's state and creates 25
// headers, one thread as invoices and the other as credit notes. Fifty distinct numbers, 000001
// and 000050 among them, mean that no number was handed out twice.
TEST(NonTrackedHeader, TwoWorkstationsNumberAtOnce) {
    NonTrackedFixture t;
    constexpr int kPerStation = 25;
    QStringList taken[2];
    std::thread stations[2];
    const shell::AppState state = t.state;
    const HeaderInput in = t.headerInput();
    for (int s = 0; s < 2; ++s) {
        stations[s] = std::thread([&, s] {
            sales::DocumentStore store = openDocuments(state);
            for (int i = 0; i < kPerStation; ++i)
                taken[s]
                    << createHeader(store, s ? DocKind::Credit : DocKind::Invoice, in).key.number;
        });
    }
    for (std::thread& s : stations) s.join();
    QSet<QString> all;
    for (const QStringList& list : taken)
        for (const QString& n : list) all.insert(n);
    EXPECT_EQ(all.size(), 2 * kPerStation);
    EXPECT_TRUE(all.contains("000001"));
    EXPECT_TRUE(all.contains("000050"));
}

TEST(NonTrackedHeader, ModificationRewritesItsFewColumnsOnly) {
    NonTrackedFixture t;
    const DocumentKey first = t.create();
    const DocumentKey other = t.create();
    HeaderInput in = t.headerInput();
    // Changing the client on the input must not rewrite fac_clt or fac_nom on the stored header.
    in.txtclt = "000456";  // not rewritten
    in.Txtnom = "AUTRE";
    in.txtrefc = "CMD-2";
    in.Mskdatc = "01/03/2024";
    in.txtchr = "DUP";
    in.txttrs = "TNT";
    in.txtbtr = "B9";
    // These values must be reset by the modification: fac_cpt goes back to "N" and fac_pat to
    // NULL.
    t.db().exec("UPDATE strface SET fac_pat = 'X', fac_cpt = 'P' WHERE fac_no = ?", {first.number});
    ASSERT_FALSE(modifyHeader(t.store, first, in).refusal);
    const db::Record h = t.header(first);
    EXPECT_EQ(h.text("fac_refc"), "CMD-2");
    EXPECT_EQ(h.text("fac_datc"), "01/03/2024");
    EXPECT_EQ(h.text("fac_chr"), "DUP");
    EXPECT_EQ(h.text("fac_trs"), "TNT");
    EXPECT_EQ(h.text("fac_btr"), "B9");
    EXPECT_EQ(h.text("fac_cpt"), "N");
    EXPECT_TRUE(h.value("fac_pat").isNull());
    EXPECT_EQ(h.text("fac_clt"), "000123");
    EXPECT_EQ(h.text("fac_nom"), "CLINIQUE DU PORT");
    EXPECT_EQ(t.header(other).text("fac_refc"), "CMD-1");  // the other document untouched

    // Once fac_cpt is 'T', modifyHeader refuses with the same message that modificationRefusal
    // gives for the screen.
    t.db().exec("UPDATE strface SET fac_cpt = 'T' WHERE fac_no = ?", {first.number});
    const HeaderSaved refused = modifyHeader(t.store, first, in);
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->message, "Document transféré non modifiable");
    EXPECT_EQ(*modificationRefusal(t.db(), first), "Document transféré non modifiable");
    EXPECT_FALSE(modificationRefusal(t.db(), other));
    // An empty depot falls back to "001".
    EXPECT_EQ(returnDepotOrMain(""), "001");
    EXPECT_EQ(returnDepotOrMain("123"), "123");
}

// The typed code is matched without regard to case, but with no trimming and no prefix match.
// Empty typed text is never accepted, even when the setting is empty too.
TEST(NonTrackedModification, TheCodeIsASetting) {
    const struct {
        const char* typed;
        const char* code;
        bool accepted;
    } cases[] = {
        {"WURMA", "WURMA", true},   {"wurma", "WURMA", true},   {"WURMA ", "WURMA", false},
        {" WURMA", "WURMA", false}, {"", "WURMA", false},       {"WURM", "WURMA", false},
        {"secret", "SECRET", true}, {"WURMA", "SECRET", false}, {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modificationCodeAccepted(c.typed, c.code), c.accepted)
            << c.typed << "/" << c.code;

    // A fresh dossier yields the default code, and writing the settings key changes what
    // codeModifNonSuivis returns.
    testing::TestDossier d;
    os::Settings settings(d.programFolder());
    EXPECT_EQ(settings.codeModifNonSuivis(), "WURMA");
    settings.setValue(os::settings_keys::kCodeModifNonSuivis, "SECRET");
    EXPECT_EQ(settings.codeModifNonSuivis(), "SECRET");
}

TEST(NonTrackedDisplay, ShowsTheStoredDocumentAndItsClientsTerms) {
    NonTrackedFixture t;
    const DocumentKey key = t.create();
    t.db().exec(
        "UPDATE strface SET fac_rglt = 'FM', fac_ech = '10/05/2024', fac_ht = 12.5, "
        "fac_port = 3, fac_exo = NULL, fac_fco = 'N', fac_rem = 2, fac_trs = 'TNT', "
        "fac_chr = 'XX', fac_datc = '  /  /' WHERE fac_no = ?",
        {key.number});
    // Numbers on the screen use the scoped comma and two decimals. A NULL fac_exo shows as "0",
    // and the stored "  /  /" order date shows as the empty mask.
    text::ScopedNumberSymbols comma(',');
    DocumentView v = showDocument(t.db(), t.header(key), "EUR");
    EXPECT_EQ(v.txtno, "000001");
    EXPECT_EQ(v.Txtnom, "CLINIQUE DU PORT");
    EXPECT_EQ(v.Mskdatf, "15/03/2024");
    EXPECT_EQ(v.dateKey, "20240315");
    EXPECT_EQ(v.Mskdatc, "__/__/____");
    EXPECT_EQ(v.txtdep, "123");
    EXPECT_EQ(v.Lbldep, "DEPOT CLINIQUE");
    EXPECT_EQ(v.txtremc, "2");
    EXPECT_EQ(v.txtrglt, "30");
    EXPECT_EQ(v.lblrgt, "FM");  // the stored mode, not the client's
    EXPECT_EQ(v.lbllibrgt, "Fin de mois le 10");
    EXPECT_EQ(v.Mskedat, "10/05/2024");
    EXPECT_EQ(v.Lbltrs, "TRANSPORTS TNT");
    // The surgeon code "XX" has no entry, so its label stays empty.
    EXPECT_EQ(v.Lblchr, "");
    EXPECT_EQ(v.lblmon, "Euro");
    EXPECT_EQ(v.Txteur, "100000");
    EXPECT_EQ(v.txtrem, "2,00");
    EXPECT_EQ(v.Txtport, "3,00");
    EXPECT_EQ(v.Txtexo, "0");
    EXPECT_DOUBLE_EQ(v.tot_ht, 12.5);
    EXPECT_DOUBLE_EQ(v.mnt_port, 3);
    EXPECT_EQ(v.typeDoc, "");  // no lines: type_doc stays
    EXPECT_EQ(v.Lbltypdoc, "Facture/Avoir");

    // Its lines tell the type; a credit note gives back its return depot.
    t.addRow("strfacl", {{"fac_aa", "2024"},
                         {"fac_no", "000001"},
                         {"fac_lg", "001"},
                         {"fac_qte", 2.0},
                         {"fac_dep", "123"}});
    EXPECT_EQ(showDocument(t.db(), t.header(key), "EUR").typeDoc, "FAC");
    t.addRow("strfacl", {{"fac_aa", "2024"},
                         {"fac_no", "000001"},
                         {"fac_lg", "004"},
                         {"fac_qte", -1.0},
                         {"fac_dep", "D09"}});
    v = showDocument(t.db(), t.header(key), "EUR");
    EXPECT_EQ(v.typeDoc, "AVO");
    EXPECT_EQ(v.Lbltypdoc, "Avoir");
    EXPECT_EQ(v.txtavodep, "D09");

    // Without a stored mode the client's starts the footer; a client gone leaves his terms empty.
    t.db().exec("UPDATE strface SET fac_rglt = NULL");
    // With fac_rglt NULL, the client's mode "30" is shown. With the client's mode NULL as well,
    // the terms field shows "01".
    EXPECT_EQ(showDocument(t.db(), t.header(key), "EUR").lblrgt, "30");
    t.db().exec("UPDATE strclient SET clt_rgt = NULL WHERE clt_cod = '000123'");
    EXPECT_EQ(showDocument(t.db(), t.header(key), "EUR").txtrglt, "01");
    t.db().exec("DELETE FROM strclient WHERE clt_cod = '000123'");
    // With the client deleted, every client-derived field is left empty instead of failing.
    v = showDocument(t.db(), t.header(key), "EUR");
    EXPECT_EQ(v.txtdep, "");
    EXPECT_EQ(v.txtremc, "");
    EXPECT_EQ(v.lblrgt, "");
}

TEST(NonTrackedDisplay, EmptyDocumentAndLabels) {
    // A cleared document carries the given currency, empty date masks, "N" for carriage paid, "0"
    // for the deposit and five address lines.
    const DocumentView v = clearedDocument("EUR");
    EXPECT_EQ(v.Txtmon, "EUR");
    EXPECT_EQ(v.Mskdatf, "__/__/____");
    EXPECT_EQ(v.txtfco, "N");
    EXPECT_EQ(v.txtacpt, "0");
    EXPECT_EQ(v.address.size(), 5);
    EXPECT_EQ(documentTypeLabel("FAC"), "Facture");
    EXPECT_EQ(documentTypeLabel("AVO"), "Avoir");
    // Any code other than FAC or AVO falls back to the combined label.
    EXPECT_EQ(documentTypeLabel("LIV"), "Facture/Avoir");
    // Both helpers left-pad to six digits, and clientCode drops the leading blank first.
    EXPECT_EQ(documentNumber("12"), "000012");
    EXPECT_EQ(clientCode(" 123"), "000123");
}

// An unknown code is always refused. A client with clt_fac "N" is refused only when creating; a
// search still loads it. A NULL clt_fac is accepted. Every refusal asks for the box to be reset.
TEST(NonTrackedClient, FillsTheHeaderOrRefuses) {
    NonTrackedFixture t;
    t.addClient("000789", {{"clt_nom", "BLOQUE"}, {"clt_fac", "N"}});
    t.addClient("000790", {{"clt_nom", "SANS AUTORISATION"}, {"clt_fac", QVariant()}});
    const struct {
        const char* code;
        bool creating;
        const char* refusal;
        const char* name;
    } cases[] = {
        {"000123", true, "", "CLINIQUE DU PORT"},
        {"000999", true, "Ce code n'existe pas", ""},
        {"000789", true, "Ce client n'a pas d'autorisation de facturation", ""},
        {"000789", false, "", "BLOQUE"},  // a search lists its documents
        {"000790", true, "", "SANS AUTORISATION"},
    };
    for (const auto& c : cases) {
        const ClientFill f = loadClient(t.db(), c.code, c.creating);
        EXPECT_EQ(f.refusal ? f.refusal->message : QString(), QString::fromUtf8(c.refusal))
            << c.code;
        if (f.refusal) {
            EXPECT_TRUE(f.refusal->resetBox);
        }
        EXPECT_EQ(f.Txtnom, c.name) << c.code;
    }
    const ClientFill f = loadClient(t.db(), "000123", true);
    // Five address lines are always returned, with empty ones kept in place.
    EXPECT_EQ(f.address, (QStringList{"1 quai Nord", "", "", "", "13000 MARSEILLE"}));
    EXPECT_EQ(f.Lbldep, "DEPOT CLINIQUE");
    EXPECT_EQ(f.txtexp, "N");

    // Names beginning with the typed text; every client for an empty text.
    auto names = [&](const QString& typed) {
        // clientsByName trims the typed text and matches names beginning with it, ignoring case.
        // Empty text lists all four clients in the fixture.
        const ListQuery q = clientsByName(typed);
        QStringList out;
        for (const db::Record& r : t.db().select(q.sql, q.params)) out << r.text("clt_nom");
        return out;
    };
    EXPECT_EQ(names(" clin "), QStringList{"CLINIQUE DU PORT"});
    EXPECT_EQ(names("").size(), 4);
}

// checkParamCode looks up the typed code, upper-cased, among the entries of the given letter. A
// code known under another letter is not found; the upper-cased code comes back with an empty
// label. Empty input is never found.
TEST(NonTrackedCodes, SurgeonCarrierDepotAndCurrency) {
    NonTrackedFixture t;
    const struct {
        const char* letter;
        const char* typed;
        bool found;
        const char* code;
        const char* label;
    } cases[] = {
        {"H", "dup", true, "DUP", "DR DUPONT"},
        {"E", "tnt", true, "TNT", "TRANSPORTS TNT"},
        {"E", "DUP", false, "DUP", ""},
        {"D", "123", true, "123", "DEPOT CLINIQUE"},
        {"D", "", false, "", ""},
    };
    for (const auto& c : cases) {
        const CodeCheck k = checkParamCode(t.db(), c.letter, c.typed);
        EXPECT_EQ(k.found, c.found) << c.typed;
        EXPECT_EQ(k.code, c.code) << c.typed;
        EXPECT_EQ(k.label, c.label) << c.typed;
    }
    text::ScopedNumberSymbols comma(',');
    // The currency rate is shown with the scoped comma.
    EXPECT_EQ(checkCurrency(t.db(), "FRF").euro, "15244,9");
    EXPECT_FALSE(checkCurrency(t.db(), "USD").found);
}

TEST(NonTrackedClosing, NewDocumentsWithoutLinesOrTotalAreDeleted) {
    NonTrackedFixture t;
    const DocumentKey key = t.create();
    // A new header with no lines is deleted on closing. In a modification the same header opens
    // the footer instead.
    EXPECT_EQ(closingStep(t.db(), key, true), Closing::DeleteEmpty);
    EXPECT_EQ(closingStep(t.db(), key, false), Closing::OpenFooter);  // a modification

    // Lines of 0: the question; a total: the footer.
    LineInput free = t.articleLine(key, "VISK", "2");
    free.txtpx = "0";
    // Saving an invoice line takes stock out: VISK goes from 10 to 8.
    ASSERT_TRUE(saveLine(t.store, DocKind::Invoice, key, free).ok());
    EXPECT_EQ(t.stock("VISK"), 8);
    // Lines whose total is zero prompt a question. The priced GANT line then lets the footer open.
    EXPECT_EQ(closingStep(t.db(), key, true), Closing::AskZeroTotal);
    ASSERT_TRUE(saveLine(t.store, DocKind::Invoice, key, t.articleLine(key, "GANT", "1")).ok());
    EXPECT_EQ(closingStep(t.db(), key, true), Closing::OpenFooter);

    // The deletion gives the stock back and removes every row.
    const DocumentKey other = t.create();
    // Deleting the document puts its 2 VISK back and removes its lines and header. The other
    // header is left alone.
    ASSERT_TRUE(deleteDocument(t.store, key).ok());
    EXPECT_EQ(t.stock("VISK"), 10);
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strfacl WHERE fac_no = ?", {key.number}).toInt(),
              0);
    EXPECT_FALSE(sales::headerRow(t.db(), DocKind::Invoice, key));
    EXPECT_TRUE(sales::headerRow(t.db(), DocKind::Invoice, other));

    // A credit note's lines went the other way.
    const DocumentKey credit = t.create(DocKind::Credit);
    ASSERT_TRUE(
        saveLine(t.store, DocKind::Credit, credit, t.articleLine(credit, "VISK", "3")).ok());
    // A credit-note line adds stock, 10 + 3 = 13, and deleting the credit note takes it back to
    // 10.
    EXPECT_EQ(t.stock("VISK"), 13);
    ASSERT_TRUE(deleteDocument(t.store, credit).ok());
    EXPECT_EQ(t.stock("VISK"), 10);
}

// The cases show the rule's terms: B adds months, a half month being 15 days; A moves the date to
// the end of its month; C sets the payment day, rolling to the next month once that day has
// passed. Worked: from 20/01/2024, one month gives 20/02, the end of that month is 29/02, and day
// 10 of the next month gives 10/03. Days are kept within their month (31/01 + 1 month = 29/02),
// and C = 31 in February gives the 28th.
TEST(NonTrackedFooter, DueDatesAreRealDates) {
    NonTrackedFixture t;
    t.db().exec("DELETE FROM strparrgt");
    const struct {
        const char* date;
        double a, b, c;
        const char* due;
    } cases[] = {
        {"20/01/2025", 0, 1, 0, "20/02/2025"},
        {"20/11/2024", 0, 2, 0, "20/01/2025"},
        {"20/01/2024", 1, 1, 0, "29/02/2024"},
        {"20/01/2025", 1, 1, 0, "28/02/2025"},
        {"20/01/2024", 1, 1, 10, "10/03/2024"},
        {"05/01/2024", 0, 1, 10, "10/02/2024"},
        {"10/01/2024", 0, 1, 10, "10/02/2024"},
        {"11/01/2024", 0, 1, 10, "10/03/2024"},
        {"11/12/2024", 0, 0, 10, "10/01/2025"},
        {"10/01/2024", 0, 0.5, 0, "25/01/2024"},
        {"20/01/2024", 0, 0.5, 0, "04/02/2024"},
        {"20/01/2024", 0, 1.5, 0, "06/03/2024"},
        {"20/01/2024", 0, 0, 0, "20/01/2024"},
        // Terms the rule used to leave as impossible dates:
        {"20/12/2024", 0, 0.5, 0, "04/01/2025"},  // never month 00 or 13
        {"20/11/2024", 0, 1.5, 0, "04/01/2025"},
        {"15/03/2024", 0, 14, 0, "15/05/2025"},  // more than a year of terms
        {"31/01/2024", 0, 1, 0, "29/02/2024"},   // the day kept within its month
        {"10/02/2023", 0, 0, 31, "28/02/2023"},
        {"20/01/2100", 1, 1, 0, "28/02/2100"},  // 2100 is no leap year
    };
    for (const auto& c : cases) {
        t.db().exec("DELETE FROM strparrgt");
        t.db().exec(
            "INSERT INTO strparrgt (cde_rglt, lib_rglt, A, B, C) VALUES ('X', 'x', ?, ?, ?)",
            {c.a, c.b, c.c});
        const sales::DueDate d = dueDate(t.db(), "X", c.date);
        EXPECT_EQ(d.date, c.due) << c.date << " a" << c.a << " b" << c.b << " c" << c.c;
    }
    // With all three terms NULL, the date comes back unchanged. An unknown mode is refused with a
    // message instead of a date.
    t.db().exec("UPDATE strparrgt SET A = NULL, B = NULL, C = NULL");
    EXPECT_EQ(dueDate(t.db(), "X", "20/01/2024").date, "20/01/2024");
    EXPECT_EQ(dueDate(t.db(), "", "20/01/2024").refusal, "mode reglement inconnu");
}

// footerNumber accepts '.' or ',' as the decimal mark, drops grouping blanks and trailing text,
// and reads anything else as 0. It then formats with the pattern and the scoped comma: "1 234,5"
// becomes "1234,50" and "7 kg" becomes "7,00".
TEST(NonTrackedFooter, NumbersAndTheSave) {
    text::ScopedNumberSymbols comma(',');
    const struct {
        const char* typed;
        const char* pattern;
        const char* shown;
    } numbers[] = {
        {"12.5", "#0.00", "12,50"},    {"12,5", "#0.00", "12,50"},
        {"abc", "#0.00", "0,00"},      {"", "#####0.00", "0,00"},
        {"7 kg", "#####0.00", "7,00"}, {"1 234,5", "#####0.00", "1234,50"},
    };
    for (const auto& n : numbers) EXPECT_EQ(footerNumber(n.typed, n.pattern), n.shown) << n.typed;
    EXPECT_EQ(totalLabel(12.5), "Total HT : 12,50");

    NonTrackedFixture t;
    const DocumentKey key = t.create();
    ASSERT_TRUE(saveLine(t.store, DocKind::Invoice, key, t.articleLine(key, "VISK", "1")).ok());
    ASSERT_TRUE(saveLine(t.store, DocKind::Invoice, key, t.articleLine(key, "GANT", "1")).ok());
    EXPECT_DOUBLE_EQ(linesTotal(t.db(), key), 190.0);  // 90 after discount + 100 from 120 TTC
    // The stored columns show these fields in order: payment mode, due date, discount rate,
    // rebate, deposit, carriage, exempt amount and carriage paid.
    FooterInput f{"30", "15/04/2024", "1,5", "2", "50", "12,30", "4", false};
    ASSERT_TRUE(saveFooter(t.store, key, f).ok());
    db::Record h = t.header(key);
    EXPECT_EQ(h.text("fac_rglt"), "30");
    EXPECT_EQ(h.text("fac_ech"), "15/04/2024");
    EXPECT_DOUBLE_EQ(h.number("fac_esc"), 1.5);
    EXPECT_DOUBLE_EQ(h.number("fac_rem"), 2);
    EXPECT_DOUBLE_EQ(h.number("fac_acpt"), 50);
    EXPECT_DOUBLE_EQ(h.number("fac_port"), 12.3);
    EXPECT_DOUBLE_EQ(h.number("fac_exo"), 4);
    EXPECT_EQ(h.text("fac_fco"), "N");
    // Saving the footer also recomputes fac_ht from the document's lines rather than keeping an
    // earlier figure.
    EXPECT_DOUBLE_EQ(h.number("fac_ht"), 190.0);

    // Carriage paid: no carriage charged; an empty due date is stored empty.
    f.franco = true;
    f.Mskedat = "__/__/____";
    ASSERT_TRUE(saveFooter(t.store, key, f).ok());
    h = t.header(key);
    EXPECT_EQ(h.text("fac_fco"), "O");
    EXPECT_DOUBLE_EQ(h.number("fac_port"), 0);
    EXPECT_EQ(h.text("fac_ech"), "");

    // A deleted line counts no more in the total the footer stores.
    ASSERT_TRUE(deleteLine(t.store, key, "004").ok());
    ASSERT_TRUE(saveFooter(t.store, key, f).ok());
    EXPECT_DOUBLE_EQ(t.header(key).number("fac_ht"), 90.0);

    // A transferred document also refuses the footer save, with the same message as the header.
    t.db().exec("UPDATE strface SET fac_cpt = 'T'");
    EXPECT_EQ(saveFooter(t.store, key, f).refusal, "Document transféré non modifiable");
}

TEST(NonTrackedBrowse, DocumentsInNumberOrder) {
    NonTrackedFixture t;
    for (const char* n : {"000003", "000001", "000002"})
        t.db().exec(
            "INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt) VALUES ('2024', ?, "
            "'ENT', '000123')",
            {n});
    // documentsQuery orders by document number, not by insertion, so the last row is 000003.
    db::Cursor c(t.db(), documentsQuery());
    EXPECT_EQ(c.count(), 3);
    c.moveLast();
    EXPECT_EQ(c.text("fac_no"), "000003");
    // The search value goes through documentNumber, because fac_no is stored padded to six digits.
    EXPECT_TRUE(c.findFirst("fac_no = ?", {documentNumber("2")}));
    EXPECT_EQ(keyOf(c.current()), (DocumentKey{"2024", "000002"}));
    EXPECT_FALSE(c.findFirst("fac_no = ?", {documentNumber("9")}));
    EXPECT_TRUE(clientHasDocuments(t.db(), "000123"));
    EXPECT_FALSE(clientHasDocuments(t.db(), "000456"));
    const ListQuery q = clientDocuments("000123");
    EXPECT_EQ(t.db().select(q.sql, q.params).size(), 3);
}

}  // namespace
}  // namespace borvex::stock::nontracked
