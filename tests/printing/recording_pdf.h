/*
 * Draws a recording back onto A4 PDF pages and turns a golden file's compact form back into a
 * recording. The writer runs at 1440 dpi with no margins, so recorded twips map straight to device
 * units. recordingToPdf reads the recording one line at a time. A "page" row starts a page in its
 * recorded orientation and moves the origin to the PDF margin. Text rows are drawn in their named
 * font, with quoting undone by unquoted, and shape rows become lines, rectangles or grey fills.
 * expandedRecording stands apart from the PDF path.
 */
#pragma once
// Draws a recording back on PDF pages, to look at what the tests read: texts in the layouts'
// fonts, lines and boxes; pictures and bar codes as grey areas.

#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include "platform/print/fonts.h"
#include "platform/print/print_types.h"

namespace borvex::testing {

// A recorded text's characters (recording back-end quoting undone).
inline QString unquoted(const QString& s) {
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        // A backslash escapes the next character: "\n" becomes a newline and any other escaped
        // character is kept as it is. A backslash at the very end is copied unchanged.
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            ++i;
            out += s[i] == QLatin1Char('n') ? QChar('\n') : s[i];
        } else {
            out += s[i];
        }
    }
    return out;
}

inline void recordingToPdf(const QString& recording, const QString& path) {
    QPdfWriter pdf(path);
    pdf.setResolution(1440);  // one unit, one twip
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Each page turned as recorded ("page 2 landscape").
    const auto orientation = [](const QString& pageLine) {
        return pageLine.endsWith(QLatin1String("landscape")) ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait;
    };
    // The first page's orientation has to be set before the painter starts, because later pages
    // change it only just before newPage. Without any "page " row the document stays portrait.
    const qsizetype firstPage = recording.indexOf(QLatin1String("page "));
    if (firstPage >= 0)
        pdf.setPageOrientation(
            orientation(recording.mid(firstPage, recording.indexOf('\n', firstPage) - firstPage)));
    QPainter p(&pdf);
    static const QRegularExpression textRow(QStringLiteral(
        "^text (-?\\d+) (-?\\d+) \"([^\"]*)\" ([\\d.]+) (?:([BU]+) )?\"((?:[^\"\\\\]|\\\\.)*)\""));
    static const QRegularExpression shape(
        QStringLiteral("^(line|box|picture|barcode) (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)"));
    bool first = true;
    for (const QString& l : recording.split(QLatin1Char('\n'))) {
        if (l.startsWith(QLatin1String("page "))) {
            // The first "page" row reuses the page the writer already opened; only the rows after
            // it add a page.
            if (!first) {
                pdf.setPageOrientation(orientation(l.trimmed()));
                pdf.newPage();
            }
            first = false;
            p.resetTransform();
            p.translate(print::kPdfMarginTwips, print::kPdfMarginTwips);
            continue;
        }
        if (const auto m = textRow.match(l); m.hasMatch()) {
            const print::FontSpec font{m.captured(3), m.captured(4).toDouble(),
                                       m.captured(5).contains('B'), m.captured(5).contains('U')};
            const QFont f = print::twipsFont(font);
            p.setFont(f);
            p.setPen(Qt::black);
            // Recorded y is the top of the text, so the font's ascent is added to turn it into the
            // baseline that drawText expects.
            p.drawText(QPointF(m.captured(1).toDouble(),
                               m.captured(2).toDouble() + QFontMetricsF(f).ascent()),
                       unquoted(m.captured(6)));
        } else if (const auto m = shape.match(l); m.hasMatch()) {
            // For line and box, the four numbers are two corners. For picture and barcode,
            // fillRect reads them as x, y, width and height.
            const double a = m.captured(2).toDouble(), b = m.captured(3).toDouble();
            const double c = m.captured(4).toDouble(), d = m.captured(5).toDouble();
            p.setPen(QPen(Qt::black, 15));
            if (m.captured(1) == QLatin1String("line"))
                p.drawLine(QPointF(a, b), QPointF(c, d));
            else if (m.captured(1) == QLatin1String("box"))
                p.drawRect(QRectF(QPointF(a, b), QPointF(c, d)));
            else
                p.fillRect(QRectF(a, b, c, d), QColor(200, 200, 200));
        }
    }
}

// A golden file's compact form back to a recording: rows of marks to their "|" texts, "_"xN
// (any character) to its run.
inline QString expandedRecording(const QString& compact) {
    static const QRegularExpression marks(
        QStringLiteral("^marks (-?\\d+) (\"[^\"]*\" [\\d.]+(?: B)?): (.*)$"));
    static const QRegularExpression run(QStringLiteral("\"(.)\"x(\\d+)"));
    QStringList out;
    for (QString l : compact.split(QLatin1Char('\n'))) {
        // The row "marks 12600 "Arial" 8: 100 200" gives two "|" texts, at x 100 and x 200, both
        // at y 12600 in that font.
        if (const auto m = marks.match(l); m.hasMatch()) {
            for (const QString& x : m.captured(3).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                out << QStringLiteral("text %1 %2 %3 \"|\"").arg(x, m.captured(1), m.captured(2));
            continue;
        }
        // Each run is replaced and the line is searched again, so '"_"x3' becomes '"___"'.
        for (auto m = run.match(l); m.hasMatch(); m = run.match(l))
            l.replace(m.capturedStart(0), m.capturedLength(0),
                      QLatin1Char('"') + QString(m.captured(2).toInt(), m.captured(1).at(0)) +
                          QLatin1Char('"'));
        out << l;
    }
    return out.join(QLatin1Char('\n'));
}

}  // namespace borvex::testing
