// List views on QTreeWidget shown flat, one row per item, one column per
// column of the report.
#include "kxplat/ListCtrl.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <map>
#include <optional>

#include "ControlInput.h"
#include "ControlPeer.h"
#include "GdiTable.h"
#include "HeaderPeer.h"
#include "LabelEdit.h"
#include "PictureCodec.h"
#include "WidgetBackend.h"
#include "kxplat/Dc.h"
#include "kxplat/Edit.h"
#include "kxplat/HeaderCtrl.h"
#include "kxplat/ImageList.h"

IMPLEMENT_DYNAMIC(CListCtrl, CControlWnd)

namespace kx::controls {
namespace {

// Role under which column 0 of each row keeps the program's item data (lParam).
constexpr int kDataRole = Qt::UserRole + 1;
// Role for the row's image index, kept apart from the icon so that icons can be rebuilt when the
// image list changes.
constexpr int kImageRole = Qt::UserRole + 2;

class ListViewPeer;

// Paints the cells as the parent's custom-draw answers say.
class CustomDrawDelegate final : public QStyledItemDelegate {
public:
    CustomDrawDelegate(ListViewPeer* peer, QObject* parent) : QStyledItemDelegate(parent), peer_(peer) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ListViewPeer* peer_;
};

// A memory DC over one cell, for the parent to draw into.
struct CellCanvas {
    explicit CellCanvas(QSize size)
    {
        dc.CreateCompatibleDC(nullptr);
        // At least 1 by 1, so that a collapsed cell still gets a bitmap to select.
        bitmap.CreateCompatibleBitmap(&dc, std::max(size.width(), 1), std::max(size.height(), 1));
        old = dc.SelectObject(&bitmap);
    }
    // Ends the drawing: the bitmap leaves the DC before it is read. Clearing `old` tells the
    // destructor that this has been done.
    QImage Picture()
    {
        dc.SelectObject(old);
        old = nullptr;
        return kxdraw::BitmapImage(static_cast<HBITMAP>(bitmap));
    }
    // Members die in reverse order, the bitmap before the DC, so the bitmap must be out of the DC
    // by then.
    ~CellCanvas()
    {
        if (old)
            dc.SelectObject(old);
    }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

COLORREF ToColorRef(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// The header window of a list (child id 0): the handle of the row of titles
// the list's view shows. It has no face of its own, the view paints the row;
// the row's input reaches the window first, so an object that subclasses it
// sees WM_RBUTTONDOWN and the rest, and its client area lies where the row is.
class ListHeaderPeer final : public HeaderPeerBase {
public:
    ListHeaderPeer(HWND hwnd, DWORD style, QTreeWidget* tree) : HeaderPeerBase(hwnd, style, tree->header()), tree_(tree)
    {
        // Hidden in Qt only: the window stays visible to the program, and
        // later children of the list still stack above the view.
        if (QWidget* own = KxWidgetOf(hwnd))
            own->hide();
        // Both need watching: the header itself reports when the row moves or resizes, while its
        // viewport receives the mouse.
        tree->header()->installEventFilter(this);
        tree->header()->viewport()->installEventFilter(this);
        FollowRow();
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (input_.Replay(message)) {
            *result = 0;
            return true;
        }
        return HeaderPeerBase::Handle(message, wParam, lParam, result);
    }

private:
    // Columns come and go through the list, which keeps its cells in step.
    int InsertSection(int) override { return -1; }
    bool RemoveSection(int) override { return false; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QHeaderView* header = Header();
        if (header && input_.Forward(watched, event, header->viewport(), nullptr))
            return true;
        const QEvent::Type type = event->type();
        // Any change of the row's place, size or visibility moves the window along.
        if (header && watched == header
            && (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show || type == QEvent::Hide))
            FollowRow();
        return HeaderPeerBase::eventFilter(watched, event);
    }

    // The view fills the list's client area, so the row's place in the view
    // is its place in the list.
    void FollowRow()
    {
        const QHeaderView* header = Header();
        if (!header || !tree_)
            return;
        // A hidden row gives an empty rectangle, so the window covers nothing.
        const QRect row = header->isHidden() ? QRect() : QRect(header->mapTo(tree_, QPoint(0, 0)), header->size());
        ::SetWindowPos(hwnd, HWND(), row.x(), row.y(), row.width(), row.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Turns null when the tree is deleted, which FollowRow checks for.
    QPointer<QTreeWidget> tree_;
    ControlInputForwarder input_{hwnd};
};

// The widget side of a list view. A row is a top-level item and its number is that item's index,
// so nothing here stores row numbers for items. CListCtrl's methods work on this object directly
// through Peer; events and custom drawing reach the parent through Notify.
class ListViewPeer final : public ControlPeer {
    friend class CustomDrawDelegate;

public:
    ListViewPeer(HWND hwnd, DWORD style) : ControlPeer(hwnd, style)
    {
        auto* tree = new QTreeWidget;
        tree->setRootIsDecorated(false);
        tree->setColumnCount(0);
        tree->setUniformRowHeights(true);
        tree->setFrameShape(QFrame::NoFrame);
        tree->setSelectionBehavior(QAbstractItemView::SelectItems);
        tree->setHeaderHidden(style & LVS_NOCOLUMNHEADER);
        tree->header()->setSectionsMovable(false);
        // The last column keeps its width; a click right of it is on no column.
        tree->header()->setStretchLastSection(false);
        tree->header()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
        QObject::connect(tree->header(), &QHeaderView::sectionClicked, tree, [this](int column) {
            NMLISTVIEW info;
            info.iSubItem = column;
            Notify(info.hdr, LVN_COLUMNCLICK);
        });
        // The selection model reports every change, by mouse, by keyboard or by code, so
        // SetItemState leads to LVN_ITEMCHANGED as well.
        QObject::connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, tree,
                         [this](const QItemSelection& selected, const QItemSelection& deselected) {
                             SelectionChanged(selected, deselected);
                         });
        tree->viewport()->installEventFilter(this);
        // Without tracking, moves arrive only while a button is held, and the hot row would not
        // follow the pointer.
        tree->viewport()->setMouseTracking(true);
        tree->setItemDelegate(new CustomDrawDelegate(this, tree));
        // The two calls after this one reach the tree through view(), so the view must be set
        // first.
        SetView(tree);
        ApplySelectionStyle(style);
        CreateHeaderWindow();
    }
    // ---- label editing: an edit control over the label, a child of the list
    // The edit exists while the parent hears LVN_BEGINLABELEDIT, so it can
    // put another text into it; a non-zero answer refuses.
    HWND EditLabel(int row)
    {
        QTreeWidgetItem* item = Item(row);
        // An edit still open is dropped without LVN_ENDLABELEDIT, even when the new row turns out
        // not to exist.
        DestroyLabelEdit();
        if (!item)
            return HWND();
        // Scrolling comes first because the rectangle below is the item's place on screen after
        // it.
        Tree()->scrollToItem(item);
        std::string text = ToGbk(item->text(0));
        // From viewport coordinates to those of the list's client area, where the edit is a child.
        QRect rect = Tree()->visualItemRect(item).translated(Tree()->viewport()->pos());
        // The edit starts right of the icon, over the text only.
        rect.setLeft(rect.left() + (item->icon(0).isNull() ? 0 : Tree()->iconSize().width() + 4));
        // Keeps the edit wide enough to type in when the column is narrow.
        rect.setRight(std::max(rect.right(), rect.left() + 120));
        const HWND edit = labelEdit_.Open(hwnd, Tree(), rect, text);
        if (!edit)
            return HWND();
        editItem_ = item;
        NMLVDISPINFO info = DescribeLabel(row, text);
        // Besides a refusal, the handler may itself have ended or replaced the edit; the handle
        // then no longer matches.
        if (Notify(info.hdr, LVN_BEGINLABELEDIT) || labelEdit_.Hwnd() != edit) {
            DestroyLabelEdit();
            return HWND();
        }
        // Keys and focus are watched only from here on, so a focus change while the parent was
        // deciding cannot end the edit.
        labelEdit_.Start();
        return edit;
    }

    HWND EditHwnd() const { return labelEdit_.Hwnd(); }

    void EndLabelEdit(bool cancel) { labelEdit_.Finish(cancel); }

    // The edit goes with its item.
    void ForgetItem(const QTreeWidgetItem* item)
    {
        // Null stands for all items, as DeleteAllItems uses it. Must run before the item is
        // deleted, since editItem_ is a plain pointer.
        if (item == editItem_ || !item)
            DestroyLabelEdit();
    }

    // One row's (or, with a column, one cell's) custom-draw answer, asked once
    // per paint; the record keeps the colours the parent chose.
    struct CellAnswer {
        LRESULT answer = CDRF_DODEFAULT;
        NMLVCUSTOMDRAW record;
        std::optional<QImage> picture;  // what the parent drew, with CDRF_SKIPDEFAULT
        QRect area;                     // where the picture goes: the row, or the cell
    };

    // Gives the delegate the parent's answer for one cell. The row is asked once and remembered;
    // only if that answer requests subitem drawing is the cell asked too, starting from the row's
    // colours. A row of three columns then costs one row question and three cell questions.
    CellAnswer AskCell(const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        CellAnswer cell;
        // The parent did not ask for item notifications at the start of this paint, so it is
        // spared them.
        if (!(prepaint_ & CDRF_NOTIFYITEMDRAW))
            return cell;
        const int row = index.row();
        auto rowIt = rowAnswers_.find(row);
        if (rowIt == rowAnswers_.end())
            rowIt = rowAnswers_.emplace(row, Ask(option, index, CDDS_ITEMPREPAINT)).first;
        if (!(rowIt->second.answer & CDRF_NOTIFYSUBITEMDRAW))
            return rowIt->second;
        return Ask(option, index, CDDS_ITEMPREPAINT | CDDS_SUBITEM, &rowIt->second.record);
    }

    // The row under the pointer, or the one set by SetHotItem; -1 for none.
    int hot_ = -1;

    QTreeWidget* Tree() const { return static_cast<QTreeWidget*>(view()); }
    QTreeWidgetItem* Item(int row) const { return row >= 0 && row < Tree()->topLevelItemCount() ? Tree()->topLevelItem(row) : nullptr; }
    int Count() const { return Tree()->topLevelItemCount(); }
    int Row(const QTreeWidgetItem* item) const { return item ? Tree()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1; }

    // Builds the LVIS_ bits from the tree each time, so they cannot drift from what is shown. An
    // unknown row has no bits.
    UINT State(int row) const
    {
        const QTreeWidgetItem* item = Item(row);
        if (!item)
            return 0;
        UINT state = item->isSelected() ? UINT(LVIS_SELECTED) : 0u;
        if (Tree()->currentItem() == item)
            state |= LVIS_FOCUSED;
        // List views number their check images 1 for unchecked and 2 for checked.
        if (extended_ & LVS_EX_CHECKBOXES)
            state |= INDEXTOSTATEIMAGEMASK(item->checkState(0) == Qt::Checked ? 2 : 1);
        return state;
    }

    // Changes only the bits named in `mask`. A negative row means all rows: -1 in a list of four
    // runs 0 to 3, while row 2 runs just once.
    void SetState(int row, UINT state, UINT mask)
    {
        for (int r = row < 0 ? 0 : row; r < (row < 0 ? Count() : row + 1); ++r) {
            QTreeWidgetItem* item = Item(r);
            if (!item)
                continue;
            // A single-selection list keeps one selected row, as a click does.
            if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && Tree()->selectionMode() == QAbstractItemView::SingleSelection)
                Tree()->clearSelection();
            if (mask & LVIS_SELECTED)
                item->setSelected(state & LVIS_SELECTED);
            // Moves the focus without touching the selection. A cleared focus bit is ignored.
            if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
                Tree()->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            // Image 2 checks the row; any other image unchecks it.
            if (mask & LVIS_STATEIMAGEMASK)
                item->setCheckState(0, (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? Qt::Checked : Qt::Unchecked);
        }
    }

    void SetExtended(DWORD extended)
    {
        extended_ = extended;
        Tree()->setSelectionBehavior((extended & LVS_EX_FULLROWSELECT) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        Tree()->header()->setSectionsMovable(extended & LVS_EX_HEADERDRAGDROP);
        // Looks like a no-op but is not: Qt draws a box only for an item that has a check state
        // stored. Reading gives Unchecked when there is none, and writing it back makes the box
        // appear, while checked rows stay checked.
        for (int r = 0; r < Count(); ++r)
            if (extended & LVS_EX_CHECKBOXES)
                Item(r)->setCheckState(0, Item(r)->checkState(0));
    }

    void SetImage(QTreeWidgetItem* item, int image)
    {
        // The index is kept even without an image list, for the list that SetImageList may bring
        // later.
        item->setData(0, kImageRole, image);
        if (!smallImages_)
            item->setIcon(0, QIcon());
        else if (image >= 0)
            item->setIcon(0, ImageListIcon(smallImages_, image));
        else
            item->setIcon(0, BlankIcon());  // a row without image keeps the image's room, so the texts line up
    }

    QIcon BlankIcon() const
    {
        // The view's icon size may be unset; 16 by 16 serves then.
        const QSize size = Tree()->iconSize().isValid() ? Tree()->iconSize() : QSize(16, 16);
        QPixmap blank(size);
        blank.fill(Qt::transparent);
        return QIcon(blank);
    }

    DWORD extended_ = 0;
    // The row last clicked or selected, or the one set by SetSelectionMark; -1 for none.
    int selectionMark_ = -1;
    HWND headerHwnd_;  // the row of titles' window (child id 0)
    HIMAGELIST smallImages_;
    // The object belonging to smallImages_, kept so that GetImageList can return it. The list
    // never deletes it, and SetImageList changes both together.
    CImageList* smallImageList_ = nullptr;

private:
    void CreateHeaderWindow()
    {
        // Titles look like buttons only if clicking them is allowed.
        const DWORD headerStyle = WS_CHILD | WS_VISIBLE | ((style & LVS_NOSORTHEADER) ? 0u : DWORD(HDS_BUTTONS));
        CControlWnd* header = CControlWnd::CreateByClass("SysHeader32", "", headerStyle, CRect(), CWnd::FromHandle(hwnd), 0);
        // headerHwnd_ then stays empty and GetHeaderCtrl returns null.
        if (!header)
            return;
        headerHwnd_ = header->m_hWnd;
        // In place of the header control's own view.
        ControlPeer::Attach(std::make_unique<ListHeaderPeer>(headerHwnd_, headerStyle, Tree()));
    }

    // One LVN_ITEMCHANGED per row whose selection changed, with both states.
    void SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
    {
        // Changes are copied as row numbers first. Rows losing the selection come before rows
        // gaining it, so going from row 2 to row 5 reports 2 and then 5.
        std::vector<std::pair<int, bool>> rows;
        // With full-row selection Qt lists each column of a row; counting column 0 alone gives one
        // notification per row.
        for (const QModelIndex& index : deselected.indexes())
            if (index.column() == 0 || !(extended_ & LVS_EX_FULLROWSELECT))
                rows.emplace_back(index.row(), false);
        for (const QModelIndex& index : selected.indexes())
            if (index.column() == 0 || !(extended_ & LVS_EX_FULLROWSELECT))
                rows.emplace_back(index.row(), true);
        for (const auto& [row, nowSelected] : rows) {
            NMLISTVIEW info;
            info.iItem = row;
            info.uChanged = LVIF_STATE;
            info.uNewState = State(row) & ~UINT(LVIS_STATEIMAGEMASK);
            // The old state is the new one with the selected bit turned round. A focused row just
            // selected has new SELECTED | FOCUSED and old FOCUSED.
            info.uOldState = nowSelected ? (info.uNewState & ~UINT(LVIS_SELECTED)) : (info.uNewState | LVIS_SELECTED);
            info.lParam = LPARAM(Item(row)->data(0, kDataRole).toLongLong());
            // Set before the notification, so the handler already finds the new mark.
            if (nowSelected)
                selectionMark_ = row;
            Notify(info.hdr, LVN_ITEMCHANGED);
        }
    }

    // Puts one custom-draw question to the parent and collects the answer, the colours it left in
    // the record and, if it drew the cell itself, the picture.
    CellAnswer Ask(const QStyleOptionViewItem& option, const QModelIndex& index, DWORD stage,
                   const NMLVCUSTOMDRAW* rowRecord = nullptr)
    {
        CellAnswer cell;
        // The item stage covers the whole row, a subitem stage its cell.
        cell.area = (stage & CDDS_SUBITEM) ? option.rect
                                           : QRect(0, option.rect.top(), Tree()->viewport()->width(), option.rect.height());
        // The canvas lives only as long as this call, so the DC in the record is good only while
        // the parent handles the notification.
        CellCanvas canvas(cell.area.size());
        NMLVCUSTOMDRAW& record = cell.record;
        record.nmcd.dwDrawStage = stage;
        record.nmcd.hdc = canvas.dc.GetSafeHdc();
        // The canvas covers just the area, so the rectangle starts at 0, 0 and not at the row's
        // place in the view.
        record.nmcd.rc = RECT{0, 0, cell.area.width(), cell.area.height()};
        record.nmcd.dwItemSpec = DWORD_PTR(index.row());
        record.nmcd.uItemState = ((option.state & QStyle::State_Selected) ? UINT(CDIS_SELECTED) : 0u)
                                 | (index.row() == hot_ ? UINT(CDIS_HOT) : 0u);
        record.nmcd.lItemlParam = LPARAM(Item(index.row())->data(0, kDataRole).toLongLong());
        record.iSubItem = index.column();
        // A cell starts from the colours chosen for its row; a row starts from the palette, which
        // SetTextColor and SetBkColor change.
        record.clrText = rowRecord ? rowRecord->clrText : ToColorRef(Tree()->palette().color(QPalette::Text));
        record.clrTextBk = rowRecord ? rowRecord->clrTextBk : ToColorRef(Tree()->palette().color(QPalette::Base));
        cell.answer = Notify(record.nmcd.hdr, NM_CUSTOMDRAW);
        // Only a parent that takes over the drawing has a picture worth keeping; otherwise the
        // canvas is dropped.
        if (cell.answer & CDRF_SKIPDEFAULT)
            cell.picture = canvas.Picture();
        return cell;
    }

public:
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (input_.Replay(message)) {
            *result = 0;
            return true;
        }
        // The new selection mode is applied and the message still goes on to the base class.
        if (message == WM_STYLECHANGED && wParam == WPARAM(GWL_STYLE))
            ApplySelectionStyle(reinterpret_cast<const STYLESTRUCT*>(lParam)->styleNew);
        return ControlPeer::Handle(message, wParam, lParam, result);
    }

    // A list made single-selection, or multiple, after its creation selects as its style now says.
    void ApplySelectionStyle(DWORD style)
    {
        Tree()->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                         : QAbstractItemView::ExtendedSelection);
    }

private:
    ControlInputForwarder input_{hwnd};

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Input goes to the forwarder first; when it takes the event, neither the code below nor
        // the tree sees it.
        if (view() && input_.Forward(watched, event, Tree()->viewport(), Tree()))
            return true;
        if (view() && watched == Tree()->viewport() && event->type() == QEvent::Paint) {
            // A new paint asks the parent afresh.
            rowAnswers_.clear();
            NMLVCUSTOMDRAW record;
            record.nmcd.dwDrawStage = CDDS_PREPAINT;
            record.nmcd.rc = RECT{0, 0, Tree()->viewport()->width(), Tree()->viewport()->height()};
            // The filter runs before the tree paints, so this answer and the emptied row cache are
            // in place when the delegate calls AskCell.
            prepaint_ = Notify(record.nmcd.hdr, NM_CUSTOMDRAW);
        }
        if (view() && watched == Tree()->viewport() && (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave)) {
            // A Leave event is no mouse event and has no position, so it is sorted out before the
            // cast.
            const int row = event->type() == QEvent::Leave
                                ? -1
                                : Tree()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row();
            if (row != hot_) {
                hot_ = row;
                // The hot row is part of what the parent is told when drawing (CDIS_HOT), so a
                // change needs a new paint.
                Tree()->viewport()->update();
            }
        }
        if (view() && watched == Tree()->viewport()) {
            const auto type = event->type();
            // Clicks are reported when the button is released, double clicks at the second press.
            if (type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                const QPoint point = mouse->position().toPoint();
                NMITEMACTIVATE info;
                const QModelIndex index = Tree()->indexAt(point);
                // A click on empty space is reported too, with item -1.
                info.iItem = index.isValid() ? index.row() : -1;
                info.iSubItem = index.isValid() ? index.column() : 0;
                // The parent counts from the top of the control, so the title row's height is
                // added unless it is hidden: y 10 under a row of 24 becomes 34.
                info.ptAction = POINT{point.x(), point.y() + Tree()->header()->height() * !Tree()->isHeaderHidden()};
                // A click on a row makes it the selection mark, selected before or not.
                if (index.isValid())
                    selectionMark_ = index.row();
                const bool right = mouse->button() == Qt::RightButton;
                const UINT code = type == QEvent::MouseButtonDblClick ? (right ? NM_RDBLCLK : NM_DBLCLK) : (right ? NM_RCLICK : NM_CLICK);
                Notify(info.hdr, code);
            }
        }
        return ControlPeer::eventFilter(watched, event);
    }

    UINT ColorMessage() const override { return 0; }

    // The record points into `text`, which the caller must keep alive and unchanged in size while
    // it is used. The row must exist.
    NMLVDISPINFO DescribeLabel(int row, std::string& text) const
    {
        NMLVDISPINFO info;
        info.item.mask = LVIF_TEXT | LVIF_PARAM;
        info.item.iItem = row;
        info.item.pszText = text.data();
        info.item.cchTextMax = int(text.size());
        info.item.lParam = LPARAM(Item(row)->data(0, kDataRole).toLongLong());
        return info;
    }

    void DestroyLabelEdit()
    {
        // Close reports nothing, so the parent hears no LVN_ENDLABELEDIT on this path.
        labelEdit_.Close();
        editItem_ = nullptr;
    }

    // The parent hears LVN_ENDLABELEDIT with the text (null when cancelled);
    // a non-zero answer puts the text on the item.
    void LabelEditFinished(bool cancel, std::string text)
    {
        // The item is forgotten before the parent is told, so its handler may delete the row or
        // start another edit. Row -1 means the item is no longer in the tree.
        const int row = Row(std::exchange(editItem_, nullptr));
        if (row < 0)
            return;
        NMLVDISPINFO info = DescribeLabel(row, text);
        info.item.pszText = cancel ? nullptr : text.data();
        // The row is looked up again because the handler may have removed it.
        if (Notify(info.hdr, LVN_ENDLABELEDIT) && !cancel)
            if (QTreeWidgetItem* item = Item(row))
                item->setText(0, FromGbk(text));
    }

    const QTreeWidgetItem* editItem_ = nullptr;
    LabelEdit labelEdit_{[this](bool cancel, const std::string& text) { LabelEditFinished(cancel, text); }};
    // The parent's answer at the start of the current paint; it decides whether rows are asked at
    // all.
    LRESULT prepaint_ = CDRF_DODEFAULT;
    // Row answers of the current paint only, keyed by row number and emptied at the next one.
    std::map<int, CellAnswer> rowAnswers_;
};

void CustomDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ListViewPeer::CellAnswer cell = peer_->AskCell(option, index);
    if (cell.picture) {
        // The picture covers the whole row or just this cell. Shifting by the area's corner finds
        // the cell's part in either case: in a row picture a cell at x 100 is copied from x 100,
        // in a cell picture from 0.
        painter->drawImage(option.rect, *cell.picture, option.rect.translated(-cell.area.topLeft()));
        return;
    }
    if (!(peer_->prepaint_ & CDRF_NOTIFYITEMDRAW)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The parent's colours for a row that is not selected.
    QStyleOptionViewItem colored = option;
    if (!(option.state & QStyle::State_Selected)) {
        painter->fillRect(option.rect, kxdraw::ToQColor(cell.record.clrTextBk));
        colored.palette.setColor(QPalette::Text, kxdraw::ToQColor(cell.record.clrText));
    }
    QStyledItemDelegate::paint(painter, colored, index);
}

// The list view behind a window object. Callers check for null and then return their failure
// value.
ListViewPeer* Peer(const CWnd* wnd) { return ControlPeer::As<ListViewPeer>(wnd->m_hWnd); }

}  // namespace

std::unique_ptr<ControlPeer> MakeListCtrlPeer(HWND hwnd, DWORD style) { return std::make_unique<ListViewPeer>(hwnd, style); }

}  // namespace kx::controls

using kx::controls::FromGbk;
using kx::controls::Peer;
using kx::controls::ToGbk;

// Titles and cell texts are moved by hand, since the tree can only grow at its end. The return
// value is the column's real place.
int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int)
{
    auto* peer = Peer(this);
    if (!peer)
        return -1;
    QTreeWidget* tree = peer->Tree();
    const int count = tree->columnCount();
    // A place past the end appends; a negative one goes to the front.
    const int column = std::clamp(nCol, 0, count);
    tree->setColumnCount(count + 1);
    QTreeWidgetItem* header = tree->headerItem();
    // Later columns move one place right.
    for (int c = count; c > column; --c) {
        header->setText(c, header->text(c - 1));
        for (int r = 0; r < peer->Count(); ++r)
            peer->Item(r)->setText(c, peer->Item(r)->text(c - 1));
    }
    header->setText(column, FromGbk(lpszColumnHeading ? lpszColumnHeading : ""));
    const Qt::Alignment align = nFormat == LVCFMT_RIGHT ? Qt::AlignRight : nFormat == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
    header->setTextAlignment(column, align | Qt::AlignVCenter);
    // The cells still hold the text that was just copied to their right neighbours.
    for (int r = 0; r < peer->Count(); ++r)
        peer->Item(r)->setText(column, QString());
    // A negative width leaves the tree's default.
    if (nWidth >= 0)
        tree->setColumnWidth(column, nWidth);
    return column;
}

