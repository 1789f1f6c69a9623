/*
 * Builds the delivery-note extraction file. extractionLines reads every tripro row of the work
 * database, ordered by num_vte, then ref_art, then rowid so that ties keep insertion order.
 * extractionLine turns each row into fifteen fields, each passed through csvField. writeExtraction
 * writes the header and those lines, and returns the row count with a French outcome message.
 */
#include "exchange/extraction.h"

#include "platform/os/files.h"
#include "platform/os/text_file.h"
#include "platform/text/format_patterns.h"

namespace borvex::exchange {

namespace {

// A null column gives an empty field, never the text of a null variant.
QString textOf(const db::Record& row, const char* column) {
    const QVariant v = row.value(QString::fromLatin1(column));
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

QString extractionPath(const QString& dataFolder, const QString& firstNumber) {
    return dataFolder + QStringLiteral("Mvtbl") + firstNumber + QStringLiteral(".csv");
}

// Example: 12,5 becomes "12,5" and a"b becomes "a""b"; a value with no comma, double quote, CR or
// LF is returned unchanged.
QString csvField(const QString& value) {
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString extractionLine(const db::Record& row) {
    const QVariant lot = row.value(QStringLiteral("lot_art"));
    // A lot made only of spaces counts as absent, so the lot field falls back to reg_art.
    const bool lotGiven = !lot.isNull() && !lot.toString().trimmed().isEmpty();
    const QVariant price = row.value(QStringLiteral("pro_vte"));
    // Field order matches kExtractionHeader; type-doc is always BL, and the price is formatted
    // with the "General Number" pattern, or left empty when pro_vte is null.
    const QStringList fields{textOf(row, "imm_art"),
                             textOf(row, "fou_imm"),
                             textOf(row, "ref_art"),
                             lotGiven ? lot.toString() : textOf(row, "reg_art"),
                             textOf(row, "pro_lpp"),
                             textOf(row, "pro_nho"),
                             textOf(row, "dat_per"),
                             textOf(row, "num_ste"),
                             QStringLiteral("BL"),
                             textOf(row, "num_vte"),
                             textOf(row, "dat_vte"),
                             textOf(row, "clt_dep"),
                             textOf(row, "nom_dep"),
                             price.isNull()
                                 ? QString()
                                 : text::format(price.toDouble(), QStringLiteral("General Number")),
                             textOf(row, "pro_tar")};
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields) out << csvField(f);
    return out.join(QLatin1Char(','));
}

QStringList extractionLines(db::Database& work) {
    QStringList lines{kExtractionHeader};
    for (const db::Record& row :
         work.select(QStringLiteral("SELECT * FROM tripro ORDER BY num_vte, ref_art, rowid")))
        lines << extractionLine(row);
    return lines;
}

Extraction writeExtraction(db::Database& work, const QString& path) {
    Extraction e;
    const QStringList lines = extractionLines(work);
    // The header is not counted: a tripro of 3 rows gives 4 lines and rows = 3, set even when the
    // write fails.
    e.rows = int(lines.size()) - 1;
    QString why;
    e.ok = os::writeLines(os::toFsPath(path), lines, &why);
    e.message = e.ok ? QStringLiteral("FICHIER ") + path + QStringLiteral("TERMINE")
                     : QStringLiteral("Écriture impossible du fichier ") + path +
                           QStringLiteral(" : ") + why;
    return e;
}

}  // namespace borvex::exchange
