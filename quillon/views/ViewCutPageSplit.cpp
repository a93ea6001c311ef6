// The split panes of a cut page: splitting into two panes, closing and
// maximising a pane, the page's view list with its unit numbers and the grid
// of the multi-chart page.
#include "ViewCutPage.h"

#include "CutPageBox.h"
#include "KxSplitViewBase.h"
#include "StSplitterWnd.h"

#include <PageFrame.h>
#include <PublicData.h>

#include <kxplat/Archive.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kRightPanelWidth = 180;
constexpr UINT kSplitterPaneId = 0xE900;
constexpr int kMultiChartOption = 26187;
constexpr int16_t kSplitBorderColour = 135;
constexpr int16_t kGridBorderColour = 21;

// Falls back to dark blue when the public data or the colour entry is missing, so a splitter can
// be drawn without either.
COLORREF SplitColour(int16_t id)
{
    CPublicData* data = GetPublicData();
    ColorItem* item = data ? data->ColorMember(id) : nullptr;
    return item ? item->GetColor() : RGB(0, 0, 128);
}

// "rows*cols" of the multi-chart option: fewer than two parts give 2 x 3, a
// product of at most one gives 1 x 2.
void ParseGridOption(const std::string& text, int& rows, int& cols)
{
    // Empty text counts as "2*2". Otherwise "5" has no star and gives 2 x 3, "0*4" has product 0
    // and gives 1 x 2, and "20*3" is cut to 16 x 3.
    const std::string value = text.empty() ? "2*2" : text;
    const size_t star = value.find('*');
    if (star == std::string::npos) {
        rows = 2;
        cols = 3;
        return;
    }
    rows = std::atoi(value.substr(0, star).c_str());
    cols = std::atoi(value.substr(star + 1).c_str());
    if (rows * cols <= 1) {
        rows = 1;
        cols = 2;
    }
    rows = std::clamp(rows, 1, 16);
    cols = std::clamp(cols, 1, 16);
}

}  // namespace

// The third number is the cell kind that LayoutMultiChart passes to SetMultiMode. Only command
// 30066 reads the option text; an unknown command gives the empty grid, which LayoutMultiChart
// recognises by its zero rows and refuses.
MultiChartGrid MultiChartGridFor(int command, const std::string& option26187)
{
    switch (command) {
    case 26227:
    case 27331:
        return {3, 3, 256};
    case 30066: {
        MultiChartGrid grid{0, 0, 512};
        ParseGridOption(option26187, grid.rows, grid.cols);
        return grid;
    }
    case 30067:
        return {2, 4, 2048};
    default:
        return {};
    }
}

// More than a query: if the splitter's window is already gone, the leftover object is deleted and
// the pointer cleared, so a new split can follow.
BOOL CViewCutPage::HasSplitter()
{
    if (!m_pSplitter)
        return FALSE;
    if (::IsWindow(m_pSplitter->GetSafeHwnd()))
        return TRUE;
    delete m_pSplitter;
    m_pSplitter = nullptr;
    return FALSE;
}

// Any mode other than columns is built as two rows, so callers check the mode first. An existing
// splitter is destroyed beforehand, and on failure the pointer is null again. m_splitMode is left
// to the caller.
BOOL CViewCutPage::CreateSplitter(int mode)
{
    DestroySplitter();
    const bool columns = mode == kSplitColumns;
    m_pSplitter = new ST_SplitterWnd(0, columns ? TRUE : FALSE);
    if (!m_pSplitter->CreateStatic(this, columns ? 1 : 2, columns ? 2 : 1, WS_CHILD | WS_VISIBLE, kSplitterPaneId)) {
        DestroySplitter();
        return FALSE;
    }
    m_pSplitter->SetBorderStyle(CKxSplitterWnd::kBorderKeepsShare, SplitColour(kSplitBorderColour), 0);
    return TRUE;
}

// The window goes before its object, and the panes, being child windows, go with it. m_pPane1,
// m_pPane2 and m_splitMode are not touched here; callers must reset them or they keep naming
// destroyed views.
void CViewCutPage::DestroySplitter()
{
    if (!m_pSplitter)
        return;
    if (::IsWindow(m_pSplitter->GetSafeHwnd()))
        m_pSplitter->DestroyWindow();
    delete m_pSplitter;
    m_pSplitter = nullptr;
}

