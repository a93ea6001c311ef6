// What the user does in a formula tree: the context menu and its commands,
// keys, clicks, renaming, deleting into and out of the recycle bin, the
// password gate, dragging items inside the tree and out to the host, and the
// drop target.
#include "DlgFormulaMan.h"
#include "ExportFile.h"
#include "FormixState.h"
#include "FormulaPrompt.h"
#include "FormulaTree.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <RegisteredMessages.h>
#include <SharedObjects.h>
#include <UnionCondition.h>
#include <Value.h>
#include <kxplat/Edit.h>
#include <kxplat/ImageList.h>
#include <kxplat/Input.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/Text.h>

namespace tree_interaction {

// With these messages wParam holds a code, and the code decides what lParam is: to the parent, 4
// carries a std::string pointer, 5 a CValue pointer. Some of the pointers lead to locals of the
// sender, so the messages must be sent, not posted.
constexpr UINT kToParent = WM_USER + 103;
constexpr UINT kToManager = WM_USER + 104;
constexpr UINT kToEditor = WM_USER + 105;
constexpr UINT kDragOutCursor = 28548;
constexpr size_t kMaxMovedCaption = 126;

// The formula editor's answer before a formula item goes: 2 refuses.
LRESULT AskEditor(WPARAM reason, FormulaTreeItem* record, HTREEITEM item)
{
    // No open editor counts as consent: the 0 returned is not the refusing 2, so the item may go.
    const HWND editor = Formix().editorView;
    if (!editor || !::IsWindow(editor))
        return 0;
    // Lives on the stack and is valid just until SendMessage returns; the editor must not keep the
    // pointer.
    FormulaReleaseQuestion question{record, item};
    return ::SendMessage(editor, kToEditor, reason, reinterpret_cast<LPARAM>(&question));
}

void SendToHost(WPARAM code, LPARAM argument)
{
    // Without a host window the message is dropped and the caller is not told.
    if (const HWND host = Formix().hostWindow)
        ::SendMessage(host, g_msgCompileDragData, code, argument);
}

void FocusHost()
{
    if (const HWND host = Formix().hostWindow)
        ::SetFocus(host);
}

// Starts at the parent, so an item is not its own descendant; DragItem tests for that case
// separately.
bool IsDescendantOf(const CTreeCtrl& tree, HTREEITEM item, HTREEITEM ancestor)
{
    for (HTREEITEM up = tree.GetParentItem(item); up; up = tree.GetParentItem(up))
        if (up == ancestor)
            return true;
    return false;
}

}  // namespace tree_interaction

using namespace tree_interaction;

// Left and right drags share one handler. The command range runs from 32771 to 32783 and includes
// ids the enum does not use, such as 32772, which end in the default branch of OnCommand.
BEGIN_MESSAGE_MAP(CFormulaTree, CTreeCtrl)
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_CAPTURECHANGED()
    ON_NOTIFY_REFLECT(NM_DBLCLK, &CFormulaTree::OnDblClk)
    ON_NOTIFY_REFLECT(TVN_SELCHANGED, &CFormulaTree::OnSelChanged)
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, &CFormulaTree::OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, &CFormulaTree::OnEndLabelEdit)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &CFormulaTree::OnBeginDrag)
    ON_NOTIFY_REFLECT(TVN_BEGINRDRAG, &CFormulaTree::OnBeginDrag)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CFormulaTree::OnCompileDragData)
    ON_COMMAND_RANGE(CFormulaTree::kCmdCommonIndicator, CFormulaTree::kCmdDeleteCombination, &CFormulaTree::OnCommand)
END_MESSAGE_MAP()

void CFormulaTree::OnDestroy()
{
    m_dropTarget.Revoke();
    // The items hold raw pointers to the records, so they are zeroed before the records are freed.
    // Otherwise an item looked up while the base class tears the window down would lead to freed
    // memory.
    for (const auto& record : m_records)
        SetItemData(record->item, 0);
    m_records.clear();
    CTreeCtrl::OnDestroy();
}

// ---- the context menu -------------------------------------------------------------------

std::vector<UINT> CFormulaTree::ContextCommands(HTREEITEM item) const
{
    // Decides by mode first, then by the item's place: top level, formula or subgroup, and inside
    // or outside the recycle bin. An empty result means that no menu is shown.
    const FormulaTreeItem* record = RecordOf(item);
    const CExpression* formula = record && record->IsFormula() ? record->GetExpression() : nullptr;
    const bool topLevel = item && !GetParentItem(item);
    const bool inBin = IsInRecycleBin(item);
    std::vector<UINT> shown;
    if (m_mode == kModeManager) {
        if (topLevel) {
            // KindOfCaption gives 0 for a caption that names no kind. Such a top-level item is
            // treated like the recycle bin and cannot receive new groups.
            if (KindOfCaption(GetItemText(item)) != kRecycleBinKind && KindOfCaption(GetItemText(item)))
                shown = {kCmdNewGroup, kCmdExpand, kCmdCollapse};
            else
                shown = {kCmdExpand, kCmdCollapse};
        } else if (formula) {
            // Inside the bin a formula can just be deleted, and AskDelete makes that deletion
            // permanent.
            shown = inBin ? std::vector<UINT>{kCmdDeleteFormula}
                          : std::vector<UINT>{kCmdExpand,        kCmdCollapse,      kCmdNewFormula,
                                              kCmdModifyFormula, kCmdDeleteFormula, kCmdCommonIndicator};
        } else if (item) {
            shown = inBin ? std::vector<UINT>{kCmdExpand, kCmdCollapse, kCmdDeleteGroup}
                          : std::vector<UINT>{kCmdExpand, kCmdCollapse, kCmdNewFormula, kCmdDeleteGroup};
        }
    } else if (m_mode == kModeHostPicker || m_mode == kModePickerTab) {
        // In the pickers the parent's caption decides: items directly under the combination group
        // can be deleted, other groups can be expanded and collapsed, and a formula elsewhere gets
        // no menu.
        const HTREEITEM parent = item ? GetParentItem(item) : HTREEITEM();
        if (parent && kx::EqualsNoCase(GetItemText(parent), kCaptionCombination))
            shown = formula ? std::vector<UINT>{kCmdDeleteCombination}
                            : std::vector<UINT>{kCmdExpand, kCmdCollapse, kCmdDeleteCombination};
        else if (item && !formula)
            shown = {kCmdExpand, kCmdCollapse};
    }
    return shown;
}

