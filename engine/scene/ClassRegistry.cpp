/*
 * Keeps the program's one table of classes: a deque owns the entries, and two maps index them by
 * name and by type. Register fills it through Add, and a lookup gives a pointer into the deque, or
 * null.
 */
#include "engine/scene/ClassRegistry.h"

#include <deque>
#include <unordered_map>

namespace engine {

namespace {
struct Table {
    std::deque<ClassInfo> classes;  // deque: entries never move, so pointers to them stay good
    std::unordered_map<std::string, ClassInfo*> byName;
    std::unordered_map<std::type_index, ClassInfo*> byType;
};

Table& TheTable() {
    static Table table;
    return table;
}
}  // namespace

ClassInfo& ClassRegistry::Add(ClassInfo info) {
    Table& t = TheTable();
    ClassInfo& stored = t.classes.emplace_back(std::move(info));
    // emplace leaves an existing key alone: a second type under a taken name is stored and found
    // by type, but the name still gives the first.
    t.byName.emplace(stored.name, &stored);
    t.byType.emplace(stored.type, &stored);
    return stored;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) {
    Table& t = TheTable();
    auto it = t.byName.find(std::string(name));
    return it == t.byName.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::Find(std::type_index type) {
    Table& t = TheTable();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::All() {
    std::vector<const ClassInfo*> all;
    for (const ClassInfo& info : TheTable().classes) all.push_back(&info);
    return all;
}

// typeid sees the most-derived type, so an unregistered subclass of a registered class gives null.
const ClassInfo* ClassRegistry::Of(const Object& object) { return Find(std::type_index(typeid(object))); }

const ClassInfo* ClassRegistry::Of(const Asset& asset) { return Find(std::type_index(typeid(asset))); }

}  // namespace engine