// Null means there is no splitter, the view could not be created, or it is not a cut page. Callers
// store the result in the pane pointers, while the view itself remains a child window of the
// splitter.
CViewCutPage* CViewCutPage::CreatePane(int row, int col, CRuntimeClass* viewClass)
{
    if (!m_pSplitter || !m_pSplitter->CreateView(row, col, viewClass, SIZE{0, 0}, nullptr))
        return nullptr;
    return dynamic_cast<CViewCutPage*>(m_pSplitter->GetPane(row, col));
}

BOOL CViewCutPage::SplitForRightPanel(int mode)
{
    if (HasSplitter())
        return FALSE;
    if (CCutPageBox* box = ExistingPageBox(); box && box->GetSafeHwnd())
        box->ShowBox(FALSE);
    m_splitMode = mode;
    if (mode != kSplitRows && mode != kSplitColumns) {
        DestroySplitter();
        return FALSE;
    }
    if (!CreateSplitter(mode))
        return FALSE;
    m_pPane1 = CreatePane(0, 0, RUNTIME_CLASS(CViewCutPage));
    m_pPane2 = mode == kSplitRows ? CreatePane(1, 0, RUNTIME_CLASS(CViewCutPage))
                                  : CreatePane(0, 1, RUNTIME_CLASS(CViewCutPage));
    // Both panes are needed. If one is missing, the pointers are cleared before the splitter takes
    // the other one down.
    if (!m_pPane1 || !m_pPane2) {
        m_pPane1 = m_pPane2 = nullptr;
        DestroySplitter();
        return FALSE;
    }
    // The first pane shows the current item in full; the second only receives it and then runs its
    // initial update, so the item has to be set before that call.
    m_pPane1->ShowStockPage(GetPageItem(), true, true, 0, 0, false);
    m_pPane2->SetPageItem(GetPageItem());
    m_pPane2->OnInitialUpdate();

    CRect area;
    if (CWnd* parent = GetParent()) {
        // The parent's rectangle comes in screen coordinates and must be converted before it can
        // place the splitter inside this view.
        parent->GetWindowRect(&area);
        ScreenToClient(&area);
    }
    LPtoDPRect(&area);
    for (int row = 0; row < m_pSplitter->GetRowCount(); ++row)
        m_pSplitter->SetRowInfo(row, area.Height(), 0);
    if (mode == kSplitColumns) {
        m_pSplitter->SetColumnInfo(1, kRightPanelWidth, 0);
        // The right column keeps its fixed 180 and the left takes the rest: a width of 1000 gives
        // 820, while a width of 100 gives 0 instead of a negative size.
        m_pSplitter->SetColumnInfo(0, std::max(area.Width() - kRightPanelWidth, 0), 0);
    } else {
        m_pSplitter->SetColumnInfo(0, area.Width(), 0);
    }
    m_pSplitter->MoveWindow(&area);
    m_pSplitter->RecalcLayout();
    m_pPane1->RequestAll();
    if (CPageFrame* frame = GetParentChildFrame())
        frame->ActivateView(m_pPane1, TRUE);
    return TRUE;
}

namespace {

// A saved pane size: the ideal in the low word, the minimum in the high one.
int SavedIdeal(uint32_t word) { return static_cast<int>(word & 0xFFFF); }
// For example, 0x00140190 gives an ideal size of 400 (0x190) and a minimum of 20 (0x14).
int SavedMinimum(uint32_t word) { return static_cast<int>(word >> 16); }

}  // namespace

