/*
 * Turns resource paths into shared assets for one world and remembers successes and failures under
 * a key without the .json ending. Load looks in the cache, marks a new entry as loading, lets
 * Dispatch choose a registered loader or one of the two JSON readers, then stores the asset or its
 * errors. Loads can nest, since reading one asset may ask for others; loading_ is a stack that
 * records which keys each load started, so a failure can evict them. LoadAsync queues what is not
 * settled yet, and BeginFrame sends it through the same Load.
 */
#include "engine/data/AssetDatabase.h"

#include <algorithm>

#include "engine/data/FieldLimits.h"
#include "engine/data/JsonFile.h"
#include "engine/data/JsonValues.h"
#include "engine/data/LoadContext.h"
#include "engine/data/SceneDocument.h"
#include "engine/runtime/Log.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/ClassRegistry.h"
#include "engine/scene/SettingsAsset.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// The newline goes in front of a line once there is text before it, so two messages get one break
// between them and none at the end.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

const std::string templateFolder = "templates/";

/// Drops the assets a value holds (paths stay), so that assets which refer
/// to each other can be freed.
void ReleaseAssets(const TypeDesc& type, void* value) {
    // Arrays and structs are walked recursively, so a list of structs that each hold an asset
    // reference is reached element by element. Kinds that reach default keep their value.
    switch (type.kind) {
        case FieldKind::AssetRef:
            type.setAsset(value, nullptr);
            break;
        case FieldKind::CallbackList:
            for (CallbackList::Call& call : static_cast<CallbackList*>(value)->calls) call.assetTarget.reset();
            break;
        case FieldKind::Array:
            for (std::size_t i = 0; i < type.count(value); ++i) ReleaseAssets(*type.element, type.at(value, i));
            break;
        case FieldKind::Struct:
            for (const FieldDesc& field : *type.fields) ReleaseAssets(*field.type, field.access(value));
            break;
        default:
            break;
    }
}

}  // namespace

AssetDatabase::AssetDatabase(World& world, std::filesystem::path root) : world_(world), root_(std::move(root)) {
    world_.AddSystem(*this);
    world_.AttachSystem(*this);
}

AssetDatabase::~AssetDatabase() {
    // Must run while the world is alive, because discarding a template destroys its objects
    // through world_.
    Clear();
    world_.RemoveSystem(*this);
    world_.DetachSystem(*this);
}

AssetDatabase* AssetDatabase::Of(const World& world) { return world.System<AssetDatabase>(); }

void AssetDatabase::RegisterLoader(Matcher matches, Loader load) {
    loaders_.push_back({std::move(matches), std::move(load)});
}

AssetDatabase::Matcher AssetDatabase::WithExtension(std::string extension) {
    // Dispatch passes the key, not the path as written, so a matcher sees ".ogg" but never an
    // ending ".json" that KeyOf has cut off.
    return [extension = std::move(extension)](const std::string& path) { return path.ends_with(extension); };
}

AssetDatabase::Matcher AssetDatabase::UnderFolder(std::string folder) {
    // The added slash keeps "audio" from claiming "audiobook/x". An empty folder stays empty and
    // so matches every path.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return [folder = std::move(folder)](const std::string& path) { return path.starts_with(folder); };
}

std::string AssetDatabase::KeyOf(const std::string& path) {
    // Five is the length of ".json": "templates/door.json" and "templates/door" both become
    // "templates/door", while "audio/hit.ogg" stays whole.
    return path.ends_with(".json") ? path.substr(0, path.size() - 5) : path;
}

std::shared_ptr<Asset> AssetDatabase::Find(const std::string& path) const {
    auto it = cache_.find(KeyOf(path));
    // An asset still being read is hidden here, although a nested Load may already receive it. A
    // cached failure gives null as well.
    return it == cache_.end() || it->second.loading ? nullptr : it->second.asset;
}

std::shared_ptr<Asset> AssetDatabase::Load(const std::string& path, std::string& error) {
    std::vector<std::string> errors;
    std::shared_ptr<Asset> asset = Load(path, errors);
    if (!asset) error = Joined(errors);
    return asset;
}

