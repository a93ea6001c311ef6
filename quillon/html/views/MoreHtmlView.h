// The information HTML view: the engine's view under the information pages.
// Its document-complete step runs after that of the views derived from it;
// the information service's page presets come in there.
#pragma once

#include <kxplat/HtmlView.h>

class CMoreHtmlView : public CHtmlView {
    DECLARE_DYNCREATE(CMoreHtmlView)
public:
    void OnDocumentComplete(LPCSTR lpszURL) override;
};