BOOL CListCtrl::DeleteColumn(int nCol)
{
    auto* peer = Peer(this);
    if (!peer || nCol < 0 || nCol >= peer->Tree()->columnCount())
        return FALSE;
    QTreeWidget* tree = peer->Tree();
    const int count = tree->columnCount();
    QTreeWidgetItem* header = tree->headerItem();
    // The mirror of InsertColumn: each text moves one place left, starting at the gap, and the
    // last column, now a duplicate, is cut off.
    for (int c = nCol; c + 1 < count; ++c) {
        header->setText(c, header->text(c + 1));
        for (int r = 0; r < peer->Count(); ++r)
            peer->Item(r)->setText(c, peer->Item(r)->text(c + 1));
    }
    tree->setColumnCount(count - 1);
    return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const { auto* p = Peer(this); return p ? p->Tree()->columnWidth(nCol) : 0; }

// What a cell draws around its text.
constexpr int kCellPadding = 12;

// Takes a width in pixels or one of the two autosize codes, which are worked out into pixels
// first.
BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    auto* peer = Peer(this);
    if (!peer || nCol < 0 || nCol >= peer->Tree()->columnCount())
        return FALSE;
    QTreeWidget* tree = peer->Tree();
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
        const bool withTitle = cx == LVSCW_AUTOSIZE_USEHEADER;
        cx = 0;
        const QFontMetrics metrics(tree->font());
        for (int row = 0; row < tree->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = tree->topLevelItem(row);
            const int icon = item->icon(nCol).isNull() ? 0 : tree->iconSize().width() + 4;
            // The widest cell wins. A text of 80 pixels without an icon asks for 80 + 12 = 92.
            cx = std::max(cx, metrics.horizontalAdvance(item->text(nCol)) + icon + kCellPadding);
        }
        if (withTitle) {
            cx = std::max(cx, tree->header()->sectionSizeHint(nCol));
            // Sized by its title, the last column also fills what is left of the control: 400 wide
            // with 250 used by the others and no scroll bar gives at least 150.
            if (nCol == tree->columnCount() - 1) {
                int used = 0;
                for (int c = 0; c < nCol; ++c)
                    used += tree->columnWidth(c);
                const QScrollBar* bar = tree->verticalScrollBar();
                cx = std::max(cx, tree->width() - (bar->isVisible() ? bar->width() : 0) - used);
            }
        }
    }
    tree->setColumnWidth(nCol, cx);
    return TRUE;
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage)
{
    auto* peer = Peer(this);
    if (!peer)
        return -1;
    // A position beyond the end appends, so the returned row can differ from nItem.
    const int row = std::clamp(nItem, 0, peer->Count());
    auto* item = new QTreeWidgetItem;
    item->setText(0, FromGbk(lpszItem ? lpszItem : ""));
    item->setData(0, kx::controls::kDataRole, QVariant::fromValue<qlonglong>(0));
    // Storing a state is what gives the new row its box.
    if (peer->extended_ & LVS_EX_CHECKBOXES)
        item->setCheckState(0, Qt::Unchecked);
    peer->Tree()->insertTopLevelItem(row, item);
    peer->SetImage(item, nImage);
    return row;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText)
{
    auto* peer = Peer(this);
    QTreeWidgetItem* item = peer ? peer->Item(nItem) : nullptr;
    // Writing past the last column is refused, so columns have to be inserted before their texts.
    if (!item || nSubItem < 0 || nSubItem >= peer->Tree()->columnCount())
        return FALSE;
    item->setText(nSubItem, FromGbk(lpszText ? lpszText : ""));
    // A sub-item takes its column's alignment; the first column stays left.
    if (nSubItem > 0)
        item->setTextAlignment(nSubItem, peer->Tree()->headerItem()->textAlignment(nSubItem));
    return TRUE;
}

