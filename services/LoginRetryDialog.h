#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

namespace Common {

/// The dialog a failed login opens: its one button logs in again and closes it.
class LoginRetryDialog : public engine::Behaviour {
public:
    static void Describe(engine::Fields<LoginRetryDialog>& f);
    void Btn_Retry();
};

}  // namespace Common
