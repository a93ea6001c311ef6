/*
 * Keeps one shown cut, m_current, and passes input, data and requests on to it. The lower cut and
 * the index cuts are made on demand and owned by m_subCuts; m_current, the typed pointers and
 * m_dataChildren hold plain pointers to the same objects, so they must be emptied whenever the
 * cuts are destroyed. SetPanelType and SelectTableKind detach the old cut, choose another and
 * attach it, while RestorePanel only chooses and leaves attaching to its caller. There may be no
 * shown cut at all, so the forwarding methods test for it and answer with a neutral value.
 */
#include "CutRMainManager.h"

#include "CutRIndex.h"

#include <KxView.h>

#include <kxplat/Archive.h>

namespace cutrmainmanager {

// Both bounds are inclusive. Inside them 40009, 40011 and the run 40035 to 40038 are left out, so
// the last test turns 40035 away and lets 40034 and 40039 through.
bool IsTableKindOfLowerCut(int kind)
{
    if (kind < kKindBasicOnly || kind > kKindHeaderWhole)
        return false;
    return kind != 40009 && kind != 40011 && (kind < 40035 || kind > 40038);
}

// The type a page passes when the panel's own security is to decide.
constexpr int kPanelTypeOfSecurity = -1;

}  // namespace cutrmainmanager

// Shares no type with CutOfType, which handles 5, 6, 7 and 9; SetPanelType relies on asking this
// first.
bool IsLowerPanelType(int type)
{
    return type == 3 || type == 4 || type == 15 || type == 17;
}

IMPLEMENT_SERIAL(CCutRMainManager, CCutBase, 0)

// Defined beside the class's registration, which a call therefore links in.
void RegisterRightPanelManager() {}

// Used when the class is created by name or from a page file. It makes no cuts, so every
// forwarding method gives its neutral answer until Serialize or another call chooses one.
CCutRMainManager::CCutRMainManager() : CCutBase(CRect()) {}

CCutRMainManager::CCutRMainManager(int panelType, const StockCodeInfo* stock, CKxView* view)
    : CCutBase(CRect()), m_panelType(panelType)
{
    // View and stock come before RestorePanel, because the cuts it makes are constructed with
    // m_pView and, for the index cuts, with m_stock.
    SetView(view);
    SetStock(stock);
    RestorePanel(stock);
}

CCutRMainManager::~CCutRMainManager()
{
    // The base would delete the listed cuts, which the own list owns.
    CCutRMainManager::DeleteContents();
}

// Drops the plain pointers first, so nothing called while a cut is torn down can reach it through
// this object. Running it twice does no harm to the own list: the destructor calls it again after
// an earlier call and finds the list empty.
void CCutRMainManager::DeleteContents()
{
    m_dataChildren.clear();
    m_layoutChildren.clear();
    m_current = nullptr;
    m_lower = nullptr;
    m_indexTrend = nullptr;
    m_indexDetail = nullptr;
    m_indexDetailMul = nullptr;
    while (!m_subCuts.empty()) {
        // Each cut leaves the list before its contents are deleted, newest first, and is destroyed
        // at the end of the pass.
        std::unique_ptr<CCutBase> last = std::move(m_subCuts.back());
        m_subCuts.pop_back();
        last->DeleteContents();
    }
    CCutBase::DeleteContents();
}

// ---------------------------------------------------------------- sub-cuts
CCutRBottom* CCutRMainManager::EnsureLowerCut(const StockCodeInfo* stock)
{
    // The stock argument counts only when the cut is made; an existing cut is returned as it is.
    if (m_lower)
        return m_lower;
    auto lower = std::make_unique<CCutRBottom>(CRect(), stock, m_pView);
    // The plain pointer is taken before the move into m_subCuts, which leaves the local one null.
    m_lower = lower.get();
    m_dataChildren.push_back(m_lower);
    m_lower->SetView(m_pView);
    m_subCuts.push_back(std::move(lower));
    return m_lower;
}

// The slot is a reference to one of the typed member pointers: it decides the class to make, tells
// whether the cut exists and receives the new one. The cut starts from the manager's own m_stock.
template <class T>
T* CCutRMainManager::EnsureIndexCut(T*& slot)
{
    if (slot)
        return slot;
    auto cut = std::make_unique<T>(CRect(), m_stock.get(), m_pView);
    slot = cut.get();
    m_dataChildren.push_back(slot);
    slot->SetView(m_pView);
    m_subCuts.push_back(std::move(cut));
    return slot;
}