std::shared_ptr<Asset> AssetDatabase::Load(const std::string& path, std::vector<std::string>& errors) {
    // Refused before the cache is touched, so such a path leaves no entry behind.
    if (!Resources::IsResourcePath(path)) {
        errors.push_back("\"" + path + "\" is not a path inside the resource folder");
        return nullptr;
    }
    const std::string key = KeyOf(path);
    if (auto it = cache_.find(key); it != cache_.end()) {
        const Entry& cached = it->second;
        // The asset is tested before the loading flag: a template or settings asset is put in its
        // entry early, so a reference that cycles back gets it half read. Only a load that has not
        // published anything yet reports a cycle as an error.
        if (cached.asset) return cached.asset;
        if (cached.loading) {
            errors.push_back(key + ": refers back to itself while it loads");
        } else {
            errors.insert(errors.end(), cached.errors.begin(), cached.errors.end());
        }
        return nullptr;
    }

    // Reached only for keys not in the cache, so the enclosing load lists what it caused to load
    // and never an asset that was there before it.
    if (!loading_.empty()) loading_.back().push_back(key);
    Entry& entry = cache_[key];  // unordered_map nodes stay put while nested loads add entries
    entry.loading = true;
    loading_.emplace_back();
    std::vector<std::string> found;
    std::shared_ptr<Asset> asset;
    // An exception becomes an ordinary error here, so the stack is still popped and the loading
    // flag still cleared below.
    try {
        asset = Dispatch(key, entry, found);
    } catch (const std::exception& e) {
        found.push_back(key + ": " + e.what());
        asset.reset();
    }
    std::vector<std::string> nested = std::move(loading_.back());
    loading_.pop_back();
    entry.loading = false;

    if (!asset) {
        if (found.empty()) found.push_back(key + ": did not load");
        // A reader may have published its asset before it failed; that asset is withdrawn, while
        // the errors stay in the entry to answer later calls.
        Discard(entry);
        entry.errors = found;
        // Those may hold this failed asset through a reference cycle.
        for (const std::string& k : nested) Evict(k);
        errors.insert(errors.end(), found.begin(), found.end());
        return nullptr;
    }
    // The enclosing load inherits these keys: if A loads B and B loads C, a later failure of A
    // evicts both B and C.
    if (!loading_.empty()) loading_.back().insert(loading_.back().end(), nested.begin(), nested.end());
    if (asset->Path().empty()) asset->SetPath(key);
    entry.asset = asset;
    return asset;
}

std::shared_ptr<Asset> AssetDatabase::Dispatch(const std::string& key, Entry& entry, std::vector<std::string>& errors) {
    // Walked backwards so the latest registration wins. The first match is final: if its loader
    // fails, neither an older loader nor the JSON readers are tried.
    for (auto it = loaders_.rbegin(); it != loaders_.rend(); ++it) {
        if (!it->matches(key)) continue;
        std::string error;
        std::shared_ptr<Asset> asset = it->load(key, error);
        if (!asset) errors.push_back(key + ": " + (error.empty() ? "did not load" : error));
        return asset;
    }
    if (key.starts_with(templateFolder)) return LoadTemplate(key, entry, errors);
    return LoadSettings(key, entry, errors);
}

std::shared_ptr<Asset> AssetDatabase::LoadTemplate(const std::string& key, Entry& entry,
                                                   std::vector<std::string>& errors) {
    LoadContext context(key + ".json", this);
    std::shared_ptr<const SceneDocument> document = SceneDocument::Load(root_ / (key + ".json"), context);
    if (document && document->RootCount() != 1) {
        context.Error("a template has exactly one root object, this one has " + std::to_string(document->RootCount()));
    }
    if (context.HasErrors()) {
        errors = context.Errors();
        return nullptr;
    }
    auto made = std::make_shared<Template>();
    made->SetPath(key);
    // Published before Build, so a reference back to this template met while building resolves to
    // this same object, whose root is set only afterwards.
    entry.asset = made;
    std::vector<GameObject*> roots;
    if (!document->Build(world_, world_.TemplateScene(), context, roots)) {
        errors = context.Errors();
        return nullptr;
    }
    made->SetRoot(roots.front());
    // The id is kept rather than the pointer, so DestroyTemplateObjects can ask the world whether
    // the root still exists.
    entry.templateRoot = roots.front()->Id();
    return made;
}