// Rebuilds a saved split from the archive. Unless the mode is kSplitNone, exactly two pane records
// are read on every path, including the failing ones. m_splitSizes is only read here, so it must
// be filled before the sizes are applied.
BOOL CViewCutPage::LoadSplit(CArchive& ar, int mode)
{
    if (mode == kSplitNone)
        return FALSE;
    // A record that cannot be rebuilt is still read, so the rest of the page
    // file stays in step.
    const auto skipPanes = [&ar] {
        ReadPaneRecord(ar, nullptr);
        ReadPaneRecord(ar, nullptr);
        return FALSE;
    };
    if (HasSplitter())
        return skipPanes();
    m_splitMode = mode;
    if ((mode != kSplitRows && mode != kSplitColumns) || !CreateSplitter(mode)) {
        m_splitMode = kSplitNone;
        DestroySplitter();
        return skipPanes();
    }
    // The record is read even if the pane could not be created, with a null view in that case. The
    // panes are loaded in the order first, second, which is also the order of their records.
    const auto loadPane = [&](int row, int col) {
        CViewCutPage* pane = CreatePane(row, col, RUNTIME_CLASS(CKxSplitViewBase));
        if (pane)
            pane->OnInitialUpdate();
        ReadPaneRecord(ar, pane);
        return pane;
    };
    m_pPane1 = loadPane(0, 0);
    m_pPane2 = mode == kSplitRows ? loadPane(1, 0) : loadPane(0, 1);
    if (!m_pPane1 || !m_pPane2) {
        m_pPane1 = m_pPane2 = nullptr;
        m_splitMode = kSplitNone;
        DestroySplitter();
        return FALSE;
    }
    const auto setRow = [&](int row, uint32_t word) { m_pSplitter->SetRowInfo(row, SavedIdeal(word), SavedMinimum(word)); };
    const auto setColumn = [&](int col, uint32_t word) {
        m_pSplitter->SetColumnInfo(col, SavedIdeal(word), SavedMinimum(word));
    };
    // The four saved words change meaning with the mode. For rows, words 1 and 3 are the two rows,
    // 2 the column and 0 the setting; for columns, words 0 and 2 are the two columns, 3 the row
    // and 1 the setting.
    if (mode == kSplitRows) {
        setRow(0, m_splitSizes[1]);
        setRow(1, m_splitSizes[3]);
        setColumn(0, m_splitSizes[2]);
        m_pSplitter->SetSetting(m_splitSizes[0]);
    } else {
        setRow(0, m_splitSizes[3]);
        setColumn(0, m_splitSizes[0]);
        setColumn(1, m_splitSizes[2]);
        m_pSplitter->SetSetting(m_splitSizes[1]);
    }
    return TRUE;
}

// Splits an empty, unsplit page into two equal panes that can be split again. If the splitter or a
// pane cannot be made, the previous mode is restored and the splitter removed.
BOOL CViewCutPage::SplitView(int mode)
{
    if (HasSplitter() || !IsEmptyPage() || mode == kSplitNone)
        return FALSE;
    ClearViewFlags(64, false);
    const int previous = m_splitMode;
    if (mode != kSplitRows && mode != kSplitColumns) {
        m_splitMode = previous;
        DestroySplitter();
        return FALSE;
    }
    m_splitMode = mode;
    if (!CreateSplitter(mode)) {
        m_splitMode = previous;
        return FALSE;
    }
    m_pPane1 = CreatePane(0, 0, RUNTIME_CLASS(CKxSplitViewBase));
    if (m_pPane1)
        m_pPane1->OnInitialUpdate();
    m_pPane2 = mode == kSplitRows ? CreatePane(1, 0, RUNTIME_CLASS(CKxSplitViewBase))
                                  : CreatePane(0, 1, RUNTIME_CLASS(CKxSplitViewBase));
    if (!m_pPane1 || !m_pPane2) {
        m_pPane1 = m_pPane2 = nullptr;
        m_splitMode = previous;
        DestroySplitter();
        return FALSE;
    }
    m_pPane2->OnInitialUpdate();
    CRect area;
    GetClientArea(&area);
    LPtoDPRect(&area);
    const int rows = m_pSplitter->GetRowCount();
    const int cols = m_pSplitter->GetColumnCount();
    // Whole-number division shares out the area, so 801 units over two columns give 400 each and
    // the odd one is left over in these sizes.
    for (int row = 0; row < rows; ++row)
        m_pSplitter->SetRowInfo(row, area.Height() / rows, 0);
    for (int col = 0; col < cols; ++col)
        m_pSplitter->SetColumnInfo(col, area.Width() / cols, 0);
    m_pSplitter->MoveWindow(&area);
    m_pSplitter->RecalcLayout();
    m_pPane1->MoveMainObject(CRect(), 0);
    m_pPane2->MoveMainObject(CRect(), 0);
    // Must come after both panes exist, because it walks the pane pointers to number the views and
    // register them with the frame.
    RebuildViewList();
    return TRUE;
}

