#include <gtest/gtest.h>

#include <QRegularExpression>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "fixtures/ui_harness.h"
#include "fixtures/write_failure.h"
#include "platform/os/text_file.h"
#include "shell/login_gate.h"
#include "shell/password_file.h"
#include "shell/password_windows.h"
#include "shell_fixture.h"

using namespace borvex;
using namespace borvex::testing;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// ---- the file ------------------------------------------------------------------------------

TEST(PasswordFile, LegacyLineAndDigest) {
    QTemporaryDir dir;
    EXPECT_FALSE(shell::readPasswordLine(dir.path()));
    struct Case {
        const char* line;
        const char* inForce;
    } cases[] = {{"abc,def", "abc"}, {"abc", "abc"}, {" abc ,x", " abc "}, {",x", ""}};
    for (const Case& c : cases) {
        os::writeLines(dir.path() + "/CODGES.QRI", {c.line, "second"});
        EXPECT_EQ(shell::passwordBeforeComma(*shell::readPasswordLine(dir.path())),
                  QString(c.inForce));
    }
    EXPECT_TRUE(shell::passwordMatches("abc", "abc"));
    EXPECT_FALSE(shell::passwordMatches("abc", "ABC"));

    const auto stored = shell::savePassword(dir.path(), "a,b c");
    ASSERT_TRUE(stored);
    const QByteArray bytes = fileBytes(dir.path() + "/CODGES.QRI");
    EXPECT_TRUE(bytes.startsWith("$pbkdf2-sha256$200000$"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 1);
    EXPECT_FALSE(bytes.contains("a,b c"));  // never in the clear
    const QString line = shell::passwordBeforeComma(*shell::readPasswordLine(dir.path()));
    EXPECT_TRUE(shell::passwordMatches(line, "a,b c"));  // a comma stays part of it
    EXPECT_FALSE(shell::passwordMatches(line, "a"));
    EXPECT_FALSE(shell::passwordMatches(line, "A,B C"));
    EXPECT_NE(shell::hashPassword("x"), shell::hashPassword("x"));  // salted
}

// Every stored form: the slow digest with its own cost (RFC 7914's PBKDF2-HMAC-SHA256 vector),
// the fast digest of an earlier version, the clear text; damaged lines accept nothing.
TEST(PasswordFile, StoredForms) {
    const QString slow = "$pbkdf2-sha256$4096$73616c74$"
                         "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a";
    const QString old = "$sha256$0102$" +
                        QString::fromLatin1(QCryptographicHash::hash(QByteArray("\x01\x02") + "abc",
                                                                     QCryptographicHash::Sha256)
                                                .toHex());
    const struct {
        QString stored;
        const char* right;
        const char* wrong;
    } cases[] = {
        {slow, "password", "Password"},
        {old, "abc", "abd"},
        {"abc", "abc", "abcd"},
        {"$pbkdf2-sha256$4096$73616c74$", nullptr, ""},
        {"$pbkdf2-sha256$99999999999$73616c74$c5e4", nullptr, "password"},
        {"$pbkdf2-sha256$0$73616c74$c5e4", nullptr, "password"},
        {"$sha256$0102", nullptr, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        if (c.right) EXPECT_TRUE(shell::passwordMatches(c.stored, c.right));
        EXPECT_FALSE(shell::passwordMatches(c.stored, c.wrong));
    }
    EXPECT_TRUE(shell::needsRehash("abc"));
    EXPECT_TRUE(shell::needsRehash(old));
    EXPECT_TRUE(shell::needsRehash(slow));  // a cost below today's
    EXPECT_FALSE(shell::needsRehash(shell::hashPassword("x")));
}

// A line of an older form is rewritten as the slow digest once its password has been typed
// right, by the log-in or by the password windows; a line that the two read differently (a
// comma, outer blanks) stays as it is, and so does a wrong entry's.
TEST(PasswordFile, AnOlderLineIsStoredSlowOnceAccepted) {
    TestDossier d("KA");
    const QString file = d.programFolder() + "/CODGES.QRI";
    const QString oldDigest =
        "$sha256$00$" + QString::fromLatin1(QCryptographicHash::hash(QByteArray(1, '\0') + "abc",
                                                                     QCryptographicHash::Sha256)
                                                .toHex());
    const struct {
        QString stored;
        const char* entry;
        bool rewritten;
    } cases[] = {
        {"abc", "abc", true},       {"abc", "  abc ", true},  {oldDigest, "abc", true},
        {"abc", "ABC", false},      {"a,bc", "a,bc", false},  {" abc ", "abc", false},
        {shell::hashPassword("abc", 1000), "abc", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString() + " / " + c.entry);
        os::writeLines(file, {c.stored});
        shell::AppState s;
        shell::LoginGate gate(s, "");
        gate.load(d.programFolder());
        gate.check(c.entry);
        const QString line = *shell::readPasswordLine(d.programFolder());
        if (!c.rewritten) {
            EXPECT_EQ(line, c.stored);
            continue;
        }
        EXPECT_TRUE(line.startsWith("$pbkdf2-sha256$200000$"));
        // Nothing but the salted hash is written: salt and digest are hex (which may well hold
        // "abc" by chance), and the file holds that one line.
        const QStringList fields = line.split('$');
        ASSERT_EQ(fields.size(), 5);
        static const QRegularExpression hex("^[0-9a-f]{16,}$");
        EXPECT_TRUE(hex.match(fields[3]).hasMatch() && hex.match(fields[4]).hasMatch()) << line.toStdString();
        EXPECT_EQ(fileBytes(file).trimmed(), line.toLatin1());
        EXPECT_TRUE(shell::passwordMatches(line, "abc"));
        EXPECT_EQ(gate.check("abc"), shell::LoginGate::Result::OpenMenu);
        EXPECT_EQ(*shell::readPasswordLine(d.programFolder()), line);  // once only
    }

    // The password window rewrites it the same way.
    os::writeLines(file, {"abc"});
    ShellServices sv(d.programFolder());
    sv.state.rep_prg = d.programFolder();
    shell::registerPasswordWindows(sv.ctx);
    QWidget* w = sv.windows.open("tcmodcs1");
    settle();
    type(w, "Text1", "abc");
    QTest::keyClick(child<QLineEdit>(w, "Text1"), Qt::Key_Return);
    settle();
    EXPECT_TRUE(sv.windows.isLoaded("Tcmodcs2"));
    EXPECT_TRUE(shell::readPasswordLine(d.programFolder())->startsWith("$pbkdf2-sha256$"));
}

// ---- the windows ---------------------------------------------------------------------------

class PasswordWindows : public ::testing::Test {
protected:
    PasswordWindows() : sv(dir.path()) {
        sv.state.rep_prg = dir.path();
        shell::registerPasswordWindows(sv.ctx);
    }
    QWidget* open(const QString& name) {
        QWidget* w = sv.windows.open(name);
        settle();
        return sv.windows.find(name) ? w : nullptr;
    }
    void press(QWidget* w, const char* box, Qt::Key key = Qt::Key_Return) {
        QTest::keyClick(child<QLineEdit>(w, box), key);
        settle();
    }
    QString file() const { return dir.path() + "/CODGES.QRI"; }

    QTemporaryDir dir;
    ShellServices sv;
};

TEST_F(PasswordWindows, NoFileGoesStraightToTheNewPassword) {
    EXPECT_EQ(open("tcmodcs1"), nullptr);
    EXPECT_TRUE(sv.windows.isLoaded("Tcmodcs2"));
    EXPECT_EQ(sv.state.mot_ges, "MOXE");  // the settings' default
    EXPECT_TRUE(sv.messages.shown.isEmpty());
}

TEST_F(PasswordWindows, CurrentPasswordChecks) {
    os::writeLines(file(), {"abc,def"});
    QWidget* w = open("tcmodcs1");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Accès à la modification du mot de passe");
    EXPECT_EQ(sv.state.mot_ges, "abc");
    type(w, "Text1", "   ");
    press(w, "Text1");
    EXPECT_EQ(sv.messages.last(), "Mot de passe incorrect");
    EXPECT_EQ(sv.messages.icons.back(), ui::Icon::None);
    EXPECT_TRUE(sv.messages.titles.back().isNull());  // the application's title
    type(w, "Text1", "ABC");
    press(w, "Text1");
    EXPECT_EQ(sv.messages.icons.back(), ui::Icon::Critical);
    EXPECT_EQ(sv.messages.titles.back(), "Erreur");
    EXPECT_EQ(textOf(w, "Text1"), "ABC");  // the field keeps its text
    EXPECT_FALSE(sv.windows.isLoaded("Tcmodcs2"));
    type(w, "Text1", "  abc  ");
    press(w, "Text1");
    EXPECT_EQ(sv.messages.shown.size(), 2);
    EXPECT_TRUE(sv.windows.isLoaded("Tcmodcs2"));
    EXPECT_FALSE(sv.windows.isLoaded("tcmodcs1"));
}

TEST_F(PasswordWindows, BlanksInTheFileRefuseEveryEntry) {
    os::writeLines(file(), {" abc ,x"});
    QWidget* w = open("tcmodcs1");
    for (const char* entry : {"abc", " abc "}) {
        type(w, "Text1", entry);
        press(w, "Text1");
        EXPECT_EQ(sv.messages.icons.back(), ui::Icon::Critical);
    }
}

TEST_F(PasswordWindows, NewPasswordSavedAsDigestAndEnterRules) {
    QWidget* w = open("Tcmodcs2");
    ASSERT_NE(w, nullptr);
    auto* ok = child<QPushButton>(w, "Btok");
    type(w, "Text1", "  ab cd  ");
    press(w, "Text1");  // Enter in the first field moves to the confirmation
    EXPECT_EQ(focusedName(), "Text2");
    type(w, "Text2", "xx");
    EXPECT_TRUE(ok->isDefault());
    press(w, "Text2");  // OK is default: saving, refused
    EXPECT_EQ(sv.messages.last(), "Mot de passe incorrect");
    EXPECT_EQ(sv.messages.icons.back(), ui::Icon::Critical);
    EXPECT_EQ(sv.messages.titles.back(), "Erreur");
    EXPECT_TRUE(textOf(w, "Text1").isEmpty());
    EXPECT_TRUE(textOf(w, "Text2").isEmpty());
    EXPECT_FALSE(QFile::exists(file()));
    // The confirmation was emptied: OK is default again, Enter in the first field refuses.
    press(w, "Text1");
    EXPECT_EQ(sv.messages.shown.size(), 2);

    type(w, "Text1", "  ab cd  ");
    QTest::keyClick(child<QLineEdit>(w, "Text1"), Qt::Key_Space);  // a key takes the default away
    EXPECT_FALSE(ok->isDefault());
    type(w, "Text1", "  ab cd  ");
    type(w, "Text2", "ab cd ");
    press(w, "Text2");
    EXPECT_EQ(sv.messages.shown.size(), 2);  // no confirmation
    EXPECT_FALSE(sv.windows.isLoaded("Tcmodcs2"));
    const QString line = *shell::readPasswordLine(dir.path());
    EXPECT_TRUE(shell::passwordMatches(line, "ab cd"));
    EXPECT_EQ(sv.state.mot_ges, line);

    // The next opening accepts it.
    QWidget* current = open("tcmodcs1");
    type(current, "Text1", "ab cd");
    press(current, "Text1");
    EXPECT_TRUE(sv.windows.isLoaded("Tcmodcs2"));
}

TEST_F(PasswordWindows, ManagerCodeIsTheSamePasswordAndBecomesTheInstallationCode) {
    os::writeLines(file(), {"abc"});
    sv.state.cod_inst = "KA";
    QWidget* w = open("Tcodspe1");
    EXPECT_EQ(w->windowTitle(), "Accès à la modification du code gestionnaire");
    EXPECT_EQ(textOf(w, "Label1"), "Actuel code gestionnaire");
    type(w, "Text1", "");
    press(w, "Text1");
    EXPECT_EQ(sv.messages.last(), "Code gestionnaire incorrect");
    EXPECT_EQ(sv.messages.icons.back(), ui::Icon::None);
    EXPECT_TRUE(sv.messages.titles.back().isNull());
    type(w, "Text1", "xyz");
    press(w, "Text1");
    EXPECT_EQ(sv.messages.last(), "Code gestionnaire incorrect");
    EXPECT_EQ(sv.messages.titles.back(), "Erreur");
    type(w, "Text1", "abc");
    press(w, "Text1");
    QWidget* next = sv.windows.find("Tcodspe2");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(textOf(next, "Label2"), "Confirmer le code  gestionnaire");
    type(next, "Text1", "  KB ");
    type(next, "Text2", "KB");
    press(next, "Text2");
    EXPECT_FALSE(sv.windows.isLoaded("Tcodspe2"));
    EXPECT_EQ(sv.state.cod_inst, "KB");  // the saved code, trimmed, for the rest of the run
    EXPECT_TRUE(shell::passwordMatches(sv.state.mot_ges, "KB"));
    QWidget* mgmt = open("tcmodcs1");
    type(mgmt, "Text1", "KB");
    press(mgmt, "Text1");
    EXPECT_TRUE(sv.windows.isLoaded("Tcmodcs2"));

    // A password saved through Tcmodcs2 leaves the installation code alone.
    QWidget* plain = sv.windows.find("Tcmodcs2");
    type(plain, "Text1", "KD");
    type(plain, "Text2", "KD");
    press(plain, "Text2");
    EXPECT_FALSE(sv.windows.isLoaded("Tcmodcs2"));
    EXPECT_EQ(sv.state.cod_inst, "KB");
    QWidget* again = open("Tcodspe1");
    type(again, "Text1", "KD");
    press(again, "Text1");
    EXPECT_TRUE(sv.windows.isLoaded("Tcodspe2"));
}

// A save that cannot be written leaves the old file, the password in force and the
// installation code as they were, and says so.
TEST_F(PasswordWindows, FailedSaveKeepsTheOldFile) {
    ASSERT_TRUE(shell::savePassword(dir.path(), "ancien"));
    const QByteArray old = fileBytes(file());
    sv.state.cod_inst = "KA";
    const QString inForce = sv.state.mot_ges = *shell::readPasswordLine(dir.path());

#ifdef BORVEX_HAS_FILE_SIZE_LIMIT
    {
        borvex::testing::FileSizeLimit full(16);  // the disk fills up half-way through the line
        EXPECT_EQ(shell::savePassword(dir.path(), "nouveau"), std::nullopt);
    }
    EXPECT_EQ(fileBytes(file()), old);

    QWidget* w = open("Tcodspe2");
    type(w, "Text1", "KB");
    type(w, "Text2", "KB");
    {
        borvex::testing::FileSizeLimit full(16);
        press(w, "Text2");
    }
    EXPECT_TRUE(sv.messages.last().startsWith("Le nouveau mot de passe n'a pas pu être enregistré"));
    EXPECT_TRUE(sv.windows.isLoaded("Tcodspe2"));
    EXPECT_EQ(sv.state.mot_ges, inForce);
    EXPECT_EQ(sv.state.cod_inst, "KA");
    EXPECT_EQ(fileBytes(file()), old);
    EXPECT_TRUE(shell::passwordMatches(*shell::readPasswordLine(dir.path()), "ancien"));
#endif

    // A folder in the file's place: refused, nothing replaced.
    QTemporaryDir other;
    ASSERT_TRUE(QDir(other.path()).mkdir("CODGES.QRI"));
    EXPECT_EQ(shell::savePassword(other.path(), "nouveau"), std::nullopt);
    EXPECT_TRUE(QFileInfo(other.path() + "/CODGES.QRI").isDir());
}

// ---- the log-in gate -----------------------------------------------------------------------

struct GateCase {
    const char* inst;
    const char* stored;
    const char* entry;
    shell::LoginGate::Result result;
};

TEST(LoginGate, EntriesPerInstallation) {
    TestDossier d("KA");
    using R = shell::LoginGate::Result;
    const GateCase cases[] = {
        {"KA", "abc", "  abc ", R::OpenMenu}, {"KA", "abc", "WQ", R::FirstUse},
        {"KA", "abc", "wq", R::Refused},      {"KA", "abc", "ABC", R::Refused},
        {"KL", "abc", "WQ", R::Refused},      {"KF", "abc", "WQ", R::Refused},
        {"KL", "WQ", "WQ", R::OpenMenu},      {"KA", " a,b ", "a,b", R::OpenMenu},
        {"KF", "abc", "abc", R::OpenMenu},    {"KA", "abc", "   ", R::Empty},
    };
    for (const GateCase& c : cases) {
        setProfileCode(d, c.inst);
        os::writeLines(d.programFolder() + "/CODGES.QRI", {c.stored});
        shell::AppState s;
        shell::LoginGate gate(s, "WQ");
        gate.load(d.programFolder());
        EXPECT_EQ(s.cod_inst, QString(c.inst));
        EXPECT_EQ(gate.check(c.entry), c.result) << c.inst << " " << c.stored << " " << c.entry;
        if (c.result == R::OpenMenu && QString(c.inst) == "KF") EXPECT_EQ(s.cod_acc, "abc");
        if (QString(c.inst) == "KL") EXPECT_TRUE(s.mot_ges.isEmpty());
    }
    // Without a back door in the settings, "WQ" is only a wrong password.
    setProfileCode(d, "KA");
    shell::AppState s;
    shell::LoginGate closed(s, "");
    closed.load(d.programFolder());
    EXPECT_EQ(closed.check("WQ"), R::Refused);
}

TEST(LoginGate, FirstSuiteCreatesTheFileThenOpensTheMenu) {
    TestDossier d("KA");
    ShellServices sv(d.programFolder());
    sv.state.rep_prg = d.programFolder();
    sv.stub("Tmenu");
    auto* gate = new shell::Tcsecret(sv.ctx);
    ASSERT_TRUE(gate->loaded());
    type(gate, "Text1", "secret");
    gate->suite();
    EXPECT_TRUE(QFile::exists(d.programFolder() + "/CODGES.QRI"));
    EXPECT_FALSE(fileBytes(d.programFolder() + "/CODGES.QRI").contains("secret"));
    EXPECT_FALSE(sv.windows.isLoaded("Tmenu"));
    EXPECT_TRUE(sv.messages.shown.isEmpty());
    type(gate, "Text1", "  ");
    gate->suite();
    EXPECT_EQ(sv.messages.last(), "Mot de passe incorrect");
    EXPECT_EQ(sv.messages.icons.back(), ui::Icon::None);
    EXPECT_TRUE(sv.messages.titles.back().isNull());
    type(gate, "Text1", "Secret");
    gate->suite();
    EXPECT_EQ(sv.messages.icons.back(), ui::Icon::Critical);
    EXPECT_EQ(sv.messages.titles.back(), "Erreur");
    EXPECT_TRUE(textOf(gate, "Text1").isEmpty());  // emptied after a refusal
    EXPECT_FALSE(sv.windows.isLoaded("Tmenu"));
    type(gate, "Text1", "secret");
    gate->suite();
    EXPECT_TRUE(sv.windows.isLoaded("Tmenu"));
    delete gate;

    auto* first = new shell::Tcsecret(sv.ctx);
    type(first, "Text1", "WQ");
    first->suite();
    EXPECT_EQ(sv.messages.last(), "Veuillez personnaliser votre mot de passe");
    EXPECT_FALSE(child<QWidget>(first, "Btok")->isVisibleTo(first));
    EXPECT_TRUE(child<QWidget>(first, "Cmdok")->isVisibleTo(first));
    EXPECT_EQ(textOf(first, "Label2"), "KA");
    delete first;

    QFile::remove(d.programFolder() + "/CHEMIN.QH");
    sv.messages.clear();
    auto* broken = new shell::Tcsecret(sv.ctx);
    EXPECT_FALSE(broken->loaded());
    EXPECT_EQ(sv.messages.last(),
              " Le fichier > " + d.programFolder() + "\\CHEMIN.QH n'existe pas ");
    delete broken;
}

}  // namespace
