// The ghost file's two forms: the binary bytes of a small drive record by
// record, both ways; the JSON form; damaged files refused without large
// allocations.
#include <atomic>
#include <bit>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <string>

#include "engine/io/NrbfBytes.h"
#include "vehicles/TrackDataFile.h"

// Every allocation of this test program passes here, so a test can tell the
// largest block the reader asked for while it read a damaged file.
namespace {
// Holds a running maximum, not a sum, so many small blocks do not raise it. It only grows until a
// test stores 0, which has to happen right before the call being measured.
std::atomic<std::size_t> largestAllocation{0};
void* Allocate(std::size_t size) {
    std::size_t seen = largestAllocation.load(std::memory_order_relaxed);
    // A failed exchange loads the current value into `seen`, so the condition is tested afresh:
    // the loop ends once this size is stored or another thread has stored one at least as large.
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    // malloc(0) may return null, which the throwing forms would report as out of memory, so an
    // empty request asks for one byte.
    return std::malloc(size ? size : 1);
}
}  // namespace

// The replacements pair malloc with free on purpose; every form is replaced so they always pair up.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // The throwing forms may not return null, so a failed malloc has to become bad_alloc here; the
    // nothrow forms below hand the null to their caller.
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using engine::test::NrbfBytes;

// The float's 32 bits read as a signed integer, which is how I32 takes them: 1.5f is 0x3FC00000,
// or 1069547520, and -4.5f comes out negative because its sign bit is the top bit.
std::int64_t Bits(float f) { return std::bit_cast<std::int32_t>(f); }

// The values are repeated by hand in DriveBytes, so a change here needs the same change there.
// Over the two samples each of the four flags is once true and once false.
TrackData SmallDrive() {
    TrackData d;
    d.TrackVersion = 2;
    d.Time = 1.5f;
    d.Car = Car::Charger;
    d.CarParts = std::vector<int>{101};
    d.Name = "Ann";
    d.Flag = "FI";
    d.Data = {{0.02f, 1.0f, 2.0f, 3.0f, -4.5f, 90.0f, true, false, false, true},
              {0.04f, 1.5f, 2.0f, 3.0f, 0.0f, 90.0f, false, true, true, false}};
    return d;
}

// The stream as the format lays it out, one record after the other; each
// part can be spoilt on its own.
struct DriveBytes {
    // Library id 2 is what the class records further down refer to. The other ids in the stream
    // are 1 for the drive, 3 for the sample array, 4 for the car, 5 for the parts, 6 and 7 for the
    // strings, 8 and 9 for the samples.
    std::string header = NrbfBytes().Header().Library(2, TrackDataFile::LibraryName).Get();
    std::string rootClass = "TrackData";
    // The count of 2 has to match the two references that Bytes() writes straight after this part.
    std::string dataArray = NrbfBytes().U8(7).I32(3).U8(0).I32(1).I32(2).U8(4).Str("TrackDataPoint").I32(2).Get();
    std::string parts = NrbfBytes().U8(15).I32(5).I32(1).U8(8).I32(101).Get();
    std::string firstSample;
    // The second sample (id 9) names object 8 as its pattern, so it takes over the first sample's
    // class description and only its values follow.
    std::string secondSample = NrbfBytes().U8(1).I32(9).I32(8).Get();

    // Builds the first sample's class description: ten names, ten type bytes, then one primitive
    // type for each member. The six floats and four bools have to add up to the ten names, in the
    // same order.
    DriveBytes() {
        NrbfBytes s;
        s.U8(5).I32(8).Str("TrackDataPoint").I32(10);
        for (const char* m : {"Time", "X", "Y", "Z", "AngleX", "AngleY", "Gas", "Brake", "FlipF", "FlipB"}) s.Str(m);
        for (int i = 0; i < 10; ++i) s.U8(0);
        for (int i = 0; i < 6; ++i) s.U8(11);
        for (int i = 0; i < 4; ++i) s.U8(1);
        s.I32(2);
        firstSample = s.Get();
    }

