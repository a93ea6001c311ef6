// Tree views on QTreeWidget. The widget never expands or selects on its own
// authority: its mouse and key events become the control window's messages
// (so a subclass sees WM_LBUTTONDOWN, WM_KEYDOWN, ... first), and the
// control's default handling of those messages selects, expands and notifies,
// so the parent can veto through TVN_SELCHANGING and TVN_ITEMEXPANDING.
#include "kxplat/TreeCtrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <unordered_map>

#include "ControlPeer.h"
#include "GdiTable.h"
#include "LabelEdit.h"
#include "kxplat/Edit.h"

IMPLEMENT_DYNAMIC(CTreeCtrl, CControlWnd)

namespace kx::controls {
namespace {

// Item data roles in column 0. kHandle leads from an item back to its key in items_. kState packs
// the stored TVIS bits, with the state image number from bit 12 up, so 0x2000 means image 2.
enum Role : int { kData = Qt::UserRole + 1, kHandle, kImage, kSelectedImage, kState };

// The states an item keeps itself; selection and expansion are the widget's.
constexpr UINT kStoredStates = TVIS_BOLD | TVIS_DROPHILITED | TVIS_STATEIMAGEMASK;

class TreePeer final : public ControlPeer {
public:
    TreePeer(HWND hwnd, DWORD style) : ControlPeer(hwnd, style)
    {
        auto* tree = new QTreeWidget;
        tree->setHeaderHidden(true);
        tree->setColumnCount(1);
        tree->setFrameShape(QFrame::NoFrame);
        tree->setRootIsDecorated(style & TVS_LINESATROOT);
        // Both of Qt's own ways to open a branch are switched off, since they would bypass Expand
        // and with it the parent's veto.
        tree->setItemsExpandable(false);
        tree->setExpandsOnDoubleClick(false);
        tree->setSelectionMode(QAbstractItemView::SingleSelection);
        tree->viewport()->setMouseTracking(true);
        // Mouse events arrive at the viewport and key events at the tree itself, so the filter has
        // to sit on both.
        tree->viewport()->installEventFilter(this);
        tree->installEventFilter(this);
        SetView(tree);
    }
    QTreeWidget* Tree() const { return static_cast<QTreeWidget*>(view()); }

    QTreeWidgetItem* Item(HTREEITEM handle) const
    {
        // Handles are counter values and not pointers, so the handle of a deleted item finds
        // nothing here instead of leading to freed memory.
        const auto it = items_.find(handle.id);
        return it == items_.end() ? nullptr : it->second;
    }
    static HTREEITEM Handle(const QTreeWidgetItem* item)
    {
        return item ? HTREEITEM(item->data(0, kHandle).toUInt()) : HTREEITEM();
    }

