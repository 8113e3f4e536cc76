/*
 * Converts between UTF-8 bytes and characters, and between character positions and byte offsets.
 * CharactersOf, CharacterCount and ByteOffsetOf all step through the text with CharacterLength and
 * move one byte on where it returns 0; they must keep stepping alike, or positions counted by one
 * would miss in another.
 */
#include "tui/Utf8.h"

#include <cstdint>

namespace {

// The length of the well-formed character that starts at `at`, 0 when the
// byte starts none (a lone byte then stands for itself).
size_t CharacterLength(const std::string& text, size_t at, char32_t& ch) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ch = lead;
        return 1;
    }
    size_t length = 0;
    char32_t value = 0, least = 0;
    // C0 and C1 could only start overlong forms, and leads above F4 only codes past Unicode, so
    // both are refused.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07u, least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3Fu);
    }
    // The least value refuses overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    ch = value;
    return length;
}

}  // namespace

std::u32string CharactersOf(const std::string& text) {
    std::u32string out;
    for (size_t at = 0; at < text.size();) {
        char32_t ch = U'?';
        const size_t length = CharacterLength(text, at, ch);
        // The original byte is lost here, so Utf8Of does not restore malformed text.
        out += length == 0 ? U'?' : ch;
        at += length == 0 ? 1 : length;
    }
    return out;
}

// The code is not checked here; EditText passes only what IsTypedCharacter accepts. For example,
// 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t ch) {
    const auto c = static_cast<uint32_t>(ch);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8Of(const std::u32string& characters) {
    std::string out;
    for (char32_t ch : characters) AppendUtf8(out, ch);
    return out;
}

int CharacterCount(const std::string& text) {
    int n = 0;
    for (size_t at = 0; at < text.size(); ++n) {
        char32_t ch = 0;
        const size_t length = CharacterLength(text, at, ch);
        at += length == 0 ? 1 : length;
    }
    return n;
}

size_t ByteOffsetOf(const std::string& text, int characters) {
    size_t at = 0;
    // A negative count walks to the end of the text.
    for (int n = 0; at < text.size() && (characters < 0 || n < characters); ++n) {
        char32_t ch = 0;
        const size_t length = CharacterLength(text, at, ch);
        at += length == 0 ? 1 : length;
    }
    return at;
}

bool IsTypedCharacter(int code) {
    if (code >= 32 && code < 127) return true;
    // Starting at 0xA0 leaves out the control codes from 0x80 on, and the upper limit keeps out
    // the arrow and function keys, whose codes start at 0x110001.
    return code >= 0xA0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}
