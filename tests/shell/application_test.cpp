#include "shell/application.h"

#include <gtest/gtest.h>

#include <QLockFile>
#include <QTemporaryDir>

using borvex::shell::acquireSingleInstance;

namespace {

TEST(SingleInstance, ASecondCopyOfTheSameProgramFolderIsRefused) {
    QTemporaryDir a;
    QTemporaryDir b;
    auto first = acquireSingleInstance(a.path());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(acquireSingleInstance(a.path() + "/"), nullptr);
    EXPECT_NE(acquireSingleInstance(b.path()), nullptr);  // another program folder
    first.reset();
    EXPECT_NE(acquireSingleInstance(a.path()), nullptr);  // free again once the first ends
}

}  // namespace
