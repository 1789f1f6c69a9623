#include "platform/text/label_lines.h"

namespace borvex::text {

LabelLines cutLabel(const QString& label) {
    constexpr int kWidth = 40;
    const QString t = label.trimmed();
    if (t.size() <= kWidth) return {t, {}};
    int cut = 0;  // characters of the first line
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] != QLatin1Char(' ')) continue;
        if (i < kWidth) {
            cut = i + 1;  // the blank stays at the end of the first line
            continue;
        }
        if (cut == 0) cut = kWidth;
        return {t.left(cut), t.mid(cut).trimmed()};
    }
    return {t, {}};
}

}  // namespace borvex::text
