/*
 * Compares the bytes NrbfWriter produces with streams laid out by hand, and reads some of them
 * back through NrbfReader. Sample supplies an object with fixed primitives and variable strings
 * and arrays; Write and Read wrap the two directions and report a failure with its message. The
 * tests pin down the order of ids and records: strings and value types stand inline, whereas
 * arrays and class instances held in arrays are referenced first and written after the object that
 * names them. Output must match byte for byte, so any change in numbering shows up here.
 */
#include <gtest/gtest.h>

#include "NrbfBytes.h"
#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"

namespace engine::test {
namespace {

using Shape = NrbfClassShape;
using Strings = NrbfValue::StringArray;

// The static pointer gives every sample object the same shape instance, and Read registers that
// shape too, so both directions agree on the members.
std::shared_ptr<const Shape> SampleShape() {
    static const auto shape = std::make_shared<const Shape>(
        Shape{"Sample",
              {Shape::String("Name"), Shape::Primitive("Count", NrbfPrimitiveType::Int32),
               Shape::Primitive("Ratio", NrbfPrimitiveType::Single), Shape::Primitive("On", NrbfPrimitiveType::Boolean),
               Shape::StringArray("Tags"), Shape::StringArray("Notes")}});
    return shape;
}

// Values must follow the member order of SampleShape, since nothing but position links a value to
// its member. Count, Ratio and On are fixed at -7, 0.25f and true, which the byte comparisons
// below rely on.
NrbfObject Sample(NrbfValue name, NrbfValue tags, NrbfValue notes) {
    return NrbfObject(SampleShape(), {std::move(name), NrbfValue::Int32(-7), NrbfValue::Single(0.25f),
                                      NrbfValue::Boolean(true), std::move(tags), std::move(notes)});
}

std::string Write(const NrbfObject& root) {
    NrbfWriter writer("Lib");
    std::string out;
    // A fatal ASSERT cannot be used in a function that returns a value, so a failure is only
    // recorded here and the caller goes on with whatever is in out.
    EXPECT_TRUE(writer.Write(root, out)) << writer.Error();
    return out;
}

std::shared_ptr<const NrbfObject> Read(std::string_view bytes) {
    NrbfReader reader;
    reader.Expect(*SampleShape());
    auto root = reader.ReadObject(bytes, "Sample");
    // The result may be null after a recorded failure, so callers assert on it before they use it.
    EXPECT_TRUE(root) << reader.Error();
    return root;
}

TEST(NrbfWriterTest, WritesPrimitivesStringsAndArraysInTheStandardLayout) {
    const std::string bytes =
        Write(Sample(NrbfValue::String("car"), NrbfValue::Strings(Strings{"a", std::nullopt}), NrbfValue()));
    // Ids are given in the order of first use: 1 for the root, 2 for the library, 3 for "car", 4
    // for the Tags array when its reference is written, and 5 for "a" inside that array.
    NrbfBytes expected;
    expected.Header().Library(2);
    // class record: id 1, six members, their binary types, the primitive types of three, library 2
    expected.U8(5).I32(1).Str("Sample").I32(6);
    expected.Str("Name").Str("Count").Str("Ratio").Str("On").Str("Tags").Str("Notes");
    expected.U8(1).U8(0).U8(0).U8(0).U8(6).U8(6).U8(8).U8(11).U8(1).I32(2);
    // values: the string inline, Int32, Single, Boolean, a reference to the array, null
    expected.String(3, "car").I32(-7).I32(0x3E800000).U8(1).Reference(4).U8(10);
    // the referenced array comes after its object
    expected.U8(17).I32(4).I32(2).String(5, "a").U8(10);
    expected.End();
    EXPECT_EQ(bytes, expected.Get());
}

TEST(NrbfWriterTest, RoundTripKeepsEveryValue) {
    // The values are chosen to tell near neighbours apart: a null string from an empty one, an
    // empty array from a missing one, and a string whose byte length differs from its character
    // count.
    const auto root = Read(Write(
        Sample(NrbfValue(), NrbfValue::Strings(Strings{"", std::nullopt, "é", "x"}), NrbfValue::Strings(Strings{}))));
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->Member("Name")->IsNull());
    EXPECT_EQ(root->Member("Count")->AsInt32(), -7);
    EXPECT_EQ(root->Member("Ratio")->AsSingle(), 0.25f);
    EXPECT_EQ(root->Member("On")->AsBoolean(), true);
    EXPECT_EQ(*root->Member("Tags")->AsStringArray(), (Strings{"", std::nullopt, "é", "x"}));
    EXPECT_EQ(*root->Member("Notes")->AsStringArray(), Strings{});
}

TEST(NrbfWriterTest, FoldsRunsOfNullsAsTheFormatDefines) {
    struct Case {
        std::size_t nulls;
        std::string records;
    };
    // A single null has its own one-byte record. Runs of 2 to 255 use record 13 with a one-byte
    // count, and from 256 on record 14 with a four-byte count, so the cases sit on both sides of
    // each switch.
    const Case cases[] = {
        {1, NrbfBytes().U8(10).Get()},
        {2, NrbfBytes().U8(13).U8(2).Get()},
        {255, NrbfBytes().U8(13).U8(255).Get()},
        {256, NrbfBytes().U8(14).I32(256).Get()},
    };
    for (const Case& c : cases) {
        const std::string bytes = Write(Sample(NrbfValue(), NrbfValue::Strings(Strings(c.nulls)), NrbfValue()));
        // Name is null here and takes no id, so the array gets id 3 instead of the 4 it has when
        // Name is a string.
        const std::string arrayHeader = NrbfBytes().U8(17).I32(3).I32(static_cast<std::int64_t>(c.nulls)).Get();
        const std::string expected = arrayHeader + c.records + NrbfBytes().End().Get();
        ASSERT_GE(bytes.size(), expected.size());
        // With Notes null, the Tags array is the last record before the message end, so comparing
        // the tail covers the whole array.
        EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected) << c.nulls << " nulls";
    }
}

