#pragma once

namespace Common {

/// A dialog a screen makes once, hidden, and shows again for each offer of a level, so that
/// showing it makes nothing: closing it hides it instead of destroying it.
class IKeptDialog {
public:
    virtual ~IKeptDialog() = default;
    /// Made ahead by the host: closing hides it from now on.
    virtual void KeepForReuse() = 0;
    /// Shown again: it starts over as a new copy would.
    virtual void Reopen() = 0;
};

}  // namespace Common
