/*
 * Turns scene JSON into live objects in two stages. Parsing checks members, ids and parents and
 * yields a document of entries, root indices and child lists; building then creates the objects,
 * adds components, fills their fields and runs the classes' own checks, in that order. Helpers
 * report into the shared LoadContext and go on, and both stages compare its error count with the
 * one at their start before handing out a result. Build relies on what parsing has established:
 * component types that can be created, unique ids, and parent chains that end at a root.
 */
#include "engine/data/SceneDocument.h"

#include <limits>
#include <unordered_map>

#include "engine/data/FieldLimits.h"
#include "engine/data/JsonFile.h"
#include "engine/data/JsonValues.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ClassRegistry.h"
#include "engine/scene/DataIssues.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeOf.h"
#include "engine/scene/World.h"

namespace engine {

using nlohmann::json;

namespace {

// Zero and negative integers are still stored in `out` although the result is false, so a label
// can show the bad id; a non-integer or a number too large leaves `out` alone.
bool PositiveId(const json& v, std::int64_t& out) {
    if (!v.is_number_integer()) return false;
    // JSON integers above the int64 maximum are held as unsigned, and get<int64_t> would wrap
    // them: 2^63 would come out negative. They are refused before the conversion.
    if (v.is_number_unsigned() &&
        v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return false;
    }
    out = v.get<std::int64_t>();
    return out > 0;
}

std::string ObjectLabel(const SceneDocument::ObjectEntry& o) {
    return "object " + std::to_string(o.id) + " \"" + o.name + "\"";
}

std::string ComponentLabel(const SceneDocument::ComponentEntry& c, const std::string& typeName) {
    return typeName.empty() ? "component " + std::to_string(c.id) : "component \"" + typeName + "\"";
}

// The array length picks the form: [0, 90, 0] is read as Euler angles and converted, and
// everything else, four numbers or an object, goes to the Quaternion reader. A failed Euler read
// leaves `out` unchanged.
bool ReadRotation(const json& v, Quaternion& out, LoadContext& context) {
    if (v.is_array() && v.size() == 3) {
        Vector3 euler;
        if (!JsonValues::Read(TypeOf<Vector3>(), v, &euler, context)) return false;
        out = Quaternion::Euler(euler);
        return true;
    }
    return JsonValues::Read(TypeOf<Quaternion>(), v, &out, context);
}

// `movable` is `v` itself when the caller's document may give its values away (a file read for this
// parse), else null: moving the fields out saves copying every component's values of a large template.
bool ParseComponent(const json& v, json* movable, std::size_t index, SceneDocument::ComponentEntry& out,
                    LoadContext& context) {
    if (!v.is_object()) {
        LoadContext::Entry entry(context, "component #" + std::to_string(index));
        context.Error("expected an object");
        return false;
    }
    bool ok = true;
    std::string typeName;
    // Type and id are looked up once ahead of the checks, without reporting, because the entry
    // label needs them before the first error is recorded.
    if (auto t = v.find("type"); t != v.end() && t->is_string()) typeName = t->get<std::string>();
    if (auto id = v.find("id"); id != v.end()) PositiveId(*id, out.id);
    // The label uses the best name there is: `component "Coin"` with a type, `component 7` with
    // only an id, `component #2` by position when neither could be read.
    LoadContext::Entry entry(context, typeName.empty() && out.id == 0 ? "component #" + std::to_string(index)
                                                                      : ComponentLabel(out, typeName));
    // Records the message and lets the checks go on, so one pass reports several faults of the
    // same component.
    auto fail = [&](const std::string& message) {
        context.Error(message);
        ok = false;
    };

    if (auto id = v.find("id"); id == v.end()) {
        fail("missing \"id\"");
    } else if (!PositiveId(*id, out.id)) {
        fail("\"id\" must be a positive integer");
    }
    if (auto t = v.find("type"); t == v.end()) {
        fail("missing \"type\"");
    } else if (!t->is_string()) {
        fail("\"type\" must be a class name");
    } else if (typeName == "Transform") {
        // Tested ahead of the registry lookup, so that a Transform entry gets this advice whatever
        // the registry holds for that name.
        fail("every object has its Transform already; set \"position\", \"rotation\" and \"scale\" instead");
    } else if (!(out.type = ClassRegistry::Find(typeName))) {
        // The assignment inside the condition stores the class for the next branch and for Build,
        // which calls createComponent without testing it again.
        fail("unknown component type \"" + typeName + "\"");
    } else if (!out.type->createComponent) {
        fail("\"" + typeName + "\" is not a component class that can be created");
    }
    for (const auto& [name, member] : v.items()) {
        if (name == "id" || name == "type") continue;
        if (name == "enabled") {
            if (!member.is_boolean()) {
                fail("\"enabled\" must be true or false");
            } else {
                out.enabled = member.get<bool>();
            }
        } else if (name == "fields") {
            if (!member.is_object()) {
                fail("\"fields\" must be an object");
            } else if (movable) {
                // `member` is this same value, and moving it leaves a null behind, so the object
                // test above has to come first. The key stays in place, so the loop over the
                // members is not disturbed.
                out.fields = std::move(movable->at("fields"));
            } else {
                out.fields = member;
            }
        } else {
            fail("unknown member \"" + name + "\"");
        }
    }
    return ok;
}

// Where an object may stand and how far it may be scaled: physics and meshes take
// world coordinates from these, and a 1e30 stalls the broadphase.
constexpr FieldLimit kObjectLimits[] = {
    {"position", -1e6, 1e6},
    {"scale", -1e4, 1e4},
};

// Fills `out` as far as the members allow and returns false when something was reported. Members
// that are absent keep the entry's defaults; only "id" and "name" are required.
bool ParseObject(const json& v, json* movable, std::size_t index, SceneDocument::ObjectEntry& out,
                 LoadContext& context) {
    if (!v.is_object()) {
        LoadContext::Entry entry(context, "object #" + std::to_string(index));
        context.Error("expected an object");
        return false;
    }
    if (auto n = v.find("name"); n != v.end() && n->is_string()) out.name = n->get<std::string>();
    if (auto id = v.find("id"); id != v.end()) PositiveId(*id, out.id);
    // The label is built once from the values just looked up: `object 3 "Spawner"`, or `object #0`
    // by position when no id could be read.
    LoadContext::Entry entry(context, out.id == 0 ? "object #" + std::to_string(index) : ObjectLabel(out));
    bool ok = true;
    auto fail = [&](const std::string& message) {
        context.Error(message);
        ok = false;
    };

    if (auto id = v.find("id"); id == v.end()) {
        fail("missing \"id\"");
    } else if (!PositiveId(*id, out.id)) {
        fail("\"id\" must be a positive integer");
    }
    if (auto n = v.find("name"); n == v.end()) {
        fail("missing \"name\"");
    } else if (!n->is_string()) {
        fail("\"name\" must be a string");
    }
    // The call stands to the left of `&& ok` so that it runs even after an earlier failure; the
    // other way round, short-circuiting would skip it and its messages.
    ok = FieldLimits::Check(kObjectLimits, v, context) && ok;
    for (const auto& [name, member] : v.items()) {
        if (name == "id" || name == "name") continue;
        if (name == "components") {
            if (!member.is_array()) {
                fail("\"components\" must be an array");
                continue;
            }
            // Sized up front so that entry i matches JSON element i, and a component that fails to
            // parse still keeps its slot.
            out.components.resize(member.size());
            json* movableComponents = movable ? &movable->at("components") : nullptr;
            for (std::size_t i = 0; i < member.size(); ++i) {
                ok = ParseComponent(member[i], movableComponents ? &(*movableComponents)[i] : nullptr, i,
                                    out.components[i], context) &&
                     ok;
            }
            continue;
        }
        // Opened after the "components" branch, so component messages read `object 3 "Spawner",
        // component "Coin"` without a level for the array, while other members are named, as in
        // `object 3 "Spawner", layer`.
        LoadContext::Entry at(context, name);
        if (name == "tag") {
            if (!member.is_string()) {
                fail("expected a string");
            } else {
                out.tag = member.get<std::string>();
            }
        } else if (name == "layer") {
            // An unsigned value above the int64 maximum turns negative in get<int64_t> and fails
            // the first comparison, so the later get<int> sees only 0 to 31.
            if (!member.is_number_integer() || member.get<std::int64_t>() < 0 || member.get<std::int64_t>() > 31) {
                fail("expected an integer from 0 to 31");
            } else {
                out.layer = member.get<int>();
            }
        } else if (name == "active") {
            if (!member.is_boolean()) {
                fail("expected true or false");
            } else {
                out.active = member.get<bool>();
            }
        } else if (name == "parent") {
            // Null means no parent, like 0, and leaves the entry's default in place.
            if (member.is_null()) continue;
            if (!member.is_number_integer() || member.get<std::int64_t>() < 0) {
                fail("expected an object id (0 for none)");
            } else {
                out.parent = member.get<std::int64_t>();
            }
        } else if (name == "position") {
            ok = JsonValues::Read(TypeOf<Vector3>(), member, &out.position, context) && ok;
        } else if (name == "rotation") {
            ok = ReadRotation(member, out.rotation, context) && ok;
        } else if (name == "scale") {
            ok = JsonValues::Read(TypeOf<Vector3>(), member, &out.scale, context) && ok;
        } else {
            fail("unknown member");
        }
    }
    return ok;
}

}  // namespace

// Reads the file and hands the JSON over as an rvalue, which picks the overload that moves
// component fields out instead of copying them. Returns null with an error in `context` when
// reading or parsing fails.
std::shared_ptr<const SceneDocument> SceneDocument::Load(const std::filesystem::path& file, LoadContext& context) {
    std::string error;
    std::optional<json> root = JsonFile::Load(file, error);
    if (!root) {
        context.Error(error);
        return nullptr;
    }
    return Parse(std::move(*root), context);
}

std::shared_ptr<const SceneDocument> SceneDocument::Parse(const json& root, LoadContext& context) {
    return ParseFrom(root, nullptr, context);
}

// `root` is passed both as the value to read and as the one to take from; afterwards its
// components' "fields" members may be null, so the caller should not use it again.
std::shared_ptr<const SceneDocument> SceneDocument::Parse(json&& root, LoadContext& context) {
    return ParseFrom(root, &root, context);
}

// Works in steps, each ending in a test of the error count: shape and members, unique ids,
// parents, cycles, then the child lists. A step may report many faults, but the next one starts
// only when none were added, since it uses what the last one established.
std::shared_ptr<const SceneDocument> SceneDocument::ParseFrom(const json& root, json* movable, LoadContext& context) {
    const std::size_t errorsBefore = context.Errors().size();
    auto doc = std::make_shared<SceneDocument>();
    doc->fileName_ = context.FileName();
    try {
        if (!root.is_object()) {
            context.Error("expected an object with \"objects\"");
            return nullptr;
        }
        for (const auto& [name, member] : root.items()) {
            if (name != "objects") context.Error("unknown member \"" + name + "\"");
        }
        const auto objects = root.find("objects");
        if (objects == root.end() || !objects->is_array()) {
            context.Error("expected \"objects\" to be an array");
            return nullptr;
        }
        doc->objects_.resize(objects->size());
        json* movableObjects = movable ? &movable->at("objects") : nullptr;
        // The result is not needed here, because each failure has also been recorded in `context`
        // and the count below decides.
        for (std::size_t i = 0; i < objects->size(); ++i)
            ParseObject((*objects)[i], movableObjects ? &(*movableObjects)[i] : nullptr, i, doc->objects_[i], context);
        // The id check reads c.type->name, so entries with an unknown type must not get past this
        // point.
        if (context.Errors().size() != errorsBefore) return nullptr;

        // Ids are unique across objects and components.
        std::unordered_map<std::int64_t, std::size_t> objectIndex;
        std::unordered_map<std::int64_t, bool> used;
        for (const ObjectEntry& o : doc->objects_) {
            LoadContext::Entry entry(context, ObjectLabel(o));
            // Objects and components share one map, so an object 4 and a component 4 clash even
            // when they belong to different objects.
            if (!used.emplace(o.id, true).second) context.Error("id " + std::to_string(o.id) + " is used twice");
            // The address difference gives the position in objects_, which is what parents are
            // turned into below.
            objectIndex.emplace(o.id, static_cast<std::size_t>(&o - doc->objects_.data()));
            for (const ComponentEntry& c : o.components) {
                if (!used.emplace(c.id, false).second) {
                    LoadContext::Entry at(context, ComponentLabel(c, c.type->name));
                    context.Error("id " + std::to_string(c.id) + " is used twice");
                }
            }
        }
        if (context.Errors().size() != errorsBefore) return nullptr;

        const std::size_t n = doc->objects_.size();
        // n, one past the last index, stands for "no parent", so roots need no separate flag.
        std::vector<std::size_t> parentIndex(n, n);
        for (std::size_t i = 0; i < n; ++i) {
            const ObjectEntry& o = doc->objects_[i];
            if (o.parent == 0) continue;
            LoadContext::Entry entry(context, ObjectLabel(o));
            auto it = objectIndex.find(o.parent);
            if (it == objectIndex.end()) {
                // The id is not an object's, so finding it in `used` means that a component has
                // it; this tells a wrong reference from a missing one.
                context.Error(used.count(o.parent)
                                  ? "parent " + std::to_string(o.parent) + " is a component, not an object"
                                  : "parent " + std::to_string(o.parent) + " names no object in this file");
            } else if (it->second == i) {
                context.Error("is its own parent");
            } else {
                parentIndex[i] = it->second;
            }
        }
        if (context.Errors().size() != errorsBefore) return nullptr;

        // Every chain of parents must end at a root: 0 unseen, 1 on the current walk, 2 done.
        std::vector<int> state(n, 0);
        for (std::size_t start = 0; start < n; ++start) {
            std::vector<std::size_t> walk;
            std::size_t at = start;
            // Stops at a root, at an object of an earlier walk, or at one of this walk. Each
            // object is entered once over all starts, so the whole check stays linear.
            while (at != n && state[at] == 0) {
                state[at] = 1;
                walk.push_back(at);
                at = parentIndex[at];
            }
            // State 1 here means the walk has come back to itself. If 5 has parent 6, 6 has parent
            // 7 and 7 has parent 6, the walk is 5, 6, 7 and stops at 6; the text skips 5, which
            // only leads in, and reads "6 -> 7 -> 6".
            if (at != n && state[at] == 1) {
                std::string cycle;
                bool inCycle = false;
                for (std::size_t w : walk) {
                    inCycle = inCycle || w == at;
                    if (inCycle) cycle += std::to_string(doc->objects_[w].id) + " -> ";
                }
                cycle += std::to_string(doc->objects_[at].id);
                LoadContext::Entry entry(context, ObjectLabel(doc->objects_[at]));
                context.Error("parent cycle " + cycle);
            }
            // Marking the walk done keeps a cycle from being reported again when a later start
            // runs into it.
            for (std::size_t w : walk) state[w] = 2;
        }
        if (context.Errors().size() != errorsBefore) return nullptr;

        doc->children_.resize(n);
        // Going through the indices in ascending order puts roots and siblings in file order,
        // which Build keeps.
        for (std::size_t i = 0; i < n; ++i) {
            if (parentIndex[i] == n) {
                doc->roots_.push_back(i);
            } else {
                doc->children_[parentIndex[i]].push_back(i);
            }
        }
        return doc;
    } catch (const std::exception& e) {
        // The entries opened inside the try block are closed by now, so this message carries only
        // the levels the caller had open.
        context.Error(e.what());
        return nullptr;
    }
}

// Creates the whole document in `world` or leaves `roots` empty and returns false. The document
// itself is not changed, so it can be built repeatedly; with the same context, local ids then name
// the newest objects.
bool SceneDocument::Build(World& world, Scene scene, LoadContext& context, std::vector<GameObject*>& roots) const {
    const std::size_t errorsBefore = context.Errors().size();
    roots.clear();
    const std::size_t n = objects_.size();

    // Parents before children, roots and siblings in file order.
    std::vector<GameObject*> made(n, nullptr);
    std::vector<std::size_t> order;
    order.reserve(n);
    // Each pose is set as its object is made, before it has children: setting it later
    // would mark the whole subtree again for every object, quadratic in the depth.
    auto make = [&](std::size_t i, Transform* parent) {
        made[i] = world.CreateDormant(objects_[i].name, scene, parent, objects_[i].active);
        Transform& t = made[i]->transform();
        t.SetLocalPosition(objects_[i].position);
        t.SetLocalRotation(objects_[i].rotation);
        t.SetLocalScale(objects_[i].scale);
        order.push_back(i);
    };
    for (std::size_t i : roots_) {
        make(i, nullptr);
        roots.push_back(made[i]);
    }
    // `order` grows while it is walked, which makes this breadth-first: with roots A and B, C
    // under A, D under C and E under B, it becomes A, B, C, E, D. With no parent cycles, every
    // object is reached and made[i] is set for the loops below.
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t parent = order[k];
        for (std::size_t c : children_[parent]) make(c, &made[parent]->transform());
    }

