/*
 * Decides which chart region the view shows for a page item, and keeps track of who owns it.
 * ShowStockPage finds the security and adjusts the page type, ShowRegionForType stores the page
 * item and chooses a region or another kind of page, and GetCutOfKind reuses a cut or has a
 * registered factory make one before AdoptRegion makes it the main object. Ownership lies in
 * m_records alone; the object lists, the cut slots and m_mainObject are plain pointers that must
 * be cleared before an object is deleted. A factory has to be set before the first page of its
 * kind is shown, and asking for the page's data is a separate step, RequestAll.
 */
#include "KxView.h"
#include "CutKinds.h"

#include "ChartServices.h"
#include "CutBase.h"
#include "KxDrawObj.h"
#include "RequestBatch.h"

#include <InfoHelpers.h>
#include <MainDataManager.h>
#include <PublicData.h>
#include <StockManager.h>
#include <TextTools.h>

#include <kxplat/Archive.h>
#include <kxplat/Window.h>

#include <algorithm>
#include <cstring>

namespace kxview {

// Shared by all views and filled by SetCutFactory. An entry starts as null, and GetCutOfKind
// returns 0 for a kind that has neither a cut nor a factory.
std::array<CutFactory, kCutKindCount> g_cutFactories{};

constexpr int kBackgroundColorId = 4;
// SetPeriod puts this in place of the whole high word, whereas kUnlinkedModeBits is merged into
// the high word's old low byte.
constexpr uint32_t kLinkedModeWord = 1;
constexpr uint32_t kUnlinkedModeBits = 3;
constexpr int32_t kCodeListItemValue = 256;
constexpr uint16_t kInfoIndexRequest = 0x0502;

// The information-index key of "infopath.ini" by information kind.
struct InfoKey {
    int kind;
    const char* format;
};
// MakeInfoRequest looks a kind up here and adds no packet for a kind that is not listed.
constexpr InfoKey kInfoKeys[] = {
    {105, "%s盘后资讯路径"},
    {96, "%s分时资讯路径"},
    {80, "%sF10资讯路径"},
    {130, "%s报表资讯路径"},
};

// NextPeriod and PrevPeriod: {from, to}; anything else goes to the day.
constexpr int kNextPeriods[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {6, 7}, {7, 8}, {8, 9}, {9, 1}};
// Code 7 has no backward entry and code 5 no forward one, so both of those steps end at kPeriodDay
// through the fallback in StepPeriod.
constexpr int kPrevPeriods[][2] = {{1, 9}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {8, 7}, {9, 8}};

template <size_t N>
int StepPeriod(const int (&table)[N][2], int code)
{
    for (const auto& step : table)
        if (step[0] == code)
            return step[1];
    return kPeriodDay;
}

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool IsOneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool IsIndexStock(const StockCodeInfo* stock)
{
    // A null stock counts as not an index, so a caller that gets true may dereference the stock
    // without another check.
    return stock && IsMarketKind0OrE(stock->code.marketType);
}

// Page types that show without a security.
bool NeedsNoSecurity(int type)
{
    // ShowStockPage skips the security lookup for these types, so their pages are shown with a
    // null stock.
    return InRange(type, 97, 104) || InRange(type, 130, 153) || IsOneOf(type, {80, 114, 256, 272});
}

bool IsMinuteType(int type)
{
    return IsOneOf(type, {96, 113, 115});
}

// The region a page type shows, with its page kind.
struct PageRegion {
    int kind;
    CutKind cut;
    // When set, showing the page drops the code list, after which StepCode moves through the
    // neighbours in the market instead of a list.
    bool freesCodeList;
};

// Maps a page type to its page kind and cut, leaving out untouched when it returns false. Kind and
// cut are not one to one: types 24, 33 and 34 share a page kind but use three cuts, while 36 and
// 105 have different kinds and share kCutTechAnalysis.
bool RegionOfType(int type, PageRegion& out)
{
    if (IsOneOf(type, {18, 27}))
        out = {kPageKindMajorIndexTrend, kCutMajorIndexTrend, false};
    else if (InRange(type, 21, 23) || InRange(type, 30, 32))
        out = {kPageKindIndexADLBBI, kCutIndexADLBBI, false};
    else if (type == 24)
        out = {kPageKindMulIndex, kCutMulIndexFirst, false};
    else if (type == 33)
        out = {kPageKindMulIndex, kCutMulIndexSecond, false};
    else if (type == 34)
        out = {kPageKindMulIndex, kCutSHSZIndex, false};
    else if (type == 36)
        out = {kPageKindIndexKLine, kCutTechAnalysis, true};
    else if (IsOneOf(type, {16, 17, 19, 20, 25, 26, 28, 29, 40}))
        out = {kPageKindIndexTrend, kCutMajorIndexTrend, false};
    else if (IsMinuteType(type))
        out = {kPageKindStockTrend, kCutStockTrend, true};
    else if (type == 105)
        out = {kPageKindKLine, kCutTechAnalysis, true};
    else if (type == 114)
        out = {kPageKindStarField, kCutStarField, false};
    else if (type == 116)
        out = {kPageKindGann, kCutGann, false};
    else
        return false;
    return true;
}

bool IsReportType(int type)
{
    // Type 100 is left out on purpose of the ranges: it needs no security, but ShowRegionForType
    // passes it to ShowEmbeddedPage.
    return InRange(type, 97, 99) || InRange(type, 101, 104) || IsOneOf(type, {130, 131, 132, 144, 153}) ||
           InRange(type, 134, 137);
}

}  // namespace kxview

