/*
 * Turns a recorded drive into the bytes of a ghost file and back, in a binary form and a JSON
 * form. The binary form has two routes over the same three class shapes: one builds a general
 * object graph, the other appends the records directly and reads them back by position. ReadBinary
 * tries the direct route first, writes the result again and compares the bytes, and hands the
 * stream to the graph route when they differ. A change to the shapes, the ids or the record order
 * therefore has to be made in WriteBinary and ReadDirect together.
 */
#include "vehicles/TrackDataFile.h"

#include <bit>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"

namespace {

using engine::NrbfClassShape;
using engine::NrbfObject;
using engine::NrbfPrimitiveType;
using engine::NrbfValue;

// The member order is a contract: DirectWriter::Point writes the values in this order,
// ReadBinaryGraph picks them by index 0 to 9, and ReadDirect expects ten members.
const std::shared_ptr<const NrbfClassShape>& PointShape() {
    static const auto shape = [] {
        NrbfClassShape s{"TrackDataPoint", {}};
        for (const char* name : {"Time", "X", "Y", "Z", "AngleX", "AngleY"})
            s.members.push_back(NrbfClassShape::Primitive(name, NrbfPrimitiveType::Single));
        for (const char* name : {"Gas", "Brake", "FlipF", "FlipB"})
            s.members.push_back(NrbfClassShape::Primitive(name, NrbfPrimitiveType::Boolean));
        return std::make_shared<const NrbfClassShape>(std::move(s));
    }();
    return shape;
}

const std::shared_ptr<const NrbfClassShape>& CarShape() {
    static const auto shape = [] {
        NrbfClassShape s{"Car", {NrbfClassShape::Primitive("value__", NrbfPrimitiveType::Int32)}};
        s.valueType = true;
        return std::make_shared<const NrbfClassShape>(std::move(s));
    }();
    return shape;
}

// A member's place here is its index in ReadBinaryGraph, from 0 for TrackVersion to 6 for Flag,
// and its turn in WriteBinary. DirectPrefix holds these names and types as bytes, so a change here
// also changes which files ReadDirect accepts.
const std::shared_ptr<const NrbfClassShape>& DriveShape() {
    static const auto shape = std::make_shared<const NrbfClassShape>(
        NrbfClassShape{"TrackData",
                       {NrbfClassShape::Primitive("TrackVersion", NrbfPrimitiveType::Int32),
                        NrbfClassShape::Primitive("Time", NrbfPrimitiveType::Single),
                        NrbfClassShape::Class("Data", "TrackDataPoint[]"), NrbfClassShape::Class("Car", "Car"),
                        NrbfClassShape::PrimitiveArray("CarParts", NrbfPrimitiveType::Int32),
                        NrbfClassShape::String("Name"), NrbfClassShape::String("Flag")}});
    return shape;
}

// The stream exactly as the object-graph writer lays out a drive, written
// without building the graph: a 120 s drive is 2,000 objects, which the graph
// costs milliseconds to build and to read back.
class DirectWriter {
public:
    explicit DirectWriter(std::string& out) : out_(out) {}

