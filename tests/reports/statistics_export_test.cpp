// The export files CASTAT.TXT and CADATA.TXT: their bytes for statistics 1, 2, 5, 6 and 10,
// the cleaning of labels, wide figures written in full, and failures that leave both files as
// they were.
#include "reports/statistics_export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "statistics_fixture.h"

namespace borvex::reports::stats {
namespace {

using testing::StatisticsContext;

// build() reads the paper groups of a statistic for the first quarter of 2024 and turns them into
// export lines. bytes() returns a marker text for a file it cannot open, so a missing file fails
// the comparison visibly.
class StatisticExport : public ::testing::Test {
protected:
    ExportFiles build(const QString& number) {
        Names names(&t.main, &t.compta);
        return buildExport(t.groups(number, Medium::Paper), names, number, "01/01/2024",
                           "31/03/2024");
    }
    QByteArray bytes(const QString& name) {
        QFile f(dir.path() + '/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Two lines for client 000123 under two names add up to gross 1500, net 1200, purchase 900,
    // margin 300 and quantity 3, and the export shows only the first name.
    void addCliniqueNord() {
        t.addStat("000123", "A", 700,
                  {{"sta_nom", "CLINIQUE NORD"},
                   {"sta_brut", 900},
                   {"sta_achat", 500},
                   {"sta_marge", 200},
                   {"sta_qte", 2}});
        t.addStat("000123", "B", 500,
                  {{"sta_nom", "CLINIQUE NORD (ancien nom)"},
                   {"sta_brut", 600},
                   {"sta_achat", 400},
                   {"sta_marge", 100},
                   {"sta_qte", 1}});
    }

    StatisticsContext t;
    QTemporaryDir dir;
};

const QString kLine = QString(112, '_');
const QString kHeads = "   MT BRUT,      MT NET,    MT ACHAT,       MARGE,    %   ,   QTE    ,";

TEST_F(StatisticExport, OneClientGivesTheDocumentedBytes) {
    addCliniqueNord();
    // The label column is 50 wide: "000123  " (8) + CLINIQUE NORD (13) + 29 spaces. The percentage
    // is 300 / 1200 = 25.00.
    const QString detail =
        "000123  CLINIQUE NORD" + QString(29, ' ') +
        ",   1500.00,     1200.00,      900.00,      300.00,   25.00,      3.00,";
    const ExportFiles files = build("1");
    EXPECT_EQ(
        files.castat,
        (QStringList{"   ,Statistiques par Client", "   , Du 01/01/2024 au 31/03/2024", kLine,
                     kLine, QString("Code et Nom du Client").leftJustified(50) + ',' + kHeads,
                     kLine, detail, kLine,
                     "TOTAL : " + QString(42, ' ') +
                         ",   1500.00,     1200.00,      900.00,      300.00,   25.00,      3.00,",
                     kLine, " "}));
    // CADATA holds only the column heading line of CASTAT and the detail line: no titles, rules or
    // totals.
    EXPECT_EQ(files.cadata, (QStringList{files.castat[4], detail}));

    // An empty string means success, and a path ending with a backslash still writes into the
    // folder. Lines are joined by CRLF and the last one ends with CRLF too.
    ASSERT_EQ(writeExport(dir.path() + '\\', files), "");
    const QByteArray castat = bytes("CASTAT.TXT");
    EXPECT_TRUE(castat.startsWith("   ,Statistiques par Client\r\n"));
    EXPECT_TRUE(castat.contains("\r\n" + detail.toLatin1() + "\r\n"));
    EXPECT_EQ(bytes("CADATA.TXT"), (files.cadata.join("\r\n") + "\r\n").toLatin1());

    // Exporting again replaces both files; cp1252 writes the "é" of the heading as one byte.
    ASSERT_EQ(writeExport(dir.path() + '\\', build("2")), "");
    // Statistic 2 replaced both files of statistic 1.
    EXPECT_TRUE(bytes("CADATA.TXT").startsWith("Code et Libell\xe9 Article   "));
    EXPECT_TRUE(bytes("CASTAT.TXT").startsWith("   ,Statistiques par Articles\r\n"));
}

// In CASTAT the client heading keeps the name's comma and spaces. In CADATA commas become spaces,
// the name is trimmed and padded to 40 ("HOPITAL  SUD" + 28 spaces), and a 60-character name is
// cut to 40.
TEST_F(StatisticExport, ClientArticleBlocksPerClientAndOneDataHeader) {
    t.addStat("000001", "A", 10, {{"sta_nom", "  HOPITAL, SUD  "}, {"sta_li1", "VIS, 4MM"}});
    t.addStat("000001", "B", 20, {{"sta_nom", "  HOPITAL, SUD  "}});
    t.addStat("000002", "A", -5, {{"sta_nom", QString(60, 'N')}, {"sta_qte", -1}});
    const ExportFiles files = build("5");
    EXPECT_EQ(files.castat.filter("Statistiques par Client/Articles").size(), 2);
    EXPECT_EQ(files.castat.filter("TOTAL : ").size(), 2);
    EXPECT_EQ(files.castat[3], "    , Client : 000001   HOPITAL, SUD  ");
    EXPECT_EQ(files.castat[5],
              "Client       ,Code et Libellé Article" + QString(27, ' ') + ',' + kHeads);
    EXPECT_TRUE(
        files.castat[7].startsWith("000001,A  VIS  4MM" + QString(39, ' ') + ",     10.00,"));
    EXPECT_EQ(files.cadata.size(), 4);
    EXPECT_EQ(files.cadata[0],
              "Client,Nom du client ,Code et Libellé Article" + QString(27, ' ') + ',' + kHeads);
    EXPECT_TRUE(
        files.cadata[1].startsWith("000001,HOPITAL  SUD" + QString(28, ' ') + ",A  VIS  4MM"));
    EXPECT_TRUE(files.cadata[3].startsWith("000002," + QString(40, 'N') + ",A  ARTICLE A"));
    EXPECT_TRUE(
        files.cadata[3].endsWith(",       -5.00,       -3.75,       -1.25,   25.00,     -1.00,"));
}

// Statistic 6 uses an article key column 13 wide, and a longer reference is written in full.
// Statistic 10 names a known representative from its parameter and prints Inconnu for R09, which
// has none.
TEST_F(StatisticExport, ArticleClientAndRepresentativeClientKeys) {
    t.addParam("R", "R01", "DUPONT");
    t.addStat("000001", "REFERENCE-TROP-LONGUE", 10, {{"sta_rep", "R01"}});
    t.addStat("000002", "A", 10, {{"sta_rep", "R09"}});
    const ExportFiles six = build("6");
    EXPECT_EQ(six.castat[0], QString(13, ' ') + ",Statistiques par Article/Client");
    EXPECT_EQ(six.castat[3], QString(13, ' ') + ", Article : A ARTICLE A");
    EXPECT_TRUE(six.cadata[0].startsWith("Article      ,Libellé Article ,Code et nom client"));
    EXPECT_TRUE(six.cadata[1].startsWith("A            ,ARTICLE A" + QString(31, ' ') + ",000002"));
    EXPECT_FALSE(
        six.castat.filter(QRegularExpression("^REFERENCE-TROP-LONGUE,000001  ")).isEmpty());

    const ExportFiles ten = build("10");
    EXPECT_EQ(ten.castat[3], "   ,représentant : R01  DUPONT");
    EXPECT_TRUE(ten.castat.contains("   ,représentant : R09  Inconnu"));
    EXPECT_TRUE(ten.cadata[0].startsWith("Rep,Code et nom Client"));
    EXPECT_TRUE(ten.cadata[1].startsWith("R01,000001  CLIENT 000001"));
}

TEST_F(StatisticExport, AFigureWiderThanItsFieldIsWrittenInFull) {
    t.addStat("000001", "A", 12345678901.5, {{"sta_qte", 123456789}});
    const ExportFiles files = build("2");
    // A net of 12345678901.50 is wider than its field and is written whole, without padding.
    EXPECT_TRUE(files.castat[6].contains(",12345678901.50,12345678901.50,"));
    EXPECT_TRUE(files.castat[6].endsWith(",123456789.00,"));
}

// For every statistic number, isExportable is true only for 1, 2, 5, 6 and 10.
TEST_F(StatisticExport, OnlyFiveStatisticsExport) {
    for (const QString& n : statisticNumbers())
        EXPECT_EQ(isExportable(n), QStringList({"1", "2", "5", "6", "10"}).contains(n))
            << n.toStdString();
}

// A missing folder gives a message and no CASTAT. A directory named CADATA.TXT makes the second
// write fail, and the CASTAT already there keeps its old bytes.
TEST_F(StatisticExport, AFailureSaysWhyAndLeavesBothFilesAsTheyWere) {
    addCliniqueNord();
    const ExportFiles files = build("1");
    const QString missing = writeExport(dir.path() + "/absent/", files);
    EXPECT_TRUE(missing.startsWith("Impossible d'écrire le fichier ")) << missing.toStdString();
    EXPECT_FALSE(QFile::exists(dir.path() + "/absent/CASTAT.TXT"));

    QFile old(dir.path() + "/CASTAT.TXT");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("ancien\r\n");
    old.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("CADATA.TXT"));  // cannot be written as a file
    EXPECT_FALSE(writeExport(dir.path() + '/', files).isEmpty());
    EXPECT_EQ(bytes("CASTAT.TXT"), "ancien\r\n");
}

}  // namespace
}  // namespace borvex::reports::stats
