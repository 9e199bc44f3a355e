/*
 * Builds GameObject trees from JSON text, for templates and for scenes. BuildTrees parses the
 * text, then a TreeBuilder makes two passes: BuildNode creates the objects and components and
 * queues each component's JSON, and LoadPendingFields then fills in the fields. The split lets a
 * reference name an object that appears later in the file. A node that names a template loads it
 * through Resources, which can re-enter this code, so the loads in progress are kept in one shared
 * list. A template keeps its tree as a prototype to clone, while a scene's roots are handed to a
 * World.
 */
#include "engine/content/Template.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace es {
namespace {

// The message in BuildNode repeats these names by hand, so a new key has to be added in both
// places as well as being handled in the builder.
const char* NODE_KEYS[] = {"name",     "tag",   "layer",      "active",   "id",       "position",
                           "rotation", "scale", "components", "children", "template", "overrides"};

// State for one file. The ids belong to this builder, so an id inside an included template is not
// visible to the file that includes it, and the two may use the same id.
struct TreeBuilder {
    explicit TreeBuilder(const std::string& file) { ctx.file = file; }

    // The JSON is pointed to, not copied, so the parsed document must outlive the builder's second
    // pass. The path is a copy because the scopes that built it have ended by the time the fields
    // load.
    struct Pending {
        Component* component;
        const Json* json;
        std::vector<std::string> path;
    };

    LoadContext ctx;
    std::unordered_map<std::string, GameObject*> ids;
    std::vector<Pending> pending;

    // Order matters here: the template is cloned first, the node's own keys are applied to its
    // root, then overrides, then children. Overrides therefore look up paths before this node's
    // own children are added.
    std::unique_ptr<GameObject> BuildNode(const Json& node) {
        if (!node.is_object()) ctx.Fail("an object node");
        for (auto it = node.begin(); it != node.end(); ++it) {
            bool known = false;
            for (const char* k : NODE_KEYS)
                known = known || it.key() == k;
            if (!known) {
                LoadContext::Scope s(ctx, it.key());
                ctx.Fail("a node key (name, tag, layer, active, id, position, rotation, scale, components, "
                         "children, template, overrides)");
            }
        }
        std::unique_ptr<GameObject> go;
        if (auto t = node.find("template"); t != node.end()) {
            LoadContext::Scope s(ctx, "template");
            if (!t->is_string()) ctx.Fail("a template path");
            std::shared_ptr<Template> tpl;
            try {
                tpl = Resources::LoadOrThrow<Template>(t->get<std::string>());
            } catch (const ContentError& e) {
                // Wraps the inner error, so the message gives the place in this file as well as
                // what went wrong in the template.
                ctx.Fail("a loadable template \"" + t->get<std::string>() + "\" (" + e.what() + ")");
            }
            CloneContext cc;
            // The loaded template is shared through the cache, so the instance must be a clone;
            // the changes below would otherwise reach its other users.
            go = CloneTree(*tpl->Root(), cc);
        } else {
            go = std::make_unique<GameObject>("GameObject");
        }
        // With a template, a listed component may already exist on the cloned root, so it is
        // updated instead of added.
        ApplyProps(*go, node, node.contains("template"));
        if (auto o = node.find("overrides"); o != node.end()) {
            LoadContext::Scope s(ctx, "overrides");
            if (!o->is_object()) ctx.Fail("an object from child path to node keys");
            // Json keeps object keys sorted, so overrides run in key order, not in the order
            // written in the file.
            for (auto it = o->begin(); it != o->end(); ++it) {
                LoadContext::Scope s2(ctx, it.key());
                Transform* t = go->transform()->Find(it.key());
                if (!t) ctx.Fail("a child path inside the instance (\"" + it.key() + "\" is none)");
                // An override changes an object that is already there; it cannot add nodes or put
                // another template in its place.
                if (!it->is_object() || it->contains("children") || it->contains("template"))
                    ctx.Fail("node keys to override (no children or template)");
                ApplyProps(*t->gameObject(), *it, true);
            }
        }
        if (auto c = node.find("children"); c != node.end()) {
            LoadContext::Scope s(ctx, "children");
            if (!c->is_array()) ctx.Fail("an array of nodes");
            for (size_t i = 0; i < c->size(); ++i) {
                LoadContext::Scope s2(ctx, std::to_string(i));
                // The child is complete, with its own descendants, before it is attached to its
                // parent.
                ObjectTree::AppendChild(*go, BuildNode((*c)[i]));
            }
        }
        return go;
    }

