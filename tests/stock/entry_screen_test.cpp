#include <gtest/gtest.h>

#include "platform/text/format_patterns.h"
#include "stock/stock_entry_screen.h"
#include "stock_fixture.h"

namespace borvex::stock {
namespace {

using testing::StockContext;

TEST(EntryScreen, QuantityIsAWholeNumberFrom1To999) {
    struct Case {
        const char* typed;
        int value;  // 0: refused
    } cases[] = {{"1", 1},   {"999", 999}, {"3", 3},  {" 12 ", 12}, {"", 1},
                 {"5,0", 5}, {"0", 0},     {"-1", 0}, {"1000", 0},  {"2,5", 0},
                 {"1.5", 0}, {"abc", 0},   {"1e2", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(quantityValue(c.typed).value_or(0), c.value) << c.typed;
        const auto refusal = checkQuantity(c.typed);
        EXPECT_EQ(bool(refusal), c.value == 0) << c.typed;
        if (refusal) {
            EXPECT_EQ(refusal->message, "Quantité incorrecte");
            EXPECT_EQ(refusal->reset, "1");
        }
    }
}

TEST(EntryScreen, DeliveryPlannedAndOrderDates) {
    const QString day = "20240615";
    EXPECT_FALSE(checkDeliveryDate("15/06/2024", day));
    EXPECT_FALSE(checkDeliveryDate("01/01/2020", day));
    for (const char* wrong : {"16/06/2024", "__/__/____", "31/06/2024", ""}) {
        const auto r = checkDeliveryDate(wrong, day);
        ASSERT_TRUE(r) << wrong;
        EXPECT_EQ(r->message, "date livraison invalide");
        EXPECT_EQ(r->reset, kEmptyDate);
    }
    EXPECT_EQ(proposedPlannedDate("__/__/____", "10/05/2024"), "10/05/2024");
    EXPECT_EQ(proposedPlannedDate("09/05/2024", "10/05/2024"), "09/05/2024");
    EXPECT_FALSE(checkPlannedDate("20/05/2024", "10/05/2024", day));
    const auto notADate = checkPlannedDate("99/99/9999", "10/05/2024", day);
    ASSERT_TRUE(notADate);
    EXPECT_EQ(notADate->message, "date prevue livraison invalide");
    EXPECT_EQ(notADate->reset, "10/05/2024");
    EXPECT_EQ(notADate->focus, "Mskdlivstk");
    const auto later = checkPlannedDate("16/06/2024", "10/05/2024", day);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->focus, "Mskdlvstk");
    EXPECT_FALSE(checkOrderDate("10/05/2024", "10/05/2024"));
    const auto afterDelivery = checkOrderDate("11/05/2024", "10/05/2024");
    ASSERT_TRUE(afterDelivery);
    EXPECT_EQ(afterDelivery->message, "date commande invalide");
}

TEST(EntryScreen, PurchasePriceAndPieceNumber) {
    EXPECT_FALSE(checkPurchasePrice("12,50", "KA"));
    EXPECT_FALSE(checkPurchasePrice("0", "KB"));
    EXPECT_EQ(checkPurchasePrice("0", "KA")->message, "Prix Achat obligatoire");
    EXPECT_EQ(checkPurchasePrice("12x", "KB")->message, "Prix d'achat incorrect");
    EXPECT_EQ(checkPurchasePrice("", "KB")->message, "");  // only the focus back
    EXPECT_EQ(formatPurchasePrice("12,5", "KA"), text::format(12.5, "####0.00"));
    EXPECT_EQ(formatPurchasePrice("12,5", "KD"), text::format(12.5, "####0.000"));

    struct Case {
        const char* piece;
        const char* quantity;
        const char* manages;
        const char* message;  // "" accepted
    } cases[] = {
        {"10", "989", "O", ""},
        {"10", "990", "O", "incohérence avec la quantité à entrer"},
        {"abc", "1", "O", "N° de pièce incorrect"},
        {"-5", "1", "O", "N° de pièce incorrect"},
        {"", "1", "N", ""},
        {"abc", "1", "N", "N° de pièce incorrect"},
    };
    for (const Case& c : cases) {
        const auto r = checkFirstPiece(c.piece, c.quantity, c.manages);
        EXPECT_EQ(r ? r->message : QString(), QString::fromUtf8(c.message)) << c.piece;
    }
    EXPECT_EQ(pieceValue("2,5").value_or(-1), 3);  // "##0" rounds half away from zero
}

TEST(EntryScreen, MandatoryFieldsOfTheTypeFrames) {
    EXPECT_FALSE(checkManufacturedData("A", "B", "R", "1", "O"));
    EXPECT_FALSE(checkManufacturedData("A", "B", "R", "", "N"));
    for (auto r : {checkManufacturedData("", "B", "R", "1", "O"),
                   checkManufacturedData("A", "B", "", "1", "O"),
                   checkManufacturedData("A", "B", "R", "", "O")}) {
        ASSERT_TRUE(r);
        EXPECT_EQ(r->message, "Ces zones sont obligatoires en saisie");
        EXPECT_EQ(r->focus, "Txtinocerstk");
    }
    EXPECT_FALSE(checkGraftData("D", "T", "01/05/2024"));
    EXPECT_EQ(checkGraftData("D", "T", kEmptyDate)->focus, "txtinocergstk");
    EXPECT_EQ(checkLot("")->message, "N° Lot obligatoire");
    EXPECT_FALSE(checkRemovalDate(kEmptyDate, "20240615"));
    EXPECT_FALSE(checkRemovalDate("15/06/2024", "20240615"));
    EXPECT_EQ(checkRemovalDate("16/06/2024", "20240615")->message, "date prélèvement incorrecte");
    EXPECT_TRUE(unitDataReady("10/05/2024", "10/05/2024", "02/05/2024", "000017", "20,00"));
    EXPECT_FALSE(unitDataReady("10/05/2024", kEmptyDate, "02/05/2024", "000017", "20,00"));
    EXPECT_FALSE(unitDataReady("10/05/2024", "10/05/2024", "02/05/2024", "", "20,00"));
}

TEST(EntryScreen, ConformityAnswerAndCodes) {
    EXPECT_EQ(readConformityAnswer("o"), ConformityAnswer::Conforming);
    EXPECT_EQ(readConformityAnswer("n"), ConformityAnswer::NotConforming);
    EXPECT_EQ(readConformityAnswer("x"), ConformityAnswer::Invalid);
    const char* words[] = {"Retouché", "Dérogé", "Rebuté", "Conforme"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(conformityOption(conformityCode(i)), i);
        EXPECT_EQ(conformityWord(conformityCode(i)), QString::fromUtf8(words[i]));
    }
    EXPECT_EQ(conformityCode(-1), "");
    EXPECT_EQ(conformityOption("N"), -1);
}

TEST(EntryScreen, ArticleShownAndItsProposals) {
    StockContext t("KB");
    t.db.exec(
        "UPDATE strarticle SET art_dpa = 12.5, art_ean = '   ', art_ang = 'HIP' "
        "WHERE art_ref = 'PROTH-F'");
    const EntryArticle a = *loadEntryArticle(t.db, "PROTH-F", "KB");
    EXPECT_EQ(a.typeCaption(), "Article Fabriqué");
    EXPECT_EQ(a.sterilisationCaption(), "SOUMIS A STERILISATION");
    EXPECT_EQ(a.homologationCaption(), QString::fromUtf8("N° HOMOLOGATION/CE : CE0123"));
    EXPECT_EQ(a.ean, kNoEan);  // blank EAN
    EXPECT_EQ(a.englishLabel, "HIP");
    EXPECT_DOUBLE_EQ(a.salePrice, 900.0);
    const ArticleProposals p = proposalsFor(a, "000099", "KB");
    EXPECT_EQ(p.supplier, "000017");
    EXPECT_EQ(p.purchasePrice, text::format(12.5, "####0.00"));

    const EntryArticle g = *loadEntryArticle(t.db, "GREF-G", "KA");
    EXPECT_EQ(g.typeCaption(), "Article Greffon");
    EXPECT_EQ(g.sterilisationCaption(), "NON SOUMIS A STERILISATION");
    EXPECT_EQ(g.homologationCaption(), QString::fromUtf8("N° HOMOLOGATION/CE : "));
    EXPECT_DOUBLE_EQ(g.salePrice, 300.0);  // price including tax
    EXPECT_EQ(g.managesPieces, "O");
    EXPECT_EQ(g.stock, "0");
    EXPECT_EQ(proposalsFor(g, "000099", "KA").supplier, "000099");  // the box keeps its text

    EXPECT_EQ(proposedDepot(""), "001");
    EXPECT_EQ(proposedDepot("d02"), "D02");
    EXPECT_EQ(*depotName(t.db, "D02"), "CLINIQUE DU PARC");
    EXPECT_FALSE(depotName(t.db, "ZZZ"));
    EXPECT_EQ(*supplierName(t.db, "000017"), "IMPLANTS SA");
    EXPECT_EQ(*causeLabel(t.db, "Z", "03"), "FISSURE");
    EXPECT_FALSE(causeLabel(t.db, "X", "03"));
    EXPECT_EQ(sterilisationOnFocus(kEmptyMonthYear, "20240615"), "00/2024");
    EXPECT_EQ(sterilisationOnFocus("052024", "20240615"), "00/2024");
    EXPECT_EQ(sterilisationOnFocus("05/2024", "20240615"), "05/2024");
}

TEST(EntryScreen, ReferenceTyped) {
    StockContext t;
    struct Case {
        const char* typed;
        ReferenceLookup::Kind kind;
        const char* message;
    } cases[] = {
        {"PRO", ReferenceLookup::Kind::Tracked, ""},
        {"gref-g", ReferenceLookup::Kind::Tracked, ""},
        {"VISK", ReferenceLookup::Kind::NotTracked, "référence non tenue en stock"},
        {"VIS", ReferenceLookup::Kind::Several, ""},
        {"ZZ", ReferenceLookup::Kind::None, "Cet article n'existe pas"},
        {"O'B", ReferenceLookup::Kind::None, "Cet article n'existe pas"},
    };
    for (const Case& c : cases) {
        const ReferenceLookup r = lookupReference(t.db, c.typed, "KA");
        EXPECT_EQ(r.kind, c.kind) << c.typed;
        EXPECT_EQ(r.refusal ? r.refusal->message : QString(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(lookupReference(t.db, "VIS", "KA").count, 2);
    const auto refs = [&](const ListQuery& q) {
        QStringList found;
        for (const db::Record& r : t.db.select(q.sql, q.params)) found << r.text("art_ref");
        return found;
    };
    EXPECT_EQ(refs(articlesByReferencePrefix("VIS")), (QStringList{"VIS-N", "VISK"}));
    EXPECT_EQ(refs(trackedArticlesByReference()), (QStringList{"GREF-G", "PROTH-F", "VIS-N"}));
    EXPECT_EQ(refs(trackedArticlesByLabel("  vis ")), (QStringList{"VIS-N"}));
    EXPECT_EQ(refs(trackedArticlesByLabel("")), (QStringList{"GREF-G", "PROTH-F", "VIS-N"}));
    EXPECT_EQ(t.db.select(causeList("X").sql, causeList("X").params).size(), 1);
}

TEST(EntryScreen, CarryOverBetweenEntries) {
    EntryMemory m;
    EXPECT_TRUE(m.startEntry());             // nothing remembered: the screen is emptied
    EXPECT_TRUE(m.deliveryNoteLeft("BL1"));  // first number: order data emptied
    EXPECT_EQ(m.bl_mem, "BL1");
    EXPECT_FALSE(m.deliveryNoteLeft("BL2"));  // a second change in the same entry
    EXPECT_EQ(m.bl_mem, "BL1");
    EXPECT_FALSE(m.startEntry());  // next entry keeps every box
    EXPECT_EQ(m.bl_chg, "0");
    EXPECT_FALSE(m.deliveryNoteLeft("BL1"));  // same number: nothing emptied
    EXPECT_TRUE(m.deliveryNoteLeft("BL3"));
    EXPECT_EQ(m.bl_mem, "BL3");

    const EntryInput cleared = clearedEntry();
    EXPECT_EQ(cleared.Txtnumpro, "1");
    EXPECT_EQ(cleared.txtpieartstk, "1");
    EXPECT_EQ(cleared.Mskdlivstk, kEmptyDate);
    EXPECT_EQ(cleared.txtdstestk, kEmptyMonthYear);
    EXPECT_EQ(cleared.article.priceBasis, "H");
    EXPECT_EQ(cleared.article.sterilised, "N");
}

}  // namespace
}  // namespace borvex::stock
