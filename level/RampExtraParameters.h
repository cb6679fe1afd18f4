/*
 * Holds plain settings for the arrows and coins along a ramp, with each struct describing its
 * fields by name so that data can fill them. Both features start switched off. RampCreator carries
 * the outer struct as Extras, and its Limits table reaches the counts and distances by dotted
 * names such as Extras.Coins.NumberOfCoins.
 */
#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Fields.h"

// The values index RampData::ArrowTemplates directly, so their order has to match that list.
enum class RampArrowType { Bulb = 0, CityNeon = 1 };

/// Direction arrows beside a ramp's left kerb.
struct RampArrowParameters {
    // Renaming NumberOfArrows or DistanceBetweenArrows here also means changing its dotted name in
    // RampCreator::Limits.
    static void Describe(engine::Fields<RampArrowParameters>& f) {
        f("CreateArrows", &RampArrowParameters::CreateArrows);
        f("ReverseArrowDirection", &RampArrowParameters::ReverseArrowDirection);
        f("StartPosition01", &RampArrowParameters::StartPosition01);
        f("NumberOfArrows", &RampArrowParameters::NumberOfArrows);
        f("DistanceBetweenArrows", &RampArrowParameters::DistanceBetweenArrows);
        f("Offset", &RampArrowParameters::Offset);
        f("Type", &RampArrowParameters::Type);
    }
    bool CreateArrows = false;
    bool ReverseArrowDirection = false;
    float StartPosition01 = 0;
    int NumberOfArrows = 3;
    float DistanceBetweenArrows = 10;
    /// x: extra sideways distance, y: extra height.
    engine::Vector2 Offset;
    RampArrowType Type = RampArrowType::Bulb;
};

/// Coins above a ramp's deck.
struct RampCoinParameters {
    static void Describe(engine::Fields<RampCoinParameters>& f) {
        f("AddCoins", &RampCoinParameters::AddCoins);
        f("StartPosition01", &RampCoinParameters::StartPosition01);
        f("NumberOfCoins", &RampCoinParameters::NumberOfCoins);
        f("DistanceBetweenCoins", &RampCoinParameters::DistanceBetweenCoins);
        f("OffsetY", &RampCoinParameters::OffsetY);
    }
    bool AddCoins = false;
    float StartPosition01 = 0;
    int NumberOfCoins = 6;
    // Limits accepts 0 to 1e4 here, so code that uses the spacing has to cope with zero.
    float DistanceBetweenCoins = 8;
    float OffsetY = 0;
};

struct RampExtraParameters {
    static void Describe(engine::Fields<RampExtraParameters>& f) {
        f("Arrows", &RampExtraParameters::Arrows);
        f("Coins", &RampExtraParameters::Coins);
    }
    RampArrowParameters Arrows;
    RampCoinParameters Coins;
};
