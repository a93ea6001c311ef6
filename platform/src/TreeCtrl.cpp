// Tree views on QTreeWidget. The widget never expands or selects on its own
// authority: clicks and keys come here first so the parent can veto them
// through TVN_SELCHANGING and TVN_ITEMEXPANDING.
#include "kxplat/TreeCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include <unordered_map>

#include "ControlPeer.h"

IMPLEMENT_DYNAMIC(CTreeCtrl, CControlWnd)

namespace kx::controls {
namespace {

enum Role : int { kData = Qt::UserRole + 1, kHandle, kImage, kSelectedImage };

class TreePeer final : public ControlPeer {
public:
    TreePeer(HWND hwnd, DWORD style) : ControlPeer(hwnd, style)
    {
        auto* tree = new QTreeWidget;
        tree->setHeaderHidden(true);
        tree->setColumnCount(1);
        tree->setFrameShape(QFrame::NoFrame);
        tree->setRootIsDecorated(style & TVS_LINESATROOT);
        tree->setItemsExpandable(false);
        tree->setExpandsOnDoubleClick(false);
        tree->setSelectionMode(QAbstractItemView::SingleSelection);
        tree->viewport()->installEventFilter(this);
        tree->installEventFilter(this);
        SetView(tree);
    }

    QTreeWidget* Tree() const { return static_cast<QTreeWidget*>(view()); }

    QTreeWidgetItem* Item(HTREEITEM handle) const
    {
        const auto it = items_.find(handle.id);
        return it == items_.end() ? nullptr : it->second;
    }
    static HTREEITEM Handle(const QTreeWidgetItem* item)
    {
        return item ? HTREEITEM(item->data(0, kHandle).toUInt()) : HTREEITEM();
    }

    HTREEITEM Insert(const QString& text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
    {
        QTreeWidgetItem* parentItem = parent == TVI_ROOT || !parent ? nullptr : Item(parent);
        if (parent && parent != TVI_ROOT && !parentItem)
            return HTREEITEM();
        auto* item = new QTreeWidgetItem(QStringList{text});
        const HTREEITEM handle(nextHandle_++);
        item->setData(0, kHandle, handle.id);
        item->setData(0, kData, qulonglong(0));
        items_[handle.id] = item;
        SetImages(item, image, selectedImage);
        const int count = parentItem ? parentItem->childCount() : Tree()->topLevelItemCount();
        int at = count;
        if (after == TVI_FIRST) {
            at = 0;
        } else if (after == TVI_SORT) {
            at = 0;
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
        while (item->childCount() > 0)
            Remove(item->child(item->childCount() - 1));
        if (item == Tree()->currentItem())
            SetCurrentQuietly(nullptr);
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
        item->setIcon(0, images_ && image >= 0 ? ImageListIcon(images_, image) : QIcon());
    }

    void SetImageList(HIMAGELIST images)
    {
        images_ = images;
        for (const auto& [id, item] : items_)
            SetImages(item, item->data(0, kImage).toInt(), item->data(0, kSelectedImage).toInt());
    }

    TVITEM Describe(const QTreeWidgetItem* item) const
    {
        TVITEM record;
        if (!item)
            return record;
        record.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        record.hItem = Handle(item);
        record.lParam = LPARAM(item->data(0, kData).toULongLong());
        record.state = State(item);
        record.stateMask = TVIS_SELECTED | TVIS_EXPANDED;
        record.iImage = item->data(0, kImage).toInt();
        record.iSelectedImage = item->data(0, kSelectedImage).toInt();
        record.cChildren = item->childCount();
        return record;
    }

    UINT State(const QTreeWidgetItem* item) const
    {
        return (item == Tree()->currentItem() ? UINT(TVIS_SELECTED) : 0u) | (item->isExpanded() ? UINT(TVIS_EXPANDED) : 0u);
    }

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
        info.itemOld = Describe(old);
        info.itemNew = Describe(item);
        Notify(info.hdr, TVN_SELCHANGED);
        return true;
    }

    bool Expand(QTreeWidgetItem* item, UINT code)
    {
        const bool expand = code == TVE_TOGGLE ? !item->isExpanded() : code == TVE_EXPAND;
        if (code != TVE_TOGGLE && code != TVE_EXPAND && code != TVE_COLLAPSE)
            return false;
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

    HTREEITEM HitTest(QPoint point, UINT* flags) const
    {
        QTreeWidgetItem* item = Tree()->itemAt(point);
        UINT where = TVHT_NOWHERE;
        if (item) {
            const QRect rect = Tree()->visualItemRect(item);
            where = point.x() < rect.left() ? UINT(TVHT_ONITEMBUTTON) : UINT(TVHT_ONITEMLABEL);
        }
        if (flags)
            *flags = where;
        return Handle(item);
    }

    QTreeWidgetItem* Child(QTreeWidgetItem* parent, int index) const
    {
        return parent ? parent->child(index) : Tree()->topLevelItem(index);
    }
    int IndexOf(QTreeWidgetItem* item) const
    {
        return item->parent() ? item->parent()->indexOfChild(item) : Tree()->indexOfTopLevelItem(item);
    }

    void SetCurrentQuietly(QTreeWidgetItem* item)
    {
        if (item)
            Tree()->setCurrentItem(item);
        else
            Tree()->setCurrentItem(nullptr, 0, QItemSelectionModel::Clear);
    }

    std::unordered_map<uint32_t, QTreeWidgetItem*> items_;

private:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (view() && watched == Tree()->viewport() && FromMouse(event))
            return true;
        if (view() && watched == Tree() && event->type() == QEvent::KeyPress
            && FromKey(static_cast<QKeyEvent*>(event)))
            return true;
        return ControlPeer::eventFilter(watched, event);
    }

    // True when the event was taken here.
    bool FromMouse(QEvent* event)
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint point = mouse->position().toPoint();
        UINT where = 0;
        QTreeWidgetItem* item = Item(HitTest(point, &where));
        const bool right = mouse->button() == Qt::RightButton;
        if (type == QEvent::MouseButtonRelease) {
            NMHDR header;
            Notify(header, right ? NM_RCLICK : NM_CLICK);
            return false;
        }
        if (type == QEvent::MouseButtonDblClick) {
            NMHDR header;
            if (!Notify(header, right ? NM_RDBLCLK : NM_DBLCLK) && item && !right)
                Expand(item, TVE_TOGGLE);
            return true;
        }
        if (item && where == TVHT_ONITEMBUTTON && !right) {
            Expand(item, TVE_TOGGLE);
            return true;
        }
        if (item && !right)
            Select(item, TVC_BYMOUSE);
        Tree()->setFocus(Qt::MouseFocusReason);
        return true;
    }

