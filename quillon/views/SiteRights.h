// Who may use the VIP commands: one policy, asked before each of them.
#pragma once

#include <functional>

// Every account holds the right unless a rule says otherwise.
bool IsSiteNameAvailable();
// Replaces the rule (null: every account); answers the previous one.
using SiteRightRule = std::function<bool()>;
SiteRightRule SetSiteRightRule(SiteRightRule rule);
