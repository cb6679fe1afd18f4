#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include "app/GameClasses.h"
#include "engine/scene/ClassRegistry.h"

namespace {

// The type a dotted field path of a class leads to, or null when a step names no field.
const engine::TypeDesc* TypeAt(const std::vector<engine::FieldDesc>& fields, std::string_view path) {
    const std::vector<engine::FieldDesc>* within = &fields;
    const engine::TypeDesc* type = nullptr;
    while (true) {
        const std::size_t dot = path.find('.');
        const std::string_view name = path.substr(0, dot);
        type = nullptr;
        for (const engine::FieldDesc& f : *within)
            if (f.name == name) type = f.type;
        if (!type) return nullptr;
        while (type->kind == engine::FieldKind::Array) type = type->element;  // a list stands for each element
        if (dot == std::string_view::npos) return type;
        if (type->kind != engine::FieldKind::Struct) return nullptr;
        within = type->fields;
        path.remove_prefix(dot + 1);
    }
}

bool Numeric(engine::FieldKind kind) {
    using engine::FieldKind;
    return kind == FieldKind::Int || kind == FieldKind::Int64 || kind == FieldKind::Float ||
           kind == FieldKind::Double || kind == FieldKind::Vector2 || kind == FieldKind::Vector3 ||
           kind == FieldKind::Vector4;
}

// A misspelt entry of a limits table would check nothing, silently: each must
// name a number (or a vector) that the class saves, with a sensible range.
TEST(FieldLimitTables, EveryEntryNamesASavedNumberOfItsClass) {
    GameClasses::Register();
    int entries = 0;
    for (const engine::ClassInfo* info : engine::ClassRegistry::All()) {
        for (const engine::FieldLimit& limit : info->limits) {
            SCOPED_TRACE(info->name + " " + std::string(limit.field));
            ++entries;
            const engine::TypeDesc* type = TypeAt(info->fields, limit.field);
            ASSERT_NE(type, nullptr) << "no such field";
            EXPECT_TRUE(Numeric(type->kind)) << "not a number";
            EXPECT_LT(limit.min, limit.max);
        }
    }
    EXPECT_GE(entries, 40) << "the physics, mesh and pool classes have their tables";
}

}  // namespace
