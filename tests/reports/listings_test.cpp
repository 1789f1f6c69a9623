// The printed listings: "TRACABILITE" 44 units a page, "LISTE DES PRODUITS" plain (44 rows a
// page, 39 for KM whose page total counts them so) and one client a page; and the barcode
// labels, three a landscape page. Golden files of the recording printer.
#include <gtest/gtest.h>

#include "platform/print/recording_backend.h"
#include "reports/label_print.h"
#include "reports/labels.h"
#include "reports/listings.h"
#include "reports_fixture.h"

namespace borvex::reports {
namespace {

// Keeps the last document the recording backend emits. pages() counts lines that start with "page
// ", and yOf() reads the Y of text lines.
struct Recorder {
    print::Printer printer{std::make_unique<print::RecordingBackend>([this](const QString& doc) {
                               text = doc;
                           }),
                           {},
                           QStringLiteral("test")};
    QString text;
    int pages() const { return int(text.count(QRegularExpression("^page ", QRegularExpression::MultilineOption))); }
    // The Y of the texts equal to `value`, in order.
    QList<int> yOf(const QString& value) const {
        QList<int> ys;
        // The value is escaped so its characters match literally. The second capture is the Y
        // coordinate.
        const QRegularExpression line(QStringLiteral("^text (\\d+) (\\d+) .* \"%1\"$")
                                          .arg(QRegularExpression::escape(value)),
                                      QRegularExpression::MultilineOption);
        for (auto m = line.globalMatch(text); m.hasNext();) ys << m.next().captured(2).toInt();
        return ys;
    }
};

// Every fifth unit has a null pro_li1, and odd units have an expiry while even ones have an empty
// string. The client stays null unless one is given.
db::Record unit(int n, const QString& client = {}) {
    return testing::row({{"pro_ann", "20"},
                         {"imm_art", QString("%1").arg(n, 8, 10, QChar('0'))},
                         {"ref_art", "REF-" + QString::number(n % 3)},
                         {"pro_li1", n % 5 == 0 ? QVariant() : QVariant("Vis corticale " + QString::number(n))},
                         {"reg_pat", "PATIENT " + QString::number(n)},
                         {"reg_dat", "01/02/2024"},
                         {"lot_art", "LOT" + QString::number(n)},
                         {"fou_cde", "000017"},
                         {"fou_imm", "S" + QString::number(n)},
                         {"num_dep", "001"},
                         {"tes_vte", "N"},
                         {"num_vte", "000052"},
                         {"dat_per", n % 2 ? QVariant("2029/05") : QVariant("")},
                         {"clt_vte", client.isNull() ? QVariant() : QVariant(client)}});
}

QVector<db::Record> units(int count) {
    QVector<db::Record> rows;
    for (int i = 1; i <= count; ++i) rows << unit(i);
    return rows;
}

class Listings : public ::testing::Test {
protected:
    text::ScopedToday today{QDate(2024, 3, 14)};
    text::ScopedNumberSymbols comma{QChar(',')};
};

TEST_F(Listings, TraceabilityPagesOf44) {
    // At 44 units a page, 45 units need 2 pages and 100 units need 3 (44 + 44 + 12).
    for (const auto& [count, pages] : {std::pair{1, 1}, {44, 1}, {45, 2}, {100, 3}}) {
        SCOPED_TRACE(count);
        Recorder r;
        printImplantedListing(r.printer, units(count), "Sélection du : ", "SOCIETE TEST");
        EXPECT_EQ(r.pages(), pages);
        EXPECT_EQ(pageCount(count, kUnitsPerPage), pages);
    }
    Recorder one;
    printImplantedListing(one.printer, units(1), "Sélection", "SOCIETE TEST");
    // With one unit, its line and the three rules sit at fixed Ys.
    EXPECT_EQ(one.yOf("2000000001"), QList<int>{1650});
    EXPECT_EQ(one.yOf(QString(150, '_')), (QList<int>{700, 1100, 1900}));

    Recorder r;
    printImplantedListing(r.printer, units(45), "Sélection du : __/__/____ au __/__/____", "SOCIETE TEST");
    testing::expectGolden("tracabilite_45", r.text);
}

TEST_F(Listings, ProductListingPlainAndByInstallation) {
    Recorder r;
    printProductListing(r.printer, units(3), "Sélection : ", "SOCIETE TEST", "KA", false);
    testing::expectGolden("produits_KA", r.text);

    // KM: the header 1700 lower, 39 rows a page, and the page total counts them so.
    EXPECT_EQ(productRowsPerPage("KM"), 39);
    Recorder km;
    printProductListing(km.printer, units(40), "Sélection : ", "SOCIETE TEST", "KM", false);
    EXPECT_EQ(km.pages(), 2);
    EXPECT_EQ(km.yOf("Edition du 14/03/2024   Page : 1/2"), QList<int>{1950});
    // The 39th unit is the last row of page 1. Its Y is the KM offset of 1700 plus the first row's
    // 1650, plus 38 rows of 300.
    EXPECT_EQ(km.yOf("2000000039"), QList<int>{1700 + 1650 + 38 * 300});
    Recorder other;
    // Other installations keep 44 rows a page, so 44 units fit on one page.
    printProductListing(other.printer, units(44), "Sélection : ", "SOCIETE TEST", "KB", false);
    EXPECT_EQ(other.pages(), 1);
    EXPECT_EQ(other.yOf("Edition du 14/03/2024   Page : 1/1").size(), 1);

    // An empty work table: the closing rule alone.
    Recorder empty;
    // An empty work table prints only the closing rule, at Y 250.
    printProductListing(empty.printer, {}, "", "SOCIETE TEST", "KA", false);
    EXPECT_EQ(empty.yOf(QString(150, '_')), QList<int>{250});
}

TEST_F(Listings, ProductListingOneClientAPage) {
    // The client values are empty, 000042, null, 000042 and 000043. They give three pages, and
    // each heading is printed once.
    QVector<db::Record> rows{unit(1, ""), unit(2, "000042"), unit(3), unit(4, "000042"), unit(5, "000043")};
    Recorder r;
    printProductListing(r.printer, rows, "Sélection : ", "SOCIETE TEST", "KA", true);
    EXPECT_EQ(r.pages(), 3);
    EXPECT_EQ(r.yOf("Dépôt Initial").size(), 1);
    EXPECT_EQ(r.yOf("Client : 000042").size(), 1);  // the unit without client stays on its page
    EXPECT_EQ(r.yOf("Client : 000043").size(), 1);
    testing::expectGolden("produits_par_client", r.text);
}

TEST_F(Listings, BarcodeLabelsThreeALandscapePage) {
    // Every label column starts null, then the base values are set, then the case's own values
    // override them.
    const auto label = [](const QVariantMap& m) {
        db::Record r;
        for (const QString& c : labelColumns()) r.set(c, QVariant());
        const QVariantMap base{{"e_ref", "REF-A"}, {"e_imm", "00000001"}, {"e_ori", "ORIGINE ANIMALE"},
                               {"e_res", "12,50  EUR"}, {"e_euro", "100,00"}};
        for (auto it = base.begin(); it != base.end(); ++it) r.set(it.key(), it.value());
        for (auto it = m.begin(); it != m.end(); ++it) r.set(it.key(), it.value());
        return r;
    };
    const QVector<db::Record> labels{
        // An LPP code whose label is cut at the last blank before position 41.
        label({{"e_tip", ""}, {"e_lpp", "1234567"},
               {"e_llpp", "IMPLANT ORTHOPEDIQUE VIS CORTICALE TITANE A FILETAGE COMPLET"}}),
        // A TIPS code; a tariff of two lines.
        label({{"e_tip", "T1"}, {"e_ltip", "LIBELLE TIPS"}, {"e_res", "EGAL AU PRIX DE VENTE TTC"}}),
        // Neither code; Null columns print blank.
        label({{"e_tip", QVariant()}, {"e_ori", QVariant()}, {"e_res", QVariant()}, {"e_euro", QVariant()}}),
        // A label whose first blank stands after position 40: cut at 40.
        label({{"e_lpp", "7654321"}, {"e_llpp", QString(45, 'L') + " FIN"}}),
    };
    Recorder r;
    printLabels(r.printer, labels);
    EXPECT_EQ(r.pages(), 2);
    EXPECT_EQ(r.printer.orientation(), print::Orientation::Portrait);
    // The first three labels sit in successive slots of one page. The fourth returns to the first
    // slot's Y on the second page.
    EXPECT_EQ(r.yOf("Référence : REF-A"), (QList<int>{1100, 3470 + 600, 6940 + 200, 1100}));
    // The cut falls on the blank after CORTICALE, whose text is 35 characters long, because TITANE
    // would end at position 41. The kept blank stays in the printed text.
    EXPECT_TRUE(r.text.contains("\"IMPLANT ORTHOPEDIQUE VIS CORTICALE \""));
    // 45 L's have no blank within 40, so the text is cut at 40 and the remaining five L's go with
    // " FIN".
    EXPECT_TRUE(r.text.contains("\"" + QString(40, 'L') + "\""));
    EXPECT_TRUE(r.text.contains("\"LLLLL FIN\""));
    testing::expectGolden("etiquettes_code_barre", r.text);
}

}  // namespace
}  // namespace borvex::reports
