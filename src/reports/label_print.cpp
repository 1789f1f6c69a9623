/*
 * Prints the barcode labels of etiq records down one landscape column, each placed from a top Y
 * that printLabels steps by kLabelPitch. LabelPrint wraps the printer. label() lays out one
 * record, either from the LPP code and its Code 128 symbol or from the TIPS code, shifting the
 * following lines down by the height that block took. Each text line goes through line(), which
 * centres it using a width measured in a fixed 8-point font. The printer's current font is
 * restored after each measurement.
 */
#include "reports/label_print.h"

#include "platform/barcode/code128.h"
#include "platform/text/label_lines.h"
#include "platform/text/format_patterns.h"

namespace borvex::reports {

namespace {

struct LabelPrint {
    print::Printer& p;

    // The lines are centred by their width in a window's font (8-point sans), not the
    // printer's, as the label layout was drawn: X = (4350 - w) / 3 + c.
    double windowWidth(const QString& text) {
        // The caller's font is saved and set back after measuring, because font() and
        // setFontUnderline() choose the face the line actually prints in; without the restore
        // every label line would print in 8-point Arial.
        const print::FontSpec kept = p.font();
        p.setFontName(QStringLiteral("Arial"));
        p.setFontSize(8);
        p.setFontBold(false);
        p.setFontUnderline(false);
        const double w = p.textWidth(text);
        p.setFontName(kept.name);
        p.setFontSize(kept.size);
        p.setFontBold(kept.bold);
        p.setFontUnderline(kept.underline);
        return w;
    }

    void line(double y, const QString& text, double c) {
        // Example: a text 1200 twips wide with c = 1000 prints at X = (4350 - 1200) / 3 + 1000 =
        // 2050.
        p.printAt((4350 - windowWidth(text)) / 3 + c, y, text);
    }

    void font(double size) {
        p.setFontName(QStringLiteral("Arial Narrow"));
        p.setFontSize(size);
    }

    // The code's label on one or two lines, 200 twips apart.
    void codeLabel(double y, const QString& label) {
        const text::LabelLines lines = text::cutLabel(label);
        line(y, lines.first, 1000);
        // A label that fits one line prints no second line, so nothing is drawn 200 twips lower.
        if (!lines.second.isEmpty()) line(y + 200, lines.second, 1000);
    }

    void label(const db::Record& r, double top) {
        // A Null e_tip and an empty one both give an empty tip, and only then are the LPP columns
        // read, so at most one of the two code blocks prints.
        const bool hasTip = !r.value("e_tip").isNull();
        const QString tip = hasTip ? r.text("e_tip") : QString();
        const QString tipLabel = hasTip ? r.text("e_ltip") : QString();
        const QString lpp = tip.isEmpty() ? r.text("e_lpp") : QString();
        const QString lppLabel = tip.isEmpty() ? r.text("e_llpp") : QString();

        // The reference starts 200 twips below y: at top + 200 with no code, at top + 600 after a
        // TIPS block, and at top + 1100 after an LPP block.
        double y = top;
        if (!lpp.isEmpty()) {
            p.drawBarcode128(lpp, 2100, top, -1, false, barcode::kBarcodeFontSize);
            font(7);
            codeLabel(top + 500, lppLabel);
            y = top + 900;
        }
        if (!tip.isEmpty()) {
            font(7);
            line(top, QStringLiteral("Code T.I.P.S. : ") + tip, 1000);
            codeLabel(top + 200, tipLabel);
            y = top + 400;
        }
        y += 200;
        font(12);
        line(y, QStringLiteral("Référence : ") + r.text("e_ref"), 500);
        y += 400;
        p.setFontUnderline(true);
        line(y, QStringLiteral("Immatriculation : ") + r.text("e_imm"), 500);
        p.setFontUnderline(false);
        font(7);
        y += 400;
        line(y, r.text("e_ori"), 1000);
        y += 200;
        const QString tariff = r.text("e_res").trimmed();
        const QString caption = QStringLiteral("Tarif de Responsabilité :   ");
        // e_res ends in the currency only when it was made as a price: "12.50  EUR" has 10
        // characters, left(6) keeps "12.50 ", and adding " €" gives "12.50  €". Any other text,
        // such as the equal-to-sale-price wording, goes on its own line under the caption.
        if (tariff.endsWith(QLatin1String("EUR"))) {
            line(y, caption + tariff.left(tariff.size() - 4) + QStringLiteral(" €"), 1000);
        } else {
            line(y, caption, 1000);
            y += 200;
            line(y, tariff, 1000);
        }
        y += 200;
        line(y,
             QStringLiteral("Prix de Vente TTC(Tva 5.5%) :   ") +
                 text::format(r.text("e_euro"), QStringLiteral("###0.00")) + QStringLiteral(" €"),
             1000);
    }
};

}  // namespace

void printLabels(print::Printer& printer, const QVector<db::Record>& labels) {
    printer.setOrientation(print::Orientation::Landscape);
    LabelPrint layout{printer};
    double top = 0;
    // The first label stays at top 0, and each later one starts kLabelPitch lower.
    for (int i = 0; i < labels.size(); ++i) {
        if (i > 0) {
            top += kLabelPitch;
            // The next label would pass the bottom of the sheet: it starts a new page.
            if (top + kLabelPitch > printer.scaleHeight()) {
                printer.newPage();
                top = 0;
            }
        }
        layout.label(labels[i], top);
    }
    printer.endDoc();
    printer.setOrientation(print::Orientation::Portrait);
}

}  // namespace borvex::reports
