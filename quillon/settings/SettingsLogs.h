// The small files kept beside the display settings: the program's error log
// error.dat and the former security names of Setting\oldname.ini.
#pragma once

#include <string>

// The full path of Setting\windowstyle.ini.
std::string GetWindowStyleFile();

// Appends "***ddhhmmss***", the data and the four characters \r\n (a literal
// backslash text, as the log has always been written) to error.dat in the
// program folder. Nothing for a length below 1.
void WriteErrorLog(const char* data, int length);

// Rebuilds the former-names market 0xF000 from Setting\oldname.ini when the
// file changed (always with force). 0 when the file or the market is missing
// or the file lists no codes.
int LoadFormerNames(bool force);

// The market type and name of the former-names list.
constexpr uint16_t kFormerNamesMarket = 0xF000;
constexpr uint16_t kFormerNamesSubMarket = 0xF001;
// The records one list holds at most; the rest are dropped.
constexpr int kMaxFormerNames = 65535;