// Splits the split view found by FindParentSplitView, which can be this view itself. In that case
// the result is this view or null; otherwise it is the first pane for 0 and the second for any
// other value, and focus moves to that pane.
CViewCutPage* CViewCutPage::SplitIntoColumns(int which)
{
    CKxSplitViewBase* split = FindParentSplitView();
    if (!split || !dynamic_cast<CKxSplitViewBase*>(OutermostCutPage()))
        return nullptr;
    // For the zoom command nothing is split. The loop climbs to the top and sends each splitter on
    // the way the handle of its own child on that path, so with nested splits every level enlarges
    // the branch holding this view.
    if (which == static_cast<int>(kUnitZoomCommand)) {
        CWnd* below = split;
        for (CWnd* parent = split->GetParent(); parent; below = parent, parent = parent->GetParent())
            if (auto* splitter = dynamic_cast<ST_SplitterWnd*>(parent))
                splitter->SendMessage(WM_COMMAND, kUnitZoomCommand, static_cast<LPARAM>(below->GetSafeHwnd().id));
        return nullptr;
    }
    const BOOL done = split->SplitView(kSplitColumns);
    if (split == this)
        return done ? this : nullptr;
    // The pane is looked up whatever SplitView returned, so a view that was already split yields
    // its existing pane.
    CViewCutPage* pane = which == 0 ? split->GetPane1() : split->GetPane2();
    if (pane && pane != split && dynamic_cast<CKxSplitViewBase*>(pane))
        if (CPageFrame* frame = GetParentChildFrame())
            frame->SetFocusView(pane);
    return pane;
}

// Works as SplitIntoColumns does, but has no zoom command: any value other than 0 selects the
// second pane.
CViewCutPage* CViewCutPage::SplitIntoRows(int which)
{
    CKxSplitViewBase* split = FindParentSplitView();
    if (!split || !dynamic_cast<CKxSplitViewBase*>(OutermostCutPage()))
        return nullptr;
    const BOOL done = split->SplitView(kSplitRows);
    if (split == this)
        return done ? this : nullptr;
    CViewCutPage* pane = which == 0 ? split->GetPane1() : split->GetPane2();
    if (pane && pane != split && dynamic_cast<CKxSplitViewBase*>(pane))
        if (CPageFrame* frame = GetParentChildFrame())
            frame->SetFocusView(pane);
    return pane;
}

// Run before panes are destroyed, so that neither the frame's active view nor its view list still
// points at one of them.
void CViewCutPage::ForgetPageViews()
{
    SetCurrentCutPage(nullptr);
    if (CPageFrame* frame = GetParentChildFrame()) {
        frame->SetActiveViewPointer(nullptr);
        frame->ClearPageViews();
    }
}

// The order matters: the frame forgets the views, the splitter destroys them, the pointers are
// cleared, and only then is the list rebuilt. Rebuilding earlier would walk destroyed panes.
void CViewCutPage::Unsplit()
{
    ForgetPageViews();
    DestroySplitter();
    m_splitMode = kSplitNone;
    m_pPane1 = m_pPane2 = nullptr;
    RebuildViewList();
}

LRESULT CViewCutPage::OnUnsplitMessage(WPARAM, LPARAM)
{
    Unsplit();
    return 0;
}

void CViewCutPage::ClosePane()
{
    CKxSplitViewBase* closing = FindParentSplitView();
    if (!closing)
        return;
    CWnd* splitter = closing->GetParent();
    // A pane's parent is the splitter and the splitter's parent is the view that was split. Both
    // of that view's panes must be split views, or nothing is closed.
    auto* holder = splitter ? dynamic_cast<CViewCutPage*>(splitter->GetParent()) : nullptr;
    if (!holder || !dynamic_cast<CKxSplitViewBase*>(holder->GetPane1()) ||
        !dynamic_cast<CKxSplitViewBase*>(holder->GetPane2()))
        return;
    CViewCutPage* keep = holder->GetPane1() == closing ? holder->GetPane2() : holder->GetPane1();
    // Fetched before the removal because this view may belong to the pane being destroyed. After
    // RemoveSplitKeep returns, only local variables are used.
    CPageFrame* frame = GetParentChildFrame();
    if (!RemoveSplitKeep(holder, keep))
        return;
    CViewCutPage* outer = nullptr;
    if (frame) {
        if (auto* current = dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()))
            outer = dynamic_cast<CViewCutPage*>(current->GetCutPage());
        // The main view is the second way to find the cut page, used when the current page does
        // not lead to one.
        if (!outer)
            if (auto* main = dynamic_cast<CViewCutPage*>(frame->GetMainView()))
                outer = dynamic_cast<CViewCutPage*>(main->GetCutPage());
    }
    if (outer)
        outer->RebuildViewList();
}

