// Tab controls on QTabWidget with empty pages: the widget draws the tabs and
// the frame of the display area; the program puts its own windows inside.
#include "kxplat/TabCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabWidget>

#include <functional>

#include "ControlPeer.h"
#include "GdiTable.h"
#include "PictureCodec.h"
#include "kxplat/Dc.h"
#include "kxplat/SystemMetrics.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CControlWnd)

namespace kx::controls {
namespace {

// With TCS_OWNERDRAWFIXED the widget draws each tab's frame and the parent
// its face, through WM_DRAWITEM into a memory DC.
class OwnerDrawTabBar final : public QTabBar {
public:
    // dataOf is called at each paint, so the parent sees an item's current data and not a copy
    // from when the bar was made.
    OwnerDrawTabBar(HWND control, std::function<LPARAM(int)> dataOf) : control_(control), dataOf_(std::move(dataOf)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab option;
            initStyleOption(&option, i);
            painter.drawControl(QStyle::CE_TabBarTabShape, option);
            // The face lies inside the frame just drawn: a tab of 60 by 20 at the origin leaves 54
            // by 15 at (3, 3).
            DrawFace(painter, i, tabRect(i).adjusted(3, 3, -3, -2));
        }
    }

private:
    void DrawFace(QPainter& painter, int index, const QRect& face) const
    {
        // A tab too small to have a face gets no bitmap and no message.
        if (face.isEmpty())
            return;
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, face.width(), face.height());
        CBitmap* old = dc.SelectObject(&bitmap);
        const QColor back = palette().color(QPalette::Button);
        // Fills the face with the button color first, so that pixels the parent leaves alone match
        // the tab.
        dc.FillSolidRect(0, 0, face.width(), face.height(), RGB(back.red(), back.green(), back.blue()));
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_TAB;
        draw.CtlID = UINT(::GetDlgCtrlID(control_));
        draw.itemID = UINT(index);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = index == currentIndex() ? UINT(ODS_SELECTED) : 0u;
        draw.hwndItem = control_;
        draw.hDC = dc.GetSafeHdc();
        // The item rectangle starts at (0, 0) because the parent draws into the bitmap and not
        // into the bar. SendMessage returns after the parent has drawn, so the local structure and
        // DC last long enough.
        draw.rcItem = RECT{0, 0, face.width(), face.height()};
        draw.itemData = ULONG_PTR(dataOf_(index));
        ::SendMessage(::GetParent(control_), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
        // The bitmap leaves the DC before its pixels are read and before both objects are
        // destroyed.
        dc.SelectObject(old);
        painter.drawImage(face.topLeft(), kxdraw::BitmapImage(static_cast<HBITMAP>(bitmap)));
    }

    const HWND control_;
    const std::function<LPARAM(int)> dataOf_;
};

// Lets the owner-drawn bar in.
class TabWidget final : public QTabWidget {
public:
    using QTabWidget::setTabBar;
};

// Holds the Qt widget and, for each tab, the program's data value. data_ runs parallel to the
// tabs, so Insert and Remove must change both together. A user's choice goes through Choose, which
// asks the parent first, while CTabCtrl::SetCurSel sets the tab directly.
class TabPeer final : public ControlPeer {
public:
    TabPeer(HWND hwnd, DWORD style) : ControlPeer(hwnd, style)
    {
        auto* tabs = new TabWidget;
        // The bar must be replaced before the first tab is added, as QTabWidget requires, and
        // before the event filter below is installed, or the filter would watch the discarded bar.
        if (style & TCS_OWNERDRAWFIXED)
            tabs->setTabBar(new OwnerDrawTabBar(hwnd, [this](int i) { return Valid(i) ? data_[size_t(i)] : 0; }));
        tabs->setTabPosition((style & TCS_BOTTOM) ? QTabWidget::South : QTabWidget::North);
        tabs->setDocumentMode(false);
        tabs->tabBar()->setExpanding(false);
        tabs->tabBar()->installEventFilter(this);
        // The strip beside the tabs shows the 3D face, as dialogs do.
        QPalette palette = tabs->palette();
        palette.setColor(QPalette::Window, kxdraw::ToQColor(::GetSysColor(COLOR_3DFACE)));
        tabs->setPalette(palette);
        tabs->setAutoFillBackground(true);
        // Until this call view() is null, which eventFilter checks because Bar() needs the widget.
        SetView(tabs);
    }

