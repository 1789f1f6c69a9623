/*
 * Builds one line per label from a fixed table of fields and writes the lines of readLabels to a
 * text file. An empty string is returned on success, or the writer's error text on failure.
 */
#include "reports/etiq_file.h"

#include "platform/os/files.h"
#include "platform/os/text_file.h"
#include "reports/labels.h"

namespace borvex::reports {

namespace {

// A width of 0 writes the value unpadded; right selects right-justified padding instead of left.
struct Field {
    const char* column;
    int width;  // 0: written as it stands
    bool right = false;
};

// The order of the file (g_don before g_tis, n_lot last; no LPP code nor label).
constexpr Field kFields[] = {
    {"e_typ", 0},   {"e_imm", 0},  {"e_ref", 13},  {"e_li1", 40},         {"e_li2", 40},
    {"e_tip", 21},  {"e_nho", 15}, {"e_ht", 10, true}, {"e_ttc", 10, true}, {"e_euro", 10, true},
    {"e_nste", 10}, {"e_dste", 7}, {"e_dper", 7},  {"f_ino", 10},         {"f_pee", 10},
    {"f_reg", 10},  {"f_pie", 3},  {"g_don", 10},  {"g_tis", 10},         {"g_dpr", 10},
    {"e_ori", 30},  {"e_res", 30}, {"e_ltip", 120}, {"n_lot", 13},
};

}  // namespace

QString etiqFileFailed(const QString& path, const QString& reason) {
    return QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2").arg(path, reason);
}

QString etiqLine(const db::Record& label) {
    QString line;
    for (const Field& f : kFields) {
        const QVariant v = label.value(f.column);
        if (!v.isNull()) {
            const QString text = v.toString();
            // A right field of width 10 holding "12.5" gets six leading spaces. A text at or over
            // its width is never cut.
            if (f.width == 0 || text.size() >= f.width)
                line += text;
            else if (f.right)
                line += text.rightJustified(f.width);
            else
                line += text.leftJustified(f.width);
        }
        // The separator is added even for a Null field, so every line has exactly one ";" per
        // entry of kFields.
        line += QLatin1Char(';');
    }
    return line;
}

QString writeEtiqFile(db::Database& tri, const QString& path) {
    os::TextFileWriter file(os::toFsPath(path));
    // An open failure returns before anything is written.
    if (!file.isOpen()) return file.errorString();
    for (const db::Record& label : readLabels(tri)) file.writeLine(etiqLine(label));
    // A failure on close is reported the same way as one on open.
    if (!file.close()) return file.errorString();
    return {};
}

}  // namespace borvex::reports
