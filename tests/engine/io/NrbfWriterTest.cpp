#include <gtest/gtest.h>

#include "NrbfBytes.h"
#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"

namespace engine::test {
namespace {

using Shape = NrbfClassShape;
using Strings = NrbfValue::StringArray;

std::shared_ptr<const Shape> SampleShape() {
    static const auto shape = std::make_shared<const Shape>(
        Shape{"Sample",
              {Shape::String("Name"), Shape::Primitive("Count", NrbfPrimitiveType::Int32),
               Shape::Primitive("Ratio", NrbfPrimitiveType::Single), Shape::Primitive("On", NrbfPrimitiveType::Boolean),
               Shape::StringArray("Tags"), Shape::StringArray("Notes")}});
    return shape;
}

NrbfObject Sample(NrbfValue name, NrbfValue tags, NrbfValue notes) {
    return NrbfObject(SampleShape(), {std::move(name), NrbfValue::Int32(-7), NrbfValue::Single(0.25f),
                                      NrbfValue::Boolean(true), std::move(tags), std::move(notes)});
}

std::string Write(const NrbfObject& root) {
    NrbfWriter writer("Lib");
    std::string out;
    EXPECT_TRUE(writer.Write(root, out)) << writer.Error();
    return out;
}

std::shared_ptr<const NrbfObject> Read(std::string_view bytes) {
    NrbfReader reader;
    reader.Expect(*SampleShape());
    auto root = reader.ReadObject(bytes, "Sample");
    EXPECT_TRUE(root) << reader.Error();
    return root;
}

TEST(NrbfWriterTest, WritesPrimitivesStringsAndArraysInTheStandardLayout) {
    const std::string bytes =
        Write(Sample(NrbfValue::String("car"), NrbfValue::Strings(Strings{"a", std::nullopt}), NrbfValue()));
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
    const Case cases[] = {
        {1, NrbfBytes().U8(10).Get()},
        {2, NrbfBytes().U8(13).U8(2).Get()},
        {255, NrbfBytes().U8(13).U8(255).Get()},
        {256, NrbfBytes().U8(14).I32(256).Get()},
    };
    for (const Case& c : cases) {
        const std::string bytes = Write(Sample(NrbfValue(), NrbfValue::Strings(Strings(c.nulls)), NrbfValue()));
        const std::string arrayHeader = NrbfBytes().U8(17).I32(3).I32(static_cast<std::int64_t>(c.nulls)).Get();
        const std::string expected = arrayHeader + c.records + NrbfBytes().End().Get();
        ASSERT_GE(bytes.size(), expected.size());
        EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected) << c.nulls << " nulls";
    }
}

TEST(NrbfWriterTest, RepeatedStringsAndSharedArraysAreWrittenOnce) {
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
    EXPECT_EQ(root->Member("Tags")->Identity(), root->Member("Notes")->Identity());
    EXPECT_EQ(*root->Member("Notes")->AsStringArray(), (Strings{"x", "x"}));
}

TEST(NrbfWriterTest, RefusesValuesThatDoNotFitTheirMembers) {
    NrbfWriter writer("Lib");
    std::string out;
    EXPECT_FALSE(writer.Write(Sample(NrbfValue::Int32(1), NrbfValue(), NrbfValue()), out));
    EXPECT_EQ(writer.Error(), "member Name: not a string");

    const NrbfObject shortObject(SampleShape(), {NrbfValue()});
    EXPECT_FALSE(writer.Write(shortObject, out));
    EXPECT_EQ(writer.Error(), "class Sample has 1 values for 6 members");
}

}  // namespace
}  // namespace engine::test