    HTREEITEM Insert(const QString& text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
    {
        // A null parent and TVI_ROOT both mean the top level. A handle that finds no item fails
        // before anything is created.
        QTreeWidgetItem* parentItem = parent == TVI_ROOT || !parent ? nullptr : Item(parent);
        if (parent && parent != TVI_ROOT && !parentItem)
            return HTREEITEM();
        auto* item = new QTreeWidgetItem(QStringList{text});
        const HTREEITEM handle(nextHandle_++);
        item->setData(0, kHandle, handle.id);
        item->setData(0, kData, qulonglong(0));
        // A check-box tree's items start with the unchecked box, as the system's do.
        if (style & TVS_CHECKBOXES)
            item->setData(0, kState, INDEXTOSTATEIMAGEMASK(1));
        items_[handle.id] = item;
        // Must come after kState is set, because the icon is composed from the stored state, and a
        // check box would otherwise be missing.
        SetImages(item, image, selectedImage);
        const int count = parentItem ? parentItem->childCount() : Tree()->topLevelItemCount();
        // The end is the default. It also applies when the item to insert after is unknown or has
        // a different parent.
        int at = count;
        if (after == TVI_FIRST) {
            at = 0;
        } else if (after == TVI_SORT) {
            at = 0;
            // Walks past siblings that sort before or equal to the text: "b" into "a", "c" stops
            // at index 1, and an equal text goes after those already there. The result is sorted
            // just when the siblings already were.
            while (at < count && Child(parentItem, at)->text(0).localeAwareCompare(text) <= 0)
                ++at;
        } else if (QTreeWidgetItem* previous = Item(after); previous && previous->parent() == parentItem) {
            at = IndexOf(previous) + 1;
        }
        if (parentItem)
            parentItem->insertChild(at, item);
        else
            Tree()->insertTopLevelItem(at, item);
        return handle;
    }

    // Removes the item and everything under it, each announced before it goes.
    void Remove(QTreeWidgetItem* item)
    {
        // Children go first, last one first, so the parent hears of a whole branch from its leaves
        // up.
        while (item->childCount() > 0)
            Remove(item->child(item->childCount() - 1));
        // Clears the selection before the delete, because Qt would otherwise move the current item
        // to a neighbour without asking the parent.
        if (item == Tree()->currentItem())
            SetCurrentQuietly(nullptr);
        if (Handle(item) == editItem_)
            DestroyLabelEdit();
        if (Handle(item) == pressItem_)
            pressItem_ = HTREEITEM();
        // The notice goes out while the item is still in items_, so the parent can still look it
        // up by its handle, for instance to free what its data points to.
        NMTREEVIEW info;
        info.itemOld = Describe(item);
        Notify(info.hdr, TVN_DELETEITEM);
        items_.erase(Handle(item).id);
        delete item;
    }

    void SetImages(QTreeWidgetItem* item, int image, int selectedImage)
    {
        item->setData(0, kImage, image);
        item->setData(0, kSelectedImage, selectedImage);
        // The shift takes the state image number out of the stored bits: 0x1000 gives 1, the empty
        // box, and 0x2000 gives 2, the ticked one.
        item->setIcon(0, IconOf(image, int(StoredState(item) >> 12)));
    }

    // The item's image, with its state image (a check box) in front of it.
    QIcon IconOf(int image, int stateImage) const
    {
        const QIcon normal = images_ && image >= 0 ? ImageListIcon(images_, image) : QIcon();
        if (!HasStateImages() || stateImage <= 0)
            return normal;
        const QPixmap front = stateImages_ ? ImageListIcon(stateImages_, stateImage).pixmap(16, 16)
                                           : CheckBoxPixmap(stateImage == 2);
        // State image and normal image are drawn side by side into one pixmap, 16 pixels for each,
        // because an item has one icon in its column. Without a normal image the pixmap is 16
        // wide.
        QPixmap both(normal.isNull() ? 16 : 32, 16);
        both.fill(Qt::transparent);
        QPainter painter(&both);
        painter.drawPixmap(0, 0, front);
        if (!normal.isNull())
            painter.drawPixmap(16, 0, normal.pixmap(16, 16));
        // The painter must let go of the pixmap before it is handed to QIcon.
        painter.end();
        Tree()->setIconSize(QSize(both.width(), 16));
        return QIcon(both);
    }

    void SetImageList(HIMAGELIST images, int type)
    {
        (type == TVSIL_STATE ? stateImages_ : images_) = images;
        // Icons are finished pictures and not references into the list, so a new list shows up
        // just by composing them again from the stored image numbers.
        for (const auto& [id, item] : items_)
            SetImages(item, item->data(0, kImage).toInt(), item->data(0, kSelectedImage).toInt());
    }

    // An item whose state was not set yet has no value under the role, which reads as 0.
    static UINT StoredState(const QTreeWidgetItem* item) { return item->data(0, kState).toUInt(); }

    void SetState(QTreeWidgetItem* item, UINT state, UINT mask)
    {
        // Selection and expansion go through the notifying methods. Their answers are not looked
        // at: a veto leaves that part as it was while the stored bits below still change.
        if ((mask & TVIS_SELECTED) && (state & TVIS_SELECTED))
            Select(item, TVC_UNKNOWN);
        if (mask & TVIS_EXPANDED)
            Expand(item, (state & TVIS_EXPANDED) ? TVE_EXPAND : TVE_COLLAPSE);
        mask &= kStoredStates;
        const UINT old = StoredState(item);
        // Bits outside the mask survive. To tick a box, old 0x1000 with state 0x2000 and mask
        // 0xF000 gives 0x2000; the XOR tests below then see a changed state image and redo just
        // the icon.
        const UINT now = (old & ~mask) | (state & mask);
        item->setData(0, kState, now);
        if ((old ^ now) & TVIS_BOLD) {
            QFont font = item->font(0);
            font.setBold(now & TVIS_BOLD);
            item->setFont(0, font);
        }
        if ((old ^ now) & TVIS_DROPHILITED) {
            if (now & TVIS_DROPHILITED) {
                // At most one item is highlighted as drop target. The previous one is found
                // through dropItem_, so it must be cleared before dropItem_ is set to the new
                // item.
                if (QTreeWidgetItem* before = Item(dropItem_); before && before != item)
                    SetState(before, 0, TVIS_DROPHILITED);
                dropItem_ = Handle(item);
            } else if (dropItem_ == Handle(item)) {
                dropItem_ = HTREEITEM();
            }
            const QPalette palette = Tree()->palette();
            // An empty brush gives the item back the view's normal colours.
            item->setBackground(0, (now & TVIS_DROPHILITED) ? palette.highlight() : QBrush());
            item->setForeground(0, (now & TVIS_DROPHILITED) ? palette.highlightedText() : QBrush());
        }
        if ((old ^ now) & TVIS_STATEIMAGEMASK)
            SetImages(item, item->data(0, kImage).toInt(), item->data(0, kSelectedImage).toInt());
    }

    // Remove doesn't reset dropItem_, so the lookup here turns the handle of a deleted target into
    // a null one.
    HTREEITEM DropItem() const { return Item(dropItem_) ? dropItem_ : HTREEITEM(); }

    TVITEM Describe(const QTreeWidgetItem* item) const
    {
        TVITEM record;
        // With no item, as when nothing was selected before, the record goes out without a handle
        // or mask of ours.
        if (!item)
            return record;
        record.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        record.hItem = Handle(item);
        record.lParam = LPARAM(item->data(0, kData).toULongLong());
        record.state = State(item);
        record.stateMask = TVIS_SELECTED | TVIS_EXPANDED | kStoredStates;
        record.iImage = item->data(0, kImage).toInt();
        record.iSelectedImage = item->data(0, kSelectedImage).toInt();
        record.cChildren = item->childCount();
        return record;
    }

    UINT State(const QTreeWidgetItem* item) const
    {
        // Selection and expansion are read from the widget each time, so they can't get out of
        // step with a stored copy.
        return (item == Tree()->currentItem() ? UINT(TVIS_SELECTED) : 0u) | (item->isExpanded() ? UINT(TVIS_EXPANDED) : 0u)
               | StoredState(item);
    }

    // Moves the selection with the parent's consent; a null item clears it. Returns false just
    // when the parent refuses. Choosing the item that is already current succeeds without a
    // notice.
    bool Select(QTreeWidgetItem* item, UINT action)
    {
        QTreeWidgetItem* old = Tree()->currentItem();
        if (item == old)
            return true;
        NMTREEVIEW info;
        info.action = action;
        info.itemOld = Describe(old);
        info.itemNew = Describe(item);
        if (Notify(info.hdr, TVN_SELCHANGING))
            return false;
        SetCurrentQuietly(item);
        // Described a second time, because the selection has moved and the state bits of both
        // items differ from those sent with TVN_SELCHANGING.
        info.itemOld = Describe(old);
        info.itemNew = Describe(item);
        Notify(info.hdr, TVN_SELCHANGED);
        return true;
    }

    bool Expand(QTreeWidgetItem* item, UINT code)
    {
        // For a toggle the target is the opposite of the present state. Codes other than toggle,
        // expand and collapse are turned down next.
        const bool expand = code == TVE_TOGGLE ? !item->isExpanded() : code == TVE_EXPAND;
        if (code != TVE_TOGGLE && code != TVE_EXPAND && code != TVE_COLLAPSE)
            return false;
        // Already in the wanted state, so it succeeds and the parent hears nothing.
        if (expand == item->isExpanded())
            return true;
        NMTREEVIEW info;
        info.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
        info.itemNew = Describe(item);
        if (Notify(info.hdr, TVN_ITEMEXPANDING))
            return false;
        item->setExpanded(expand);
        info.itemNew = Describe(item);
        Notify(info.hdr, TVN_ITEMEXPANDED);
        return true;
    }

    // TVS_CHECKBOXES without a state list of the program's: boxes of our own.
    bool HasStateImages() const { return stateImages_ || (style & TVS_CHECKBOXES); }

    static QPixmap CheckBoxPixmap(bool ticked)
    {
        QPixmap box(16, 16);
        box.fill(Qt::transparent);
        QPainter painter(&box);
        painter.fillRect(2, 2, 12, 12, Qt::white);
        painter.setPen(QColor(28, 81, 128));
        // A one-pixel outline of width 11 covers pixels 2 to 13, the same 12 pixels that the white
        // fill covers.
        painter.drawRect(2, 2, 11, 11);
        if (ticked) {
            painter.setPen(QPen(QColor(33, 33, 33), 2));
            painter.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 5)}));
        }
        return box;
    }

    HTREEITEM HitTest(QPoint point, UINT* flags) const
    {
        QTreeWidgetItem* item = Tree()->itemAt(point);
        UINT where = TVHT_NOWHERE;
        if (item) {
            // The rectangle starts after the indentation. If it starts at 40 and the item has a
            // state image, x = 30 is the button, 40 to 59 the state image and 60 the label.
            const QRect rect = Tree()->visualItemRect(item);
            const bool onStateImage = HasStateImages() && (StoredState(item) >> 12) > 0 &&
                                      point.x() >= rect.left() && point.x() < rect.left() + 20;
            where = point.x() < rect.left() ? UINT(TVHT_ONITEMBUTTON)
                    : onStateImage          ? UINT(TVHT_ONITEMSTATEICON)
                                            : UINT(TVHT_ONITEMLABEL);
        }
        if (flags)
            *flags = where;
        return Handle(item);
    }

    QTreeWidgetItem* Child(QTreeWidgetItem* parent, int index) const
    {
        // Qt returns null for an index outside the range, and GetNextItem relies on that at both
        // ends of a row of siblings.
        return parent ? parent->child(index) : Tree()->topLevelItem(index);
    }
    int IndexOf(QTreeWidgetItem* item) const
    {
        return item->parent() ? item->parent()->indexOfChild(item) : Tree()->indexOfTopLevelItem(item);
    }

    void SetCurrentQuietly(QTreeWidgetItem* item)
    {
        // Sends no TVN notice; Select wraps its own notices around this call.
        if (item)
            Tree()->setCurrentItem(item);
        else
            Tree()->setCurrentItem(nullptr, 0, QItemSelectionModel::Clear);
    }

    // Holds one entry per existing item at whatever depth. The tree widget owns the items, so an
    // entry must be erased whenever its item is deleted, as Remove does.
    std::unordered_map<uint32_t, QTreeWidgetItem*> items_;

