/*
 * Checks the CSV extraction of delivery-note units: csvField's quoting, extractionPath's file name
 * and the exact bytes writeExtraction writes from a tripro work file. It also checks the messages
 * when the target cannot be written, and how takeDeliveryNote fills client, note and date for an
 * extraction compared with an export.
 */
#include "exchange/extraction.h"

#include <gtest/gtest.h>

#include <QFile>

#include "exchange/note_export.h"
#include "fixtures/dossier.h"
#include "fixtures/small_volume.h"
#include "platform/os/text_file.h"
#include "platform/text/format_patterns.h"

namespace borvex::exchange {
namespace {

TEST(Extraction, Fields) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"", ""},
                 {"VIS 4,5 MM", "\"VIS 4,5 MM\""},
                 {"dit \"long\"", "\"dit \"\"long\"\"\""},
                 {"deux\r\nlignes", "\"deux\r\nlignes\""},
                 {"  LOT ", "  LOT "}};
    // A field is quoted only when it holds a comma, a quote or a line break, with inner quotes
    // doubled; leading and trailing spaces are kept without quotes.
    for (const auto& c : cases) EXPECT_EQ(csvField(c.in), c.out) << c.in;
    EXPECT_EQ(extractionPath("D:\\donnees\\", "000012"), "D:\\donnees\\Mvtbl000012.csv");
    // With no note number the name is just Mvtbl.csv in the folder.
    EXPECT_EQ(extractionPath("D:\\donnees\\", ""), "D:\\donnees\\Mvtbl.csv");
}

// The file as written: header, lines by note then reference, cp1252 and CR LF.
TEST(Extraction, FileBytes) {
    // A comma decimal separator for this scope: 1234.5 becomes "1234,5", quoted because it holds a
    // comma.
    text::ScopedNumberSymbols french(QLatin1Char(','));
    testing::TestDossier dossier;
    db::Database work = dossier.openWork("tripro.mdb");
    // Three units, one full, one partial and one with nothing but its number, to show how NULL and
    // blank values come out.
    work.exec(
        "INSERT INTO tripro (imm_art, fou_imm, ref_art, lot_art, reg_art, pro_lpp, num_vte, "
        "dat_vte, clt_dep, nom_dep, pro_vte, pro_tar) VALUES "
        "('24050002', '778', 'REF-B', '  ', 'R12', '3101', '000012', '10/05/2024', '000004', "
        "'CLINIQUE ÉTOILE, NORD', 1234.5, 'H'), "
        "('24050001', NULL, 'REF-A', ' L1 ', 'R9', NULL, '000012', NULL, NULL, NULL, 80, NULL), "
        "('24050003', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    const QString path = dossier.dataFolder() + "Mvtbl000012.csv";
    const Extraction e = writeExtraction(work, path);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.rows, 3);
    EXPECT_EQ(e.message, "FICHIER " + path + "TERMINE");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The unit with no note comes first, then note 000012 by reference, REF-A before REF-B. The
    // lot column shows lot_art when it has text, as " L1 " with its spaces, and reg_art R12 when
    // lot_art is blank. É is the single cp1252 byte 0xC9, and every line ends in CR LF.
    const QByteArray expected =
        "immat-borvex,immat_frs,reference,lot,LPP,nho,peremption,num-ste,type-doc,no-doc,"
        "date-doc,no-client,nom-client,P-Vente,tarif\r\n"
        "24050003,,,,,,,,BL,,,,,,\r\n"
        "24050001,,REF-A, L1 ,,,,,BL,000012,,,,80,\r\n"
        "24050002,778,REF-B,R12,3101,,,,BL,000012,10/05/2024,000004,\"CLINIQUE \xc9TOILE, "
        "NORD\",\"1234,5\",H\r\n";
    EXPECT_EQ(f.readAll(), expected);
}

// A file that cannot be written says why, and the previous one stays.
TEST(Extraction, AFailedWriteSaysWhy) {
    testing::TestDossier dossier;
    db::Database work = dossier.openWork("tripro.mdb");
    work.exec("INSERT INTO tripro (imm_art, num_vte) VALUES ('24050001', '000012')");
    // The target lies in a folder that does not exist.
    const QString missing = dossier.dataFolder() + "gone/Mvtbl000012.csv";
    Extraction e = writeExtraction(work, missing);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.message, "Écriture impossible du fichier " + missing + " : dossier introuvable");
#ifdef BORVEX_HAS_SMALL_VOLUME
    // A small volume is mounted and made read-only after a previous file is written; if mounting
    // is refused, the rest is skipped.
    testing::SmallVolume volume(64);
    if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const QString path = volume.filePath("Mvtbl000012.csv");
    ASSERT_TRUE(os::writeLines(path, {"previous"}));
    ASSERT_TRUE(volume.makeReadOnly());
    e = writeExtraction(work, path);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.message, "Écriture impossible du fichier " + path + " : dossier en lecture seule");
    // The failed write leaves the earlier content in place.
    EXPECT_EQ(os::readLines(path), QStringList({"previous"}));
#endif
}

TEST(Extraction, NotesTakeTheirClientNumberAndDate) {
    testing::TestDossier dossier;
    db::Database sales = dossier.open("vente.mdb");
    db::Database main = dossier.open("borvex.mdb");
    db::Database work = dossier.openWork("tripro.mdb");
    sales.exec(
        "INSERT INTO strlive (fac_aa, fac_no, fac_lg, fac_mon, fac_clt, fac_datf) "
        "VALUES ('2024', '000012', 'ENT', 'EUR', '000004', '10/05/2024')");
    sales.exec(
        "INSERT INTO strlivl (fac_aa, fac_no, fac_lg, fac_imm, fac_ht) VALUES "
        "('2024', '000012', '001', '24050001', 80)");
    // The unit already holds another client, note and date, which only the export keeps.
    main.exec(
        "INSERT INTO strproduit (pro_ann, imm_art, clt_dep, num_vte, dat_vte) VALUES "
        "('20', '24050001', 'OLD', '000999', '01/01/2024')");
    // Each take appends one row to the same work file, first for the extraction and then for the
    // export, read back in rowid order.
    ASSERT_EQ(takeDeliveryNote(sales, main, work, "000012", "KA", NoteUse::Extraction).rows, 1);
    ASSERT_EQ(takeDeliveryNote(sales, main, work, "000012", "KA").rows, 1);
    const auto rows = work.select("SELECT clt_dep, num_vte, dat_vte FROM tripro ORDER BY rowid");
    EXPECT_EQ(rows[0].text("clt_dep"), "000004");
    EXPECT_EQ(rows[0].text("num_vte"), "000012");
    EXPECT_EQ(rows[0].text("dat_vte"), "10/05/2024");
    EXPECT_EQ(rows[1].text("clt_dep"), "OLD");  // the export sends the unit as it stands
    EXPECT_EQ(rows[1].text("num_vte"), "000999");
}

}  // namespace
}  // namespace borvex::exchange
