/*
 * Walks the object tree to set layers and find children by name; both lookups end in Report, which
 * logs a miss on request and returns the result unchanged.
 */
#include "game/frame/OvGameObjectExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Orvel {
namespace {
// The starting object itself is not tested. A child's whole subtree is searched before its next
// sibling, so a deep match under the first child beats a direct second child.
es::GameObject* FindDeep(es::GameObject* go, const std::string& n) {
    for (auto& child : go->Children()) {
        if (child->name == n) return child.get();
        if (es::GameObject* found = FindDeep(child.get(), n)) return found;
    }
    return nullptr;
}

es::GameObject* Report(es::GameObject* go, es::GameObject* found, const std::string& n, bool assert) {
    if (!found && assert) es::Log::Error(go->name + " do not have object " + n);
    return found;
}
} // namespace

void OvGameObjectExtensions::SetLayerRec(es::GameObject* go, int layer) {
    go->Walk([layer](es::GameObject* o) { o->layer = layer; });
}

es::GameObject* OvGameObjectExtensions::GetChild(es::GameObject* go, const std::string& n, bool assert) {
    return Report(go, go->ChildByName(n), n, assert);
}

es::GameObject* OvGameObjectExtensions::GetChildRec(es::GameObject* go, const std::string& n, bool assert) {
    return Report(go, FindDeep(go, n), n, assert);
}

} // namespace Orvel
