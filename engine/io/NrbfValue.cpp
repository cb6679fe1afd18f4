/*
 * Builds the pointer-backed kinds of value and unpacks them and the primitives. The numbers are
 * positions in Storage, which GetKind() casts straight to Kind, so the variant, the enum and these
 * functions must change together. The accessors do not convert: asking for a kind the value does
 * not hold gives an empty result.
 */
#include "engine/io/NrbfValue.h"

namespace engine {

// An empty pointer gives the Null value, not a string array without storage, so IsNull() also
// covers a missing array; the other three factories follow suit.
NrbfValue NrbfValue::Strings(std::shared_ptr<const StringArray> values) {
    if (!values) return {};
    return NrbfValue(Storage(std::in_place_index<5>, std::move(values)));
}

NrbfValue NrbfValue::Object(std::shared_ptr<const NrbfObject> object) {
    if (!object) return {};
    return NrbfValue(Storage(std::in_place_index<6>, std::move(object)));
}

NrbfValue NrbfValue::Int32s(std::shared_ptr<const Int32Array> values) {
    if (!values) return {};
    return NrbfValue(Storage(std::in_place_index<7>, std::move(values)));
}

NrbfValue NrbfValue::Objects(std::shared_ptr<const ObjectArray> values) {
    if (!values) return {};
    return NrbfValue(Storage(std::in_place_index<8>, std::move(values)));
}

std::optional<bool> NrbfValue::AsBoolean() const {
    if (const bool* v = std::get_if<1>(&value_)) return *v;
    return std::nullopt;
}

std::optional<std::int32_t> NrbfValue::AsInt32() const {
    if (const std::int32_t* v = std::get_if<2>(&value_)) return *v;
    return std::nullopt;
}

std::optional<float> NrbfValue::AsSingle() const {
    if (const float* v = std::get_if<3>(&value_)) return *v;
    return std::nullopt;
}

const NrbfValue::StringArray* NrbfValue::AsStringArray() const {
    const auto* array = std::get_if<5>(&value_);
    return array ? array->get() : nullptr;
}

const NrbfObject* NrbfValue::AsObject() const {
    const auto* object = std::get_if<6>(&value_);
    return object ? object->get() : nullptr;
}

const NrbfValue::Int32Array* NrbfValue::AsInt32Array() const {
    const auto* array = std::get_if<7>(&value_);
    return array ? array->get() : nullptr;
}

const NrbfValue::ObjectArray* NrbfValue::AsObjectArray() const {
    const auto* array = std::get_if<8>(&value_);
    return array ? array->get() : nullptr;
}

// Goes by address, not content: two arrays with equal elements differ here, while copies of one
// value agree. Strings give null, as the writer matches them by text.
const void* NrbfValue::Identity() const {
    if (const auto* array = std::get_if<5>(&value_)) return array->get();
    if (const auto* object = std::get_if<6>(&value_)) return object->get();
    if (const auto* array = std::get_if<7>(&value_)) return array->get();
    if (const auto* array = std::get_if<8>(&value_)) return array->get();
    return nullptr;
}

}  // namespace engine
