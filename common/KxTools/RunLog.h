// The run log Setting\runlog.dat: one line per entry with the local time,
// emptied once it has grown past 10 MiB. Background failures go here and are
// never shown.
#pragma once

#include <kxplat/Time.h>

#include <cstdint>
#include <string>

constexpr int64_t kRunLogLimit = 10485760;  // a file of exactly this size is kept

// Appends "yyyy-mm-dd hh:mm:ss\t<text>\r\n". Lines of concurrent callers,
// threads and modules alike, never interleave.
void WriteRunLog(const std::string& text);
// The clock of this module's run-log lines; by default the platform's local
// time. A library whose times follow another zone installs its own.
using RunLogClock = SYSTEMTIME (*)();
void SetRunLogClock(RunLogClock clock);
const std::string& GetRunLogPath();

// The error report line: module, source file, line number, description.
std::string FormatErrorReport(const char* module, const char* file, int line, const std::string& description);
void ReportError(const char* module, const char* file, int line, const std::string& description);
// The description of a file error.
std::string FormatFileError(const std::string& fileName, int cause, int osError);
