// List boxes on QListView over the shared string items.
#include "kxplat/ListBox.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QPainter>

#include <utility>

#include "ControlInput.h"
#include "ControlOwnerDraw.h"
#include "PictureCodec.h"
#include "kxplat/Dc.h"
#include "ControlStrings.h"

IMPLEMENT_DYNAMIC(CListBox, CControlWnd)
IMPLEMENT_DYNAMIC(CDragListBox, CListBox)

void CListBox::GetText(int nIndex, std::string& rString) const
{
    // The buffer gets one byte more than the length for the terminating zero. LB_ERR is negative,
    // so the clamps turn a bad index into an empty string.
    const int length = GetTextLen(nIndex);
    rString.assign(size_t(std::max(length, 0)) + 1, '\0');
    rString.resize(size_t(std::max(GetText(nIndex, rString.data()), 0)));
}

// Gives the line under the point, the line count for a point below the last line (a valid place to
// insert at the end), or -1 when the point is outside the control or on no line.
int CDragListBox::ItemFromPt(CPoint pt) const
{
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(pt))
        return -1;
    BOOL outside = FALSE;
    // ItemFromPoint names the nearest line even for a point on none, so the result counts only
    // when `outside` stays FALSE.
    const int line = int(ItemFromPoint(pt, outside));
    if (!outside)
        return line;
    CRect last;
    const int count = GetCount();
    return count > 0 && GetItemRect(count - 1, &last) != LB_ERR && pt.y >= last.bottom ? count : -1;
}

// TRUE makes OnLButtonDown record the line as the drag's source.
BOOL CDragListBox::BeginDrag(CPoint pt)
{
    DrawInsert(ItemFromPt(pt));
    return TRUE;
}

UINT CDragListBox::Dragging(CPoint pt)
{
    const int insert = ItemFromPt(pt);
    DrawInsert(insert);
    return insert < 0 ? DL_STOPCURSOR : DL_MOVECURSOR;
}

void CDragListBox::CancelDrag(CPoint) { DrawInsert(-1); }

void CDragListBox::DrawInsert(int nItem)
{
    // -1 stands for no insert line. Moves within one line change nothing and cause no repaint.
    if (nItem == m_nLast)
        return;
    m_nLast = nItem;
    Invalidate();
}

// Moves the source line in front of the line under the point. With [A, B, C, D], dropping A on C
// gives insert 2; once A is deleted C sits at 1, so insert drops to 1 and the result is [B, A, C,
// D].
void CDragListBox::Dropped(int nSrcIndex, CPoint pt)
{
    DrawInsert(-1);
    int insert = ItemFromPt(pt);
    // Inserting before itself or before its successor would leave the order as it is, so both
    // count as no move.
    if (nSrcIndex < 0 || insert < 0 || insert == nSrcIndex || insert == nSrcIndex + 1)
        return;
    // Text and data have to be fetched before DeleteString takes the line away.
    const DWORD_PTR data = GetItemData(nSrcIndex);
    // Lines of an owner-drawn list without strings are their item data.
    const bool hasStrings = !(GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (GetStyle() & LBS_HASSTRINGS);
    std::string text;
    if (hasStrings)
        GetText(nSrcIndex, text);
    DeleteString(UINT(nSrcIndex));
    if (nSrcIndex < insert)
        --insert;
    // For a list without strings the pointer argument carries the item data itself and is not read
    // as text.
    InsertString(insert, hasStrings ? text.c_str() : reinterpret_cast<LPCSTR>(data));
    SetItemData(insert, data);
    SetCurSel(insert);
}

void CDragListBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    CListBox::OnLButtonDown(nFlags, point);
    const int line = ItemFromPt(point);
    // The bound on the count matters: ItemFromPt returns the count for the empty space below the
    // last line, and there is nothing to drag there.
    if (line >= 0 && line < GetCount() && BeginDrag(point))
        m_nDragSource = line;
}

void CDragListBox::OnMouseMove(UINT nFlags, CPoint point)
{
    // The base class sees no moves during a drag.
    if (IsDragging())
        Dragging(point);
    else
        CListBox::OnMouseMove(nFlags, point);
}

void CDragListBox::OnLButtonUp(UINT nFlags, CPoint point)
{
    CListBox::OnLButtonUp(nFlags, point);
    // The source is cleared before anything else, so the drag is over whichever way it ends.
    const int source = std::exchange(m_nDragSource, -1);
    if (source < 0)
        return;
    if (ItemFromPt(point) < 0)
        CancelDrag(point);
    else
        Dropped(source, point);
}

