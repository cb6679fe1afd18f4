// The save file reader: a data.dat of any bytes is read or refused, never more.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/LocalDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto read = LocalDataManager::SerializableData::FromBytes(bytes, error)) {
        // What was read writes back and reads again the same.
        const std::string again = read->ToBytes();
        auto reread = LocalDataManager::SerializableData::FromBytes(again, error);
        if (!reread || reread->Keys != read->Keys || reread->Values != read->Values) __builtin_trap();
    }
    return 0;
}
