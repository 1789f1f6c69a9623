// The documents a user prints, in every sales-document layout and installation variant, read by
// the layout checker: nothing drawn over anything, one page number and footer per page, no
// sub-header left last on its page. The second delivery note is pushed down one line at a time
// so its sub-header comes to every place near the page's end.
#include <gtest/gtest.h>

#include "documents.h"
#include "layout_checker.h"

namespace borvex::testing {
namespace {

// Invoice 000501: three VAT codes, a line discount, both discounts, carriage with and without
// VAT, an advance; `first` lines under note 000060 (units and articles in turn, a two-digit
// quantity among them), then two units under note 000061 with its patient and shipping rows.
void twoNotesInvoice(PrintingFixture& f, int first) {
    const QString n = QStringLiteral("000501");
    f.header("strface", "2024", n, "ENT",
             {{"fac_rem", 10.0},
              {"fac_esc", 2.0},
              {"fac_port", 15.0},
              {"fac_exo", 12.0},
              {"fac_acpt", 100.0},
              {"fac_trs", "01"},
              {"fac_btr", "B-7"}});
    f.header("strface", "2024", n, "F01",
             {{"fac_blv", "000060"}, {"fac_datf", "02/03/2024"}, {"fac_refc", "BL-1"}});
    f.header("strface", "2024", n, "F02",
             {{"fac_blv", "000061"},
              {"fac_datf", "05/03/2024"},
              {"fac_pat", "MARTIN PAUL"},
              {"fac_trs", "01"},
              {"fac_btr", "V-2"},
              {"fac_port", 12.5}});
    int row = 0;
    auto next = [&] { return QStringLiteral("%1").arg(++row, 3, 10, QLatin1Char('0')); };
    for (int i = 0; i < first; ++i) {
        const QVariantMap note{{"fac_nbl", "000060"}};
        if (i % 3 == 0)
            f.line("strfacl", "2024", n, next(),
                   PrintingFixture::unit(QStringLiteral("2405%1").arg(i, 4, 10, QLatin1Char('0')),
                                         "PTH-01", 1, 1500, note));
        else if (i % 3 == 1)
            f.line("strfacl", "2024", n, next(),
                   PrintingFixture::article("VIS-35", 12, 12.5, "1", 5.5,
                                            {{"fac_remx", 10.0}, {"fac_nbl", "000060"}}));
        else
            f.line("strfacl", "2024", n, next(),
                   PrintingFixture::article("GAZ", 3, 8, "3", 2.1, note));
    }
    for (int i = 0; i < 2; ++i)
        f.line("strfacl", "2024", n, next(),
               PrintingFixture::unit(QStringLiteral("2406%1").arg(i, 4, 10, QLatin1Char('0')),
                                     "PTH-02", 1, 1450, {{"fac_nbl", "000061"}}));
}

struct Variant {
    const char* window;
    const char* installation;
    bool recap;
};

TEST(ReadablePrints, EveryLayoutAndInstallationWithASubHeaderAtEveryPlace) {
    const Variant variants[] = {
        {"T_docedt2", "KG", false},  {"T_docedt2", "KA", false}, {"T_docedt2", "KL", false},
        {"T_docedt2", "KM", false},  {"T_docedt2", "KG", true},  {"T_docedt", "KJ", false},
        {"T_docedt", "KB", false},   {"T_docedt", "KF", true},   {"T_docbarre", "KG", false},
        {"T_docbarre", "KB", false}, {"T_docedt3", "KD", false},
    };
    for (const Variant& v : variants) {
        for (int first = 8; first <= 20; first += 1) {
            SCOPED_TRACE(QStringLiteral("%1 %2%3, %4 lines")
                             .arg(v.window, v.installation, v.recap ? " recap" : "")
                             .arg(first)
                             .toStdString());
            PrintingFixture f(v.installation);
            twoNotesInvoice(f, first);
            QWidget* w = f.openRange(v.window, "FAC", "501", "501");
            ASSERT_TRUE(w) << f.messages.shown.join(" | ").toStdString();
            if (v.recap) click(w, "Option3_1");
            ASSERT_TRUE(click(w, "Cmdok"));
            ASSERT_EQ(f.print.recordings().size(), 1) << f.messages.shown.join(" | ").toStdString();
            expectReadable(f.print.lastRecording(), f.state.pied_doc,
                           QStringLiteral("%1_%2%3_%4")
                               .arg(v.window, v.installation, v.recap ? "_recap" : "")
                               .arg(first));
        }
    }
}

}  // namespace
}  // namespace borvex::testing