public:
    // The control's default handling of its input messages.
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: ButtonDown(ViewPoint(point), message == WM_RBUTTONDOWN); break;
        case WM_MOUSEMOVE: MaybeBeginDrag(ViewPoint(point), wParam); break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: {
            // Forgets the press before the notice, so that moves handled while the parent answers
            // can't start a drag.
            pressItem_ = HTREEITEM();
            NMHDR header;
            Notify(header, message == WM_RBUTTONUP ? NM_RCLICK : NM_CLICK);
            break;
        }
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK: {
            const bool right = message == WM_RBUTTONDBLCLK;
            QTreeWidgetItem* item = Item(HitTest(ViewPoint(point), nullptr));
            NMHDR header;
            // A non-zero answer from the parent keeps the branch as it is. The right button
            // notifies but doesn't toggle.
            if (!Notify(header, right ? NM_RDBLCLK : NM_DBLCLK) && item && !right)
                Expand(item, TVE_TOGGLE);
            break;
        }
        case WM_KEYDOWN: KeyDown(UINT(wParam)); break;
        default: return ControlPeer::Handle(message, wParam, lParam, result);
        }
        *result = 0;
        return true;
    }

    // ---- label editing: an edit control over the item, a child of the tree
    // The edit exists while the parent hears TVN_BEGINLABELEDIT, so it can
    // put another text into it (GetEditControl); a non-zero answer refuses.
    HWND EditLabel(HTREEITEM handle)
    {
        QTreeWidgetItem* item = Item(handle);
        // There is one edit per tree, so an earlier one is closed before the new one opens.
        DestroyLabelEdit();
        if (!item)
            return HWND();
        Tree()->scrollToItem(item);
        std::string text = ToGbk(item->text(0));
        // visualItemRect counts from the viewport, but the edit is a child of the tree, hence the
        // shift by the viewport's position.
        QRect rect = Tree()->visualItemRect(item).translated(Tree()->viewport()->mapTo(Tree(), QPoint(0, 0)));
        rect.setLeft(rect.left() + Tree()->iconSize().width() + 4);
        // Keeps short labels editable: with the edge at 20 and 16-pixel icons the edit starts at
        // 40 and reaches at least to 160.
        rect.setRight(std::max(rect.right(), rect.left() + 120));
        const HWND edit = labelEdit_.Open(hwnd, Tree(), rect, text);
        if (!edit)
            return HWND();
        // Set before the notice, so that Remove recognises the item as being edited and closes the
        // edit if the parent deletes it in its handler.
        editItem_ = handle;
        NMTVDISPINFO info = DescribeLabel(item, text);
        // Besides refusing, the handler may have closed or replaced the edit. A different window
        // handle shows that, and returning the old one would give the caller a dead window.
        if (Notify(info.hdr, TVN_BEGINLABELEDIT) || labelEdit_.Hwnd() != edit) {
            DestroyLabelEdit();
            return HWND();
        }
        labelEdit_.Start();
        return edit;
    }

    HWND EditHwnd() const { return labelEdit_.Hwnd(); }

    void EndLabelEdit(bool cancel) { labelEdit_.Finish(cancel); }

