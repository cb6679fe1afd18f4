/*
 * Turns a byte stream in the .NET remoting binary format into a graph of immutable objects,
 * accepting only classes whose shapes were registered beforehand. ReadObject runs a new Parser per
 * call, which works in two passes. The first walks the records in order and files strings, arrays
 * and class instances under their ids, with references kept as plain numbers. The second starts at
 * the root object and follows those numbers, so a reference may point to a record that comes
 * later. The first error ends the read: the result is null and the message says what was wrong.
 */
#include "engine/io/NrbfReader.h"

#include <bit>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

// The table is indexed by the record's number, so its order must follow NrbfRecordType from 0 to
// 17. The two method records lie past a gap and are matched on their own; 18 to 20 and anything
// above 22 give null.
const char* RecordName(std::uint8_t type) {
    static const char* const names[] = {"SerializedStreamHeader",
                                        "ClassWithId",
                                        "SystemClassWithMembers",
                                        "ClassWithMembers",
                                        "SystemClassWithMembersAndTypes",
                                        "ClassWithMembersAndTypes",
                                        "BinaryObjectString",
                                        "BinaryArray",
                                        "MemberPrimitiveTyped",
                                        "MemberReference",
                                        "ObjectNull",
                                        "MessageEnd",
                                        "BinaryLibrary",
                                        "ObjectNullMultiple256",
                                        "ObjectNullMultiple",
                                        "ArraySinglePrimitive",
                                        "ArraySingleObject",
                                        "ArraySingleString"};
    if (type < std::size(names)) return names[type];
    if (type == static_cast<std::uint8_t>(NrbfRecordType::MethodCall)) return "MethodCall";
    if (type == static_cast<std::uint8_t>(NrbfRecordType::MethodReturn)) return "MethodReturn";
    return nullptr;
}

// Used for messages only: 3 gives "record type 3 (ClassWithMembers)", 18 gives "unknown record
// type 18".
std::string DescribeRecord(std::uint8_t type) {
    const char* name = RecordName(type);
    return name ? "record type " + std::to_string(type) + " (" + name + ")"
                : "unknown record type " + std::to_string(type);
}

// A member value or array element before references are resolved.
struct Slot {
    NrbfValue value;       // an inline primitive, or null
    // 0 can mean "no reference" because NewObjectId and the reference readers refuse the id 0.
    std::int32_t ref = 0;  // else the id of the string or array it stands for
};

// One numbered object of the stream. The kind decides which fields count: text for String,
// elements for Strings and Objects, slots and shape for Class, ints for Int32s. The fields for
// strings, object and objects stay null until the second pass first needs them and then serve
// every later reference, so two references to one object share one instance.
struct Entry {
    enum class Kind { String, Strings, Class, Objects, Int32s };
    Kind kind = Kind::String;
    std::string text;
    std::vector<Slot> slots;                      // class members
    std::vector<std::int32_t> elements;           // array elements: string or object ids, 0 for null
    std::shared_ptr<const NrbfClassShape> shape;  // of a class, or of an object array's elements
    // How often a string has been copied out in the second pass; see the budget in ResolveString.
    int uses = 0;
    // True while the object is being built in the second pass. Meeting it again in that state
    // means the references form a circle.
    bool resolving = false;
    std::shared_ptr<const NrbfValue::StringArray> strings;
    // Filled while reading, since plain integers hold no references to follow.
    std::shared_ptr<const NrbfValue::Int32Array> ints;
    std::shared_ptr<const NrbfObject> object;               // a class once resolved
    std::shared_ptr<const NrbfValue::ObjectArray> objects;  // an object array once resolved
};

// Nested value types and chains of references are followed this deep at most,
// so a damaged stream cannot exhaust the stack.
constexpr int kMaxDepth = 16;

// Holds the state of one read. The bytes and the list of shapes are not copied, so both must
// outlive the parser. Methods returning bool give false after recording an error, and callers pass
// that straight up without trying to continue.
class Parser {
public:
    Parser(std::string_view bytes, const std::vector<std::shared_ptr<const NrbfClassShape>>& shapes)
        : bytes_(bytes), shapes_(shapes), referenceBudget_(bytes.size()) {}