    // Puts the stream together afresh from the current parts, so a test has to spoil a part before
    // calling this. The root holds only references 3 and 5 to the array and the parts list, whose
    // records therefore follow after the root's last value.
    std::string Bytes() const {
        NrbfBytes b;
        b.Raw(header);
        // the drive: seven members, their binary types, then the class names and primitive types
        b.U8(5).I32(1).Str(rootClass).I32(7);
        for (const char* m : {"TrackVersion", "Time", "Data", "Car", "CarParts", "Name", "Flag"}) b.Str(m);
        // One type byte for each of the seven names, in order. The two strings need no further
        // detail, so the next line describes just the first five members and then gives the
        // library id of the drive's own class.
        b.U8(0).U8(0).U8(4).U8(4).U8(7).U8(1).U8(1);
        b.U8(8).U8(11).Str("TrackDataPoint[]").I32(2).Str("Car").I32(2).U8(8).I32(2);
        // its values: version, time, the samples by reference, the car inline, the parts by reference, two strings
        b.I32(2).I32(Bits(1.5f)).Reference(3);
        // An enum is stored as a class with the single integer member value__; the closing 1 is
        // the value expected for Car::Charger.
        b.U8(5).I32(4).Str("Car").I32(1).Str("value__").U8(0).U8(8).I32(2).I32(1);
        b.Reference(5).String(6, "Ann").String(7, "FI");
        // References 8 and 9 point forward: the samples themselves come after the parts list.
        b.Raw(dataArray).Reference(8).Reference(9);
        b.Raw(parts);
        b.Raw(firstSample).I32(Bits(0.02f)).I32(Bits(1.0f)).I32(Bits(2.0f)).I32(Bits(3.0f)).I32(Bits(-4.5f));
        b.I32(Bits(90.0f)).U8(1).U8(0).U8(0).U8(1);
        b.Raw(secondSample).I32(Bits(0.04f)).I32(Bits(1.5f)).I32(Bits(2.0f)).I32(Bits(3.0f)).I32(Bits(0.0f));
        b.I32(Bits(90.0f)).U8(0).U8(1).U8(1).U8(0);
        b.End();
        return b.Get();
    }
};

