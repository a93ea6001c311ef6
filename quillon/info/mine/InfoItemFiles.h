// The small files of the information windows: per-column read marks, the
// per-item temporary folders, the cached item contents and grade prompt in
// html\, favourites lists, saved items and received attachments.
#pragma once

#include <InfoRecords.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr const char* kRecentFavoritesFile = "最近收藏.fav";

// "<program>Temp\<name>\<number>\", created; "" for a number not positive or
// an empty name. The name becomes one safe path component.
std::string GetItemTempFolder(int32_t number, const std::string& name);

using ReadMarkMap = std::map<std::string, int32_t>;
// Reads "<service>.dat" of the folder (the information user's when empty)
// without creating it; the number of marks, or -1.
int LoadReadMarks(ReadMarkMap& marks, int32_t serviceNumber, const std::string& folderName);
// 1 when the key is or was made a read mark, 0 for an empty key or a file
// that cannot be written, -1 without a folder.
int AddReadMark(const std::string& key, int32_t serviceNumber, const std::string& folderName);

// Writes an item content to the next "html\%d.htm" (".mht") of the run;
// the file's path, or "" when it could not be written.
std::string WriteContentCacheFile(const std::string& text, bool mht);
// The counter the next content file takes (tests reset it as a new run).
int32_t NextContentFileNumber();
void ResetContentFileCounter();

// The body of the grade prompt from Setting\Send_UpdateGrade.ini, which is
// created holding the link template when it cannot be read.
std::string ReadGradePromptText();
// Writes html\UpdateGradeTip.htm; its path, or "" when it cannot be written.
std::string WriteGradePromptPage();

// The attachment written under a fresh name ("attach..." in the temporary
// folder, never executable) with the extension of the name's base; opened
// with the desktop only for document types. The path, or "".
std::string OpenDataAsTempFile(const void* data, size_t length, const std::string& fileName, bool open = true);
// Whether a received file of that name may be opened at all.
bool IsOpenableAttachment(const std::string& fileName);

// Favourites.
std::string RecentFavoritesPath();
// Whether "清空数据" may rewrite or delete the file: a .fav under InfoData\.
bool IsClearableFavoritesFile(const std::string& path);
// Creates the file anew with the records; false when it cannot be created.
bool RewriteFavoritesFile(const std::string& path, const std::vector<const InfoMarkRecord*>& records);

// Saving an item: the title with / \ : * ? " < > | made "-", and the chosen
// path with ".htm" (browser state) or ".txt" appended.
std::string MakeValidFileName(const std::string& title);
std::string SavedItemPath(const std::string& chosen, bool browserState);
bool WriteWholeFile(const std::string& path, const std::string& bytes);
