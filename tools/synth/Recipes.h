#pragma once

#include <vector>

#include "tools/synth/Recipe.h"

namespace synth {

/// Interface, pickup, stinger and hazard effects.
std::vector<Recipe> EffectRecipes();
/// Engine, tyre and impact sounds of the cars.
std::vector<Recipe> CarRecipes();
/// Moving platforms and trains.
std::vector<Recipe> ObjectRecipes();
/// The menu track and the game tracks.
std::vector<Recipe> MusicRecipes();
/// Everything above, in a fixed order.
std::vector<Recipe> AllRecipes();

/// Shared by the recipe files.
namespace kit {
Samples ToneOf(Wave wave, float hz, float endHz, float seconds, Envelope envelope, float gain = 1.0f);
Samples NoiseOf(StateVariableFilter::Mode mode, float cutoff, float endCutoff, float q, float seconds,
                Envelope envelope, float gain, std::uint64_t seed);
/// A struck metal bar: a sine with inharmonic partials that die faster.
Samples Bell(float hz, float seconds, float gain = 1.0f);
/// Notes (MIDI numbers) one after another, each `every` seconds apart, each `length` long.
Samples Arpeggio(const std::vector<int>& notes, float every, float length, Wave wave, float decay, float gain = 1.0f);
/// Normalised to `peak`, with the first and last few milliseconds faded.
Rendered Finish(Samples s, float peak = 0.9f);
/// As Finish, for a loop: no fades (the loop is seamless already).
Rendered FinishLoop(Samples s, float peak = 0.8f);
}  // namespace kit

}  // namespace synth
