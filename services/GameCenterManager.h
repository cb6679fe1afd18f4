#pragma once

#include <functional>
#include <string>

/// The platform social login of the old online layer. This build has no
/// social service: nobody is signed in and a login always fails.
class GameCenterManager {
public:
    static bool IsAuthenticated() { return false; }
    static std::string UserID() { return ""; }
    static std::string PlayerName() { return ""; }
    /// Runs errorCallBack (when given): there is no service to sign in with.
    static void Login(const std::function<void()>& callBack, const std::function<void()>& errorCallBack);
    static void Logout() {}
};
