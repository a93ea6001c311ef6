// The publishing dialog's item list and retrieval, submission and voiding.
#include "InfoSend.h"

#include "InfoPublishing.h"
#include "InfoSrvTable.h"
#include "ServiceResources.h"

#include <CommConnection.h>
#include <CommDataManager.h>
#include <InfoAnswer.h>
#include <InfoBrowserServices.h>
#include <InfoHelpers.h>
#include <InfoItemFiles.h>
#include <InfoUserRights.h>
#include <IniProfile.h>
#include <RecordSort.h>
#include <RequestBatch.h>
#include <TextTools.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>
#include <kxplat/Time.h>

#include <cstring>

namespace infosenditems {

constexpr char kColumnSection[] = "资讯类别";
constexpr char kColumnFile[] = "ServiceTree.ini";
constexpr char kNoNetwork[] = "没有连接网络！";
constexpr char kNoColumnList[] = "找不到栏目列表!";
constexpr char kDownloadFirst[] = "请先下载所有的附件!!!!!";
constexpr char kCannotChange[] = "不能修改该资讯!!";
constexpr uint16_t kIndexTypes[] = {0x0501, 0x0502};
constexpr uint16_t kContentType = 0x0503;
constexpr uint16_t kAttachmentType = 0x0507;
constexpr uint16_t kTextAnswerType = 0x0C0A;
constexpr int32_t kIndexHead = 16;
constexpr int32_t kEntrySize = 256;
constexpr size_t kSortKeyBytes = 64;
constexpr int32_t kUnchangeableFlags = 0x01 | 0x02 | 0x04;
constexpr int32_t kStarBits = 0xF800000;
constexpr size_t kPathField = 75;
constexpr size_t kPathBytes = 80;
constexpr int kVoidColumn = 3;
constexpr WPARAM kSelectedCode = 21;
constexpr WPARAM kAttachmentDoubleClick = 22;
constexpr WPARAM kButtonDown = 24;

#pragma pack(push, 1)
// A row to sort: the item and the text of the sorted column.
struct ItemSortRecord {
    uint32_t item;  // index into the item array
    char key[kSortKeyBytes];
};
#pragma pack(pop)
static_assert(sizeof(ItemSortRecord) == 68);

bool HasAttachments(const InfoRecord& entry) { return MineAttachmentCount(entry) > 0; }

std::string WithoutBlanks(const char* text, size_t width)
{
    std::string result;
    for (size_t i = 0; i < width; ++i)
        if (text[i] != ' ' && text[i] != '\0')
            result += text[i];
    return result;
}

// The packet of requests back to back behind their lengths (type 0x8FFE).
std::vector<uint8_t> CombineRequests(const std::vector<std::vector<uint8_t>>& requests)
{
    std::vector<uint8_t> packet(18 + 2 * requests.size(), 0);
    kx::WriteAt(packet.data(), 0, uint16_t(0x8FFE));
    kx::WriteAt(packet.data(), 16, uint16_t(requests.size()));
    for (size_t i = 0; i < requests.size(); ++i) {
        kx::WriteAt(packet.data(), 18 + 2 * i, uint16_t(requests[i].size()));
        packet.insert(packet.end(), requests[i].begin(), requests[i].end());
    }
    return packet;
}

void SendToServer(const std::vector<uint8_t>& packet)
{
    if (const auto& send = GetInfoBrowserHooks().sendServerRequest; send && !packet.empty())
        send(packet.data(), int(packet.size()), 1, 1);
}

}  // namespace infosenditems

bool CInfoSend::HasSiteConnection() const
{
    return GetCommDataManager().GetConnection(GetSiteSwitchCount()) != nullptr;
}

std::vector<uint8_t> CInfoSend::ItemRequest(uint16_t type, int serial, const InfoRecord& entry,
                                            int32_t serviceNumber) const
{
    return BuildInfoRequest(nullptr, uint8_t(serial), type, "", int32_t(RequesterKey()), &entry,
                            kx::Format("%u", uint32_t(serviceNumber)), infosenditems::kColumnSection, "");
}

