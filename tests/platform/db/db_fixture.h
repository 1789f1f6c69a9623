#pragma once
// A fresh database file in a temporary folder for each test.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/db/database.h"

namespace borvex::db::testing {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        db_ = Database::openOrCreate(path());
        fast(db_);
    }
    // Locking is what the tests check; waiting for the disk on every commit is not.
    static void fast(Database& db) { db.exec("PRAGMA synchronous=OFF"); }
    QString folder() const { return dir_.path() + '/'; }
    QString path() const { return folder() + QStringLiteral("test.mdb"); }

    QTemporaryDir dir_;
    Database db_;
};

}  // namespace borvex::db::testing
