// ETIQ.TXT: the 24 fields, their widths and alignment, Null fields, the code page and line
// ends; a file that cannot be written is said so and leaves the old one; the windows' flow.
#include <gtest/gtest.h>

#include "reports/etiq_file.h"
#include "reports/report_window.h"
#include "reports/labels.h"
#include "reports_fixture.h"

namespace borvex::reports {
namespace {

QString blanks(int n) {
    return QString(n, ' ');
}

// A label with every column, as the builder writes a manufactured unit.
db::Record fullLabel() {
    return testing::row({{"e_typ", "F"},           {"e_imm", "00000001"},  {"e_ref", "REF"},
                         {"e_li1", "Vis corticale"}, {"e_li2", ""},        {"e_tip", ""},
                         {"e_ltip", ""},            {"e_lpp", "1111111"},  {"e_llpp", "LPP"},
                         {"e_nho", "HOM"},          {"e_ht", "12,50"},     {"e_ttc", "655,96"},
                         {"e_euro", "100,00"},      {"e_nste", "S1"},      {"e_dste", "2024/01"},
                         {"e_dper", "2029/01"},     {"f_ino", "I1"},       {"f_pee", "P1"},
                         {"f_reg", "R1"},           {"f_pie", "007"},      {"g_don", ""},
                         {"g_tis", ""},             {"g_dpr", ""},         {"e_ori", "ORIGINE ANIMALE"},
                         {"e_res", "EGAL AU PRIX DE VENTE TTC"},           {"n_lot", ""}});
}

TEST(EtiqLine, FieldsWidthsAndAlignment) {
    const QString expected = "F;00000001;REF" + blanks(10) + ";Vis corticale" + blanks(27) + ";" +
                             blanks(40) + ";" + blanks(21) + ";HOM" + blanks(12) + ";" + blanks(5) +
                             "12,50;" + blanks(4) + "655,96;" + blanks(4) + "100,00;S1" + blanks(8) +
                             ";2024/01;2029/01;I1" + blanks(8) + ";P1" + blanks(8) + ";R1" + blanks(8) +
                             ";007;" + blanks(10) + ";" + blanks(10) + ";" + blanks(10) +
                             ";ORIGINE ANIMALE" + blanks(15) + ";EGAL AU PRIX DE VENTE TTC" + blanks(5) +
                             ";" + blanks(120) + ";" + blanks(13) + ";";
    const QString line = etiqLine(fullLabel());
    EXPECT_EQ(line, expected);
    EXPECT_EQ(line.size(), 472);

    // Null prices are written as nothing; a long label is written whole and shifts the rest.
    db::Record r = fullLabel();
    r.set("e_ttc", QVariant());
    r.set("e_euro", QVariant());
    EXPECT_EQ(etiqLine(r).size(), 452);
    EXPECT_TRUE(etiqLine(r).contains("12,50;;;S1"));
    r.set("e_li1", QString(45, 'X'));
    EXPECT_TRUE(etiqLine(r).contains(";" + QString(45, 'X') + ";" + blanks(40) + ";"));
    EXPECT_EQ(etiqLine(r).size(), 457);
}

TEST(EtiqFile, BytesInTheCodePageWithCrLf) {
    testing::ReportsContext t;
    db::Record a = fullLabel();
    a.set("e_li1", "Prothèse");
    t.tri.insert("etiq", a);
    t.tri.insert("etiq", testing::row({{"e_typ", "N"}, {"e_imm", "2"}, {"n_lot", "LOT"}}));
    const QString path = t.dossier.workFolder() + kEtiqFileName;
    EXPECT_EQ(writeEtiqFile(t.tri, path), "");
    const QByteArray bytes = testing::readBytes(path);
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 3);  // two lines and the end after the last CR LF
    EXPECT_TRUE(lines[0].endsWith("\r"));
    EXPECT_TRUE(lines[0].contains(";Proth\xe8se" + QByteArray(32, ' ') + ";"));
    EXPECT_EQ(lines[0].size(), 473);  // 472 characters, one byte each, and the CR
    EXPECT_EQ(lines[1], QByteArray("N;2;;;;;;;;;;;;;;;;;;;;;;LOT") + QByteArray(10, ' ') + ";\r");
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST(EtiqFile, AFileThatCannotBeWrittenIsSaidSoAndAWrittenOneIsReplaced) {
    testing::ReportsContext t;
    t.tri.insert("etiq", fullLabel());
    const QString missingFolder = t.dossier.root() + "/no-such-drive/" + kEtiqFileName;
    EXPECT_NE(writeEtiqFile(t.tri, missingFolder), "");
    const QString path = t.dossier.workFolder() + kEtiqFileName;
    ASSERT_EQ(writeEtiqFile(t.tri, path), "");
    EXPECT_EQ(writeEtiqFile(t.tri, path), "");  // replaced, not appended
    EXPECT_EQ(testing::readBytes(path).count('\n'), 1);
}

// The export as the windows offer it: where, the floppy notice, the end message only after the
// file is written.
TEST(EtiqFile, OfferedAfterTheLabels) {
    testing::ReportsContext t("KA");
    t.settings.setValue("places/removableDrive", t.dossier.root() + "/floppy/");
    t.tri.insert("etiq", fullLabel());
    t.messages.answer(false);  // on disk: the work folder
    exportEtiqFile(t.ctx, t.tri);
    EXPECT_EQ(t.messages.shown, (QStringList{kOnDiskQuestion, kEtiqFileDone}));
    EXPECT_TRUE(QFile::exists(t.dossier.workFolder() + kEtiqFileName));

    t.messages.clear();
    t.messages.answer(true);  // the floppy drive of the settings, absent here
    exportEtiqFile(t.ctx, t.tri);
    ASSERT_EQ(t.messages.shown.size(), 3);
    EXPECT_EQ(t.messages.shown[1], kInsertDisk);
    EXPECT_TRUE(t.messages.shown[2].startsWith("Le fichier " + t.dossier.root() + "/floppy/ETIQ.TXT"));
    EXPECT_NE(t.messages.shown[2], kEtiqFileDone);

    QDir().mkpath(t.dossier.root() + "/floppy");
    t.messages.clear();
    t.messages.answer(true);
    exportEtiqFile(t.ctx, t.tri);
    EXPECT_EQ(t.messages.last(), kEtiqFileDone);
    EXPECT_TRUE(QFile::exists(t.dossier.root() + "/floppy/ETIQ.TXT"));
}

}  // namespace
}  // namespace borvex::reports