void CInfoSend::RefreshItems()
{
    if (!HasSiteConnection()) {
        AfxMessageBox(infosenditems::kNoNetwork);
        return;
    }
    if (!m_columnCombo.GetSafeHwnd()) {
        AfxMessageBox(infosenditems::kNoColumnList);
        return;
    }
    const int serial = AdvanceRequestSerial(1);
    m_itemList.DeleteAllItems();
    FreeItems();
    std::vector<std::vector<uint8_t>> requests;
    for (int i = 0; i < m_columnCombo.GetCount(); ++i) {
        const auto column = uint32_t(m_columnCombo.GetItemData(i));
        std::vector<uint8_t> request =
            BuildInfoRequest(nullptr, uint8_t(serial), 0x0502, "", int32_t(RequesterKey()), nullptr,
                             kx::Format("%u", column), infosenditems::kColumnSection, infosenditems::kColumnFile);
        if (!request.empty())
            requests.push_back(std::move(request));
    }
    if (!requests.empty())
        infosenditems::SendToServer(infosenditems::CombineRequests(requests));
}

LRESULT CInfoSend::OnCommData(WPARAM, LPARAM lParam)
{
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (!notify || notify->event != 4 || !notify->data || notify->currentLength < 20)
        return 0;
    const auto* answer = static_cast<const uint8_t*>(notify->data);
    const int32_t available = notify->currentLength;
    const uint16_t type = kx::ReadAt<uint16_t>(answer, 0);
    if (type == kSubmitItemType) {
        // The answer names no requester: only a dialog that submitted clears its form, once.
        if (m_bSubmissionOutstanding) {
            m_bSubmissionOutstanding = false;
            ClearForm();
        }
        return 1;
    }
    if ((type != infosenditems::kTextAnswerType && answer[2] != uint8_t(AdvanceRequestSerial(0))) ||
        kx::ReadAt<uint32_t>(answer, 4) != RequesterKey())
        return 0;
    if (type == infosenditems::kIndexTypes[0] || type == infosenditems::kIndexTypes[1])
        OnIndexAnswer(answer, available);
    else if (type == infosenditems::kContentType)
        OnContentAnswer(answer, available);
    else if (type == infosenditems::kAttachmentType)
        OnAttachmentAnswer(answer, available);
    else if (type == infosenditems::kTextAnswerType) {
        const int32_t length = kx::ReadAt<int32_t>(answer, 16);
        if (length >= 0 && length <= available - 20)
            ReadServiceTextAnswer(std::string_view(reinterpret_cast<const char*>(answer) + 20, size_t(length)),
                                  m_service, &m_departmentCombo, m_nDepartment, &m_columnCombo);
    } else {
        return 0;
    }
    return 1;
}

void CInfoSend::OnIndexAnswer(const uint8_t* answer, int32_t available)
{
    if (available < int32_t(infoanswer::kData))
        return;
    const int32_t length = CheckedInfoDataLength(answer, available);
    if (length <= 0 || length < infosenditems::kIndexHead || ((length - infosenditems::kIndexHead) & 0xFF) != 0)
        return;
    const int32_t count = (length - infosenditems::kIndexHead) / infosenditems::kEntrySize;
    const uint8_t* entries = answer + infoanswer::kData + infosenditems::kIndexHead;
    for (int32_t i = 0; i < count; ++i) {
        InfoRecord entry;
        std::memcpy(entry.bytes, entries + size_t(i) * infosenditems::kEntrySize, sizeof entry.bytes);
        if (IsMineEntry(entry) && EntryInt32(entry, 235) == m_nUserNumber &&
            EntryInt32(entry, mineentry::kDepartment) == m_nDepartment)
            m_items.push_back(new InfoSendItem(EntryInt32(entry, mineentry::kServiceNumber), &entry, i));
    }
    SortItems(0, 1);
}

