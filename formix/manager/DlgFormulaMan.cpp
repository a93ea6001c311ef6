#include "DlgFormulaMan.h"

#include "FormixState.h"
#include "FormulaTree.h"

#include <BuiltinLibrary.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <SharedObjects.h>
#include <TypedObject.h>
#include <kxplat/ComboBox.h>
#include <kxplat/DataExchange.h>
#include <kxplat/Edit.h>
#include <kxplat/ImageList.h>
#include <kxplat/Input.h>
#include <kxplat/Text.h>

#include <utility>

const ManagerTab kManagerTabs[CDlgFormulaMan::kTreeCount] = {
    {kCaptionTech, 0, 1},
    {kCaptionSystem, 1, 4},
    {kCaptionExplorer, 2, 2},
    {kCaptionKColor, 3, 8},
};

FormixSeams& Seams()
{
    static FormixSeams seams;
    return seams;
}

namespace formula_man {

// The process-wide image lists of the manager's tabs and of every formula
// tree of the library.
struct ManagerImages {
    CImageList tabs;
    CImageList states;
    CImageList ownIcons;
    CImageList* icons = nullptr;  // the host's, or ownIcons

    void Make()
    {
        if (!states.GetSafeHandle())
            states.Create(311, 16, 0, RGB(255, 0, 0));
        if (!icons) {
            icons = Formix().host.treeImages;
            if (!icons && (ownIcons.GetSafeHandle() || ownIcons.Create(28601, 16, 0, RGB(128, 128, 0))))
                icons = &ownIcons;
        }
        if (!tabs.GetSafeHandle())
            tabs.Create(264, 16, 0, RGB(255, 0, 0));
    }
};

ManagerImages& Images()
{
    static ManagerImages images;
    return images;
}

constexpr UINT kRightColumn[] = {CDlgFormulaMan::kFind,  CDlgFormulaMan::kNew,   CDlgFormulaMan::kModify,
                                 CDlgFormulaMan::kDelete, CDlgFormulaMan::kNotes, CDlgFormulaMan::kParameters};
constexpr UINT kBottomRow[] = {CDlgFormulaMan::kExport, CDlgFormulaMan::kImport, CDlgFormulaMan::kTemporaryImport,
                               IDCANCEL};
constexpr UINT kFormulaCommands[] = {CDlgFormulaMan::kModify, CDlgFormulaMan::kDelete, CDlgFormulaMan::kNotes,
                                     CDlgFormulaMan::kParameters};
constexpr UINT kFileCommands[] = {CDlgFormulaMan::kImport, CDlgFormulaMan::kExport,
                                  CDlgFormulaMan::kTemporaryImport};

int TabOfKind(int kind)
{
    for (int i = 0; i < CDlgFormulaMan::kTreeCount; ++i)
        if (kManagerTabs[i].kind == kind)
            return i;
    return -1;
}

CSize SizeOf(const CWnd* wnd)
{
    CRect rect;
    if (wnd)
        wnd->GetWindowRect(&rect);
    return rect.Size();
}

}  // namespace formula_man

using namespace formula_man;

BEGIN_MESSAGE_MAP(CDlgFormulaMan, CQuorBaseDialog)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_NOTIFY(TCN_SELCHANGE, CDlgFormulaMan::kTabControl, &CDlgFormulaMan::OnTabChange)
    ON_COMMAND(CDlgFormulaMan::kNew, &CDlgFormulaMan::OnNew)
    ON_COMMAND(CDlgFormulaMan::kModify, &CDlgFormulaMan::OnModify)
    ON_COMMAND(CDlgFormulaMan::kDelete, &CDlgFormulaMan::OnDeleteFormula)
    ON_COMMAND(CDlgFormulaMan::kNotes, &CDlgFormulaMan::OnNotes)
    ON_COMMAND(CDlgFormulaMan::kParameters, &CDlgFormulaMan::OnParameters)
    ON_COMMAND(CDlgFormulaMan::kFind, &CDlgFormulaMan::OnFind)
    ON_COMMAND_RANGE(CDlgFormulaMan::kImport, CDlgFormulaMan::kTemporaryImport, &CDlgFormulaMan::OnFileCommand)
    ON_MESSAGE(CDlgFormulaMan::kTreeNotify, &CDlgFormulaMan::OnTreeNotify)
    ON_REGISTERED_MESSAGE(g_msgQuorAllMsgData, &CDlgFormulaMan::OnAllMsgData)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgFormulaMan::OnCompileData)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgFormulaMan::OnCompileDragData)
