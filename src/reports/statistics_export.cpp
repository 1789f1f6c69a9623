/*
 * Builds the comma-separated export texts of statistics 1, 2, 5, 6 and 10 from their group lines
 * and writes them to CASTAT.TXT and CADATA.TXT. ExportRun walks the lines once. Statistics 1 and 2
 * get one block; the others get one block per run of lines sharing key1. In castat each block has
 * a title, a heading, its lines and a total, while cadata gets a single heading and every line,
 * with no totals. writeExport writes both files and restores the first if the second cannot be
 * closed.
 */
#include "reports/statistics_export.h"

#include <QFile>

#include "platform/os/files.h"
#include "platform/os/text_file.h"
#include "platform/text/format_patterns.h"

namespace borvex::reports::stats {
namespace {

const QString kUnderline(112, '_');

// Texts for one export. indent is the number of blanks before the title field, and a non-empty
// keyHead marks a two-level export.
struct ExportTexts {
    const char* number;
    int indent;
    const char* title;
    const char* keyHead;  // first field of the heading line; empty for 1 and 2
    const char* label;
};

const ExportTexts kExports[] = {
    {"1", 3, "Statistiques par Client", "", "Code et Nom du Client"},
    {"2", 3, "Statistiques par Articles", "", "Code et Libellé Article"},
    {"5", 6, "Statistiques par Client/Articles", "Client       ", "Code et Libellé Article"},
    {"6", 13, "Statistiques par Article/Client", "Article      ", "Code et nom client"},
    {"10", 3, "Statistiques par Représentant/Client", "Rep", "Code et nom Client"},
};

const ExportTexts* exportTexts(const QString& number) {
    for (const auto& t : kExports)
        if (number == QLatin1String(t.number)) return &t;
    return nullptr;
}

// Trimmed, cut to `width`, commas as blanks, blanks up to `width`.
QString field(const QString& text, int width) {
    QString s = text.trimmed().left(width);
    s.replace(',', ' ');
    return s.leftJustified(width, ' ');
}

// The figure is right-justified to width and followed by its comma. A longer text is kept whole
// rather than cut.
QString figure(double value, const QString& pattern, int width) {
    return text::format(value, pattern).rightJustified(width, ' ') + ',';
}

// Fields follow the heading's order (brut, net, achat, marge, rate, qte), not the order of Sums.
QString figures(const Sums& s) {
    return figure(s.brut, "####0.00", 10) + figure(s.net, "####0.00", 12) +
           figure(s.achat, "####0.00", 12) + figure(s.marge, "####0.00", 12) +
           figure(s.rate(), "##0.00", 8) + figure(s.qte, "####0.00", 10);
}

class ExportRun {
public:
    ExportRun(const ExportTexts& t, Names& names, const QString& from, const QString& to)
        : t_(t), names_(names), from_(from), to_(to), number_(QLatin1String(t.number)) {}

    // The lines must arrive ordered by key1, as readGroups gives them. A key met again later opens
    // a new block with its own header and total.
    ExportFiles run(const QVector<GroupLine>& lines) {
        if (number_ == "1" || number_ == "2") {
            header();
            for (const GroupLine& g : lines)
                line(g.key1 + "  " + outerName(number_, g, names_, Medium::Paper), g.sums);
            total();
            return files_;
        }
        for (int i = 0; i < lines.size();) {
            outerKey_ = lines[i].key1;
            outerName_ = outerName(number_, lines[i], names_, Medium::Paper);
            header();
            for (; i < lines.size() && lines[i].key1 == outerKey_; ++i)
                line(lines[i].key2 + "  " + innerName(number_, lines[i], names_), lines[i].sums);
            total();
        }
        return files_;
    }

private:
    // True for 5, 6 and 10, whose lines carry the outer key as their first field.
    bool twoLevels() const { return !QString(t_.keyHead).isEmpty(); }

    // The outer-key field of two-level lines and totals: the pattern "000000" for 5, 13 blanks
    // wide for 6, and the pattern "000" otherwise.
    QString keyColumn() const {
        if (number_ == "5") return text::format(outerKey_, "000000");
        if (number_ == "6") return outerKey_.leftJustified(13, ' ');
        return text::format(outerKey_, "000");
    }

    QString headingFields() const {
        return QString(t_.label).leftJustified(50, ' ') + ',' +
               "   MT BRUT,      MT NET,    MT ACHAT,       MARGE,    %   ,   QTE    ,";
    }

