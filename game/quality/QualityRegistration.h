#pragma once

namespace Orvel {

// Registers the quality settings types with the engine's type registry.
void RegisterQualityTypes();

} // namespace Orvel
