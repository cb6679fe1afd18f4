/*
 * Registers each listener wrapped in a guard that logs whatever it throws.
 */
#include "core/HubAction.h"

#include <exception>
#include <string>
#include <utility>

#include "core/MyLog.h"

engine::Subscription HubAction::Add(std::function<void()> listener) {
    return event_.Add([listener = std::move(listener)] {
        try {
            listener();
        } catch (const std::exception& e) {
            MyLog::GreenInfo(std::string("A main-menu listener failed: ") + e.what());
        } catch (...) {
            // Reached by thrown values not derived from std::exception, which offer no what()
            // text.
            MyLog::GreenInfo("A main-menu listener failed");
        }
    });
}