std::string CInfoSend::ColumnText(const InfoSendItem& item, int column) const
{
    const InfoRecord& entry = *item.Entry();
    const int32_t flags = EntryInt32(entry, mineentry::kStatusFlags) & 0xFF;
    switch (column) {
    case 1: return AuditStateText(flags);
    case 2: return ReturnStateText(flags);
    case 3: return VoidStateText(flags);
    case 4: {
        const infoservice::CodeMapEntry* department =
            m_service.departments.Lookup(EntryInt32(entry, mineentry::kDepartment));
        return department ? department->name : std::string();
    }
    default: return FormatInfoEntryTitle(entry);
    }
}

void CInfoSend::SortItems(int column, int direction)
{
    if (m_items.empty() || column < 0)
        return;
    std::vector<infosenditems::ItemSortRecord> records(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i) {
        records[i].item = uint32_t(i);
        const std::string key = kx::Truncate(ColumnText(*m_items[i], column), infosenditems::kSortKeyBytes - 1);
        std::memset(records[i].key, 0, sizeof records[i].key);
        std::memcpy(records[i].key, key.data(), key.size());
    }
    RecordSortDesc desc;
    desc.base = records.data();
    desc.recordSize = int16_t(sizeof(infosenditems::ItemSortRecord));
    desc.keyOffset = 4;
    desc.keyType = int16_t(infosenditems::kSortKeyBytes);
    desc.first = 0;
    desc.last = int32_t(records.size()) - 1;
    if (direction == 1)
        SortRecordsDescending(&desc);
    else
        SortRecordsAscending(&desc);

    std::vector<InfoSendItem*> sorted;
    for (const auto& record : records)
        sorted.push_back(m_items[record.item]);
    m_items = std::move(sorted);
    m_itemList.DeleteAllItems();
    for (size_t row = 0; row < m_items.size(); ++row) {
        const InfoSendItem& item = *m_items[row];
        const int index = m_itemList.InsertItem(int(row), ColumnText(item, 0).c_str(),
                                                infosenditems::HasAttachments(*item.Entry()) ? 1 : 0);
        for (int column = 1; column < 5; ++column)
            m_itemList.SetItemText(index, column, ColumnText(item, column).c_str());
        m_itemList.SetItemData(index, DWORD_PTR(m_items[row]));
    }
    UpdateReturnedIndicator();
}

LRESULT CInfoSend::OnListNotify(WPARAM code, LPARAM value)
{
    if (code == infosenditems::kAttachmentDoubleClick) {
        OpenAttachment(int(value));
        return 0;
    }
    if (code == infosenditems::kButtonDown && GetFocus() == &m_attachmentList)
        return 0;
    if (code == infosenditems::kSelectedCode || code == 0x203 || code == infosenditems::kButtonDown)
        SelectItem(value);
    return 0;
}

void CInfoSend::SelectAuthorKey()
{
    const std::string role = infosenditems::WithoutBlanks(m_authorKey.id, sizeof m_authorKey.id);
    m_roleCombo.SelectString(0, role.c_str());
    SetDlgItemText(IDC_SEND_AUTHOR_NAME,
                   infosenditems::WithoutBlanks(m_authorKey.text, sizeof m_authorKey.text).c_str());
}

void CInfoSend::SelectItem(LPARAM value)
{
    m_currentItem.Reset();
    const auto* item = reinterpret_cast<const InfoSendItem*>(value);
    if (!item || std::find(m_items.begin(), m_items.end(), item) == m_items.end() || !item->Entry()) {
        m_pCurrentEntry = nullptr;
        return;
    }
    m_nFetchMode = 1;
    m_returnedLink.SetWindowText("");
    m_titleCombo.SetWindowText("");
    OnClearContent();
    m_attachments.RemoveAllAttachments();
    m_authorKey.Reset();
    m_linkedKey.Reset();
    SelectAuthorKey();
    m_currentItem = *item;
    const InfoRecord* entry = m_currentItem.Entry();
    m_pCurrentEntry = entry && infosenditems::HasAttachments(*entry) ? entry : nullptr;
    if (!entry)
        return;
    infosenditems::SendToServer(
        ItemRequest(infosenditems::kContentType, AdvanceRequestSerial(1), *entry, m_currentItem.ServiceNumber()));
    // A title "[column] text" shows its text.
    const std::string title = entry->Title();
    const size_t bracket = title.find(']', 1);
    m_titleCombo.SetWindowText(bracket != std::string::npos && bracket + 2 <= title.size()
                                   ? title.substr(bracket + 2).c_str()
                                   : title.c_str());
    if (const infoservice::CodeMapEntry* star =
            m_stars.Lookup(EntryInt32(*entry, mineentry::kStarFlag) & infosenditems::kStarBits))
        m_starCombo.SetCurSel(star->index);
}