// Both directions are checked against the bytes laid out by hand. A plain round trip would miss a
// mistake that the writer and the reader share.
TEST(TrackDataFileTest, ASmallDriveIsWrittenRecordByRecordAndReadBack) {
    std::string bytes, error;
    ASSERT_TRUE(TrackDataFile::WriteBinary(SmallDrive(), bytes, error)) << error;
    EXPECT_EQ(bytes, DriveBytes().Bytes());

    const auto back = TrackDataFile::ReadBinary(DriveBytes().Bytes(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, SmallDrive());
}

TEST(TrackDataFileTest, ADriveWithoutPartsWritesANullAndReadsBackWithout) {
    TrackData drive = SmallDrive();
    drive.CarParts.reset();
    std::string bytes, error;
    ASSERT_TRUE(TrackDataFile::WriteBinary(drive, bytes, error)) << error;
    const auto back = TrackDataFile::ReadBinary(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, drive);
}

// The object graph writer is the yardstick: the direct writer has to give the same bytes for each
// drive. A name past 127 bytes matters because string lengths are stored seven bits to a byte, so
// its length takes a second byte.
TEST(TrackDataFileTest, TheDirectWriteAndReadAgreeWithTheObjectGraphs) {
    const auto drive = [](auto change) {
        TrackData d = SmallDrive();
        change(d);
        return d;
    };
    const struct {
        const char* what;
        TrackData drive;
    } cases[] = {
        {"small", SmallDrive()},
        {"no samples", drive([](TrackData& d) { d.Data.clear(); })},
        {"no parts, several", drive([](TrackData& d) {
             d.CarParts.reset();
             // A negative number, zero and 1073741824 exercise the sign and the high bits of the
             // four-byte integers.
             d.CarParts = std::vector<int>{-1, 0, 7, 1 << 30};
         })},
        {"no parts at all", drive([](TrackData& d) { d.CarParts.reset(); })},
        {"the flag repeats the name", drive([](TrackData& d) { d.Flag = d.Name; })},
        {"empty strings", drive([](TrackData& d) { d.Name = d.Flag = ""; })},
        {"a name past 127 bytes",
         drive([](TrackData& d) { d.Name = std::string(70, 'a') + "玩家玩家玩家玩家玩家玩家玩家玩家玩家玩家玩家"; })},
        {"2,000 samples", drive([](TrackData& d) {
             d.Data.resize(2000);
             // Sample 100, for example, is at about 6 s and X 2500 with the gas off, as 100 % 3 is
             // 1.
             for (std::size_t i = 0; i < d.Data.size(); ++i)
                 d.Data[i] = {0.06f * i, 25.0f * i, 1, 0, -20, 90, i % 3 == 0};
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string direct, graph, error;
        ASSERT_TRUE(TrackDataFile::WriteBinary(c.drive, direct, error)) << error;
        ASSERT_TRUE(TrackDataFile::WriteBinaryGraph(c.drive, graph, error)) << error;
        EXPECT_EQ(direct, graph);
        const auto back = TrackDataFile::ReadBinary(direct, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, c.drive);
    }
    // Laid out otherwise (here the flag a string of its own though it repeats the name)
    // the file is still read, by the object graphs.
    DriveBytes other;
    std::string bytes = other.Bytes();
    const std::string flag = NrbfBytes().String(7, "FI").Get();
    // The new string is a byte longer than the old one, which does no harm because records refer
    // to each other by id, not by position. Had the record not been found, replace would throw and
    // fail the test.
    bytes.replace(bytes.find(flag), flag.size(), NrbfBytes().String(7, "Ann").Get());
    std::string error;
    const auto back = TrackDataFile::ReadBinary(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Flag, "Ann");
    EXPECT_EQ(back->Name, "Ann");
}

TEST(TrackDataFileTest, TheJsonFormRoundTripsWithItsMembersInOrder) {
    const std::string text = TrackDataFile::WriteJson(SmallDrive());
    // The samples have a "Time" of their own, but find returns the first match, which has to be
    // the drive's because it must come before "Data".
    const std::size_t version = text.find("\"TrackVersion\""), time = text.find("\"Time\""),
                      data = text.find("\"Data\""), flag = text.find("\"Flag\"");
    EXPECT_TRUE(version < time && time < data && data < flag) << text;
    EXPECT_NE(text.find('\n'), std::string::npos) << "pretty-printed";
    std::string error;
    const auto back = TrackDataFile::ReadJson(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, SmallDrive());
    // A name that is not valid UTF-8 is written with a replacement character rather than failing the save.
    TrackData odd = SmallDrive();
    // The literal is split because A is a hex digit and would otherwise be read as part of the
    // \xff escape.
    odd.Name =
        "\xff"
        "A";
    const auto oddBack = TrackDataFile::ReadJson(TrackDataFile::WriteJson(odd), error);
    ASSERT_TRUE(oddBack) << error;
    // The one bad byte becomes the three bytes of U+FFFD, so the two-byte name comes back as four
    // bytes.
    EXPECT_EQ(oddBack->Name,
              "\xef\xbf\xbd"
              "A");
    // The last text is well-formed JSON, but its sample has a time and nothing else, and the name
    // and flag are absent.
    for (const char* bad : {"", "{}", "[]", "{\"TrackVersion\":2,\"Time\":1,\"Data\":[{\"Time\":1}],\"Car\":1}"})
        EXPECT_FALSE(TrackDataFile::ReadJson(bad, error)) << bad;
}

TEST(TrackDataFileTest, DamagedFilesAreRefused) {
    const std::string whole = DriveBytes().Bytes();
    std::string error;
    // Cut anywhere, the last byte (the message end) included.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // Reset for each length, since the maximum would otherwise carry over from an earlier
        // pass. Taking the substring of a view allocates nothing itself.
        largestAllocation = 0;
        EXPECT_FALSE(TrackDataFile::ReadBinary(std::string_view(whole).substr(0, size), error)) << size << " bytes";
        EXPECT_LT(largestAllocation.load(), 4096u) << size << " bytes";
    }

    // Applies one change to a fresh set of parts, so each case differs from the good stream only
    // in the part it replaces.
    const auto with = [](auto change) {
        DriveBytes b;
        change(b);
        return b.Bytes();
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"a sample count past the end", with([](DriveBytes& b) {
             // Only the count differs from the good array: 50,000,000 samples are announced while
             // two references follow.
             b.dataArray = NrbfBytes().U8(7).I32(3).U8(0).I32(1).I32(50000000).U8(4).Str("TrackDataPoint").I32(2).Get();
         }),
         "does not fit"},
        {"a part count past the end",
         with([](DriveBytes& b) { b.parts = NrbfBytes().U8(15).I32(5).I32(80000000).U8(8).Get(); }), "does not fit"},
        {"an unknown record", with([](DriveBytes& b) { b.secondSample = NrbfBytes().U8(99).Get(); }),
         "unknown record type 99"},
        {"a record the ghost file has none of",
         with([](DriveBytes& b) { b.parts = NrbfBytes().U8(17).I32(5).I32(0).Get(); }), "is not an Int32 array"},
        {"a root of another class", with([](DriveBytes& b) { b.rootClass = "SaveData"; }),
         "unexpected class 'SaveData'"},
        {"a sample of another class", with([](DriveBytes& b) {
             b.dataArray = NrbfBytes().U8(7).I32(3).U8(0).I32(1).I32(2).U8(4).Str("Car").I32(2).Get();
         }),
         "an array of the unexpected class 'Car'"},
    };
    for (const auto& c : cases) {
        // `error` is shared by the cases, so text left from the one before could satisfy the
        // message check below.
        error.clear();
        largestAllocation = 0;
        EXPECT_FALSE(TrackDataFile::ReadBinary(c.bytes, error)) << c.what;
        // Reserving room for the announced 80,000,000 parts would take 320,000,000 bytes at four
        // bytes each, so this bound shows that the count was checked before memory was asked for.
        EXPECT_LT(largestAllocation.load(), 4096u) << c.what;
        // Looks for a fragment, so the rest of the message can change without breaking the test.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