// Type 5 normally gives the trend cut; with linkedSwap in a linked view it falls through to the
// detail cut of type 6, while m_panelType stays 5. Types 7 and 9 share one cut, and other types,
// the lower ones included, give null.
CCutBase* CCutRMainManager::CutOfType(int type, bool linkedSwap)
{
    switch (type) {
    case 5:
        if (!linkedSwap || !m_pView || !m_pView->TestLinkOption(kViewLinked))
            return EnsureIndexCut(m_indexTrend);
        [[fallthrough]];
    case 6:
        return EnsureIndexCut(m_indexDetail);
    case 7:
    case 9:
        return EnsureIndexCut(m_indexDetailMul);
    default:
        return nullptr;
    }
}

// Leaves m_current pointing at the detached cut, so it must run before a caller puts another cut
// there.
void CCutRMainManager::DetachCurrent()
{
    if (!m_current || !m_pView)
        return;
    m_current->DetachChildren(nullptr, FALSE);
    m_pView->ClearObjectLists();
}

void CCutRMainManager::AttachCurrent()
{
    if (!m_current)
        return;
    if (m_pView)
        m_current->Attach(m_pView, FALSE);
    // An empty rectangle means that the panel has no area yet; the cut is then attached without a
    // position and gets one from Layout.
    if (!m_rect.IsRectEmpty())
        m_current->MoveTo(&m_rect, m_pView);
}

// ---------------------------------------------------------------- panel type
int CCutRMainManager::SetPanelType(int type)
{
    // Must come before the choice below, since it works on the cut that m_current still names.
    DetachCurrent();
    m_panelType = type;
    if (type == cutrmainmanager::kPanelTypeOfSecurity) {
        // Left to the panel: the part its security asks for, shown again.
        RestorePanel(m_stock.get());
        if (!m_current)
            return 0;
    } else if (IsLowerPanelType(type)) {
        m_current = EnsureLowerCut(m_stock.get());
        // One lower cut serves all four lower types, so it has to be told which one is wanted.
        m_lower->SetPanelType(type);
    } else if (CCutBase* cut = CutOfType(type, true)) {
        m_current = cut;
    } else {
        return 0;
    }
    // Reads m_panelType rather than the argument, because RestorePanel may have changed it: -1
    // with a security that is no index has become 3 by now.
    if (m_pView)
        m_pView->RelayoutObjects(IsLowerPanelType(m_panelType));
    AttachCurrent();
    return 0;
}

int CCutRMainManager::SelectTableKind(int kind)
{
    // In an unlinked view a shown cut is kept whatever the kind. Otherwise the kind decides, and
    // one that the lower cut lacks leaves no cut shown. The panel type is not touched.
    if (!m_current || (m_pView && m_pView->TestLinkOption(kViewLinked))) {
        DetachCurrent();
        m_current = cutrmainmanager::IsTableKindOfLowerCut(kind) ? EnsureLowerCut(m_stock.get()) : nullptr;
        AttachCurrent();
    }
    if (m_current && m_current == m_lower && m_current->IsKindOf(RUNTIME_CLASS(CCutRBottom)))
        return m_lower->SelectKind(kind);
    return 0;
}

void CCutRMainManager::RestorePanel(const StockCodeInfo* stock)
{
    // Made for every panel type, so GetLowerKind and GetKindTable have a lower cut to ask even
    // while an index cut is shown.
    EnsureLowerCut(stock);
    // A security that is no index cannot keep an index panel: type 5 becomes 3, whereas 15 stays.
    // Without a stock the type is left alone.
    if (stock && !MarketType::IsIndexType(stock->code.marketType) && !IsLowerPanelType(m_panelType))
        m_panelType = 3;
    if (IsLowerPanelType(m_panelType)) {
        m_current = m_lower;
        m_lower->SetPanelType(m_panelType);
        return;
    }
    m_current = CutOfType(m_panelType, false);
}

int CCutRMainManager::GetLowerKind() const
{
    return m_lower ? m_lower->GetKind() : -1;
}

CKxBase* CCutRMainManager::GetKindTable(int kind)
{
    return m_lower ? m_lower->GetKindTable(kind) : nullptr;
}

int CCutRMainManager::CompareStock(const StockCodeInfo* stock)
{
    // The answer 0 also covers having nothing to compare: no shown cut, a cut without a stock or a
    // null argument.
    const StockCodeInfo* shown = m_current ? m_current->GetStock() : nullptr;
    if (!shown || !stock)
        return 0;
    return shown->code.CompareWith(*stock);
}

// ---------------------------------------------------------------- page files and layout
void CCutRMainManager::Serialize(CArchive& ar)
{
    // Reading must follow the order of writing: base part, then the type as a fixed 32-bit value.
    // No state of the single cuts is written here, and RestorePanel may replace the type just
    // read.
    CCutBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_panelType);
        return;
    }
    int32_t type = 0;
    ar >> type;
    m_panelType = type;
    RestorePanel(m_stock.get());
}

