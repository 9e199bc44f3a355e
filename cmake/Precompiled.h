// The heavy library headers that nearly every source includes, compiled once per build into a
// precompiled header (cmake/Precompiled.cmake) instead of once per source file. Only headers from
// outside the project belong here: editing one of ours would rebuild everything.
#pragma once

// As engine/core/Math.h has it: the maths library is set up before its first inclusion.
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <coroutine>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>
