// The publishing dialog's saved titles in [SendInfoSaveTitle] SaveTitle of
// the application profile: the separator text ";,?." then each title in
// double quotes followed by the separator text; at most 20 kept.
#pragma once

#include <string>
#include <vector>

constexpr size_t kMaxSavedTitles = 20;

// The titles of a stored value, quotes and blanks removed, empty ones dropped.
// A separator inside quotes belongs to the title.
std::vector<std::string> ParseSavedTitles(const std::string& value);
// The title in front (an equal one moved there), at most 20 kept.
std::vector<std::string> AddSavedTitle(std::vector<std::string> titles, const std::string& title);
std::string FormatSavedTitles(const std::vector<std::string>& titles);

std::vector<std::string> LoadSavedTitles();
void StoreSavedTitles(const std::vector<std::string>& titles);