    void Byte(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void Record(engine::NrbfRecordType t) { Byte(static_cast<std::uint8_t>(t)); }
    // Low byte first whatever the machine's own order: 5 goes out as 05 00 00 00. The shifts work
    // on an unsigned copy, so -1 gives four FF bytes.
    void Int32(std::int32_t v) {
        const auto bits = static_cast<std::uint32_t>(v);
        const char b[4] = {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
                           static_cast<char>(bits >> 24)};
        out_.append(b, 4);
    }
    void Single(float v) { Int32(std::bit_cast<std::int32_t>(v)); }
    // The byte length goes out seven bits at a time, low bits first, with the high bit set while
    // more follow. 300 gives AC 02: 300 | 0x80 cut to a byte is AC, and 300 >> 7 is 2. An empty
    // text is a single 0.
    void LengthPrefixed(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            Byte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<std::uint8_t>(length));
        out_.append(text);
    }
    /// A class record with its member names, types and their extra information.
    void ClassRecord(std::int32_t id, const NrbfClassShape& shape, std::int32_t library) {
        Record(engine::NrbfRecordType::ClassWithMembersAndTypes);
        Int32(id);
        LengthPrefixed(shape.name);
        Int32(static_cast<std::int32_t>(shape.members.size()));
        // Three passes, because the format groups the parts: the names, then one type byte per
        // member, then the extra information in member order. Kinds the last pass does not test
        // for, such as strings, add nothing there.
        for (const auto& m : shape.members) LengthPrefixed(m.name);
        for (const auto& m : shape.members) Byte(static_cast<std::uint8_t>(m.type));
        for (const auto& m : shape.members) {
            if (m.type == engine::NrbfBinaryType::Primitive || m.type == engine::NrbfBinaryType::PrimitiveArray) {
                Byte(static_cast<std::uint8_t>(m.primitive));
            } else if (m.type == engine::NrbfBinaryType::Class) {
                LengthPrefixed(m.className);
                Int32(library);
            }
        }
        Int32(library);
    }
    // 28 bytes without tags: six floats of four bytes and four booleans of one. The types stand in
    // the class record alone, so the order must match PointShape.
    void Point(const TrackDataPoint& p) {
        for (const float v : {p.Time, p.X, p.Y, p.Z, p.AngleX, p.AngleY}) Single(v);
        for (const bool v : {p.Gas, p.Brake, p.FlipF, p.FlipB}) Byte(v ? 1 : 0);
    }

private:
    std::string& out_;
};

bool Fits(std::size_t n) { return n <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()); }

/// Object ids as the graph writer hands them out: root 1, library 2, the sample
/// array 3, the car value 4, then the part array, the two strings, the samples.
struct DirectIds {
    std::int32_t parts = 0;  // 0: no part array
    std::int32_t name = 0;
    std::int32_t flag = 0;  // the name's id when the flag repeats it
    std::int32_t firstPoint = 0;

    // With parts and a flag unlike the name, the ids are parts 5, name 6, flag 7, first sample 8.
    // Without parts and with equal strings they are name 5, flag 5, first sample 6. The samples
    // count up from firstPoint, so it has to come last.
    explicit DirectIds(const TrackData& drive) {
        std::int32_t next = 5;
        if (drive.CarParts) parts = next++;
        name = next++;
        flag = drive.Flag == drive.Name ? name : next++;
        firstPoint = next;
    }
};

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kPointsId = 3;
constexpr std::int32_t kCarId = 4;

/// Reads the values a direct write put at their places; the caller checks the
/// whole stream by writing the drive again.
class DirectReader {
public:
    explicit DirectReader(std::string_view bytes) : bytes_(bytes) {}

