#include "ViewSearchPanes.h"

IMPLEMENT_DYNCREATE(CViewSearchIndex, CKxHtmlView)
IMPLEMENT_DYNCREATE(CViewSearchContent, CKxHtmlView)
