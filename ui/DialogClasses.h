#pragma once

namespace Common {

/// Registers the dialog host, template registry, toasts, their small dialogs and the UI kit for data files.
class DialogClasses {
public:
    static void Register();
};

}  // namespace Common