    // pos_ never passes the end, so the subtraction cannot wrap, while a sum of pos_ and n could
    // overflow.
    bool Skip(std::size_t n) {
        if (n > bytes_.size() - pos_) return false;
        pos_ += n;
        return true;
    }
    bool Byte(std::uint8_t& v) {
        if (pos_ >= bytes_.size()) return false;
        v = static_cast<std::uint8_t>(bytes_[pos_++]);
        return true;
    }
    // A short read leaves v and the position as they were. The inner cast to uint8_t keeps a byte
    // of 0x80 or more from spreading its sign over the higher bits.
    bool Int32(std::int32_t& v) {
        if (bytes_.size() - pos_ < 4) return false;
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
        pos_ += 4;
        v = static_cast<std::int32_t>(bits);
        return true;
    }
    bool Single(float& v) {
        std::int32_t bits = 0;
        if (!Int32(bits)) return false;
        v = std::bit_cast<float>(bits);
        return true;
    }
    // Reverses the writer's prefix: AC 02 gives 44 + (2 << 7) = 300. A sixth byte is refused, as
    // its shift of 35 would pass the 32 bits. A wasteful form such as 80 00 reads as 0 but is
    // written again as one byte, so the comparison in ReadBinary turns it down.
    bool LengthPrefixed(std::string& text) {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t b = 0;
            if (shift > 28 || !Byte(b)) return false;
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (length > bytes_.size() - pos_) return false;
        text.assign(bytes_.substr(pos_, length));
        pos_ += length;
        return true;
    }
    bool Expect(std::uint8_t b) {
        std::uint8_t v = 0;
        return Byte(v) && v == b;
    }
    bool Point(TrackDataPoint& p) {
        // One check covers the whole sample, so the reads below cannot fail. A boolean byte of 2
        // reads as true but is written again as 1, which the comparison in ReadBinary notices.
        if (bytes_.size() - pos_ < 28) return false;
        for (float* v : {&p.Time, &p.X, &p.Y, &p.Z, &p.AngleX, &p.AngleY}) Single(*v);
        for (bool* v : {&p.Gas, &p.Brake, &p.FlipF, &p.FlipB}) *v = bytes_[pos_++] != 0;
        return true;
    }
    std::size_t Left() const { return bytes_.size() - pos_; }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

/// The prefix a direct write begins with, up to the root's first value.
const std::string& DirectPrefix() {
    // Nothing in these bytes depends on the drive, so they are built once. The four header numbers
    // are the root id, the header id -1 and the format version 1.0.
    static const std::string prefix = [] {
        std::string out;
        DirectWriter w(out);
        w.Record(engine::NrbfRecordType::SerializedStreamHeader);
        for (const std::int32_t v : {kRootId, -1, 1, 0}) w.Int32(v);
        w.Record(engine::NrbfRecordType::BinaryLibrary);
        w.Int32(kLibraryId);
        w.LengthPrefixed(TrackDataFile::LibraryName);
        w.ClassRecord(kRootId, *DriveShape(), kLibraryId);
        return out;
    }();
    return prefix;
}

/// The drive of a stream laid out as a direct write lays it out, or none.
std::optional<TrackData> ReadDirect(std::string_view bytes) {
    using engine::NrbfRecordType;
    const std::string& prefix = DirectPrefix();
    if (!bytes.starts_with(prefix)) return std::nullopt;
    DirectReader r(bytes.substr(prefix.size()));
    TrackData drive;
    std::int32_t car = 0;
    std::uint8_t type = 0;
    // The five skipped bytes are the reference to the sample array, a record byte and an id.
    // Skipped bytes are not judged here; the second write in ReadBinary shows whether they held
    // what they should.
    if (!r.Int32(drive.TrackVersion) || !r.Single(drive.Time) || !r.Skip(5)) return std::nullopt;
    // The car value: its class record, then its one value.
    std::string name;
    std::int32_t count = 0;
    // Record type and id, class name, member count, member name, then two type bytes and the
    // library id stand before the value. Both names land in one scratch string, as their text is
    // not used here.
    if (!r.Skip(5) || !r.LengthPrefixed(name) || !r.Int32(count) || count != 1 || !r.LengthPrefixed(name) ||
        !r.Skip(2 + 4) || !r.Int32(car))
        return std::nullopt;
    drive.Car = static_cast<Car>(car);
    if (!r.Byte(type)) return std::nullopt;
    const bool parts = type == static_cast<std::uint8_t>(NrbfRecordType::MemberReference);
    if (parts && !r.Skip(4)) return std::nullopt;
    if (!r.Expect(static_cast<std::uint8_t>(NrbfRecordType::BinaryObjectString)) || !r.Skip(4) ||
        !r.LengthPrefixed(drive.Name) || !r.Byte(type))
        return std::nullopt;
    if (type == static_cast<std::uint8_t>(NrbfRecordType::MemberReference)) {
        drive.Flag = drive.Name;
        if (!r.Skip(4)) return std::nullopt;
    } else if (!r.Skip(4) || !r.LengthPrefixed(drive.Flag)) {
        return std::nullopt;
    }
    // The sample array: its header, then one reference per sample.
    std::int32_t points = 0;
    // Ten bytes of record type, id, array kind and rank come before the count. A sample needs at
    // least 33 more bytes, 5 for its reference and 28 for its values, so with 330 bytes left a
    // count of 11 is refused. That keeps a damaged count from causing a huge resize of Data below.
    if (!r.Skip(1 + 4 + 1 + 4) || !r.Int32(points) || points < 0 || !r.Skip(1) || !r.LengthPrefixed(name) ||
        !r.Skip(4) || static_cast<std::size_t>(points) > r.Left() / 33 || !r.Skip(5 * static_cast<std::size_t>(points)))
        return std::nullopt;
    if (parts) {
        std::int32_t length = 0;
        // Dividing what is left avoids an overflow in length * 4. Once this holds, the reads into
        // CarParts cannot run out of bytes.
        if (!r.Skip(1 + 4) || !r.Int32(length) || length < 0 || !r.Skip(1) ||
            static_cast<std::size_t>(length) > r.Left() / 4)
            return std::nullopt;
        drive.CarParts.emplace(static_cast<std::size_t>(length));
        for (int& v : *drive.CarParts) r.Int32(v);
    }
    drive.Data.resize(static_cast<std::size_t>(points));
    for (std::int32_t i = 0; i < points; ++i) {
        if (i == 0) {
            // The first sample carries the class record.
            if (!r.Skip(1 + 4) || !r.LengthPrefixed(name) || !r.Int32(count) || count != 10) return std::nullopt;
            for (int m = 0; m < 10; ++m)
                if (!r.LengthPrefixed(name)) return std::nullopt;
            if (!r.Skip(10 + 10 + 4)) return std::nullopt;
        } else if (!r.Skip(1 + 4 + 4)) {
            return std::nullopt;
        }
        if (!r.Point(drive.Data[static_cast<std::size_t>(i)])) return std::nullopt;
    }
    if (r.Left() != 1) return std::nullopt;  // the end record, checked with the rest by the caller
    return drive;
}

// A value of another type reads as 0 instead of failing the file.
float SingleOf(const NrbfObject& o, std::size_t i) { return o.Values()[i].AsSingle().value_or(0.0f); }
bool BooleanOf(const NrbfObject& o, std::size_t i) { return o.Values()[i].AsBoolean().value_or(false); }

}  // namespace

