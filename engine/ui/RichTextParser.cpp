/*
 * Turns marked-up UTF-8 text into a flat list of characters, each carrying its own colour, size,
 * bold and italic state. Parse walks the text once, asking ReadTag at each '<' and ClosedLater
 * whether an opening tag has its end. Accepted tags change the nesting state and vanish from the
 * output; anything else is shown as written. Colour and size keep stacks of values, while bold and
 * italic need only a depth.
 */
#include "engine/ui/RichTextParser.h"

#include <array>
#include <charconv>

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

enum class TagKind { Color, Size, Bold, Italic };

struct NamedColor {
    std::string_view name;
    std::uint32_t rgba;
};

constexpr NamedColor kNames[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},    {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},
    {"grey", 0x808080ff},    {"gray", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},      {"olive", 0x808000ff},
    {"orange", 0xffa500ff},  {"purple", 0x800080ff},   {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},    {"white", 0xffffffff},    {"yellow", 0xffff00ff},
};

// Returns -1 for a character that is no hex digit, which ParseColor takes as a failed colour.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Unquote(std::string_view v) {
    // Both ends must carry the same quote mark, and the length test keeps a lone quote from
    // matching itself.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

struct Tag {
    TagKind kind;
    bool closing;
    std::size_t length;  ///< bytes of the whole tag
    Color32 color;
    int size = 0;
};

/// Reads a tag starting at text[i] == '<'; false when it is not one we know.
bool ReadTag(std::string_view text, std::size_t i, Tag& tag) {
    // The tag ends at the first '>', whatever lies between. In "a < b <i>" the first '<' gives the
    // body " b <i", which is no tag, so it stays text and the real one is found later.
    const std::size_t end = text.find('>', i);
    if (end == std::string_view::npos) return false;
    std::string_view body = text.substr(i + 1, end - i - 1);
    tag.length = end - i + 1;
    tag.closing = !body.empty() && body.front() == '/';
    if (tag.closing) {
        body.remove_prefix(1);
        // Tag names are matched exactly, so capitals or spaces inside the brackets make it plain
        // text.
        if (body == "color")
            tag.kind = TagKind::Color;
        else if (body == "size")
            tag.kind = TagKind::Size;
        else if (body == "b")
            tag.kind = TagKind::Bold;
        else if (body == "i")
            tag.kind = TagKind::Italic;
        else
            return false;
        return true;
    }
    if (body == "b") {
        tag.kind = TagKind::Bold;
        return true;
    }
    if (body == "i") {
        tag.kind = TagKind::Italic;
        return true;
    }
    const std::size_t eq = body.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = Unquote(body.substr(eq + 1));
    if (name == "color") {
        tag.kind = TagKind::Color;
        return RichTextParser::ParseColor(value, tag.color);
    }
    if (name == "size") {
        tag.kind = TagKind::Size;
        int n = 0;
        const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
        // The whole value must be a number from 1 to 1000. "12px" stops at the p and is refused,
        // and so is a number too large for an int.
        if (r.ec != std::errc() || r.ptr != value.data() + value.size() || n <= 0 || n > 1000) return false;
        tag.size = n;
        return true;
    }
    return false;
}

/// True when a closing tag of this kind follows before the open ones of its kind are used up.
bool ClosedLater(std::string_view text, std::size_t from, TagKind kind) {
    // Counts tags of the same kind opened after the one in question, since each takes a closing
    // tag first. In "<b>a<b>c</b>" the only closing tag belongs to the inner <b>, so the outer one
    // finds none and is shown literally.
    int depth = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        Tag t{};
        // The kind is read only after ReadTag succeeds, because a failed read can leave the tag
        // partly filled.
        if (!ReadTag(text, i, t) || t.kind != kind) continue;
        if (!t.closing) {
            ++depth;
        } else if (depth == 0) {
            return true;
        } else {
            --depth;
        }
        // Skips the rest of the tag; the loop's own increment supplies the last byte.
        i += t.length - 1;
    }
    return false;
}

}  // namespace

