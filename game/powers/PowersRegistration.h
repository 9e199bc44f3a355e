// Registers the component and struct types of the powers folder with the type registry, so content can
// name them. Calling it again changes nothing.
#pragma once

namespace Orvel {

void RegisterPowersTypes();

} // namespace Orvel
