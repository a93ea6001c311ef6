// Fetches one document over HTTP with a plain GET: as text, to a file, with
// progress to a window ("QUOR Comm Data", wParam 144, lParam {total,
// received}). Callable from any thread; keeps nothing between calls.
#pragma once

#include <kxplat/Types.h>

#include <string>

// An address of the form "URL: http://..." is accepted. Redirections are not
// followed; an answer without Content-Length, or one longer than 64 MiB,
// gives nothing. Failures give an empty text; keepText off gives "1".
std::string GetFromWeb(const std::string& address, const std::string& fileName, int showMessages, HWND progressWindow,
                       int keepText);
