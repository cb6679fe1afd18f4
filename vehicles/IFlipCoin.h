#pragma once

/// A coin that a car's flip reward launches from outside: it plays its
/// collection without being driven through.
class IFlipCoin {
public:
    virtual void TriggerFromOutside() = 0;

protected:
    ~IFlipCoin() = default;
};
