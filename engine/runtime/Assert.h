#pragma once

/// Engine invariants, checked in debug builds (NDEBUG not defined) and
/// compiled out otherwise. A broken invariant is a bug in the engine or in
/// how it is used, never bad data: it names itself and aborts, so a sanitizer
/// run stops where the state first went wrong.
#ifdef NDEBUG
// Unevaluated, so that values only asserted on raise no unused warnings.
#define SIDESTUNT_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#else
#define SIDESTUNT_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::engine::AssertFailed(#condition, (message), __FILE__, __LINE__))
#endif

namespace engine {

/// Reports a broken invariant on stderr and aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace engine
