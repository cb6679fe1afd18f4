#pragma once

/// The level's test-drive offer, as the in-game screen accepts it (filled by
/// the test drive while it lives).
class ITestDriveOffer {
public:
    static inline ITestDriveOffer* Instance = nullptr;

    virtual ~ITestDriveOffer() = default;
    /// The offer's advert was watched to the end.
    virtual void OnAdWatched() = 0;
};
