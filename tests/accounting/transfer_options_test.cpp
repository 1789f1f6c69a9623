/*
 * Runs transferOptions over a table of installation, access and user codes, and checks the
 * package, the redo button's name and the four switches that each combination gets.
 */
#include "accounting/transfer_options.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/os/settings.h"

namespace borvex::accounting {
namespace {

TEST(TransferOptions, ByInstallationAccessAndUser) {
    QTemporaryDir dir;
    os::Settings settings(dir.path());
    // The first catalogue prefix is set for every case, yet only KA with access KR and user U1
    // expects to read it; every other case expects an empty prefix.
    settings.setValue(os::settings_keys::kFirstCataloguePrefix, "ABC");
    const struct {
        const char *inst, *access, *user;
        std::optional<Package> package;
        const char* redo;
        bool month, listsMonth, completes, catalogues;
    } cases[] = {
        {"KB", "", "", Package::Ciel, "cmdsage", false, false, false, false},
        {"KJ", "", "U1", Package::Ciel, "cmdsage", false, false, false, false},
        {"KA", "", "", Package::Ccmx, "cmdccmx", false, false, false, false},
        {"KA", "KR", "", Package::Ccmx, "cmdccmx", false, false, false, false},
        {"KA", "KR", "U1", Package::Ccmx, "cmdccmx", true, true, true, true},
        {"KM", "", "", Package::Sage, "cmdsage", true, true, false, false},
        {"KF", "", "", Package::Kor, "cmdkor", false, false, false, false},
        {"KF", "", "U1", Package::Kor, "cmdkor", true, false, true, false},
        {"KD", "", "", std::nullopt, "", false, false, false, false},
    };
    // Ccmx's switches need both KR and U1, Kor's month mode and completing need U1 alone, Sage's
    // month mode needs neither, and KD gets no package and no redo button.
    for (const auto& c : cases) {
        shell::AppState state;
        state.cod_inst = c.inst;
        state.cod_acc = c.access;
        state.cod_uti = c.user;
        const TransferOptions o = transferOptions(state, settings);
        // Labels each failure with inst/access/user, e.g. KA/KR/U1.
        const std::string at = std::string(c.inst) + "/" + c.access + "/" + c.user;
        EXPECT_EQ(o.package, c.package) << at;
        EXPECT_EQ(o.redoButton, c.redo) << at;
        EXPECT_EQ(o.settings.monthMode, c.month) << at;
        EXPECT_EQ(o.settings.listsMonthOnly, c.listsMonth) << at;
        EXPECT_EQ(o.asksToComplete, c.completes) << at;
        EXPECT_EQ(o.settings.catalogues.first, c.catalogues ? "ABC" : "") << at;
    }
}

}  // namespace
}  // namespace borvex::accounting
