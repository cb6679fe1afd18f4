#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

#include "NrbfBytes.h"
#include "engine/io/NrbfReader.h"

// Every allocation of this test program passes here, so a test can tell the
// largest block the reader asked for while it read a damaged stream.
namespace {
std::atomic<std::size_t> largestAllocation{0};
}

void* operator new(std::size_t size) {
    std::size_t seen = largestAllocation.load(std::memory_order_relaxed);
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The replacement pairs malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace engine::test {
namespace {

using Strings = NrbfValue::StringArray;

// A "Box" stream: a class with a string member "Label" and a string array
// member "Items", then the array. Each field can be spoilt on its own.
struct Box {
    int root = 1;
    std::string className = "Box";
    int memberCount = 2;
    int itemsType = 6;
    int library = 2;
    std::string label = NrbfBytes().String(3, "hi").Get();
    std::string items = NrbfBytes().Reference(4).Get();
    std::string array = NrbfBytes().U8(17).I32(4).I32(1).String(5, "a").Get();
    bool end = true;

    std::string Bytes() const {
        NrbfBytes b;
        b.Header(root).Library(2);
        b.U8(5).I32(1).Str(className).I32(memberCount).Str("Label").Str("Items").U8(1).U8(itemsType).I32(library);
        b.Raw(label).Raw(items).Raw(array);
        if (end) b.End();
        return b.Get();
    }
};

std::shared_ptr<const NrbfObject> ReadBox(std::string_view bytes, std::string& error) {
    NrbfReader reader;
    reader.Expect(NrbfClassShape{"Box", {NrbfClassShape::String("Label"), NrbfClassShape::StringArray("Items")}});
    auto root = reader.ReadObject(bytes, "Box");
    error = reader.Error();
    return root;
}

TEST(NrbfReaderTest, ReadsTheStreamAndFollowsReferences) {
    Box box;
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

    box.array = NrbfBytes().U8(7).I32(4).U8(2).I32(2).I32(1).I32(1).U8(1).String(5, "a").Get();
    EXPECT_FALSE(ReadBox(box.Bytes(), error));
    EXPECT_NE(error.find("only single-dimension arrays"), std::string::npos) << error;
}

TEST(NrbfReaderTest, StopsAtTheMessageEnd) {
    std::string error;
    const auto root = ReadBox(Box().Bytes() + "\x2A trailing bytes are never read", error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(*root->Member("Label")->AsString(), "hi");
}

TEST(NrbfReaderTest, RefusesEveryCutOfTheStream) {
    const std::string bytes = Box().Bytes();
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
    const auto with = [](auto change) {
        Box box;
        change(box);
        return box.Bytes();
    };
    std::string lengthOf2Pow31 = NrbfBytes().Header().U8(12).I32(2).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x08).Get();
    lengthOf2Pow31.resize(40, 'x');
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
        largestAllocation = 0;
        std::string error;
        EXPECT_FALSE(ReadBox(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_LT(largestAllocation.load(), 1024u) << c.name;
    }
}

TEST(NrbfReaderTest, RefusesAStreamThatRepeatsItsStringsBeyondItsOwnSize) {
    // One 1000-byte string and 600 references to it: 4 KB that would unfold into 600 KB.
    NrbfBytes array;
    array.U8(17).I32(4).I32(601).String(5, std::string(1000, 'x'));
    for (int i = 0; i < 600; ++i) array.Reference(5);
    Box box;
    box.array = array.Get();
    std::string error;
    EXPECT_FALSE(ReadBox(box.Bytes(), error));
    EXPECT_NE(error.find("refers to its strings too often"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::test
