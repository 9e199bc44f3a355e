// Scene-editor marker: the marked field is hidden when the named bool field of the same component
// equals `HideWhenEqualToValue`. It changes nothing at run time; it documents the authoring rule.
#pragma once

#include <string>

namespace Orvel {

struct OvBoolHideAttribute {
    std::string ConditionalSourceField;
    bool HideWhenEqualToValue = false;

    OvBoolHideAttribute(std::string conditionalSourceField, bool hideWhenEqualToValue)
        : ConditionalSourceField(std::move(conditionalSourceField)),
          HideWhenEqualToValue(hideWhenEqualToValue) {}
};

} // namespace Orvel