    // Applies the keys a node and an override have in common. Absent keys leave the object as it
    // is, which is how an instance keeps its template's values. Component fields are only queued
    // here, not loaded.
    void ApplyProps(GameObject& go, const Json& node, bool isOverride) {
        auto str = [&](const char* key, std::string& out) {
            if (auto it = node.find(key); it != node.end()) {
                LoadContext::Scope s(ctx, key);
                if (!it->is_string()) ctx.Fail("a string");
                out = it->get<std::string>();
            }
        };
        str("name", go.name);
        str("tag", go.tag);
        if (auto it = node.find("layer"); it != node.end()) {
            LoadContext::Scope s(ctx, "layer");
            // An unsigned number too large for int64_t turns negative in the conversion and fails
            // the lower bound, so it gets the same error as 32.
            if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < 32)
                go.layer = static_cast<int>(it->get<int64_t>());
            else if (it->is_string() && LayerMask::NameToLayer(it->get<std::string>()) >= 0)
                go.layer = LayerMask::NameToLayer(it->get<std::string>());
            else
                ctx.Fail("a layer number 0..31 or a layer name from the project settings");
        }
        if (auto it = node.find("active"); it != node.end()) {
            LoadContext::Scope s(ctx, "active");
            if (!it->is_boolean()) ctx.Fail("a boolean");
            ObjectTree::SetActiveSelf(go, it->get<bool>());
        }
        if (auto it = node.find("id"); it != node.end()) {
            LoadContext::Scope s(ctx, "id");
            if (!it->is_string()) ctx.Fail("an id string");
            // Covers nodes and overrides alike, since both come through here. A repeated id would
            // make a reference to it ambiguous.
            if (ids.count(it->get<std::string>())) ctx.Fail("an id used once in the file");
            ids[it->get<std::string>()] = &go;
        }
        Transform* t = go.transform();
        if (auto it = node.find("position"); it != node.end()) {
            LoadContext::Scope s(ctx, "position");
            Vec3 v;
            Codec<Vec3>::Load(v, *it, ctx);
            t->localPosition(v);
        }
        if (auto it = node.find("rotation"); it != node.end()) {
            LoadContext::Scope s(ctx, "rotation");
            Quat q;
            Codec<Quat>::Load(q, *it, ctx);
            t->localRotation(q);
        }
        if (auto it = node.find("scale"); it != node.end()) {
            LoadContext::Scope s(ctx, "scale");
            Vec3 v;
            // Scale takes a single number as well as three, unlike position.
            if (it->is_number())
                v = Vec3(LoadFloat(*it, ctx, "a scale: a number or [x, y, z]"));
            else
                Codec<Vec3>::Load(v, *it, ctx);
            t->localScale(v);
        }
        if (auto cs = node.find("components"); cs != node.end()) {
            LoadContext::Scope s(ctx, "components");
            if (!cs->is_array()) ctx.Fail("an array of components");
            for (size_t i = 0; i < cs->size(); ++i) {
                LoadContext::Scope s2(ctx, std::to_string(i));
                const Json& cj = (*cs)[i];
                // The order of these tests matters: cj is const, and operator[] on a const Json
                // requires the key to exist.
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    ctx.Fail("a component object with a \"type\"");
                std::string typeName = cj["type"].get<std::string>();
                const TypeInfo* type = TypeRegistry::Find(typeName);
                if (!type || !type->isComponent) {
                    LoadContext::Scope s3(ctx, "type");
                    ctx.Fail("a known component type (\"" + typeName + "\" is not registered)");
                }
                Component* comp = nullptr;
                // Takes the first component of exactly this type; a derived type does not match. A
                // plain node skips the search, so each of its entries adds a component.
                if (isOverride)
                    for (auto& c : go.Components())
                        if (&c->Type() == type) {
                            comp = c.get();
                            break;
                        }
                if (!comp) {
                    if (!type->create) {
                        LoadContext::Scope s3(ctx, "type");
                        ctx.Fail("a component type that can be created (\"" + typeName + "\" is abstract)");
                    }
                    comp = go.AddComponent(*type);
                }
                // Fields wait for the second pass because their references may name objects, ids
                // or components that are not built yet.
                pending.push_back({comp, &cj, ctx.path});
            }
        }
    }

