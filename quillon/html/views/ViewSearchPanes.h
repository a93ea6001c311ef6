// The two panes of the data-search page: the index of what can be searched
// above, the content found below; both plain HTML views.
#pragma once

#include <KxHtmlView.h>

class CViewSearchIndex : public CKxHtmlView {
    DECLARE_DYNCREATE(CViewSearchIndex)
};

class CViewSearchContent : public CKxHtmlView {
    DECLARE_DYNCREATE(CViewSearchContent)
};