// A null kind is allowed, for callers that only want to know whether the type has a region.
bool CutKindOfPageType(int pageType, CutKind* kind)
{
    kxview::PageRegion region{};
    if (!kxview::RegionOfType(pageType, region))
        return false;
    if (kind)
        *kind = region.cut;
    return true;
}

void SetCutFactory(CutKind kind, CutFactory factory)
{
    // The kind is used as an array index, so one outside the table is ignored here and gives null
    // in GetCutFactory.
    if (kind >= 0 && kind < kCutKindCount)
        kxview::g_cutFactories[size_t(kind)] = factory;
}

CutFactory GetCutFactory(CutKind kind)
{
    return kind >= 0 && kind < kCutKindCount ? kxview::g_cutFactories[size_t(kind)] : nullptr;
}

CKxView::CKxView()
{
    ResetState();
}

CKxView::~CKxView()
{
    RemoveAllObjects();
}

// Deletes the owned objects and then empties every list at once, so nothing is unregistered object
// by object as in DeleteRecordObject. Objects whose record is not owned are only forgotten.
void CKxView::RemoveAllObjects()
{
    for (auto& record : m_records)
        if (record->owned && record->object) {
            record->object->DeleteContents();
            delete record->object;
        }
    m_records.clear();
    m_objects.clear();
    m_secondObjects.clear();
    m_putAwayObjects.clear();
    FreeCodeList();
    ResetState();
}

// Only forgets pointers and frees no chart object, so owned objects must be deleted first, as
// RemoveAllObjects does. The page item is not reset.
void CKxView::ResetState()
{
    m_viewFlags = kViewDefaultFlags;
    m_pageSubMode = 0;
    m_pageKind = 0;
    m_borrowedRecords = nullptr;
    m_cuts = {};
    m_rightPanel = nullptr;
    m_mainObject = nullptr;
    m_codeList.reset();
    m_codeIndex = -1;
    m_viewRect.SetRectEmpty();
    m_dataManager = nullptr;
    m_linkedPanel = 1;
}

// ---------------------------------------------------------------- page item and periods
void CKxView::SetPageItem(const PageItem* item)
{
    if (item)
        std::memcpy(&m_pageItem, item, sizeof m_pageItem);
}

void CKxView::SetPageType(int32_t kind)
{
    // The code follows the type only when the type has an index of its own; otherwise the previous
    // code stays.
    m_pageItem.value0 = kind;
    if (const StockCodeInfo* index = GetIndexStock(kind))
        m_pageItem.code = index->code;
}

PageItem CKxView::GetCurrentCode()
{
    // With no main object both the key and the item are null, which matches no record, so a record
    // found here means m_mainObject can be dereferenced.
    if (ObjectRecord* record = FindObjectRecord(&m_records, m_mainObject, nullptr)) {
        PageItem item = record->item;
        const StockCodeInfo* stock = m_mainObject->GetStock();
        // The record's item keeps its own code when the object shows an index; any other security
        // replaces it with the one now shown.
        if (stock && !kxview::IsIndexStock(stock))
            item.code = stock->code;
        return item;
    }
    PageItem item = m_pageItem;
    if (const StockCodeInfo* stock = GetStock())
        item.code = stock->code;
    return item;
}

// Packs the period into the low word of value1 and the mode into the high word. With value1
// 0x00120005 and code 7, an unlinked view keeps 0x12, adds the bits of 3 and stores 0x00130007; a
// linked view stores 0x00010007.
void CKxView::SetPeriod(int code)
{
    const uint32_t oldHigh = uint32_t(m_pageItem.value1) >> 16;
    const uint32_t high = IsLinked() ? kxview::kLinkedModeWord : ((oldHigh & 0xFF) | kxview::kUnlinkedModeBits);
    m_pageItem.value1 = int32_t((high << 16) | (uint32_t(code) & 0xFFFF));
}

int CKxView::GetPeriod() const
{
    return int(m_pageItem.value1 & 0xFFFF);
}

// A code of -1 stands for the current period. The result is only returned; SetPeriod has to be
// called to apply it.
int CKxView::NextPeriod(int code)
{
    return kxview::StepPeriod(kxview::kNextPeriods, code == -1 ? GetPeriod() : code);
}

int CKxView::PrevPeriod(int code)
{
    return kxview::StepPeriod(kxview::kPrevPeriods, code == -1 ? GetPeriod() : code);
}

