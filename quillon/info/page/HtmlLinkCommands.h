// The command language of the information windows' HTML links: an address
// of "&"-separated fields names a local page, a configured link, an outside
// web page, a tool-bar command or an information column.
#pragma once

#include <string>
#include <vector>

class CDlgKxInfoDataBrowse;

// The second field of a two-field link: pairs of hexadecimal characters
// become bytes (other characters count as 0), a single last character a
// byte of its own value.
std::string DecodeHexLinkField(const std::string& text);

// Runs the link; 1 when it was a command (taken), 0 when the view should
// navigate to it.
int RunHtmlLinkCommand(const std::string& address);

// Runs tool-bar command number n, then the second step on the same number.
void RunToolBarCommand(long number, const std::vector<std::string>& fields);

// The active page frame's current page becomes its active view.
void FocusCurrentPage();

// The address of the operator's web site for a path, with the user's login
// ("?yn=...&pn=..."); the password's digest goes only to an https site.
std::string OperatorSiteAddress(const std::string& path);