void CFormulaTree::CancelDrag()
{
    // The drag itself is ended by DragItem, whose wait loop stops once active is false. Clearing
    // moved as well makes it return 0 as for a plain click, so nothing is dropped.
    m_drag.active = false;
    m_drag.moved = false;
}

void CFormulaTree::OnRButtonDown(UINT nFlags, CPoint point)
{
    // The right button during a drag gives it up, and the click is swallowed, so neither the
    // selection nor a menu follows from it.
    if (m_drag.active) {
        CancelDrag();
        return;
    }
    CTreeCtrl::OnRButtonDown(nFlags, point);
    const HTREEITEM item = HitTest(point);
    // OnCommand works on the selected item, so the item under the pointer must be selected before
    // the menu opens.
    if (item)
        SelectItem(item);
    if (m_mode == kModeFunctionPopup || m_mode == kModeFormulaPopup || m_mode == kModeCheckBox)
        return;
    const std::vector<UINT> shown = ContextCommands(item);
    if (shown.empty())
        return;
    CMenu menu;
    if (!menu.LoadMenu(kMenuId))
        return;
    const HMENU popup = ::GetSubMenu(menu, 0);
    // Separators stay where the resource has them, between what remains.
    for (int position = ::GetMenuItemCount(popup) - 1; position >= 0; --position) {
        // The loop runs from the last position to the first because deleting an entry shifts the
        // ones after it. Separators have id 0 and are passed over.
        const UINT id = ::GetMenuItemID(popup, position);
        if (id != 0 && std::find(shown.begin(), shown.end(), id) == shown.end())
            ::DeleteMenu(popup, UINT(position), MF_BYPOSITION);
    }
    const FormulaTreeItem* record = RecordOf(item);
    const CExpression* formula = record ? record->GetExpression() : nullptr;
    // A range of one id puts the radio mark on the common indicator entry when flag 1, the one
    // ToggleCommonIndicator switches, is set.
    if (formula && formula->TestFlag(1))
        ::CheckMenuRadioItem(popup, kCmdCommonIndicator, kCmdCommonIndicator, kCmdCommonIndicator, MF_BYCOMMAND);
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr);
}

void CFormulaTree::OnCommand(UINT id)
{
    // Read once, before a command runs, since deleting and creating items can change the
    // selection.
    const HTREEITEM selected = GetSelectedItem();
    switch (id) {
    case kCmdExpand: ExpandAll(selected, TVE_EXPAND); break;
    case kCmdCollapse: ExpandAll(selected, TVE_COLLAPSE); break;
    case kCmdNewFormula:
        if (m_pManager)
            m_pManager->SendMessage(WM_COMMAND, CDlgFormulaMan::kNew, 0);
        break;
    case kCmdModifyFormula: ModifyFormula(); break;
    case kCmdDeleteFormula:
    case kCmdDeleteGroup: AskDelete(id == kCmdDeleteGroup); break;
    case kCmdNewGroup: NewGroup(); break;
    case kCmdCommonIndicator: ToggleCommonIndicator(selected); break;
    case kCmdDeleteCombination: DeleteCombination(); break;
    default: break;
    }
}

void CFormulaTree::ModifyFormula()
{
    const HTREEITEM item = GetSelectedItem();
    // Formulas outside a kind group, for instance those under another caption, are not opened for
    // editing.
    if (!item || !IsUnderKindGroup(item))
        return;
    FormulaTreeItem* record = RecordOf(item);
    CExpression* formula = record ? record->GetExpression() : nullptr;
    if (m_mode == kModePickerTab) {
        CWnd* parent = GetParent();
        CWnd* grandparent = parent ? parent->GetParent() : nullptr;
        if (!grandparent)
            return;
        // The combination group is tested first, so an item in it is sent as item data even when
        // it has a formula. The codes match those of NotifySelection except for a plain formula,
        // which goes with 2 here and with 0x800000 there.
        const HTREEITEM up = GetParentItem(item);
        if (up && kx::EqualsNoCase(GetItemText(up), kCaptionCombination))
            grandparent->SendMessage(kToManager, 0x8000000, LPARAM(GetItemData(item)));
        else if (formula)
            grandparent->SendMessage(kToManager, 2, reinterpret_cast<LPARAM>(formula));
        else
            grandparent->SendMessage(kToManager, 7, LPARAM(GetItemData(item)));
        return;
    }
    // Outside the picker tab the manager opens the formula; a group or a record without a usable
    // formula does nothing.
    if (m_pManager && formula && record->IsFormula())
        m_pManager->SendMessage(kToManager, 2, reinterpret_cast<LPARAM>(formula));
}

