// Registers the component and struct types of every engine module with the type registry, module
// by module, so content can name them. The program and the test world call it before loading
// anything; calling it again changes nothing.
#pragma once

namespace es {

void RegisterEngineTypes();

} // namespace es