END_MESSAGE_MAP()

CDlgFormulaMan::CDlgFormulaMan() : CQuorBaseDialog(IDD, nullptr) {}

CDlgFormulaMan::~CDlgFormulaMan()
{
    if (Formix().manager == this)
        Formix().manager = nullptr;
}

BOOL CDlgFormulaMan::CreateManager(CWnd* hostParent) { return Create(IDD, hostParent); }

void CDlgFormulaMan::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTabControl, m_tab);
}

// ---- shared objects -----------------------------------------------------------------

void CDlgFormulaMan::GetSharedObjects(HWND hostWindow)
{
    FormixState& state = Formix();
    if (hostWindow)
        state.hostWindow = hostWindow;
    const SharedFormulaMaps& present = GetSharedMaps();
    if (present.formulas || present.namedValues || present.functions)
        return;
    const HWND host = state.hostWindow;
    if (host) {
        SetCompileDataSender([host](WPARAM code, LPARAM argument) {
            return ::SendMessage(host, g_msgCompileData, code, argument);
        });
        SetCompileDragDataSender([host](WPARAM code, LPARAM argument) {
            return ::SendMessage(host, g_msgCompileDragData, code, argument);
        });
    }
    const auto* shared = host ? reinterpret_cast<const SharedObjectArray*>(::SendMessage(host, g_msgCompileData, 0, 0))
                              : nullptr;
    SharedFormulaMaps maps;
    // An array of fewer than 11 entries is not read at all: the library then
    // works with maps of its own rather than with half an exchange.
    if (shared && shared->size() >= kSharedObjectCount) {
        const SharedObjectArray& entry = *shared;
        maps.formulas = static_cast<CExpressionMap*>(entry[kSharedFormulaMap]);
        maps.namedValues = static_cast<CExpressionMap*>(entry[kSharedNamedValueMap]);
        maps.functions = static_cast<CExpressionMap*>(entry[kSharedFunctionMap]);
        HostObjects& objects = state.host;
        objects.notify = reinterpret_cast<HostNotifyFn>(entry[kSharedNotify]);
        objects.dataObjects[0] = entry[kSharedDataObject1];
        objects.dataObjects[1] = entry[kSharedDataObject2];
        SetDefaultDataSource(static_cast<CKxDataSource*>(entry[kSharedDataObject1]));
        objects.treeImages = static_cast<CImageList*>(entry[kSharedTreeImages]);
        objects.fieldGroups = entry[kSharedFieldGroups];
        const auto alloc = reinterpret_cast<TypedAllocHook>(entry[kSharedAlloc]);
        const auto release = reinterpret_cast<TypedFreeHook>(entry[kSharedFree]);
        if (alloc && release)
            InstallTypedObjectHooks(alloc, release);
        const auto* nameMapSlot = static_cast<void* const*>(entry[kSharedNameMap]);
        objects.nameMap = nameMapSlot ? *nameMapSlot : nullptr;
    }
    if (!maps.formulas || !maps.namedValues || !maps.functions)
        maps = {new CExpressionMap, new CExpressionMap, new CExpressionMap};
    RegisterFormixBuiltins(&maps.functions);
    SetSharedMaps(maps);
}

// ---- initialisation and layout ---------------------------------------------------------

