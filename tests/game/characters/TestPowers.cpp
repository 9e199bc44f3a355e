#include "TestPowers.h"

#include "engine/content/Reflect.h"
#include "engine/core/TypeInfo.h"

namespace chars_test {

void CountingSource::Reflect(es::Reflector<CountingSource>&) {}
void TestProjectile::Reflect(es::Reflector<TestProjectile>&) {}

void RegisterTestPowers() {
    es::RegisterComponent<CountingSource, Orvel::APowerSource>("CountingSource");
    es::RegisterComponent<TestProjectile, Orvel::AProjectile>("TestProjectile");
}

} // namespace chars_test
