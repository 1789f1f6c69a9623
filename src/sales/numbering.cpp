#include "sales/numbering.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#include "platform/text/codes.h"
#include "sales/document_store.h"
#include "sales/outcome.h"

namespace borvex::sales {

namespace {

constexpr qint64 kLastDocumentNumber = 999999;

bool numberUsed(db::Database& db, const QString& table, const QString& number,
                const QString& year) {
    return db
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE fac_no = ? AND fac_aa = ? LIMIT 1")
                    .arg(db::Database::quoted(table)),
                {number, year})
        .isValid();
}

}  // namespace

QString takeDocumentNumber(DocumentStore& store, DocKind kind, const QString& year) {
    const QString table = tablesOf(kind).header;
    qint64 n = db::nextNumber(store.db(), table, QStringLiteral("fac_no"));
    std::optional<db::Database> archive;
    if (!store.archivePath().isEmpty() && QFileInfo(store.archivePath()).isFile()) {
        archive = db::Database::openPath(store.archivePath());
        if (!archive->tableExists(table)) archive.reset();
    }
    for (n = std::max<qint64>(n, 1); n <= kLastDocumentNumber; ++n) {
        const QString number = text::padCode(n, 6);
        if (numberUsed(store.db(), table, number, year)) continue;
        if (archive && numberUsed(*archive, table, number, year)) continue;
        return number;
    }
    throw db::DbError(db::err::kGeneric, msg::kNoFreeNumber);
}

int lastLineNumber(db::Database& db, const QString& linesTable, const DocumentKey& key) {
    const QVariant last =
        db.scalar(QStringLiteral("SELECT MAX(CAST(fac_lg AS INTEGER)) FROM %1 WHERE fac_aa = ? AND "
                                 "fac_no = ? AND fac_lg GLOB '[0-9][0-9][0-9]' AND fac_lg <> '000'")
                      .arg(db::Database::quoted(linesTable)),
                  {key.year, key.number});
    return last.isNull() ? 0 : last.toInt();
}

bool lineNumberUsed(db::Database& db, const QString& linesTable, const DocumentKey& key, int n) {
    return db
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE fac_aa = ? AND fac_no = ? AND fac_lg = ? "
                               "LIMIT 1")
                    .arg(db::Database::quoted(linesTable)),
                {key.year, key.number, lineCode(n)})
        .isValid();
}

QString lineCode(int n) {
    return text::padCode(n, 3);
}

LineSlot placeSingleLine(db::Database& db, const QString& linesTable, const DocumentKey& key,
                         int rows, int insertAt) {
    rows = std::max(rows, 1);
    int first = insertAt;
    if (insertAt <= 0) {
        const int last = lastLineNumber(db, linesTable, key);
        if (last > kLastSingleBase) return {0, msg::kDocumentFull};
        first = last == 0 ? 1 : last + kSingleStep;
    }
    if (first + rows - 1 > kMaxLine) return {0, msg::kDocumentFull};
    if (insertAt > 0) {
        for (int n = first; n < first + rows; ++n)
            if (lineNumberUsed(db, linesTable, key, n)) return {0, msg::kLineExists};
    }
    return {first, {}};
}

QStringList memoRows(const QString& memo) {
    if (memo.isEmpty()) return {};
    QStringList lines = memo.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    QStringList rows;
    for (const QString& line : lines) {
        if (line.isEmpty()) {
            rows << QString();
            continue;
        }
        for (int i = 0; i < line.size(); i += kMemoRowWidth) rows << line.mid(i, kMemoRowWidth);
    }
    return rows;
}

}  // namespace borvex::sales
