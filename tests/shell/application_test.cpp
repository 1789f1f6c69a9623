#include "shell/application.h"

#include <gtest/gtest.h>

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

}  // namespace