    std::vector<std::vector<Component*>> components(n);
    for (std::size_t i = 0; i < n; ++i) {
        const ObjectEntry& o = objects_[i];
        GameObject& go = *made[i];
        go.SetTag(o.tag);
        go.SetLayer(o.layer);
        context.AddObject(o.id, go);
        for (const ComponentEntry& c : o.components) {
            Component* added = world.AddComponent(go, c.type->createComponent());
            // Kept parallel to o.components, so index k finds the live component for entry k in
            // the later loops.
            components[i].push_back(added);
            context.AddObject(c.id, *added);
            if (c.enabled) continue;
            // Only a Behaviour can be switched off; for another component, "enabled": false counts
            // as an error and undoes the build at the end.
            if (auto* behaviour = dynamic_cast<Behaviour*>(added)) {
                world.SetEnabled(*behaviour, false);
            } else {
                LoadContext::Entry entry(context, ObjectLabel(o));
                LoadContext::Entry at(context, ComponentLabel(c, c.type->name));
                context.Error("only behaviours can be disabled");
            }
        }
    }

    // Fields last, so that references may name any object or component of the file.
    for (std::size_t i = 0; i < n; ++i) {
        const ObjectEntry& o = objects_[i];
        LoadContext::Entry entry(context, ObjectLabel(o));
        for (std::size_t k = 0; k < o.components.size(); ++k) {
            const ComponentEntry& c = o.components[k];
            // Null means the entry had no "fields". An empty object is not null, so it still needs
            // a class with saved fields.
            if (c.fields.is_null()) continue;
            LoadContext::Entry at(context, ComponentLabel(c, c.type->name));
            // Field readers work on the pointer fromObject returns for the class, not on the
            // Component pointer itself.
            void* self = c.type->fromObject ? c.type->fromObject(components[i][k]) : nullptr;
            if (!self) {
                context.Error("class \"" + c.type->name + "\" has no saved fields");
                continue;
            }
            // Numbers out of range never reach the object: a ramp a 1e30 long would stall every frame.
            if (FieldLimits::Check(c.type->limits, c.fields, context))
                JsonValues::ReadFields(c.type->fields, c.fields, self, context);
        }
    }

    // The classes' checks of their fields together, once every reference resolves.
    for (std::size_t i = 0; i < n && context.Errors().size() == errorsBefore; ++i) {
        const ObjectEntry& o = objects_[i];
        for (std::size_t k = 0; k < o.components.size(); ++k) {
            const ComponentEntry& c = o.components[k];
            if (!c.type->checkData || !c.type->fromObject) continue;
            const void* self = c.type->fromObject(components[i][k]);
            if (!self) continue;
            DataIssues issues;
            c.type->checkData(self, issues);
            if (issues.Empty()) continue;
            LoadContext::Entry entry(context, ObjectLabel(o));
            LoadContext::Entry at(context, ComponentLabel(c, c.type->name));
            for (const auto& [field, message] : issues.All()) {
                LoadContext::Entry named(context, "field \"" + field + "\"");
                context.Error(message);
            }
        }
    }

    if (context.Errors().size() == errorsBefore) return true;
    // One error undoes the whole build: the roots are destroyed last to first, and the list is
    // emptied so that the caller is not left with pointers to them.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) world.DestroyImmediate(*it);
    roots.clear();
    return false;
}

}  // namespace engine
