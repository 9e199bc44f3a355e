#pragma once

namespace Orvel {

// Registers the progression types (skins, and the bonuses with their module and offer menu) with the
// engine's type registry.
void RegisterProgressionTypes();

} // namespace Orvel