// Builds one object per sample, then the car, then the root with its values in DriveShape's order,
// and leaves ids and layout to NrbfWriter. WriteBinary has to give the same bytes, so a change to
// one needs the same change in the other.
bool TrackDataFile::WriteBinaryGraph(const TrackData& drive, std::string& out, std::string& error) {
    auto points = std::make_shared<NrbfValue::ObjectArray>();
    points->reserve(drive.Data.size());
    for (const TrackDataPoint& p : drive.Data) {
        points->push_back(std::make_shared<const NrbfObject>(
            PointShape(),
            std::vector<NrbfValue>{NrbfValue::Single(p.Time), NrbfValue::Single(p.X), NrbfValue::Single(p.Y),
                                   NrbfValue::Single(p.Z), NrbfValue::Single(p.AngleX), NrbfValue::Single(p.AngleY),
                                   NrbfValue::Boolean(p.Gas), NrbfValue::Boolean(p.Brake), NrbfValue::Boolean(p.FlipF),
                                   NrbfValue::Boolean(p.FlipB)}));
    }
    auto car = std::make_shared<const NrbfObject>(
        CarShape(), std::vector<NrbfValue>{NrbfValue::Int32(static_cast<std::int32_t>(drive.Car))});
    const NrbfObject root(DriveShape(),
                          {NrbfValue::Int32(drive.TrackVersion), NrbfValue::Single(drive.Time),
                           NrbfValue::Objects(std::move(points)), NrbfValue::Object(std::move(car)),
                           drive.CarParts ? NrbfValue::Int32s(std::make_shared<const NrbfValue::Int32Array>(
                                                drive.CarParts->begin(), drive.CarParts->end()))
                                          : NrbfValue(),
                           NrbfValue::String(drive.Name), NrbfValue::String(drive.Flag)});
    engine::NrbfWriter writer{std::string(LibraryName)};
    if (!writer.Write(root, out)) {
        error = writer.Error();
        return false;
    }
    return true;
}