BOOL CDlgFormulaMan::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject);
    SetWindowText("公式管理");
    BuildTabsAndTrees();
    if (CFormulaTree* tree = GetCurrentTree())
        tree->SetFocus();
    LayoutControls();
    ModifyStyle(WS_CAPTION | 0x200, 0);
    return TRUE;
}

// Every manager builds its own tabs and trees; the image lists and the shared
// objects are taken once per process.
void CDlgFormulaMan::BuildTabsAndTrees()
{
    GetSharedObjects(HWND());
    ManagerImages& images = Images();
    images.Make();
    m_tab.SetImageList(&images.tabs);
    for (int i = 0; i < kTreeCount; ++i)
        m_tab.InsertItem(i, kManagerTabs[i].caption, kManagerTabs[i].image);
    for (int i = 0; i < kTreeCount; ++i) {
        auto tree = std::make_unique<CFormulaTree>(kManagerTabs[i].caption);
        tree->SetMode(CFormulaTree::kModeManager);
        const DWORD style = WS_CHILD | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS
                            | TVS_SHOWSELALWAYS;
        if (!tree->Create(style, CRect(0, 0, 10, 10), &m_tab, UINT(kFirstTree + i)))
            continue;
        tree->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        tree->SetImageList(images.icons, TVSIL_NORMAL);
        tree->SetImageList(&images.states, TVSIL_STATE);
        tree->SetManager(this);
        tree->LoadTree(GetSharedMaps().formulas, kManagerTabs[i].caption, kManagerTabs[i].kind);
        m_trees.push_back(std::move(tree));
    }
    m_tab.SetCurSel(0);
}

void CDlgFormulaMan::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    if (cx != 0 || cy != 0)
        LayoutControls();
}

