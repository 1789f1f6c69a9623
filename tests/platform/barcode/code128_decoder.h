#pragma once
// Reads module widths back into Code 128 symbol values and text, from the published table of
// the symbology, independently of the encoder under test.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace borvex::barcode::testing {

struct Decoded {
    std::vector<int> values;  // start, data..., check (stop excluded)
    QString text;             // data in the code sets named by the symbols; FNC1 as "<FNC1>"
    bool checkOk = false;
};

namespace detail {

// Bar and space widths of symbol values 0 to 105 (ISO/IEC 15417 table).
inline const char* const kPatterns[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
inline const char* const kStop = "2331112";

inline int valueOf(const std::vector<int>& widths, size_t at) {
    QString pattern;
    for (size_t i = at; i < at + 6; ++i) pattern += QString::number(widths[i]);
    for (int v = 0; v < 106; ++v) {
        if (pattern == QLatin1String(kPatterns[v])) return v;
    }
    return -1;
}

}  // namespace detail

inline std::optional<Decoded> decodeCode128(const std::vector<int>& widths) {
    if (widths.size() < 6 * 3 + 7 || (widths.size() - 7) % 6 != 0) return std::nullopt;
    QString stop;
    for (size_t i = widths.size() - 7; i < widths.size(); ++i) stop += QString::number(widths[i]);
    if (stop != QLatin1String(detail::kStop)) return std::nullopt;

    Decoded d;
    for (size_t at = 0; at + 7 < widths.size(); at += 6) {
        const int v = detail::valueOf(widths, at);
        if (v < 0) return std::nullopt;
        d.values.push_back(v);
    }
    int sum = d.values.front();
    for (size_t i = 1; i + 1 < d.values.size(); ++i) sum += static_cast<int>(i) * d.values[i];
    d.checkOk = sum % 103 == d.values.back();

    char set = d.values.front() == 103 ? 'A' : d.values.front() == 104 ? 'B' : 'C';
    for (size_t i = 1; i + 1 < d.values.size(); ++i) {
        const int v = d.values[i];
        if (v == 102) {
            d.text += QStringLiteral("<FNC1>");
        } else if (set != 'C' && v == 99) {
            set = 'C';
        } else if (set != 'B' && v == 100) {
            set = 'B';
        } else if (set != 'A' && v == 101) {
            set = 'A';
        } else if (set == 'C') {
            d.text += QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
        } else if (set == 'B') {
            d.text += QChar(v + 32);
        } else {
            d.text += QChar(v < 64 ? v + 32 : v - 64);
        }
    }
    return d;
}

}  // namespace borvex::barcode::testing