// Emits the records in the order ReadDirect walks them: the root with the car and strings inside
// it, the sample array as references, the part array, the samples, the end record. It appends, so
// bytes already in out stay.
bool TrackDataFile::WriteBinary(const TrackData& drive, std::string& out, std::string& error) {
    using engine::NrbfRecordType;
    // Checked before the first append, so a refused drive leaves out as it was.
    if (!Fits(drive.Data.size()) || !Fits(drive.Name.size()) || !Fits(drive.Flag.size()) ||
        (drive.CarParts && !Fits(drive.CarParts->size()))) {
        error = "the drive is too long to write";
        return false;
    }
    const DirectIds ids(drive);
    out.reserve(out.size() + DirectPrefix().size() + 200 + drive.Name.size() + drive.Flag.size() +
                33 * drive.Data.size() + (drive.CarParts ? 4 * drive.CarParts->size() : 0));
    DirectWriter w(out);
    out += DirectPrefix();
    w.Int32(drive.TrackVersion);
    w.Single(drive.Time);
    w.Record(NrbfRecordType::MemberReference);
    w.Int32(kPointsId);
    w.ClassRecord(kCarId, *CarShape(), kLibraryId);
    w.Int32(static_cast<std::int32_t>(drive.Car));
    if (drive.CarParts) {
        w.Record(NrbfRecordType::MemberReference);
        w.Int32(ids.parts);
    } else {
        w.Record(NrbfRecordType::ObjectNull);
    }
    w.Record(NrbfRecordType::BinaryObjectString);
    w.Int32(ids.name);
    w.LengthPrefixed(drive.Name);
    // The ids are equal exactly when the two texts are, two empty strings included. The flag is
    // then a five-byte reference to the name.
    if (ids.flag == ids.name) {
        w.Record(NrbfRecordType::MemberReference);
        w.Int32(ids.name);
    } else {
        w.Record(NrbfRecordType::BinaryObjectString);
        w.Int32(ids.flag);
        w.LengthPrefixed(drive.Flag);
    }
    const std::string& pointClass = PointShape()->name;
    w.Record(NrbfRecordType::BinaryArray);
    w.Int32(kPointsId);
    // Single here means an array of one dimension, not the float type; the 1 after it is the
    // number of dimensions.
    w.Byte(static_cast<std::uint8_t>(engine::NrbfBinaryArrayType::Single));
    w.Int32(1);
    w.Int32(static_cast<std::int32_t>(drive.Data.size()));
    w.Byte(static_cast<std::uint8_t>(engine::NrbfBinaryType::Class));
    w.LengthPrefixed(pointClass);
    w.Int32(kLibraryId);
    // The array lists samples that are written later: with firstPoint 8 it holds ids 8, 9, 10 and
    // so on, and the last loop must hand out the same ones.
    for (std::size_t i = 0; i < drive.Data.size(); ++i) {
        w.Record(NrbfRecordType::MemberReference);
        w.Int32(ids.firstPoint + static_cast<std::int32_t>(i));
    }
    // Parts that are present but empty still write an array of length 0, so they read back as an
    // empty list and not as none.
    if (drive.CarParts) {
        w.Record(NrbfRecordType::ArraySinglePrimitive);
        w.Int32(ids.parts);
        w.Int32(static_cast<std::int32_t>(drive.CarParts->size()));
        w.Byte(static_cast<std::uint8_t>(engine::NrbfPrimitiveType::Int32));
        for (const int v : *drive.CarParts) w.Int32(v);
    }
    for (std::size_t i = 0; i < drive.Data.size(); ++i) {
        const std::int32_t id = ids.firstPoint + static_cast<std::int32_t>(i);
        // The first sample describes the class in 95 bytes; later ones point to its id and need 9.
        // With 28 bytes of values and 5 of reference, a later sample costs 42 bytes, so 2,000
        // samples come to about 84,000.
        if (i == 0) {
            w.ClassRecord(id, *PointShape(), kLibraryId);
        } else {
            w.Record(NrbfRecordType::ClassWithId);
            w.Int32(id);
            w.Int32(ids.firstPoint);
        }
        w.Point(drive.Data[i]);
    }
    w.Record(NrbfRecordType::MessageEnd);
    return true;
}

std::optional<TrackData> TrackDataFile::ReadBinary(std::string_view bytes, std::string& error) {
    // Read straight only what writing the drive again gives byte for byte: then the
    // graph reader would have read the same drive.
    if (std::optional<TrackData> drive = ReadDirect(bytes)) {
        std::string again;
        std::string ignored;
        // again has to start empty because WriteBinary appends. Equality vouches for the ids,
        // names and type bytes that ReadDirect stepped over; on a difference the direct result is
        // dropped.
        if (WriteBinary(*drive, again, ignored) && again == bytes) return drive;
    }
    return ReadBinaryGraph(bytes, error);
}

