// Combo boxes on QComboBox over the shared string items.
#include "kxplat/ComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QStylePainter>

#include "ControlInput.h"
#include "ControlOwnerDraw.h"
#include "ControlStrings.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CComboBox, CControlWnd)

void CComboBox::GetLBText(int nIndex, std::string& rString) const
{
    // A negative length (a bad index) counts as 0, so the buffer has at least room for the
    // terminator. Five bytes of text get a buffer of six, then the string is cut back to the five
    // reported by the copy; a failed copy leaves it empty.
    const int length = GetLBTextLen(nIndex);
    rString.assign(size_t(std::max(length, 0)) + 1, '\0');
    rString.resize(size_t(std::max(GetLBText(nIndex, rString.data()), 0)));
}

namespace kx::controls {
namespace {

constexpr StringMessages kComboMessages{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                                        CB_GETCOUNT, CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_FINDSTRING,
                                        CB_FINDSTRINGEXACT, CB_GETITEMDATA, CB_SETITEMDATA, CB_ERR};

class ComboPeer;

// Matches either owner-draw style; the two differ in whether each item is measured by itself.
bool OwnerDrawn(DWORD style) { return style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }

// Tells the control when the list opens and closes.
class ComboWidget final : public QComboBox {
public:
    explicit ComboWidget(ComboPeer* peer) : peer_(peer) {}
    void showPopup() override;
    void hidePopup() override;
    bool dropped = false;
    // A drop-down list whose parent draws its items draws the chosen one
    // in its face too.
    bool ownerDrawnFace = false;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ComboPeer* peer_;
};

class ComboPeer final : public ControlPeer {
public:
    // The last argument to items_ is true for owner-drawn combos without CBS_HASSTRINGS, where the
    // strings passed in messages are the application's own item values and not text.
    ComboPeer(HWND hwnd, DWORD style)
        : ControlPeer(hwnd, style), model_(new QStandardItemModel),
          items_(model_, style & CBS_SORT, OwnerDrawn(style) && !(style & CBS_HASSTRINGS))
    {
        auto* combo = new ComboWidget(this);
        // QComboBox does not take ownership in setModel, so the parent link is what deletes the
        // model together with the widget.
        model_->setParent(combo);
        combo->setModel(model_);
        if (OwnerDrawn(style)) {
            combo->setItemDelegate(new OwnerDrawDelegate(hwnd, ODT_COMBOBOX, style & CBS_OWNERDRAWVARIABLE, combo));
            // The combo types are numbers and not flags (simple 1, drop-down 2, drop-down list 3),
            // so the masked value is compared whole; testing for the bits of 1 or 2 would match 3
            // too.
            combo->ownerDrawnFace = (style & CBS_TYPEMASK) == CBS_DROPDOWNLIST;
        }
        // Making the combo editable creates its line edit, so this comes before the lineEdit()
        // calls below. A drop-down list has none, and lineEdit() stays null for it.
        combo->setEditable((style & CBS_TYPEMASK) != CBS_DROPDOWNLIST);
        // Otherwise Qt would add the typed text to the list when Enter is pressed.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCurrentIndex(-1);
        // activated fires for a choice made by the user and not for setCurrentIndex, which keeps
        // CB_SETCURSEL silent.
        QObject::connect(combo, &QComboBox::activated, combo, [this](int) { Command(CBN_SELCHANGE); });
        if (QLineEdit* edit = combo->lineEdit())
            QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { Command(CBN_EDITCHANGE); });
        SetView(combo);
        // Keys typed into the field reach the window (and its subclass) first.
        if (QLineEdit* edit = combo->lineEdit())
            edit->installEventFilter(this);
        CRect window;
        ::GetWindowRect(hwnd, &window);
        // Kept before FitHeight shrinks the window to the closed field; later calls still need the
        // full height to work out the visible rows.
        listHeight_ = window.Height();
        FitHeight();
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Comes first: an input message that stems from a forwarded key is answered by giving the
        // field its own event back.
        if (input_.Replay(message)) {
            *result = 0;
            return true;
        }
        if (items_.Handle(kComboMessages, message, wParam, lParam, result))
            return true;
        switch (message) {
        // Qt's index for no selection, -1, is also the value of CB_ERR, so it passes through
        // unchanged.
        case CB_GETCURSEL: *result = Combo()->currentIndex(); return true;
        case CB_SETCURSEL: *result = Select(int(wParam)); return true;
        case CB_SELECTSTRING: {
            const int found = items_.Find(int(wParam), FromGbk(reinterpret_cast<const char*>(lParam)), false);
            *result = found < 0 ? LRESULT(CB_ERR) : Select(found);
            return true;
        }
        case CB_SHOWDROPDOWN:
            wParam ? Combo()->showPopup() : Combo()->hidePopup();
            *result = TRUE;
            return true;
        case CB_GETDROPPEDSTATE: *result = Combo()->dropped; return true;
        // Typed characters reach the control as messages when its window
        // holds the keyboard: its field types them (straight in, not as keys,
        // which the field would hand to the window again).
        case WM_CHAR: TypeCharacter(wParam); *result = 0; return true;
        // The focus messages notify the parent but return false, so they do not count as handled
        // here.
        case WM_SETFOCUS: Command(CBN_SETFOCUS); return false;
        case WM_KILLFOCUS: Command(CBN_KILLFOCUS); return false;
        case CB_SETDROPPEDWIDTH:
            // The width is a minimum for the list, and the answer is not below the box's own
            // width: asking for 50 on a box 120 wide returns 120.
            Combo()->view()->setMinimumWidth(int(wParam));
            *result = std::max(int(wParam), Combo()->width());
            return true;
        case CB_GETDROPPEDWIDTH: *result = std::max(Combo()->view()->minimumWidth(), Combo()->width()); return true;
        case CB_LIMITTEXT:
            // A limit of 0 means the largest one, 32767. Without a field there is nothing to
            // limit, but the answer is still TRUE.
            if (QLineEdit* edit = Combo()->lineEdit())
                edit->setMaxLength(wParam ? int(wParam) : 32767);
            *result = TRUE;
            return true;
        default: return ControlPeer::Handle(message, wParam, lParam, result);
        }
    }

