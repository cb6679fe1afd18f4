/*
 * Feeds hand-built binary streams to NrbfReader and checks both the values it returns and the
 * message it gives when it refuses one. Box and Track hold a valid stream in separate pieces, so a
 * case can replace one piece and leave the rest intact. Before a read, a reader is told the class
 * shapes it may meet; it then resolves references between records and returns the root object. The
 * replaced operator new records the largest single request, which lets the damaged-stream tests
 * prove that a false length is refused before memory is reserved for it.
 */
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

#include "NrbfBytes.h"
#include "engine/io/NrbfReader.h"

// Every allocation of this test program passes here, so a test can tell the
// largest block the reader asked for while it read a damaged stream.
namespace {
// Constant initialization makes this counter ready before any static constructor can allocate. It
// is shared by the whole program, so a test sets it to 0 just before the read it measures.
std::atomic<std::size_t> largestAllocation{0};
}

void* operator new(std::size_t size) {
    std::size_t seen = largestAllocation.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once the recorded size is at least this
    // one, even if another thread raised it. With 100 recorded, a request for 64 changes nothing
    // and one for 300 replaces it.
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    // operator new must return a distinct non-null pointer even for size 0, while malloc(0) may
    // return null; hence the request for 1 byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The replacement pairs malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
// The sized form needs replacing too, since the compiler may call it where the size is known, and
// the memory came from malloc.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace engine::test {
namespace {

using Strings = NrbfValue::StringArray;

// A "Box" stream: a class with a string member "Label" and a string array
// member "Items", then the array. Each field can be spoilt on its own.
struct Box {
    // Object ids used by the pieces: 1 is the Box itself, 2 the library, 3 the label string, 4 the
    // array and 5 its element. A case that changes one piece must keep to these ids unless the
    // clash is its purpose.
    int root = 1;
    std::string className = "Box";
    int memberCount = 2;
    int itemsType = 6;
    int library = 2;
    std::string label = NrbfBytes().String(3, "hi").Get();
    // The array is named here before its record appears, so the reader has to resolve a forward
    // reference.
    std::string items = NrbfBytes().Reference(4).Get();
    std::string array = NrbfBytes().U8(17).I32(4).I32(1).String(5, "a").Get();
    bool end = true;

    std::string Bytes() const {
        NrbfBytes b;
        b.Header(root).Library(2);
        // Class record: id, name, member count, the member names, one type byte for each member,
        // then the library id. Type 1 is a string and 6 a string array. memberCount is written as
        // given, while two names always follow it.
        b.U8(5).I32(1).Str(className).I32(memberCount).Str("Label").Str("Items").U8(1).U8(itemsType).I32(library);
        b.Raw(label).Raw(items).Raw(array);
        if (end) b.End();
        return b.Get();
    }
};

// Returns null when the stream is refused. The reader is local, so its message is copied out
// before it goes away, and the returned object must stay usable without it.
std::shared_ptr<const NrbfObject> ReadBox(std::string_view bytes, std::string& error) {
    NrbfReader reader;
    // The expected shape has to be registered before the read, because the class record in the
    // stream is checked against it for name, member count and member types.
    reader.Expect(NrbfClassShape{"Box", {NrbfClassShape::String("Label"), NrbfClassShape::StringArray("Items")}});
    auto root = reader.ReadObject(bytes, "Box");
    error = reader.Error();
    return root;
}

TEST(NrbfReaderTest, ReadsTheStreamAndFollowsReferences) {
    Box box;
    // Three ways to fill an element: a new string with id 5, a reference back to the label string
    // 3, and record 10 for null. They read as "a", "hi" and an empty optional.
    box.array = NrbfBytes().U8(17).I32(4).I32(3).String(5, "a").Reference(3).U8(10).Get();
    std::string error;
    const auto root = ReadBox(box.Bytes(), error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(*root->Member("Label")->AsString(), "hi");
    EXPECT_EQ(*root->Member("Items")->AsStringArray(), (Strings{"a", "hi", std::nullopt}));
}

TEST(NrbfReaderTest, AcceptsTheGeneralArrayRecordForASingleDimensionStringArray) {
    Box box;
    // BinaryArray: id 4, single, rank 1, length 1, element type String.
    box.array = NrbfBytes().U8(7).I32(4).U8(0).I32(1).I32(1).U8(1).String(5, "a").Get();
    std::string error;
    const auto root = ReadBox(box.Bytes(), error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(*root->Member("Items")->AsStringArray(), Strings{"a"});

    // The same record with array type 2 and rank 2, followed by the lengths 1 and 1. It still
    // holds a single element, so the refusal comes from the shape and not from the amount of data.
    box.array = NrbfBytes().U8(7).I32(4).U8(2).I32(2).I32(1).I32(1).U8(1).String(5, "a").Get();
    EXPECT_FALSE(ReadBox(box.Bytes(), error));
    EXPECT_NE(error.find("only single-dimension arrays"), std::string::npos) << error;
}

TEST(NrbfReaderTest, StopsAtTheMessageEnd) {
    std::string error;
    // The first extra byte, 0x2A, is 42, which the reader reports as an unknown record type where
    // a record is expected. The read can therefore succeed only if it ends at the message end
    // record.
    const auto root = ReadBox(Box().Bytes() + "\x2A trailing bytes are never read", error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(*root->Member("Label")->AsString(), "hi");
}

TEST(NrbfReaderTest, RefusesEveryCutOfTheStream) {
    const std::string bytes = Box().Bytes();
    // The cuts run from the empty stream to one that lacks just its last byte, the message end
    // record, so every record boundary and every position inside a record is tried.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        std::string error;
        EXPECT_FALSE(ReadBox(std::string_view(bytes).substr(0, size), error)) << size << " bytes";
        EXPECT_FALSE(error.empty());
    }
}

TEST(NrbfReaderTest, RefusesDamagedStreamsWithoutLargeAllocations) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // Starts from a fresh valid Box for each case, so the change made by the lambda is the only
    // damage in the stream.
    const auto with = [](auto change) {
        Box box;
        change(box);
        return box.Bytes();
    };
    // The length prefix carries seven bits in each byte, lowest first: four bytes of 0x80 add
    // nothing and 0x08 is shifted by 28, giving 8 * 2^28 = 2^31, one more than a signed 32-bit
    // length can hold. The 27 bytes so far are padded to 40.
    std::string lengthOf2Pow31 = NrbfBytes().Header().U8(12).I32(2).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x08).Get();
    lengthOf2Pow31.resize(40, 'x');
    // Messages are fragments to look for in the reader's error. In the reference cases, 8 is an id
    // that no record has and 3 is the label string, which exists but is not a string array. In the
    // root cases, 7 is absent and 4 is the array.
    const Case cases[] = {
        {"empty", "", "the serialization header is cut short"},
        {"not a stream", "{\"Keys\":[]}", "does not begin with a serialization header"},
        {"version 2.0", NrbfBytes().Header(1, 2).End().Get(), "format version 2.0 is not 1.0"},
        {"unknown record type", NrbfBytes().Header().Library(2).U8(42).Get(), "unknown record type 42"},
        {"record type not of this stream", NrbfBytes().Header().Library(2).U8(1).I32(3).I32(1).Get(),
         "record type 1 (ClassWithId)"},
        {"wrong class name", with([](Box& b) { b.className = "Crate"; }), "unexpected class 'Crate'"},
        {"member count", with([](Box& b) { b.memberCount = 3; }), "has 3 members, expected 2"},
        {"member type", with([](Box& b) { b.itemsType = 1; }), "member 1 is 'Items' of type 1"},
        {"undeclared library", with([](Box& b) { b.library = 9; }), "library 9, which is not declared"},
        {"dangling reference", with([](Box& b) { b.items = NrbfBytes().Reference(8).Get(); }), "missing object 8"},
        {"reference of the wrong kind", with([](Box& b) { b.items = NrbfBytes().Reference(3).Get(); }),
         "object 3 is not a string array"},
        {"array in place of a string", with([](Box& b) { b.label = NrbfBytes().U8(17).Get(); }),
         "member 'Label': unexpected record type 17"},
        {"string length 2^31 in a 40-byte file", lengthOf2Pow31, "length 2147483648 is out of range"},
        {"string length beyond the file",
         NrbfBytes().Header().U8(12).I32(2).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).Raw("abc").Get(),
         "length 2147483647 is longer than the 3 bytes left"},
        {"length in six bytes", NrbfBytes().Header().U8(12).I32(2).Raw("\x80\x80\x80\x80\x80\x01").Get(),
         "more than five bytes"},
        {"array length beyond the file", with([](Box& b) { b.array = NrbfBytes().U8(17).I32(4).I32(1000000).Get(); }),
         "an array length 1000000 does not fit"},
        {"null run beyond the array",
         with([](Box& b) { b.array = NrbfBytes().U8(17).I32(4).I32(1).U8(13).U8(5).Get(); }),
         "a run of 5 nulls does not fit the 1 elements left"},
        {"object id used twice", with([](Box& b) { b.array = NrbfBytes().U8(17).I32(4).I32(1).String(3, "a").Get(); }),
         "object id 3 is used twice"},
        {"no message end", with([](Box& b) { b.end = false; }), "ends before its message end"},
        {"missing root", with([](Box& b) { b.root = 7; }), "the root object 7 is missing"},
        {"root of another kind", with([](Box& b) { b.root = 4; }), "the root object is not a Box"},
    };
    for (const Case& c : cases) {
        // The reset comes after the case table is built, so the strings allocated for the table do
        // not count towards the limit.
        largestAllocation = 0;
        std::string error;
        EXPECT_FALSE(ReadBox(c.bytes, error)) << c.name;
        // Checking the text as well proves that the stream was refused for the intended damage and
        // not for some earlier mismatch.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        // Claimed lengths such as 1000000 or 2147483647 would push a buffer reserved on trust far
        // beyond this limit, whereas the streams themselves are small.
        EXPECT_LT(largestAllocation.load(), 1024u) << c.name;
    }
}

TEST(NrbfReaderTest, RefusesAStreamThatRepeatsItsStringsBeyondItsOwnSize) {
    // One 1000-byte string and 600 references to it: 4 KB that would unfold into 600 KB.
    NrbfBytes array;
    // The length 601 counts the string written here and the 600 references added below, so the
    // array is complete and only the repetition is left to refuse.
    array.U8(17).I32(4).I32(601).String(5, std::string(1000, 'x'));
    for (int i = 0; i < 600; ++i) array.Reference(5);
    Box box;
    box.array = array.Get();
    std::string error;
    EXPECT_FALSE(ReadBox(box.Bytes(), error));
    EXPECT_NE(error.find("refers to its strings too often"), std::string::npos) << error;
}

// A "Track" stream of the object-graph records: a class member holding an
// array of a class, a value type nested in its member, a primitive array,
// and a second instance pointing back at the first one's member list.
struct Track {
    // Extra type details follow the type bytes in member order: class name and library for Points,
    // the same for Kind, and for Parts the primitive type 8, Int32.
    std::string memberInfo = NrbfBytes().Str("Point[]").I32(2).Str("Kind").I32(2).U8(8).Get();
    std::string points = NrbfBytes().Reference(3).Get();
    // A value type stands inline where its member's value belongs, as a full class record with its
    // own id 4, instead of a reference to a later record.
    std::string kind = NrbfBytes().U8(5).I32(4).Str("Kind").I32(1).Str("value__").U8(0).U8(8).I32(2).I32(3).Get();
    std::string array = NrbfBytes().U8(7).I32(3).U8(0).I32(1).I32(2).U8(4).Str("Point").I32(2).Get();
    // Both elements are forward references to the Point records 6 and 7, which come after the
    // primitive array.
    std::string elements = NrbfBytes().Reference(6).Reference(7).Get();
    std::string parts = NrbfBytes().U8(15).I32(5).I32(2).U8(8).I32(7).I32(8).Get();
    std::string first = NrbfBytes().U8(5).I32(6).Str("Point").I32(1).Str("V").U8(0).U8(11).I32(2).I32(0x3F000000).Get();
    // Record 1 gives its own id 7 and then id 6, the object whose member list it reuses, so only
    // the value follows. The bits 0x3F800000 are 1.0f; the first Point holds 0x3F000000, which is
    // 0.5f.
    std::string second = NrbfBytes().U8(1).I32(7).I32(6).I32(0x3F800000).Get();

    std::string Bytes() const {
        NrbfBytes b;
        b.Header().Library(2);
        b.U8(5).I32(1).Str("Track").I32(3).Str("Points").Str("Kind").Str("Parts").U8(4).U8(4).U8(7);
        // The number 2 after memberInfo is the library id that closes the class record. The member
        // values follow in the order Points, Kind, Parts, the last as a reference to array 5.
        b.Raw(memberInfo).I32(2).Raw(points).Raw(kind).Reference(5);
        b.Raw(array).Raw(elements).Raw(parts).Raw(first).Raw(second).End();
        return b.Get();
    }
};

NrbfReader TrackReader() {
    NrbfReader reader;
    reader.Expect(NrbfClassShape{"Track",
                                 {NrbfClassShape::Class("Points", "Point[]"), NrbfClassShape::Class("Kind", "Kind"),
                                  NrbfClassShape::PrimitiveArray("Parts", NrbfPrimitiveType::Int32)}});
    // Kind is built apart from the others because it must be marked as a value type before it is
    // handed to the reader.
    NrbfClassShape kind{"Kind", {NrbfClassShape::Primitive("value__", NrbfPrimitiveType::Int32)}};
    kind.valueType = true;
    reader.Expect(kind);
    reader.Expect(NrbfClassShape{"Point", {NrbfClassShape::Primitive("V", NrbfPrimitiveType::Single)}});
    return reader;
}

TEST(NrbfReaderTest, ReadsArraysOfAClassNestedValueTypesAndPrimitiveArrays) {
    NrbfReader reader = TrackReader();
    const auto root = reader.ReadObject(Track().Bytes(), "Track");
    ASSERT_TRUE(root) << reader.Error();
    const NrbfValue::ObjectArray* points = root->Member("Points")->AsObjectArray();
    ASSERT_TRUE(points);
    ASSERT_EQ(points->size(), 2u);
    // Both numbers are exact in binary, so plain equality is enough. The second element also shows
    // that the member list of object 6 was applied to object 7.
    EXPECT_EQ((*points)[0]->Member("V")->AsSingle(), 0.5f);
    EXPECT_EQ((*points)[1]->Member("V")->AsSingle(), 1.0f);
    EXPECT_EQ(root->Member("Kind")->AsObject()->Member("value__")->AsInt32(), 3);
    EXPECT_EQ(*root->Member("Parts")->AsInt32Array(), (NrbfValue::Int32Array{7, 8}));
}

TEST(NrbfReaderTest, RefusesDamagedObjectGraphsWithoutLargeAllocations) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const auto with = [](auto change) {
        Track track;
        change(track);
        return track.Bytes();
    };
    const std::string whole = Track().Bytes();
    // Reader and shapes are created before the counter is reset, so only the read itself is
    // measured. The sizes stop one short of the whole stream, which would be accepted.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        NrbfReader reader = TrackReader();
        largestAllocation = 0;
        EXPECT_FALSE(reader.ReadObject(std::string_view(whole).substr(0, size), "Track")) << size << " bytes";
        EXPECT_LT(largestAllocation.load(), 1024u) << size << " bytes";
    }
    // The wrong-kind cases point at ids that do exist: 5 is the Int32 array and 3 the Point array
    // itself. They must fail on the kind of the object found, while 99 in the later-instance case
    // names a class record that was never read.
    const Case cases[] = {
        {"array length past the end",
         with([](Track& t) { t.array = NrbfBytes().U8(7).I32(3).U8(0).I32(1).I32(100000000).Get(); }),
         "an array length 100000000 does not fit"},
        {"primitive count past the end",
         with([](Track& t) { t.parts = NrbfBytes().U8(15).I32(5).I32(100000000).U8(8).Get(); }),
         "an Int32 array of 100000000 does not fit"},
        {"primitive array of another type",
         with([](Track& t) { t.parts = NrbfBytes().U8(15).I32(5).I32(1).U8(11).Get(); }), "only Int32 arrays"},
        {"unknown record among the elements", with([](Track& t) { t.elements = NrbfBytes().U8(42).Get(); }),
         "unknown record type 42 in an object array"},
        {"array of another class",
         with([](Track& t) { t.array = NrbfBytes().U8(7).I32(3).U8(0).I32(1).I32(2).U8(4).Str("Crate").I32(2).Get(); }),
         "an array of the unexpected class 'Crate'"},
        {"member class of another name",
         with([](Track& t) { t.memberInfo = NrbfBytes().Str("Crate[]").I32(2).Str("Kind").I32(2).U8(8).Get(); }),
         "member 0 is 'Points'"},
        {"member class of an undeclared library",
         with([](Track& t) { t.memberInfo = NrbfBytes().Str("Point[]").I32(9).Str("Kind").I32(2).U8(8).Get(); }),
         "names library 9, which is not declared"},
        {"reference to an object of the wrong kind", with([](Track& t) { t.points = NrbfBytes().Reference(5).Get(); }),
         "is not a Point[]"},
        {"element that is the array itself",
         with([](Track& t) { t.elements = NrbfBytes().Reference(3).Reference(3).Get(); }), "is not a Point"},
        {"later instance of a class never described",
         with([](Track& t) { t.second = NrbfBytes().U8(1).I32(7).I32(99).I32(0).Get(); }),
         "record type 1 (ClassWithId)"},
        {"value type written as a reference", with([](Track& t) { t.kind = NrbfBytes().Reference(5).Get(); }),
         "is not a Kind"},
    };
    for (const Case& c : cases) {
        // A new reader for each case keeps the error and any state of the previous read out of
        // this one.
        NrbfReader reader = TrackReader();
        largestAllocation = 0;
        EXPECT_FALSE(reader.ReadObject(c.bytes, "Track")) << c.name;
        EXPECT_NE(reader.Error().find(c.message), std::string::npos) << c.name << ": " << reader.Error();
        EXPECT_LT(largestAllocation.load(), 1024u) << c.name;
    }
}

}  // namespace
}  // namespace engine::test