void CInfoSend::OnContentAnswer(const uint8_t* answer, int32_t available)
{
    const int32_t length = available >= int32_t(infoanswer::kData) ? CheckedInfoDataLength(answer, available) : -1;
    if (length <= 0)
        return;
    m_authorKey.Reset();
    m_linkedKey.Reset();
    m_attachments.RemoveAllAttachments();
    std::string text;
    InfoAttachments received;
    ParseInfoItemBody(m_pCurrentEntry, answer + infoanswer::kData, length, text, &received, &m_authorKey, &m_linkedKey);
    if (m_pCurrentEntry) {
        m_attachments.TakeReceived(std::move(received));
        StartAttachmentFetch();
    }
    SelectAuthorKey();
    if (m_editor)
        m_editor->SetHtml(text);
}

void CInfoSend::StartAttachmentFetch()
{
    if (m_attachmentList.GetItemCount() <= 0)
        return;
    m_nFetchMode = 1;
    m_nFetchIndex = 0;
    m_attachmentList.SetFocus();
    m_attachmentList.SetSelectionMark(0);
    m_nFetchMode = OpenAttachment(0);
}

int CInfoSend::OpenAttachment(int row)
{
    if (row < 0 || row >= m_attachmentList.GetItemCount())
        return 0;
    const InfoAttachment* attachment = m_attachments.At(row);
    if (!attachment)
        return 0;
    if (m_nFetchMode == 0 && !(attachment->flags & 0x80) && attachment->size > 0) {
        OpenDataAsTempFile(attachment->data.data(), attachment->data.size(), attachment->name, true);
        return 0;
    }
    const int number = (attachment->flags & 0x7F) - 1;
    if (!m_pCurrentEntry || number < 0 || number >= MineAttachmentCount(*m_pCurrentEntry) ||
        m_currentItem.Entry() != m_pCurrentEntry)
        return 0;
    InfoRecord copy = *m_pCurrentEntry;
    std::string path(
        reinterpret_cast<const char*>(copy.bytes + infosenditems::kPathField),
        strnlen(reinterpret_cast<const char*>(copy.bytes + infosenditems::kPathField), infosenditems::kPathBytes));
    const size_t slash = kx::ReverseFindSeparator(path);
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + std::to_string(attachment->stamp);
    std::memset(copy.bytes + infosenditems::kPathField, 0, infosenditems::kPathBytes);
    std::memcpy(copy.bytes + infosenditems::kPathField, path.data(), std::min(path.size(), infosenditems::kPathBytes));
    std::memset(copy.bytes + 155, 0, 8);
    const std::vector<uint8_t> request =
        ItemRequest(infosenditems::kAttachmentType, AdvanceRequestSerial(0), copy, m_currentItem.ServiceNumber());
    if (request.empty())
        return 0;
    infosenditems::SendToServer(request);
    return 1;
}

void CInfoSend::OnAttachmentAnswer(const uint8_t* answer, int32_t available)
{
    StoreAttachmentData(answer, available);
    if (!m_nFetchMode)
        return;
    ++m_nFetchIndex;
    const int count = m_pCurrentEntry ? MineAttachmentCount(*m_pCurrentEntry) : 0;
    if (m_nFetchIndex < count && m_nFetchIndex < m_attachmentList.GetItemCount()) {
        m_attachmentList.SetSelectionMark(m_nFetchIndex);
        m_nFetchMode = OpenAttachment(m_nFetchIndex);
    } else {
        m_nFetchMode = 0;
        m_nFetchIndex = 0;
    }
}