    std::shared_ptr<const NrbfObject> Run(std::string_view rootClass);
    std::string error;

private:
    // Cannot wrap below zero: the readers check the bytes left before they move the position
    // forward.
    std::size_t Left() const { return bytes_.size() - pos_; }
    // Records a first-pass error with the current position. Only the first message is kept, so an
    // outer caller cannot cover up the more exact one from inside. Returning false lets callers
    // write "return Fail(...)".
    bool Fail(const std::string& message) {
        if (error.empty()) error = "byte " + std::to_string(pos_) + ": " + message;
        return false;
    }
    // The same for the second pass, where the position stands behind the last record read and
    // would say nothing about the faulty object.
    bool Problem(const std::string& message) {
        if (error.empty()) error = message;
        return false;
    }

    bool Byte(std::uint8_t& out, const char* what);
    bool Int32(std::int32_t& out, const char* what);
    bool Count(std::int32_t& out, const char* what);
    bool String(std::string& out, const char* what);
    bool NewObjectId(std::int32_t& id);

    bool Header(std::int32_t& rootId);
    bool Library();
    bool DeclaredLibrary(const char* what);
    bool Class(int depth, std::int32_t* idOut = nullptr);
    bool ClassWithId(int depth, std::int32_t* idOut = nullptr);
    bool Values(std::int32_t id, const std::shared_ptr<const NrbfClassShape>& shape, int depth);
    bool MemberValue(const NrbfClassShape::Member& member, Slot& slot, int depth);
    bool Primitive(NrbfPrimitiveType type, NrbfValue& out);
    bool InlineString(std::int32_t& id);
    bool BinaryArray();
    bool StringArray(bool binaryArray);
    bool ObjectArray(std::int32_t id, std::int32_t length);
    bool PrimitiveArray();
    bool Elements(std::vector<std::int32_t>& elements, std::size_t length, bool strings);
    bool UnexpectedElement(std::uint8_t type, bool strings);

    bool ResolveString(std::int32_t ref, std::string& out);
    const Entry* ResolveStrings(std::int32_t ref);
    bool ResolveMember(const NrbfClassShape::Member& member, std::int32_t ref, NrbfValue& out, int depth);
    std::shared_ptr<const NrbfObject> ResolveClass(Entry& entry, int depth);
    const NrbfClassShape* FindShape(std::string_view name) const;

    std::string_view bytes_;
    std::size_t pos_ = 0;
    const std::vector<std::shared_ptr<const NrbfClassShape>>& shapes_;
    std::unordered_map<std::int32_t, Entry> entries_;  // node-based: references stay valid while it grows
    std::unordered_set<std::int32_t> libraries_;
    // Bytes of string text that repeated references may still copy; starts at the size of the
    // stream.
    std::size_t referenceBudget_;
};

bool Parser::Byte(std::uint8_t& out, const char* what) {
    if (Left() < 1) return Fail(std::string(what) + " is cut short");
    out = static_cast<std::uint8_t>(bytes_[pos_++]);
    return true;
}

// Builds the number low byte first, whatever the byte order of the machine: 2C 01 00 00 gives 300.
// The inner cast to an unsigned byte keeps a value such as 0xFF from widening into a negative
// number and setting the higher bits.
bool Parser::Int32(std::int32_t& out, const char* what) {
    if (Left() < 4) return Fail(std::string(what) + " is cut short");
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    out = static_cast<std::int32_t>(bits);
    return true;
}

// Reads a count that callers use to size their storage, so a damaged one must be refused before
// anything is reserved. Zero passes.
bool Parser::Count(std::int32_t& out, const char* what) {
    if (!Int32(out, what)) return false;
    // Each counted item takes at least one byte, so a count beyond the bytes left is damage.
    if (out < 0 || static_cast<std::size_t>(out) > Left()) {
        return Fail(std::string(what) + " " + std::to_string(out) + " does not fit the " + std::to_string(Left()) +
                    " bytes left");
    }
    return true;
}

bool Parser::String(std::string& out, const char* what) {
    // The length in 7-bit groups, low group first; at most five bytes and 31 bits.
    std::uint64_t length = 0;
    // The top bit of a byte says that another follows. The bytes AC 02 give 44 + (2 << 7) = 300.
    for (int i = 0;; ++i) {
        std::uint8_t b = 0;
        if (!Byte(b, what)) return false;
        // Five groups carry up to 35 bits, which is why the sum is kept in 64 bits and checked
        // against the 31-bit limit afterwards.
        length |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) break;
        if (i == 4) return Fail(std::string(what) + ": the length takes more than five bytes");
    }
    if (length > static_cast<std::uint64_t>(INT32_MAX)) {
        return Fail(std::string(what) + ": length " + std::to_string(length) + " is out of range");
    }
    // Checked before the copy, so a damaged length cannot make the string reserve more than the
    // stream holds.
    if (length > Left()) {
        return Fail(std::string(what) + ": length " + std::to_string(length) + " is longer than the " +
                    std::to_string(Left()) + " bytes left");
    }
    out.assign(bytes_.substr(pos_, static_cast<std::size_t>(length)));
    pos_ += static_cast<std::size_t>(length);
    return true;
}

