#include "engine/data/JsonFastReader.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

namespace {

using nlohmann::json;

constexpr int kMaxDepth = JsonFastReader::MaxDepth;

// Borrows the text without copying it, so the text must outlive the reader. The cursor only moves
// forward, which makes a reader good for one Document call.
class Reader {
public:
    explicit Reader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool Document(json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        // Anything but space after the first value is a failure, so "1 2" is refused.
        return p_ == end_;
    }

private:
    const char* p_;
    const char* end_;

    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Literal(std::string_view word) {
        // The length is compared first, so the view never reaches past end_.
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    bool Value(json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                // Depth counts open containers: a bare number sits at 0 and the inner list of
                // [[1]] at 2. Exactly kMaxDepth levels are accepted.
                return Object(out, depth + 1);
            case '[':
                return Array(out, depth + 1);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                // Set before the word is checked; on a mismatch the false result makes Read drop
                // the value.
                out = true;
                return Literal("true");
            case 'f':
                out = false;
                return Literal("false");
            case 'n':
                out = nullptr;
                return Literal("null");
            default:
                return Number(out);
        }
    }

    bool Object(json& out, int depth) {
        // Bounds the recursion, so deeply nested text cannot exhaust the call stack.
        if (depth > kMaxDepth) return false;
        ++p_;  // '{'
        out = json::object();
        json::object_t& members = *out.get_ptr<json::object_t*>();
        SkipSpace();
        // The empty object is handled apart because the loop demands a key. That also refuses a
        // trailing comma, as in {"a":1,}.
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        std::string key;
        for (;;) {
            if (p_ == end_ || *p_ != '"' || !String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            // A repeated key keeps its last value, as nlohmann's parser does.
            json& slot = members[key];
            slot = json();
            if (!Value(slot, depth)) return false;
            bool more = false;
            if (!AfterItem('}', more)) return false;
            if (!more) return true;
        }
    }

    bool Array(json& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++p_;  // '['
        out = json::array();
        json::array_t& items = *out.get_ptr<json::array_t*>();
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            // The element is made first and parsed in place, which saves a move. Nested values
            // grow their own lists, so the reference stays valid meanwhile. In [1,] the closing
            // bracket reaches Number, which refuses it.
            items.emplace_back();
            if (!Value(items.back(), depth)) return false;
            bool more = false;
            if (!AfterItem(']', more)) return false;
            if (!more) return true;
        }
    }

    /// After a member or an item: a comma (`more`, the next one's start reached) or the closing mark
    /// (consumed); false when neither follows.
    bool AfterItem(char close, bool& more) {
        SkipSpace();
        if (p_ == end_) return false;
        more = *p_ == ',';
        if (!more && *p_ != close) return false;
        ++p_;
        if (more) SkipSpace();
        return true;
    }

    /// The length of the well-formed UTF-8 sequence at p_ (its first byte above 127), 0 when it is not one:
    /// the ranges nlohmann's lexer accepts (no overlong forms, no surrogates, nothing past U+10FFFF).
    std::size_t Utf8Length() const {
        // Past the end this yields 0, which lies in no continuation range, so a sequence cut off
        // by the end of the text gives length 0 without reading beyond it.
        const auto at = [&](std::size_t i) {
            return p_ + i < end_ ? static_cast<unsigned char>(p_[i]) : static_cast<unsigned char>(0);
        };
        const auto in = [](unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; };
        // The first byte picks the length and the range of the second. For E2 82 AC, the euro
        // sign, E2 falls in E1 to EC and both others in 80 to BF, giving 3. A stray continuation
        // byte such as 80 matches no case and gives 0.
        const unsigned char c = at(0);
        if (in(c, 0xC2, 0xDF)) return in(at(1), 0x80, 0xBF) ? 2 : 0;
        if (c == 0xE0) return in(at(1), 0xA0, 0xBF) && in(at(2), 0x80, 0xBF) ? 3 : 0;
        if (in(c, 0xE1, 0xEC) || in(c, 0xEE, 0xEF)) return in(at(1), 0x80, 0xBF) && in(at(2), 0x80, 0xBF) ? 3 : 0;
        if (c == 0xED) return in(at(1), 0x80, 0x9F) && in(at(2), 0x80, 0xBF) ? 3 : 0;
        if (c == 0xF0) return in(at(1), 0x90, 0xBF) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
        if (in(c, 0xF1, 0xF3)) return in(at(1), 0x80, 0xBF) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
        if (c == 0xF4) return in(at(1), 0x80, 0x8F) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
        return 0;
    }

    /// Text with the short escapes, UTF-8 checked; a \u escape is left to nlohmann.
    bool String(std::string& out) {
        ++p_;  // '"'
        out.clear();
        for (;;) {
            // Plain characters are gathered as a run and appended together; an escape ends the run
            // and the next one starts after it.
            const char* run = p_;
            while (p_ != end_) {
                const auto c = static_cast<unsigned char>(*p_);
                // A raw control character also ends the run, and is then refused below because it
                // is neither a quote nor a backslash.
                if (c == '"' || c == '\\' || c < 0x20) break;
                if (c < 0x80) {
                    ++p_;
                    continue;
                }
                const std::size_t n = Utf8Length();
                if (n == 0) return false;
                p_ += n;
            }
            out.append(run, p_);
            if (p_ == end_) return false;
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            // The increment steps over the backslash, so text that ends right after it fails
            // before the switch reads a character.
            if (*p_ != '\\' || ++p_ == end_) return false;
            switch (*p_++) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                default:
                    return false;  // \u and faults
            }
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    /// JSON's number grammar; integers that fit are unsigned (or signed when negative), the rest doubles.
    bool Number(json& out) {
        // Kept so that from_chars converts the whole number, minus sign included, once the grammar
        // has been checked.
        const char* start = p_;
        bool negative = false;
        if (p_ != end_ && *p_ == '-') {
            negative = true;
            ++p_;
        }
        if (p_ == end_ || !Digit(*p_)) return false;
        // Nothing may follow a leading zero as a further digit: for "012" the number ends after 0,
        // and the caller then refuses the "1".
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        bool integer = true;
        if (p_ != end_ && *p_ == '.') {
            // A fraction or an exponent makes the number a double even when its value is whole, so
            // 1.0 and 1e2 are not stored as integers.
            integer = false;
            ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integer = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (integer) {
            if (negative) {
                std::int64_t v = 0;
                if (const auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_) {
                    out = v;
                    return true;
                }
            } else {
                std::uint64_t v = 0;
                // 18446744073709551615 still fits here; one more is out of range and falls through
                // to the double below.
                if (const auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_) {
                    out = v;
                    return true;
                }
            }
        }
        // Fractions, exponents and integers too large for 64 bits, as nlohmann keeps them.
        double d = 0;
        const auto r = std::from_chars(start, p_, d);
        // A number beyond the range of a double, such as 1e999, fails the read instead of becoming
        // infinity.
        if (r.ec != std::errc() || r.ptr != p_) return false;
        out = d;
        return true;
    }
};

}  // namespace

std::optional<nlohmann::json> JsonFastReader::Read(std::string_view text) {
    std::optional<json> out(std::in_place);
    Reader reader(text);
    // On failure the partly filled value is dropped, so a caller never gets half a document.
    if (!reader.Document(*out)) return std::nullopt;
    return out;
}

}  // namespace engine
