#include "fixtures/golden.h"
#include "reference/reference_fixture.h"

namespace borvex::testing {

QString goldenPath(const QString& name) {
    return goldenPath(QStringLiteral("reference"), name);
}

void expectGolden(const QString& name, const QString& actual) {
    expectGolden(QStringLiteral("reference"), name, actual);
}

}  // namespace borvex::testing
