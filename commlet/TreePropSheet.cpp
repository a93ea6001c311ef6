#include "TreePropSheet.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Input.h>
#include <kxplat/Picture.h>
#include <kxplat/TabCtrl.h>
#include <kxplat/Text.h>
#include <kxplat/WidgetWindow.h>

#include <algorithm>
#include <vector>

namespace commlet {

namespace {

constexpr UINT kTreeTreeId = 32494;
constexpr UINT kTreeFrameId = 0xFFFF;
constexpr UINT kTreeMeasureTabId = 0x1234;
constexpr int kTreeTreeGap = 5;
constexpr int kTreeTreeExtraHeight = 28;
constexpr int kTreeCaptionIconSize = 16;
constexpr int kTreeMaxTitle = 259;
constexpr UINT kTreeFitMessage = WM_APP + 0x2E1;

// A copy of every image of one list into another of the given size.
void CopyImages(const CImageList& from, CImageList& to, int width, int height)
{
    to.DeleteImageList();
    to.Create(width, height, ILC_COLOR32 | ILC_MASK, 0, 1);
    for (int i = 0; i < from.GetImageCount(); ++i) {
        const HICON icon = ImageList_GetIcon(from, i, ILD_NORMAL);
        to.Add(icon);
        DestroyIcon(icon);
    }
}

} // namespace

std::pair<std::string, std::string> SplitTreePath(const std::string& path)
{
    std::string level;
    for (size_t i = 0; i < path.size();) {
        if (path[i] == '\\' && path.compare(i + 1, 1, "\\") == 0) {
            level += '\\';
            i += 2;
        } else if (path[i] == '\\' && path.compare(i + 1, 2, "::") == 0) {
            level += "::";
            i += 3;
        } else if (path.compare(i, 2, "::") == 0) {
            return {level, path.substr(i + 2)};
        } else {
            const size_t width = kx::IsLeadByte(path[i]) && i + 1 < path.size() ? 2 : 1;
            level.append(path, i, width);
            i += width;
        }
    }
    return {level, {}};
}

BEGIN_MESSAGE_MAP(CTreePropSheet, CKxPropertySheetBase)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTreePropSheet::CTreePropSheet(LPCSTR caption, CWnd* parent, UINT startPage)
    : CKxPropertySheetBase(caption, parent, startPage)
{
}

CTreePropSheet::~CTreePropSheet() = default;

bool CTreePropSheet::ChooseTreeMode(bool treeMode, bool showCaption, bool treeImages)
{
    if (m_hWnd)
        return false;
    m_treeMode = treeMode;
    if (treeMode) {
        m_showCaption = showCaption;
        m_treeImages = treeImages;
    }
    return true;
}

bool CTreePropSheet::SetTreePaneWidth(int pixels)
{
    if (m_hWnd)
        return false;
    m_treePaneWidth = pixels;
    return true;
}

void CTreePropSheet::SetPageImageList(CImageList& images)
{
    int width = 0, height = 0;
    ImageList_GetIconSize(images, &width, &height);
    CopyImages(images, m_pageImages, width, height);
}

std::string CTreePropSheet::FormatEmptyPageText(const std::string& format, const std::string& caption)
{
    std::string text = format;
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, caption);
    return text;
}

std::unique_ptr<CTreeCtrl> CTreePropSheet::MakeTreeControl() { return std::make_unique<CTreeCtrl>(); }

std::unique_ptr<CSheetPageFrame> CTreePropSheet::MakePageFrame() { return std::make_unique<CSheetPageFrameWnd>(); }

int CTreePropSheet::MeasureCaptionHeight(const CRect& place)
{
    CTabCtrl probe;
    if (!probe.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, place, this, kTreeMeasureTabId))
        return 0;
    probe.InsertItem(0, "");
    CRect item;
    probe.GetItemRect(0, &item);
    probe.DestroyWindow();
    return item.Height();
}

