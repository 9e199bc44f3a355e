// The precompiled header of the targets whose sources mostly read content: the JSON library on top
// of the common heavy headers. It costs every source that loads it about a second, so the targets
// where few sources use JSON take the plain one.
#pragma once

#include "Precompiled.h"

#include <nlohmann/json.hpp>