private:
    void DestroyLabelEdit()
    {
        labelEdit_.Close();
        editItem_ = HTREEITEM();
    }

    NMTVDISPINFO DescribeLabel(const QTreeWidgetItem* item, std::string& text) const
    {
        NMTVDISPINFO info;
        info.item = Describe(item);
        info.item.mask |= TVIF_TEXT;
        // Points into the caller's string, which has to outlive the record and must not be resized
        // while it is in use.
        info.item.pszText = text.data();
        info.item.cchTextMax = int(text.size());
        return info;
    }

    // The parent hears TVN_ENDLABELEDIT with the text (null when cancelled);
    // a non-zero answer puts the text on the item.
    void LabelEditFinished(bool cancel, std::string text)
    {
        // The handle is cleared before the parent is told, so a handler that deletes the item
        // finds no edit pending. If it was already cleared, the method ends without a notice.
        QTreeWidgetItem* item = Item(std::exchange(editItem_, HTREEITEM()));
        if (!item)
            return;
        NMTVDISPINFO info = DescribeLabel(item, text);
        if (cancel)
            info.item.pszText = nullptr;
        // The item is looked up again by its handle, because the handler may have deleted it.
        if (Notify(info.hdr, TVN_ENDLABELEDIT) && !cancel)
            if ((item = Item(info.item.hItem)) != nullptr)
                item->setText(0, FromGbk(text));
    }

    // From the control's client coordinates to the viewport's.
    QPoint ViewPoint(CPoint point) const
    {
        // If the viewport starts at (1, 1) inside the tree, client point (10, 10) becomes (9, 9).
        return QPoint(point.x, point.y) - Tree()->viewport()->mapTo(Tree(), QPoint(0, 0));
    }

    void ButtonDown(QPoint point, bool right)
    {
        UINT where = 0;
        QTreeWidgetItem* item = Item(HitTest(point, &where));
        // The press is recorded before Expand or Select sends notices, so that Remove can still
        // clear it if a handler deletes the item.
        pressItem_ = Handle(item);
        pressPoint_ = point;
        pressRight_ = right;
        dragNoticed_ = false;
        // A click on the button opens or closes the branch and leaves the selection alone. A right
        // press does neither, but is kept for a possible right drag.
        if (item && where == TVHT_ONITEMBUTTON && !right)
            Expand(item, TVE_TOGGLE);
        else if (item && !right)
            Select(item, TVC_BYMOUSE);
        if (Tree()->isVisible())
            ::SetFocus(hwnd);
    }

    // A press on an item followed by a move past the drag distance with the
    // button held announces a drag, once per press.
    void MaybeBeginDrag(QPoint point, WPARAM keys)
    {
        QTreeWidgetItem* item = Item(pressItem_);
        // The button that started the press must still be down according to this move's key flags.
        const bool held = pressRight_ ? (keys & MK_RBUTTON) : (keys & MK_LBUTTON);
        if (!item || !held || dragNoticed_
            || (point - pressPoint_).manhattanLength() < QApplication::startDragDistance())
            return;
        // Set before the notice, so that moves arriving while the parent handles it don't announce
        // the drag again.
        dragNoticed_ = true;
        NMTREEVIEW info;
        info.action = 0;
        info.itemNew = Describe(item);
        const QPoint origin = Tree()->viewport()->mapTo(Tree(), QPoint(0, 0));
        // Reports where the button went down and not where the mouse is now, turned back from
        // viewport to client coordinates.
        info.ptDrag = POINT{pressPoint_.x() + origin.x(), pressPoint_.y() + origin.y()};
        Notify(info.hdr, pressRight_ ? TVN_BEGINRDRAG : TVN_BEGINDRAG);
    }

    void KeyDown(UINT vk)
    {
        QTreeWidgetItem* current = Tree()->currentItem();
        QTreeWidgetItem* target = nullptr;
        // Rows per page, at least one: a viewport 200 high with rows of 18 gives 11. The inner
        // limit avoids dividing by zero or a negative height when there are no rows.
        const int page = std::max(1, Tree()->viewport()->height() / std::max(1, Tree()->sizeHintForRow(0)));
        switch (vk) {
        // With nothing selected, up and down start at the first item. At either end the neighbour
        // is null and the selection stays.
        case VK_UP: target = current ? Tree()->itemAbove(current) : Tree()->topLevelItem(0); break;
        case VK_DOWN: target = current ? Tree()->itemBelow(current) : Tree()->topLevelItem(0); break;
        case VK_HOME: target = Tree()->topLevelItem(0); break;
        case VK_END: target = LastVisible(); break;
        case VK_PRIOR:
        case VK_NEXT:
            target = current;
            // Stays on the last row reached when there is no further one, so a page step near the
            // end lands on the end.
            for (int i = 0; target && i < page; ++i)
                if (QTreeWidgetItem* next = vk == VK_NEXT ? Tree()->itemBelow(target) : Tree()->itemAbove(target))
                    target = next;
            break;
        case VK_RIGHT:
        case VK_ADD:
            // The first press opens a closed branch and the next moves to its first child. VK_ADD
            // opens but doesn't move.
            if (current && current->childCount() > 0 && !current->isExpanded())
                Expand(current, TVE_EXPAND);
            else if (current && current->isExpanded() && vk == VK_RIGHT)
                target = current->child(0);
            break;
        case VK_LEFT:
        case VK_SUBTRACT:
            // The mirror case: closes an open branch, otherwise moves to the parent. At the top
            // level that is null, so nothing moves.
            if (current && current->isExpanded())
                Expand(current, TVE_COLLAPSE);
            else if (current && vk == VK_LEFT)
                target = current->parent();
            break;
        case VK_F2:
            if (current && (style & TVS_EDITLABELS))
                EditLabel(Handle(current));
            break;
        default: break;
        }
        // Key moves go through Select as well, so the parent can refuse them.
        if (target)
            Select(target, TVC_BYKEYBOARD);
    }

    QTreeWidgetItem* LastVisible() const
    {
        // In an empty tree the index is -1, which gives null and ends the search. Otherwise it
        // follows the last child down through open branches.
        QTreeWidgetItem* last = Tree()->topLevelItem(Tree()->topLevelItemCount() - 1);
        while (last && last->isExpanded() && last->childCount() > 0)
            last = last->child(last->childCount() - 1);
        return last;
    }

    // Input of the widget goes to the control window's widget, which turns it
    // into the window's messages (with capture and pre-translation).
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                           || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
        const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
        // Returning true keeps these events from the tree widget, which would otherwise select by
        // itself. The view check covers events that arrive while no view is set.
        if (view() && ((watched == Tree()->viewport() && mouse) || (watched == Tree() && key))) {
            if (QWidget* window = KxWidgetOf(hwnd))
                QCoreApplication::sendEvent(window, event);
            return true;
        }
        return ControlPeer::eventFilter(watched, event);
    }

    UINT ColorMessage() const override { return 0; }

    // Starts at 1, since 0 stands for no item, and deleting an item doesn't give its number back.
    uint32_t nextHandle_ = 1;
    HIMAGELIST images_;
    HIMAGELIST stateImages_;
    // These are kept as handles and looked up through Item before use, so that an item deleted
    // meanwhile is noticed.
    HTREEITEM dropItem_;
    HTREEITEM pressItem_;
    QPoint pressPoint_;
    bool pressRight_ = false;
    bool dragNoticed_ = false;
    HTREEITEM editItem_;
    // The callback uses this object's other members. Being declared last, the edit is destroyed
    // first, while they still exist.
    LabelEdit labelEdit_{[this](bool cancel, const std::string& text) { LabelEditFinished(cancel, text); }};
};

