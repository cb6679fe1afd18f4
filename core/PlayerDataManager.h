#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

/// The player's custom id and country code, for a scene that places it: on
/// its first frame it takes the custom id and runs the country-code lookup
/// (the profile runs the same lookup for itself). Nothing in the game reads
/// its results.
class PlayerDataManager : public engine::Behaviour {
public:
    /// Set on creation; a later one takes over.
    static PlayerDataManager* Instance;

    /// The country code the lookup found, "" while none.
    std::string Flag;
    std::string CustomID;

    /// The save store's custom id (the device's unique identifier while it
    /// holds none); an empty stored id is replaced by the device's identifier,
    /// stored at once (it writes the save file). "" without a save store.
    static std::string GetCusomID();
    /// The stored country code, or a request for one (CountryCodeLookup); a code the reply brings becomes Flag.
    void GetCountryCode();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
