#pragma once
// Reads a recording (recording back-end text) back as pages of inked shapes and says what a
// reader of the paper would see wrong: a text crossed by a vertical rule or struck by a
// horizontal one, a text covered by a bar code, a text out of the page or past its table's frame, a
// page without exactly one page number and one footer text, a delivery-note sub-header left last on
// its page. Positions are the glyphs' ink, measured with the fonts the PDF back-end draws with.

#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "platform/print/fonts.h"
#include "platform/print/print_types.h"
#include "recording_pdf.h"

namespace borvex::testing {

struct RecordedText {
    QString text;
    print::FontSpec font;
    QPointF at;   // top-left as recorded
    QRectF ink;   // the glyphs' ink
    QRectF body;  // from the cap height down to the baseline: where a rule strikes the text
    QRectF cell;  // the advance of its characters but outer blanks: the room the layout gave it
    int order = 0;
};

struct RecordedPage {
    int number = 0;
    QSizeF size;
    QVector<RecordedText> texts;
    QVector<QRectF> verticalRules;    // "|" marks, vertical lines, boxes' sides
    QVector<QRectF> horizontalRules;  // runs of "_", horizontal lines, boxes' top and bottom
    QVector<QRectF> marks;            // the "|" marks alone (character-ruled tables)
    QVector<QRectF> drawnRules;       // vertical lines and boxes' sides alone
    QVector<QRectF> symbols;          // bar codes
};

inline bool isMark(const QString& t) {
    return t == QStringLiteral("|");
}
inline bool isUnderscoreRun(const QString& t) {
    static const QRegularExpression run(QStringLiteral("^_{3,}$"));
    return run.match(t).hasMatch();
}
inline bool isAmount(const QString& t) {
    static const QRegularExpression amount(QStringLiteral("^-? ?\\d[\\d  ]*([.,]\\d+)?( ?%)?$"));
    return amount.match(t.trimmed()).hasMatch();
}

inline RecordedText measured(const QString& text, const print::FontSpec& font, QPointF at) {
    const QFontMetricsF fm(print::twipsFont(font));
    RecordedText r;
    r.text = text;
    r.font = font;
    r.at = at;
    const double baseline = at.y() + fm.ascent();
    QRectF tight = fm.tightBoundingRect(text);
    if (text.trimmed().isEmpty()) tight = QRectF();
    r.ink = tight.translated(at.x(), baseline);
    const double capTop = baseline - fm.capHeight();
    r.body = QRectF(r.ink.left(), capTop, r.ink.width(), fm.capHeight() * 0.9);
    const QString lead =
        text.left(text.size() - QString(text).remove(QRegularExpression("^ +")).size());
    const double left = at.x() + fm.horizontalAdvance(lead);
    const double right =
        at.x() + fm.horizontalAdvance(text.trimmed().isEmpty() ? QString() : lead + text.trimmed());
    r.cell = QRectF(left, r.body.top(), right - left, r.body.height());
    return r;
}

// A text of a character-ruled line ("1.00|", "000001 |15/03/2024| REF-A"): its "|" are the
// line's marks, the runs between them its texts.
inline void addRuledText(RecordedPage& page, const QString& text, const print::FontSpec& font,
                         QPointF at, int order) {
    const QFontMetricsF fm(print::twipsFont(font));
    int from = 0;
    const auto piece = [&](int to) {
        const QString run = text.mid(from, to - from);
        if (run.trimmed().isEmpty()) return;
        RecordedText t =
            measured(run, font, at + QPointF(fm.horizontalAdvance(text.left(from)), 0));
        t.order = order;
        page.texts << t;
    };
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('|')) continue;
        piece(i);
        const QRectF mark =
            measured(QStringLiteral("|"), font, at + QPointF(fm.horizontalAdvance(text.left(i)), 0))
                .ink;
        page.verticalRules << mark;
        page.marks << mark;
        from = i + 1;
    }
    piece(int(text.size()));
}

