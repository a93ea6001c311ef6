// A chart page for tests: a layer window carrying the chart page interface
// with the window side page views give it (coordinates one to one, redraws
// grown by 4 and clipped, data and key dispatch to the registered objects).
// It records what it was asked to redraw.
#pragma once

#include <KxView.h>

#include <kxplat/Window.h>

#include <vector>

class CKxDrawObj;

namespace kxtest {

class ChartTestPage : public CWnd, public CKxView {
public:
    // A visible popup window of the size given.
    ChartTestPage(int width, int height);
    ~ChartTestPage() override;

    CWnd* GetWnd() override { return this; }
    void GetClientArea(RECT* out) override;
    void RedrawObject(CKxBase* object) override;
    void MoveMainObject(RECT rect, int mode) override;

    // The page's data and keys as the page views hand them on.
    void DeliverCommData(const CommNotify* notify);
    int DeliverKey(UINT key, UINT repeat, UINT flags);

    // Objects painted after the main object (titles, splitters, regions' parts).
    std::vector<CKxDrawObj*> extraDrawn;
    // Every device rectangle invalidated; an empty one for the whole page.
    std::vector<CRect> redrawn;

protected:
    void OnPaint() override;
};

}  // namespace kxtest
