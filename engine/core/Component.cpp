/*
 * Answers a component's questions about its object by forwarding to the GameObject that owns it.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace es {

Component::~Component() = default;

Transform* Component::transform() const {
    return _gameObject->transform();
}

bool Component::CompareTag(std::string_view tag) const {
    return _gameObject->tag == tag;
}

const std::string& Component::name() const {
    return _gameObject->name;
}

std::string Component::DebugName() const {
    // Type and owner may both be null here, so each has a fallback.
    std::string type = _type ? _type->name : "Component";
    return _gameObject ? _gameObject->Path() + " (" + type + ")" : type;
}

} // namespace es