TreePeer* Peer(const CWnd* wnd) { return ControlPeer::As<TreePeer>(wnd->m_hWnd); }

}  // namespace

std::unique_ptr<ControlPeer> MakeTreeCtrlPeer(HWND hwnd, DWORD style) { return std::make_unique<TreePeer>(hwnd, style); }

}  // namespace kx::controls

using kx::controls::FromGbk;
using kx::controls::Peer;
using kx::controls::TreePeer;

namespace {

// The peer and the item, or nulls.
std::pair<TreePeer*, QTreeWidgetItem*> Find(const CWnd* wnd, HTREEITEM handle)
{
    TreePeer* peer = Peer(wnd);
    return {peer, peer ? peer->Item(handle) : nullptr};
}

}  // namespace

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    // An image number of -1 means no picture; IconOf draws normal images from 0 up.
    return InsertItem(lpszItem, -1, -1, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    TreePeer* peer = Peer(this);
    return peer ? peer->Insert(FromGbk(lpszItem ? lpszItem : ""), nImage, nSelectedImage, hParent, hInsertAfter)
                : HTREEITEM();
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    TreePeer* peer = Peer(this);
    if (!peer)
        return FALSE;
    if (hItem == TVI_ROOT)
        return DeleteAllItems();
    QTreeWidgetItem* item = peer->Item(hItem);
    if (!item)
        return FALSE;
    peer->Remove(item);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    TreePeer* peer = Peer(this);
    if (!peer)
        return FALSE;
    // Takes the last top-level item each time, and Remove announces it with its whole branch. An
    // empty tree asks for index -1 and gets null, which ends the loop.
    while (QTreeWidgetItem* top = peer->Tree()->topLevelItem(peer->Tree()->topLevelItemCount() - 1))
        peer->Remove(top);
    return TRUE;
}

