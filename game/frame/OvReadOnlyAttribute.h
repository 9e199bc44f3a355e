// Scene-editor marker: the marked field is shown read-only. It changes nothing at run time.
#pragma once

namespace Orvel {

struct OvReadOnlyAttribute {};

} // namespace Orvel
