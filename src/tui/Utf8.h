// The forms hold their text in UTF-8, the encoding of the programs' names and
// lines on both systems; a screen cell holds one character. A byte that is no
// part of a well-formed UTF-8 character (a name in another encoding) counts as
// one character of its own and is shown as '?', so that no edit and no cut
// ever splits a character.
#pragma once
#include <string>

// One character a cell shows for each character of the text.
std::u32string CharactersOf(const std::string& text);
// The characters back in UTF-8.
std::string Utf8Of(const std::u32string& characters);
void AppendUtf8(std::string& out, char32_t ch);

// How many characters the text holds.
int CharacterCount(const std::string& text);
// The byte where character number `characters` starts (the text's size at or
// past its end).
size_t ByteOffsetOf(const std::string& text, int characters);

// True when the code is a character one can type into a text box (no control
// character, no surrogate half, nothing past Unicode).
bool IsTypedCharacter(int code);
