// Opening a web address or a document with the desktop's handler.
//
// Only opening is done: a web address (http, https, ftp, mailto; "www." is
// taken as http) or an existing file or folder that is not a program. Other
// operations, other address schemes and program files are refused, so text
// that reaches here from a document or the network can never start a program.
#pragma once

#include <functional>
#include <string>

#include "kxplat/Window.h"

#pragma GCC visibility push(default)

// ShellExecute results: above 32 means success.
inline constexpr INT_PTR SE_ERR_FNF = 2;
inline constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
inline constexpr INT_PTR SE_ERR_NOASSOC = 31;

// operation: "open" (or null), "explore" for a folder. parameters are ignored
// (they only mean something to programs, which are not run).
INT_PTR ShellExecute(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, int showCmd);

// The desktop's handler receives the URL (UTF-8: an http... address or a
// file:// URL) and says whether it opened it. Programs that must not reach
// the desktop (tests) install their own; null restores the desktop's.
using KxDesktopOpenHandler = std::function<bool(const std::string& url)>;
KxDesktopOpenHandler KxSetDesktopOpenHandler(KxDesktopOpenHandler handler);

// Starts a program detached, the whole path (GBK, Windows form) being the
// program and no argument passed; no shell reads it. FALSE when it cannot
// be started. Tests install a starter of their own; null restores the real one.
BOOL KxStartProgram(const std::string& path);
using KxProgramStarter = std::function<bool(const std::string& path)>;
KxProgramStarter KxSetProgramStarter(KxProgramStarter starter);

// Whether the desktop names a default application for the MIME type that a
// file of the extension ("pdf", without the dot) has; nothing is run.
bool KxHasDefaultApplication(const std::string& extension);
// Tests answer for the desktop (the MIME type's name is given); null restores it.
using KxDefaultApplicationQuery = std::function<bool(const std::string& mimeType)>;
KxDefaultApplicationQuery KxSetDefaultApplicationQuery(KxDefaultApplicationQuery query);

#pragma GCC visibility pop
