// Which region kind the chart view makes for a chart page type, for those
// that check the view's factories are all registered.
#pragma once

#include "KxView.h"

// False for a page type the view shows no region for.
bool CutKindOfPageType(int pageType, CutKind* kind);
