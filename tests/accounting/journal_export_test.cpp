/*
 * Runs exportJournal end to end on a test dossier's compta database. Rows of journal 02 in
 * strecrit become a package file in the work folder, and the same lines become rows of the
 * package's work table. The fixture inserts entries, then reads back the file's bytes and counts
 * the table rows. The tests cover line order by month and piece, byte encoding and line ends,
 * rerunning, an empty journal, and Ccmx's removal of pieces with a negative amount. They also
 * cover a folder that can't be written, where neither the file nor the rows change.
 */
#include "accounting/journal_export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "fixtures/dossier.h"

namespace borvex::accounting {
namespace {

class JournalExportTest : public ::testing::Test {
protected:
    // dossier_ is declared before compta_, so it is built first and the database can be opened
    // from it here.
    JournalExportTest() : compta_(dossier_.open("compta.mdb")) {}

    // The entry date is rebuilt from the sort key, so 20260401 gives 01/04/2026, while the due
    // date stays 15/04/2026.
    void add(int piece, int entry, const QString& label, const QString& account, double amount,
             const QString& side, const QString& sortKey = "20260315") {
        compta_.insert(
            "strecrit",
            db::Record({"mvt_num", "mvt_pie", "mvt_mvt", "mvt_lib", "mvt_cpt", "mvt_mon", "mvt_cod",
                        "dte_mvt", "dech_mvt", "tri_mvt"},
                       {"02", piece, entry, label, account, amount, side,
                        sortKey.mid(6, 2) + "/" + sortKey.mid(4, 2) + "/" + sortKey.left(4),
                        "15/04/2026", sortKey}));
    }

    // Three balanced entries: a 120 debit against 20 of VAT and 100 of revenue.
    void invoice(int piece, const QString& no, const QString& sortKey = "20260315") {
        const QString label = "FACTURE N° " + no + "/CLINIQUE";
        add(piece, 1, label, "4110042", 120, "D", sortKey);
        add(piece, 2, label, "445711000", 20, "C", sortKey);
        add(piece, 3, label, "706100000", 100, "C", sortKey);
    }

