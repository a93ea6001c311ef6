// The clipboard's "HTML Format": a header of byte offsets, then the markup
// with the fragment between its two markers.
#pragma once

#include <kxplat/HtmlView.h>

#include <string>
#include <string_view>

inline constexpr HRESULT E_FAIL = HRESULT(0x80004005);

// The text written under "HTML Format" for the markup.
std::string BuildHtmlClipboardText(std::string_view html);
// Writes the markup as "HTML Format" and the text as CF_TEXT.
HRESULT PutHtmlOnClipboard(std::string_view html, std::string_view text);