    QTabWidget* Tabs() const { return static_cast<QTabWidget*>(view()); }
    QTabBar* Bar() const { return Tabs()->tabBar(); }
    bool Valid(int index) const { return index >= 0 && index < Tabs()->count(); }

    // An index past the end appends: 10 with three tabs becomes 3. The value returned is the place
    // really used, and the data goes in at that same place. The tab widget takes ownership of the
    // page.
    int Insert(int index, const QString& text, int image, LPARAM data)
    {
        auto* page = new QWidget;
        const int at = Tabs()->insertTab(std::clamp(index, 0, Tabs()->count()), page, text);
        data_.insert(data_.begin() + at, data);
        SetImage(at, image);
        return at;
    }

    void Remove(int index)
    {
        // Destroying the page makes QTabWidget drop its tab at once, so count() is already lower
        // on return. The index must be valid, as nothing here checks it.
        delete Tabs()->widget(index);
        data_.erase(data_.begin() + index);
    }

    void SetImage(int index, int image)
    {
        // Keeps the image number beside the icon, because the number cannot be read back from an
        // icon. GetItem returns it, and SetImageList uses it to make the icons anew.
        Bar()->setTabData(index, image);
        Tabs()->setTabIcon(index, ImageListIcon(images_, image));
    }

    HIMAGELIST ImageList() const { return images_; }
    void SetImageList(HIMAGELIST images)
    {
        images_ = images;
        // Icons made from the former list are replaced by the same image numbers from the new one.
        for (int i = 0; i < Tabs()->count(); ++i)
            SetImage(i, Bar()->tabData(i).toInt());
    }

    // The display area in the control's client coordinates.
    QRect DisplayArea() const
    {
        // The bar's own height: its place is only laid out once shown.
        const int bar = Bar()->sizeHint().height();
        // Example: a control of 200 by 100 with a bar 20 high on top gives an area from (2, 22) to
        // (197, 97), both corners included.
        QRect area = Tabs()->rect();
        if (Tabs()->tabPosition() == QTabWidget::South)
            area.setBottom(area.bottom() - bar);
        else
            area.setTop(area.top() + bar);
        return area.adjusted(kBorder, kBorder, -kBorder, -kBorder);
    }

    // Gives a tab's rectangle in the control's coordinates. While the widget is shown the bar's
    // own layout counts, moved by the bar's position. While it is hidden that layout cannot be
    // relied on, so the row is built from the tab widths. The index must be valid.
    QRect TabRect(int index) const
    {
        if (!Tabs()->isHidden())
            return Bar()->tabRect(index).translated(Bar()->pos());
        // A control that paints its own face: the tabs laid out in a row as the bar would.
        int left = kBorder;
        // Adds up the tabs before this one: widths of 60 and 84 put the third tab at 2 + 60 + 84 =
        // 146.
        for (int i = 0; i < index; ++i)
            left += OwnFaceTabWidth(i);
        const QSize size(OwnFaceTabWidth(index), Bar()->sizeHint().height());
        const int top = Tabs()->tabPosition() == QTabWidget::South ? Tabs()->height() - size.height() : 0;
        return QRect(QPoint(left, top), size);
    }

    int OwnFaceTabWidth(int index) const
    {
        constexpr int kPadding = 12;
        // An icon adds its width and 4 pixels. A text 40 wide with a 16-pixel icon gives 40 + 20 +
        // 24 = 84.
        const int icon = Tabs()->tabIcon(index).isNull() ? 0 : Bar()->iconSize().width() + 4;
        return QFontMetrics(Bar()->font()).horizontalAdvance(Tabs()->tabText(index)) + icon + 2 * kPadding;
    }

    // The default handling of a click on a control that paints its own face.
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // A hidden widget gets no mouse events from Qt, so the click is matched here against the
        // same rectangles that TabRect reports. The message counts as handled even when it hits no
        // tab.
        if (message == WM_LBUTTONDOWN && Tabs()->isHidden()) {
            const QPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            for (int i = 0; i < Tabs()->count(); ++i)
                if (TabRect(i).contains(point)) {
                    Choose(i);
                    break;
                }
            *result = 0;
            return true;
        }
        return ControlPeer::Handle(message, wParam, lParam, result);
    }