namespace kx::controls {
namespace {

// Names the list box's messages and its error value for the shared StringItems, which then answers
// them in ListBoxPeer::Handle.
constexpr StringMessages kListMessages{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                                       LB_GETCOUNT, LB_GETTEXT, LB_GETTEXTLEN, LB_FINDSTRING,
                                       LB_FINDSTRINGEXACT, LB_GETITEMDATA, LB_SETITEMDATA, LB_ERR};

bool OwnerDrawn(DWORD style) { return style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }

// The widget side of a list box window: a QListView over a QStandardItemModel. Strings and item
// data live in items_, selection in Qt's selection model, and Handle translates between these and
// the LB_ messages.
class ListBoxPeer final : public ControlPeer {
public:
    // The last argument of items_ marks lists whose lines are item data only: owner-drawn and
    // without LBS_HASSTRINGS.
    ListBoxPeer(HWND hwnd, DWORD style)
        : ControlPeer(hwnd, style), model_(new QStandardItemModel),
          items_(model_, style & LBS_SORT, OwnerDrawn(style) && !(style & LBS_HASSTRINGS))
    {
        auto* list = new QListView;
        // The view becomes the model's owner, so the model goes when the view does.
        model_->setParent(list);
        list->setModel(model_);
        if (OwnerDrawn(style)) {
            auto* delegate = new OwnerDrawDelegate(hwnd, ODT_LISTBOX, style & LBS_OWNERDRAWVARIABLE, list);
            // Each line's background is cut from the picture EraseBackground took in the same
            // paint; a null picture means the window erased nothing.
            delegate->SetBackground([this](const QRect& item) { return erased_.isNull() ? QImage() : erased_.copy(item); });
            list->setItemDelegate(delegate);
        }
        // The tests run in order of precedence: LBS_NOSEL beats LBS_EXTENDEDSEL, which beats
        // LBS_MULTIPLESEL.
        list->setSelectionMode((style & LBS_NOSEL)         ? QAbstractItemView::NoSelection
                               : (style & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                               : (style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                           : QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setFrameShape(QFrame::NoFrame);
        // Uniform sizes let Qt measure one line for all, which would be wrong when each line may
        // have its own height.
        list->setUniformItemSizes(!(style & LBS_OWNERDRAWVARIABLE));
        // The signal comes from the mouse, so a selection set through LB_SETCURSEL does not notify
        // the parent.
        QObject::connect(list, &QListView::clicked, list, [this] { Notify(LBN_SELCHANGE); });
        QObject::connect(list, &QListView::doubleClicked, list, [this] { Notify(LBN_DBLCLK); });
        // The viewport, not the list, receives the mouse and paint events. The filter is installed
        // before SetView, which is why eventFilter tests view() first.
        list->viewport()->installEventFilter(this);
        SetView(list);
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (input_.Replay(message)) {
            *result = 0;
            return true;
        }
        if (items_.Handle(kListMessages, message, wParam, lParam, result))
            return true;
        switch (message) {
        case LB_GETCURSEL: *result = Current(); return true;
        case LB_SETCURSEL: *result = SetCurrent(int(wParam)); return true;
        case LB_GETSEL: *result = Valid(int(wParam)) ? LRESULT(Selection()->isRowSelected(int(wParam))) : LRESULT(LB_ERR); return true;
        // The arguments are swapped compared with the neighbours: wParam is the new state and
        // lParam the line.
        case LB_SETSEL: *result = SetSelected(int(lParam), wParam != 0); return true;
        case LB_GETSELCOUNT: *result = LRESULT(Selection()->selectedRows().size()); return true;
        case LB_GETSELITEMS: *result = SelectedItems(int(wParam), reinterpret_cast<int*>(lParam)); return true;
        case LB_SELECTSTRING: {
            // A failed search leaves the selection as it was.
            const int found = items_.Find(int(wParam), FromGbk(reinterpret_cast<const char*>(lParam)), false);
            *result = found < 0 ? LRESULT(LB_ERR) : SetCurrent(found);
            return true;
        }
        case LB_GETITEMRECT: *result = ItemRect(int(wParam), reinterpret_cast<RECT*>(lParam)); return true;
        case LB_ITEMFROMPOINT: *result = ItemFromPoint(QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return true;
        case LB_SETTABSTOPS: *result = TRUE; return true;  // tabs are shown as the widget spaces them
        // The line at the viewport's top corner. An empty list yields row -1, reported as 0.
        case LB_GETTOPINDEX: *result = std::max(0, List()->indexAt(QPoint(1, 1)).row()); return true;
        case LB_SETTOPINDEX:
            if (!Valid(int(wParam))) {
                *result = LB_ERR;
            } else {
                List()->scrollTo(model_->index(int(wParam), 0), QAbstractItemView::PositionAtTop);
                *result = LB_OKAY;
            }
            return true;
        default: return ControlPeer::Handle(message, wParam, lParam, result);
        }
    }

private:
    QListView* List() const { return static_cast<QListView*>(view()); }
    QItemSelectionModel* Selection() const { return List()->selectionModel(); }
    bool Valid(int row) const { return row >= 0 && row < items_.Count(); }
    bool Multiple() const { return style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }

    void Notify(UINT code)
    {
        // Without LBS_NOTIFY the parent is told nothing.
        if (style & LBS_NOTIFY)
            Command(code);
    }

    int Current() const
    {
        // With multiple selection the current line is the one with the focus, selected or not.
        // Otherwise it is the selected line. An invalid index has row -1, which equals LB_ERR.
        if (Multiple())
            return List()->currentIndex().row();
        const auto rows = Selection()->selectedRows();
        return rows.isEmpty() ? LB_ERR : rows.front().row();
    }

    LRESULT SetCurrent(int row)
    {
        if (!Valid(row)) {
            Selection()->clearSelection();
            // LB_ERR is also the regular answer to -1, the request to clear the selection.
            return row == -1 ? LB_ERR : LB_ERR;
        }
        const QModelIndex index = model_->index(row, 0);
        // In a multiple-selection list this moves only the focus; the selected lines stay as they
        // are.
        Selection()->setCurrentIndex(index, Multiple() ? QItemSelectionModel::NoUpdate
                                                       : QItemSelectionModel::ClearAndSelect);
        List()->scrollTo(index);
        return row;
    }

    LRESULT SetSelected(int row, bool selected)
    {
        const auto flag = selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
        // -1 addresses every line.
        if (row == -1) {
            for (int r = 0; r < items_.Count(); ++r)
                Selection()->select(model_->index(r, 0), flag);
            return LB_OKAY;
        }
        if (!Valid(row) || !Multiple())
            return LB_ERR;
        Selection()->select(model_->index(row, 0), flag);
        return LB_OKAY;
    }

    LRESULT SelectedItems(int max, int* out) const
    {
        if (!out)
            return LB_ERR;
        std::vector<int> rows;
        for (const QModelIndex& index : Selection()->selectedRows())
            rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        const int count = std::min(max, int(rows.size()));
        std::copy_n(rows.begin(), count, out);
        return count;
    }

    UINT ColorMessage() const override { return WM_CTLCOLORLISTBOX; }

    // The viewport's offset in the window's client area.
    QPoint ViewportOrigin() const
    {
        QWidget* window = KxWidgetOf(hwnd);
        return window ? List()->viewport()->mapTo(window, QPoint(0, 0)) : QPoint();
    }

    LRESULT ItemRect(int row, RECT* out) const
    {
        if (!Valid(row) || !out)
            return LB_ERR;
        // visualRect is relative to the viewport, callers count from the window's client area.
        // Left plus width gives the exclusive edge a RECT needs.
        const QRect r = List()->visualRect(model_->index(row, 0)).translated(ViewportOrigin());
        *out = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return LB_OKAY;
    }

    // The nearest line in the low word; the high word is 1 when the point
    // lies outside every line.
    LRESULT ItemFromPoint(QPoint client) const
    {
        if (items_.Count() == 0)
            return MAKELONG(0, 1);
        const QPoint inView = client - ViewportOrigin();
        const int row = List()->indexAt(inView).row();
        if (row >= 0)
            return MAKELONG(row, 0);
        const QRect first = List()->visualRect(model_->index(0, 0));
        return MAKELONG(inView.y() < first.top() ? 0 : items_.Count() - 1, 1);
    }

    // The window's own erasing (WM_ERASEBKGND) paints the list's background
    // when it takes the message.
    void EraseBackground()
    {
        QWidget* viewport = List()->viewport();
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, viewport->width(), viewport->height());
        CBitmap* old = dc.SelectObject(&bitmap);
        // The window draws into a bitmap of the viewport's size, not on the screen. A non-zero
        // answer says that it did erase.
        const bool erased = ::SendMessage(hwnd, WM_ERASEBKGND, WPARAM(dc.GetSafeHdc().id), 0) != 0;
        // The bitmap leaves the DC before its pixels are read and before either object is
        // destroyed.
        dc.SelectObject(old);
        erased_ = erased ? kxdraw::BitmapImage(static_cast<HBITMAP>(bitmap)) : QImage();
        // The filter runs ahead of the view's own painting, so the lines land on top of this
        // picture.
        if (erased)
            QPainter(viewport).drawImage(0, 0, erased_);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (view() && input_.Forward(watched, event, List()->viewport(), List()))
            return true;
        if (view() && watched == List()->viewport() && event->type() == QEvent::Paint)
            EraseBackground();
        return ControlPeer::eventFilter(watched, event);
    }

    ControlInputForwarder input_{hwnd};
    QImage erased_;  // the window's own erasing of the last paint (null: none)

    // Owned by the view. Declared before items_, whose constructor needs it already set.
    QStandardItemModel* model_;
    StringItems items_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeListBoxPeer(HWND hwnd, DWORD style) { return std::make_unique<ListBoxPeer>(hwnd, style); }

}  // namespace kx::controls