std::string CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    auto* peer = Peer(this);
    QTreeWidgetItem* item = peer ? peer->Item(nItem) : nullptr;
    // An unknown row gives an empty string, the same as an empty cell.
    return item ? ToGbk(item->text(nSubItem)) : std::string();
}

int CListCtrl::GetItemCount() const { auto* p = Peer(this); return p ? p->Count() : 0; }

BOOL CListCtrl::DeleteItem(int nItem)
{
    auto* peer = Peer(this);
    if (!peer || !peer->Item(nItem))
        return FALSE;
    NMLISTVIEW info;
    info.iItem = nItem;
    info.lParam = LPARAM(peer->Item(nItem)->data(0, kx::controls::kDataRole).toLongLong());
    // The parent hears of it while the row still exists, so it can use the item data to release
    // what belongs to the row.
    KxNotifyParent(m_hWnd, info.hdr, LVN_DELETEITEM);
    // Ends a label edit on this row before its item is gone.
    peer->ForgetItem(peer->Item(nItem));
    // Taking the item out hands its ownership to this code, hence the delete.
    delete peer->Tree()->takeTopLevelItem(nItem);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    auto* peer = Peer(this);
    if (!peer)
        return FALSE;
    NMLISTVIEW info;
    // One notification for the whole list; the rows get no LVN_DELETEITEM of their own.
    KxNotifyParent(m_hWnd, info.hdr, LVN_DELETEALLITEMS);
    peer->ForgetItem(nullptr);
    peer->Tree()->clear();
    // The marked row no longer exists.
    peer->selectionMark_ = -1;
    return TRUE;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    auto* peer = Peer(this);
    QTreeWidgetItem* item = peer ? peer->Item(nItem) : nullptr;
    if (!item)
        return FALSE;
    // Kept as a signed 64-bit value; GetItemData casts it back to the same bits.
    item->setData(0, kx::controls::kDataRole, QVariant::fromValue<qlonglong>(qlonglong(dwData)));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    auto* peer = Peer(this);
    QTreeWidgetItem* item = peer ? peer->Item(nItem) : nullptr;
    return item ? DWORD_PTR(item->data(0, kx::controls::kDataRole).toLongLong()) : 0;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    auto* peer = Peer(this);
    // A negative index passes on purpose: SetState applies it to all rows.
    if (!peer || (nItem >= 0 && !peer->Item(nItem)))
        return FALSE;
    peer->SetState(nItem, nState, nMask);
    return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const { auto* p = Peer(this); return p ? p->State(nItem) & nMask : 0; }

// Searches after nItem, so -1 starts at row 0. Flags must all be met, and without flags the next
// row is returned. With rows 1 and 4 selected, asking for LVNI_SELECTED from -1 gives 1, then 4,
// then -1.
int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    auto* peer = Peer(this);
    if (!peer)
        return -1;
    for (int r = nItem + 1; r < peer->Count(); ++r) {
        const UINT state = peer->State(r);
        if (((UINT(nFlags) & LVNI_SELECTED) && !(state & LVIS_SELECTED)) || ((UINT(nFlags) & LVNI_FOCUSED) && !(state & LVIS_FOCUSED)))
            continue;
        return r;
    }
    return -1;
}