TEST(NrbfWriterTest, RepeatedStringsAndSharedArraysAreWrittenOnce) {
    // The three "x" strings are separate objects in memory, so the writer has to match them by
    // content. The array is shared by copying one NrbfValue into both members.
    const NrbfValue shared = NrbfValue::Strings(Strings{"x", "x"});
    const std::string bytes = Write(Sample(NrbfValue::String("x"), shared, shared));
    // Name is string 3; Tags and Notes both refer to array 4, whose elements refer back to string 3.
    NrbfBytes tail;
    tail.String(3, "x").I32(-7).I32(0x3E800000).U8(1).Reference(4).Reference(4);
    tail.U8(17).I32(4).I32(2).Reference(3).Reference(3).End();
    ASSERT_GE(bytes.size(), tail.Get().size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.Get().size()), tail.Get());

    const auto root = Read(bytes);
    ASSERT_TRUE(root);
    // Equal identities show that the reader hands out one array for both references and not two
    // equal copies.
    EXPECT_EQ(root->Member("Tags")->Identity(), root->Member("Notes")->Identity());
    EXPECT_EQ(*root->Member("Notes")->AsStringArray(), (Strings{"x", "x"}));
}

TEST(NrbfWriterTest, RefusesValuesThatDoNotFitTheirMembers) {
    NrbfWriter writer("Lib");
    std::string out;
    EXPECT_FALSE(writer.Write(Sample(NrbfValue::Int32(1), NrbfValue(), NrbfValue()), out));
    EXPECT_EQ(writer.Error(), "member Name: not a string");

    // An object can be built with fewer values than its shape has members; the mismatch is
    // reported only when it is written. The same writer is used again, so its error must describe
    // the latest call.
    const NrbfObject shortObject(SampleShape(), {NrbfValue()});
    EXPECT_FALSE(writer.Write(shortObject, out));
    EXPECT_EQ(writer.Error(), "class Sample has 1 values for 6 members");
}

TEST(NrbfWriterTest, WritesAnObjectGraphInTheStandardLayout) {
    const auto point =
        std::make_shared<const Shape>(Shape{"Point", {Shape::Primitive("V", NrbfPrimitiveType::Single)}});
    Shape kindShape{"Kind", {Shape::Primitive("value__", NrbfPrimitiveType::Int32)}};
    kindShape.valueType = true;
    const auto kind = std::make_shared<const Shape>(kindShape);
    const auto track =
        std::make_shared<const Shape>(Shape{"Track",
                                            {Shape::Class("Points", "Point[]"), Shape::Class("Kind", "Kind"),
                                             Shape::PrimitiveArray("Parts", NrbfPrimitiveType::Int32)}});
    // Both elements use the same point shape, which lets the second be written as a short record
    // that refers to the first.
    auto points = std::make_shared<NrbfValue::ObjectArray>();
    points->push_back(std::make_shared<const NrbfObject>(point, std::vector<NrbfValue>{NrbfValue::Single(0.5f)}));
    points->push_back(std::make_shared<const NrbfObject>(point, std::vector<NrbfValue>{NrbfValue::Single(1.0f)}));
    const NrbfObject root(
        track,
        {NrbfValue::Objects(points),
         NrbfValue::Object(std::make_shared<const NrbfObject>(kind, std::vector<NrbfValue>{NrbfValue::Int32(3)})),
         NrbfValue::Int32s(std::make_shared<const NrbfValue::Int32Array>(NrbfValue::Int32Array{7, 8}))});
    NrbfBytes expected;
    // Ids are handed out when a reference or inline object is written, not when the referenced
    // record appears. The root thus uses 3 for the Point array, 4 for Kind and 5 for Parts, and
    // the array then takes 6 and 7 for its elements, whose records wait until after Parts.
    expected.Header().Library(2);
    // the root class: member types Class, Class, PrimitiveArray with their class names and the Int32 type
    expected.U8(5).I32(1).Str("Track").I32(3).Str("Points").Str("Kind").Str("Parts").U8(4).U8(4).U8(7);
    expected.Str("Point[]").I32(2).Str("Kind").I32(2).U8(8).I32(2);
    // the array by reference, the value type inline, the part ids by reference
    expected.Reference(3).U8(5).I32(4).Str("Kind").I32(1).Str("value__").U8(0).U8(8).I32(2).I32(3).Reference(5);
    // the array of a class: single, rank 1, two elements of class Point, each a reference
    expected.U8(7).I32(3).U8(0).I32(1).I32(2).U8(4).Str("Point").I32(2).Reference(6).Reference(7);
    expected.U8(15).I32(5).I32(2).U8(8).I32(7).I32(8);
    // the first Point describes its members, the second points back at it
    expected.U8(5).I32(6).Str("Point").I32(1).Str("V").U8(0).U8(11).I32(2).I32(0x3F000000);
    expected.U8(1).I32(7).I32(6).I32(0x3F800000);
    expected.End();
    EXPECT_EQ(Write(root), expected.Get());
}

}  // namespace
}  // namespace engine::test
