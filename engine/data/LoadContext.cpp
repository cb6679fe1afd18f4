/*
 * Keeps the state shared while one data file is read: objects by local id, the path of open
 * entries, and the errors found. Entry objects push and pop path segments, Where joins them, and
 * Error puts the file name and that path in front of each message it keeps.
 */
#include "engine/data/LoadContext.h"

#include "engine/data/AssetDatabase.h"

namespace engine {

LoadContext::LoadContext(std::string fileName, AssetDatabase* assets)
    : fileName_(std::move(fileName)), assets_(assets) {}

void LoadContext::AddObject(std::int64_t localId, Object& object) { objects_[localId] = &object; }

Object* LoadContext::FindObject(std::int64_t localId) const {
    auto it = objects_.find(localId);
    return it == objects_.end() ? nullptr : it->second;
}

ObjectId LoadContext::IdOf(std::int64_t localId) const {
    const Object* object = FindObject(localId);
    return object ? object->Id() : ObjectId{};
}

std::shared_ptr<Asset> LoadContext::LoadAsset(const std::string& path, std::string& error) {
    if (!assets_) {
        error = "no asset database to load \"" + path + "\" from";
        return nullptr;
    }
    return assets_->Load(path, error);
}

// The destructor pops the last segment, whichever it is, so entries must end in reverse order of
// their creation, as nested locals do.
LoadContext::Entry::Entry(LoadContext& context, std::string segment) : context_(context) {
    context_.path_.push_back(std::move(segment));
}

LoadContext::Entry::~Entry() { context_.path_.pop_back(); }

std::string LoadContext::Where() const {
    std::string where;
    for (const std::string& segment : path_) {
        // Segments `field "points"` and `[2]` give `field "points"[2]`, while two plain ones are
        // joined by ", ".
        if (!where.empty() && !segment.starts_with('[')) where += ", ";
        where += segment;
    }
    return where;
}

void LoadContext::Error(std::string_view message) {
    if (errors_.size() >= MaxErrors) {
        // One trailing line counts the rest.
        const std::string summary = fileName_ + ": " + std::to_string(++dropped_) + " more errors not shown";
        // Error 51 appends the summary line; error 52 and later rewrite it, so the list stops
        // growing at 51 entries.
        if (dropped_ == 1) {
            errors_.push_back(summary);
        } else {
            errors_.back() = summary;
        }
        return;
    }
    const std::string where = Where();
    errors_.push_back(fileName_ + ": " + (where.empty() ? "" : where + ": ") + std::string(message));
}

std::string LoadContext::JoinedErrors() const {
    std::string joined;
    for (const std::string& e : errors_) {
        if (!joined.empty()) joined += '\n';
        joined += e;
    }
    return joined;
}

}  // namespace engine
