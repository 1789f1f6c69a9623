#include "platform/print/recording_backend.h"

#include <cmath>

namespace borvex::print {

namespace {

QString n(double twips) {
    return QString::number(std::lround(twips));
}

QString quoted(const QString& s) {
    QString q = s;
    q.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""));
    q.replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString colour(const QColor& c) {
    if (c == QColor(Qt::black)) return {};
    return QStringLiteral(" color=") + c.name();
}

QString orientationName(Orientation o) {
    return o == Orientation::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
}

}  // namespace

RecordingBackend::RecordingBackend(std::function<void(const QString&)> onDocument)
    : onDocument_(std::move(onDocument)) {}

QSizeF RecordingBackend::printableSize(Orientation orientation) const {
    return orientation == Orientation::Landscape ? portrait_.transposed() : portrait_;
}

void RecordingBackend::add(const QString& line) {
    document_ += line + QLatin1Char('\n');
    all_ += line + QLatin1Char('\n');
}

void RecordingBackend::beginDocument(const JobInfo& job) {
    document_.clear();
    page_ = 1;
    // One arg() call: a "%1" inside the job name must not be taken for a place holder.
    add(QStringLiteral("document %1 copies=%2 duplex=%3")
            .arg(quoted(job.name), QString::number(job.copies),
                 QString::number(job.duplex ? 1 : 0)));
    add(QStringLiteral("page 1 ") + orientationName(job.orientation));
}

void RecordingBackend::newPage(Orientation orientation) {
    ++page_;
    add(QStringLiteral("page %1 ").arg(page_) + orientationName(orientation));
}

void RecordingBackend::endDocument() {
    add(QStringLiteral("end"));
    if (onDocument_) onDocument_(document_);
    document_.clear();
}

void RecordingBackend::drawText(QPointF topLeft, const QString& text, const FontSpec& font,
                                const QColor& color) {
    QString flags;
    if (font.bold) flags += QLatin1Char('B');
    if (font.underline) flags += QLatin1Char('U');
    add(QStringLiteral("text %1 %2 %3 %4 %5%6%7")
            .arg(n(topLeft.x()), n(topLeft.y()), quoted(font.name), QString::number(font.size),
                 flags.isEmpty() ? QString() : flags + QLatin1Char(' '), quoted(text),
                 colour(color)));
}

void RecordingBackend::drawLine(QPointF from, QPointF to, const QColor& color, int penWidth) {
    add(QStringLiteral("line %1 %2 %3 %4 w=%5%6")
            .arg(n(from.x()), n(from.y()), n(to.x()), n(to.y()))
            .arg(penWidth)
            .arg(colour(color)));
}

void RecordingBackend::drawBox(const QRectF& rect, const QColor& color, int penWidth, bool filled) {
    add(QStringLiteral("box %1 %2 %3 %4 w=%5%6%7")
            .arg(n(rect.left()), n(rect.top()), n(rect.right()), n(rect.bottom()))
            .arg(penWidth)
            .arg(filled ? QStringLiteral(" fill") : QString(), colour(color)));
}

void RecordingBackend::drawPicture(const QRectF& target, const QImage&) {
    add(QStringLiteral("picture %1 %2 %3 %4")
            .arg(n(target.left()), n(target.top()), n(target.width()), n(target.height())));
}

void RecordingBackend::drawBars(const QRectF& area, const std::vector<int>& widths, double,
                                const QString& data) {
    int modules = 0;
    for (int w : widths) modules += w;
    add(QStringLiteral("barcode %1 %2 %3 %4 m=%5 %6")
            .arg(n(area.left()), n(area.top()), n(area.width()), n(area.height()))
            .arg(modules)
            .arg(quoted(data)));
}

}  // namespace borvex::print
