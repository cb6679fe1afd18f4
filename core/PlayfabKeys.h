/*
 * Gathers string constants whose text equals their identifiers in a nested class that serves
 * purely as a scope; there is no state and no code to run.
 */
#pragma once

#include <string_view>

/// Key names of the publisher's title data, kept from the online layer.
class PlayfabKeys {
public:
    class TitleDataKeys {
    public:
        // A constexpr static member is implicitly inline, so several sources can include this
        // header without a separate definition.
        static constexpr std::string_view TitleDataVersion = "TitleDataVersion";
        static constexpr std::string_view VersionRequirements = "VersionRequirements";
        static constexpr std::string_view MetaData = "MetaData";
        static constexpr std::string_view ItemPrices = "ItemPrices";
        static constexpr std::string_view SecondaryItemPrices = "SecondaryItemPrices";
        static constexpr std::string_view LevelRewards = "LevelRewards";
        static constexpr std::string_view DefaultOwnedItems = "DefaultOwnedItems";
        static constexpr std::string_view EventTimeLimits = "EventTimeLimits";
        static constexpr std::string_view TestDriveCars = "TestDriveCars";
    };
};
