/*
 * Runs a window as a chart page: redraw requests become recorded and invalidated device
 * rectangles, and painting, data and keys go on to the page's objects. An object in state 0 is
 * neither redrawn on request, painted nor given keys, but data still reaches it. The constructor
 * sets the view rectangle from the client area before the page is used.
 */
#include "ChartTestPage.h"

#include <ChartDC.h>
#include <KxDrawObj.h>

namespace kxtest {

namespace {
constexpr int kRedrawMargin = 4;
}

ChartTestPage::ChartTestPage(int width, int height)
{
    CreateEx(0, nullptr, "chart", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND(), 0);
    CRect client;
    CWnd::GetClientRect(&client);
    SetViewRect(client);
    // Drops what was recorded during set-up, so a test starts with an empty list.
    redrawn.clear();
}

ChartTestPage::~ChartTestPage()
{
    RemoveAllObjects();
    DestroyWindow();
}

void ChartTestPage::GetClientArea(RECT* out)
{
    CWnd::GetClientRect(out);
}

void ChartTestPage::RedrawObject(CKxBase* object)
{
    if (!m_hWnd || !IsWindowVisible())
        return;
    if (!object) {
        redrawn.push_back(CRect());
        CWnd::Invalidate(FALSE);
        return;
    }
    if (object->GetState() == 0)
        return;
    CRect rect;
    object->GetInvalidRect(&rect);
    if (rect.IsRectEmpty())
        return;
    // Converted before growing, so that the margin counts in device units.
    LPtoDPRect(&rect);
    rect.InflateRect(kRedrawMargin, kRedrawMargin);
    CRect client;
    CWnd::GetClientRect(&client);
    rect.IntersectRect(&rect, &client);
    redrawn.push_back(rect);
    CWnd::InvalidateRect(&rect, FALSE);
}

void ChartTestPage::MoveMainObject(RECT rect, int)
{
    CRect area = rect;
    if (area.IsRectEmpty())
        GetClientArea(&area);
    if (CKxBase* main = GetMainObject())
        main->MoveTo(&area, this);
}

void ChartTestPage::DeliverCommData(const CommNotify* notify)
{
    const std::vector<CKxBase*> objects = GetObjectList();  // a receiver may change the list
    for (CKxBase* object : objects)
        object->OnCommData(notify, this);
}

int ChartTestPage::DeliverKey(UINT key, UINT repeat, UINT flags)
{
    for (CKxBase* object : GetObjectList()) {
        auto* drawable = dynamic_cast<CKxDrawObj*>(object);
        // The first object that answers with something other than zero takes the key, and the
        // later ones don't see it.
        if (drawable && object->GetState() != 0)
            if (const int taken = drawable->OnKeyDown(key, repeat, flags, this))
                return taken;
    }
    return 0;
}

void ChartTestPage::OnPaint()
{
    CPaintDC paint(this);
    CChartDC dc(&paint);
    FillBackground(&dc, nullptr);
    CRect clip;
    CWnd::GetClientRect(&clip);
    // The order is the paint order: main object, extras, then the rest of the list. The main
    // object is left out of that last step, or it would be drawn again over the extras.
    std::vector<CKxDrawObj*> drawn;
    if (auto* main = dynamic_cast<CKxDrawObj*>(GetMainObject()))
        drawn.push_back(main);
    drawn.insert(drawn.end(), extraDrawn.begin(), extraDrawn.end());
    for (CKxBase* object : GetObjectList())
        if (auto* drawable = dynamic_cast<CKxDrawObj*>(object); drawable && drawable != GetMainObject())
            drawn.push_back(drawable);
    for (CKxDrawObj* object : drawn)
        if (object->GetState() != 0)
            object->Draw(&dc, &clip);
}

}  // namespace kxtest
