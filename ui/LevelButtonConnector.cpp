/*
 * Switches a connector between its open and closed look by activating one of two objects and
 * deactivating the other.
 */
#include "ui/LevelButtonConnector.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

void LevelButtonConnector::Describe(engine::Fields<LevelButtonConnector>& f) {
    f("pathIsOpenParent", &LevelButtonConnector::pathIsOpenParent);
    f("pathIsClosedParent", &LevelButtonConnector::pathIsClosedParent);
}

void LevelButtonConnector::SetPathIsOpen(bool opened) {
    // The state is kept even when neither object is set.
    open_ = opened;
    if (pathIsOpenParent) pathIsOpenParent->SetActive(opened);
    if (pathIsClosedParent) pathIsClosedParent->SetActive(!opened);
}
