/*
 * Closes the retry dialog after asking the network checker, if there is one, to log in again.
 */
#include "services/LoginRetryDialog.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "services/NetChecker.h"

namespace Common {

void LoginRetryDialog::Describe(engine::Fields<LoginRetryDialog>& f) {
    f.Method("Btn_Retry", &LoginRetryDialog::Btn_Retry);
}

void LoginRetryDialog::Btn_Retry() {
    if (NetChecker::Instance) NetChecker::Instance->RetryLogin();
    // Comes last, since it destroys the object this dialog belongs to.
    engine::World::Current().Destroy(&gameObject());
}

}  // namespace Common