std::string CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    const auto [peer, item] = Find(this, hItem);
    return item ? kx::controls::ToGbk(item->text(0)) : std::string();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCSTR lpszItem)
{
    const auto [peer, item] = Find(this, hItem);
    if (!item)
        return FALSE;
    item->setText(0, FromGbk(lpszItem ? lpszItem : ""));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    const auto [peer, item] = Find(this, hItem);
    // An unknown item also gives 0, so the result alone doesn't tell it from an item whose data is
    // 0.
    return item ? DWORD_PTR(item->data(0, kx::controls::kData).toULongLong()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    const auto [peer, item] = Find(this, hItem);
    if (!item)
        return FALSE;
    item->setData(0, kx::controls::kData, qulonglong(dwData));
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    const auto [peer, item] = Find(this, hItem);
    if (!item)
        return FALSE;
    nImage = item->data(0, kx::controls::kImage).toInt();
    nSelectedImage = item->data(0, kx::controls::kSelectedImage).toInt();
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    const auto [peer, item] = Find(this, hItem);
    if (!item)
        return FALSE;
    peer->SetImages(item, nImage, nSelectedImage);
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    const auto [peer, item] = Find(this, hItem);
    return item ? peer->State(item) & nStateMask : 0;
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    // A null list takes the pictures away again. Types other than normal and state are ignored.
    if (TreePeer* peer = Peer(this); peer && (nImageListType == TVSIL_NORMAL || nImageListType == TVSIL_STATE))
        peer->SetImageList(pImageList ? pImageList->GetSafeHandle() : HIMAGELIST(), nImageListType);
    return nullptr;
}

namespace {

// Rows of one fixed height, as the tree's item-height setting gives them.
class FixedRowDelegate final : public QStyledItemDelegate {
public:
    FixedRowDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    int Height() const { return height_; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(height_);
        return size;
    }

private:
    int height_;
};

SHORT CurrentRowHeight(QTreeWidget* tree)
{
    // The delegate class has no Q_OBJECT, so it is recognised by dynamic_cast. Without a fixed
    // height the font's height stands in for the row's.
    if (const auto* fixed = dynamic_cast<FixedRowDelegate*>(tree->itemDelegate()))
        return SHORT(fixed->Height());
    return SHORT(tree->fontMetrics().height());
}

COLORREF SetTreeColour(const CWnd* wnd, QPalette::ColorRole role, COLORREF color)
{
    TreePeer* peer = Peer(wnd);
    if (!peer)
        return CLR_INVALID;
    QPalette palette = peer->Tree()->palette();
    const QColor old = palette.color(role);
    palette.setColor(role, kxdraw::ToQColor(color));
    peer->Tree()->setPalette(palette);
    return RGB(old.red(), old.green(), old.blue());
}

}  // namespace

COLORREF CTreeCtrl::SetBkColor(COLORREF color) { return SetTreeColour(this, QPalette::Base, color); }

COLORREF CTreeCtrl::SetTextColor(COLORREF color) { return SetTreeColour(this, QPalette::Text, color); }

SHORT CTreeCtrl::SetItemHeight(SHORT cyHeight)
{
    TreePeer* peer = Peer(this);
    if (!peer)
        return -1;
    QTreeWidget* tree = peer->Tree();
    // Has to be read before the delegate is replaced, since the height is kept in the delegate.
    const SHORT previous = CurrentRowHeight(tree);
    QAbstractItemDelegate* old = tree->itemDelegate();
    if (cyHeight > 0)
        tree->setItemDelegate(new FixedRowDelegate(cyHeight, tree));
    else
        tree->setItemDelegate(new QStyledItemDelegate(tree));
    // Setting a new delegate doesn't free the old one. It is deleted here just when it belongs to
    // this tree, and later rather than at once in case the view is still using it.
    if (old && old->parent() == tree)
        old->deleteLater();
    tree->setUniformRowHeights(cyHeight > 0);
    return previous;
}

SHORT CTreeCtrl::GetItemHeight() const
{
    TreePeer* peer = Peer(this);
    return peer ? CurrentRowHeight(peer->Tree()) : SHORT(-1);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    const auto [peer, item] = Find(this, hItem);
    if (!item)
        return FALSE;
    peer->SetState(item, nState, nStateMask);
    return TRUE;
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem)
{
    TreePeer* peer = Peer(this);
    if (!peer)
        return FALSE;
    if (QTreeWidgetItem* item = peer->Item(hItem)) {
        // SetState takes the highlight off the previous target by itself.
        peer->SetState(item, TVIS_DROPHILITED, TVIS_DROPHILITED);
        return TRUE;
    }
    // Reached for a null or unknown handle. Both clear the present target, but just the null one
    // counts as success.
    if (QTreeWidgetItem* old = peer->Item(peer->DropItem()))
        peer->SetState(old, 0, TVIS_DROPHILITED);
    return !hItem ? TRUE : FALSE;
}

BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM hItem)
{
    const auto [peer, item] = Find(this, hItem);
    // EnsureVisible opens the ancestors first and fails if the parent refuses one, in which case
    // nothing is scrolled to the top.
    if (!item || !EnsureVisible(hItem))
        return FALSE;
    peer->Tree()->scrollToItem(item, QAbstractItemView::PositionAtTop);
    return TRUE;
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    TreePeer* peer = Peer(this);
    return peer ? dynamic_cast<CEdit*>(CWnd::FromHandle(peer->EditLabel(hItem))) : nullptr;
}

