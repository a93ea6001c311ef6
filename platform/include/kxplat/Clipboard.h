// The clipboard: text (GBK in memory, shared with other programs as Unicode
// text) and the program's own formats registered by name. Data goes in and
// out as global memory handles between OpenClipboard and CloseClipboard.
#pragma once

#include "kxplat/GdiObjects.h"
#include "kxplat/GlobalMemory.h"
#include "kxplat/Window.h"

#pragma GCC visibility push(default)

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT CF_HDROP = 15;

BOOL OpenClipboard(HWND owner);
// What was set since OpenClipboard reaches the clipboard here.
BOOL CloseClipboard();
BOOL EmptyClipboard();
// The clipboard takes the memory (freed by the layer); returns it, or null
// when the clipboard is not open or the format is unknown.
HGLOBAL SetClipboardData(UINT format, HGLOBAL memory);
// Memory the clipboard keeps until CloseClipboard; null when the format is absent.
HGLOBAL GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// CF_BITMAP: the clipboard keeps a copy of the picture (the caller keeps the
// bitmap); returns it, or null when the clipboard is not open.
HBITMAP SetClipboardBitmap(HBITMAP bitmap);
// A new bitmap (the caller deletes it) of the clipboard's picture, or null.
HBITMAP GetClipboardBitmap();
// The same name gives the same number (0xC000..0xFFFF); 0 for an empty name.
UINT RegisterClipboardFormat(LPCSTR name);

#pragma GCC visibility pop
