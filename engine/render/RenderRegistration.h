// Registers the component and struct types of the render module with the type registry, so content can
// name them. Calling it again changes nothing.
#pragma once

namespace es {

void RegisterRenderTypes();

} // namespace es
