#pragma once

/// The physics layers the game's code tests by number. They are part of the
/// contract with the scenes, whose objects carry them.
struct GameLayers {
    /// Every car: the spawn puts a whole car on it.
    static constexpr int Car = 10;
    /// Surfaces a wheel counts as a moving platform: 12, 15, 16 and 17.
    static constexpr int Platform = 12;
    /// A wheel on it is on sand.
    static constexpr int Sand = 13;
    /// Tyres torn off a dead car.
    static constexpr int SeveredTyre = 14;
    /// A wheel pushes the body of what it stands on back (and counts it as a platform).
    static constexpr int Pushable = 15;
    /// A crushable prop the wheels dent (and a platform).
    static constexpr int Crushable = 16;
    /// A surface the roof may touch without counting (and a platform).
    static constexpr int RoofIgnored = 17;
    /// "Trash": freed debris that cars drive through.
    static constexpr int Trash = 18;
    /// The camera zones' triggers: they look for the player's car alone, so they meet only cars.
    static constexpr int CameraZone = 19;
    /// The sky domes: nothing collides with them, and a picture taken without
    /// the sky leaves them out as it leaves out the background.
    static constexpr int Backdrop = 25;
};
