#pragma once

#include <cstdint>

/// The tricks of the endless missions.
enum class challengeType : std::int32_t {
    frontFlip = 0,
    backFlip = 1,
    wheelie = 2,
    speed = 3,
    airtime = 4,
    doubleFlip = 5,
    tripleFlip = 6,
    stayGrounded = 7,
    distance = 8,
    holdAngle = 9,
    flameWheels = 10,
};

inline constexpr int ChallengeTypeCount = 11;

/// The tricks a combo challenge is drawn from.
enum class challengeCombos : std::int32_t { frontFlip = 0, backFlip = 1, holdAngle = 2, flameWheels = 3 };