    // Call once, after the whole tree is built. References by path start at base, and those by id
    // use the ids collected during the first pass.
    void LoadPendingFields(GameObject* base) {
        ctx.base = base;
        ctx.ids = &ids;
        for (auto& p : pending) {
            auto saved = ctx.path;
            // Puts back the path where the component was found, so an error reads like
            // "/children/0/components/1/..." and not like the place where this loop runs.
            ctx.path = p.path;
            if (auto e = p.json->find("enabled"); e != p.json->end()) {
                LoadContext::Scope s(ctx, "enabled");
                if (!e->is_boolean()) ctx.Fail("a boolean");
                // The value must be a boolean on any component, but it is applied only to a
                // Behaviour.
                if (auto* b = dynamic_cast<Behaviour*>(p.component)) b->enabled(e->get<bool>());
            }
            // These two keys are not reflected fields and are dealt with elsewhere, so they are
            // skipped to avoid an unknown key error.
            LoadFields(p.component->Type(), nullptr, p.component, *p.json, ctx, {"type", "enabled"});
            ctx.path = saved;
        }
    }
};

// Follows the parser's events so that an error inside a value (a number too big for a double)
// can name the JSON path it happened at.
struct PathTracker {
    // One open array or object. An object's frame remembers the last key read, an array's frame
    // how many elements have started.
    struct Frame {
        bool array;
        std::string key;
        size_t next = 0; // arrays: elements started so far
    };
    std::vector<Frame> frames;

    // Must run before the new frame is pushed, so that a nested array or object is counted in its
    // parent and not in itself.
    void ElementStarts() {
        if (!frames.empty() && frames.back().array) ++frames.back().next;
    }
    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            ElementStarts();
            frames.push_back({event == Json::parse_event_t::array_start, {}, 0});
            break;
        case Json::parse_event_t::key:
            frames.back().key = parsed.is_string() ? parsed.get<std::string>() : std::string();
            break;
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            if (!frames.empty()) frames.pop_back();
            break;
        case Json::parse_event_t::value:
            ElementStarts();
            break;
        }
        // Returning true keeps the value; false would make the parser drop it from the result.
        return true;
    }
    // The path of the value being read when the parser stopped.
    std::string Pointer() const {
        std::string s;
        for (size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            bool inner = i + 1 == frames.size();
            if (f.array)
                s += "/" + std::to_string(inner ? f.next : f.next - 1);
            else if (!f.key.empty())
                s += "/" + f.key;
        }
        return s;
    }
};

// Deepest nesting of arrays and objects a content file may have; deeper files are refused before
// they are parsed, so that building them cannot exhaust the stack.
constexpr int MAX_JSON_DEPTH = 200;

// Counts brackets without parsing, so it needs no recursion. "[[1],[2]]" gives 2. It does not
// check that brackets match; malformed text is left for the parser to report.
int JsonDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string. Brackets inside strings
            // must not count as nesting.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

Json Parse(const std::string& text, const std::string& file) {
    if (JsonDepth(text) > MAX_JSON_DEPTH)
        throw ContentError(file, "",
                           "arrays and objects nested at most " + std::to_string(MAX_JSON_DEPTH) + " deep");
    PathTracker tracker;
    try {
        // The lambda captures the tracker by reference. Passing the tracker itself would copy it,
        // and Pointer() below would then read one that saw no events.
        return Json::parse(text, [&](int d, Json::parse_event_t e, Json& j) { return tracker(d, e, j); });
    } catch (const Json::out_of_range& e) {
        // out_of_range derives from Json::exception, so its handler has to come first to give the
        // more precise message.
        throw ContentError(file, tracker.Pointer(),
                           std::string("a number a double can hold (") + e.what() + ")");
    } catch (const Json::exception& e) {
        throw ContentError(file, tracker.Pointer(), std::string("well-formed JSON (") + e.what() + ")");
    }
}