void CInfoSend::StoreAttachmentData(const uint8_t* answer, int32_t available)
{
    const int row = m_attachmentList.GetSelectionMark();
    const int32_t length = available >= int32_t(infoanswer::kData) ? CheckedInfoDataLength(answer, available) : -1;
    if (row < 0 || length < 0 || !m_attachments.At(row))
        return;
    const uint8_t* data = answer + infoanswer::kData;
    m_attachments.StoreData(row, std::vector<uint8_t>(data, data + length));
    if (IsReturnReasonFile(m_attachments.At(row)->name)) {
        m_returnedLink.SetTextColor(RGB(255, 0, 0));
        m_returnedLink.SetWindowText(std::string(reinterpret_cast<const char*>(data), size_t(length)).c_str());
    }
}

void CInfoSend::Submit()
{
    if (!HasSiteConnection()) {
        AfxMessageBox(infosenditems::kNoNetwork);
        return;
    }
    std::string title, column, role, author;
    m_titleCombo.GetWindowText(title);
    title = TrimBlanks(title);
    if (title.empty())
        return;
    SubmissionItem item;
    item.body = m_editor ? m_editor->GetHtml() : std::string();
    if (m_linkedKey.HasTag() && m_linkedKey.kind == 2)
        item.body += m_linkedKey.ToString();
    if (m_roleCombo.GetCurSel() >= 0) {
        m_roleCombo.GetLBText(m_roleCombo.GetCurSel(), role);
        GetDlgItemText(IDC_SEND_AUTHOR_NAME, author);
        if (!role.empty() && !author.empty()) {
            InfoItemKey key;
            key.Set(1, role, author);
            item.body += key.ToString();
        }
    }
    m_columnCombo.GetWindowText(column);
    column = TrimBlanks(column);
    const int star = m_starCombo.GetCurSel();
    item.starFlag = star >= 0 ? int32_t(m_starCombo.GetItemData(star)) : 0;
    if (item.starFlag == 0)
        item.starFlag = GetInfoUserRights().rightsWord & infosenditems::kStarBits;
    item.clock = SubmissionClockNow();
    bool notHeld = false;
    const std::vector<InfoAttachment> stamped =
        SubmittedAttachments(m_attachments.Attachments(), item.clock.stamp, notHeld);
    if (notHeld) {
        AfxMessageBox(infosenditems::kDownloadFirst);
        StartAttachmentFetch();
        return;
    }
    for (const InfoAttachment& attachment : stamped)
        item.attachments.push_back(&attachment);
    m_strCurrentTitle = "[" + column + "] " + title;
    item.title = m_strCurrentTitle;
    item.userNumber = m_nUserNumber;
    SendInfoServicePacket(kSubmitItemType, BuildSubmissionRecord(item));
    m_bSubmissionOutstanding = true;
}

void CInfoSend::VoidSelectedItem()
{
    const int row = m_itemList.GetSelectionMark();
    if (row < 0 || row >= m_itemList.GetItemCount())
        return;
    auto* item = reinterpret_cast<InfoSendItem*>(m_itemList.GetItemData(row));
    if (!item || std::find(m_items.begin(), m_items.end(), item) == m_items.end() || !item->Entry())
        return;
    InfoRecord* entry = item->MutableEntry();
    const int32_t flags = EntryInt32(*entry, mineentry::kStatusFlags);
    if (flags & infosenditems::kUnchangeableFlags) {
        AfxMessageBox(infosenditems::kCannotChange);
        return;
    }
    entry->SetInt32(mineentry::kStatusFlags, flags | itemstatus::kVoided);
    SendVoidItemRequest(entry, item->Position(), 0);
    m_itemList.SetItemText(row, infosenditems::kVoidColumn, "已作废");
}