inline QVector<RecordedPage> readRecording(const QString& recording) {
    static const QRegularExpression textRow(QStringLiteral(
        "^text (-?\\d+) (-?\\d+) \"([^\"]*)\" ([\\d.]+) (?:([BU]+) )?\"((?:[^\"\\\\]|\\\\.)*)\""));
    static const QRegularExpression lineRow(
        QStringLiteral("^line (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+) w=(\\d+)"));
    static const QRegularExpression boxRow(
        QStringLiteral("^box (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+) w=(\\d+)( fill)?"));
    static const QRegularExpression barcodeRow(
        QStringLiteral("^barcode (-?\\d+) (-?\\d+) (\\d+) (\\d+)"));
    static const QRegularExpression pageRow(QStringLiteral("^page (\\d+) (\\w+)"));
    const QSizeF portrait(print::kA4WidthTwips - 2 * print::kPdfMarginTwips,
                          print::kA4HeightTwips - 2 * print::kPdfMarginTwips);
    QVector<RecordedPage> pages;
    int order = 0;
    for (const QString& l : recording.split(QLatin1Char('\n'))) {
        if (const auto m = pageRow.match(l); m.hasMatch()) {
            RecordedPage p;
            p.number = pages.size() + 1;
            p.size = m.captured(2) == QLatin1String("landscape") ? portrait.transposed() : portrait;
            pages << p;
            continue;
        }
        if (pages.isEmpty()) continue;
        RecordedPage& page = pages.last();
        if (const auto m = textRow.match(l); m.hasMatch()) {
            print::FontSpec font{m.captured(3), m.captured(4).toDouble(),
                                 m.captured(5).contains('B'), m.captured(5).contains('U')};
            RecordedText t = measured(unquoted(m.captured(6)), font,
                                      QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()));
            t.order = order++;
            if (!isMark(t.text) && t.text.contains(QLatin1Char('|'))) {
                addRuledText(page, t.text, font, t.at, t.order);
            } else if (isMark(t.text)) {
                page.verticalRules << t.ink;
                page.marks << t.ink;
            } else if (isUnderscoreRun(t.text)) {
                page.horizontalRules << t.ink;
            } else {
                page.texts << t;
            }
        } else if (const auto m = lineRow.match(l); m.hasMatch()) {
            const double x1 = m.captured(1).toDouble(), y1 = m.captured(2).toDouble();
            const double x2 = m.captured(3).toDouble(), y2 = m.captured(4).toDouble();
            const double w = std::max(1.0, m.captured(5).toDouble());
            const QRectF r = QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)),
                                    QPointF(std::max(x1, x2), std::max(y1, y2)))
                                 .adjusted(-w / 2, -w / 2, w / 2, w / 2);
            if (x1 == x2) {
                page.verticalRules << r;
                page.drawnRules << r;
            } else if (y1 == y2)
                page.horizontalRules << r;
        } else if (const auto m = barcodeRow.match(l); m.hasMatch()) {
            page.symbols << QRectF(m.captured(1).toDouble(), m.captured(2).toDouble(),
                                   m.captured(3).toDouble(), m.captured(4).toDouble());
        } else if (const auto m = boxRow.match(l); m.hasMatch()) {
            if (!m.captured(6).isEmpty()) continue;  // a filled box is a shade, not a rule
            const double l0 = m.captured(1).toDouble(), t0 = m.captured(2).toDouble();
            const double r0 = m.captured(3).toDouble(), b0 = m.captured(4).toDouble();
            page.verticalRules << QRectF(l0, t0, 1, b0 - t0) << QRectF(r0, t0, 1, b0 - t0);
            page.drawnRules << QRectF(l0, t0, 1, b0 - t0) << QRectF(r0, t0, 1, b0 - t0);
            page.horizontalRules << QRectF(l0, t0, r0 - l0, 1) << QRectF(l0, b0, r0 - l0, 1);
        }
    }
    return pages;
}

// How near the page's right edge a text beside a table may come, twips.
inline constexpr double kEdgeClear = 300;
// How near a drawn rule a text's characters may come, twips (their advance, not their ink): the
// layouts keep 15 or more; a text set on the rule reads as touching it.
inline constexpr double kDrawnRuleClear = 10;