BOOL CCutRMainManager::Layout(RECT* rect, CKxView* view, int)
{
    if (m_current && rect)
        m_current->MoveTo(rect, view);
    // The redraw covers the manager's own m_rect, not the rectangle passed in.
    m_invalidRect = m_rect;
    if (view)
        view->RedrawObject(this);
    return TRUE;
}

int CCutRMainManager::Attach(CKxView* view, BOOL)
{
    // Only the shown cut is attached; the manager does not register itself, and the flag is
    // ignored.
    if (m_current)
        m_current->Attach(view, FALSE);
    return 1;
}

// ---------------------------------------------------------------- forwarding
PacketBuffer CCutRMainManager::MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                                           LengthArray* lengths)
{
    if (m_current)
        return m_current->MakeRequest(serial, length, type, extra, packets, lengths);
    // The length is zeroed along with the null result, so a caller that looks only at the length
    // also sees that there is no request.
    if (length)
        *length = 0;
    return nullptr;
}

StockCodeInfo* CCutRMainManager::GetStock()
{
    // Answers with the shown cut's stock, which is null without a cut; code in this class that
    // needs the manager's own stock reads m_stock instead.
    return m_current ? m_current->GetStock() : nullptr;
}

void CCutRMainManager::ChangeStock(const StockCodeInfo* stock, const StockCodeInfo* second)
{
    // Cuts made later for another panel type start from the shown security.
    if (stock)
        SetStock(stock);
    if (m_current)
        m_current->ChangeStock(stock, second);
}

BOOL CCutRMainManager::OnLButtonDown(UINT flags, int x, int y, LPARAM extra)
{
    return m_current ? m_current->OnLButtonDown(flags, x, y, extra) : FALSE;
}

BOOL CCutRMainManager::OnLButtonUp(UINT flags, int x, int y, LPARAM extra)
{
    return m_current ? m_current->OnLButtonUp(flags, x, y, extra) : FALSE;
}

int CCutRMainManager::OnMouseMove(UINT flags, int x, int y, LPARAM extra)
{
    return m_current ? m_current->OnMouseMove(flags, x, y, extra) : 0;
}

int CCutRMainManager::OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra)
{
    return m_current ? m_current->OnLButtonDblClk(flags, x, y, extra) : 0;
}

int CCutRMainManager::OnRButtonUp(UINT flags, int x, int y, CKxView* view, LPARAM extra)
{
    return m_current ? m_current->OnRButtonUp(flags, x, y, view, extra) : 0;
}

int CCutRMainManager::OnKeyInput(UINT key, UINT repeat, UINT flags)
{
    return m_current ? m_current->OnKeyInput(key, repeat, flags) : 0;
}

void* CCutRMainManager::GetSeriesData()
{
    return m_current ? m_current->GetSeriesData() : nullptr;
}

void CCutRMainManager::OnViewMessage(CKxView* view, UINT message, LPARAM value)
{
    if (m_current)
        m_current->OnViewMessage(view, message, value);
}

int CCutRMainManager::GetContextMenuId(int x, int y, LPARAM extra)
{
    // Without a cut the answer is -1, not the 0 used by the neighbouring methods.
    return m_current ? m_current->GetContextMenuId(x, y, extra) : -1;
}

int CCutRMainManager::OnCommand(UINT id, LPARAM value)
{
    return m_current ? m_current->OnCommand(id, value) : 0;
}

int CCutRMainManager::OnMouseWheel(UINT flags, short delta, int x, int y)
{
    return m_current ? m_current->OnMouseWheel(flags, delta, x, y) : 0;
}

void CCutRMainManager::SetLinked(CKxBase* object)
{
    if (m_current)
        m_current->SetLinked(object);
}

void CCutRMainManager::OnCommData(const CommNotify* notify, CKxView* view)
{
    if (m_current)
        m_current->OnCommData(notify, view);
}

BOOL CCutRMainManager::OnSetCursor(UINT flags, int x, int y)
{
    // The cut's result is dropped, so the caller gets FALSE in every case.
    if (m_current)
        m_current->OnSetCursor(flags, x, y);
    return FALSE;
}

std::string CCutRMainManager::GetNameAt(int x, int y)
{
    // The cast gives null both for no cut and for a cut without the name interface; either way the
    // manager's own name is used.
    if (auto* named = dynamic_cast<IPanelNameQuery*>(m_current))
        return named->GetNameAt(x, y);
    return GetName();
}
