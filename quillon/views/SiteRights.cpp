/*
 * Keeps one replaceable rule in a function-local static; an empty rule grants the right, otherwise
 * its answer decides.
 */
#include "SiteRights.h"

#include <utility>

namespace {
SiteRightRule& CurrentSiteRightRule()
{
    static SiteRightRule rule;
    return rule;
}
}  // namespace

bool IsSiteNameAvailable()
{
    const SiteRightRule& rule = CurrentSiteRightRule();
    return !rule || rule();
}

SiteRightRule SetSiteRightRule(SiteRightRule rule)
{
    return std::exchange(CurrentSiteRightRule(), std::move(rule));
}
