// The preferences file reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/PreferencesStore.h"

// Decodes the input and, if it is accepted, encodes the entries and decodes them again. A refusal
// the second time, or a different number of entries, traps and so counts as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::PreferencesStore::Entries entries;
    std::string error;
    if (engine::PreferencesStore::Decode(bytes, entries, error)) {
        engine::PreferencesStore::Entries again;
        if (!engine::PreferencesStore::Decode(engine::PreferencesStore::Encode(entries), again, error))
            __builtin_trap();
        if (again.size() != entries.size()) __builtin_trap();
    }
    return 0;
}
