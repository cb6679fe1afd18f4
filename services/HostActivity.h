#pragma once

#include <string>
#include <variant>
#include <vector>

namespace Common {

/// An argument of a host call: an int, a long or a string.
using HostArg = std::variant<int, long long, std::string>;
/// What a host method answers; monostate for methods without a result.
using HostReply = std::variant<std::monostate, bool, int, std::string>;

/// The host application's activity object, reached by method name (the wire
/// names are the host's contract). A host build attaches one with
/// MyAndroid::SetActivity; the host answers an earned rewarded video by
/// calling DonotDestroy::OnAndroidMsg with its reason.
class HostActivity {
public:
    virtual ~HostActivity() = default;
    virtual HostReply Call(const std::string& method, const std::vector<HostArg>& args) = 0;
};

}  // namespace Common