// Reads the id that a new object is to be filed under and refuses one already taken. It does not
// file anything itself; the caller does that once it knows the kind of object.
bool Parser::NewObjectId(std::int32_t& id) {
    if (!Int32(id, "an object id")) return false;
    if (id == 0) return Fail("object id 0");
    if (entries_.contains(id)) return Fail("object id " + std::to_string(id) + " is used twice");
    return true;
}

bool Parser::Header(std::int32_t& rootId) {
    std::uint8_t type = 0;
    if (!Byte(type, "the serialization header")) return false;
    if (type != static_cast<std::uint8_t>(NrbfRecordType::SerializedStreamHeader)) {
        // Steps back so that the message names the position of the offending byte and not the one
        // after it. The other record type checks do the same.
        --pos_;
        return Fail("the stream does not begin with a serialization header");
    }
    std::int32_t headerId = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    // Four numbers follow the record type, so the header takes 17 bytes in all. The header id is
    // read only to get past it.
    if (!Int32(rootId, "the serialization header") || !Int32(headerId, "the serialization header") ||
        !Int32(major, "the serialization header") || !Int32(minor, "the serialization header")) {
        return false;
    }
    if (major != 1 || minor != 0) {
        return Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
    }
    return true;
}

// Only the library's id is remembered, for the check that classes name a declared one; its name is
// read and dropped.
bool Parser::Library() {
    std::int32_t id = 0;
    std::string name;
    if (!Int32(id, "a library record") || !String(name, "a library name")) return false;
    if (!libraries_.insert(id).second) return Fail("library " + std::to_string(id) + " is declared twice");
    return true;
}

const NrbfClassShape* Parser::FindShape(std::string_view name) const {
    for (const auto& candidate : shapes_) {
        if (candidate->name == name) return candidate.get();
    }
    return nullptr;
}

// A library record must come before the first class or array that names it, since the ids are
// checked as they are read.
bool Parser::DeclaredLibrary(const char* what) {
    std::int32_t library = 0;
    if (!Int32(library, what)) return false;
    if (!libraries_.contains(library)) {
        return Fail(std::string(what) + " names library " + std::to_string(library) + ", which is not declared");
    }
    return true;
}

// Reads a class record that brings its own description, checks the description against the
// registered shape and then reads the values. The id is also handed to the caller when asked for,
// so that a member holding an inline value type can refer to it like to any other object.
bool Parser::Class(int depth, std::int32_t* idOut) {
    std::int32_t id = 0;
    std::string name;
    if (!NewObjectId(id) || !String(name, "a class name")) return false;
    if (idOut) *idOut = id;
    std::shared_ptr<const NrbfClassShape> shape;
    for (const auto& candidate : shapes_) {
        if (candidate->name == name) shape = candidate;
    }
    if (!shape) return Fail("unexpected class '" + name + "'");
    std::int32_t count = 0;
    if (!Count(count, "a member count")) return false;
    const auto expected = shape->members.size();
    // Checked before the list of members is made, so its size comes from the registered shape and
    // not from the stream.
    if (static_cast<std::size_t>(count) != expected) {
        return Fail("class '" + name + "' has " + std::to_string(count) + " members, expected " +
                    std::to_string(expected));
    }
    std::vector<NrbfClassShape::Member> members(expected);
    // The description comes in three runs: the names of all members, then all type bytes, then the
    // extra details of those types that have some. The three loops therefore cannot be joined into
    // one.
    for (auto& member : members) {
        if (!String(member.name, "a member name")) return false;
    }
    for (auto& member : members) {
        std::uint8_t type = 0;
        if (!Byte(type, "a member type")) return false;
        // Checked before the cast, so the switch below meets named types only.
        if (type > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) {
            return Fail("unknown member type " + std::to_string(type));
        }
        member.type = static_cast<NrbfBinaryType>(type);
    }
    for (auto& member : members) {
        std::uint8_t primitive = 0;
        std::string className;
        switch (member.type) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                if (!Byte(primitive, "a primitive type")) return false;
                member.primitive = static_cast<NrbfPrimitiveType>(primitive);
                break;
            case NrbfBinaryType::SystemClass:
                if (!String(className, "a member class name")) return false;
                break;
            case NrbfBinaryType::Class:
                if (!String(member.className, "a member class name") || !DeclaredLibrary("a member class"))
                    return false;
                break;
            default:
                break;
        }
    }
    // The comparison covers the name, the type, the primitive type and the class name, and it goes
    // by position, so the same members in another order are refused too. The values that follow
    // carry no names and can be read only if the order is right.
    for (std::size_t i = 0; i < expected; ++i) {
        const auto& want = shape->members[i];
        if (!(members[i] == want)) {
            return Fail("class '" + name + "': member " + std::to_string(i) + " is '" + members[i].name + "' of type " +
                        std::to_string(static_cast<int>(members[i].type)) + ", expected '" + want.name + "' of type " +
                        std::to_string(static_cast<int>(want.type)));
        }
    }
    std::int32_t library = 0;
    if (!Int32(library, "a class record")) return false;
    if (!libraries_.contains(library)) {
        return Fail("class '" + name + "' belongs to library " + std::to_string(library) + ", which is not declared");
    }

    return Values(id, shape, depth);
}

