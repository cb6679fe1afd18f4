#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

namespace Common {

/// Tells about the hidden keys; its content comes with the template.
class SecretKeyDialog : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SecretKeyDialog>& f);

    void Btn_Close();
};

}  // namespace Common
