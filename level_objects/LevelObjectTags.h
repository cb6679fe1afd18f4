#pragma once

/// The tags and layers that level objects test on what touches them. They are
/// part of the contract with the scenes, which give their objects these exact names.
namespace LevelObjectTags {
/// Every collider of a car.
inline constexpr const char* Car = "car";
/// A chasing car's colliders.
inline constexpr const char* ChaseCar = "chasecar";
/// A train's colliders.
inline constexpr const char* Train = "train";
/// A moving scene object allowed to start objects.
inline constexpr const char* MoveTrigger = "movetrigger";
/// The death roller's spikes.
inline constexpr const char* Spikes = "spikes";
inline constexpr const char* CircleSaw = "circlesaw";
/// A loose car part.
inline constexpr const char* CarPart = "carpart";
inline constexpr const char* WreckingBall = "wreckingball";
/// The goal trigger.
inline constexpr const char* Goal = "goal";
/// The root object of a level; freed debris goes under it.
inline constexpr const char* Level = "level";
/// The layer freed debris is given.
inline constexpr const char* TrashLayer = "Trash";
/// The layer of a crushable surface; a wheel ray that hits it damages the tyre.
inline constexpr int CrushableLayer = 16;
}  // namespace LevelObjectTags
