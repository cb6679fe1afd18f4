/*
 * Closes the dialog on its button: it plays the click sound if a sound controller exists, then
 * destroys the game object that carries this behaviour.
 */
#include "ui/SecretKeyDialog.h"

#include "core/SoundController.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Common {

void SecretKeyDialog::Describe(engine::Fields<SecretKeyDialog>& f) {
    f.Method("Btn_Close", &SecretKeyDialog::Btn_Close);
}

void SecretKeyDialog::Btn_Close() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    engine::World::Current().Destroy(&gameObject());
}

}  // namespace Common