void CDlgFormulaMan::LayoutControls()
{
    if (!m_tab.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    const CSize find = SizeOf(GetDlgItem(kFind));
    const CSize exportSize = SizeOf(GetDlgItem(kExport));
    const CRect tab(10, 10, client.right - find.cx - 20, client.bottom - exportSize.cy - 20);
    m_tab.MoveWindow(&tab);

    // The right column ends level with the tab control's bottom.
    int bottom = tab.bottom;
    for (auto it = std::rbegin(kRightColumn); it != std::rend(kRightColumn); ++it)
        if (CWnd* button = GetDlgItem(int(*it))) {
            const CSize size = SizeOf(button);
            button->MoveWindow(tab.right + 10, bottom - size.cy, size.cx, size.cy);
            bottom -= size.cy + 5;
        }
    // The bottom row ends level with the tab control's right edge.
    int right = tab.right;
    for (auto it = std::rbegin(kBottomRow); it != std::rend(kBottomRow); ++it)
        if (CWnd* button = GetDlgItem(int(*it))) {
            const CSize size = SizeOf(button);
            button->MoveWindow(right - size.cx, tab.bottom + 10, size.cx, size.cy);
            right -= size.cx + 5;
        }

    if (CFormulaTree* tree = GetCurrentTree()) {
        CRect strip;
        m_tab.GetItemRect(0, &strip);
        tree->MoveWindow(0, strip.bottom + 1, tab.Width(), tab.Height() - strip.bottom - 1);
        ShowTree(tree, true);
    }
    Invalidate();
}

// ---- trees ----------------------------------------------------------------------------

CFormulaTree* CDlgFormulaMan::GetTreeByType(int kind) const
{
    for (const auto& tree : m_trees)
        if (tree->GetTreeKind() == kind)
            return tree.get();
    return nullptr;
}

CFormulaTree* CDlgFormulaMan::GetCurrentTree(int index) const
{
    if (index < 0) {
        if (!m_tab.m_hWnd)
            return nullptr;
        index = m_tab.GetCurSel();
    }
    return index >= 0 && size_t(index) < m_trees.size() ? m_trees[size_t(index)].get() : nullptr;
}

CFormulaTree* CDlgFormulaMan::FindTreeByName(const std::string& name) const
{
    for (const auto& tree : m_trees)
        if (tree->IsTreeNamed(name))
            return tree.get();
    return nullptr;
}

int CDlgFormulaMan::GetTreeIndex(const CFormulaTree* tree) const
{
    for (size_t i = 0; i < m_trees.size(); ++i)
        if (m_trees[i].get() == tree)
            return int(i);
    return -1;
}

void CDlgFormulaMan::ShowTree(CFormulaTree* tree, bool show)
{
    const int index = GetTreeIndex(tree);
    if (index < 0)
        return;
    if (m_tab.GetCurSel() != index)
        m_tab.SetCurSel(index);
    for (const auto& other : m_trees)
        if (other.get() != tree)
            other->ShowWindow(SW_HIDE);
    if (show)
        tree->ShowWindow(SW_SHOW);
}

void CDlgFormulaMan::SwitchTab(int index)
{
    if (index < 0 || index >= int(m_trees.size()))
        return;
    m_tab.SetCurSel(index);
    LayoutControls();
    CFormulaTree* tree = m_trees[size_t(index)].get();
    if (!tree->GetRootItem()) {
        tree->LoadTree(GetSharedMaps().formulas, kManagerTabs[index].caption, kManagerTabs[index].kind);
        tree->ExpandAll();
    }
}

void CDlgFormulaMan::OnTabChange(NMHDR*, LRESULT* pResult)
{
    SwitchTab(m_tab.GetCurSel());
    *pResult = 0;
}

bool CDlgFormulaMan::StepTab(UINT key)
{
    if ((key != VK_LEFT && key != VK_RIGHT) || GetKeyState(VK_CONTROL) >= 0 || m_trees.empty())
        return false;
    const int count = int(m_trees.size());
    const int step = key == VK_LEFT ? count - 1 : 1;
    SwitchTab((m_tab.GetCurSel() + step) % count);
    if (CFormulaTree* tree = GetCurrentTree())
        tree->SetFocus();
    return true;
}

void CDlgFormulaMan::FillTree(CFormulaTree* tree, int filter)
{
    if (!tree)
        return;
    for (size_t i = 0; i < m_trees.size(); ++i)
        tree->CopyFrom(m_trees[i].get(), (filter & 0x10000) && i == 0 ? (filter & ~0x10000) | 0x20000 : filter,
                       nullptr);
}

int CDlgFormulaMan::ImportFormula(FormulaExportItem& record, int flags)
{
    return Seams().importFormula ? Seams().importFormula(*this, record, flags) : 0;
}

namespace formula_man {

constexpr int kTreeKinds[] = {1, 2, 4, 8};
constexpr uint32_t kCopyForHost = 0x10000;
constexpr uint32_t kCopyWithOptions = 0x90008;
constexpr uint32_t kCopyDropBlanks = 0x200000;

// The copy filter of a request: formulas with their options when asked
// (0x10 in the type); a filter value above 24 bits drops 0x80000 and makes
// the copy clear the tree first and leave no childless item.
uint32_t CopyFilterOf(int32_t requestType, int32_t filterValue)
{
    uint32_t filter = (requestType & 0xF0) == 0x10 ? kCopyWithOptions : kCopyForHost;
    if (uint32_t(filterValue) > 0xFFFFFF)
        filter = (filter & ~0x80000u) | 0x220000;
    return filter;
}

}  // namespace formula_man

void CDlgFormulaMan::FillEmbeddedTree(CFormulaTree& tree, const EmbeddedTreeRecord& record, int filler)
{
    if (record.requestType & 0xF) {
        for (int kind : formula_man::kTreeKinds)
            if (record.requestType & kind)
                tree.CopyFrom(GetTreeByType(kind), int(record.copyFilter), nullptr);
    } else {
        FillTree(&tree, filler);
    }
    if (record.copyFilter & formula_man::kCopyDropBlanks)
        tree.RemoveChildlessItems(HTREEITEM());
}

void CDlgFormulaMan::GiveTreeImages(CFormulaTree& tree)
{
    formula_man::ManagerImages& images = formula_man::Images();
    images.Make();
    tree.SetImageList(images.icons, TVSIL_NORMAL);
    tree.SetImageList(&images.states, TVSIL_STATE);
}

void CDlgFormulaMan::RefreshEmbeddedTrees()
{
    for (const auto& [tree, record] : m_embeddedTrees)
        FillEmbeddedTree(*tree, record, int(record.copyFilter));
}

CFormulaTree* CDlgFormulaMan::OpenEmbeddedTree(CWnd* window, int32_t requestType, int32_t filterValue)
{
    if (!window || !window->m_hWnd)
        return nullptr;
    auto tree = std::make_unique<CFormulaTree>("");
    CRect client;
    window->GetClientRect(&client);
    if (!tree->Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS, client, window, 1001))
        return nullptr;
    EmbeddedTreeRecord record{formula_man::CopyFilterOf(requestType, filterValue), 0, 0};
    if (requestType & 0xF)
        record.filterValue = filterValue, record.requestType = requestType;
    tree->SetImageList(formula_man::Images().icons, TVSIL_NORMAL);  // made with the manager
    tree->SetOwner(this);
    tree->SetMode(CFormulaTree::kModeHostPicker);
    // Made once, it is filled from every tree with the host copy filter.
    FillEmbeddedTree(*tree, record, int(formula_man::kCopyForHost));
    CFormulaTree* made = tree.release();
    m_embeddedTrees[made] = record;
    return made;
}