BOOL CTreePropSheet::OnInitDialog()
{
    if (!m_treeMode)
        return CKxPropertySheetBase::OnInitDialog();
    m_captionImages.Create(kTreeCaptionIconSize, kTreeCaptionIconSize, ILC_COLOR32 | ILC_MASK, 0, 1);
    CKxPropertySheetBase::OnInitDialog();

    CTabCtrl* tab = GetTabControl();
    tab->SetImageList(&m_pageImages);
    tab->ShowWindow(SW_HIDE);
    tab->EnableWindow(FALSE);
    CRect tabRect;
    tab->GetWindowRect(&tabRect);
    ScreenToClient(&tabRect);

    m_frame = MakePageFrame();
    m_frame->CreateFrame(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, tabRect, this, kTreeFrameId);
    m_frame->ShowTitle(m_showCaption);

    // Room for the tree: the sheet grows left of everything it holds.
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width() + m_treePaneWidth, window.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow(m_pParentWnd);
    std::vector<CWnd*> children;
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetNextWindow())
        children.push_back(child);
    for (CWnd* child : children) {
        CRect place;
        child->GetWindowRect(&place);
        ScreenToClient(&place);
        place.OffsetRect(m_treePaneWidth, 0);
        child->MoveWindow(&place);
    }

    CRect treeRect = tabRect;
    treeRect.right = treeRect.left + m_treePaneWidth - kTreeTreeGap;
    const int captionHeight = MeasureCaptionHeight(treeRect);
    m_frame->SetTitleHeight(captionHeight);
    if (!m_showCaption) {
        CRect frameRect;
        m_frame->FrameWindow()->GetWindowRect(&frameRect);
        ScreenToClient(&frameRect);
        frameRect.top += captionHeight;
        m_frame->FrameWindow()->MoveWindow(&frameRect);
        for (CWnd* child : children) {
            CRect place;
            child->GetWindowRect(&place);
            ScreenToClient(&place);
            place.OffsetRect(0, -captionHeight);
            child->MoveWindow(&place);
        }
        treeRect.bottom -= captionHeight;
        GetWindowRect(&window);
        window.top += captionHeight / 2;
        window.bottom -= captionHeight - captionHeight / 2;
        MoveWindow(&window);
    }

    treeRect.bottom += kTreeTreeExtraHeight;
    m_tree = MakeTreeControl();
    m_tree->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_SHOWSELALWAYS, treeRect, this, kTreeTreeId);
    m_tree->ModifyStyleEx(0, WS_EX_NOPARENTNOTIFY);
    if (m_treeImages) {
        m_tree->SetImageList(&m_pageImages, TVSIL_NORMAL);
        m_tree->SetImageList(&m_pageImages, TVSIL_STATE);
    }
    RebuildPageTree();
    if (GetActiveIndex() >= 0)
        SyncTreeWithCurrentPage();
    // The skinned frame sets its caption once the window shows.
    PostMessage(kTreeFitMessage);
    SetDlgItemText(IDOK, "确定");
    SetDlgItemText(IDCANCEL, "取消");
    return TRUE;
}

// The skinned frame takes more than the plain sheet planned for its caption:
// the button row must stay inside the client area.
void CTreePropSheet::FitClientToChildren()
{
    constexpr int kBottomMargin = 7;
    int bottom = 0;
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetNextWindow()) {
        if (!child->IsWindowVisible())
            continue;
        CRect place;
        child->GetWindowRect(&place);
        ScreenToClient(&place);
        bottom = std::max(bottom, int(place.bottom));
    }
    CRect client, window;
    GetClientRect(&client);
    if (bottom + kBottomMargin <= client.bottom)
        return;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + bottom + kBottomMargin - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTreePropSheet::OnDestroy()
{
    CKxPropertySheetBase::OnDestroy();
    m_captionImages.DeleteImageList();
    if (m_tree && m_tree->m_hWnd)
        m_tree->DestroyWindow();
    m_tree.reset();
    if (m_frame && m_frame->FrameWindow()->m_hWnd)
        m_frame->FrameWindow()->DestroyWindow();
    m_frame.reset();
}

