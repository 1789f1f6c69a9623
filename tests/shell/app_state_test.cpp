#include "shell/app_state.h"

#include <gtest/gtest.h>

using borvex::shell::AppState;
using borvex::shell::salesFolder;
using borvex::shell::SalesRule;

namespace {

struct LocationCase {
    const char* inst;
    const char* acc;
    const char* uti;
    SalesRule rule;
    const char* expected;  // D data, U user, A alternate
};

class SalesLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(SalesLocation, FolderFollowsTheRule) {
    const LocationCase& c = GetParam();
    AppState s;
    s.rep_don = "D";
    s.rep_uti = "U";
    s.rep_alt = "A";
    s.cod_inst = c.inst;
    s.cod_acc = c.acc;
    s.cod_uti = c.uti;
    EXPECT_EQ(salesFolder(s, c.rule), QString(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SalesLocation,
    ::testing::Values(
        LocationCase{"KF", "KS", "", SalesRule::Full, "A"},
        LocationCase{"KF", "KS", "", SalesRule::WithoutAlternate, "D"},  // proforma.mdb
        LocationCase{"KF", "KF", "01", SalesRule::Full, "U"},
        LocationCase{"KF", "KF", "", SalesRule::Full, "D"},  // "**": no user code
        LocationCase{"KA", "KR", "02", SalesRule::Full, "U"},
        LocationCase{"KA", "KR", "02", SalesRule::WithoutUser, "D"},
        LocationCase{"KA", " KR", "02", SalesRule::Full, "D"},  // stored with blanks: not KR
        LocationCase{"KB", "KR", "02", SalesRule::Full, "D"},
        LocationCase{"KA", "", "", SalesRule::Full, "D"},
        LocationCase{"KF", "", "", SalesRule::Full, "D"},  // no dossier list
        LocationCase{"KF", "KS", "", SalesRule::DataOnly, "D"}));

}  // namespace