// Reads an instance that borrows the description of an earlier object of the same class, named by
// that object's id. The description was checked when it was first read, so the values follow at
// once.
bool Parser::ClassWithId(int depth, std::int32_t* idOut) {
    std::int32_t id = 0;
    std::int32_t metadata = 0;
    if (!NewObjectId(id) || !Int32(metadata, "a class record")) return false;
    if (idOut) *idOut = id;
    const auto it = entries_.find(metadata);
    if (it == entries_.end() || it->second.kind != Entry::Kind::Class) {
        return Fail("unexpected " + DescribeRecord(static_cast<std::uint8_t>(NrbfRecordType::ClassWithId)) +
                    ": object " + std::to_string(metadata) + " before it carries no class");
    }
    // The shape is passed by reference out of the map. Reading the values may add entries, but the
    // map's nodes do not move, so the reference holds.
    return Values(id, it->second.shape, depth);
}

// Reads one value per member in the shape's order and files the instance last. Until then the id
// is not in the map, so a value nested inside cannot borrow the description of the object around
// it.
bool Parser::Values(std::int32_t id, const std::shared_ptr<const NrbfClassShape>& shape, int depth) {
    const std::size_t count = shape->members.size();
    // A value takes at least one byte: a class that cannot fit is refused before its slots are made.
    if (count > Left()) return Fail("class '" + shape->name + "' does not fit the bytes left");
    std::vector<Slot> slots(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!MemberValue(shape->members[i], slots[i], depth)) return false;
    }
    Entry& entry = entries_[id];
    entry.kind = Entry::Kind::Class;
    entry.shape = shape;
    entry.slots = std::move(slots);
    return true;
}

// Reads one value into its slot. A primitive stands bare in the stream, its type known from the
// class description; any other value begins with a record type byte that says whether it is null,
// a reference or written in place.
bool Parser::MemberValue(const NrbfClassShape::Member& member, Slot& slot, int depth) {
    if (member.type == NrbfBinaryType::Primitive) return Primitive(member.primitive, slot.value);
    std::uint8_t type = 0;
    if (!Byte(type, "a member value")) return false;
    switch (static_cast<NrbfRecordType>(type)) {
        case NrbfRecordType::ObjectNull:
            // The slot keeps its defaults, a null value and reference 0, which the second pass
            // takes over as they are.
            return true;
        case NrbfRecordType::MemberReference:
            if (!Int32(slot.ref, "a member reference")) return false;
            // An id of 0 would look like an empty slot later and turn damage into a null.
            return slot.ref != 0 || Fail("a reference to object id 0");
        case NrbfRecordType::BinaryObjectString:
            // The string gets an entry of its own and the slot only its id, so a string in place
            // and a reference to one are resolved the same way.
            if (member.type == NrbfBinaryType::String) return InlineString(slot.ref);
            break;
        case NrbfRecordType::ClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithId: {
            // A value type written inline in its member.
            const NrbfClassShape* nested = FindShape(member.className);
            // Other classes are expected as separate records reached by reference. Whether a
            // borrowed description really is that of the member's class is checked in
            // ResolveMember, by name.
            if (member.type != NrbfBinaryType::Class || !nested || !nested->valueType) break;
            if (depth >= kMaxDepth) return Fail("value types nest too deep");
            // The depth grows with each value type inside another, and at 16 the check above stops
            // the recursion.
            return type == static_cast<std::uint8_t>(NrbfRecordType::ClassWithId) ? ClassWithId(depth + 1, &slot.ref)
                                                                                  : Class(depth + 1, &slot.ref);
        }
        default:
            break;
    }
    --pos_;
    return Fail("member '" + member.name + "': unexpected " + DescribeRecord(type));
}

