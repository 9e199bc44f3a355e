// Registers the component and struct types of the UI module with the type registry, so content can
// name them. Calling it again changes nothing.
#pragma once

namespace es {

void RegisterUiTypes();

} // namespace es
