#include "platform/text/label_lines.h"

namespace borvex::text {

namespace {
constexpr int kLabelWidth = 40;
}

int firstLineLength(const QString& line, int width) {
    if (line.size() <= width) return int(line.size());
    const int blank = int(line.lastIndexOf(QLatin1Char(' '), width - 1));
    return blank >= 0 ? blank + 1 : width;  // the blank stays at the end of the line
}

LabelLines cutLabel(const QString& label) {
    const QString t = label.trimmed();
    if (t.indexOf(QLatin1Char(' '), kLabelWidth) < 0) return {t, {}};
    const int cut = firstLineLength(t, kLabelWidth);
    return {t.left(cut), t.mid(cut).trimmed()};
}

QStringList wrapLines(const QString& line, int width) {
    QStringList lines;
    for (int at = 0; at < line.size();) {
        const int n = firstLineLength(line.mid(at), width);
        lines << line.mid(at, n);
        at += n;
    }
    return lines;
}

}  // namespace borvex::text
