// The special-information list of a column: its index request goes out
// through a fresh column download window (30873), which shows it to the
// requester when it arrives.
#pragma once

#include <cstdint>
#include <string>

class CDlgDownloadAttachFile;

// Column and section name "[section] column" of Setting\InfoTree.ini.
void OpenSpecialInfoList(const std::string& column, const std::string& section, uint32_t requesterKey);
// The column download window it opened last, or null.
CDlgDownloadAttachFile* SpecialListDownloadWindow();