void CKxView::GetClientArea(RECT* out)
{
    if (out)
        *out = m_viewRect;
}

void CKxView::SetScrollSizes(int width, int height, int mode)
{
    // Only mode 1 passes the size on to the drawable objects; any other mode is ignored.
    if (mode != 1)
        return;
    SIZE size{width, height};
    for (CKxBase* object : m_objects)
        if (auto* drawable = dynamic_cast<CKxDrawObj*>(object))
            drawable->SetSize(&size, this);
}

// Does nothing here; SetViewFlags, ClearViewFlags and SetViewRect ask for their redraw through it,
// with null instead of a particular object.
void CKxView::RedrawObject(CKxBase*) {}

HWND CKxView::GetSafeHwnd()
{
    return KxSafeHwnd(GetWnd());
}

// ---------------------------------------------------------------- object lists
void CKxView::RegisterObject(CKxBase* object)
{
    if (!object)
        return;
    // An object is listed once, at the end, so registration order is list order. Registering it
    // again still renews its frame context below.
    if (std::find(m_objects.begin(), m_objects.end(), object) == m_objects.end())
        m_objects.push_back(object);
    if (auto* drawable = dynamic_cast<CKxDrawObj*>(object))
        drawable->SetContext(GetFrameContext());
}

void CKxView::UnregisterObject(CKxBase* object)
{
    // Drops the pointer without deleting the object; an object that is not listed is no error.
    m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), object), m_objects.end());
}

void CKxView::ClearObjectLists()
{
    m_objects.clear();
    m_secondObjects.clear();
}

// ---------------------------------------------------------------- code list
std::vector<StockCodeInfo*>& CKxView::GetCodeList()
{
    // The call has a side effect: while no position is set (m_codeIndex is -1), an existing list
    // is emptied so that the caller fills it afresh. The returned reference ends with
    // FreeCodeList.
    if (!m_codeList)
        m_codeList = std::make_unique<std::vector<StockCodeInfo*>>();
    else if (m_codeIndex == -1)
        m_codeList->clear();
    return *m_codeList;
}

void CKxView::FreeCodeList()
{
    m_codeList.reset();
    m_codeIndex = -1;
}

// The loop runs to the end, so the last match wins: a code found at 2 and at 7 gives 7. Null
// entries are skipped, and no match gives -1.
int CKxView::FindCodeIndex(const StockCodeInfo* current) const
{
    int found = -1;
    if (m_codeList && current)
        for (size_t i = 0; i < m_codeList->size(); ++i)
            if ((*m_codeList)[i] && IsSameStockCode(&(*m_codeList)[i]->code, &current->code))
                found = int(i);
    return found;
}

int CKxView::SetCodeList(const StockCodeInfo* current, const std::vector<StockCodeInfo*>* codes, int index)
{
    // The view's own list may be passed in; clearing it below would empty the source before it was
    // copied, so the position is returned unchanged.
    if (m_codeList && codes == m_codeList.get())
        return m_codeIndex;
    if (!m_codeList)
        m_codeList = std::make_unique<std::vector<StockCodeInfo*>>();
    m_codeList->clear();
    m_codeIndex = int16_t(index);
    // Without a current security the list stays empty and the result is 0, though m_codeIndex
    // already holds the given index.
    if (!current)
        return 0;
    if (codes && !codes->empty()) {
        m_codeList->insert(m_codeList->end(), codes->begin(), codes->end());
        // A given index is used as it stands; only -1 makes the position be searched for from the
        // current code.
        if (index != -1)
            return index;
    } else if (CMainDataManager* manager = GetDataManager()) {
        // With no codes given, the list is collected for the current page item. The copy keeps the
        // changed value1 out of m_pageItem.
        PageItem item = m_pageItem;
        item.value1 = kxview::kCodeListItemValue;
        int count = 0;
        manager->CollectStocks(&item, count, m_codeList.get(), nullptr);
    }
    // Becomes -1 when the current security is not in the list, which makes StepCode use the market
    // order.
    m_codeIndex = int16_t(FindCodeIndex(current));
    return m_codeIndex;
}

StockCodeInfo* CKxView::StepCode(const StockCodeInfo* current, bool forward)
{
    if (m_codeList && !m_codeList->empty() && m_codeIndex != -1) {
        const int count = int(m_codeList->size());
        // Wraps at both ends. With 5 codes, forward from 4 gives 5 % 5 = 0, and back from 0 gives
        // (0 + 5 - 1) % 5 = 4; adding count keeps the value from going negative.
        m_codeIndex = int16_t(forward ? (m_codeIndex + 1) % count : (m_codeIndex + count - 1) % count);
        return (*m_codeList)[size_t(m_codeIndex)];
    }
    if (!current)
        return nullptr;
    // Without a usable list position the neighbour is looked up by code text and market, and the
    // view's own state does not change.
    const std::string code = current->code.GetCodeString();
    return forward ? GetNextStock(code.c_str(), current->code.marketType, 0)
                   : GetPrevStock(code.c_str(), current->code.marketType, 0);
}