CEdit* CTreeCtrl::GetEditControl() const
{
    TreePeer* peer = Peer(this);
    return peer ? dynamic_cast<CEdit*>(CWnd::FromHandle(peer->EditHwnd())) : nullptr;
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL bCancel)
{
    TreePeer* peer = Peer(this);
    if (!peer || !peer->EditHwnd())
        return FALSE;
    peer->EndLabelEdit(bCancel);
    return TRUE;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem)
{
    const auto [peer, item] = Find(this, hItem);
    if (!item)
        return nullptr;
    const QFontMetrics metrics(item->font(0));
    const QString text = item->text(0);
    const QPixmap icon = item->icon(0).pixmap(16, 16);
    // With an icon, a text 40 wide gives 18 + 40 + 4 = 62 pixels; without one it gives 44.
    const int width = (icon.isNull() ? 0 : 18) + metrics.horizontalAdvance(text) + 4;
    const int height = std::max(16, metrics.height());
    // Held by a unique_ptr so that the failure returns free the list. At the end, release hands it
    // to the caller, who has to delete it.
    auto images = std::make_unique<CImageList>();
    if (!images->Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 0))
        return nullptr;
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // Centres the icon when the font is taller than it: a height of 20 puts it 2 pixels down.
    if (!icon.isNull())
        painter.drawPixmap(0, (height - 16) / 2, icon);
    painter.setFont(item->font(0));
    painter.setPen(Qt::black);
    painter.drawText(QRect(icon.isNull() ? 2 : 18, 0, width, height), Qt::AlignVCenter | Qt::AlignLeft, text);
    painter.end();
    if (kx::controls::AddImageListPicture(images->GetSafeHandle(), picture) < 0)
        return nullptr;
    return images.release();
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    TreePeer* peer = Peer(this);
    if (!peer)
        return HTREEITEM();
    QTreeWidget* tree = peer->Tree();
    QTreeWidgetItem* item = peer->Item(hItem);
    switch (nCode) {
    case TVGN_ROOT: return TreePeer::Handle(tree->topLevelItem(0));
    case TVGN_CARET: return TreePeer::Handle(tree->currentItem());
    case TVGN_DROPHILITE: return peer->DropItem();
    // Looks just inside the viewport's top left corner and falls back on the first top-level item
    // when no item is there.
    case TVGN_FIRSTVISIBLE: return TreePeer::Handle(tree->itemAt(QPoint(1, 1)) ? tree->itemAt(QPoint(1, 1)) : tree->topLevelItem(0));
    case TVGN_NEXTVISIBLE: return item ? TreePeer::Handle(tree->itemBelow(item)) : HTREEITEM();
    case TVGN_PREVIOUSVISIBLE: return item ? TreePeer::Handle(tree->itemAbove(item)) : HTREEITEM();
    case TVGN_CHILD:
        // A null handle counts as the root here, whereas the other relations give a null handle
        // for it.
        if (!hItem || hItem == TVI_ROOT)
            return TreePeer::Handle(tree->topLevelItem(0));
        return item ? TreePeer::Handle(item->child(0)) : HTREEITEM();
    case TVGN_PARENT: return item ? TreePeer::Handle(item->parent()) : HTREEITEM();
    case TVGN_NEXT:
    case TVGN_PREVIOUS:
        // The next of the last sibling and the previous of the first ask for an index out of
        // range, for which Child gives null.
        return item ? TreePeer::Handle(peer->Child(item->parent(), peer->IndexOf(item) + (nCode == TVGN_NEXT ? 1 : -1)))
                    : HTREEITEM();
    default: return HTREEITEM();
    }
}

