#pragma once

/// Time limits of the events as the publisher's title data once gave them.
/// Nothing fills it in the local game; the type keeps the title data's shape.
struct EventTimeLimitData {};
