/*
 * Does the part of resource loading that needs no template parameter. The header's templates find
 * and hold the resources, then call in here to log a count or to fill a struct from JSON through
 * its reflected fields. An unload request is only a flag, which the next Update turns into one
 * engine call.
 */
#include "game/frame/AResourcesManager.h"

#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"
#include "game/frame/SingletonHandler.h"

namespace Orvel {

std::string AResourcesManager::ShortTypeName(const std::type_info& type) {
    std::string n = SingletonHandler::FullName(type);
    auto colon = n.rfind("::");
    return colon == std::string::npos ? n : n.substr(colon + 2);
}

void AResourcesManager::LogLoaded(const std::string& path, size_t count, const std::type_info& type) {
    es::Log::Info("[" + path + "] : " + std::to_string(count) + " " + ShortTypeName(type) + " load !");
}

void AResourcesManager::Update() {
    if (!_needUnload) return;
    // Cleared before the call, so a request made while unloading stays set for the next frame.
    _needUnload = false;
    es::Resources::UnloadUnused();
}

bool AResourcesManager::LoadJsonFields(const std::string& file, const es::TypeInfo& type, void* object,
                                       const void* defaults) {
    auto asset = es::Resources::Load<es::JsonAsset>(file);
    if (!asset) {
        es::Log::Info("[ JSON: " + file + " not found !");
        return false;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check rejects together with arrays and bare values.
    es::Json j = es::Json::parse(asset->text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        es::Log::Error(file + ".json: not a JSON object; nothing was read from it");
        return false;
    }
    es::LoadContext ctx;
    ctx.file = file + ".json";
    es::CloneContext none;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const es::FieldInfo* f = type.FindField(it.key());
        if (!f) {
            es::Log::Warning(ctx.file + ": unknown key \"" + it.key() + "\" ignored");
            continue;
        }
        try {
            es::LoadContext::Scope scope(ctx, it.key());
            f->codec->load(f->access(object), *it, ctx);
        } catch (const es::ContentError& e) {
            es::Log::Warning(std::string(e.what()) + "; the default is kept");
            // The failed load may have written part of the field, so the whole field is copied
            // back from the defaults. Keys read earlier keep their values and the loop goes on.
            f->codec->clone(f->access(object), f->access(const_cast<void*>(defaults)), none);
        }
    }
    return true;
}

} // namespace Orvel