// Reads a bare value of the three supported types. An unknown one cannot be skipped, because its
// size in the stream is not known here, so it ends the read.
bool Parser::Primitive(NrbfPrimitiveType type, NrbfValue& out) {
    switch (type) {
        case NrbfPrimitiveType::Boolean: {
            std::uint8_t b = 0;
            if (!Byte(b, "a Boolean")) return false;
            // Only 0 and 1 are taken; another value shows damage or a reader that has lost its
            // place.
            if (b > 1) return Fail("a Boolean of " + std::to_string(b));
            out = NrbfValue::Boolean(b == 1);
            return true;
        }
        case NrbfPrimitiveType::Int32: {
            std::int32_t v = 0;
            if (!Int32(v, "an Int32")) return false;
            out = NrbfValue::Int32(v);
            return true;
        }
        case NrbfPrimitiveType::Single: {
            std::int32_t v = 0;
            if (!Int32(v, "a Single")) return false;
            // The four bytes are taken as a bit pattern and not converted as a number: 0x3F800000
            // becomes 1.0.
            out = NrbfValue::Single(std::bit_cast<float>(v));
            return true;
        }
        default:
            return Fail("primitive type " + std::to_string(static_cast<int>(type)) + " is not supported");
    }
}

bool Parser::InlineString(std::int32_t& id) {
    std::string text;
    if (!NewObjectId(id) || !String(text, "a string")) return false;
    Entry& entry = entries_[id];
    entry.kind = Entry::Kind::String;
    entry.text = std::move(text);
    return true;
}

bool Parser::BinaryArray() {
    std::int32_t id = 0;
    std::int32_t length = 0;
    if (!NewObjectId(id)) return false;
    std::uint8_t arrayType = 0;
    std::int32_t rank = 0;
    if (!Byte(arrayType, "an array record") || !Int32(rank, "an array record")) return false;
    // Other kinds of array carry several lengths or lower bounds next, which the single length
    // read below would misplace.
    if (arrayType != static_cast<std::uint8_t>(NrbfBinaryArrayType::Single) || rank != 1) {
        return Fail("only single-dimension arrays are read");
    }
    std::uint8_t elementType = 0;
    if (!Count(length, "an array length") || !Byte(elementType, "an array record")) return false;
    // An array of a class has the class name and library id before its elements; an array of
    // strings goes straight on to them.
    if (elementType == static_cast<std::uint8_t>(NrbfBinaryType::Class)) return ObjectArray(id, length);
    if (elementType != static_cast<std::uint8_t>(NrbfBinaryType::String)) {
        return Fail("only arrays of strings or of a class are read");
    }
    // Filed before its elements are read, so a string written inside the array cannot take the
    // array's own id. The reference stays good while those strings add entries of their own.
    Entry& entry = entries_[id];
    entry.kind = Entry::Kind::Strings;
    entry.elements.reserve(static_cast<std::size_t>(length));
    return Elements(entry.elements, static_cast<std::size_t>(length), true);
}

bool Parser::StringArray(bool binaryArray) {
    if (binaryArray) return BinaryArray();
    std::int32_t id = 0;
    std::int32_t length = 0;
    if (!NewObjectId(id) || !Count(length, "an array length")) return false;
    Entry& entry = entries_[id];
    entry.kind = Entry::Kind::Strings;
    entry.elements.reserve(static_cast<std::size_t>(length));
    return Elements(entry.elements, static_cast<std::size_t>(length), true);
}