void CFormulaTree::AskDelete(bool group)
{
    const HTREEITEM item = GetSelectedItem();
    if (!item)
        return;
    // One test decides both the warning shown and the kind of deletion, so the text and the effect
    // agree: outside the bin the item is moved into it, inside it is removed for good.
    const bool inBin = IsInRecycleBin(item);
    const std::string text =
        kx::Format(group ? "您真的确定删除公式组\"%s\"？(%s)" : "您真的确定删除公式\"%s\"？(%s)", GetItemText(item).c_str(),
                   inBin ? "公式回收站里的删除将是永久删除" : "将删除到公式回收站里");
    // The second button, No, is the default, so a stray Enter deletes nothing.
    if (::MessageBox(m_hWnd, text.c_str(), "提示：", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return;
    DeleteItem(item, !inBin);
    if (m_pManager)
        m_pManager->RefreshEmbeddedTrees();
}

void CFormulaTree::NewGroup()
{
    CDlgFormulaPrompt prompt(this, "新建公式组", "请输入公式组名", CDlgFormulaPrompt::kNameMode);
    prompt.m_text = "新组";
    if (prompt.DoModal() != IDOK)
        return;
    // Converted before the duplicate test and the insertion, matching what OnEndLabelEdit does
    // with renamed groups in the manager.
    const std::string name = kx::ToUpperAscii(prompt.m_text);
    HTREEITEM target = GetSelectedItem();
    // Climbs to the top level, so a group created while a formula two levels down is selected
    // still lands directly under the kind group and not inside the subgroup.
    while (target && GetParentItem(target))
        target = GetParentItem(target);
    if (!target)
        return;
    // The comparison ignores case and covers the whole tree except the bin, so the name of a
    // deleted group can be used again.
    if (FindGroupOutsideBin(name)) {
        ::MessageBox(m_hWnd, kx::Format("\"%s\"组名已经存在...", name.c_str()).c_str(), "提示：", MB_OK);
        return;
    }
    const HTREEITEM item = InsertItem(name.c_str(), 2, 2, target, TVI_SORT);
    // The record has no value, but its type matters: DragItem and TrackDrag recognise a subgroup
    // as a target by this record, not by its picture.
    AttachRecord(item, FormulaTreeItem::kSubGroup, nullptr);
    Expand(target, TVE_EXPAND);
    if (m_pManager)
        m_pManager->RefreshEmbeddedTrees();
}

void CFormulaTree::ToggleCommonIndicator(HTREEITEM item)
{
    const FormulaTreeItem* record = RecordOf(item);
    CExpression* formula = record && record->IsFormula() ? record->GetExpression() : nullptr;
    if (!formula)
        return;
    // The new state is worked out once and drives the flag, the bold text and the code sent to the
    // host, 43 for set and 45 for cleared, so the three stay in step.
    const bool set = !formula->TestFlag(1);
    if (set)
        formula->SetFlag(1);
    else
        formula->ClearFlag(1);
    SetItemState(item, set ? UINT(TVIS_BOLD) : 0u, TVIS_BOLD);
    NotifyHostFormula(formula, set ? 43 : 45);
    // Pickers that list common indicators follow at once.
    if (m_pManager)
        m_pManager->RefreshEmbeddedTrees();
}

void CFormulaTree::DeleteCombination()
{
    const HTREEITEM item = GetSelectedItem();
    const HTREEITEM parent = item ? GetParentItem(item) : HTREEITEM();
    if (m_mode != kModePickerTab || !parent || !kx::EqualsNoCase(GetItemText(parent), kCaptionCombination))
        return;
    FormulaTreeItem* record = RecordOf(item);
    // Stays null for a record without a value or with one of another class; the name then comes
    // from the caption.
    auto* held = record ? dynamic_cast<CExpValue*>(record->value) : nullptr;
    CExpressionMap* formulas = GetSharedMaps().formulas;
    CValue* entry = nullptr;
    // A copy of the name, not a reference: deleting the entry below may destroy the condition it
    // was read from, and the name is still needed for the lookup and removal.
    const std::string name = held && held->GetCondition() ? held->GetCondition()->name : GetItemText(item);
    if (formulas && formulas->LookupExpression(name, kCombinationKind, entry) && entry) {
        // Taken out of the map before the object is deleted, so the map is not left with a pointer
        // to freed memory.
        formulas->RemoveExpression(name, kCombinationKind);
        // The item may show the very object stored in the map. Forgetting it here keeps the
        // SetCondition call below from using a deleted value; a separate value merely loses its
        // condition.
        if (held == entry)
            held = nullptr;
        delete entry;
    }
    if (held)
        held->SetCondition(nullptr);
    // The value may be gone by now, so the record lets go of it before it is removed itself.
    if (record)
        record->value = nullptr;
    RemoveItemRecord(item, false);
    CTreeCtrl::DeleteItem(item);
}

// ---- deleting and moving items -------------------------------------------------------------

BOOL CFormulaTree::DeleteItem(HTREEITEM item, bool intoRecycleBin)
{
    // Goes by the caption: an item whose text names a kind is refused, which keeps the kind groups
    // in place whatever command asked.
    if (!item || KindOfCaption(GetItemText(item)))
        return FALSE;
    FormulaTreeItem* record = RecordOf(item);
    if (!intoRecycleBin) {
        // Clears the records of the direct children but leaves the items, so stepping to the next
        // sibling still works. The control removes the child items together with their parent.
        for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
            RemoveItemRecord(child, true);
        RemoveItemRecord(item, true);
        return CTreeCtrl::DeleteItem(item);
    }
    // Reason 0 asks about the move into the bin, for groups as well as formulas. RemoveItemRecord
    // uses reason 1 for a formula that goes for good. Asking comes before any change, so a refusal
    // leaves the tree as it was.
    if (AskEditor(0, record, item) == 2)
        return FALSE;
    const HTREEITEM bin = FindGroup(kCaptionRecycleBin);
    if (!bin)
        return FALSE;
    int image = 0, selected = 0;
    GetItemImage(item, image, selected);
    // A tree control cannot give an item a new parent, so the item is inserted again under the bin
    // and the original deleted. The last position keeps the bin in order of deletion.
    const HTREEITEM moved = InsertItem(GetItemText(item).c_str(), image, selected, bin, TVI_LAST);
    SetItemState(moved, GetItemState(item, TVIS_BOLD), TVIS_BOLD);
    // The record is handed over, not copied: the new item points to it, the old one to nothing,
    // and the record names its new item. If the old item kept the pointer, two items would share
    // one record.
    SetItemData(moved, reinterpret_cast<DWORD_PTR>(record));
    SetItemData(item, 0);
    if (record)
        record->item = moved;
    // Has to run before the deletion, because the control deletes the children along with the
    // item.
    CopyChildren(item, moved);
    return CTreeCtrl::DeleteItem(item);
}

// Copies the children of one item under another, their records following.
void CFormulaTree::CopyChildren(HTREEITEM from, HTREEITEM to)
{
    for (HTREEITEM child = GetChildItem(from); child; child = GetNextSiblingItem(child)) {
        // The new item can itself be among the children being walked, when something is moved to a
        // place below its own parent item. Copying it into itself would never end.
        if (child == to)
            continue;
        int image = 0, selected = 0;
        GetItemImage(child, image, selected);
        const HTREEITEM copy = InsertItem(GetItemText(child).c_str(), image, selected, to, TVI_LAST);
        SetItemState(copy, GetItemState(child, TVIS_BOLD), TVIS_BOLD);
        if (FormulaTreeItem* record = RecordOf(child)) {
            SetItemData(copy, reinterpret_cast<DWORD_PTR>(record));
            // Detaching the source item here is what allows the callers to delete the old subtree
            // afterwards without losing the records.
            SetItemData(child, 0);
            record->item = copy;
        }
        // Goes down before the next sibling, so subgroups arrive with their contents and in the
        // same order.
        CopyChildren(child, copy);
    }
}

void CFormulaTree::RemoveItemRecord(HTREEITEM item, bool askEditor)
{
    FormulaTreeItem* record = RecordOf(item);
    // The item holds a raw pointer while m_records owns the object, so the owner has to be found
    // by address. A null record ends in the return below.
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [record](const auto& held) { return held.get() == record; });
    if (!record || it == m_records.end())
        return;
    // A record that has moved on to another item is still shown there.
    if (record->item != item)
        return;
    // Groups are not asked about, nor are callers that pass false because they have settled the
    // matter themselves.
    if (askEditor && record->IsFormula() && AskEditor(1, record, item) == 2)
        return;
    SetItemData(item, 0);
    // Frees the record but not its value, which belongs to a formula map.
    m_records.erase(it);
}

// Copies the item and its children under the target and returns the new item. The original stays
// behind without a record, and the caller must delete it; DragItem does so right after.
HTREEITEM CFormulaTree::MoveItem(HTREEITEM item, HTREEITEM target)
{
    int image = 0, selected = 0;
    GetItemImage(item, image, selected);
    const std::string caption = kx::Truncate(GetItemText(item), kMaxMovedCaption);
    // Sorted in among the target's children, unlike the bin, where DeleteItem appends.
    const HTREEITEM moved = InsertItem(caption.c_str(), image, selected, target, TVI_SORT);
    SetItemState(moved, GetItemState(item, TVIS_BOLD), TVIS_BOLD);
    if (FormulaTreeItem* record = RecordOf(item)) {
        SetItemData(moved, reinterpret_cast<DWORD_PTR>(record));
        SetItemData(item, 0);
        record->item = moved;
    }
    CopyChildren(item, moved);
    return moved;
}

int CFormulaTree::CheckPassword(HTREEITEM item)
{
    // Groups, records without a formula and formulas without a password pass with 1 and no prompt.
    // Otherwise the result depends on the dialog being closed with OK.
    const FormulaTreeItem* record = RecordOf(item);
    const CExpression* formula = record && record->IsFormula() ? record->GetExpression() : nullptr;
    if (!formula || !formula->HasPassword())
        return 1;
    CDlgFormulaPrompt prompt(this, "请输入公式密码", formula->GetName(), CDlgFormulaPrompt::kPasswordMode);
    prompt.m_pFormula = formula;
    return prompt.DoModal() == IDOK ? 1 : 0;
}

// ---- activation, selection, keys and clicks ---------------------------------------------------

void CFormulaTree::HandToHost(CExpression* formula)
{
    SendToHost(0x100B, 0);
    SendToHost(0x1002, reinterpret_cast<LPARAM>(formula));
}

void CFormulaTree::Activate(HTREEITEM item)
{
    // Shared by the double click, the Enter key and, in the two popups, a finished drag. What it
    // does depends on the mode alone; the host picker has its own handling in OnKeyDown and
    // OnLButtonDblClk and falls to the default here.
    FormulaTreeItem* record = RecordOf(item);
    switch (m_mode) {
    case kModeManager: ModifyFormula(); break;
    case kModeFunctionPopup:
        if (CWnd* parent = GetParent(); parent && item) {
            // A local string whose address is sent; the receiver has to copy it before returning.
            std::string caption = GetItemText(item);
            if (!caption.empty())
                parent->SendMessage(kToParent, 4, reinterpret_cast<LPARAM>(&caption));
        }
        break;
    case kModeFormulaPopup:
        if (CWnd* parent = GetParent(); parent && record && record->IsFormula())
            parent->SendMessage(kToParent, 5, reinterpret_cast<LPARAM>(record->value));
        break;
    case kModeCheckBox:
        // Items with a record are left out, because selecting them has already reported their data
        // through OnSelChanged.
        if (CWnd* parent = GetParent(); parent && item && !record)
            parent->SendMessage(kToParent, 0, 0);
        break;
    default: break;
    }
}

void CFormulaTree::NotifySelection(HTREEITEM item)
{
    const FormulaTreeItem* record = RecordOf(item);
    CExpression* formula = record && record->IsFormula() ? record->GetExpression() : nullptr;
    if (m_mode == kModePickerTab) {
        CWnd* parent = GetParent();
        CWnd* grandparent = parent ? parent->GetParent() : nullptr;
        if (!grandparent || !item)
            return;
        // The order of the tests matters as in ModifyFormula: a combination is reported by its
        // item data, even though it may have a formula.
        const HTREEITEM up = GetParentItem(item);
        if (up && kx::EqualsNoCase(GetItemText(up), kCaptionCombination))
            grandparent->SendMessage(kToManager, 0x8000000, LPARAM(GetItemData(item)));
        else if (formula)
            grandparent->SendMessage(kToManager, 0x800000, reinterpret_cast<LPARAM>(formula));
        else
            grandparent->SendMessage(kToManager, 7, LPARAM(GetItemData(item)));
        return;
    }
    // The manager hears of a selection that is not a formula too, with 0 as the argument, so it
    // can stop showing the previous one.
    if (m_pManager)
        m_pManager->SendMessage(kToManager, 0,
                                formula && IsUnderKindGroup(item) ? reinterpret_cast<LPARAM>(formula) : 0);
}

void CFormulaTree::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    const HTREEITEM item = info->itemNew.hItem;
    *pResult = 0;
    if (item)
        SelectDropTarget(item);
    if (m_mode == kModeCheckBox) {
        // SelectItem below sends this notification again before it returns. The flag makes that
        // nested call leave early; without it the previous item's password would be asked for as
        // well.
        if (m_restoringSelection)
            return;
        if (!CheckPassword(item)) {
            // Going back to the previous item asks for nothing again.
            m_restoringSelection = true;
            if (info->itemOld.hItem)
                SelectItem(info->itemOld.hItem);
            m_restoringSelection = false;
            return;
        }
        // Reached just when the password test has passed, so the parent does not get the data of
        // an item the user could not open.
        if (CWnd* parent = GetParent())
            parent->SendMessage(kToParent, 0, LPARAM(GetItemData(item)));
        return;
    }
    NotifySelection(item);
}

