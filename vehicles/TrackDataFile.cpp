#include "vehicles/TrackDataFile.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"

namespace {

using engine::NrbfClassShape;
using engine::NrbfObject;
using engine::NrbfPrimitiveType;
using engine::NrbfValue;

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

float SingleOf(const NrbfObject& o, std::size_t i) { return o.Values()[i].AsSingle().value_or(0.0f); }
bool BooleanOf(const NrbfObject& o, std::size_t i) { return o.Values()[i].AsBoolean().value_or(false); }

}  // namespace

bool TrackDataFile::WriteBinary(const TrackData& drive, std::string& out, std::string& error) {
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

std::optional<TrackData> TrackDataFile::ReadBinary(std::string_view bytes, std::string& error) {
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
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    try {
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        TrackData drive;
        drive.TrackVersion = j.at("TrackVersion").get<int>();
        drive.Time = j.at("Time").get<float>();
        const nlohmann::json& data = j.at("Data");
        if (!data.is_array()) throw std::runtime_error("Data is not an array");
        drive.Data.reserve(data.size());
        for (const nlohmann::json& p : data) {
            drive.Data.push_back({p.at("Time").get<float>(), p.at("X").get<float>(), p.at("Y").get<float>(),
                                  p.at("Z").get<float>(), p.at("AngleX").get<float>(), p.at("AngleY").get<float>(),
                                  p.at("Gas").get<bool>(), p.at("Brake").get<bool>(), p.at("FlipF").get<bool>(),
                                  p.at("FlipB").get<bool>()});
        }
        drive.Car = static_cast<Car>(j.at("Car").get<int>());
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
