#include "TestPowers.h"

#include "engine/content/Reflect.h"

namespace chars_test {

void CountingSource::Reflect(es::Reflector<CountingSource>&) {}
ES_REGISTER_COMPONENT(CountingSource, Orvel::APowerSource)

void TestProjectile::Reflect(es::Reflector<TestProjectile>&) {}
ES_REGISTER_COMPONENT(TestProjectile, Orvel::AProjectile)

} // namespace chars_test
