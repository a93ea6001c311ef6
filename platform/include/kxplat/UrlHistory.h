// The addresses the HTML views visited, kept per user in
// $XDG_CONFIG_HOME/quillon/urlhistory.txt, one entry per address. An entry
// expires 20 days after its last visit. Values of the query items "password"
// and "pn" never reach the file.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

struct KxUrlHistoryEntry {
    std::string url;
    std::string title;
    time_t lastVisited = 0;
    time_t lastUpdated = 0;
    time_t expires = 0;
};

// Records a visit now (http, https and file addresses only).
void KxAddUrlHistory(const std::string& url, const std::string& title);
// The entries that have not expired, in the file's order.
std::vector<KxUrlHistoryEntry> KxReadUrlHistory();
void KxClearUrlHistory();
// The address with the values of "password" and "pn" query items as "***".
std::string KxMaskUrlSecrets(const std::string& url);

#pragma GCC visibility pop
