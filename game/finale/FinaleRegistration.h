// Registers the component and struct types of the level finale with the type registry, so content can
// name them. Calling it again changes nothing.
#pragma once

namespace Orvel {

void RegisterFinaleTypes();

} // namespace Orvel