    void header() {
        files_.castat << QString(t_.indent, ' ') + ',' + QString::fromUtf8(t_.title);
        files_.castat << "   , Du " + from_ + " au " + to_;
        files_.castat << kUnderline;
        if (twoLevels()) {
            const QString name = outerKey_ + ' ' + outerName_;
            if (number_ == "5") files_.castat << "    , Client : " + name;
            if (number_ == "6") files_.castat << QString(13, ' ') + ", Article : " + name;
            if (number_ == "10") files_.castat << "   ,représentant : " + name;
        }
        files_.castat << kUnderline;
        const QString heading =
            (twoLevels() ? QString::fromUtf8(t_.keyHead) + ',' : QString()) + headingFields();
        files_.castat << heading;
        // cadata gets one heading, from the first block, so it reads as a single table. For 5 and
        // 6 that heading names the extra outer-name column.
        if (!headerWritten_) {
            if (number_ == "5")
                files_.cadata << "Client,Nom du client ," + headingFields();
            else if (number_ == "6")
                files_.cadata << "Article      ,Libellé Article ," + headingFields();
            else
                files_.cadata << heading;
            headerWritten_ = true;
        }
        files_.castat << kUnderline;
    }

    // Every line adds to the block total. For 10, cadata gets the same line as castat; for 5 and 6
    // it also gets the outer name, cut to 40, after the key.
    void line(const QString& label, const Sums& s) {
        const QString rest = field(label, 50) + ',' + figures(s);
        total_.add(s);
        if (!twoLevels()) {
            files_.castat << rest;
            files_.cadata << rest;
            return;
        }
        files_.castat << keyColumn() + ',' + rest;
        if (number_ == "10")
            files_.cadata << keyColumn() + ',' + rest;
        else
            files_.cadata << keyColumn() + ',' + field(outerName_, 40) + ',' + rest;
    }

    // The total is written to castat only and then reset, so the next block starts from zero.
    void total() {
        files_.castat << kUnderline;
        files_.castat << (twoLevels() ? keyColumn() + ',' : QString()) +
                             QStringLiteral("TOTAL : ").leftJustified(50, ' ') + ',' +
                             figures(total_);
        total_ = {};
        files_.castat << kUnderline << QStringLiteral(" ");
    }

    const ExportTexts& t_;
    Names& names_;
    QString from_, to_, number_;
    QString outerKey_, outerName_;
    Sums total_;
    bool headerWritten_ = false;
    ExportFiles files_;
};

QString cannotWrite(const QString& path, const QString& why) {
    return QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(path, why);
}

}  // namespace

bool isExportable(const QString& number) {
    return exportTexts(number) != nullptr;
}

// Returns empty files for a number outside the export table.
ExportFiles buildExport(const QVector<GroupLine>& lines, Names& names, const QString& number,
                        const QString& periodFrom, const QString& periodTo) {
    const ExportTexts* t = exportTexts(number);
    if (!t) return {};
    return ExportRun(*t, names, periodFrom, periodTo).run(lines);
}

// Returns the error text, or an empty string once both files are closed. Both writers are opened
// before either is written, and the first that fails to open is the one named.
QString writeExport(const QString& folder, const ExportFiles& files) {
    const QString dir = os::resolvePath(os::toFsPath(folder));
    const QString castatPath = os::findInFolder(dir, "CASTAT.TXT");
    const QString cadataPath = os::findInFolder(dir, "CADATA.TXT");

    os::TextFileWriter castat(castatPath);
    os::TextFileWriter cadata(cadataPath);
    if (!castat.isOpen()) return cannotWrite(castatPath, castat.errorString());
    if (!cadata.isOpen()) return cannotWrite(cadataPath, cadata.errorString());
    for (const QString& l : files.castat) castat.writeLine(l);
    for (const QString& l : files.cadata) cadata.writeLine(l);

    // The previous CASTAT.TXT, to put back should CADATA.TXT fail after it.
    std::optional<QByteArray> previous;
    if (QFile old(castatPath); old.open(QIODevice::ReadOnly)) previous = old.readAll();
    if (!castat.close()) return cannotWrite(castatPath, castat.errorString());
    // When CADATA.TXT fails, the saved CASTAT.TXT bytes are written back, or the file is removed
    // if none could be read. The CADATA error is what gets returned.
    if (!cadata.close()) {
        const QString why = cannotWrite(cadataPath, cadata.errorString());
        if (previous) {
            QFile back(castatPath);
            if (back.open(QIODevice::WriteOnly | QIODevice::Truncate)) back.write(*previous);
        } else {
            QFile::remove(castatPath);
        }
        return why;
    }
    return {};
}

}  // namespace borvex::reports::stats