void CKxView::FillBackground(CDC* dc, const RECT* rect)
{
    // Nothing is filled when printing, so the paper keeps its own background.
    if (!dc || dc->IsPrinting())
        return;
    CRect area = rect ? CRect(*rect) : CRect();
    // A missing or empty rectangle means the whole view. Without a colour setting the fill is 0,
    // black.
    if (area.IsRectEmpty())
        GetClientArea(&area);
    CPublicData* settings = GetPublicData();
    const ColorItem* background = settings ? settings->GetColorItem(kxview::kBackgroundColorId) : nullptr;
    dc->FillSolidRect(&area, background ? background->GetColor() : 0);
}

// ---------------------------------------------------------------- object records
int CKxView::CopyCutTable(CKxView* other)
{
    // Lets this view show the cuts of another one without owning them. The other view's own cut
    // replaces what was borrowed before, while a cut it has itself borrowed is taken only if this
    // slot has none. The pointers, and m_borrowedRecords, lead into the other view, so it must
    // outlive their use here.
    if (!other)
        return 0;
    for (size_t kind = 0; kind < m_cuts.size(); ++kind) {
        const CutSlot& theirs = other->m_cuts[kind];
        if (theirs.own)
            m_cuts[kind].borrowed = theirs.own;
        else if (!m_cuts[kind].borrowed)
            m_cuts[kind].borrowed = theirs.borrowed;
    }
    m_borrowedRecords = &other->m_records;
    return 1;
}

int CKxView::LayoutObjects(CCutBase*, const StockCodeInfo*)
{
    return IsSubKind(1);
}

// Searches the given records first and the borrowed ones after. A key decides alone; the item is
// compared only when the key is null, and then byte for byte, so the same code with another period
// in value1 is no match.
ObjectRecord* CKxView::FindObjectRecord(ObjectRecordArray* records, const CKxBase* key, const PageItem* item)
{
    for (ObjectRecordArray* array : {records, m_borrowedRecords}) {
        if (!array)
            continue;
        for (auto& record : *array)
            if (key ? record->object == key : (item && std::memcmp(&record->item, item, sizeof *item) == 0))
                return record.get();
    }
    return nullptr;
}

// Takes out the record of key and reports a neighbour: the next for mode 0, the previous for mode
// 1, the record itself for mode 2. If that neighbour does not exist, the record stays where it is
// and the result is null. With records A, B, C and mode 1, B is removed and A reported, but asking
// for A changes nothing. Mode 2 therefore succeeds whenever the key is found, in the borrowed
// records too.
std::unique_ptr<ObjectRecord> CKxView::TakeObjectRecord(ObjectRecordArray* records, const CKxBase* key,
                                                        ObjectRecord** neighbour, int mode)
{
    for (ObjectRecordArray* array : {records, m_borrowedRecords}) {
        if (!array)
            continue;
        const auto found = std::find_if(array->begin(), array->end(), [&](auto& r) { return r->object == key; });
        if (found == array->end())
            continue;
        ObjectRecord* near = nullptr;
        if (mode == 0 && found + 1 != array->end())
            near = (found + 1)->get();
        else if (mode == 1 && found != array->begin())
            near = (found - 1)->get();
        else if (mode == 2)
            near = found->get();
        if (neighbour)
            *neighbour = near;
        if (!near)
            return nullptr;
        // The record has to be moved out before erase, which would destroy it. The neighbour
        // pointer survives the erase because the array holds pointers to records, not the records
        // themselves.
        std::unique_ptr<ObjectRecord> taken = std::move(*found);
        array->erase(found);
        return taken;
    }
    return nullptr;
}

// Ends an object together with its record. If the record is null or not owned, the object is left
// alone and only the record goes.
void CKxView::DeleteRecordObject(std::unique_ptr<ObjectRecord> record)
{
    if (!record || !record->owned || !record->object)
        return;
    CKxBase* object = record->object;
    // From here to the delete, the plain pointers this view keeps to the object are cleared, so
    // that later drawing or a cut lookup does not reach freed memory.
    UnregisterObject(object);
    m_putAwayObjects.erase(static_cast<const CKxBase*>(object));
    for (CutSlot& slot : m_cuts)
        if (slot.own == object)
            slot.own = nullptr;
    if (m_mainObject == object)
        m_mainObject = nullptr;
    object->DeleteContents();
    delete object;
}

int CKxView::DeleteMainObject()
{
    if (!m_mainObject)
        return 0;
    DeleteRecordObject(TakeObjectRecord(&m_records, m_mainObject, nullptr, 2));
    // Still needed after the call above, which returns early for a record that is not owned and
    // then leaves m_mainObject set.
    m_mainObject = nullptr;
    return 1;
}

