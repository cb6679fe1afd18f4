#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/NrbfObject.h"

namespace engine {

/// Reads one .NET remoting binary stream (MS-NRBF) of the shapes it is told
/// to expect, and nothing else: any other record, class or member list is
/// refused with a message naming the byte where it was found. Every count
/// and length is checked against the bytes left before anything is
/// allocated for it, and strings reached through references count against a
/// budget of the stream's size, so a damaged stream cannot make the reader
/// allocate more than a small multiple of its own size. For the same reason
/// an array may claim no more elements than there are bytes left: a string
/// array that is mostly folded runs of nulls is refused (the game's files
/// hold none). References are followed; reading stops at the message end.
class NrbfReader {
public:
    /// Lets the stream hold instances of this class.
    void Expect(NrbfClassShape shape);

    /// The root object, which must be an instance of `rootClass`; null on any fault (see Error()).
    std::shared_ptr<const NrbfObject> ReadObject(std::string_view bytes, std::string_view rootClass);
    const std::string& Error() const { return error_; }

private:
    std::vector<std::shared_ptr<const NrbfClassShape>> shapes_;
    std::string error_;
};

}  // namespace engine
