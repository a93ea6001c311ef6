// TrackPopupMenu: a QMenu tree mirrors the menu while it is open. Each pop-up
// is filled from the menu's items only after its owner had WM_INITMENUPOPUP,
// so update handlers gray and check items before they are seen.
#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

#include <memory>
#include <utility>
#include <vector>

#include "GdiTable.h"
#include "MenuModel.h"
#include "kxplat/MessageLoop.h"

namespace {

using kx::menu::Item;

QString ToQt(const std::string& gbk) { return kxdraw::FromGbk(gbk.c_str(), static_cast<int>(gbk.size())); }

// The WM_MENUSELECT flags of an item.
UINT SelectFlags(const Item& item)
{
    UINT flags = MF_HILITE | (item.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
                 (item.type & (MF_OWNERDRAW | MF_BITMAP | MF_SEPARATOR));
    if (item.IsPopup())
        flags |= MF_POPUP;
    return flags;
}

class Tracker {
public:
    Tracker(HWND owner, UINT flags) : owner_(owner), notify_(!(flags & TPM_NONOTIFY)) {}

    // Shows the root pop-up and runs the loop until every pop-up closed.
    UINT Run(HMENU menu, UINT flags, QPoint at, int indexInBar)
    {
        root_ = std::make_unique<QMenu>();
        Watch(root_.get());
        Fill(root_.get(), menu, indexInBar);
        const QSize size = root_->sizeHint();
        if (flags & TPM_RIGHTALIGN)
            at.rx() -= size.width();
        else if (flags & TPM_CENTERALIGN)
            at.rx() -= size.width() / 2;
        if (flags & TPM_BOTTOMALIGN)
            at.ry() -= size.height();
        else if (flags & TPM_VCENTERALIGN)
            at.ry() -= size.height() / 2;
        QObject::connect(root_.get(), &QMenu::aboutToHide, [this] { closed_ = true; });
        root_->popup(at);
        KxPumpMessagesUntil([this] { return closed_; }, INFINITE);
        if (notify_)
            SendMessage(owner_, WM_MENUSELECT, MAKELONG(0, 0xFFFF), 0);
        return chosen_;
    }

    HWND Owner() const { return owner_; }

    // An item was chosen: every pop-up closes.
    void Choose(UINT id)
    {
        chosen_ = id;
        closed_ = true;
        for (auto& menu : menus_)
            if (menu)
                menu->hide();
    }

private:
    void Watch(QMenu* qm)
    {
        menus_.emplace_back(qm);
        qm->installEventFilter(&keys_);
        keys_.tracker = this;
        QObject::connect(qm, &QMenu::hovered, qm, [this, qm](QAction* action) { Selected(qm, action); });
    }

    // WM_MENUSELECT for the item the selection moved to.
    void Selected(QMenu* qm, QAction* action)
    {
        // Qt repeats a sub-menu's hover to the menus above it: answer only the owner.
        if (!notify_ || !action->property("kxPos").isValid() || !qm->actions().contains(action))
            return;
        const HMENU handle(qm->property("kxMenu").toUInt());
        const int pos = action->property("kxPos").toInt();
        const auto m = kx::menu::Find(handle);
        if (!m || size_t(pos) >= m->items.size())
            return;
        const Item& item = m->items[size_t(pos)];
        const UINT key = item.IsPopup() ? UINT(pos) : item.id;
        SendMessage(owner_, WM_MENUSELECT, MAKELONG(WORD(key), WORD(SelectFlags(item))), handle.id);
    }

    void Fill(QMenu* qm, HMENU handle, int indexInParent)
    {
        if (notify_)
            SendMessage(owner_, WM_INITMENUPOPUP, handle.id, MAKELONG(WORD(indexInParent), 0));
        qm->clear();
        for (QMenu* old : qm->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            old->deleteLater();
        qm->setProperty("kxMenu", handle.id);
        const auto model = kx::menu::Find(handle);
        if (!model)
            return;
        for (size_t pos = 0; pos < model->items.size(); ++pos)
            AddItem(qm, handle, static_cast<int>(pos), model->items[pos]);
    }

    void AddItem(QMenu* qm, HMENU handle, int pos, const Item& item);

    struct KeyFilter : QObject {
        Tracker* tracker = nullptr;
        bool eventFilter(QObject* watched, QEvent* event) override;
    };

    HWND owner_;
    bool notify_;
    bool closed_ = false;
    UINT chosen_ = 0;
    std::unique_ptr<QMenu> root_;
    std::vector<QPointer<QMenu>> menus_;
    KeyFilter keys_;
};

// An owner-drawn item: the owner measures it (WM_MEASUREITEM) and draws it
// (WM_DRAWITEM) into a memory DC that the widget then shows.
class OwnerDrawnItem final : public QWidget {
public:
    OwnerDrawnItem(Tracker& tracker, HMENU menu, const Item& item, QAction* action)
        : tracker_(tracker), menu_(menu), item_(item), action_(action)
    {
        MEASUREITEMSTRUCT measure;
        measure.CtlType = ODT_MENU;
        measure.itemID = item.id;
        measure.itemData = item.data;
        measure.itemHeight = 18;
        SendMessage(tracker.Owner(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
        size_ = QSize(int(measure.itemWidth), int(measure.itemHeight));
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const HDC dc = CreateCompatibleDC(HDC());
        const HBITMAP bitmap = CreateCompatibleBitmap(dc, width(), height());
        const HGDIOBJ old = SelectObject(dc, HGDIOBJ(bitmap.id));
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_MENU;
        draw.itemID = item_.id;
        draw.itemAction = ODA_DRAWENTIRE;
        const bool selected = underMouse() || (parentMenu() && parentMenu()->activeAction() == action_);
        draw.itemState = (selected ? ODS_SELECTED : 0u) | (item_.IsGrayed() ? ODS_GRAYED : 0u) |
                         (item_.IsChecked() ? ODS_CHECKED : 0u);
        draw.hwndItem = HWND(menu_.id);  // for menus the item's handle is the menu's
        draw.hDC = dc;
        draw.rcItem = RECT{0, 0, width(), height()};
        draw.itemData = item_.data;
        SendMessage(tracker_.Owner(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
        SelectObject(dc, old);
        if (auto pixels = kxdraw::FindAs<kxdraw::BitmapObject>(HGDIOBJ(bitmap.id))) {
            QPainter painter(this);
            painter.drawImage(0, 0, pixels->image);
        }
        DeleteObject(HGDIOBJ(bitmap.id));
        DeleteDC(dc);
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && action_->isEnabled())
            action_->trigger();
    }

private:
    QMenu* parentMenu() const { return qobject_cast<QMenu*>(parentWidget()); }

    Tracker& tracker_;
    HMENU menu_;
    Item item_;
    QAction* action_;
    QSize size_;
};

void Tracker::AddItem(QMenu* qm, HMENU handle, int pos, const Item& item)
{
    QAction* action = nullptr;
    if (item.IsSeparator()) {
        qm->addSeparator();
        return;
    }
    if (item.IsPopup()) {
        auto* sub = new QMenu(qm);
        Watch(sub);
        const HMENU subHandle = item.subMenu;
        QObject::connect(sub, &QMenu::aboutToShow, sub, [this, sub, subHandle, pos] { Fill(sub, subHandle, pos); });
        action = qm->addMenu(sub);
        // An empty pop-up would not open; a placeholder lets aboutToShow fill it.
        sub->addAction(QString());
    } else if (item.type & MFT_OWNERDRAW) {
        auto* widgetAction = new QWidgetAction(qm);
        widgetAction->setDefaultWidget(new OwnerDrawnItem(*this, handle, item, widgetAction));
        qm->addAction(widgetAction);
        action = widgetAction;
    } else {
        action = qm->addAction(QString());
    }
    action->setText(ToQt(item.text));
    action->setEnabled(!item.IsGrayed());
    action->setProperty("kxPos", pos);
    if (item.IsChecked() && !item.IsPopup()) {
        action->setCheckable(true);
        action->setChecked(true);
        if (item.type & MFT_RADIOCHECK)
            (new QActionGroup(qm))->addAction(action);  // drawn as a radio mark
    }
    if (item.state & MFS_DEFAULT) {
        QFont bold = action->font();
        bold.setBold(true);
        action->setFont(bold);
    }
    if (!item.IsPopup()) {
        const UINT id = item.id;
        QObject::connect(action, &QAction::triggered, qm, [this, id] { Choose(id); });
    }
}

// A key no item's mnemonic takes goes to the owner as WM_MENUCHAR, which can
// choose or select an item by position, or close the menu.
bool Tracker::KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* qm = qobject_cast<QMenu*>(watched);
    if (!qm || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.size() != 1 || !text[0].isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const HMENU handle(qm->property("kxMenu").toUInt());
    const auto model = kx::menu::Find(handle);
    if (!model)
        return false;
    const char typed = static_cast<char>(text[0].toUpper().unicode() < 0x80 ? text[0].toUpper().unicode() : 0);
    for (const Item& item : model->items)
        if (typed && kx::menu::Mnemonic(item.text) == typed)
            return false;  // Qt's own mnemonic handling takes it
    const LRESULT answer = SendMessage(tracker->Owner(), WM_MENUCHAR,
                                       MAKELONG(WORD(text[0].unicode()), WORD(MF_POPUP)), handle.id);
    const int pos = LOWORD(static_cast<uintptr_t>(answer));
    const auto actions = qm->actions();
    switch (HIWORD(static_cast<uintptr_t>(answer))) {
    case MNC_EXECUTE:
        if (pos < actions.size() && actions[pos]->isEnabled())
            actions[pos]->trigger();
        break;
    case MNC_SELECT:
        if (pos < actions.size())
            qm->setActiveAction(actions[pos]);
        break;
    case MNC_CLOSE:
        tracker->Choose(0);
        break;
    default:
        break;
    }
    return true;
}

}  // namespace

BOOL kx::menu::TrackPopup(HMENU menu, UINT flags, int x, int y, HWND owner, int indexInBar)
{
    if (!kx::menu::Find(menu) || !IsWindow(owner))
        return FALSE;
    Tracker tracker(owner, flags);
    const UINT chosen = tracker.Run(menu, flags, QPoint(x, y), indexInBar);
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (chosen) {
        char text[256] = {};
        ::GetMenuString(menu, chosen, text, sizeof(text), MF_BYCOMMAND);
        KxDeliverPickedCommand(owner, chosen, text);
    }
    return TRUE;
}

namespace {
KxCommandDeliveryHook g_commandDelivery = nullptr;  // GUI thread only
}  // namespace

KxCommandDeliveryHook KxSetCommandDeliveryHook(KxCommandDeliveryHook hook) { return std::exchange(g_commandDelivery, hook); }

KxCommandDeliveryHook KxCommandDelivery() { return g_commandDelivery; }

BOOL KxDeliverPickedCommand(HWND target, UINT commandId, const std::string& menuText)
{
    if (g_commandDelivery)
        return g_commandDelivery(target, commandId, menuText) ? TRUE : FALSE;
    return PostMessage(target, WM_COMMAND, MAKELONG(WORD(commandId), 0), 0);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return kx::menu::TrackPopup(menu, flags, x, y, owner, 0);
}
