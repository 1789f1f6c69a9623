#include "platform/db/collation.h"

#include <sqlite3.h>

#include <QCollator>
#include <QLocale>

#include "platform/db/database.h"
#include "platform/db/native_statement.h"

namespace borvex::db {

namespace {

QCollator frenchCollator() {
    QCollator c{QLocale(QLocale::French, QLocale::France)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// SQLite hands both texts over in UTF-16 of the machine's byte order, lengths in bytes.
int compareUtf16(void* collator, int lengthA, const void* a, int lengthB, const void* b) {
    const QStringView left(static_cast<const QChar*>(a), lengthA / 2);
    const QStringView right(static_cast<const QChar*>(b), lengthB / 2);
    return static_cast<QCollator*>(collator)->compare(left, right);
}

void destroyCollator(void* collator) {
    delete static_cast<QCollator*>(collator);
}

}  // namespace

bool registerFrenchCollation(sqlite3* handle) {
    if (!handle) return false;
    // One collator per connection: a connection is used by one thread at a time.
    auto* collator = new QCollator(frenchCollator());
    const QByteArray name = kFrenchCollation.toLatin1();
    const int rc = sqlite3_create_collation_v2(handle, name.constData(), SQLITE_UTF16, collator,
                                               compareUtf16, destroyCollator);
    // On failure SQLite does not call the destructor.
    if (rc != SQLITE_OK) delete collator;
    return rc == SQLITE_OK;
}

bool registerFrenchCollation(QSqlDatabase& db) {
    return registerFrenchCollation(detail::nativeHandle(db));
}

int compareFrench(QStringView a, QStringView b) {
    thread_local const QCollator collator = frenchCollator();
    return collator.compare(a, b);
}

bool isTextType(const QString& declaredType) {
    const QString t = declaredType.toUpper();
    return t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
           t.contains(QLatin1String("TEXT"));
}

QStringList textColumns(Database& db, const QString& table) {
    QStringList names;
    for (const Record& r :
         db.select(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table})) {
        if (isTextType(r.value(1).toString())) names << r.value(0).toString();
    }
    return names;
}

QString orderTerm(const QString& expression, bool text, bool descending) {
    QString term = expression;
    if (text) term += QStringLiteral(" COLLATE ") + kFrenchCollation;
    if (descending) term += QStringLiteral(" DESC");
    return term;
}

}  // namespace borvex::db
