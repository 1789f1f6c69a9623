#include "fixtures/golden.h"

#include "reference/reference_fixture.h"

namespace borvex::testing {

QString goldenPath(const QString& name) {
    return goldenFile(QStringLiteral("reference/golden"), name);
}

void expectGolden(const QString& name, const QString& actual) {
    expectGoldenFile(QStringLiteral("reference/golden"), name, actual);
}

}  // namespace borvex::testing