void CTreePropSheet::RebuildPageTree()
{
    m_tree->DeleteAllItems();
    if (m_treeImages)
        CopyImages(m_pageImages, m_captionImages, kTreeCaptionIconSize, kTreeCaptionIconSize);
    CTabCtrl* tab = GetTabControl();
    for (int i = 0; i < tab->GetItemCount(); ++i) {
        char title[kTreeMaxTitle + 1] = {};
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = title;
        item.cchTextMax = kTreeMaxTitle;
        tab->GetItem(i, &item);
        const HTREEITEM node = InsertTreePath(title, TVI_ROOT);
        m_tree->SetItemData(node, DWORD_PTR(i));
        if (m_treeImages)
            m_tree->SetItemImage(node, i, i);
    }
}

HTREEITEM CTreePropSheet::InsertTreePath(const std::string& path, HTREEITEM parent)
{
    const auto [level, rest] = SplitTreePath(path);
    HTREEITEM item = m_tree->GetChildItem(parent == TVI_ROOT ? HTREEITEM() : parent);
    while (item && m_tree->GetItemText(item) != level)
        item = m_tree->GetNextSiblingItem(item);
    if (!item) {
        item = m_tree->InsertItem(level.c_str(), -1, -1, parent);
        m_tree->SetItemData(item, DWORD_PTR(-1));
    }
    return rest.empty() ? item : InsertTreePath(rest, item);
}

HTREEITEM CTreePropSheet::FindItemOfPage(HTREEITEM item, int page) const
{
    for (; item; item = m_tree->GetNextSiblingItem(item)) {
        if (int(m_tree->GetItemData(item)) == page)
            return item;
        if (HTREEITEM found = FindItemOfPage(m_tree->GetChildItem(item), page))
            return found;
    }
    return HTREEITEM();
}

void CTreePropSheet::SelectTreeItemOfPage(int page)
{
    if (!m_tree)
        return;
    if (HTREEITEM item = FindItemOfPage(m_tree->GetRootItem(), page)) {
        m_selectionGuard = true;
        m_tree->EnsureVisible(item);
        m_tree->SelectItem(item);
        m_selectionGuard = false;
        RefreshPageCaption();
    }
}

void CTreePropSheet::SyncTreeWithCurrentPage() { SelectTreeItemOfPage(GetActiveIndex()); }

bool CTreePropSheet::LeaveCurrentPage()
{
    CPropertyPage* page = GetActivePage();
    if (!page || !page->m_hWnd)
        return true;
    NMHDR header;
    header.hwndFrom = m_hWnd;
    header.code = PSN_KILLACTIVE;
    if (page->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)))
        return false;
    page->ShowWindow(SW_HIDE);
    return true;
}

bool CTreePropSheet::OnSelChanging(const NMTREEVIEW& info)
{
    if (m_selectionGuard)
        return false;
    m_selectionGuard = true;
    const int page = int(m_tree->GetItemData(info.itemNew.hItem));
    bool refused = false;
    if (page >= 0 && page < int(m_tree->GetCount()))
        refused = !SetActivePage(page);
    else
        refused = !LeaveCurrentPage();
    m_tree->SetFocus();
    m_selectionGuard = false;
    return refused;
}

BOOL CTreePropSheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (m_tree && header->hwndFrom == m_tree->m_hWnd) {
        if (header->code == TVN_SELCHANGING) {
            *pResult = OnSelChanging(*reinterpret_cast<const NMTREEVIEW*>(lParam)) ? TRUE : FALSE;
            return TRUE;
        }
        if (header->code == TVN_SELCHANGED) {
            RefreshPageCaption();
            *pResult = 0;
            return TRUE;
        }
    }
    return CKxPropertySheetBase::OnNotify(wParam, lParam, pResult);
}

