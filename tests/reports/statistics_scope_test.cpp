/*
 * Checks which statistics scopes an installation offers, which database files each scope reads,
 * and which missing folder or file is reported first. A table of AppState values built by
 * dossier() is passed to offersGlobalScope, offersOthersScope and statisticsSources for each of
 * the three scopes. listed() flattens the sources into strings that can be compared with the
 * table. The second test builds a real folder tree in a temporary directory, so that
 * missingSourceMessage looks at actual files, and deletes one folder partway through.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "reports/statistics_rebuild.h"
#include "shell/app_state.h"

namespace borvex::reports {
namespace {

// Only the three codes vary between cases. The data, user and alternate folders are fixed, so the
// expected paths can be written from don, uti and the folder above rep_don. Account and user
// default to empty.
shell::AppState dossier(const char* inst, const char* acc = "", const char* user = "") {
    shell::AppState s;
    s.rep_don = QStringLiteral("/srv/borvex/DOSSIE/");
    s.rep_uti = QStringLiteral("/srv/borvex/DOSSIE/POSTE/");
    s.rep_alt = QStringLiteral("/srv/alternat/");
    s.cod_inst = inst;
    s.cod_acc = acc;
    s.cod_uti = user;
    return s;
}

// Each source as "path" or "path (plain)" for the ones read without the options.
QStringList listed(const QVector<StatisticsSource>& sources) {
    QStringList out;
    // Backslashes become '/' so the expectations can always be written with forward slashes. The "
    // (plain)" suffix marks sources whose withOptions is false.
    for (const StatisticsSource& s : sources)
        out << QString(s.path).replace('\\', '/') + (s.withOptions ? "" : " (plain)");
    return out;
}

TEST(StatisticsScopes, QuestionsAndSourcesFollowTheInstallation) {
    const QString don = "/srv/borvex/DOSSIE/";
    const QString uti = "/srv/borvex/DOSSIE/POSTE/";
    const QString parent = "/srv/borvex/";
    // Each case gives whether the Global and Others scopes are offered, then the expected source
    // list of each scope. A scope that is not offered can still list sources: KE and KL list
    // veldanor.mdb in all three, and KF/KT lists Others.
    const struct {
        shell::AppState state;
        bool global, others;
        QStringList dossierScope, globalScope, othersScope;
    } cases[] = {
        {dossier("KA"), false, false, {don + "vente.mdb", don + "historic.mdb"}, {}, {}},
        {dossier("KA", "KR"), false, false, {don + "vente.mdb", don + "historic.mdb"}, {}, {}},
        {dossier("KA", "KS", "U1"),
         false,
         false,
         {don + "vente.mdb", don + "historic.mdb"},
         {},
         {}},
        {dossier("KA", "KR", "U1"),
         true,
         false,
         {uti + "vente.mdb", uti + "historic.mdb"},
         {don + "KX/vente.mdb", don + "KV/vente.mdb", don + "KW/vente.mdb"},
         {}},
        {dossier("KF", "", "KU"),
         true,
         true,
         {uti + "vente.mdb", uti + "historic.mdb"},
         {don + "KU/vente.mdb", don + "P1/vente.mdb", don + "P2/vente.mdb", don + "P3/vente.mdb"},
         {}},
        {dossier("KF", "KS"),
         true,
         true,
         {"/srv/alternat/vente.mdb", "/srv/alternat/historic.mdb"},
         {parent + "autres/vente.mdb", parent + "autres/KS/vente.mdb", parent + "quorna/vente.mdb"},
         {parent + "autres/vente.mdb", parent + "autres/KS/vente.mdb"}},
        {dossier("KF", "KT"),
         true,
         false,
         {don + "vente.mdb", don + "historic.mdb"},
         {parent + "autres/vente.mdb", parent + "autres/KS/vente.mdb", parent + "quorna/vente.mdb"},
         {parent + "autres/vente.mdb", parent + "autres/KS/vente.mdb"}},
        {dossier("KE"),
         false,
         false,
         {don + "vente.mdb", don + "historic.mdb", don + "veldanor.mdb (plain)"},
         {don + "veldanor.mdb (plain)"},
         {don + "veldanor.mdb (plain)"}},
        {dossier("KL", "KR", "U1"),
         false,
         false,
         {don + "vente.mdb", don + "historic.mdb", don + "veldanor.mdb (plain)"},
         {don + "veldanor.mdb (plain)"},
         {don + "veldanor.mdb (plain)"}},
    };
    for (const auto& c : cases) {
        // Labels any failure with the installation, account and user codes, since the cases have
        // no names of their own.
        SCOPED_TRACE(
            (c.state.cod_inst + " " + c.state.cod_acc + " " + c.state.cod_uti).toStdString());
        EXPECT_EQ(offersGlobalScope(c.state), c.global);
        EXPECT_EQ(offersOthersScope(c.state), c.others);
        EXPECT_EQ(listed(statisticsSources(c.state, StatisticsScope::Dossier)), c.dossierScope);
        EXPECT_EQ(listed(statisticsSources(c.state, StatisticsScope::Global)), c.globalScope);
        EXPECT_EQ(listed(statisticsSources(c.state, StatisticsScope::Others)), c.othersScope);
    }
    // Others maps to "A", not to its initial letter.
    EXPECT_EQ(scopeCode(StatisticsScope::Dossier), "D");
    EXPECT_EQ(scopeCode(StatisticsScope::Global), "G");
    EXPECT_EQ(scopeCode(StatisticsScope::Others), "A");
}

// The first missing folder or database of the scope is named before statd is touched.
TEST(StatisticsScopes, NamesTheFirstMissingFolderOrDatabase) {
    QTemporaryDir root;
    const QString parent = root.path() + "/";
    shell::AppState s = dossier("KF");
    // Only rep_don moves into the temporary tree, so the Global sources of KF sit under its
    // parent: autres/vente.mdb, autres/KS/vente.mdb and quorna/vente.mdb.
    s.rep_don = parent + "DOSSIE/";
    // quorna exists but gets no vente.mdb, so the first item missing at this point is a file, not
    // a folder.
    QDir().mkpath(parent + "autres/KS");
    QDir().mkpath(parent + "quorna");
    // touch creates an empty file and reports whether the open succeeded; the ASSERTs stop the
    // test if the tree could not be built.
    auto touch = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    };
    ASSERT_TRUE(touch(parent + "autres/vente.mdb"));
    ASSERT_TRUE(touch(parent + "autres/KS/vente.mdb"));

    // The list is built once and reused after the folder is removed. This shows that
    // missingSourceMessage checks the disk when it is called, not when the sources were listed.
    const auto global = statisticsSources(s, StatisticsScope::Global);
    EXPECT_EQ(missingSourceMessage(global), "Fichier introuvable : " + parent + "quorna/vente.mdb");
    // For KF, Others lists only the two autres files, and both exist.
    EXPECT_EQ(missingSourceMessage(statisticsSources(s, StatisticsScope::Others)), "");
    QDir(parent + "autres/KS").removeRecursively();
    // With autres/KS gone, its folder comes before quorna in the list. It is reported with
    // "Dossier" and a trailing slash, ahead of the quorna file.
    EXPECT_EQ(missingSourceMessage(global), "Dossier introuvable : " + parent + "autres/KS/");
}

}  // namespace
}  // namespace borvex::reports
