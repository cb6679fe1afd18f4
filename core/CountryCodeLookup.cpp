/*
 * Finds the player's country code, from the preferences if it was fetched before and otherwise by
 * an HTTP request. GetCountryCode decides between the two; Request checks the configured address
 * and hands it to the transport, whose callback passes the body to ApplyReply, which parses and
 * stores it. The fetched flag is written only with a valid code, so any failure leaves the lookup
 * to be tried again. Configured must be filled in before the first call, as an empty address ends
 * the request early.
 */
#include "core/CountryCodeLookup.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/IHttpTransport.h"
#include "core/MyLog.h"
#include "core/OptionsHelper.h"
#include "engine/io/PreferencesStore.h"
#include "engine/runtime/Log.h"

CountryCodeLookup::Settings CountryCodeLookup::Configured;

namespace {

constexpr std::string_view kMember = "geoplugin_countryCode";

// Compares text only and resolves no names. The 127 range needs exactly four numeric parts of 0 to
// 255, so a host name such as 127.example.com, which merely starts alike, is refused.
bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]") return true;
    if (!host.starts_with("127.")) return false;
    int parts = 0;
    std::size_t start = 0;
    // The <= matters for a trailing dot: in "127.0.0.1." start ends up equal to the size, the
    // empty part is seen and the host refused. Without that dot, start goes one past the size and
    // the loop ends.
    while (start <= host.size()) {
        const std::size_t dot = std::min(host.find('.', start), host.size());
        const std::string_view part = host.substr(start, dot - start);
        if (part.empty() || part.size() > 3) return false;
        int value = 0;
        for (const char c : part) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255) return false;
        ++parts;
        start = dot + 1;
    }
    return parts == 4;
}

}  // namespace

std::optional<std::string> CountryCodeLookup::CheckUrl(std::string_view url, std::string& error) {
    const std::size_t colon = url.find("://");
    // Without "://" the scheme is empty and refused below, so colon + 3 is only computed from a
    // real position.
    const std::string_view scheme = colon == std::string_view::npos ? "" : url.substr(0, colon);
    if (scheme != "http" && scheme != "https") {
        error = "the geolocation address must start with https:// (or http:// to this machine)";
        return std::nullopt;
    }
    const std::string_view rest = url.substr(colon + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?"));
    // Blanks and '#' are searched in everything after the scheme, path and query included, while
    // '@' is refused only in the host part.
    if (authority.empty() || authority.find('@') != std::string_view::npos ||
        rest.find_first_of("# \t\r\n") != std::string_view::npos) {
        error = "the geolocation address needs a host and no user part, fragment or blanks";
        return std::nullopt;
    }
    std::string_view host = authority;
    // An IPv6 host has colons of its own, so it is cut at the closing bracket, which is kept to
    // match "[::1]"; other hosts are cut at the first colon, which starts the port.
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            error = "the geolocation address has a broken IPv6 host";
            return std::nullopt;
        }
        host = authority.substr(0, close + 1);
    } else if (const std::size_t p = authority.find(':'); p != std::string_view::npos) {
        host = authority.substr(0, p);
    }
    if (host.empty()) {
        error = "the geolocation address has no host";
        return std::nullopt;
    }
    if (scheme == "http" && !IsLoopbackHost(host)) {
        error = "plain http is only for a service on this machine (localhost, 127.x.x.x); use https";
        return std::nullopt;
    }
    return std::string(url);
}

std::optional<std::string> CountryCodeLookup::ParseReply(std::string_view body) {
    // The false turns exceptions off: malformed text gives a discarded value, which is not an
    // object and leaves at the next test.
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_object()) return std::nullopt;
    const auto member = reply.find(kMember);
    if (member == reply.end() || !member->is_string()) return std::nullopt;
    // A view into reply, so trimming copies nothing; it is valid only as long as reply lives.
    std::string_view code = member->get_ref<const std::string&>();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!code.empty() && blank(code.front())) code.remove_prefix(1);
    while (!code.empty() && blank(code.back())) code.remove_suffix(1);
    // Checked after trimming: " fi\n" passes and becomes "FI", while "FIN" or an empty string is
    // refused.
    if (code.size() != 2) return std::nullopt;
    std::string upper;
    for (const char c : code) {
        // ASCII only: isalpha would take letters of the current locale.
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter) return std::nullopt;
        upper += static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    }
    return upper;
}

std::optional<std::string> CountryCodeLookup::ApplyReply(std::string_view body) {
    std::optional<std::string> code = ParseReply(body);
    if (!code) {
        engine::Log::Warning("The geolocation reply has no country code; it is asked again at the next start");
        return std::nullopt;
    }
    OptionsHelper::SetInt(FetchedKey, 1);
    OptionsHelper::SetString(CodeKey, *code);
    return code;
}

std::string CountryCodeLookup::GetCountryCode(std::function<void(const std::string& code)> onCode) {
    engine::PreferencesStore& preferences = engine::PreferencesStore::Current();
    // The flag decides, not the code. With it set, onCode is never called and the caller must use
    // the returned value; without it, the return is empty and the code can come only through
    // onCode.
    if (!preferences.HasKey(FetchedKey)) {
        Request(std::move(onCode));
        return "";
    }
    std::string code = OptionsHelper::GetString(CodeKey, "");
    // A flag with no code behind it would otherwise block every later request.
    if (code.empty()) preferences.DeleteKey(FetchedKey);
    return code;
}

bool CountryCodeLookup::Request(std::function<void(const std::string& code)> onCode) {
    if (Configured.url.empty()) {
        MyLog::Info("No geolocation address is set: the country code is not asked");
        return false;
    }
    std::string error;
    const std::optional<std::string> url = CheckUrl(Configured.url, error);
    if (!url) {
        engine::Log::Error("The country code is not asked: " + error);
        return false;
    }
    IHttpTransport* transport = IHttpTransport::Instance;
    if (!transport) {
        engine::Log::Warning("The country code is not asked: no host-services object sends requests");
        return false;
    }
    // The callback owns onCode by move, because the reply may arrive after this function has
    // returned. Whatever onCode captures must live that long too.
    transport->HttpGet(*url, Configured.timeoutMs, [onCode = std::move(onCode)](bool ok, const std::string& reply) {
        // A failed request stores nothing: the next start asks again.
        if (!ok) return;
        // The code is stored even when onCode is empty; the test only guards the call. True from
        // Request means the request was handed over, not that a code came.
        if (const std::optional<std::string> code = ApplyReply(reply); code && onCode) onCode(*code);
    });
    return true;
}
