#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vehicles/TrackData.h"

/// The two forms of a ghost file. The binary form is one `TrackData` object
/// graph in the .NET remoting binary format: the drive, its nested car value,
/// the array of samples, the array of part ids, then the samples, each a
/// "TrackDataPoint" of ten members. The JSON form is the same record as one
/// pretty-printed object. Readers are strict: only these records and classes,
/// a root that is a "TrackData", counts checked against the bytes left.
class TrackDataFile {
public:
    /// The display name of the library every class of the binary form belongs to.
    static constexpr std::string_view LibraryName = "SideStunt, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    /// No ghost file is larger: a 120 s drive takes about 85 KB, a full recording 150 KB.
    static constexpr std::size_t MaxFileBytes = 512u << 10;

    /// Appends the binary form to `out`; false (with `error`) when a value does not fit.
    /// Written straight from the drive: the same bytes as `WriteBinaryGraph`.
    static bool WriteBinary(const TrackData& drive, std::string& out, std::string& error);
    /// The drive of a binary file; none with `error` set when it is damaged. A file laid
    /// out exactly as `WriteBinary` lays it out is read straight; any other goes through
    /// `ReadBinaryGraph`, which judges it.
    static std::optional<TrackData> ReadBinary(std::string_view bytes, std::string& error);

    /// The binary form through the general object-graph writer and reader: the
    /// format's reference, and the reader of files some other writer laid out.
    static bool WriteBinaryGraph(const TrackData& drive, std::string& out, std::string& error);
    static std::optional<TrackData> ReadBinaryGraph(std::string_view bytes, std::string& error);

    static std::string WriteJson(const TrackData& drive);
    static std::optional<TrackData> ReadJson(std::string_view text, std::string& error);
};
