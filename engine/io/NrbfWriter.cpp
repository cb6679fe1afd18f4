/*
 * Turns an object graph into stream bytes in two stages. The root is written first; its members
 * put primitives, strings and value types in place, but leave only an id for other objects and
 * arrays, which are queued and written in turn until the queue runs dry. One counter hands out the
 * ids of objects, strings, arrays and the library, so the order of calls decides the numbering.
 * Failures collect in one message, which the void helpers also use to report to their callers.
 */
#include "engine/io/NrbfWriter.h"

#include <bit>
#include <limits>

namespace engine {

namespace {
// Counts and lengths go out as signed 32-bit numbers, so sizes are compared with this before they
// are narrowed.
constexpr std::size_t kMaxLength = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
}

bool NrbfWriter::Write(const NrbfObject& root, std::string& out) {
    error_.clear();
    // Byte() and LengthPrefixed() append through this pointer, so it must be set before the first
    // record.
    out_ = &out;
    nextId_ = 1;
    libraryId_ = 0;
    // The keys of these maps are views and addresses taken from the graph of the previous call,
    // and its ids mean nothing in a new stream.
    strings_.clear();
    objects_.clear();
    classes_.clear();
    queue_.clear();

    // Example: a root holding the string "a" and the array {"a", "b"} takes id 1, the library 2,
    // "a" 3 and the array 4. When the queued array is written, its first element refers back to 3
    // and "b" becomes 5.
    const std::int32_t rootId = nextId_++;
    Record(NrbfRecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(-1);  // header id: no remoting headers
    Int32(1);
    Int32(0);
    if (!WriteObject(root, rootId)) return false;
    // The queue grows while it is written: arrays of objects bring their own references.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        // A copy, because writing an entry can push to the queue and move its storage, which would
        // leave a reference dangling.
        const Pending pending = queue_[i];
        if (!WritePending(pending)) return false;
    }
    Record(NrbfRecordType::MessageEnd);
    return true;
}

bool NrbfWriter::WritePending(const Pending& pending) {
    if (const NrbfValue::StringArray* array = pending.value.AsStringArray()) {
        if (array->size() > kMaxLength) return Fail("a string array is too long");
        WriteStringArray(*array, pending.id);
        // WriteStringArray() returns nothing, so a string that was too long shows only in the
        // error text.
        return error_.empty();
    }
    if (const NrbfValue::Int32Array* array = pending.value.AsInt32Array()) {
        if (array->size() > kMaxLength) return Fail("an Int32 array is too long");
        WriteInt32Array(*array, pending.id);
        return true;
    }
    if (const NrbfValue::ObjectArray* array = pending.value.AsObjectArray()) {
        if (array->size() > kMaxLength) return Fail("an object array is too long");
        // Room for the case where each element is a new object; repeated and null elements use
        // less.
        objects_.reserve(objects_.size() + array->size());
        queue_.reserve(queue_.size() + array->size());
        // The member is set here: object arrays enter the queue only through WriteClassMember(),
        // which passes it.
        return WriteObjectArray(*array, pending.id, *pending.member);
    }
    if (const NrbfObject* object = pending.value.AsObject()) return WriteObject(*object, pending.id);
    return Fail("a referenced value of kind " + std::to_string(static_cast<int>(pending.value.GetKind())));
}

bool NrbfWriter::WriteObject(const NrbfObject& object, std::int32_t id) {
    const NrbfClassShape& shape = object.Shape();
    // The loop at the end indexes the values by member position, so the two counts must match
    // before anything is written.
    if (object.Values().size() != shape.members.size()) {
        return Fail("class " + shape.name + " has " + std::to_string(object.Values().size()) + " values for " +
                    std::to_string(shape.members.size()) + " members");
    }
    // Ids start at 1, so 0 means that the library is not written yet. The object took its id
    // before this point, which is why the root is 1 and the library 2.
    if (libraryId_ == 0) {
        libraryId_ = nextId_++;
        Record(NrbfRecordType::BinaryLibrary);
        Int32(libraryId_);
        LengthPrefixed(libraryName_);
    }
    // The lookup goes by name alone, so shapes that share a name must share their member list.
    if (const auto it = classes_.find(shape.name); it != classes_.end()) {
        // A later instance of a class only points back at the first one's member list.
        Record(NrbfRecordType::ClassWithId);
        Int32(id);
        Int32(it->second);
    } else {
        classes_.emplace(shape.name, id);
        Record(NrbfRecordType::ClassWithMembersAndTypes);
        Int32(id);
        LengthPrefixed(shape.name);
        Int32(static_cast<std::int32_t>(shape.members.size()));
        for (const auto& member : shape.members) LengthPrefixed(member.name);
        // Names, type bytes and extra type details go out as three separate runs, each in member
        // order. Only primitives, primitive arrays and classes add details; strings and string
        // arrays have none.
        for (const auto& member : shape.members) Byte(static_cast<std::uint8_t>(member.type));
        for (const auto& member : shape.members) {
            if (member.type == NrbfBinaryType::Primitive || member.type == NrbfBinaryType::PrimitiveArray) {
                Byte(static_cast<std::uint8_t>(member.primitive));
            } else if (member.type == NrbfBinaryType::Class) {
                LengthPrefixed(member.className);
                Int32(libraryId_);
            }
        }
        Int32(libraryId_);
    }
    // Primitive values carry no tag or name, so their order is all that ties them to the member
    // list.
    for (std::size_t i = 0; i < shape.members.size(); ++i) {
        if (!WriteMember(shape.members[i], object.Values()[i])) return false;
    }
    return true;
}

bool NrbfWriter::WriteMember(const NrbfClassShape::Member& member, const NrbfValue& value) {
    const auto where = [&member] { return "member " + member.name + ": "; };
    switch (member.type) {
        case NrbfBinaryType::Primitive:
            return WritePrimitive(member, value);
        case NrbfBinaryType::String:
            if (value.IsNull()) {
                Record(NrbfRecordType::ObjectNull);
                return true;
            }
            if (const std::string* text = value.AsString()) {
                WriteStringValue(*text);
                return error_.empty();
            }
            return Fail(where() + "not a string");
        case NrbfBinaryType::StringArray:
            if (value.IsNull()) {
                Record(NrbfRecordType::ObjectNull);
                return true;
            }
            if (!value.AsStringArray()) return Fail(where() + "not a string array");
            // A forward reference: the array gets its id now, and its record follows once the
            // queue reaches it.
            Record(NrbfRecordType::MemberReference);
            Int32(Reference(value));
            return true;
        case NrbfBinaryType::PrimitiveArray:
            if (value.IsNull()) {
                Record(NrbfRecordType::ObjectNull);
                return true;
            }
            if (member.primitive != NrbfPrimitiveType::Int32 || !value.AsInt32Array())
                return Fail(where() + "only Int32 arrays are written");
            Record(NrbfRecordType::MemberReference);
            Int32(Reference(value));
            return true;
        case NrbfBinaryType::Class:
            return WriteClassMember(member, value);
        default:
            return Fail(where() + "binary type " + std::to_string(static_cast<int>(member.type)) + " is not supported");
    }
}

bool NrbfWriter::WriteClassMember(const NrbfClassShape::Member& member, const NrbfValue& value) {
    const auto where = [&member] { return "member " + member.name + ": "; };
    if (value.IsNull()) {
        Record(NrbfRecordType::ObjectNull);
        return true;
    }
    if (const NrbfObject* object = value.AsObject()) {
        // The names must match exactly; an instance of any other class is refused.
        if (object->Shape().name != member.className)
            return Fail(where() + "a " + object->Shape().name + " in place of a " + member.className);
        // Value types get a fresh id on each use and are not entered in the object map, so one
        // instance held by two members is written out twice.
        if (object->Shape().valueType) return WriteObject(*object, nextId_++);
        Record(NrbfRecordType::MemberReference);
        Int32(Reference(value));
        return true;
    }
    if (value.AsObjectArray()) {
        // WriteObjectArray() cuts these two characters off to get the element class, so the suffix
        // must be there.
        if (!member.className.ends_with("[]")) return Fail(where() + "an array in place of a " + member.className);
        Record(NrbfRecordType::MemberReference);
        Int32(Reference(value, &member));
        return true;
    }
    return Fail(where() + "not a " + member.className);
}

bool NrbfWriter::WriteObjectArray(const NrbfValue::ObjectArray& array, std::int32_t id,
                                  const NrbfClassShape::Member& member) {
    // For example, "Item[]" gives "Item".
    const std::string_view element = std::string_view(member.className).substr(0, member.className.size() - 2);
    Record(NrbfRecordType::BinaryArray);
    Int32(id);
    Byte(static_cast<std::uint8_t>(NrbfBinaryArrayType::Single));
    Int32(1);  // rank
    Int32(static_cast<std::int32_t>(array.size()));
    Byte(static_cast<std::uint8_t>(NrbfBinaryType::Class));
    LengthPrefixed(element);
    Int32(libraryId_);
    // Nulls are counted until a real element or the end comes: {null, null, A, null} becomes a run
    // of two, a reference to A and a single null.
    std::size_t nulls = 0;
    for (const auto& object : array) {
        if (!object) {
            ++nulls;
            continue;
        }
        // Elements are written as references, so value types, which are written in place, are
        // refused.
        if (object->Shape().name != element || object->Shape().valueType)
            return Fail("member " + member.name + ": element of class " + object->Shape().name);
        WriteNulls(nulls);
        nulls = 0;
        Record(NrbfRecordType::MemberReference);
        Int32(Reference(NrbfValue::Object(object)));
    }
    WriteNulls(nulls);
    return true;
}

void NrbfWriter::WriteInt32Array(const NrbfValue::Int32Array& array, std::int32_t id) {
    Record(NrbfRecordType::ArraySinglePrimitive);
    Int32(id);
    Int32(static_cast<std::int32_t>(array.size()));
    Byte(static_cast<std::uint8_t>(NrbfPrimitiveType::Int32));
    for (const std::int32_t v : array) Int32(v);
}

bool NrbfWriter::WritePrimitive(const NrbfClassShape::Member& member, const NrbfValue& value) {
    const auto where = [&member] { return "member " + member.name + ": "; };
    switch (member.primitive) {
        case NrbfPrimitiveType::Boolean: {
            // A null value fails here too, since a primitive member has no record in which to say
            // null.
            const auto v = value.AsBoolean();
            if (!v) return Fail(where() + "not a Boolean");
            Byte(*v ? 1 : 0);
            return true;
        }
        case NrbfPrimitiveType::Int32: {
            const auto v = value.AsInt32();
            if (!v) return Fail(where() + "not an Int32");
            Int32(*v);
            return true;
        }
        case NrbfPrimitiveType::Single: {
            const auto v = value.AsSingle();
            if (!v) return Fail(where() + "not a Single");
            // The float's bits are sent unchanged: 1.0 is 0x3F800000 and goes out as 00 00 80 3F.
            Int32(std::bit_cast<std::int32_t>(*v));
            return true;
        }
        default:
            return Fail(where() + "primitive type " + std::to_string(static_cast<int>(member.primitive)) +
                        " is not supported");
    }
}

void NrbfWriter::WriteStringArray(const NrbfValue::StringArray& array, std::int32_t id) {
    Record(NrbfRecordType::ArraySingleString);
    Int32(id);
    Int32(static_cast<std::int32_t>(array.size()));
    std::size_t nulls = 0;
    for (const auto& element : array) {
        if (!element) {
            ++nulls;
            continue;
        }
        WriteNulls(nulls);
        nulls = 0;
        WriteStringValue(*element);
        // Stops at the first failure, which WritePending() then finds in the error text.
        if (!error_.empty()) return;
    }
    // Nulls at the end have no later element to flush them.
    WriteNulls(nulls);
}

void NrbfWriter::WriteStringValue(const std::string& value) {
    if (const auto it = strings_.find(value); it != strings_.end()) {
        Record(NrbfRecordType::MemberReference);
        Int32(it->second);
        return;
    }
    if (value.size() > kMaxLength) {
        Fail("a string is too long");
        return;
    }
    const std::int32_t id = nextId_++;
    // The key is a view of the caller's string, not a copy, so the graph must stay unchanged while
    // it is written.
    strings_.emplace(value, id);
    Record(NrbfRecordType::BinaryObjectString);
    Int32(id);
    LengthPrefixed(value);
}

// Picks the shortest form: one null takes 1 byte, 2 to 255 take 2 bytes, and 256 or more take 5.
// Zero writes nothing, so callers need not check for it.
void NrbfWriter::WriteNulls(std::size_t count) {
    if (count == 0) return;
    if (count == 1) {
        Record(NrbfRecordType::ObjectNull);
    } else if (count < 256) {
        Record(NrbfRecordType::ObjectNullMultiple256);
        Byte(static_cast<std::uint8_t>(count));
    } else {
        Record(NrbfRecordType::ObjectNullMultiple);
        Int32(static_cast<std::int32_t>(count));
    }
}

std::int32_t NrbfWriter::Reference(const NrbfValue& value, const NrbfClassShape::Member* member) {
    // The next id is only offered; if the address is already known, the old id stays, the counter
    // does not move and nothing is queued again. This also ends cycles among queued objects.
    const auto [it, added] = objects_.emplace(value.Identity(), nextId_);
    if (added) {
        ++nextId_;
        queue_.push_back({it->second, value, member});
    }
    return it->second;
}

bool NrbfWriter::Fail(std::string message) {
    // The first message wins, as it is the closest to the cause. The false result lets callers
    // fail and return in one statement.
    if (error_.empty()) error_ = std::move(message);
    return false;
}

void NrbfWriter::Int32(std::int32_t value) {
    // Low byte first, whatever the machine's own byte order: 1 becomes 01 00 00 00 and -1 becomes
    // FF FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(bits >> shift));
}

void NrbfWriter::LengthPrefixed(std::string_view text) {
    // The length in 7-bit groups, low group first, high bit = more to come.
    auto length = static_cast<std::uint32_t>(text.size());
    // A length of 300 gives AC, then 02; anything below 128 skips the loop and takes one byte,
    // including 0 for empty text.
    while (length >= 0x80) {
        Byte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    Byte(static_cast<std::uint8_t>(length));
    out_->append(text);
}

}  // namespace engine