void CFormulaTree::OnDblClk(NMHDR*, LRESULT* pResult)
{
    Activate(GetSelectedItem());
    *pResult = 0;
}

void CFormulaTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_drag.active) {
        // Escape gives the drag up; other keys are dropped meanwhile.
        if (nChar == VK_ESCAPE)
            CancelDrag();
        // The key does not reach the control, so the selection cannot change in the middle of a
        // drag.
        return;
    }
    static constexpr UINT kOwnKeys[] = {VK_PRIOR, VK_NEXT, VK_END,    VK_HOME,   VK_LEFT,
                                        VK_UP,    VK_RIGHT, VK_DOWN, VK_RETURN, VK_DELETE};
    // Keys outside the list go to the parent and then still reach the control at the end of this
    // handler. The list holds the keys the tree uses for itself.
    if (CWnd* parent = GetParent(); parent && std::find(std::begin(kOwnKeys), std::end(kOwnKeys), nChar) == std::end(kOwnKeys))
        parent->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
    const HTREEITEM selected = GetSelectedItem();
    switch (nChar) {
    case VK_RETURN:
        if (m_mode == kModeHostPicker) {
            const FormulaTreeItem* record = RecordOf(selected);
            // Enter in the host picker hands a formula over; on a group it switches between
            // expanded and collapsed according to the current state.
            if (CExpression* formula = record && record->IsFormula() ? record->GetExpression() : nullptr) {
                HandToHost(formula);
            } else if (selected) {
                Expand(selected, (GetItemState(selected, TVIS_EXPANDED) & TVIS_EXPANDED) ? TVE_COLLAPSE : TVE_EXPAND);
                EnsureVisible(selected);
            }
        } else {
            Activate(selected);
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // A nonzero answer means the manager has used the arrow key to change tabs, so the control
        // must not also move or collapse with it.
        if (m_pManager && m_pManager->StepTab(nChar))
            return;
        break;
    case VK_DELETE:
        // GetKeyState is negative while a key is down, so this needs Ctrl, Shift and Delete
        // together. It passes false and therefore skips the recycle bin, even for an item outside
        // it.
        if (m_mode == kModeManager && selected && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0) {
            const std::string text = kx::Format("您真的确定删除\"%s\"？(y/n)", GetItemText(selected).c_str());
            if (::MessageBox(m_hWnd, text.c_str(), "提示：", MB_YESNO | MB_DEFBUTTON2) == IDYES)
                DeleteItem(selected, false);
        }
        break;
    default: break;
    }
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFormulaTree::OnKillFocus(CWnd* pNewWnd)
{
    CTreeCtrl::OnKillFocus(pNewWnd);
    // The popups close by hiding, so the window and its items remain for the next time.
    if (m_mode == kModeFunctionPopup || m_mode == kModeFormulaPopup)
        ShowWindow(SW_HIDE);
}

void CFormulaTree::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CTreeCtrl::OnLButtonDblClk(nFlags, point);
    const HTREEITEM item = HitTest(point);
    // The host picker acts here, on the item under the pointer. The other modes act in OnDblClk,
    // on the selected item.
    if (m_mode == kModeHostPicker) {
        if (item)
            SelectItem(item);
        const FormulaTreeItem* record = RecordOf(item);
        if (CExpression* formula = record && record->IsFormula() ? record->GetExpression() : nullptr)
            HandToHost(formula);
        FocusHost();
    } else if (m_mode >= kModeFunctionPopup && m_mode <= kModeCheckBox && item) {
        // The range test above covers the modes 4 to 6, so the order of the Mode values matters.
        // Selecting here makes sure the double-clicked item is the one Activate finds.
        SelectItem(item);
    }
}