// Reads the rest of an array of a class, after the caller has checked its id and length. The
// elements may be references or nulls only, with the objects themselves in records of their own.
bool Parser::ObjectArray(std::int32_t id, std::int32_t length) {
    std::string name;
    if (!String(name, "an array's class name") || !DeclaredLibrary("an array's class")) return false;
    std::shared_ptr<const NrbfClassShape> shape;
    for (const auto& candidate : shapes_) {
        // Value types are passed over, so an array of one is refused as unexpected.
        if (candidate->name == name && !candidate->valueType) shape = candidate;
    }
    if (!shape) return Fail("an array of the unexpected class '" + name + "'");
    std::vector<std::int32_t> elements;
    elements.reserve(static_cast<std::size_t>(length));
    if (!Elements(elements, static_cast<std::size_t>(length), false)) return false;
    // The referenced objects follow: room for them now, not a rehash every doubling
    // (bounded by the references already read, so a damaged length costs nothing).
    entries_.reserve(entries_.size() + elements.size() + 1);
    Entry& entry = entries_[id];
    entry.kind = Entry::Kind::Objects;
    entry.shape = std::move(shape);
    entry.elements = std::move(elements);
    return true;
}

bool Parser::PrimitiveArray() {
    std::int32_t id = 0;
    std::int32_t length = 0;
    std::uint8_t type = 0;
    if (!NewObjectId(id) || !Int32(length, "an array length") || !Byte(type, "an array record")) return false;
    if (type != static_cast<std::uint8_t>(NrbfPrimitiveType::Int32)) {
        return Fail("only Int32 arrays of primitives are read, not type " + std::to_string(type));
    }
    // Dividing the bytes left avoids an overflow that multiplying the length could bring. With 10
    // bytes left, 2 numbers fit and 3 are refused.
    if (length < 0 || static_cast<std::size_t>(length) > Left() / 4) {
        return Fail("an Int32 array of " + std::to_string(length) + " does not fit the " + std::to_string(Left()) +
                    " bytes left");
    }
    auto values = std::make_shared<NrbfValue::Int32Array>(static_cast<std::size_t>(length));
    // The results need no check: the length test above has made sure that all the bytes are there.
    for (std::int32_t& v : *values) Int32(v, "an Int32");
    Entry& entry = entries_[id];
    entry.kind = Entry::Kind::Int32s;
    entry.ints = std::move(values);
    return true;
}

bool Parser::UnexpectedElement(std::uint8_t type, bool strings) {
    --pos_;
    return Fail("unexpected " + DescribeRecord(type) + (strings ? " in a string array" : " in an object array"));
}

// Appends elements until the wanted length is reached, with 0 standing for null. One record gives
// one element or, for a run of nulls, several. What a reference points to is not checked here but
// in the second pass.
bool Parser::Elements(std::vector<std::int32_t>& elements, std::size_t length, bool strings) {
    while (elements.size() < length) {
        std::uint8_t type = 0;
        if (!Byte(type, "an array element")) return false;
        std::size_t nulls = 0;
        switch (static_cast<NrbfRecordType>(type)) {
            case NrbfRecordType::BinaryObjectString:
                if (!strings) return UnexpectedElement(type, strings);
                // The new element receives the string's id directly. Reading the string adds to
                // the map of entries and not to this list, so the reference to the element stays
                // valid.
                if (!InlineString(elements.emplace_back())) return false;
                continue;
            case NrbfRecordType::MemberReference:
                if (!Int32(elements.emplace_back(), "a member reference")) return false;
                if (elements.back() == 0) return Fail("a reference to object id 0");
                continue;
            case NrbfRecordType::ObjectNull:
                nulls = 1;
                break;
            case NrbfRecordType::ObjectNullMultiple256: {
                std::uint8_t n = 0;
                if (!Byte(n, "a null run")) return false;
                nulls = n;
                break;
            }
            case NrbfRecordType::ObjectNullMultiple: {
                std::int32_t n = 0;
                if (!Int32(n, "a null run")) return false;
                // A negative count becomes 0 and is refused below along with a real 0.
                nulls = n < 0 ? 0 : static_cast<std::size_t>(n);
                break;
            }
            default:
                return UnexpectedElement(type, strings);
        }
        // An empty run is refused, and a run may not go past the declared length: with 5 elements
        // wanted and 3 read, a run of 3 fails because only 2 are left. The subtraction cannot
        // wrap, as the loop runs only while elements are missing.
        if (nulls == 0 || nulls > length - elements.size()) {
            return Fail("a run of " + std::to_string(nulls) + " nulls does not fit the " +
                        std::to_string(length - elements.size()) + " elements left");
        }
        elements.resize(elements.size() + nulls, 0);
    }
    return true;
}