    // One value for each tab, in tab order; CTabCtrl reads and writes it directly after checking
    // the index with Valid.
    std::vector<LPARAM> data_;

private:
    static constexpr int kBorder = 2;

    // Every user's change of tab passes here so the parent can veto it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (view() && watched == Bar()) {
            if (event->type() == QEvent::MouseButtonPress) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                const int index = Bar()->tabAt(mouse->position().toPoint());
                if (mouse->button() == Qt::LeftButton && index >= 0)
                    Choose(index);
                // Every press on the bar is swallowed, whatever the button, so QTabBar never
                // changes the tab by itself before the parent is asked.
                return true;
            }
            if (event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                const int step = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
                // At either end Valid fails and nothing changes, but the arrow key is still
                // swallowed. Other keys go on to the bar.
                if (step && Valid(Tabs()->currentIndex() + step))
                    Choose(Tabs()->currentIndex() + step);
                return step != 0;
            }
        }
        return ControlPeer::eventFilter(watched, event);
    }

    void Choose(int index)
    {
        // Choosing the current tab again sends no notification.
        if (index == Tabs()->currentIndex())
            return;
        NMHDR header;
        // A nonzero answer to TCN_SELCHANGING is the parent's veto: the tab stays and
        // TCN_SELCHANGE is not sent. Otherwise the tab changes before the second message, so a
        // handler reading GetCurSel sees the new one.
        if (Notify(header, TCN_SELCHANGING))
            return;
        Tabs()->setCurrentIndex(index);
        Notify(header, TCN_SELCHANGE);
    }

    UINT ColorMessage() const override { return 0; }

    HIMAGELIST images_;
};

// The window pointer must not be null. Callers test the result, since a control without a peer
// must fail quietly.
TabPeer* Peer(const CWnd* wnd) { return ControlPeer::As<TabPeer>(wnd->m_hWnd); }

// A RECT's right and bottom lie one past the last pixel, while QRect's name the last pixel itself.
RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace

std::unique_ptr<ControlPeer> MakeTabCtrlPeer(HWND hwnd, DWORD style) { return std::make_unique<TabPeer>(hwnd, style); }

}  // namespace kx::controls

using kx::controls::FromGbk;
using kx::controls::Peer;

int CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage)
{
    auto* peer = Peer(this);
    // A null text makes an empty tab and the item data starts at 0. A negative index is refused
    // with -1, but one past the end appends.
    return peer && nItem >= 0 ? peer->Insert(nItem, FromGbk(lpszItem ? lpszItem : ""), nImage, 0) : -1;
}

int CTabCtrl::InsertItem(int nItem, const TCITEM* item)
{
    auto* peer = Peer(this);
    if (!peer || !item || nItem < 0)
        return -1;
    // Fields not named in the mask are not read; they become an empty text, image -1 and data 0.
    return peer->Insert(nItem, FromGbk((item->mask & TCIF_TEXT) && item->pszText ? item->pszText : ""),
                        (item->mask & TCIF_IMAGE) ? item->iImage : -1, (item->mask & TCIF_PARAM) ? item->lParam : 0);
}

// Fills only the fields named in the mask. For text the caller provides the buffer and its size in
// cchTextMax, where a negative size counts as 0.
BOOL CTabCtrl::GetItem(int nItem, TCITEM* item) const
{
    auto* peer = Peer(this);
    if (!peer || !item || !peer->Valid(nItem))
        return FALSE;
    if (item->mask & TCIF_TEXT)
        kx::controls::CopyText(kx::controls::ToGbk(peer->Tabs()->tabText(nItem)), item->pszText,
                               size_t(std::max(item->cchTextMax, 0)));
    if (item->mask & TCIF_IMAGE)
        item->iImage = peer->Bar()->tabData(nItem).toInt();
    if (item->mask & TCIF_PARAM)
        item->lParam = peer->data_[size_t(nItem)];
    return TRUE;
}