void CFormulaTree::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_mode == kModeCheckBox) {
        const HTREEITEM item = HitTest(point);
        CRect text;
        // The box takes the first 16 pixels of the text rectangle. With text.left at 40, a click
        // at x 40 to 55 toggles the item and one at 56 is an ordinary click. A toggle returns
        // before the base class, so it does not select.
        if (item && GetItemRect(item, &text, TRUE) && point.x >= text.left && point.x < text.left + 16) {
            ToggleCheck(item);
            return;
        }
    }
    CTreeCtrl::OnLButtonDown(nFlags, point);
    const HTREEITEM item = HitTest(point);
    if (m_mode == kModeCheckBox || !item)
        return;
    // 1 means that the item was dragged out of the window and no other formula tree took it. A
    // click, a cancelled drag and a move within the tree give 0 and end here.
    if (DragItem(point) != 1)
        return;
    POINT screen{};
    ::GetCursorPos(&screen);
    if (!::WindowFromPoint(screen))
        return;
    // Dragging out of a popup has the same effect as activating the item, so the parent gets its
    // caption or value and the host is not involved.
    if (m_mode == kModeFunctionPopup || m_mode == kModeFormulaPopup) {
        Activate(item);
        return;
    }
    const FormulaTreeItem* record = RecordOf(item);
    CExpression* formula = record && record->IsFormula() ? record->GetExpression() : nullptr;
    // A formula without this flag goes to the host by pointer under 0x1004. One with the flag, or
    // an item with no formula, goes as its caption under 0x1006.
    if (formula && !formula->TestFlag(0x20000000)) {
        SendToHost(0x1004, reinterpret_cast<LPARAM>(formula));
    } else {
        std::string caption = GetItemText(item);
        SendToHost(0x1006, reinterpret_cast<LPARAM>(&caption));
    }
    FocusHost();
}

