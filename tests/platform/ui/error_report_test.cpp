#include "platform/ui/error_report.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "platform/db/database.h"
#include "platform/ui/busy_cursor.h"

namespace borvex::ui {
namespace {

TEST(ScriptedMessagesTest, RecordsTextsAndAnswersInOrderThenNo) {
    ScriptedMessages messages;
    messages.answer(true);
    messages.inform("Ce code existe déjà", Icon::Exclamation);
    EXPECT_TRUE(messages.ask("Confirmez-vous la suppression ?"));
    EXPECT_FALSE(messages.ask("Encore ?"));  // script exhausted: No
    EXPECT_EQ(messages.shown,
              QStringList({"Ce code existe déjà", "Confirmez-vous la suppression ?", "Encore ?"}));
    EXPECT_EQ(messages.icons.front(), Icon::Exclamation);
    EXPECT_EQ(messages.questions, 2);
}

const QString kReport = QStringLiteral(
    "L'erreur suivante s'est produite:\r\n\r\nDisque plein\r\nNuméro d'erreur: 3026");

TEST(ErrorReportTest, DatabaseErrorAsksForTheListAndYesShowsIt) {
    ScriptedMessages messages;
    messages.answer(true);
    erreur_donnees(messages, db::DbError(3026, "Disque plein", true));
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0],
              kReport + "\r\n\r\nAfficher la liste des erreurs d'accès aux données?");
    EXPECT_EQ(messages.icons[0], Icon::Question);
    EXPECT_EQ(messages.shown[1], "3026: Disque plein");
    EXPECT_EQ(messages.beeps, 1);
}

TEST(ErrorReportTest, NoLeavesItAtTheQuestion) {
    ScriptedMessages messages;
    erreur_donnees(messages, db::DbError(3026, "Disque plein", true));
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.questions, 1);
}

TEST(ErrorReportTest, RunTimeErrorsGetAnOkBoxWithoutIcon) {
    ScriptedMessages messages;
    erreur_donnees(messages, db::DbError(53, "Fichier introuvable"));
    erreur_donnees(messages, std::runtime_error("lecture impossible"));
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(
        messages.shown[0],
        "L'erreur suivante s'est produite:\r\n\r\nFichier introuvable\r\nNuméro d'erreur: 53");
    EXPECT_TRUE(messages.shown[1].endsWith("lecture impossible\r\nNuméro d'erreur: 3000"));
    EXPECT_EQ(messages.questions, 0);
    EXPECT_EQ(messages.icons[0], Icon::None);
    EXPECT_EQ(messages.beeps, 2);
}

TEST(ErrorReportTest, SilentForNoErrorAndNoCurrentRecordButCursorIsReset) {
    for (int number : {0, db::err::kNoCurrentRecord}) {
        ScriptedMessages messages;
        BusyCursor outer;
        BusyCursor inner;
        erreur_donnees(messages, db::DbError(number, "Aucun enregistrement en cours"));
        EXPECT_FALSE(isBusyCursorShown()) << number;
        EXPECT_TRUE(messages.shown.isEmpty()) << number;
        EXPECT_EQ(messages.beeps, 0);
    }
    EXPECT_FALSE(isBusyCursorShown());  // the guards did not pop a pointer that was not theirs
}

TEST(ErrorReportTest, GuardedCatchesAtTheBoundaryAndPrintCancelIsSilent) {
    ScriptedMessages messages;
    bool after = false;
    EXPECT_FALSE(guarded(messages, [&] {
        throw db::DbError(db::err::kPrintCancelled, "Annulé");
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_TRUE(messages.shown.isEmpty());

    EXPECT_FALSE(guarded(messages, [] { throw db::DbError(3022, "Doublon"); }));
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(guarded(messages, [] {}));
}

TEST(BusyCursorTest, NestsAndEndsAtItsScope) {
    {
        BusyCursor busy;
        EXPECT_TRUE(isBusyCursorShown());
        { BusyCursor nested; }
        EXPECT_TRUE(isBusyCursorShown());
    }
    EXPECT_FALSE(isBusyCursorShown());
}

TEST(ErrorReportTest, FailureOfTheRealEngineIsListed) {
    // A real engine failure (SQLite's own error) comes with the list question.
    QTemporaryDir dir;
    db::Database db = db::Database::openOrCreate(dir.filePath("x.mdb"));
    ScriptedMessages messages;
    try {
        db.exec("INSERT INTO missing_table VALUES (1)");
        FAIL() << "the insert should fail";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.fromEngine());
        erreur_donnees(messages, e);
    }
    EXPECT_EQ(messages.questions, 1);
}

TEST(ErrorReportTest, AFileHeldByAnotherWorkstationSaysSoInFrench) {
    QTemporaryDir dir;
    db::Database holder = db::Database::openOrCreate(dir.filePath("x.mdb"));
    holder.exec("CREATE TABLE t (a)");
    db::Database writer = db::Database::openPath(dir.filePath("x.mdb"));
    writer.exec("PRAGMA busy_timeout=0");  // the wait has passed
    holder.exec("BEGIN EXCLUSIVE");
    ScriptedMessages messages;
    try {
        writer.exec("INSERT INTO t VALUES (1)");
        FAIL() << "the insert should be refused as busy";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.isBusy());
        EXPECT_EQ(e.text(), db::kBusyText);
        erreur_donnees(messages, e);
    }
    holder.exec("ROLLBACK");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0],
              "L'erreur suivante s'est produite:\r\n\r\nLes données sont en "
              "cours de modification sur un autre poste : réessayez dans un "
              "instant.\r\nNuméro d'erreur: 5");
    EXPECT_EQ(messages.questions, 0);
}

}  // namespace
}  // namespace borvex::ui