bool Parser::ResolveString(std::int32_t ref, std::string& out) {
    const auto it = entries_.find(ref);
    if (it == entries_.end()) return Problem("a reference to the missing object " + std::to_string(ref));
    Entry& entry = it->second;
    if (entry.kind != Entry::Kind::String) return Problem("object " + std::to_string(ref) + " is not a string");
    // A string's first use is paid by its own bytes; every further use draws on the budget.
    if (entry.uses++ > 0) {
        // Without a limit, a small stream could name one long string many times and grow into huge
        // copies. In a stream of 100 bytes, a string of 30 can be used four times: the first is
        // free and three more leave 10 of the budget, too little for a fifth.
        if (entry.text.size() > referenceBudget_) return Problem("the stream refers to its strings too often");
        referenceBudget_ -= entry.text.size();
    }
    out = entry.text;
    return true;
}

// Builds the string array on first use and keeps it in the entry, so members that share an array
// share the result and its strings are charged to the budget once.
const Entry* Parser::ResolveStrings(std::int32_t ref) {
    const auto it = entries_.find(ref);
    if (it == entries_.end()) {
        Problem("a reference to the missing object " + std::to_string(ref));
        return nullptr;
    }
    Entry& entry = it->second;
    if (entry.kind != Entry::Kind::Strings) {
        Problem("object " + std::to_string(ref) + " is not a string array");
        return nullptr;
    }
    if (!entry.strings) {
        NrbfValue::StringArray array(entry.elements.size());
        for (std::size_t i = 0; i < entry.elements.size(); ++i) {
            // The position stays an empty optional, which keeps a null apart from an empty string.
            if (entry.elements[i] == 0) continue;
            if (!ResolveString(entry.elements[i], array[i].emplace())) return nullptr;
        }
        entry.strings = std::make_shared<const NrbfValue::StringArray>(std::move(array));
    }
    return &entry;
}

// Turns the reference of one member into its value and checks that the object found is what the
// member's type promises. Calls go back and forth with ResolveClass until strings, integers or
// finished objects are reached. Slots with reference 0 must be handled by the caller.
bool Parser::ResolveMember(const NrbfClassShape::Member& member, std::int32_t ref, NrbfValue& out, int depth) {
    switch (member.type) {
        case NrbfBinaryType::String: {
            std::string text;
            if (!ResolveString(ref, text)) return false;
            out = NrbfValue::String(std::move(text));
            return true;
        }
        case NrbfBinaryType::StringArray: {
            const Entry* array = ResolveStrings(ref);
            if (!array) return false;
            out = NrbfValue::Strings(array->strings);
            return true;
        }
        default:
            break;
    }
    const auto it = entries_.find(ref);
    if (it == entries_.end()) return Problem("a reference to the missing object " + std::to_string(ref));
    Entry& entry = it->second;
    const std::string where = "member '" + member.name + "': object " + std::to_string(ref);
    if (member.type == NrbfBinaryType::PrimitiveArray) {
        if (entry.kind != Entry::Kind::Int32s || member.primitive != NrbfPrimitiveType::Int32)
            return Problem(where + " is not an Int32 array");
        out = NrbfValue::Int32s(entry.ints);
        return true;
    }
    if (member.type != NrbfBinaryType::Class) return Problem(where + " has a member type that is not read");
    // Class references add one to the depth. An array adds two on the way to the members of its
    // elements, one for the element and one for its class.
    if (depth >= kMaxDepth) return Problem("the objects refer to each other too deep");
    if (entry.kind == Entry::Kind::Class) {
        if (entry.shape->name != member.className) return Problem(where + " is not a " + member.className);
        auto object = ResolveClass(entry, depth + 1);
        if (!object) return false;
        out = NrbfValue::Object(std::move(object));
        return true;
    }
    // An array of a class matches only a member declared with that class name followed by "[]", as
    // in NrbfClassShape::Class.
    if (entry.kind != Entry::Kind::Objects || member.className != entry.shape->name + "[]")
        return Problem(where + " is not a " + member.className);
    if (!entry.objects) {
        if (entry.resolving) return Problem(where + " contains itself");
        entry.resolving = true;
        // A stand-alone member description for one element, so that elements pass through the same
        // checks as an ordinary class member. The name is kept for messages.
        NrbfClassShape::Member element = NrbfClassShape::Class(member.name, entry.shape->name);
        auto array = std::make_shared<NrbfValue::ObjectArray>(entry.elements.size());
        for (std::size_t i = 0; i < entry.elements.size(); ++i) {
            if (entry.elements[i] == 0) continue;
            NrbfValue value;
            if (!ResolveMember(element, entry.elements[i], value, depth + 1)) return false;
            const NrbfObject* object = value.AsObject();
            // The shared pointer is then taken from the element's entry, which ResolveClass has
            // filled by now, so the array shares ownership with other holders of the object.
            if (!object) return Problem(where + ": element " + std::to_string(i) + " is not a " + entry.shape->name);
            (*array)[i] = entries_.find(entry.elements[i])->second.object;
        }
        // Cleared on success only. After a failure the whole read is given up, so the flag no
        // longer matters.
        entry.resolving = false;
        entry.objects = std::move(array);
    }
    out = NrbfValue::Objects(entry.objects);
    return true;
}