void CFormulaTree::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (m_mode != kModeManager && m_mode != kModeHostPicker)
        return;
    const auto* info = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    const HTREEITEM item = info->itemNew.hItem;
    // The control does not select an item when a drag begins, while the drop target takes the
    // dragged item from the source's selection. Without this line it could take a different one.
    SelectItem(item);
    SelectDropTarget(item);
    // The same result as in OnLButtonDown, but here the host gets 0x1003, and captions of groups
    // are not sent.
    if (DragItem(CPoint(info->ptDrag)) != 1)
        return;
    POINT screen{};
    ::GetCursorPos(&screen);
    // Looked up after the drag, because DragItem handles other messages while it waits and a
    // record read earlier could be out of date.
    const FormulaTreeItem* record = RecordOf(item);
    if (CExpression* formula = record && record->IsFormula() ? record->GetExpression() : nullptr;
        formula && ::WindowFromPoint(screen))
        SendToHost(0x1003, reinterpret_cast<LPARAM>(formula));
    FocusHost();
}

LRESULT CFormulaTree::OnCompileDragData(WPARAM wParam, LPARAM lParam)
{
    // Answers whether this tree holds the formula passed with 0x1002. Other codes and a null
    // pointer get 0.
    if (wParam != 0x1002 || !lParam)
        return 0;
    return FindItemByFormula(reinterpret_cast<CExpression*>(lParam), 2) ? 1 : 0;
}

// ---- label editing ------------------------------------------------------------------------

void CFormulaTree::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    const HTREEITEM item = info->item.hItem;
    *pResult = 0;
    // A result of 1 stops the editing. Top-level captions must not change, because KindOfCaption
    // derives a formula's kind from them and WriteItems saves the formulas by it.
    if ((m_mode == kModeManager || m_mode == kModeCheckBox) && !GetParentItem(item)) {
        *pResult = 1;
        return;
    }
    const FormulaTreeItem* record = RecordOf(item);
    if (const CExpression* formula = record && record->IsFormula() ? record->GetExpression() : nullptr)
        if (CEdit* edit = GetEditControl())
            edit->SetWindowText(formula->GetName().c_str());
}

