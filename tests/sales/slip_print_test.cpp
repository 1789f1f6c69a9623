/*
 * Prints transfer slips through a printer whose recording backend hands back each printed document
 * as text, then checks that text against golden files and against single texts pulled from it.
 * printed() builds that printer for a range of slip numbers and fills in a default footer; texts()
 * keeps only the quoted strings of the recorded text commands, in order. mixedSlip() writes one
 * slip with every kind of line the print lays out differently. The tests cover sort orders and the
 * recap, header and footer pictures per installation, the page break, walking a number range with
 * copies, and a slip without lines.
 */
#include "sales/slip_print.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "fixtures/golden.h"
#include "platform/print/printer.h"
#include "platform/print/recording_backend.h"
#include "slips_fixture.h"

namespace borvex::sales {
namespace {

using testing::SlipsFixture;

// The footer printed() puts in when the options carry none, so most tests need not set one.
const QString kFooter = QStringLiteral("SOCIETE TEST - 1 rue du Port - 13000 MARSEILLE");

// Each document the recording backend receives is appended to out, and the whole recording is
// returned; a footer is filled in only when empty, so a caller's own footer is kept.
QString printed(SlipsFixture& t, const QString& first, const QString& last,
                SlipPrintOptions options) {
    QString out;
    print::Printer p(std::make_unique<print::RecordingBackend>(
                         [&](const QString& document) { out += document; }),
                     {}, QStringLiteral("Bon de transfert"));
    if (options.footerText.isEmpty()) options.footerText = kFooter;
    printSlips(p, t.db(), first, last, options);
    return out;
}

// The texts of the recording, in order (without their positions).
QStringList texts(const QString& recording) {
    QStringList out;
    // A recorded text command is "text", two signed coordinates, a quoted font, a size token,
    // optional B/U style flags, then the quoted text, which is group 1; e.g. `text 2600 13000
    // "Arial Narrow" 8 "Texte 22"` gives Texte 22. MultilineOption makes ^ and $ match at each
    // line of the recording.
    static const QRegularExpression text(R"re(^text -?\d+ -?\d+ "[^"]*" \S+ (?:[BU]+ )?"(.*)"$)re",
                                         QRegularExpression::MultilineOption);
    for (auto m = text.globalMatch(recording); m.hasNext();) out << m.next().captured(1);
    return out;
}

// A slip of client 000123 from depot 001 with a trade unit (lot over two parts), a graft, a
// manufactured unit of an article without file row, a free text, a text article, and three
// more trade units for the recap (two of one lot, one without lot parts).
DocumentKey mixedSlip(SlipsFixture& t) {
    // The lot number is stored whole here; the print is expected to show it on one line.
    t.addUnit("24030001", "R2", "N", "001", {{"lot_art", "LOT1234567890A"}});
    t.addUnit("24030002", "R1", "N", "001",
              {{"pro_typ", "G"},
               {"ino_cer", "D-77"},
               {"pee_cer", "T-5"},
               {"reg_art", "03/2024"},
               {"pro_li1", "Greffon osseux"}});
    // ORPHELIN has no article row, so the print must rely on the unit's own fields: pro_typ F,
    // reg_art GR-9 and piece 12.
    t.addUnit("24030003", "ORPHELIN", "N", "001",
              {{"pro_typ", "F"}, {"reg_art", "GR-9"}, {"pie_art", 12}, {"fou_imm", ""}});
    t.addUnit("24030004", "R2", "N", "001", {{"lot_art", "LOT1234567890A"}});
    t.addUnit("24030005", "R2", "N", "001", {{"lot_art", "LOT1234567890A"}});
    t.addUnit("24030006", "R1", "N", "001", {{"lot_art", "AUTRE"}});
    const DocumentKey key = t.slip();
    EXPECT_TRUE(t.writeUnit(key, "24030001").ok());
    EXPECT_TRUE(t.writeUnit(key, "24030002").ok());
    EXPECT_TRUE(t.writeUnit(key, "24030003").ok());
    EXPECT_TRUE(t.writeText(key, "Texte libre de la ligne").ok());
    SlipLineEntry text;
    text.ref = "TXTART";
    // The memo's CRLF splits the text article into two printed lines.
    text.memo = "Première ligne\r\nSeconde ligne";
    EXPECT_TRUE(writeSlipLines(t.store, key, text, t.inst).ok());
    // A range over 24030004 and 24030005 writes two units, both R2 of the same lot as 24030001.
    EXPECT_EQ(t.writeRange(key, "R2", "24030004", "24030005").written, 2);
    // The R1 unit with lot AUTRE gives the recap a second reference and lot.
    EXPECT_TRUE(t.writeUnit(key, "24030006").ok());
    return key;
}

TEST(SlipPrint, LinesInLineAndReferenceOrder) {
    SlipsFixture t;
    const DocumentKey key = mixedSlip(t);
    SlipPrintOptions o;
    o.inst = t.inst;
    // The same number as first and last prints that one slip only.
    const QString byLine = printed(t, key.number, key.number, o);
    testing::expectGoldenFile("sales/golden", "btr_lignes", byLine);
    const QStringList shown = texts(byLine);
    EXPECT_TRUE(shown.contains("(Renouvellement de dépôt)"));
    EXPECT_TRUE(shown.contains("Les produit sortent du dépôt : 001  ( DEPOT PRINCIPAL )"));
    EXPECT_TRUE(shown.contains("Lot N° : LOT1234567890A"));  // trade lot joined
    EXPECT_TRUE(shown.contains("Donneur D-77 Tissu T-5"));   // graft
    EXPECT_TRUE(shown.contains("Date de Prélèvement :03/2024"));
    EXPECT_TRUE(shown.contains("Pièce : 12"));  // manufactured
    EXPECT_TRUE(shown.contains("Mode Expédition :  COURSIER     N° Bon : A12"));
    EXPECT_TRUE(shown.contains("Page : 1"));
    // Everything of this slip fits on a single page.
    EXPECT_EQ(byLine.count("\npage "), 1);

    // Only the golden file checks the reference order.
    o.sort = SlipSort::ByReference;
    testing::expectGoldenFile("sales/golden", "btr_references",
                              printed(t, key.number, key.number, o));
}

TEST(SlipPrint, RecapCountsUnitsByReferenceAndLot) {
    // Installation KE is used for the recap, whose columns show a quantity instead of expiry.
    SlipsFixture t("KE");
    const DocumentKey key = mixedSlip(t);
    SlipPrintOptions o;
    o.inst = t.inst;
    o.sort = SlipSort::Recap;
    const QString recap = printed(t, key.number, key.number, o);
    testing::expectGoldenFile("sales/golden", "btr_recap", recap);
    const QStringList shown = texts(recap);
    EXPECT_TRUE(shown.contains("Quantité"));
    EXPECT_FALSE(shown.contains("Pérempt."));
    EXPECT_TRUE(shown.contains("3"));          // the three R2 units of lot LOT1234567890A
    EXPECT_FALSE(shown.contains("24030004"));  // units are counted, not listed
}

TEST(SlipPrint, PicturesByInstallation) {
    // Each case gives the installation and access code, the golden file, the picture commands
    // expected for header and footer, and whether the rule above the footer is drawn.
    const struct {
        const char* inst;
        const char* acc;
        const char* golden;
        QString header;  // the recorded header picture
        QString footer;  // the recorded footer picture ("" none)
        bool footerRule;
    } cases[] = {
        {"KA", "KR", "btr_images_ka_kr", "picture 200 200 3000 1500", "picture 1500 15100 1500 300",
         true},
        {"KA", "", "btr_images_ka", "picture 200 200 1500 750", "picture 2000 15100 1500 300",
         true},
        {"KB", "", "btr_images_kb", "picture 0 0 1500 750", "picture 1500 14200 2308 462", false},
        {"KJ", "", "btr_images_kj", "picture 0 0 3000 1500", "picture 1500 14200 2308 462", false},
        {"KE", "", "btr_images_ke", "picture 0 0 3000 1500", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        SlipsFixture t(c.inst);
        t.addUnit("24030001", "R1", "N", "001");
        const DocumentKey key = t.slip();
        ASSERT_TRUE(t.writeUnit(key, "24030001").ok());
        // 200 x 100 and 200 x 40 pixels: 3000 x 1500 and 3000 x 600 twips at 96 dpi.
        QImage header(200, 100, QImage::Format_RGB32);
        header.fill(Qt::darkBlue);
        QImage footer(200, 40, QImage::Format_RGB32);
        footer.fill(Qt::darkGreen);
        // The picture code comes from the installation and access code; the header file is saved
        // with an upper-case name and .BMP, the footer with a lower-case name and .bmp, and
        // programPicture must find both.
        const QString code = SlipInstallation{c.inst, c.acc}.pictureCode();
        ASSERT_TRUE(header.save(t.dossier.programFolder() + "/ent_" + code + ".BMP"));
        ASSERT_TRUE(footer.save(t.dossier.programFolder() + "/pied_" + code.toLower() + ".bmp"));
        SlipPrintOptions o;
        o.inst = {c.inst, c.acc};
        o.headerPicture = programPicture(t.dossier.programFolder(), "ent_", code);
        o.footerPicture = programPicture(t.dossier.programFolder(), "pied_", code);
        ASSERT_FALSE(o.headerPicture.isNull());
        ASSERT_FALSE(o.footerPicture.isNull());
        const QString doc = printed(t, key.number, key.number, o);
        testing::expectGoldenFile("sales/golden", c.golden, doc);
        EXPECT_TRUE(doc.contains(c.header)) << doc.toStdString();
        if (!c.footer.isEmpty()) {
            EXPECT_TRUE(doc.contains(c.footer)) << doc.toStdString();
        }
        // Without an expected footer picture (KE) only the header picture is recorded; otherwise
        // both.
        EXPECT_EQ(doc.count("\npicture "), c.footer.isEmpty() ? 1 : 2);
        // The horizontal rule at y 15000 is drawn only in the two KA cases.
        EXPECT_EQ(doc.contains("line 100 15000 11500 15000"), c.footerRule);
    }
}

TEST(SlipPrint, ProgramPictures) {
    SlipsFixture t;
    // A missing file gives a null image, not an error.
    EXPECT_TRUE(programPicture(t.dossier.programFolder(), "ent_", "KA").isNull());  // none
    QFile bad(t.dossier.programFolder() + "/ent_KB.BMP");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    // An unreadable file must throw DbError numbered 481; reaching ADD_FAILURE means nothing was
    // thrown.
    try {
        programPicture(t.dossier.programFolder(), "ent_", "KB");
        ADD_FAILURE() << "an unreadable picture is reported";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), 481);
    }
}

TEST(SlipPrint, PageBreakPast13000) {
    SlipsFixture t;
    t.addArticle("T1", "T");
    t.addArticle("T2", "T");
    const DocumentKey key = t.slip();
    // Four one-row text articles (300 twips each with their block's 50) and 22 free texts
    // (250 each) fill the page to exactly 13000: no break yet.
    for (const char* ref : {"T1", "T2", "T1", "T2"}) {
        SlipLineEntry e;
        e.ref = ref;
        e.memo = QString("Bloc ") + ref;
        ASSERT_TRUE(writeSlipLines(t.store, key, e, t.inst).ok());
    }
    // Texts 1 to 23: the 22nd ends exactly at 13000, the 23rd passes it.
    for (int i = 1; i <= 23; ++i) ASSERT_TRUE(t.writeText(key, QString("Texte %1").arg(i)).ok());
    SlipPrintOptions o;
    o.inst = t.inst;
    const QString doc = printed(t, key.number, key.number, o);
    testing::expectGoldenFile("sales/golden", "btr_saut_page", doc);
    // A line ending exactly at 13000 does not break the page: Texte 22 is still on page 1.
    EXPECT_TRUE(doc.contains("text 2600 13000 \"Arial Narrow\" 8 \"Texte 22\""))
        << doc.toStdString();
    // The 23rd text goes to 13250: the page ends after it, with its number and bottom, and the
    // next page starts with the full header, which the footer follows.
    const qsizetype pageTwo = doc.indexOf("\npage 2 ");
    ASSERT_GT(pageTwo, 0);
    EXPECT_LT(doc.indexOf("\"Texte 23\""), pageTwo);
    EXPECT_LT(doc.indexOf("\"Page : 1\""), pageTwo);
    // The slip header is searched from page 2 on, so it must be repeated there.
    EXPECT_GT(doc.indexOf("BON DE TRANSFERT N° : " + key.number, pageTwo), pageTwo);
    EXPECT_GT(doc.indexOf("\"Page : 2\""), pageTwo);
}

TEST(SlipPrint, RangeWalksSlipsInNumberOrder) {
    SlipsFixture t;
    const DocumentKey a = t.slip();  // 000001
    // A header row numbered 000003 for client 000000, which the range must skip as no slip.
    t.addRow("strbtre", {{"fac_aa", "2024"},
                         {"fac_no", "000003"},
                         {"fac_lg", "ENT"},
                         {"fac_clt", "000000"},
                         {"fac_dat", "16/03/2024"}});             // a placeholder
    // An earlier date but a higher number: the range goes by number, not by year or date.
    const DocumentKey b = t.slip("000456", "001", "20/12/2023");  // 000004, an earlier year
    const DocumentKey c = t.slip();                               // 000005
    for (const DocumentKey& k : {a, b, c}) t.writeText(k, "ligne " + k.number);
    const auto slipsIn = [](const QString& doc) {
        QStringList out;
        for (const QString& s : texts(doc))
            if (s.startsWith("BON DE TRANSFERT N° : ")) out << s.mid(22, 6);
        return out;
    };
    SlipPrintOptions o;
    o.inst = t.inst;
    // From the first number not below the one typed; the placeholder is no slip.
    EXPECT_EQ(slipsIn(printed(t, "000002", "000009", o)), (QStringList{"000004", "000005"}));
    EXPECT_EQ(slipsIn(printed(t, "000001", "000001", o)), (QStringList{"000001"}));
    // No slip from 000006 on: nothing prints.
    EXPECT_TRUE(slipsIn(printed(t, "000006", "000009", o)).isEmpty());
    o.copies = 2;  // each copy on its own pages, numbered from 1
    const QString copies = printed(t, "000001", "000004", o);
    // With 2 copies the range 000001 to 000004 prints 000001 twice then 000004 twice: four pages,
    // each showing Page : 1.
    EXPECT_EQ(slipsIn(copies), (QStringList{"000001", "000001", "000004", "000004"}));
    EXPECT_EQ(copies.count("\npage "), 4);
    EXPECT_EQ(copies.count("\"Page : 1\""), 4);
    o.copies = 0;
    // Zero copies records nothing at all.
    EXPECT_EQ(printed(t, "000001", "000009", o), QString());
}

TEST(SlipPrint, ASlipWithoutLinesPrintsItsHeaderAlone) {
    SlipsFixture t;
    const DocumentKey key = t.slip();
    SlipPrintOptions o;
    o.inst = t.inst;
    const QStringList shown = texts(printed(t, key.number, key.number, o));
    // The header text joins the slip number and the date of the slip t.slip() writes.
    EXPECT_TRUE(shown.contains("BON DE TRANSFERT N° : 000001 du 15/03/2024"));
    EXPECT_FALSE(shown.contains("Page : 1"));  // no footer
}

}  // namespace
}  // namespace borvex::sales