// Builds the instance on first use and returns the same one afterwards. An object is made only
// when all its values are ready and cannot be changed later, so objects that contain each other
// cannot be built; the flag finds them before the recursion runs on.
std::shared_ptr<const NrbfObject> Parser::ResolveClass(Entry& entry, int depth) {
    if (entry.object) return entry.object;
    if (entry.resolving) {
        Problem("an object of class '" + entry.shape->name + "' contains itself");
        return nullptr;
    }
    entry.resolving = true;
    const auto& members = entry.shape->members;
    std::vector<NrbfValue> values(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Slot& slot = entry.slots[i];
        // No reference: the slot holds a primitive or a null that needs no further work.
        if (slot.ref == 0) {
            values[i] = slot.value;
            continue;
        }
        if (!ResolveMember(members[i], slot.ref, values[i], depth)) return nullptr;
    }
    entry.resolving = false;
    entry.object = std::make_shared<const NrbfObject>(entry.shape, std::move(values));
    return entry.object;
}

// Runs both passes: the records up to the message end, then the graph from the root. Objects that
// the root does not reach are read but not resolved.
std::shared_ptr<const NrbfObject> Parser::Run(std::string_view rootClass) {
    std::int32_t rootId = 0;
    if (!Header(rootId)) return nullptr;
    for (bool end = false; !end;) {
        // Tested ahead of the read for a clearer message; it also means that the byte read below
        // cannot fail.
        if (Left() == 0) {
            Fail("the stream ends before its message end");
            return nullptr;
        }
        std::uint8_t type = 0;
        Byte(type, "a record");
        bool ok = true;
        switch (static_cast<NrbfRecordType>(type)) {
            case NrbfRecordType::BinaryLibrary:
                ok = Library();
                break;
            case NrbfRecordType::ClassWithMembersAndTypes:
                // Records at this level are not nested in anything, so the depth starts at 0 and
                // no caller needs the id.
                ok = Class(0);
                break;
            case NrbfRecordType::ClassWithId:
                ok = ClassWithId(0);
                break;
            case NrbfRecordType::ArraySinglePrimitive:
                ok = PrimitiveArray();
                break;
            case NrbfRecordType::ArraySingleString:
                ok = StringArray(false);
                break;
            case NrbfRecordType::BinaryArray:
                ok = StringArray(true);
                break;
            case NrbfRecordType::MessageEnd:
                end = true;
                break;
            // Strings, nulls and references may occur only inside an object or array, so they end
            // up here as well when they stand alone.
            default:
                --pos_;
                ok = Fail("unexpected " + DescribeRecord(type));
                break;
        }
        if (!ok) return nullptr;
    }
    // The header names the root before any object has been read, so it can be looked up only now.
    const auto root = entries_.find(rootId);
    if (root == entries_.end()) {
        Problem("the root object " + std::to_string(rootId) + " is missing");
        return nullptr;
    }
    // The kind is tested first because only classes and object arrays have a shape to ask for a
    // name.
    if (root->second.kind != Entry::Kind::Class || root->second.shape->name != rootClass) {
        Problem("the root object is not a " + std::string(rootClass));
        return nullptr;
    }
    return ResolveClass(root->second, 0);
}

}  // namespace

// Must be called before ReadObject for the root class and also for the classes of its members and
// array elements, as a class without a registered shape ends the read. The shape is stored as
// const and shared with the objects built from it.
void NrbfReader::Expect(NrbfClassShape shape) {
    shapes_.push_back(std::make_shared<const NrbfClassShape>(std::move(shape)));
}

std::shared_ptr<const NrbfObject> NrbfReader::ReadObject(std::string_view bytes, std::string_view rootClass) {
    Parser parser(bytes, shapes_);
    auto root = parser.Run(rootClass);
    // A successful read clears the message of an earlier failed one.
    error_ = root ? std::string() : parser.error;
    return root;
}

}  // namespace engine
