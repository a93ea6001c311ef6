// Pinyin initials of stock names, from the table Setting\pyjc.dat: section X
// key X lists the characters whose pinyin begins with letter X. The keyboard
// wizard finds stocks by these initials.
#pragma once

#include <string>
#include <vector>

// Empties the table and reads Setting\pyjc.dat when it exists.
void LoadPinyinTable();
// The same from another file (tests and tools).
void LoadPinyinTableFrom(const std::string& path);
void ClearPinyinTable();

// Takes one character at text[position] (two bytes when both have the high
// bit set and both lie before length), advances position and consumed by its
// size and returns its letters; empty when the character is not in the table.
std::vector<std::string> GetPinyinOfChar(const char* text, size_t length, size_t& position, int& consumed);

// Fills the 16-byte field with up to four groups of four letters from the
// first length bytes of text (stock names: 16, other callers 8).
void MakePinyinInitials(const char* text, char out[16], size_t length);