int CKxView::GetPageKind(const PageItem* item) const
{
    // A null item asks for the kind of the page now shown; otherwise the type alone decides and
    // m_pageKind is not changed.
    if (!item)
        return m_pageKind;
    const int type = item->value0;
    if (kxview::InRange(type, 130, 153))
        return kPageKindNone;
    if (kxview::IsOneOf(type, {16, 17, 19, 20, 25, 26, 28, 29}))
        return kPageKindIndexTrend;
    if (kxview::IsOneOf(type, {18, 27}))
        return kPageKindMajorIndexTrend;
    if (kxview::InRange(type, 21, 23) || kxview::InRange(type, 30, 32))
        return kPageKindIndexADLBBI;
    if (type == 36)
        return kPageKindIndexKLine;
    if (kxview::IsMinuteType(type))
        return kPageKindStockTrend;
    if (type == 105)
        return kPageKindKLine;
    if (type == 114)
        return kPageKindStarField;
    if (type == 116)
        return kPageKindGann;
    return kPageKindNone;
}

int CKxView::GoBackPage()
{
    if (!m_mainObject)
        return 0;
    // Leaving cursor mode uses up the step back, so the page changes only on the next call.
    if (m_mainObject->ExitCursorMode() != 0)
        return 1;
    ObjectRecord* previous = nullptr;
    // On the first page there is no previous record, so nothing is removed and the page stays.
    std::unique_ptr<ObjectRecord> taken = TakeObjectRecord(&m_records, m_mainObject, &previous, 1);
    if (!taken || !previous)
        return 0;
    // Copied because showing a page can change the records that previous points into.
    PageItem item = previous->item;
    ShowStockPage(&item, true, true, 0, 0, false);
    MoveMainObject(CRect(), -1);
    RequestAll();
    // Deletion comes last: while the previous page is being shown, the leaving object is still the
    // main object and PutAwayRegion reads its children.
    DeleteRecordObject(std::move(taken));
    return 1;
}

void CKxView::DestroyObjects(bool keep)
{
    // The object list owns nothing: the objects go with their records.
    if (!keep)
        while (!m_records.empty()) {
            // The record leaves the list before its object is deleted, so a record search during
            // the deletion cannot find it.
            std::unique_ptr<ObjectRecord> record = std::move(m_records.back());
            m_records.pop_back();
            DeleteRecordObject(std::move(record));
        }
    // With keep, the records and their objects survive and only the lists and the main pointer are
    // cleared.
    ClearObjectLists();
    m_mainObject = nullptr;
}

// ---------------------------------------------------------------- securities
StockCodeInfo* CKxView::GetCurrentStock()
{
    // The security shown by the main object comes first; the page item's code serves when there is
    // no main object or it has no security.
    if (m_mainObject)
        if (StockCodeInfo* stock = m_mainObject->GetStock())
            return stock;
    // The leading :: is required, since the member GetStock would otherwise hide the free
    // function.
    return ::GetStock(&m_pageItem.code, false);
}

int CKxView::SetCurrentStock(int, const StockCodeInfo* stock)
{
    if (!stock)
        return 0;
    // The page item is updated as well, so that the choice also holds with no main object or one
    // that is not a CKxDrawObj.
    if (auto* drawable = dynamic_cast<CKxDrawObj*>(m_mainObject))
        drawable->SetStock(stock);
    m_pageItem.code = stock->code;
    return 1;
}

const StockCodeInfo* CKxView::GetStock()
{
    return GetCurrentStock();
}

int CKxView::CollectObjects(std::vector<StockCodeInfo*>& out)
{
    // Appends to what is already in out, and the count returned includes those earlier entries.
    if (StockCodeInfo* stock = GetCurrentStock())
        out.push_back(stock);
    return int(out.size());
}

int CKxView::SelectStocks(std::vector<StockCodeInfo*>& stocks, int)
{
    return CollectObjects(stocks);
}

CCutBase* CKxView::GetKLineCut(int pageKind)
{
    if (pageKind != kPageKindKLine && pageKind != kPageKindIndexKLine)
        return nullptr;
    // The view's own cut goes before a borrowed one; the result is null if neither exists.
    const CutSlot& slot = m_cuts[kCutTechAnalysis];
    return slot.own ? slot.own : slot.borrowed;
}

void CKxView::RequestAll()
{
    if (m_mainObject)
        m_mainObject->RequestData();
}

PacketBuffer CKxView::MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                                  LengthArray* lengths)
{
    // Without a main object the caller gets a null buffer and a length of 0.
    if (m_mainObject)
        return m_mainObject->MakeRequest(serial, length, type, extra, packets, lengths);
    if (length)
        *length = 0;
    return nullptr;
}