// The column holding the point: between the nearest vertical rules left and right of it that
// run through its height.
inline std::pair<double, double> columnAt(const RecordedPage& page, QPointF at) {
    double left = -1e9, right = 1e9;
    for (const QRectF& r : page.verticalRules) {
        if (r.top() > at.y() || r.bottom() < at.y()) continue;
        const double x = r.center().x();
        if (x <= at.x())
            left = std::max(left, x);
        else
            right = std::min(right, x);
    }
    return {left, right};
}

// The first text of the page equal to `text` (nullptr if none).
inline const RecordedText* findText(const RecordedPage& page, const QString& text) {
    for (const RecordedText& t : page.texts)
        if (t.text == text) return &t;
    return nullptr;
}

struct LayoutExpectations {
    // The page number ("Page : 1") and the footer text, each exactly once on every page.
    QRegularExpression pageNumber{QStringLiteral("^Page : \\d+$")};
    QString footer;  // empty: the layout prints no footer text
    // The page's end under the table: the page number, the amount carried forward.
    QRegularExpression pageEnd{QStringLiteral("^(Page : \\d+|Report : .*)$")};
    // The first row of a delivery note's sub-header.
    QRegularExpression subHeader{QStringLiteral("^Bon de Livraison N°")};
    // The reports' rules of underscores run across the printable width and past it: the printer
    // cuts them at the sheet's edge.
    bool rulesPastTheEdge = false;
    // A text must not stand on a drawn rule, even without its ink on it (see kDrawnRuleClear).
    bool clearOfDrawnRules = false;
};

