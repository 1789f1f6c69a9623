#include "shell_fixture.h"

#include "fixtures/ui_harness.h"

namespace borvex::testing {

void ShellServices::settle() {
    borvex::testing::settle();
}

}  // namespace borvex::testing