// Templates being loaded right now, outermost first: a template that includes itself, directly
// or through others, is refused with the chain of files.
std::vector<std::string>& LoadsInProgress() {
    static std::vector<std::string> loading;
    return loading;
}
constexpr size_t MAX_TEMPLATE_NESTING = 32;

} // namespace

// Returns the roots in file order for a scene, and exactly one tree otherwise. On any error it
// throws, and the trees built so far are destroyed.
std::vector<std::unique_ptr<GameObject>> BuildTrees(const std::string& text, const std::string& file,
                                                    bool scene) {
    // Declared before the builder and kept unchanged until the end, because the queued components
    // point into it.
    Json j = Parse(text, file);
    TreeBuilder b(file);
    std::vector<std::unique_ptr<GameObject>> out;
    if (scene) {
        if (!j.is_object() || !j.contains("roots") || !j["roots"].is_array())
            throw ContentError(file, "", "a scene object with \"roots\": [nodes]");
        // The scene's roots hang under a holder while loading, so references can start at a root name.
        GameObject holder("<scene>");
        {
            LoadContext::Scope s(b.ctx, "roots");
            for (size_t i = 0; i < j["roots"].size(); ++i) {
                LoadContext::Scope s2(b.ctx, std::to_string(i));
                ObjectTree::AppendChild(holder, b.BuildNode(j["roots"][i]));
            }
        }
        // With the holder as base, a scene reference starts with a root's name, such as
        // "Player/Hand".
        b.LoadPendingFields(&holder);
        // Takes the roots out before the holder goes out of scope, as they are its children until
        // then.
        out = ObjectTree::TakeChildren(holder);
    } else {
        out.push_back(b.BuildNode(j));
        // The root itself is the base here, so a template's reference paths start below it:
        // "Arm/Hand", without the root's name.
        b.LoadPendingFields(out.back().get());
    }
    return out;
}

std::shared_ptr<Template> Template::FromJson(const std::string& text, const std::string& file) {
    auto roots = BuildTrees(text, file, false);
    auto t = std::make_shared<Template>();
    // Building without the scene flag yields one root, so front() exists.
    t->_root = std::move(roots.front());
    return t;
}

// Runs on a cache miss, so a template that is already loaded does not count towards the nesting
// limit. If A includes B and B includes A, the second request for A finds its name in the list and
// the error shows A -> B -> A.
std::shared_ptr<Template> Template::LoadAsset(const std::string& file, const std::string& resourcePath) {
    std::string name = resourcePath + EXTENSION;
    auto& loading = LoadsInProgress();
    if (std::find(loading.begin(), loading.end(), name) != loading.end() ||
        loading.size() >= MAX_TEMPLATE_NESTING) {
        std::string chain;
        for (auto& f : loading)
            chain += f + " -> ";
        bool cycle = std::find(loading.begin(), loading.end(), name) != loading.end();
        throw ContentError(name, "",
                           std::string(cycle ? "a template that does not include itself ("
                                             : "templates nested at most " +
                                                   std::to_string(MAX_TEMPLATE_NESTING) + " deep (") +
                               chain + name + ")");
    }
    // Added after the checks above, so a refused load does not remove another load's entry. Pop
    // removes the name on return and on an exception alike; a name left behind would make later
    // loads of that template look like a cycle.
    loading.push_back(name);
    struct Pop {
        ~Pop() { LoadsInProgress().pop_back(); }
    } pop;
    // Reads from the path on disk, but errors show the resource path with its extension.
    return FromJson(Resources::ReadText(file), name);
}

namespace SceneLoader {
void LoadFromJson(World& world, const std::string& text, const std::string& file) {
    // The trees are complete before the world is touched, so a broken scene file throws and adds
    // nothing to it.
    auto roots = BuildTrees(text, file, true);
    world.AdoptRoots(std::move(roots));
}
void Load(World& world, std::string_view path) {
    // Scenes do not go through the asset cache, so each call reads the file again.
    auto file = Resources::ResolveFile(path, ".scene.json");
    if (!file) throw ContentError(std::string(path) + ".scene.json", "", "an existing scene file");
    LoadFromJson(world, Resources::ReadText(*file), std::string(path) + ".scene.json");
}
} // namespace SceneLoader

} // namespace es
