#include "platform/db/cursor.h"

namespace borvex::db {

namespace {

[[noreturn]] void noCurrentRecord() {
    throw DbError(err::kNoCurrentRecord, QStringLiteral("Aucun enregistrement en cours."));
}

}  // namespace

Cursor::Cursor(Database& db, const QString& sql, const QVariantList& params)
    : db_(&db), sql_(sql), params_(params) {
    requery();
}

void Cursor::requery() {
    rows_ = db_->select(sql_, params_);
    pos_ = rows_.isEmpty() ? -1 : 0;
}

int Cursor::count() const {
    return rows_.size();
}
bool Cursor::bof() const {
    return rows_.isEmpty() || pos_ < 0;
}
bool Cursor::eof() const {
    return rows_.isEmpty() || pos_ >= rows_.size();
}
int Cursor::position() const {
    return pos_;
}

void Cursor::moveFirst() {
    if (rows_.isEmpty()) noCurrentRecord();
    pos_ = 0;
}

void Cursor::moveLast() {
    if (rows_.isEmpty()) noCurrentRecord();
    pos_ = rows_.size() - 1;
}

void Cursor::moveNext() {
    if (eof()) noCurrentRecord();
    ++pos_;
}

void Cursor::movePrevious() {
    if (bof()) noCurrentRecord();
    --pos_;
}

bool Cursor::findFirst(const std::function<bool(const Record&)>& pred) {
    for (int i = 0; i < rows_.size(); ++i)
        if (pred(rows_[i])) {
            pos_ = i;
            return true;
        }
    return false;
}

bool Cursor::findNext(const std::function<bool(const Record&)>& pred) {
    for (int i = std::max(pos_ + 1, 0); i < rows_.size(); ++i)
        if (pred(rows_[i])) {
            pos_ = i;
            return true;
        }
    return false;
}

bool Cursor::findLast(const std::function<bool(const Record&)>& pred) {
    for (int i = rows_.size() - 1; i >= 0; --i)
        if (pred(rows_[i])) {
            pos_ = i;
            return true;
        }
    return false;
}

bool Cursor::findPrevious(const std::function<bool(const Record&)>& pred) {
    for (int i = std::min(pos_ - 1, int(rows_.size()) - 1); i >= 0; --i)
        if (pred(rows_[i])) {
            pos_ = i;
            return true;
        }
    return false;
}

const Record& Cursor::current() const {
    if (bof() || eof()) noCurrentRecord();
    return rows_[pos_];
}

}  // namespace borvex::db