std::shared_ptr<Asset> AssetDatabase::LoadSettings(const std::string& key, Entry& entry,
                                                   std::vector<std::string>& errors) {
    LoadContext context(key + ".json", this);
    context.SetAllowObjectRefs(false);
    auto finish = [&]() -> std::shared_ptr<Asset> {
        errors = context.Errors();
        return nullptr;
    };
    std::string error;
    const std::optional<nlohmann::json> root = JsonFile::Load(root_ / (key + ".json"), error);
    if (!root) {
        context.Error(error);
        return finish();
    }
    if (!root->is_object()) {
        context.Error("expected {\"type\": \"ClassName\", \"fields\": {...}}");
        return finish();
    }
    for (const auto& [name, member] : root->items()) {
        // Reading goes on after an unknown member so that further errors are reported too; the
        // load still fails at the last HasErrors test.
        if (name != "type" && name != "fields") context.Error("unknown member \"" + name + "\"");
    }
    const auto type = root->find("type");
    if (type == root->end() || !type->is_string()) {
        context.Error("missing \"type\", the settings asset class");
        return finish();
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const ClassInfo* info = ClassRegistry::Find(typeName);
    if (!info) {
        context.Error("unknown asset type \"" + typeName + "\"");
        return finish();
    }
    // A registered class without createAsset gives null, which the cast turns into the same error
    // as an asset of another kind.
    std::shared_ptr<Asset> asset = info->createAsset ? info->createAsset() : nullptr;
    auto* settings = dynamic_cast<SettingsAsset*>(asset.get());
    if (!settings) {
        context.Error("\"" + typeName + "\" is not a settings asset class");
        return finish();
    }
    asset->SetPath(key);
    entry.asset = asset;
    if (const auto fields = root->find("fields"); fields != root->end()) {
        // Limits are checked on the JSON itself, so an out-of-range number stops the fields from
        // being read at all. Without "fields" the asset keeps the values it was created with.
        if (FieldLimits::Check(info->limits, *fields, context))
            JsonValues::ReadFields(info->fields, *fields, info->fromAsset(asset.get()), context);
    }
    if (context.HasErrors()) return finish();
    // Runs only once everything was read without error, so OnLoaded never sees a partly read
    // asset.
    settings->OnLoaded();
    return asset;
}

void AssetDatabase::DestroyTemplateObjects(Entry& entry) {
    if (entry.templateRoot.IsNone()) return;
    if (Object* root = world_.Resolve(entry.templateRoot)) world_.DestroyImmediate(root);
    entry.templateRoot = {};
}

void AssetDatabase::Evict(const std::string& key) {
    auto it = cache_.find(key);
    // An entry still loading is skipped because a Load further up the call stack holds a reference
    // to it.
    if (it == cache_.end() || it->second.loading) return;
    Discard(it->second);
    cache_.erase(it);
}

void AssetDatabase::Discard(Entry& entry) {
    DestroyTemplateObjects(entry);
    // A template's references live in its objects, which the world owns.
    if (entry.asset && !dynamic_cast<Template*>(entry.asset.get())) {
        // Other holders may keep the asset alive after this; they then find its asset references
        // empty.
        const ClassInfo* info = ClassRegistry::Of(*entry.asset);
        if (info && info->fromAsset) {
            void* self = info->fromAsset(entry.asset.get());
            for (const FieldDesc& field : info->fields) ReleaseAssets(*field.type, field.access(self));
        }
    }
    entry.asset.reset();
}

void AssetDatabase::Clear() {
    // Waiting requests are dropped without their callbacks being called.
    pending_.clear();
    for (auto& [key, entry] : cache_) Discard(entry);
    cache_.clear();
}

void AssetDatabase::LoadAsync(const std::string& path, Callback done) {
    auto it = cache_.find(KeyOf(path));
    // An entry that is still loading counts as unsettled, so its request is queued like one for an
    // unknown path.
    if (it != cache_.end() && !it->second.loading) {
        if (!it->second.asset) Log::Error("Asset \"" + path + "\" failed to load:\n" + Joined(it->second.errors));
        if (done) done(it->second.asset);
        return;
    }
    pending_.push_back({path, std::move(done)});
}

void AssetDatabase::BeginFrame() {
    // Requests made by these callbacks wait for the next frame.
    std::vector<Pending> batch = std::move(pending_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before callbacks
    // add to it.
    pending_.clear();
    for (Pending& request : batch) {
        std::vector<std::string> errors;
        std::shared_ptr<Asset> asset = Load(request.path, errors);
        if (!asset) Log::Error("Asset \"" + request.path + "\" failed to load:\n" + Joined(errors));
        if (request.done) request.done(std::move(asset));
    }
}

}  // namespace engine