void CDlgFormulaMan::SaveTrees()
{
    for (const auto& tree : m_trees)
        tree->SaveToDefaultFile();
}

bool CDlgFormulaMan::SelectFormula(CExpression* formula)
{
    const int index = formula ? TabOfKind(formula->GetKind() & 0xF) : -1;
    if (index < 0 || size_t(index) >= m_trees.size())
        return false;
    SwitchTab(index);
    return m_trees[size_t(index)]->FindItemByFormula(formula, 2) != nullptr;
}

CExpression* CDlgFormulaMan::FindExpression(const std::string& name)
{
    CExpressionMap* formulas = GetSharedMaps().formulas;
    if (!formulas)
        return nullptr;
    const std::string wanted = kx::ToUpperAscii(name);
    for (const auto& [key, value] : formulas->GetEntries()) {
        std::string found;
        if (value && value->TestFlag(CValue::kExpValue) && value->Find(wanted, CExpression::kSearchName, found))
            if (CExpression* formula = value->GetExp())
                return formula;
    }
    return nullptr;
}

CExpression* CDlgFormulaMan::ShowExpression(const std::string& name)
{
    CExpression* formula = FindExpression(name);
    if (!formula)
        return nullptr;
    // A formula of the recycle bin (kind 16) has no tree of its kind.
    if (CFormulaTree* tree = GetTreeByType(formula->GetKind() & 0xF)) {
        tree->SelectByData(formula);
        ShowTree(tree, true);
    }
    return formula;
}

int CDlgFormulaMan::FillGroupCombo(CComboBox& box, CExpression* formula)
{
    box.ResetContent();
    CFormulaTree* tree = formula ? GetTreeByType(formula->GetKind()) : GetCurrentTree();
    if (!tree)
        return -1;
    const HTREEITEM group = tree->FindGroup("");
    HTREEITEM preselected = tree->AddSubGroup("自定义");
    if (formula)
        if (const FormulaTreeItem* record = tree->FindItemByFormula(formula, 0))
            if (const HTREEITEM parent = tree->GetParentItem(record->item))
                preselected = parent;
    int selected = -1;
    for (HTREEITEM child = group ? tree->GetChildItem(group) : HTREEITEM(); child;
         child = tree->GetNextSiblingItem(child)) {
        const int index = box.AddString(tree->GetItemText(child).c_str());
        box.SetItemData(index, child.id);
        if (child == preselected)
            selected = index;
    }
    box.SetCurSel(selected);
    return selected;
}

