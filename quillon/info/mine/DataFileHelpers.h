// Small file and date helpers the information windows share.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// The local calendar date of the time as yyyymmdd; a part the conversion
// cannot give counts as 0.
int32_t TimeToYmd(time_t when);

// Replaces the file with the text's bytes; false when it cannot be written.
bool WriteTextFile(const std::string& text, const std::string& path);