int CKxView::MakeInfoRequest(const StockCodeInfo* stock, int kind, PacketArray& packets, LengthArray& lengths)
{
    const auto key = std::find_if(std::begin(kxview::kInfoKeys), std::end(kxview::kInfoKeys),
                                  [&](const kxview::InfoKey& k) { return k.kind == kind; });
    if (key == std::end(kxview::kInfoKeys))
        return 0;
    const StockCode code = StockCode::FromStock(stock);
    // Only the low byte of the serial goes into the request, so 300 is sent as 44.
    const std::vector<uint8_t> request = BuildInfoRequest(&code, uint8_t(GetRequestSerial()), kxview::kInfoIndexRequest,
                                                          key->format, 0, nullptr, {}, {}, "infopath.ini");
    // Lengths are kept as int16_t, so a request of more than 32767 bytes is refused rather than
    // stored with a wrong length.
    if (request.empty() || request.size() > size_t(INT16_MAX))
        return 0;
    PacketBuffer buffer(new uint8_t[request.size()]);
    std::memcpy(buffer.get(), request.data(), request.size());
    // Both arrays grow together: a packet and its length share the same index.
    packets.push_back(std::move(buffer));
    lengths.push_back(int16_t(request.size()));
    return 1;
}

BOOL CKxView::IsChartPage(const PageItem* item) const
{
    return item && (item->value0 == 36 || item->value0 == 105);
}

// Compares with the view's own cut and not with a borrowed one. A null region matches an empty
// slot, and for the page kinds without a case of their own it is the only match.
BOOL CKxView::IsCutOfKind(const CCutBase* region) const
{
    switch (m_pageKind) {
    case kPageKindStockTrend: return region == m_cuts[kCutStockTrend].own;
    case kPageKindKLine:
    case kPageKindIndexKLine: return region == m_cuts[kCutTechAnalysis].own;
    case kPageKindIndexTrend:
    case kPageKindMajorIndexTrend: return region == m_cuts[kCutMajorIndexTrend].own;
    case kPageKindIndexADLBBI: return region == m_cuts[kCutIndexADLBBI].own;
    case kPageKindMulIndex: return region == nullptr;
    default: return region == nullptr;
    }
}

BOOL CKxView::IsMainObject(const CKxBase* a, const CKxBase* b, const CKxBase* object) const
{
    const CKxBase* main = object ? object : m_mainObject;
    // The check on main keeps two null arguments from counting as a match when there is no main
    // object.
    return main && (a == main || b == main);
}

void CKxView::ShowHoverTip(int8_t state)
{
    if (m_mainObject)
        m_mainObject->ShowHoverTip(state, CRect());
}

void CKxView::ExchangeMainObjectState(CKxDrawObj* object, BOOL load)
{
    if (auto* main = dynamic_cast<CKxDrawObj*>(m_mainObject))
        main->ExchangeState(object, load);
}

// Any nonzero value links the right panel to the main object, and zero unlinks it. The value is
// kept even when there is no panel yet.
void CKxView::SetLinkedPanel(uint8_t value)
{
    if (m_rightPanel)
        m_rightPanel->SetLinked(value ? m_mainObject : nullptr);
    m_linkedPanel = value;
}

void CKxView::SetViewFlags(uint32_t mask, bool redraw)
{
    m_viewFlags |= mask;
    if (redraw)
        RedrawObject(nullptr);
}

void CKxView::ClearViewFlags(uint32_t mask, bool redraw)
{
    m_viewFlags &= ~mask;
    if (redraw)
        RedrawObject(nullptr);
}

uint32_t CKxView::TestMainObjectFlags(uint32_t mask) const
{
    return m_mainObject ? m_mainObject->TestFlags(mask) : 0;
}

void CKxView::SetObjectFlags(uint32_t mask, bool mainOnly)
{
    if (mainOnly) {
        if (m_mainObject)
            m_mainObject->AddFlags(mask);
        return;
    }
    // Reaches the registered objects only; the main object gets the flags here just when it is in
    // that list.
    for (CKxBase* object : m_objects)
        object->AddFlags(mask);
}

void CKxView::ClearObjectFlags(uint32_t mask, bool mainOnly)
{
    if (mainOnly) {
        if (m_mainObject)
            m_mainObject->RemoveFlags(mask);
        return;
    }
    for (CKxBase* object : m_objects)
        object->RemoveFlags(mask);
}

// ---------------------------------------------------------------- showing pages
int CKxView::AdjustPageType(PageItem& item, const StockCodeInfo* stock)
{
    // A reference into the item, so each change of type below also changes the caller's page item.
    int& type = item.value0;
    if (KeepsTrendOption()) {
        if (type != 96)
            type = 96;
        return type;
    }
    const bool index = kxview::IsIndexStock(stock);
    if (type == 36 || type == 105) {
        // The K-line types are swapped to suit the security: 105 with an index becomes 36, and 36
        // with a stock becomes 105.
        type = index ? 36 : 105;
    } else if (kxview::IsMinuteType(type)) {
        // An index leaves the minute page for its own page type unless the view flag keeps it
        // there. The stock is not null here, because index is false for null.
        if (index && !TestViewFlags(kViewKeepsIndexTrend))
            type = GetIndexPageKind(&stock->code);
    } else if (!kxview::InRange(type, 16, 34) && index) {
        type = GetIndexPageKind(&stock->code);
        // Sets bits in the low word, the one GetPeriod reads: a value1 of 0x0001 becomes 0x0031.
        if (kxview::IsMinuteType(type))
            item.value1 |= 0x30;
    }
    return type;
}