    bool FromKey(QKeyEvent* key)
    {
        QTreeWidgetItem* current = Tree()->currentItem();
        QTreeWidgetItem* target = nullptr;
        switch (key->key()) {
        case Qt::Key_Up: target = current ? Tree()->itemAbove(current) : Tree()->topLevelItem(0); break;
        case Qt::Key_Down: target = current ? Tree()->itemBelow(current) : Tree()->topLevelItem(0); break;
        case Qt::Key_Home: target = Tree()->topLevelItem(0); break;
        case Qt::Key_Right:
        case Qt::Key_Plus:
            if (current && current->childCount() > 0 && !current->isExpanded())
                Expand(current, TVE_EXPAND);
            else if (current && current->isExpanded() && key->key() == Qt::Key_Right)
                target = current->child(0);
            break;
        case Qt::Key_Left:
        case Qt::Key_Minus:
            if (current && current->isExpanded())
                Expand(current, TVE_COLLAPSE);
            else if (current && key->key() == Qt::Key_Left)
                target = current->parent();
            break;
        default: return false;
        }
        if (target)
            Select(target, TVC_BYKEYBOARD);
        return true;
    }

    UINT ColorMessage() const override { return 0; }

    uint32_t nextHandle_ = 1;
    HIMAGELIST images_;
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
    if (TreePeer* peer = Peer(this); peer && nImageListType == TVSIL_NORMAL)
        peer->SetImageList(pImageList ? pImageList->GetSafeHandle() : HIMAGELIST());
    return nullptr;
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
    case TVGN_CHILD:
        if (!hItem || hItem == TVI_ROOT)
            return TreePeer::Handle(tree->topLevelItem(0));
        return item ? TreePeer::Handle(item->child(0)) : HTREEITEM();
    case TVGN_PARENT: return item ? TreePeer::Handle(item->parent()) : HTREEITEM();
    case TVGN_NEXT:
    case TVGN_PREVIOUS:
        return item ? TreePeer::Handle(peer->Child(item->parent(), peer->IndexOf(item) + (nCode == TVGN_NEXT ? 1 : -1)))
                    : HTREEITEM();
    default: return HTREEITEM();
    }
}

UINT CTreeCtrl::GetCount() const
{
    TreePeer* peer = Peer(this);
    return peer ? UINT(peer->items_.size()) : 0;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    TreePeer* peer = Peer(this);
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
    if (rect.isEmpty())
        return FALSE;
    if (!bTextOnly)
        rect.setLeft(0), rect.setRight(peer->Tree()->viewport()->width() - 1);
    const QPoint origin = peer->Tree()->viewport()->mapTo(peer->Tree(), QPoint(0, 0));
    rect.translate(origin);
    *lpRect = RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TreePeer* peer = Peer(this);
    if (!peer)
        return HTREEITEM();
    const QPoint origin = peer->Tree()->viewport()->mapTo(peer->Tree(), QPoint(0, 0));
    return peer->HitTest(QPoint(pt.x, pt.y) - origin, pFlags);
}