// Fields outside the mask keep their values. A null text with TCIF_TEXT set clears the label.
BOOL CTabCtrl::SetItem(int nItem, const TCITEM* item)
{
    auto* peer = Peer(this);
    if (!peer || !item || !peer->Valid(nItem))
        return FALSE;
    if (item->mask & TCIF_TEXT)
        peer->Tabs()->setTabText(nItem, FromGbk(item->pszText ? item->pszText : ""));
    if (item->mask & TCIF_IMAGE)
        peer->SetImage(nItem, item->iImage);
    if (item->mask & TCIF_PARAM)
        peer->data_[size_t(nItem)] = item->lParam;
    return TRUE;
}

BOOL CTabCtrl::DeleteItem(int nItem)
{
    auto* peer = Peer(this);
    if (!peer || !peer->Valid(nItem))
        return FALSE;
    peer->Remove(nItem);
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems()
{
    auto* peer = Peer(this);
    if (!peer)
        return FALSE;
    // Removing from the end spares the remaining tabs and data values from shifting. The loop ends
    // because Remove lowers the count each time.
    while (peer->Tabs()->count() > 0)
        peer->Remove(peer->Tabs()->count() - 1);
    return TRUE;
}

int CTabCtrl::GetItemCount() const { auto* p = Peer(this); return p ? p->Tabs()->count() : 0; }

int CTabCtrl::GetCurSel() const { auto* p = Peer(this); return p ? p->Tabs()->currentIndex() : -1; }

// Returns the tab selected before, or -1 on failure. The widget is set directly, without going
// through Choose, so the parent gets neither notification and cannot veto a change made by the
// program.
int CTabCtrl::SetCurSel(int nItem)
{
    auto* peer = Peer(this);
    if (!peer || !peer->Valid(nItem))
        return -1;
    const int previous = peer->Tabs()->currentIndex();
    peer->Tabs()->setCurrentIndex(nItem);
    return previous;
}

HIMAGELIST CTabCtrl::GetImageList() const
{
    const auto* peer = Peer(this);
    return peer ? peer->ImageList() : HIMAGELIST();
}

// Passes on only the list's handle; a null list takes the images away. The result is nullptr in
// every case, so a caller that needs the former list must read GetImageList first.
CImageList* CTabCtrl::SetImageList(CImageList* pImageList)
{
    if (auto* peer = Peer(this))
        peer->SetImageList(pImageList ? pImageList->GetSafeHandle() : HIMAGELIST());
    return nullptr;
}

BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const
{
    auto* peer = Peer(this);
    if (!peer || !lpRect || !peer->Valid(nItem))
        return FALSE;
    *lpRect = kx::controls::ToRect(peer->TabRect(nItem));
    return TRUE;
}

// Uses the same rectangles as GetItemRect and takes the point in the control's client coordinates.
// Without a peer, or with a null info, it returns -1 and writes no flags.
int CTabCtrl::HitTest(TCHITTESTINFO* info) const
{
    auto* peer = Peer(this);
    if (!peer || !info)
        return -1;
    for (int i = 0; i < peer->Tabs()->count(); ++i)
        if (peer->TabRect(i).contains(QPoint(info->pt.x, info->pt.y))) {
            info->flags = TCHT_ONITEM;
            return i;
        }
    info->flags = TCHT_NOWHERE;
    return -1;
}

// Turns a window rectangle into its display area, or with bLarger a display area into the window
// rectangle around it. The two directions undo each other as long as the bar's height stays the
// same.
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) const
{
    auto* peer = Peer(this);
    if (!peer || !lpRect)
        return;
    // The margins the control keeps around its display area, whatever its size.
    const QRect whole = peer->Tabs()->rect();
    const QRect area = peer->DisplayArea();
    const int left = area.left() - whole.left(), top = area.top() - whole.top();
    const int right = whole.right() - area.right(), bottom = whole.bottom() - area.bottom();
    // With margins of 2, 22, 2 and 2, (0, 0, 200, 100) shrinks to (2, 22, 198, 98), and bLarger
    // turns that back into the first rectangle.
    const int sign = bLarger ? -1 : 1;
    lpRect->left += sign * left;
    lpRect->top += sign * top;
    lpRect->right -= sign * right;
    lpRect->bottom -= sign * bottom;
}
