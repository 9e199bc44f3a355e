#pragma once

namespace Orvel {

// Registers the progression types (skins) with the engine's type registry.
void RegisterProgressionTypes();

} // namespace Orvel
