// Text, path and file-name helpers. Text is GBK: every walk steps over
// double-byte characters, so a trail byte is never taken for ASCII.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// First occurrence of needle that starts on a character boundary at or after
// from (which must be one), or npos.
size_t FindText(std::string_view text, std::string_view needle, size_t from = 0);

// Without trailing, then leading white space.
std::string TrimBlanks(std::string_view text);

// Every piece before an occurrence of the separator, then the rest after the
// last one, even when empty; an empty text gives one empty part.
int SplitString(std::string_view text, std::string_view separator, std::vector<std::string>& parts);

// Cuts the file-name part of the path at its first character out of
// / \ : * ? " < > | (the rest of the name goes with it); keeps drive, folder
// and extension. Returns 1.
int SanitizeFileName(std::string& path);

// Whether a name the user or a file gave may become one file name: no
// character that SanitizeFileName would cut, no control character, not
// "..", not empty.
bool IsSafeFileName(std::string_view name);

// A name that is empty or holds a path character becomes "临时.tmp"; when a
// file of that name exists (relative to the current folder), "base1.ext",
// "base2.ext" ... are tried until one does not.
std::string MakeUniqueFileName(const std::string& name);

// The program folder with a trailing "\", computed on first use.
void InitAppPath();
const std::string& GetAppPath();
// Points the program folder elsewhere before first use (tests and tools run
// from a scratch folder); later calls of GetAppPath return it.
void InitAppPath(std::string_view folder);

// A NUL-padded text field of a record as a string: up to its first NUL, never
// past its width.
template <size_t N>
std::string RecordText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// Fills a fixed text field of a record: the text's bytes, cut at the field's
// width, NUL-padded (a text of the full width has no NUL, as stored).
template <size_t N>
void SetRecordText(char (&field)[N], std::string_view text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N ? text.size() : N);
}
