// Registers the game's component and struct types with the type registry, folder by folder, so
// content can name them. The engine's types are registered apart (es::RegisterEngineTypes). The
// program and the game's test fixtures call it before loading anything; calling it again changes
// nothing.
#pragma once

namespace Orvel {

void RegisterGameTypes();

} // namespace Orvel
