/*
 * Login reports failure through the error callback, as nobody is ever authenticated.
 */
#include "services/GameCenterManager.h"

void GameCenterManager::Login(const std::function<void()>& callBack, const std::function<void()>& errorCallBack) {
    if (IsAuthenticated()) return;
    (void)callBack;
    if (errorCallBack) errorCallBack();
}
