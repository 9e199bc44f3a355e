// Registers the component and struct types of the menus folder with the type registry, so content can
// name them. Calling it again changes nothing.
#pragma once

namespace Orvel {

void RegisterMenusTypes();

} // namespace Orvel