UINT CListCtrl::GetSelectedCount() const
{
    auto* p = Peer(this);
    // selectedItems lists each row once, however many of its cells are selected.
    return p ? UINT(p->Tree()->selectedItems().size()) : 0;
}

int CListCtrl::GetSelectionMark() const { auto* p = Peer(this); return p ? p->selectionMark_ : -1; }

int CListCtrl::SetSelectionMark(int iIndex)
{
    auto* peer = Peer(this);
    if (!peer)
        return -1;
    // Returns the old mark. The new one is stored without a range check, and the selection does
    // not change.
    return std::exchange(peer->selectionMark_, iIndex);
}

BOOL CListCtrl::GetCheck(int nItem) const
{
    // Without LVS_EX_CHECKBOXES the state has no image bits, so the answer is FALSE.
    return (GetItemState(nItem, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2)) ? TRUE : FALSE;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck)
{
    // Goes through the state image, so -1 checks or unchecks all rows, as in SetItemState.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

DWORD CListCtrl::GetExtendedStyle() const { auto* p = Peer(this); return p ? p->extended_ : 0; }

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    auto* peer = Peer(this);
    if (!peer)
        return 0;
    const DWORD previous = peer->extended_;
    // Replaces the whole set of styles; to add one, a caller combines it with GetExtendedStyle
    // first.
    peer->SetExtended(dwNewStyle);
    return previous;
}