    void DroppedDown(bool dropped)
    {
        // Stored before the notification, so a parent that asks CB_GETDROPPEDSTATE while handling
        // it gets the new state.
        Combo()->dropped = dropped;
        Command(dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
    }

    void TypeCharacter(WPARAM code)
    {
        QLineEdit* edit = view() ? Combo()->lineEdit() : nullptr;
        // leadByte_ lives from one WM_CHAR to the next because a double-byte character arrives as
        // two codes. A code that yields no key types nothing.
        const std::optional<TypedKey> typed = TypedByte(code, leadByte_);
        if (!edit || !typed)
            return;
        if (typed->key == Qt::Key_Backspace)
            edit->backspace();
        else
            edit->insert(typed->text);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QLineEdit* edit = view() ? Combo()->lineEdit() : nullptr;
        // With no mouse area given, just the keys of the field go through the window. view() is
        // tested above because Combo() would otherwise be used without a widget.
        if (edit && input_.Forward(watched, event, nullptr, edit))
            return true;
        // A false answer from FocusOnPress swallows the event before the field sees it.
        if (edit && watched == edit && !FocusOnPress(*event))
            return true;
        return ControlPeer::eventFilter(watched, event);
    }

private:
    ComboWidget* Combo() const { return static_cast<ComboWidget*>(view()); }

    // Selecting by program does not notify, as on the original.
    LRESULT Select(int index)
    {
        // An index out of range clears the selection and reports CB_ERR: with three items, both -1
        // and 3 do so. CB_SETCURSEL with -1 is the usual way to deselect.
        if (index < 0 || index >= items_.Count()) {
            Combo()->setCurrentIndex(-1);
            return CB_ERR;
        }
        Combo()->setCurrentIndex(index);
        return index;
    }

    void SetText(const std::string& gbk) override
    {
        if (QLineEdit* edit = Combo()->lineEdit())
            edit->setText(FromGbk(gbk));
    }

    std::optional<std::string> Text() const override
    {
        if (QLineEdit* edit = Combo()->lineEdit())
            return ToGbk(edit->text());
        // Without an edit field the text of the window is that of the chosen item.
        return items_.TextAt(Combo()->currentIndex());
    }

    UINT ColorMessage() const override { return WM_CTLCOLOREDIT; }

    // The window is as tall as the closed field; the height it was made with
    // is the height of the field and its open list together.
    void FitHeight()
    {
        CRect window, client;
        ::GetWindowRect(hwnd, &window);
        ::GetClientRect(hwnd, &client);
        // The borders are the window height less the client height. With a window of 200, a client
        // of 196 and a field of 24, the window becomes 24 + 4 = 28 high.
        const int field = Combo()->sizeHint().height();
        ::SetWindowPos(hwnd, HWND(), 0, 0, window.Width(), field + window.Height() - client.Height(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const int row = std::max(1, Combo()->fontMetrics().height() + 2);
        // The list gets the rows that fit below the field: for a full height of 200, a field of 24
        // and rows of 18, 176 / 18 gives 9. At least one row is shown even when the window was
        // made no taller than its field.
        Combo()->setMaxVisibleItems(std::max(1, (listHeight_ - field) / row));
    }

    void FontChanged() override { FitHeight(); }

    ControlInputForwarder input_{hwnd};
    QStandardItemModel* model_;
    // Must stay declared after model_, since members are initialised in this order and items_ is
    // built from the model pointer.
    StringItems items_;
    int listHeight_ = 0;
    char leadByte_ = 0;  // of a typed double-byte character
};

void ComboWidget::showPopup()
{
    // Notifies before the list opens, so a parent can still fill it in its CBN_DROPDOWN handler.
    peer_->DroppedDown(true);
    QComboBox::showPopup();
}

void ComboWidget::paintEvent(QPaintEvent* event)
{
    // With nothing chosen there is no item for the parent to draw, so Qt paints the empty face.
    if (!ownerDrawnFace || currentIndex() < 0) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are removed so that the style draws just the frame and arrow; the delegate
    // then draws the item into the field's rectangle.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    QStyleOptionViewItem item;
    item.rect = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    item.palette = palette();
    // The state carries neither selection nor focus, so the parent is asked to draw the face as a
    // plain or disabled item.
    item.state = isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
    itemDelegate()->paint(&painter, item, model()->index(currentIndex(), modelColumn(), rootModelIndex()));
}

void ComboWidget::hidePopup()
{
    QComboBox::hidePopup();
    // Qt can call hidePopup with no list open; the flag keeps that from sending a CBN_CLOSEUP
    // without its CBN_DROPDOWN.
    if (dropped)
        peer_->DroppedDown(false);
}

}  // namespace

std::unique_ptr<ControlPeer> MakeComboBoxPeer(HWND hwnd, DWORD style) { return std::make_unique<ComboPeer>(hwnd, style); }

}  // namespace kx::controls