std::optional<TrackData> TrackDataFile::ReadBinaryGraph(std::string_view bytes, std::string& error) {
    engine::NrbfReader reader;
    reader.Expect(*DriveShape());
    reader.Expect(*CarShape());
    reader.Expect(*PointShape());
    const std::shared_ptr<const NrbfObject> root = reader.ReadObject(bytes, "TrackData");
    if (!root) {
        error = reader.Error();
        return std::nullopt;
    }
    TrackData drive;
    const auto& v = root->Values();
    drive.TrackVersion = v[0].AsInt32().value_or(0);
    drive.Time = v[1].AsSingle().value_or(0.0f);
    // A null array leaves Data empty, and a null car, part array or string likewise keeps its
    // field's default. A null sample inside the array fails the whole read.
    if (const NrbfValue::ObjectArray* points = v[2].AsObjectArray()) {
        drive.Data.reserve(points->size());
        for (const auto& p : *points) {
            if (!p) {
                error = "a sample of the drive is null";
                return std::nullopt;
            }
            drive.Data.push_back({SingleOf(*p, 0), SingleOf(*p, 1), SingleOf(*p, 2), SingleOf(*p, 3), SingleOf(*p, 4),
                                  SingleOf(*p, 5), BooleanOf(*p, 6), BooleanOf(*p, 7), BooleanOf(*p, 8),
                                  BooleanOf(*p, 9)});
        }
    }
    if (const NrbfObject* car = v[3].AsObject()) drive.Car = static_cast<Car>(car->Values()[0].AsInt32().value_or(0));
    if (const NrbfValue::Int32Array* parts = v[4].AsInt32Array()) drive.CarParts.emplace(parts->begin(), parts->end());
    if (const std::string* name = v[5].AsString()) drive.Name = *name;
    if (const std::string* flag = v[6].AsString()) drive.Flag = *flag;
    return drive;
}

std::string TrackDataFile::WriteJson(const TrackData& drive) {
    nlohmann::ordered_json j;
    j["TrackVersion"] = drive.TrackVersion;
    j["Time"] = drive.Time;
    // Starts as an explicit array, so a drive without samples writes [] and not null, which
    // ReadJson would refuse.
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (const TrackDataPoint& p : drive.Data) {
        data.push_back({{"Time", p.Time},
                        {"X", p.X},
                        {"Y", p.Y},
                        {"Z", p.Z},
                        {"AngleX", p.AngleX},
                        {"AngleY", p.AngleY},
                        {"Gas", p.Gas},
                        {"Brake", p.Brake},
                        {"FlipF", p.FlipF},
                        {"FlipB", p.FlipB}});
    }
    j["Data"] = std::move(data);
    j["Car"] = static_cast<int>(drive.Car);
    j["CarParts"] = drive.CarParts ? nlohmann::ordered_json(*drive.CarParts) : nlohmann::ordered_json(nullptr);
    j["Name"] = drive.Name;
    j["Flag"] = drive.Flag;
    // A name that is not valid UTF-8 must not throw out of a save.
    return j.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<TrackData> TrackDataFile::ReadJson(std::string_view text, std::string& error) {
    // With exceptions switched off, a syntax error gives a discarded value, which is no object and
    // so fails the first check below.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    try {
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        TrackData drive;
        drive.TrackVersion = j.at("TrackVersion").get<int>();
        drive.Time = j.at("Time").get<float>();
        const nlohmann::json& data = j.at("Data");
        // A loop over null visits nothing, so without this check a null Data would pass as a drive
        // without samples.
        if (!data.is_array()) throw std::runtime_error("Data is not an array");
        drive.Data.reserve(data.size());
        for (const nlohmann::json& p : data) {
            // at throws for a missing member and get<bool> for a number, so 0 and 1 are not taken
            // as booleans. The handler below turns either exception into error.
            drive.Data.push_back({p.at("Time").get<float>(), p.at("X").get<float>(), p.at("Y").get<float>(),
                                  p.at("Z").get<float>(), p.at("AngleX").get<float>(), p.at("AngleY").get<float>(),
                                  p.at("Gas").get<bool>(), p.at("Brake").get<bool>(), p.at("FlipF").get<bool>(),
                                  p.at("FlipB").get<bool>()});
        }
        drive.Car = static_cast<Car>(j.at("Car").get<int>());
        // The one member that may be absent; absent and null both leave the parts unset, while []
        // gives an empty list.
        if (const auto it = j.find("CarParts"); it != j.end() && !it->is_null())
            drive.CarParts = it->get<std::vector<int>>();
        drive.Name = j.at("Name").is_null() ? std::string() : j.at("Name").get<std::string>();
        drive.Flag = j.at("Flag").is_null() ? std::string() : j.at("Flag").get<std::string>();
        return drive;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}