BOOL CListCtrl::SetBkColor(COLORREF cr)
{
    auto* peer = Peer(this);
    if (!peer)
        return FALSE;
    QPalette palette = peer->Tree()->palette();
    // The palette is the only store for this colour: GetBkColor reads it back, and custom drawing
    // offers it to the parent as the default.
    palette.setColor(QPalette::Base, kxdraw::ToQColor(cr));
    peer->Tree()->setPalette(palette);
    return TRUE;
}

BOOL CListCtrl::SetTextColor(COLORREF cr)
{
    auto* peer = Peer(this);
    if (!peer)
        return FALSE;
    QPalette palette = peer->Tree()->palette();
    // Kept in the palette in the same way, and used as the default text colour of custom drawing.
    palette.setColor(QPalette::Text, kxdraw::ToQColor(cr));
    peer->Tree()->setPalette(palette);
    return TRUE;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL)
{
    auto* peer = Peer(this);
    if (!peer || !peer->Item(nItem))
        return FALSE;
    // Scrolls only as far as needed; the flag for partly visible rows is not used.
    peer->Tree()->scrollToItem(peer->Item(nItem));
    return TRUE;
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    auto* peer = Peer(this);
    // Only the small image list is supported; other kinds return null and change nothing.
    if (!peer || nImageListType != LVSIL_SMALL)
        return nullptr;
    CImageList* previous = std::exchange(peer->smallImageList_, pImageList);
    peer->smallImages_ = pImageList ? pImageList->GetSafeHandle() : HIMAGELIST();
    // Icons are made from the list, so each row's icon is rebuilt from its stored index, or
    // removed when the list is null.
    for (int r = 0; r < peer->Count(); ++r)
        peer->SetImage(peer->Item(r), peer->Item(r)->data(0, kx::controls::kImageRole).toInt());
    return previous;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const
{
    auto* peer = Peer(this);
    return peer && nImageListType == LVSIL_SMALL ? peer->smallImageList_ : nullptr;
}

// Fills in only the fields that `mask` asks for and leaves the others alone.
BOOL CListCtrl::GetItem(LVITEM* pItem) const
{
    auto* peer = Peer(this);
    QTreeWidgetItem* item = peer && pItem ? peer->Item(pItem->iItem) : nullptr;
    // Sub-item 0 is accepted even when the list has no columns, because a row can be inserted and
    // carry its text before any exist.
    if (!item || pItem->iSubItem < 0 || (pItem->iSubItem > 0 && pItem->iSubItem >= peer->Tree()->columnCount()))
        return FALSE;
    if (pItem->mask & LVIF_TEXT)
        kx::controls::CopyText(ToGbk(item->text(pItem->iSubItem)), pItem->pszText, size_t(std::max(pItem->cchTextMax, 0)));
    // Image and data belong to the row, so they come from column 0 whichever sub-item was named.
    if (pItem->mask & LVIF_IMAGE)
        pItem->iImage = item->data(0, kx::controls::kImageRole).toInt();
    if (pItem->mask & LVIF_PARAM)
        pItem->lParam = LPARAM(item->data(0, kx::controls::kDataRole).toLongLong());
    if (pItem->mask & LVIF_STATE)
        pItem->state = peer->State(pItem->iItem) & pItem->stateMask;
    return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEM* pItem)
{
    auto* peer = Peer(this);
    QTreeWidgetItem* item = peer && pItem ? peer->Item(pItem->iItem) : nullptr;
    if (!item)
        return FALSE;
    // A null text empties the cell.
    if (pItem->mask & LVIF_TEXT)
        item->setText(pItem->iSubItem, FromGbk(pItem->pszText ? pItem->pszText : ""));
    if (pItem->mask & LVIF_IMAGE)
        peer->SetImage(item, pItem->iImage);
    if (pItem->mask & LVIF_PARAM)
        item->setData(0, kx::controls::kDataRole, QVariant::fromValue<qlonglong>(pItem->lParam));
    // Goes through SetState, so a selection made here keeps the single-selection rule and notifies
    // the parent.
    if (pItem->mask & LVIF_STATE)
        peer->SetState(pItem->iItem, pItem->state, pItem->stateMask);
    return TRUE;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    auto* peer = Peer(this);
    QTreeWidgetItem* item = peer && lpRect ? peer->Item(nItem) : nullptr;
    if (!item)
        return FALSE;
    QTreeWidget* tree = peer->Tree();
    QRect row = tree->visualItemRect(item);
    row.setLeft(0);
    // The row reaches to the end of the columns or of the viewport, whichever is further. QRect's
    // right edge is inclusive: a viewport of 400 gives 399, and the RECT below gets 400 again.
    row.setRight(std::max(tree->header()->length(), tree->viewport()->width()) - 1);
    // The viewport lies below the header inside the control.
    row.translate(tree->viewport()->pos());
    int iconWidth = 0, iconHeight = 0;
    // Without an image list the width stays 0: the icon part is empty and the label part is the
    // whole row.
    if (peer->smallImages_)
        ImageList_GetIconSize(peer->smallImages_, &iconWidth, &iconHeight);
    QRect part = row;
    if (nCode == LVIR_ICON)
        part.setWidth(iconWidth);
    else if (nCode == LVIR_LABEL)
        part.setLeft(row.left() + iconWidth);
    *lpRect = RECT{part.left(), part.top(), part.right() + 1, part.bottom() + 1};
    return TRUE;
}

// Tries the rows one after another with GetItemRect, so the point counts from the control's
// corner, title row included. The cost grows with the number of rows.
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    auto* peer = Peer(this);
    if (pFlags)
        *pFlags = LVHT_NOWHERE;
    if (!peer)
        return -1;
    for (int row = 0; row < peer->Count(); ++row) {
        RECT icon, bounds;
        GetItemRect(row, &bounds, LVIR_BOUNDS);
        if (!::PtInRect(&bounds, pt))
            continue;
        GetItemRect(row, &icon, LVIR_ICON);
        // Everything in the row outside the icon counts as label, the space right of the text as
        // well.
        if (pFlags)
            *pFlags = ::PtInRect(&icon, pt) ? UINT(LVHT_ONITEMICON) : UINT(LVHT_ONITEMLABEL);
        return row;
    }
    return -1;
}

