#include "platform/os/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using borvex::os::Settings;

namespace {

TEST(Settings, DefaultsWithoutAFile) {
    QTemporaryDir dir;
    const Settings s(dir.path());
    EXPECT_EQ(s.filePath(), QDir(dir.path()).filePath("borvex.ini"));
    EXPECT_EQ(s.handOverFile("/w/travail"), "/w/travail/atraiter.txt");
    EXPECT_EQ(s.handOverFile("W:\\travail\\"), "W:\\travail\\atraiter.txt");
    EXPECT_EQ(s.removableDrive(), "A:\\");
    EXPECT_EQ(s.statisticsFolder(), "C:\\Program files\\borvex\\");
    EXPECT_EQ(s.dbaseFolder(), "C:\\dbiii");
    EXPECT_EQ(s.pdfFolder(), dir.path() + "/pdf/");
    EXPECT_EQ(s.smtpServer(), "");
    EXPECT_EQ(s.smtpPort(), 25);
    EXPECT_EQ(s.factorName(), "");
    EXPECT_EQ(s.firstCataloguePrefix(), "");
    EXPECT_EQ(s.secondCataloguePrefix(), "");
    EXPECT_EQ(s.motDePasseGestion(), "MOXE");
    EXPECT_EQ(s.codeSecoursAcces(), "WQ");
    EXPECT_EQ(s.value("other/key", "dflt"), "dflt");
    EXPECT_FALSE(QFile::exists(s.filePath()));  // reading writes nothing
}

TEST(Settings, ValuesPersistAcrossInstances) {
    QTemporaryDir dir;
    {
        Settings s(dir.path());
        s.setValue(borvex::os::settings_keys::kRemovableDrive, "E:\\");
        s.setValue(borvex::os::settings_keys::kHandOverFile, "c:\\atraiter.txt");
        s.setValue(borvex::os::settings_keys::kSmtpPort, 587);
        s.setValue(borvex::os::settings_keys::kSecondCataloguePrefix, "XYZ12");
        s.setValue("print/lastPrinter", QString::fromUtf8("Imprimante réseau"));
    }
    const Settings again(dir.path());
    EXPECT_EQ(again.removableDrive(), "E:\\");
    EXPECT_EQ(again.handOverFile("/w/"), "c:\\atraiter.txt");
    EXPECT_EQ(again.smtpPort(), 587);
    EXPECT_EQ(again.secondCataloguePrefix(), "XYZ12");
    EXPECT_EQ(again.value("print/lastPrinter"), QString::fromUtf8("Imprimante réseau"));
    EXPECT_TRUE(again.contains("print/lastPrinter"));
}

TEST(Settings, HandWrittenFileFoundWithoutRegardToCase) {
    QTemporaryDir dir;
    QFile f(QDir(dir.path()).filePath("BORVEX.INI"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[codes]\nmotDePasseGestion=ZORG\n[mail]\nsmtpPort=abc\n");
    f.close();
    const Settings s(dir.path());
    EXPECT_EQ(s.motDePasseGestion(), "ZORG");
    EXPECT_EQ(s.smtpPort(), 25);  // not a number: the default
    EXPECT_EQ(s.codeSecoursAcces(), "WQ");
}

}  // namespace
