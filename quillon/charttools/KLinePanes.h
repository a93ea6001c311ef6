// The K-line panes of a chart page, in the order of its object list; the
// panes of a K-line analysis region count in their region's place.
#pragma once

#include <vector>

class CDrawTechKLine;
class CKxView;

std::vector<CDrawTechKLine*> CollectKLinePanes(CKxView& page);
