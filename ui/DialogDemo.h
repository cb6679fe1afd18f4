#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// A showcase for the dialog host: on its first frame it opens the
/// two-button dialog with its texts and a text toast.
class DialogDemo : public engine::Behaviour {
public:
    static void Describe(engine::Fields<DialogDemo>& f);

    std::string title;
    std::string content;
    std::string leftText;
    std::string rightText;
    std::string toastText;
    /// The toasts the two buttons show.
    std::string leftToast;
    std::string rightToast;

protected:
    void Start() override;
};