void CDlgFormulaMan::UpdateButtons(BOOL enable, const ExpressRequest* request)
{
    const auto setEnabled = [this, enable](UINT id) {
        if (CWnd* item = GetDlgItem(int(id)))
            item->EnableWindow(enable);
    };
    setEnabled(kNew);
    if (enable)
        if (CFormulaTree* tree = GetCurrentTree()) {
            tree->SetFocus();
            tree->Invalidate();
        }
    for (UINT id : kFormulaCommands)
        setEnabled(id);
    const bool keepFirst = request && (request->requestType & 0xF) == 1;
    m_tab.EnableWindow(enable || keepFirst);
    for (size_t i = 0; i < m_trees.size(); ++i)
        m_trees[i]->EnableWindow(enable || (keepFirst && i == 0));
    if (keepFirst)
        SwitchTab(0);
    for (UINT id : kFileCommands)
        setEnabled(id);
    if (Seams().hideWizards)
        Seams().hideWizards();
}

// ---- commands -------------------------------------------------------------------------

CExpression* CDlgFormulaMan::SelectedFormula() const
{
    CFormulaTree* tree = GetCurrentTree();
    const FormulaTreeItem* record = tree ? tree->RecordOf(tree->GetSelectedItem()) : nullptr;
    return record && record->IsFormula() ? record->GetExpression() : nullptr;
}

void CDlgFormulaMan::OnNew()
{
    if (Seams().newFormula)
        Seams().newFormula(*this, GetCurrentTree());
}

void CDlgFormulaMan::OnModify()
{
    CExpression* formula = SelectedFormula();
    if (formula && !formula->TestFlag(0x8000) && Seams().loadInEditor && Seams().loadInEditor(*this, formula, 1))
        UpdateButtons(FALSE);
}

void CDlgFormulaMan::OnDeleteFormula()
{
    if (CFormulaTree* tree = GetCurrentTree())
        tree->SendMessage(WM_COMMAND, CFormulaTree::kCmdDeleteFormula, 0);
}

void CDlgFormulaMan::OnNotes()
{
    if (CExpression* formula = SelectedFormula(); formula && Seams().showUsage)
        Seams().showUsage(*this, formula);
}

void CDlgFormulaMan::OnParameters()
{
    if (CExpression* formula = SelectedFormula(); formula && Seams().showParameters)
        Seams().showParameters(*this, formula);
}

void CDlgFormulaMan::OnFind()
{
    if (Seams().findFormula)
        Seams().findFormula(*this);
}

void CDlgFormulaMan::OnFileCommand(UINT id)
{
    if (Seams().fileCommand)
        Seams().fileCommand(*this, id);
}

LRESULT CDlgFormulaMan::OnTreeNotify(WPARAM wParam, LPARAM lParam)
{
    auto* formula = reinterpret_cast<CExpression*>(lParam);
    for (UINT id : kFormulaCommands)
        if (CWnd* item = GetDlgItem(int(id)))
            item->EnableWindow(formula ? TRUE : FALSE);
    if (!formula)
        return 0;
    if (wParam == 2) {
        if (!formula->TestFlag(0x8000) && Seams().loadInEditor && Seams().loadInEditor(*this, formula, 2))
            UpdateButtons(FALSE);
    } else if (Seams().hideWizards) {
        Seams().hideWizards();
    }
    return 0;
}

// ---- closing and keys ---------------------------------------------------------------------

void CDlgFormulaMan::OnOK()
{
    if (Formix().hostWindow)
        ::SetFocus(Formix().hostWindow);
}

void CDlgFormulaMan::OnCancel()
{
    if (Formix().openMode == 1) {
        AnimateShowWindow(SW_HIDE);
        ReleaseAll();
        FormulaLibApp().QuitMessageLoop(0);
        return;
    }
    ShowDialog(SW_HIDE);
    SaveTrees();
    ActivateHostOrManager(this);
}

