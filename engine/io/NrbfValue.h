#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class NrbfObject;

/// One value of a binary object graph: null, a primitive, a string, a
/// single-dimension array of strings, of Int32 or of class instances, or a
/// class instance. Arrays and objects are shared and immutable, so a value
/// written twice is one object in the stream.
class NrbfValue {
public:
    using StringArray = std::vector<std::optional<std::string>>;
    using Int32Array = std::vector<std::int32_t>;
    /// Null elements are empty pointers.
    using ObjectArray = std::vector<std::shared_ptr<const NrbfObject>>;

    enum class Kind { Null, Boolean, Int32, Single, String, StringArray, Object, Int32Array, ObjectArray };

    NrbfValue() = default;
    static NrbfValue Boolean(bool value) { return NrbfValue(Storage(std::in_place_index<1>, value)); }
    static NrbfValue Int32(std::int32_t value) { return NrbfValue(Storage(std::in_place_index<2>, value)); }
    static NrbfValue Single(float value) { return NrbfValue(Storage(std::in_place_index<3>, value)); }
    static NrbfValue String(std::string value) { return NrbfValue(Storage(std::in_place_index<4>, std::move(value))); }
    static NrbfValue Strings(StringArray values) {
        return NrbfValue(Storage(std::in_place_index<5>, std::make_shared<const StringArray>(std::move(values))));
    }
    static NrbfValue Strings(std::shared_ptr<const StringArray> values);
    static NrbfValue Object(std::shared_ptr<const NrbfObject> object);
    static NrbfValue Int32s(std::shared_ptr<const Int32Array> values);
    static NrbfValue Objects(std::shared_ptr<const ObjectArray> values);

    Kind GetKind() const { return static_cast<Kind>(value_.index()); }
    bool IsNull() const { return value_.index() == 0; }

    std::optional<bool> AsBoolean() const;
    std::optional<std::int32_t> AsInt32() const;
    std::optional<float> AsSingle() const;
    /// Null unless the value is of that kind.
    const std::string* AsString() const { return std::get_if<4>(&value_); }
    const StringArray* AsStringArray() const;
    const NrbfObject* AsObject() const;
    const Int32Array* AsInt32Array() const;
    const ObjectArray* AsObjectArray() const;

    /// The shared array or object behind the value (null for the other kinds);
    /// values with the same identity are the same object in a stream.
    const void* Identity() const;

private:
    using Storage = std::variant<std::monostate, bool, std::int32_t, float, std::string,
                                 std::shared_ptr<const StringArray>, std::shared_ptr<const NrbfObject>,
                                 std::shared_ptr<const Int32Array>, std::shared_ptr<const ObjectArray>>;
    explicit NrbfValue(Storage value) : value_(std::move(value)) {}

    Storage value_;
};

}  // namespace engine
