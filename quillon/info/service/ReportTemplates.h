// The page fragments of the research-report pages (Setting\Style_HTML.dat)
// and the text helpers that fill them.
#pragma once

#include <string>
#include <vector>

// The text between the tag and the next "[END]" of the template file; empty
// when the file cannot be read, the tag is missing or no "[END]" follows it.
// An empty file name is Setting\Style_HTML.dat.
std::string GetHtmlTemplate(const std::string& tag, const std::string& fileName = std::string());

// Cuts the text at every separator (a trailing one is implied); the number
// of items, 0 when the text holds no separator or is no longer than it.
int SplitByText(const std::string& text, const std::string& separator, std::vector<std::string>& items);

// Every occurrence of a non-empty placeholder replaced by the value.
std::string ReplaceIfPresent(const std::string& text, const std::string& placeholder, const std::string& value);