BOOL CDlgFormulaMan::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message < WM_KEYDOWN || pMsg->message > 0x109)
        return CQuorBaseDialog::PreTranslateMessage(pMsg);
    CFormulaTree* tree = GetCurrentTree();
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        if (!tree)
            return CQuorBaseDialog::PreTranslateMessage(pMsg);
        const HWND focus = ::GetFocus();
        if (focus == tree->m_hWnd) {
            tree->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
        if (::IsChild(tree->m_hWnd, focus)) {
            // The label edit: hiding it ends the edit with its text.
            if (tree->GetEditControl() && tree->GetEditControl()->m_hWnd == focus)
                tree->EndEditLabelNow(FALSE);
            return FALSE;
        }
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        ShowDialog(SW_HIDE);
        ActivateHostOrManager(this);
        return FALSE;
    }
    if (tree)
        tree->PreTranslateMessage(pMsg);
    return CQuorBaseDialog::PreTranslateMessage(pMsg);
}

void ActivateHostOrManager(CWnd* caller)
{
    CDlgFormulaMan* manager = GetFormulaMan();
    if (manager && manager != caller && manager->m_hWnd && manager->IsWindowVisible()) {
        ::SetActiveWindow(manager->m_hWnd);
        return;
    }
    if (Formix().hostWindow)
        ::SetActiveWindow(Formix().hostWindow);
}

// ---- messages from the host -------------------------------------------------------------

LRESULT CDlgFormulaMan::OnAllMsgData(WPARAM, LPARAM) { return FormulaLibApp().RunMessageLoop(); }

LRESULT CDlgFormulaMan::OnCompileData(WPARAM, LPARAM)
{
    const HWND host = Formix().hostWindow;
    return host ? ::SendMessage(host, g_msgCompileData, 38, reinterpret_cast<LPARAM>(this)) : 0;
}

LRESULT CDlgFormulaMan::OnCompileDragData(WPARAM wParam, LPARAM lParam)
{
    auto* formula = reinterpret_cast<CExpression*>(lParam);
    if (wParam == 0x1002)
        return SelectFormula(formula) ? 1 : 0;
    if (wParam != 0x100A || !formula)
        return 0;
    if (CFormulaTree* tree = GetTreeByType(formula->GetKind()))
        if (const FormulaTreeItem* record = tree->FindItemByFormula(formula, 0))
            tree->SetItemState(record->item, formula->TestFlag(1) ? UINT(TVIS_BOLD) : 0u, TVIS_BOLD);
    return 1;
}

// ---- release ----------------------------------------------------------------------------

void CDlgFormulaMan::OnDestroy()
{
    ReleaseAll();
    CQuorBaseDialog::OnDestroy();
}

void CDlgFormulaMan::ReleaseAll()
{
    try {
        if (Seams().releaseWindows)
            Seams().releaseWindows();
        for (auto& tree : m_trees)
            if (tree->m_hWnd)
                tree->DestroyWindow();
        m_trees.clear();
        // Its search thread reads the formula map freed below.
        m_pKeyboardPopup.reset();
        const bool deleteMaps = Formix().openMode == 1;
        SharedFormulaMaps maps = GetSharedMaps();
        maps.formulas = FreeExpressionMap(maps.formulas, deleteMaps);
        maps.namedValues = FreeExpressionMap(maps.namedValues, deleteMaps);
        maps.functions = FreeExpressionMap(maps.functions, deleteMaps);
        if (deleteMaps)
            SetSharedMaps({});
        for (auto& [tree, record] : m_embeddedTrees) {
            if (tree->m_hWnd)
                tree->DestroyWindow();
            delete tree;
        }
        m_embeddedTrees.clear();
    } catch (const std::exception&) {
        ReportError(kFormixLogModule, ".\\DlgFormulaMan", 558, "Delete 异常退出!");
    }
}

void CDlgFormulaMan::PostNcDestroy()
{
    if (Formix().manager == this)
        Formix().manager = nullptr;
    if (FormulaLibApp().m_pMainWnd == this)
        FormulaLibApp().m_pMainWnd = nullptr;
    delete this;
}