// Takes # with 3, 4, 6 or 8 hex digits, or a lower-case name from the table. On failure out is
// left untouched.
bool RichTextParser::ParseColor(std::string_view v, Color32& out) {
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        int d[8];
        if (v.size() != 3 && v.size() != 4 && v.size() != 6 && v.size() != 8) return false;
        for (std::size_t k = 0; k < v.size(); ++k) {
            d[k] = Hex(v[k]);
            if (d[k] < 0) return false;
        }
        auto b = [](int hi, int lo) { return static_cast<std::uint8_t>(hi * 16 + lo); };
        if (v.size() <= 4) {
            // Short forms double each digit: #f80 gives 255, 136, 0. Without an alpha digit the
            // colour is opaque.
            out = {b(d[0], d[0]), b(d[1], d[1]), b(d[2], d[2]), v.size() == 4 ? b(d[3], d[3]) : std::uint8_t{255}};
        } else {
            out = {b(d[0], d[1]), b(d[2], d[3]), b(d[4], d[5]), v.size() == 8 ? b(d[6], d[7]) : std::uint8_t{255}};
        }
        return true;
    }
    for (const NamedColor& n : kNames) {
        if (n.name == v) {
            // The table packs red in the highest byte and alpha in the lowest; each cast keeps the
            // low eight bits after the shift.
            out = {static_cast<std::uint8_t>(n.rgba >> 24), static_cast<std::uint8_t>(n.rgba >> 16),
                   static_cast<std::uint8_t>(n.rgba >> 8), static_cast<std::uint8_t>(n.rgba)};
            return true;
        }
    }
    return false;
}

// Replaces whatever out held. With richText off, tags are not looked for and every character comes
// through unstyled.
void RichTextParser::Parse(std::string_view text, bool richText, std::vector<StyledChar>& out) {
    out.clear();
    // Nesting past this depth is shown literally rather than tracked.
    constexpr int kDepth = 16;
    std::array<Color32, kDepth> colors{};
    std::array<int, kDepth> sizes{};
    int colorDepth = 0, sizeDepth = 0, boldDepth = 0, italicDepth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            Tag tag{};
            if (ReadTag(text, i, tag)) {
                // Stays false for a tag that has no effect, which then falls through and is output
                // character by character.
                bool used = false;
                if (tag.closing) {
                    switch (tag.kind) {
                        case TagKind::Color:
                            // A closing tag with nothing open is not used up and shows as text;
                            // the comma expression lowers the depth only when there is one to
                            // lower.
                            used = colorDepth > 0 && (--colorDepth, true);
                            break;
                        case TagKind::Size:
                            used = sizeDepth > 0 && (--sizeDepth, true);
                            break;
                        case TagKind::Bold:
                            used = boldDepth > 0 && (--boldDepth, true);
                            break;
                        case TagKind::Italic:
                            used = italicDepth > 0 && (--italicDepth, true);
                            break;
                    }
                } else if (ClosedLater(text, i + tag.length, tag.kind)) {
                    switch (tag.kind) {
                        case TagKind::Color:
                            if (colorDepth < kDepth) {
                                // Pushing keeps the outer colour below, so closing the inner tag
                                // brings it back: in "<color=red>a<color=blue>b</color>c</color>"
                                // the c is red again.
                                colors[static_cast<std::size_t>(colorDepth++)] = tag.color;
                                used = true;
                            }
                            break;
                        case TagKind::Size:
                            if (sizeDepth < kDepth) {
                                sizes[static_cast<std::size_t>(sizeDepth++)] = tag.size;
                                used = true;
                            }
                            break;
                        case TagKind::Bold:
                            used = boldDepth < kDepth && (++boldDepth, true);
                            break;
                        case TagKind::Italic:
                            used = italicDepth < kDepth && (++italicDepth, true);
                            break;
                    }
                }
                if (used) {
                    i += tag.length;
                    continue;
                }
            }
        }
        StyledChar c;
        // Decodes one whole character and moves i past it, so multi-byte characters give a single
        // entry. A refused '<' also goes through here, and its remaining text follows in later
        // rounds.
        c.code = Utf8::Next(text, i);
        if (colorDepth > 0) {
            c.colored = true;
            // The innermost open tag decides. With none open, the colour and size keep
            // StyledChar's defaults.
            c.color = colors[static_cast<std::size_t>(colorDepth - 1)];
        }
        if (sizeDepth > 0) c.size = sizes[static_cast<std::size_t>(sizeDepth - 1)];
        c.bold = boldDepth > 0;
        c.italic = italicDepth > 0;
        out.push_back(c);
    }
}

}  // namespace engine
