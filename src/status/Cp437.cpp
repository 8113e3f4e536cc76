// Code page 437, the DOS character set the host's text fields are written in.
#include <array>

#include "status/Reports.h"

namespace {

// Characters 1 to 31 and 127 are the code page's pictures, not controls.
constexpr std::array<const char*, 32> kLow = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};

// Bytes 128 to 255 in order: byte 130 stands at index 2, "é". The last entry is an escape because
// a no-break space would look like a plain blank here.
constexpr std::array<const char*, 128> kHigh = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",  //
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",  //
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",  //
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",  //
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",  //
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",  //
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",  //
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00a0",
};

}  // namespace

// A character takes up to three bytes in UTF-8, so the result can be longer than the input. Byte 0
// becomes a blank.
std::string Cp437ToUtf8(const std::string& dosText) {
    std::string out;
    for (const char c : dosText) {
        // Where char is signed, byte 130 would compare as -126, pass the test for below 32 and
        // index before the start of kLow.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32)
            out += kLow[byte];
        else if (byte == 127)
            out += "⌂";
        else if (byte >= 128)
            out += kHigh[byte - 128];
        else
            out += c;
    }
    return out;
}
