// Physics layers (0..31) and tags, named in the project settings.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace es {

struct LayerMask {
    uint32_t value = 0xFFFFFFFFu; // every layer
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t v) : value(v) {}
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;

    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

} // namespace es