// Every fault found, one readable line each ("page 2: ...").
inline QStringList layoutFaults(const QString& recording, const LayoutExpectations& expect) {
    QStringList faults;
    const QVector<RecordedPage> pages = readRecording(recording);
    auto say = [&](const RecordedPage& p, const QString& what) {
        faults << QStringLiteral("page %1: %2").arg(p.number).arg(what);
    };
    auto where = [](const RecordedText& t) {
        return QStringLiteral("\"%1\" at %2,%3").arg(t.text).arg(t.at.x()).arg(t.at.y());
    };
    // A layout may have no footer text (its letterhead pictures carry it); one that has it prints
    // it on every page.
    bool withFooter = false;
    for (const RecordedPage& p : pages)
        for (const RecordedText& t : p.texts) withFooter |= t.text == expect.footer;
    for (const RecordedPage& p : pages) {
        if (p.texts.isEmpty()) continue;  // a back page: a picture alone
        const QRectF sheet(QPointF(-5, -5), p.size + QSizeF(10, 10));  // a pen's half width
        for (const QRectF& r : p.horizontalRules + p.verticalRules)
            if (!sheet.contains(r) && !(expect.rulesPastTheEdge && p.horizontalRules.contains(r) &&
                                        r.left() > sheet.left()))
                say(p, QStringLiteral("a rule from %1,%2 to %3,%4 leaves the page")
                           .arg(std::lround(r.left()))
                           .arg(std::lround(r.top()))
                           .arg(std::lround(r.right()))
                           .arg(std::lround(r.bottom())));
        int pageNumbers = 0, footers = 0;
        QVector<const RecordedText*> ends;  // page numbers and footers
        for (const RecordedText& t : p.texts) {
            if (t.ink.isEmpty()) continue;
            // An underscore's ink starts a little left of its X.
            const double leftEdge = t.text.startsWith(QLatin1Char('_')) ? -5 : -1;
            if (t.ink.left() < leftEdge || t.ink.top() < -1 || t.ink.right() > p.size.width() + 1 ||
                t.ink.bottom() > p.size.height() + 1)
                say(p, where(t) + " leaves the page");
            for (const QRectF& r : p.verticalRules)
                if (r.intersects(t.ink)) {
                    say(p, where(t) + QStringLiteral(" crossed by a rule at X %1")
                                          .arg(std::lround(r.center().x())));
                    break;
                }
            for (const QRectF& r : expect.clearOfDrawnRules ? p.drawnRules : QVector<QRectF>())
                if (!r.intersects(t.ink) &&
                    r.adjusted(-kDrawnRuleClear, 0, kDrawnRuleClear, 0).intersects(t.cell)) {
                    say(p,
                        where(t) +
                            QStringLiteral(" on a rule at X %1").arg(std::lround(r.center().x())));
                    break;
                }
            // A bar code is solid: the text's whole line, its characters' advance by the font's
            // size, must stay off it.
            const QRectF line(t.cell.left(), t.at.y(), t.cell.width(), t.font.size * 20);
            for (const QRectF& s : p.symbols)
                if (s.intersects(line)) {
                    say(p, where(t) + QStringLiteral(" covered by a bar code at %1,%2")
                                          .arg(std::lround(s.left()))
                                          .arg(std::lround(s.top())));
                    break;
                }
            for (const QRectF& r : p.horizontalRules)
                if (r.intersects(t.body)) {
                    say(p, where(t) + QStringLiteral(" struck by a rule at Y %1")
                                          .arg(std::lround(r.center().y())));
                    break;
                }
            double first = 1e9, last = -1e9;
            for (const QRectF& m : p.marks)
                if (m.top() < t.ink.bottom() && m.bottom() > t.ink.top()) {
                    first = std::min(first, m.left());
                    last = std::max(last, m.right());
                }
            // A row of marks frames a table: a text straddles none of its outer rules, and one
            // beside it (an amount in words after a totals box) stays clear of the page's edge.
            const bool straddles = (t.ink.left() < last && t.ink.right() > last) ||
                                   (t.ink.left() < first && t.ink.right() > first);
            const bool besideAtEdge =
                t.ink.left() >= last && t.ink.right() > p.size.width() - kEdgeClear;
            if (last > first && (straddles || besideAtEdge))
                say(p, where(t) + " outside its table");
            if (expect.pageNumber.match(t.text).hasMatch()) {
                ++pageNumbers;
                ends << &t;
            }
            if (!expect.footer.isEmpty() && t.text == expect.footer) {
                ++footers;
                ends << &t;
            }
        }
        if (pageNumbers != 1) say(p, QStringLiteral("%1 page numbers").arg(pageNumbers));
        if (withFooter && footers != 1) say(p, QStringLiteral("%1 footer texts").arg(footers));
        for (const RecordedText* e : ends)
            for (const RecordedText& t : p.texts)
                if (&t != e && !t.ink.isEmpty() && t.ink.intersects(e->ink))
                    say(p, where(*e) + " overlaps " + where(t));
        // A sub-header is followed on its page by a row below its own rows.
        for (const RecordedText& t : p.texts) {
            if (!expect.subHeader.match(t.text).hasMatch()) continue;
            bool followed = false;
            for (const RecordedText& u : p.texts)
                if (u.at.y() > t.at.y() + 450 && !expect.pageEnd.match(u.text).hasMatch() &&
                    u.text != expect.footer) {
                    followed = true;
                    break;
                }
            if (!followed) say(p, where(t) + " is the last item of the page");
        }
    }
    return faults;
}

// Fails the running test with every fault of the recording.
// BORVEX_PDF_DIR set: the recording is also drawn to <dir>/<name>.pdf, to be looked at, and
// written as <dir>/<name>.txt.
inline void expectReadable(const QString& recording, const QString& footer,
                           const QString& name = QString()) {
    const QString pdfDir = qEnvironmentVariable("BORVEX_PDF_DIR");
    if (!pdfDir.isEmpty() && !name.isEmpty()) {
        recordingToPdf(recording, pdfDir + "/" + name + ".pdf");
        QFile text(pdfDir + "/" + name + ".txt");
        if (text.open(QIODevice::WriteOnly)) text.write(recording.toUtf8());
    }
    LayoutExpectations expect;
    expect.footer = footer;
    expect.clearOfDrawnRules = true;
    const QStringList faults = layoutFaults(recording, expect);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace borvex::testing
