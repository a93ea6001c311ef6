// How an information text is told apart from a page, and how plain text is
// put into one without losing its lines.
#pragma once

#include <string>
#include <string_view>

// Starts with "<p" / "<P" and is at least 4 bytes long.
bool IsHtmlContent(std::string_view content);
std::string EscapeHtmlText(std::string_view text);
// Plain text as page markup: escaped, each line break ("\r\n", "\n" or "\r")
// a break of the page.
std::string PlainTextAsHtml(std::string_view text);
