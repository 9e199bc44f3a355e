/*
 * Ties each test component to its game base class and a type name string.
 */
#include "TestPowers.h"

#include "engine/core/TypeInfo.h"

namespace chars_test {

void RegisterTestPowers() {
    es::RegisterComponent<CountingSource, Orvel::APowerSource>("CountingSource");
    es::RegisterComponent<TestProjectile, Orvel::AProjectile>("TestProjectile");
}

} // namespace chars_test
