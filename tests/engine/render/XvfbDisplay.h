#pragma once

#include <string>
#include <sys/types.h>

namespace engine::test {

/// A display for GL tests: the one in DISPLAY when set, else a private Xvfb
/// on a display number it picks itself, stopped at exit.
class XvfbDisplay {
public:
    enum class Status { Ready, NoXvfb, Failed };
    /// Ready when a display is there (started now or before); otherwise the
    /// reason is in `why`.
    static Status Ensure(std::string& why);

private:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    Status Start(std::string& why);

    pid_t pid_ = 0;
};

}  // namespace engine::test