COLORREF CListCtrl::GetBkColor() const
{
    auto* peer = Peer(this);
    // CLR_INVALID keeps "no control" apart from black, which is 0.
    return peer ? kx::controls::ToColorRef(peer->Tree()->palette().color(QPalette::Base)) : CLR_INVALID;
}

COLORREF CListCtrl::GetTextColor() const
{
    auto* peer = Peer(this);
    return peer ? kx::controls::ToColorRef(peer->Tree()->palette().color(QPalette::Text)) : CLR_INVALID;
}

int CListCtrl::GetHotItem() const { auto* p = Peer(this); return p ? p->hot_ : -1; }

int CListCtrl::SetHotItem(int iIndex)
{
    auto* peer = Peer(this);
    if (!peer)
        return -1;
    // An index outside the list means no hot row. The next mouse move over the list sets it again
    // from the pointer.
    const int previous = std::exchange(peer->hot_, iIndex >= 0 && iIndex < peer->Count() ? iIndex : -1);
    peer->Tree()->viewport()->update();
    return previous;
}

CEdit* CListCtrl::EditLabel(int nItem)
{
    auto* peer = Peer(this);
    // The cast also yields null if the window is not a CEdit. The parent may refuse the edit
    // during this call.
    return peer ? dynamic_cast<CEdit*>(CWnd::FromHandle(peer->EditLabel(nItem))) : nullptr;
}

CEdit* CListCtrl::GetEditControl() const
{
    auto* peer = Peer(this);
    return peer ? dynamic_cast<CEdit*>(CWnd::FromHandle(peer->EditHwnd())) : nullptr;
}

BOOL CListCtrl::EndEditLabelNow(BOOL bCancel)
{
    auto* peer = Peer(this);
    // With no edit open there is nothing to end, and the parent is not notified.
    if (!peer || !peer->EditHwnd())
        return FALSE;
    // Unlike deleting the row, this sends LVN_ENDLABELEDIT, and the text is kept if the parent
    // agrees.
    peer->EndLabelEdit(bCancel);
    return TRUE;
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    auto* peer = Peer(this);
    // The window returned is the one ListHeaderPeer keeps over the row of titles, so subclassing
    // it catches that row's input.
    return peer && peer->headerHwnd_ ? dynamic_cast<CHeaderCtrl*>(CWnd::FromHandle(peer->headerHwnd_)) : nullptr;
}