void CFormulaTree::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    *pResult = 0;  // the caption is set here, or stays
    const HTREEITEM item = info->item.hItem;
    // A null text means that editing was cancelled.
    if (!info->item.pszText || !item)
        return;
    std::string text = info->item.pszText;
    if (m_mode == kModeManager || m_mode == kModeHostPicker || m_mode == kModeCheckBox)
        text = kx::ToUpperAscii(text);
    FormulaTreeItem* record = RecordOf(item);
    // A group exists as its caption alone, so changing the text is the whole rename. Empty text
    // and top-level items are ignored.
    if (!record || record->type == FormulaTreeItem::kSubGroup) {
        if (!text.empty() && GetParentItem(item))
            SetItemText(item, text.c_str());
        return;
    }
    auto* value = dynamic_cast<CExpValue*>(record->value);
    CExpression* formula = record->IsFormula() ? record->GetExpression() : nullptr;
    CExpressionMap* map = NamingMap();
    if (!value || !formula || !map)
        return;
    // The map is passed in because the formula is filed there under its name. The caption follows
    // only for the results 3 and 5; with others the item keeps its old text.
    const int renamed = value->Rename(text, map);
    if (renamed != 3 && renamed != 5)
        return;
    // Read back from the formula and not taken from the typed text, so the item shows the name
    // that Rename actually stored.
    const std::string name = formula->GetName();
    const std::string description = formula->GetDescription();
    SetItemText(item, description.empty() ? name.c_str() : kx::Format("%s  %s", name.c_str(), description.c_str()).c_str());
    // Takes bold off when the new name no longer calls for it, but does not put it on.
    if (!ShowsBold(name, formula->GetKind()))
        SetItemState(item, 0, TVIS_BOLD);
}

// ---- dragging -----------------------------------------------------------------------------

int CFormulaTree::DragItem(CPoint point)
{
    // Runs the whole drag and returns when it is over. The mouse, key and capture handlers change
    // m_drag meanwhile; this method then reads what they left. It returns 1 for a drop outside
    // that no formula tree took, else 0.
    const HTREEITEM item = HitTest(point);
    if (!item)
        return 0;
    const bool managed = m_mode == kModeManager || m_mode == kModeHostPicker;
    CRect text;
    GetItemRect(item, &text, TRUE);
    if (managed) {
        const FormulaTreeItem* record = RecordOf(item);
        // In the manager and the host picker a subgroup cannot be dragged, and the press has to be
        // on the text, not on the picture or the empty part of the row.
        if ((record && !record->IsFormula()) || !text.PtInRect(point))
            return 0;
    }
    // Starts from a clean state, so no target or flag of an earlier drag can decide this one.
    m_drag = DragState{};
    m_drag.active = true;
    m_drag.item = item;
    m_drag.textRect = text;
    m_drag.last = point;
    if (managed) {
        // The image list made by CreateDragImage belongs to the caller, hence the owning pointer.
        // Without an image the drag still works.
        m_drag.image.reset(CreateDragImage(item));
        if (m_drag.image && m_drag.image->BeginDrag(0, CPoint(0, 0)))
            CImageList::DragEnter(this, point);
    }
    // The capture brings in mouse moves from outside the window, which TrackDrag needs to notice
    // that the pointer has left. Losing it ends the wait, even if active is still set.
    SetCapture();
    KxPumpMessagesUntil([this] { return !m_drag.active || ::GetCapture() != m_hWnd; }, INFINITE);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // Moved to a local and reset before anything is dropped, so mouse messages that arrive during
    // the drop are no longer taken for part of the drag.
    const DragState drag = std::move(m_drag);
    m_drag = DragState{};
    if (drag.image)
        CImageList::EndDrag();
    ::SetCursor(KxLoadStandardCursor(IDC_ARROW));
    // The pointer never left the item's text, or the drag was cancelled: an ordinary click with
    // nothing to drop.
    if (!drag.moved)
        return 0;
    if (drag.outside) {
        POINT screen{};
        ::GetCursorPos(&screen);
        const HWND under = ::WindowFromPoint(screen);
        // Another formula tree takes the item through its drop target.
        if (auto* target = dynamic_cast<FormulaTreeDropTarget*>(KxFindDropTarget(under)); target && under != m_hWnd) {
            // OnDrop finds the dragged item through this pointer and refuses when it is null, so
            // it is set just for the length of the call.
            target->m_pSource = this;
            COleDataObject data;
            data.m_bHasText = TRUE;
            data.m_text = GetItemText(item);
            const DROPEFFECT effect =
                KxDropOnWindow(under, data, GetKeyState(VK_SHIFT) < 0 ? DWORD(MK_SHIFT) : 0u, screen);
            target->m_pSource = nullptr;
            // The other tree has taken the item and removed it from this one, so the caller must
            // not send it to the host as well. A refusal falls through to 1.
            if (effect != DROPEFFECT_NONE)
                return 0;
        }
        return 1;
    }
    const FormulaTreeItem* targetRecord = RecordOf(drag.target);
    if (managed && targetRecord && targetRecord->type == FormulaTreeItem::kSubGroup) {
        // Three targets are refused with a beep: the item itself, anything below it, which would
        // be deleted along with the original, and the group it is already in.
        if (drag.target == item || IsDescendantOf(*this, drag.target, item) || drag.target == GetParentItem(item)) {
            MessageBeep(0);
        } else {
            const HTREEITEM moved = MoveItem(item, drag.target);
            // The base method is enough: MoveItem has already passed the records on, and this is
            // no deletion that needs the bin or the editor's consent.
            CTreeCtrl::DeleteItem(item);
            SelectItem(moved);
        }
    }
    SelectDropTarget(HTREEITEM());
    return 0;
}