// Changes only the pointer, not the splitter; RemoveSplitKeep calls ReplacePane on the splitter as
// well to keep the two in agreement. FALSE means the old view was neither pane.
BOOL CViewCutPage::ReplacePaneRef(CViewCutPage* oldView, CViewCutPage* newView)
{
    if (m_pPane1 == oldView) {
        m_pPane1 = newView;
        return TRUE;
    }
    if (m_pPane2 == oldView) {
        m_pPane2 = newView;
        return TRUE;
    }
    return FALSE;
}

// Puts the kept pane in the place of the split view, then destroys that view with its splitter and
// the other pane. The place is either a pane of an outer splitter or the frame itself; with any
// other parent it returns FALSE and changes nothing.
BOOL CViewCutPage::RemoveSplitKeep(CViewCutPage* split, CViewCutPage* keep)
{
    if (!split || !keep || !dynamic_cast<CKxSplitViewBase*>(OutermostCutPage()))
        return FALSE;
    CPageFrame* frame = split->GetParentChildFrame();
    CWnd* place = split->GetParent();
    auto* splitter = dynamic_cast<CKxSplitterWnd*>(place);
    if (splitter) {
        if (auto* owner = dynamic_cast<CViewCutPage*>(splitter->GetParent()))
            owner->ReplacePaneRef(split, keep);
        splitter->ReplacePane(split, keep);
    } else if (frame && place == frame) {
        // The kept pane takes over the split view's child id. The old holder is set to 0 first, so
        // the frame never has two children with the same id.
        const int id = split->GetDlgCtrlID();
        split->SetDlgCtrlID(0);
        keep->SetParent(frame);
        keep->SetDlgCtrlID(id);
        frame->SetMainView(keep, TRUE);
    } else {
        return FALSE;
    }
    SetCurrentCutPage(nullptr);
    if (frame) {
        frame->SetActiveViewPointer(nullptr);
        frame->ClearPageViews();
    }
    // The kept pane now stands outside the split view's splitter, so
    // destroying the splitter takes only the closed pane with it.
    split->DestroySplitter();
    // The pointers are cleared before the list is rebuilt, as one of them names the destroyed pane
    // and the other a pane that now belongs elsewhere.
    split->m_splitMode = kSplitNone;
    split->m_pPane1 = split->m_pPane2 = nullptr;
    if (auto* outer = dynamic_cast<CViewCutPage*>(keep->GetCutPage()))
        outer->RebuildViewList();
    split->DestroyWindow();
    // The kept pane still has its old size. An outer splitter lays it out again; directly in the
    // frame it is stretched over the client area.
    if (splitter) {
        splitter->RecalcLayout();
        splitter->Invalidate();
    } else if (frame) {
        frame->RecalcLayout();
        CRect client;
        frame->GetClientRect(&client);
        keep->MoveWindow(&client);
        keep->Invalidate();
    }
    return TRUE;
}

// Numbers the panes of the whole page and replaces the frame's view list with them. An unsplit
// page that is not this view is listed itself, and its content view is activated.
void CViewCutPage::RebuildViewList()
{
    CPageFrame* frame = GetParentChildFrame();
    auto* root = dynamic_cast<CViewCutPage*>(GetCutPage());
    std::vector<CWnd*> views;
    if (root && root != this && !root->m_pPane1 && !root->m_pPane2)
        views.push_back(root);
    // CollectPanes counts up before it assigns, so the first pane gets number 2.
    int counter = 1;
    if (root)
        CollectPanes(root, views, true, counter);
    if (frame) {
        frame->ClearPageViews();
        for (CWnd* view : views)
            frame->AddPageView(view);
        if (root && !root->m_pPane1 && !root->m_pPane2)
            if (CViewCutPage* content = root->GetContentView())
                frame->ActivateView(content, TRUE);
    }
}

// Visits each pane before its own panes. If a page is split into A and B, and A into A1 and A2,
// the numbers are A 2, A1 3, A2 4 and B 5. With add off, the same walk takes the panes out of the
// list and leaves the numbers alone.
void CViewCutPage::CollectPanes(CViewCutPage* view, std::vector<CWnd*>& views, bool add, int& counter)
{
    for (CViewCutPage* pane : {view->m_pPane1, view->m_pPane2}) {
        if (!pane)
            continue;
        if (add) {
            ++counter;
            pane->SetAnalysisUnit(counter);
            views.push_back(pane);
        } else {
            views.erase(std::remove(views.begin(), views.end(), pane), views.end());
        }
        CollectPanes(pane, views, add, counter);
    }
}