UINT CTreeCtrl::GetCount() const
{
    TreePeer* peer = Peer(this);
    // Counts items at all depths, those in closed branches included.
    return peer ? UINT(peer->items_.size()) : 0;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    TreePeer* peer = Peer(this);
    // A null handle is allowed and clears the selection, but a handle that finds no item is an
    // error and must not do the same.
    if (!peer || (hItem && !peer->Item(hItem)))
        return FALSE;
    return peer->Select(peer->Item(hItem), TVC_UNKNOWN) ? TRUE : FALSE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    const auto [peer, item] = Find(this, hItem);
    return item && peer->Expand(item, nCode) ? TRUE : FALSE;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM hItem)
{
    TreePeer* peer = Peer(this);
    if (!peer)
        return FALSE;
    // Sorts the present items once. Items inserted later go where their insert position says, so
    // TVI_SORT is needed to keep the order.
    if (!hItem || hItem == TVI_ROOT) {
        peer->Tree()->sortItems(0, Qt::AscendingOrder);
        return TRUE;
    }
    QTreeWidgetItem* item = peer->Item(hItem);
    if (!item)
        return FALSE;
    item->sortChildren(0, Qt::AscendingOrder);
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    const auto [peer, item] = Find(this, hItem);
    if (!item)
        return FALSE;
    // Opens closed ancestors from the nearest outwards, each with its notices. If the parent
    // refuses one, the call fails and the branches opened so far stay open.
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        if (!up->isExpanded() && !peer->Expand(up, TVE_EXPAND))
            return FALSE;
    peer->Tree()->scrollToItem(item);
    return TRUE;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    const auto [peer, item] = Find(this, hItem);
    if (!item || !lpRect)
        return FALSE;
    QRect rect = peer->Tree()->visualItemRect(item);
    // An item without a visible place, such as one in a closed branch, has an empty rectangle, and
    // lpRect is left untouched.
    if (rect.isEmpty())
        return FALSE;
    // The whole row is as wide as the viewport, whatever the item's indentation.
    if (!bTextOnly)
        rect.setLeft(0), rect.setRight(peer->Tree()->viewport()->width() - 1);
    const QPoint origin = peer->Tree()->viewport()->mapTo(peer->Tree(), QPoint(0, 0));
    // Moves the result to client coordinates. QRect's right and bottom are the last pixels inside
    // and RECT's lie one past them, so a left of 20 and a width of 50 give 69 in Qt and 70 here.
    rect.translate(origin);
    *lpRect = RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TreePeer* peer = Peer(this);
    if (!peer)
        return HTREEITEM();
    // The point comes in client coordinates, while the peer's HitTest expects those of the
    // viewport.
    const QPoint origin = peer->Tree()->viewport()->mapTo(peer->Tree(), QPoint(0, 0));
    return peer->HitTest(QPoint(pt.x, pt.y) - origin, pFlags);
}
