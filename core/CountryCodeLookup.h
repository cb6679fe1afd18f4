#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// The player's country code, asked of an IP-geolocation service (whose reply
/// is a JSON object with a "geoplugin_countryCode" member) and kept in the
/// preferences "CountryCodeFetched" and "CountryCode". The service's address
/// is a setting, empty by default: without one nothing is ever sent.
class CountryCodeLookup {
public:
    struct Settings {
        /// https://..., or http:// to this machine only; empty: never ask.
        std::string url;
        /// For the whole exchange; a later reply counts as none.
        int timeoutMs = 10000;
    };
    /// What this run uses; set from the command line.
    static Settings Configured;
    static void ResetStatics() { Configured = Settings{}; }

    static constexpr std::string_view FetchedKey = "CountryCodeFetched";
    static constexpr std::string_view CodeKey = "CountryCode";

    /// The address to use, or none with the reason: https, or plain http to
    /// localhost, 127.x.x.x or [::1]; a host, no user part, fragment or blanks.
    static std::optional<std::string> CheckUrl(std::string_view url, std::string& error);

    /// The code of a reply: the member as a string of two ASCII letters once
    /// trimmed, upper-cased; none for anything else.
    static std::optional<std::string> ParseReply(std::string_view body);
    /// Stores the reply's code (and the fetched flag) and returns it; stores
    /// nothing and returns none when the reply has no usable code.
    static std::optional<std::string> ApplyReply(std::string_view body);

    /// The lookup run at start: without the fetched flag a request is sent (when an
    /// address is set) and `onCode` gets a stored code when the reply brings one;
    /// with it, the stored code is returned, and an empty stored code drops the
    /// flag so that the next start asks again. Returns the code known now ("" while none).
    static std::string GetCountryCode(std::function<void(const std::string& code)> onCode);
    /// Sends the request now; false (logged) when there is no address, it is
    /// refused, or no transport is there.
    static bool Request(std::function<void(const std::string& code)> onCode);
};
