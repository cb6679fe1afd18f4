#include <gtest/gtest.h>
#include <string>

#include "core/LocalDataManager.h"

namespace {

using namespace std::string_literals;
using Data = LocalDataManager::SerializableData;

// The save stream of Keys {"car", "name"} and Values {"1", "1"}, written out
// byte by byte from the format's record layouts (integers little-endian,
// strings prefixed by their length in 7-bit groups).
const std::string kStream =
    // SerializationHeader (0): root id 1, header id -1, major version 1, minor version 0
    "\x00"s
    "\x01\x00\x00\x00"s
    "\xFF\xFF\xFF\xFF"s
    "\x01\x00\x00\x00"s
    "\x00\x00\x00\x00"s
    // BinaryLibrary (12): library id 2, the library's 64-byte display name
    "\x0C"s
    "\x02\x00\x00\x00"s
    "\x40"s
    "SideStunt, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"s
    // ClassWithMembersAndTypes (5): object id 1, the 33-byte class name, 2 members "Keys" and "Values"
    "\x05"s
    "\x01\x00\x00\x00"s
    "\x21"s
    "LocalDataManager+SerializableData"s
    "\x02\x00\x00\x00"s
    "\x04"s
    "Keys"s
    "\x06"s
    "Values"s
    // ... both of binary type StringArray (6), no extra type information, library id 2
    "\x06\x06"s
    "\x02\x00\x00\x00"s
    // ... member values: MemberReference (9) to object 3, MemberReference to object 4
    "\x09"s
    "\x03\x00\x00\x00"s
    "\x09"s
    "\x04\x00\x00\x00"s
    // ArraySingleString (17): object 3 with 2 elements, each a BinaryObjectString (6) with ids 5 and 6
    "\x11"s
    "\x03\x00\x00\x00"s
    "\x02\x00\x00\x00"s
    "\x06"s
    "\x05\x00\x00\x00"s
    "\x03"s
    "car"s
    "\x06"s
    "\x06\x00\x00\x00"s
    "\x04"s
    "name"s
    // ArraySingleString: object 4 with 2 elements, string 7 "1", then a MemberReference to that same string
    "\x11"s
    "\x04\x00\x00\x00"s
    "\x02\x00\x00\x00"s
    "\x06"s
    "\x07\x00\x00\x00"s
    "\x01"s
    "1"s
    "\x09"s
    "\x07\x00\x00\x00"s
    // MessageEnd (11)
    "\x0B"s;

std::string Patched(std::string bytes, const std::string& from, const std::string& to) {
    const auto at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << "patch not found";
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

TEST(LocalDataManagerFormatTest, WritesTheStreamByteForByteAndReadsItBack) {
    const Data data{{"car", "name"}, {"1", "1"}};
    EXPECT_EQ(data.ToBytes(), kStream);

    std::string error;
    const auto read = Data::FromBytes(kStream, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->Keys, data.Keys);
    EXPECT_EQ(read->Values, data.Values);
}

TEST(LocalDataManagerFormatTest, RefusesEveryCutOfTheStream) {
    for (std::size_t size = 0; size < kStream.size(); ++size) {
        std::string error;
        EXPECT_FALSE(Data::FromBytes(std::string_view(kStream).substr(0, size), error)) << size;
        EXPECT_FALSE(error.empty());
    }
}

TEST(LocalDataManagerFormatTest, RefusesDamagedAndForeignStreams) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"a string longer than the file",
         Patched(kStream,
                 "\x03"s
                 "car",
                 "\x7F"s
                 "car"),
         "is longer than the"},
        {"an unknown record type",
         Patched(kStream,
                 "\x11"s
                 "\x04",
                 "\x2A"s
                 "\x04"),
         "unknown record type 42"},
        {"a wrong class name", Patched(kStream, "SerializableData", "SerializableDatX"),
         "unexpected class 'LocalDataManager+SerializableDatX'"},
        {"a member of another type",
         Patched(kStream,
                 "\x06\x06"s
                 "\x02",
                 "\x06\x01"s
                 "\x02"),
         "member 1 is 'Values' of type 1"},
        {"a dangling reference",
         Patched(kStream,
                 "\x09"s
                 "\x07",
                 "\x09"s
                 "\x63"),
         "missing object 99"},
        {"Values shorter than Keys", Data{{"a", "b"}, {"1"}}.ToBytes(), "Values holds 1 entries for 2 keys"},
        {"Values longer than Keys", Data{{"a"}, {"1", "2"}}.ToBytes(), "Values holds 2 entries for 1 keys"},
        {"a repeated key", Data{{"a", "a"}, {"1", "2"}}.ToBytes(), "key 'a' appears twice"},
        {"text", "{\"Keys\":[\"a\"],\"Values\":[\"1\"]}", "does not begin with a serialization header"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Data::FromBytes(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

TEST(LocalDataManagerFormatTest, AMissingKeysArrayIsAnEmptyStoreAndANullValueDropsItsPair) {
    // Keys null: whatever Values holds, the store is empty.
    const std::string noKeys = Patched(kStream,
                                       "\x09"s
                                       "\x03\x00\x00\x00"s,
                                       "\x0A"s);
    std::string error;
    auto read = Data::FromBytes(noKeys, error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(read->Keys.empty());

    // The second value as ObjectNull (10).
    read = Data::FromBytes(Patched(kStream,
                                   "\x09"s
                                   "\x07\x00\x00\x00"s
                                   "\x0B"s,
                                   "\x0A\x0B"s),
                           error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->Keys, std::vector<std::string>{"car"});
    EXPECT_EQ(read->Values, std::vector<std::string>{"1"});
}

}  // namespace