// Returns 0 without changing the page when there is no item, no data manager or no security to be
// found. The arguments are remembered first, so they are kept even then.
int CKxView::ShowStockPage(const PageItem* given, bool withSecurity, bool request, LPARAM, LPARAM, bool forceTrend)
{
    if (!given)
        return 0;
    RememberShowArgs(given, withSecurity, request);
    if (!IsSubKind(2))
        ClosePendingTips();
    CMainDataManager* manager = GetDataManager();
    if (!manager)
        return 0;

    // A working copy, because AdjustPageType rewrites the type and the caller's item must stay as
    // it was.
    PageItem item = *given;
    const StockCodeInfo* stock = nullptr;
    // When this is skipped the stock stays null, and of the region types only 114 can then be
    // shown.
    if (withSecurity && !kxview::NeedsNoSecurity(item.value0)) {
        stock = ::GetStock(&item.code, false);
        // The second attempt goes by the code text alone, for an item whose full code finds
        // nothing.
        if (!stock)
            stock = GetStockByCodeText(item.code.GetCodeString().c_str(), 0, LookupNoDefault, false);
        if (!stock)
            return 0;
        AdjustPageType(item, stock);
    }
    // Comes after the adjustment so that it wins over it: even an index then opens as type 96.
    if (forceTrend)
        item.value0 = 96;

    // The caller asks for the data once the page is laid out (RequestAll).
    return ShowRegionForType(item, stock);
}

int CKxView::ShowRegionForType(const PageItem& item, const StockCodeInfo* stock)
{
    PrepareRegions();
    // Must come before the region is chosen, since GetCutOfKind and AdoptRegion read the period
    // and the record's item from m_pageItem.
    SetPageItem(&item);
    const int type = item.value0;
    int result = 1;
    kxview::PageRegion region{};
    if (type == 35 || type == 112 || type == 288) {
        // These types show nothing and give 0, but OnPageShown is still called for them, unlike
        // the early return for a missing security.
        result = 0;
    } else if (kxview::RegionOfType(type, region)) {
        // The star field needs no security: it is made from the page item.
        if (!stock && !kxview::NeedsNoSecurity(type))
            return 0;
        m_pageKind = region.kind;
        if (region.freesCodeList)
            FreeCodeList();
        result = GetCutOfKind(region.cut, stock);
    } else if (kxview::IsReportType(type)) {
        // Set for the report types only; type 256 opens the same report page further down and
        // leaves m_pageKind as it was.
        m_pageKind = kPageKindReport;
        result = ShowReportPage(&item);
    } else if (type == 272 && (item.value1 & 0xFF) == kCombinedRankingSortCode) {
        result = ShowCombinedRankingPage(&item);
    } else if (type == 272) {
        m_pageKind = kPageKindSort;
        result = ShowSortPage(&item);
    } else if (type == 256) {
        result = ShowReportPage(&item);
    } else if (type == 80) {
        result = ShowInformationPage(&item);
    } else {
        result = ShowEmbeddedPage(&item);
    }
    OnPageShown(&item);
    return result;
}

void CKxView::AdoptRegion(CCutBase* region, const StockCodeInfo* stock)
{
    m_mainObject = region;
    // A cut just made by GetCutOfKind already has its owned record. A record is added here only
    // for a region without one, and as not owned, so deleting that record leaves the region alive.
    if (!FindObjectRecord(&m_records, region, nullptr)) {
        auto record = std::make_unique<ObjectRecord>();
        record->object = region;
        record->owned = false;
        record->item = m_pageItem;
        m_records.push_back(std::move(record));
    }
    LayoutObjects(region, stock);
}

// The cut that leaves the front takes itself, its figures and the objects it
// owns out of the lists the view draws and feeds, and keeps them, in their
// order, for when its kind is shown again; it stays in the page's records.
void CKxView::PutAwayRegion(CCutBase& region)
{
    // Gathers everything that belongs to the cut; what is kept is the part of it that is
    // registered at this moment.
    std::vector<const CKxBase*> own = {&region};
    region.AppendOwnedViewObjects(own);
    own.insert(own.end(), region.DataChildren().begin(), region.DataChildren().end());
    own.insert(own.end(), region.LayoutChildren().begin(), region.LayoutChildren().end());
    std::vector<CKxBase*>& kept = m_putAwayObjects[&region];
    kept.clear();
    // Walks the view's list and not own, since the view's order is the one to restore.
    for (CKxBase* object : m_objects)
        if (std::find(own.begin(), own.end(), object) != own.end())
            kept.push_back(object);
    // A separate loop, because UnregisterObject erases from m_objects and would invalidate the
    // loop above.
    for (CKxBase* object : kept)
        UnregisterObject(object);
}

