/*
 * Answers questions about component types at run time: their fields, their messages and their
 * ancestry. Register enters each TypeInfo in a name table and links it to its base; lookups then
 * walk that base chain from the derived type upwards. Field and message lists are filled on first
 * use, by running the type's reflect function once.
 */
#include "engine/core/TypeInfo.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <map>

namespace es {

void TypeInfo::EnsureReflected() const {
    if (reflected) return;
    // Set before the call, so that a reflect function asking for this type's own lists does not
    // start itself again.
    reflected = true;
    if (reflect) reflect(const_cast<TypeInfo&>(*this));
}

const std::vector<FieldInfo>& TypeInfo::OwnFields() const {
    EnsureReflected();
    return fields;
}

const std::vector<MessageInfo>& TypeInfo::OwnMessages() const {
    EnsureReflected();
    return messages;
}

// The nearest type wins, so a derived field hides a base field of the same name. The owner is
// written only on a hit.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->OwnFields())
            if (f.name == fieldName) {
                if (owner) *owner = t;
                return &f;
            }
    return nullptr;
}

const MessageInfo* TypeInfo::FindMessage(std::string_view messageName, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& m : t->OwnMessages())
            if (m.name == messageName) {
                if (owner) *owner = t;
                return &m;
            }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// The return value says whether the answer is known, and `is` is written only when it is. Meeting
// an unregistered type before a match gives false, as its base link may not be set yet.
bool TypeInfo::RegisteredAncestry(const TypeInfo& other, bool& is) const {
    static const TypeInfo* const root = &TypeOf<Component>();
    for (const TypeInfo* t = this; t; t = t->base) {
        if (!t->registered) return false;
        if (t == &other) {
            is = true;
            return true;
        }
        // A chain that stops short of Component skips bases that reflect nothing: unknown.
        if (!t->base && t != root) return false;
    }
    is = false;
    return true;
}

namespace TypeRegistry {
namespace {
// Built on first call, so types can register during static initialisation in any order.
std::map<std::string, TypeInfo*, std::less<>>& Names() {
    static std::map<std::string, TypeInfo*, std::less<>> names;
    return names;
}
} // namespace

void Register(TypeInfo& info, std::string_view name, const TypeInfo* base) {
    auto [it, inserted] = Names().emplace(std::string(name), &info);
    // Registering the same TypeInfo again is accepted; a different one under a taken name is
    // logged and left unregistered.
    if (!inserted && it->second != &info) {
        Log::Error("two component types are registered as '" + std::string(name) + "'");
        return;
    }
    info.name = std::string(name);
    // A type that names itself as base gets no link, which would make the chain walks endless.
    if (base && base != &info) info.base = base;
    info.registered = true;
}

const TypeInfo* Find(std::string_view name) {
    auto it = Names().find(name);
    return it == Names().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> All() {
    std::vector<const TypeInfo*> v;
    for (auto& [n, t] : Names())
        v.push_back(t);
    return v;
}
} // namespace TypeRegistry

} // namespace es
