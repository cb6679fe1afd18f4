#pragma once

namespace engine {
class GameObject;
}

namespace Common {

/// The dialogs the services open, by kind.
enum class ServiceDialog { LoginRetry, Beta };

/// The dialog host as the services reach it: the dialogs live with the UI
/// above, which fills the slot while its host lives.
class IDialogHost {
public:
    /// The dialog host, or none.
    static inline IDialogHost* Instance = nullptr;

    /// The new dialog; null without a template for it.
    virtual engine::GameObject* ShowServiceDialog(ServiceDialog dialog) = 0;

protected:
    ~IDialogHost() = default;
};

}  // namespace Common