// A cut shown again takes back what it had registered when it was put away.
void CKxView::BringBackRegion(CCutBase& region)
{
    const auto kept = m_putAwayObjects.find(&region);
    if (kept == m_putAwayObjects.end())
        return;
    // RegisterObject appends, so the objects return in their old order among themselves but after
    // those still listed.
    for (CKxBase* object : kept->second)
        RegisterObject(object);
    m_putAwayObjects.erase(kept);
}

int CKxView::GetCutOfKind(CutKind kind, const StockCodeInfo* stock)
{
    CutSlot& slot = m_cuts[size_t(kind)];
    CCutBase* region = slot.own ? slot.own : slot.borrowed;
    // The ADL/BBI region is made again for every page.
    if (kind == kCutIndexADLBBI && slot.own) {
        // This also clears slot.own, and m_mainObject if it was this cut, so region has to be read
        // again below or it would point to the deleted object.
        DeleteRecordObject(TakeObjectRecord(&m_records, slot.own, nullptr, 2));
        region = slot.borrowed;
    }
    // The cut put away is no longer the page's: until the new one is adopted,
    // the page's security is its item's (what the new cut tells its caption).
    if (auto* previous = dynamic_cast<CCutBase*>(m_mainObject); previous && previous != region) {
        PutAwayRegion(*previous);
        m_mainObject = nullptr;
    }
    if (region) {
        BringBackRegion(*region);
        region->Attach(this, TRUE);
        // A cut that already exists is only given the period and the security again; it is not
        // rebuilt.
        region->ShowAgain(m_pageItem.value1, stock);
    } else {
        const CutFactory factory = GetCutFactory(kind);
        region = factory ? factory(stock, this) : nullptr;
        // The previous cut has already been put away by now, so after a failure the view has no
        // main object.
        if (!region)
            return 0;
        slot.own = region;
        region->Attach(this, TRUE);
        auto record = std::make_unique<ObjectRecord>();
        record->object = region;
        // Makes the view responsible for deleting the cut, through DeleteRecordObject or
        // RemoveAllObjects.
        record->owned = true;
        record->item = m_pageItem;
        m_records.push_back(std::move(record));
    }
    AdoptRegion(region, stock);
    return 1;
}

// ---------------------------------------------------------------- tool commands
namespace kxview {

// Gives 0 when there is no main object or it does not pass IsKindOfOwnClass; otherwise the result
// is that of the object's own DoToolCommand.
int ToolCommand(CKxView& view, int command, BOOL force)
{
    CKxBase* main = view.GetMainObject();
    return main && main->IsKindOfOwnClass() ? main->DoToolCommand(&view, command, force) : 0;
}

}  // namespace kxview

// The numbers 0 to 5 in these wrappers are the commands DoToolCommand receives, so they have to
// agree with it.
int CKxView::EditSelectedTool() { return kxview::ToolCommand(*this, 0, FALSE); }
int CKxView::DuplicateSelectedTool() { return kxview::ToolCommand(*this, 1, FALSE); }
int CKxView::DeleteSelectedTool() { return kxview::ToolCommand(*this, 2, FALSE); }
int CKxView::DeleteAllTools() { return kxview::ToolCommand(*this, 3, TRUE); }
int CKxView::ShowToolSettings() { return kxview::ToolCommand(*this, 4, TRUE); }
int CKxView::ToolCommandNop() { return kxview::ToolCommand(*this, 5, TRUE); }

// ---------------------------------------------------------------- persistence
void CKxView::SerializeView(CArchive& ar)
{
    // Loading must read in the order in which storing writes; a change to one side alone makes
    // stored views unreadable.
    if (ar.IsStoring())
        ar << m_pageKind << m_pageSubMode;
    else
        ar >> m_pageKind >> m_pageSubMode;
    m_pageItem.Serialize(ar);
}

void CKxView::SerializeObjects(CArchive& ar)
{
    if (ar.IsStoring()) {
        // One byte tells whether object data follows, so that loading knows if there is any to
        // read.
        ar << uint8_t(m_mainObject ? 1 : 0);
        if (m_mainObject)
            m_mainObject->Serialize(ar);
        return;
    }
    uint8_t hasMain = 0;
    ar >> hasMain;
    // Loading fills the main object that is already there and creates none, so the page has to be
    // shown first.
    if (hasMain && m_mainObject)
        m_mainObject->Serialize(ar);
}

void CKxView::SetViewRect(RECT rect)
{
    // An unchanged rectangle returns early and so asks for no redraw.
    if (m_viewRect == rect)
        return;
    m_viewRect = rect;
    RedrawObject(nullptr);
}

void CKxView::NotifyObjects(const StockCodeInfo* stock)
{
    // Only registered objects are told; those of a cut that was put away are not in this list.
    for (CKxBase* object : m_objects)
        object->UpdateStock(stock);
}

CMainDataManager* CKxView::GetDataManager()
{
    // A manager set on the view takes precedence; after ResetState the shared one is used.
    return m_dataManager ? m_dataManager : GetMainDataManager();
}
