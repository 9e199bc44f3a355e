// Registers the component and struct types of the services folder with the type registry, so content can
// name them. Calling it again changes nothing.
#pragma once

namespace Orvel {

void RegisterServicesTypes();

} // namespace Orvel
