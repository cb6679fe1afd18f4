#pragma once

/// The endless run's lives as the level controller reaches them: it hands
/// over where the player car died, which the next new life starts from.
class IEndlessLives {
public:
    /// The endless new-life manager, or none.
    static inline IEndlessLives* Instance = nullptr;

    /// The player car died at `x`.
    virtual void SetDeathX(float x) = 0;

protected:
    ~IEndlessLives() = default;
};