void CFormulaTree::TrackDrag(CPoint point)
{
    // Small movements within the text still count as a click. Once the pointer has left it, moved
    // stays set, and coming back does not undo it.
    if (!m_drag.moved && m_drag.textRect.PtInRect(point))
        return;
    m_drag.moved = true;
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    if (m_drag.image)
        CImageList::DragMove(CPoint(screen));
    CRect client;
    GetClientRect(&client);
    // DragItem reads this after the button is released, and it takes precedence over a target
    // remembered from inside the window.
    m_drag.outside = !client.PtInRect(point);
    static const HCURSOR dragOut = KxLoadCursorResource(kDragOutCursor);
    ::SetCursor(m_drag.outside && dragOut ? dragOut : KxLoadStandardCursor(IDC_ARROW));
    if (!m_drag.outside && (m_mode == kModeManager || m_mode == kModeHostPicker)) {
        const HTREEITEM hit = HitTest(point);
        // Null over an empty part of the tree, so a drop there moves nothing. Formulas and kind
        // groups are stored too, but DragItem accepts just a subgroup.
        m_drag.target = hit;
        const FormulaTreeItem* record = RecordOf(hit);
        if (record && record->type == FormulaTreeItem::kSubGroup)
            SelectDropTarget(hit);
        if (hit) {
            // Scrolls ahead of the pointer by keeping the neighbour in view. A move from y 100 to
            // 104 reveals the next item; one to 96, or purely sideways, the previous.
            const HTREEITEM neighbour = point.y > m_drag.last.y ? GetNextVisibleItem(hit) : GetPrevVisibleItem(hit);
            if (neighbour)
                EnsureVisible(neighbour);
        }
    }
    m_drag.last = point;
}

void CFormulaTree::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_drag.active) {
        // Anything but the left button alone ends the drag.
        if ((nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != MK_LBUTTON)
            m_drag.active = false;
        else
            TrackDrag(point);
        return;
    }
    if (m_mode == kModeHostPicker && IsWindowVisible())
        ::SetCursor(KxLoadStandardCursor(IDC_ARROW));
    CTreeCtrl::OnMouseMove(nFlags, point);
}

void CFormulaTree::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_drag.active) {
        // Leaves moved as it is, unlike CancelDrag, so DragItem goes on to carry out the drop.
        m_drag.active = false;
        return;
    }
    CTreeCtrl::OnLButtonUp(nFlags, point);
}

void CFormulaTree::OnCaptureChanged(CWnd* pWnd)
{
    // Lets the wait in DragItem end when another window takes the mouse.
    if (m_drag.active)
        m_drag.active = false;
    CTreeCtrl::OnCaptureChanged(pWnd);
}

// ---- the drop target ----------------------------------------------------------------------

DROPEFFECT FormulaTreeDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD dwKeyState, CPoint)
{
    return (dwKeyState & MK_SHIFT) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

DROPEFFECT FormulaTreeDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD dwKeyState, CPoint point)
{
    CFormulaTree* tree = m_pTarget;
    if (!tree)
        return DROPEFFECT_NONE;
    if (const HTREEITEM item = tree->HitTest(point)) {
        // Opens the group under the pointer, so that subgroups in a collapsed branch can be
        // reached. The highlight set next is what OnDrop uses as its target.
        tree->Expand(item, TVE_EXPAND);
        tree->SelectDropTarget(item);
    }
    CRect client;
    tree->GetClientRect(&client);
    const HTREEITEM first = tree->GetFirstVisibleItem();
    // Near the edges the tree scrolls one item per call. With a client area from 0 to 300, y 291
    // and beyond scrolls down, and y 9 and less scrolls up.
    if (point.y > client.bottom - 10 && first)
        if (const HTREEITEM next = tree->GetNextVisibleItem(first))
            tree->SelectSetFirstVisible(next);
    if (point.y < client.top + 10 && first)
        if (const HTREEITEM previous = tree->GetPrevVisibleItem(first))
            tree->SelectSetFirstVisible(previous);
    return (dwKeyState & MK_SHIFT) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

void FormulaTreeDropTarget::OnDragLeave(CWnd*)
{
    if (m_pTarget)
        m_pTarget->SelectDropTarget(HTREEITEM());
}

BOOL FormulaTreeDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint)
{
    CFormulaTree* source = m_pSource;
    CFormulaTree* tree = m_pTarget;
    // Just a manager tree accepts formulas, and only from a source that DragItem has recorded.
    if (!source || !tree || tree->m_mode != CFormulaTree::kModeManager)
        return FALSE;
    // The item comes from the source's selection and the target from the highlight, not from the
    // drop point, so OnDragOver must have run for the final position.
    const HTREEITEM item = source->GetSelectedItem();
    const HTREEITEM target = tree->GetDropHilightItem();
    FormulaTreeItem* record = source->RecordOf(item);
    const FormulaTreeItem* targetRecord = tree->RecordOf(target);
    // A target without a record is a top-level group and is as good as a subgroup; a formula
    // cannot hold another.
    const bool intoGroup = !targetRecord || targetRecord->type == FormulaTreeItem::kSubGroup;
    if (!record || !record->IsFormula() || !target || !intoGroup
        || (source == tree && target == tree->GetParentItem(item))) {
        tree->SelectDropTarget(HTREEITEM());
        return FALSE;
    }
    int image = 0, selected = 0;
    source->GetItemImage(item, image, selected);
    const HTREEITEM inserted = tree->InsertItem(source->GetItemText(item).c_str(), image, selected, target, TVI_SORT);
    // Within one tree the record moves to the new item. Between trees the target gets a record of
    // its own with the same value, and the source drops its record without asking the editor. The
    // value is neither copied nor freed.
    if (source == tree) {
        tree->SetItemData(inserted, reinterpret_cast<DWORD_PTR>(record));
        tree->SetItemData(item, 0);
        record->item = inserted;
    } else {
        tree->AttachRecord(inserted, record->type, record->value);
        source->RemoveItemRecord(item, false);
    }
    // Comes last, when the item no longer has a record, and uses the base method so that nothing
    // is sent to the source's recycle bin.
    source->CTreeCtrl::DeleteItem(item);
    tree->SelectDropTarget(HTREEITEM());
    m_hInserted = inserted;
    return TRUE;
}