BOOL CViewCutPage::MaximizePane(CWnd* pane, int flag)
{
    if (!HasSplitter())
        return FALSE;
    CRect area;
    GetClientArea(&area);
    int row = 0;
    int col = 0;
    m_pSplitter->IsChildPane(pane, &row, &col);
    const bool rows = m_splitMode == kSplitRows;
    const int full = rows ? area.Height() : area.Width();
    const int own = rows ? row : col;
    for (int line = 0; line < 2; ++line) {
        const bool isOwn = line == own;
        // With flag 1 the given pane's line gets the full size and the other 0; with any other
        // flag it is the reverse, so the given pane is the one that collapses.
        const int size = (isOwn == (flag == 1)) ? full : 0;
        if (rows)
            m_pSplitter->SetRowInfo(line, size, 0);
        else
            m_pSplitter->SetColumnInfo(line, size, 0);
    }
    m_pSplitter->RecalcLayout();
    return TRUE;
}

// Recognises the zero size that MaximizePane gives to a hidden line. A view whose parent is not a
// splitter is never collapsed. The minimum sizes are read only because the calls return them.
BOOL CViewCutPage::IsCollapsedPane()
{
    if (auto* splitter = dynamic_cast<CKxSplitterWnd*>(GetParent())) {
        int row = 0;
        int col = 0;
        if (!splitter->IsChildPane(this, &row, &col))
            return FALSE;
        int width = 0;
        int height = 0;
        int minimum = 0;
        splitter->GetColumnInfo(col, width, minimum);
        splitter->GetRowInfo(row, height, minimum);
        return width <= 0 || height <= 0;
    }
    return FALSE;
}

// Builds the chart grid inside the given view, which need not be this one. The cells are not
// stored in the pane pointers, so CollectPanes does not number them.
BOOL CViewCutPage::LayoutMultiChart(CViewCutPage* view, CRuntimeClass* cellClass, int command, const PageItem* item,
                                    const std::vector<StockCodeInfo*>* codes)
{
    if (!view || !cellClass)
        return FALSE;
    CPublicData* data = GetPublicData();
    OptionItem* option = data ? data->FindOptionItem(kMultiChartOption) : nullptr;
    // A missing option passes empty text, which for command 30066 means a 2 x 2 grid. The check
    // for zero rows comes before any change, so an unknown command leaves the current layout
    // standing.
    const MultiChartGrid grid = MultiChartGridFor(command, option ? option->m_text : std::string());
    if (grid.rows == 0)
        return FALSE;
    // The old panes are about to be destroyed, so the frame must first drop its active view, which
    // may be one of them.
    if (CPageFrame* frame = view->GetParentChildFrame())
        frame->SetActiveViewPointer(nullptr);
    view->PrepareMultiLayout();
    view->SetMultiMode(grid.cellKind);
    view->DestroySplitter();
    view->m_pSplitter = new ST_SplitterWnd(0, FALSE);
    if (!view->m_pSplitter->CreateStatic(view, grid.rows, grid.cols, WS_CHILD | WS_VISIBLE, kSplitterPaneId)) {
        view->DestroySplitter();
        return FALSE;
    }
    if (view->TestLinkOption(1024))
        view->m_pSplitter->SetBorderStyle(4, SplitColour(kGridBorderColour), RGB(255, 255, 255));
    else
        view->m_pSplitter->SetBorderStyle(3, SplitColour(kSplitBorderColour), 0);
    CRect client;
    view->GetClientRect(&client);
    for (int row = 0; row < grid.rows; ++row)
        view->m_pSplitter->SetRowInfo(row, client.Height() / grid.rows, 0);
    for (int col = 0; col < grid.cols; ++col)
        view->m_pSplitter->SetColumnInfo(col, client.Width() / grid.cols, 0);
    for (int row = 0; row < grid.rows; ++row)
        for (int col = 0; col < grid.cols; ++col) {
            CViewCutPage* cell = view->CreatePane(row, col, cellClass);
            // A cell that could not be created is skipped and the layout goes on. With this link
            // option the cells are created but get neither the mode nor the initial update here.
            if (!cell || view->TestLinkOption(256))
                continue;
            cell->SetMultiMode(grid.cellKind);
            cell->OnInitialUpdate();
        }
    view->m_pSplitter->MoveWindow(&client);
    view->m_pSplitter->RecalcLayout();
    // Runs last because the cells have to exist and have their places before the command, item and
    // codes are applied to them.
    view->ApplyMultiLayout(command, item, codes);
    return TRUE;
}
