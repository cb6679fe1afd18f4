#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/io/NrbfObject.h"

namespace engine {

/// Writes one object graph as a .NET remoting binary stream (MS-NRBF), the
/// way the standard writer does: header, the library before the first class,
/// a class's member types with its first instance and later instances
/// pointing back at them, value types inline in their member, referenced
/// arrays and objects after the object that refers to them, object ids
/// counted from 1 in the order the objects are met, repeated strings as
/// references, runs of nulls folded.
class NrbfWriter {
public:
    /// Every class of the stream belongs to the library of this display name.
    explicit NrbfWriter(std::string libraryName) : libraryName_(std::move(libraryName)) {}

    /// Appends the whole stream with `root` as its root object to `out`.
    /// False when a value does not fit its member type (see Error()); `out`
    /// then holds a partial stream.
    bool Write(const NrbfObject& root, std::string& out);
    const std::string& Error() const { return error_; }

private:
    struct Pending {
        std::int32_t id;
        NrbfValue value;
        /// The member that first referred to it (names an object array's element class).
        const NrbfClassShape::Member* member;
    };

    bool WriteObject(const NrbfObject& object, std::int32_t id);
    bool WriteMember(const NrbfClassShape::Member& member, const NrbfValue& value);
    bool WriteClassMember(const NrbfClassShape::Member& member, const NrbfValue& value);
    bool WritePrimitive(const NrbfClassShape::Member& member, const NrbfValue& value);
    bool WritePending(const Pending& pending);
    void WriteStringArray(const NrbfValue::StringArray& array, std::int32_t id);
    bool WriteObjectArray(const NrbfValue::ObjectArray& array, std::int32_t id, const NrbfClassShape::Member& member);
    void WriteInt32Array(const NrbfValue::Int32Array& array, std::int32_t id);
    void WriteStringValue(const std::string& value);
    void WriteNulls(std::size_t count);
    std::int32_t Reference(const NrbfValue& value, const NrbfClassShape::Member* member = nullptr);
    bool Fail(std::string message);

    void Byte(std::uint8_t value) { out_->push_back(static_cast<char>(value)); }
    void Record(NrbfRecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void Int32(std::int32_t value);
    void LengthPrefixed(std::string_view text);

    std::string libraryName_;
    std::string error_;
    std::string* out_ = nullptr;
    std::int32_t nextId_ = 1;
    std::int32_t libraryId_ = 0;
    std::unordered_map<std::string_view, std::int32_t> strings_;
    std::unordered_map<const void*, std::int32_t> objects_;
    /// Class name -> id of the object whose record carries the class's members.
    std::unordered_map<std::string_view, std::int32_t> classes_;
    std::vector<Pending> queue_;
};

}  // namespace engine
