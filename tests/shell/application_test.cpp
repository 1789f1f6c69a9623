#include "shell/application.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include "platform/ui/message_service.h"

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

    borvex::ui::ScriptedMessages messages;
    borvex::shell::tellAlreadyRunning(messages);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.last(), "Ce programme est déjà lancé");
    EXPECT_EQ(messages.icons.back(), borvex::ui::Icon::None);
    EXPECT_EQ(messages.titles.back(), "Applicatif BORVEX");
}

// Another local user cannot stop the program from starting: the lock is in the user's runtime
// folder, and a name taken in the shared temporary folder is of no concern.
TEST(SingleInstance, TheLockIsInTheUsersRuntimeFolder) {
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QTemporaryDir program;
    const QString path = borvex::shell::singleInstanceLockPath(program.path());
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(runtime.path()).absoluteFilePath());
    // What another user would plant at the name the lock had in /tmp.
    const QString shared = QDir::temp().filePath(QFileInfo(path).fileName());
    ASSERT_TRUE(QDir().mkpath(shared + "/planted"));
    auto lock = acquireSingleInstance(program.path());
    EXPECT_NE(lock, nullptr);
    EXPECT_TRUE(QFileInfo::exists(path));
    lock.reset();
    QDir(shared).removeRecursively();
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}

}  // namespace