    QByteArray fileBytes(const QString& name) {
        QFile f(QDir(dossier_.workFolder()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    // Counts every row of the named work table, which is how the tests see whether an export
    // replaced, kept or added rows.
    int workRows(const QString& table) {
        return compta_.scalar("SELECT count(*) FROM " + table).toInt();
    }

    testing::TestDossier dossier_{"KB"};
    db::Database compta_;
};

// Piece 9, moved to journal 01, is left out, so the totals of 240 are the two invoices alone.
// Piece 1 of March comes before piece 2 of April, each line ends in CR LF, and the ° is the single
// byte 0xB0.
TEST_F(JournalExportTest, CielFileInCodePageWithCrLfByMonthAndPiece) {
    invoice(2, "000124", "20260401");
    invoice(1, "000123");
    add(9, 1, "other journal", "1", 1, "D");
    compta_.exec("UPDATE strecrit SET mvt_num = '01' WHERE mvt_pie = 9");

    const ExportResult result = exportJournal(compta_, Package::Ciel, dossier_.workFolder());
    EXPECT_TRUE(result.refusal.isEmpty()) << result.refusal.toStdString();
    EXPECT_DOUBLE_EQ(result.totals.debit, 240);
    EXPECT_DOUBLE_EQ(result.totals.credit, 240);
    const QByteArray expected =
        "VE    ;150326;000123;00001   ;4110042;120,00         ;1     ;FACTURE N\xB0 "
        "000123/CLINIQU\r\n"
        "VE    ;150326;000123;00001   ;445711000;20,00          ;-1    ;FACTURE N\xB0 "
        "000123/CLINIQU\r\n"
        "VE    ;150326;000123;00001   ;706100000;100,00         ;-1    ;FACTURE N\xB0 "
        "000123/CLINIQU\r\n"
        "VE    ;010426;000124;00002   ;4110042;120,00         ;1     ;FACTURE N\xB0 "
        "000124/CLINIQU\r\n"
        "VE    ;010426;000124;00002   ;445711000;20,00          ;-1    ;FACTURE N\xB0 "
        "000124/CLINIQU\r\n"
        "VE    ;010426;000124;00002   ;706100000;100,00         ;-1    ;FACTURE N\xB0 "
        "000124/CLINIQU\r\n";
    EXPECT_EQ(fileBytes("ExportecrituresAPI.txt"), expected);
    EXPECT_EQ(workRows("strciel"), 6);

    // Again: one file, one set of rows.
    exportJournal(compta_, Package::Ciel, dossier_.workFolder());
    EXPECT_EQ(fileBytes("ExportecrituresAPI.txt"), expected);
    EXPECT_EQ(workRows("strciel"), 6);
}

// Pieces are read in number order and written as they come while their months follow each
// other; a piece numbered after one of a later month sends the whole journal through the sort.
TEST_F(JournalExportTest, APieceOfAnEarlierMonthNumberedLaterComesFirst) {
    invoice(1, "000123", "20260401");
    invoice(2, "000124", "20260402");
    invoice(3, "000125", "20260315");
    // Piece 4 is dated 1 March but stays after piece 3 of 15 March: within a month the pieces keep
    // their number order.
    invoice(4, "000126", "20260301");
    const ExportResult result = exportJournal(compta_, Package::Kor, dossier_.workFolder());
    EXPECT_DOUBLE_EQ(result.totals.debit, 480);
    EXPECT_DOUBLE_EQ(result.totals.credit, 480);
    // Reads the first column of each row of a query as text.
    const auto column = [&](const char* sql) {
        QStringList values;
        for (const db::Record& r : compta_.select(sql)) values << r.value(0).toString();
        return values;
    };
    // The March pieces first, each piece's entries in their order; the rows as the file's lines.
    const QStringList dates = {"260315", "260315", "260315", "260301", "260301", "260301",
                               "260401", "260401", "260401", "260402", "260402", "260402"};
    // rowid order is the order the rows were written, and it matches the file's lines checked
    // below.
    EXPECT_EQ(column("SELECT c2 FROM strkor ORDER BY rowid"), dates);
    EXPECT_EQ(column("SELECT c4 FROM strkor ORDER BY rowid").mid(0, 4),
              QStringList({"000125", "000125", "000125", "000126"}));
    QStringList fileDates;
    // Each Kor line holds its date as yymmdd in bytes 6 to 11, after the six-character journal
    // name.
    for (const QByteArray& line : fileBytes("kor.TXT").split('\n'))
        if (!line.isEmpty()) fileDates << QString::fromLatin1(line.mid(6, 6));
    EXPECT_EQ(fileDates, dates);
}

// With no entries the export refuses with kNoEntries and leaves the previous file and its three
// work rows in place.
TEST_F(JournalExportTest, EmptyJournalKeepsTheOldFileAndRows) {
    invoice(1, "000123");
    exportJournal(compta_, Package::Sage, dossier_.workFolder());
    const QByteArray before = fileBytes("sage.TXT");
    // The label here starts with FACTURE, so the six-character document field reads FACTUR.
    EXPECT_TRUE(before.startsWith("ECRITURES\r\n\r\n\t15/03/2026 V 4110042  \"FACTUR \""));
    compta_.exec("DELETE FROM strecrit");
    EXPECT_EQ(exportJournal(compta_, Package::Sage, dossier_.workFolder()).refusal, kNoEntries);
    EXPECT_EQ(fileBytes("sage.TXT"), before);
    EXPECT_EQ(workRows("strsage"), 3);
}

// Pieces 2 and 3 each get negative entries. Each such piece is reported once, by the label of its
// first negative entry (FIRST, not SECOND), and deleted from strecrit, so only piece 1 is written.
TEST_F(JournalExportTest, CcmxRemovesPiecesWithANegativeAmount) {
    invoice(1, "000123");
    invoice(2, "000124");
    add(2, 4, "FACTURE N° 000124/FIRST", "706200000", -5, "C");
    add(2, 5, "FACTURE N° 000124/SECOND", "706200000", -5, "C");
    invoice(3, "000125");
    add(3, 4, "FACTURE N° 000125/NEG", "706200000", -1, "C");

    const ExportResult result = exportJournal(compta_, Package::Ccmx, dossier_.workFolder());
    EXPECT_EQ(result.removed,
              QStringList({"la piece comptable FACTURE N° 000124/FIRST n'est pas enregistrée en "
                           "compta",
                           "la piece comptable FACTURE N° 000125/NEG n'est pas enregistrée en "
                           "compta"}));
    EXPECT_EQ(compta_.scalar("SELECT group_concat(DISTINCT CAST(mvt_pie AS INTEGER)) FROM strecrit")
                  .toString(),
              "1");
    const QList<QByteArray> lines = fileBytes("ECRIT.TXT").split('\n');
    // Splitting on LF leaves an empty part after the last CR LF, hence four parts for three lines.
    ASSERT_EQ(lines.size(), 4);  // three lines and the end after the last
    // The 26-character label is padded with four spaces to fill its 30.
    EXPECT_EQ(lines[0], "VT15032026     4110042  D0000120.00FACTURE N\xB0 000123/CLINIQUE" +
                            QByteArray(4, ' ') + "15042026\r");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i].size(), 74) << i;  // 73 and the CR

    // Removing every piece ends as an empty journal.
    compta_.exec("UPDATE strecrit SET mvt_mon = -1 WHERE mvt_mvt = 3");
    const ExportResult emptied = exportJournal(compta_, Package::Ccmx, dossier_.workFolder());
    EXPECT_EQ(emptied.refusal, kNoEntries);
    EXPECT_EQ(emptied.removed.size(), 1);
    EXPECT_EQ(compta_.scalar("SELECT count(*) FROM strecrit").toInt(), 0);
}

// The first export leaves three strkor rows. The second, aimed at a folder that doesn't exist,
// must refuse with a message starting "Le fichier " and keep those three rows instead of writing
// the six new ones.
TEST_F(JournalExportTest, UnwritableFileChangesNothing) {
    invoice(1, "000123");
    exportJournal(compta_, Package::Kor, dossier_.workFolder());
    compta_.exec("DELETE FROM strecrit");
    invoice(1, "000123");
    invoice(2, "000124");
    const QString missing = dossier_.root() + "/no-such-folder";
    const ExportResult result = exportJournal(compta_, Package::Kor, missing);
    EXPECT_TRUE(result.refusal.startsWith("Le fichier ")) << result.refusal.toStdString();
    EXPECT_EQ(workRows("strkor"), 3);
    EXPECT_FALSE(QFile::exists(missing + "/kor.TXT"));
}

}  // namespace
}  // namespace borvex::accounting