void CTreePropSheet::RefreshPageCaption()
{
    if (!m_tree || !m_frame)
        return;
    const HTREEITEM selected = m_tree->GetSelectedItem();
    const std::string text = selected ? m_tree->GetItemText(selected) : std::string();
    CPropertyPage* page = GetActivePage();
    const bool pageShown = page && page->m_hWnd && page->IsWindowVisible();
    if (!pageShown)
        m_frame->SetNoteText(FormatEmptyPageText(m_emptyPageText, text));
    if (!m_frame->TitleShown())
        return;
    HICON icon;
    int image = -1, selectedImage = -1;
    if (m_treeImages && selected && m_tree->GetItemImage(selected, image, selectedImage) && image >= 0)
        icon = ImageList_GetIcon(m_captionImages, image, ILD_NORMAL);
    else if (pageShown) {
        TCITEM item;
        item.mask = TCIF_IMAGE;
        if (GetTabControl()->GetItem(GetActiveIndex(), &item) && item.iImage >= 0)
            icon = ImageList_GetIcon(m_pageImages, item.iImage, ILD_NORMAL);
    }
    m_frame->SetTitle(text, icon);
    if (icon)
        DestroyIcon(icon);
}

LRESULT CTreePropSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kTreeFitMessage) {
        FitClientToChildren();
        return 0;
    }
    const LRESULT result = CKxPropertySheetBase::WindowProc(message, wParam, lParam);
    if (!m_treeMode || !m_tree)
        return result;
    switch (message) {
    case PSM_SETCURSEL:
    case PSM_SETCURSELID:
        SyncTreeWithCurrentPage();
        RefreshPageCaption();
        break;
    case PSM_ADDPAGE:
    case PSM_REMOVEPAGE:
        RebuildPageTree();
        SyncTreeWithCurrentPage();
        break;
    default:
        break;
    }
    return result;
}

// ---------------------------------------------------------------- Ctrl+Tab

HTREEITEM CTreePropSheet::LastItem(HTREEITEM item) const
{
    for (HTREEITEM next = item; next; next = m_tree->GetNextSiblingItem(next))
        item = next;
    HTREEITEM child = item ? m_tree->GetChildItem(item) : HTREEITEM();
    return child ? LastItem(child) : item;
}

void CTreePropSheet::StepPage(bool forward)
{
    if (!m_tree) {
        const int count = GetPageCount();
        if (count > 0)
            SetActivePage((GetActiveIndex() + (forward ? 1 : count - 1)) % count);
        return;
    }
    const HTREEITEM current = m_tree->GetSelectedItem();
    HTREEITEM target;
    if (!current) {
        target = m_tree->GetRootItem();
    } else if (forward) {
        target = m_tree->GetChildItem(current);
        for (HTREEITEM up = current; !target && up; up = m_tree->GetParentItem(up))
            target = m_tree->GetNextSiblingItem(up);
        if (!target)
            target = m_tree->GetRootItem();
    } else if (HTREEITEM previous = m_tree->GetPrevSiblingItem(current)) {
        HTREEITEM child = m_tree->GetChildItem(previous);
        target = child ? LastItem(child) : previous;
    } else {
        target = m_tree->GetParentItem(current);
        if (!target)
            target = LastItem(m_tree->GetRootItem());
    }
    if (target)
        m_tree->SelectItem(target);
}

void CTreePropSheet::StepToNextPage() { StepPage(true); }

void CTreePropSheet::StepToPreviousPage() { StepPage(false); }

BOOL CTreePropSheet::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000)) {
        StepPage((GetKeyState(VK_SHIFT) & 0x8000) == 0);
        return TRUE;
    }
    return CKxPropertySheetBase::PreTranslateMessage(pMsg);
}

} // namespace commlet
