/*
 * Holds the dialog's two kinds of data: published items, each with its own copy of the index
 * entry, and the attachments of the item being edited. Attachments come in from a picked file
 * through Add or from an answer through TakeReceived, with StoreData filling in contents later.
 * Every change keeps three things in step: the attachment vector, the byte total and the rows of
 * the bound list, where row n shows attachment n.
 */
#include "InfoSendItem.h"

#include <QuorFileDialogBase.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/ShellOpen.h>
#include <kxplat/Text.h>
#include <kxplat/Time.h>

#include <algorithm>
#include <ctime>

namespace infosenditem {

constexpr size_t kNameBytes = 80;
constexpr const char* kRefusedTypes[] = {"EXE", "COM", "BAT"};

// Takes what follows the last dot: "a.tar.gz" gives "gz", while "readme" and "a." both give an
// empty string.
std::string ExtensionOf(const std::string& name)
{
    const size_t dot = kx::ReverseFindChar(name, '.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

HWND OwnerOf(CWnd* owner) { return owner ? owner->GetSafeHwnd() : HWND(); }

}  // namespace infosenditem

// Takes all three values or none: with service number -1 or no entry the item keeps its default
// state. The entry is copied, so the caller's record may go away afterwards.
InfoSendItem::InfoSendItem(int32_t serviceNumber, const InfoRecord* entry, int32_t position)
{
    if (serviceNumber == -1 || !entry)
        return;
    m_serviceNumber = serviceNumber;
    m_entry = std::make_unique<InfoRecord>(*entry);
    m_position = position;
}

InfoSendItem& InfoSendItem::operator=(const InfoSendItem& other)
{
    // Without this test Reset would wipe the source of a self-assignment before it is copied.
    if (this == &other)
        return *this;
    Reset();
    // A source without an entry or with a negative position leaves this item empty rather than
    // half filled.
    if (other.m_entry && other.m_position >= 0) {
        m_serviceNumber = other.m_serviceNumber;
        m_entry = std::make_unique<InfoRecord>(*other.m_entry);
        m_position = other.m_position;
    }
    return *this;
}

void InfoSendItem::Reset()
{
    m_serviceNumber = -1;
    m_entry.reset();
    m_position = -1;
}

// Compares addresses, not contents, so only the pointer obtained from an item's own Entry() is
// found. The result points into the vector and becomes invalid when that reallocates.
const InfoSendItem* InfoSendItem::FindByEntry(const std::vector<InfoSendItem>& items, const InfoRecord* entry)
{
    const auto found =
        std::find_if(items.begin(), items.end(), [entry](const InfoSendItem& item) { return item.Entry() == entry; });
    return found == items.end() ? nullptr : &*found;
}

// The three states are independent bits, so one item can be audited and voided at once.
const char* AuditStateText(int32_t flags) { return flags & itemstatus::kAudited ? "已审核" : "未审核"; }
const char* ReturnStateText(int32_t flags) { return flags & itemstatus::kReturned ? "已退回" : ""; }
const char* VoidStateText(int32_t flags) { return flags & itemstatus::kVoided ? "已作废" : ""; }

std::string GetCodeCaption(int32_t code, const RankStarCodeMap& map)
{
    const auto found = map.find(code);
    return found == map.end() ? std::string() : found->second;
}

int HasOpenCommand(const std::string& fileName)
{
    const std::string extension = infosenditem::ExtensionOf(fileName);
    return !extension.empty() && KxHasDefaultApplication(extension) ? 1 : 0;
}

// Writes data and fileName only on success. Cancelling, a refused type in any letter case, an
// unreadable file and an empty file all return 0 without a message from here.
int PickAttachmentFile(std::vector<uint8_t>& data, std::string& fileName, CWnd* owner)
{
    CQuorFileDialogBase dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "All files(*.*)|*.*|",
                               owner);
    if (dialog.DoModal() != IDOK)
        return 0;
    const std::string extension = infosenditem::ExtensionOf(dialog.GetFileName());
    if (std::any_of(std::begin(infosenditem::kRefusedTypes), std::end(infosenditem::kRefusedTypes),
                    [&](const char* type) { return kx::EqualsNoCase(extension, type); }))
        return 0;
    std::string bytes;
    if (!kx::ReadWholeFile(dialog.GetPathName(), bytes) || bytes.empty())
        return 0;
    data.assign(bytes.begin(), bytes.end());
    fileName = dialog.GetFileName();
    return 1;
}

// Divides by 1024, so 1536 bytes are shown as 1.500 KB.
std::string CInfoAttachmentSet::RowText(const InfoAttachment& attachment)
{
    return kx::Format("%s    [%.3f KB]", attachment.name.c_str(), attachment.size / 1024.0);
}

int CInfoAttachmentSet::AddAttachment(CWnd* owner)
{
    if (int(m_attachments.size()) >= kMaxAdded) {
        MessageBox(infosenditem::OwnerOf(owner), kx::Format("不能超过%d个附件！！", kMaxAdded).c_str(), "提示", MB_OK);
        return 0;
    }
    std::vector<uint8_t> data;
    std::string fileName;
    return PickAttachmentFile(data, fileName, owner) ? Add(fileName, std::move(data), owner) : 0;
}

int CInfoAttachmentSet::Add(const std::string& fileName, std::vector<uint8_t> data, CWnd* owner)
{
    // The name is cut before the comparison, so two names that agree in their first 80 bytes count
    // as duplicates, as do names that differ only in case. A duplicate is dropped without a
    // message.
    const std::string name = fileName.substr(0, infosenditem::kNameBytes);
    if (std::any_of(m_attachments.begin(), m_attachments.end(),
                    [&](const auto& held) { return kx::EqualsNoCase(held->name, name); }))
        return 0;
    // The sum is formed in 64 bits and cannot wrap; a file that fills the space exactly is still
    // accepted.
    if (m_bytes + int64_t(data.size()) > kMaxBytes) {
        const std::string text = kx::Format("上传附件（%s）%d字节大于剩余附件空间%d字节！", fileName.c_str(),
                                            int(data.size()), int(kMaxBytes - m_bytes));
        MessageBox(infosenditem::OwnerOf(owner), text.c_str(), "提示", MB_OK | MB_ICONWARNING);
        return 0;
    }
    auto attachment = std::make_unique<InfoAttachment>();
    attachment->size = int32_t(data.size());
    attachment->stamp = int32_t(uint32_t(time(nullptr)));
    attachment->name = name;
    attachment->data = std::move(data);
    m_bytes += attachment->size;
    // The row goes to the end of the list just as the attachment goes to the end of the vector,
    // which keeps their indexes equal.
    AppendRow(*attachment);
    m_attachments.push_back(std::move(attachment));
    RenumberRows();
    return 1;
}

// Replaces the whole set without applying the count and space limits of Add. The total uses the
// announced sizes, so attachments whose data is still to come already count.
void CInfoAttachmentSet::TakeReceived(InfoAttachments received)
{
    RemoveAllAttachments();
    m_attachments = std::move(received);
    for (const auto& attachment : m_attachments) {
        m_bytes += attachment->size;
        AppendRow(*attachment);
    }
    RenumberRows();
}

void CInfoAttachmentSet::StoreData(int row, std::vector<uint8_t> data)
{
    InfoAttachment* attachment = At(row);
    if (!attachment)
        return;
    // Swaps the announced size for the real one, and so must run before size is overwritten: 1000
    // announced and 1200 received add 200.
    m_bytes += int64_t(data.size()) - attachment->size;
    attachment->size = int32_t(data.size());
    // Clears bit 0x80, the one for which AppendRow chooses image 0; the row below changes to image
    // 1 to match.
    attachment->flags &= 0x7F;
    attachment->data = std::move(data);
    if (m_list && m_list->GetSafeHwnd() && row < m_list->GetItemCount()) {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = row;
        const std::string text = RowText(*attachment);
        item.pszText = const_cast<char*>(text.c_str());
        item.iImage = 1;
        m_list->SetItem(&item);
    }
    RenumberRows();
}

void CInfoAttachmentSet::AppendRow(const InfoAttachment& attachment)
{
    if (m_list && m_list->GetSafeHwnd())
        m_list->InsertItem(m_list->GetItemCount(), RowText(attachment).c_str(), attachment.flags & 0x80 ? 0 : 1);
}

// Sets each row's item data to its current index. It has to run after every insertion or deletion,
// since a deletion shifts the rows behind it.
void CInfoAttachmentSet::RenumberRows()
{
    if (!m_list || !m_list->GetSafeHwnd())
        return;
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        m_list->SetItemData(row, DWORD_PTR(row));
}

void CInfoAttachmentSet::DeleteSelectedAttachments()
{
    if (!m_list || !m_list->GetSafeHwnd() || m_list->GetSelectedCount() == 0)
        return;
    // The index stays put after a deletion because the next row moves into its place. With rows 0
    // and 1 of three selected, row 0 is deleted twice, then the old row 2 is passed over.
    for (int row = 0; row < m_list->GetItemCount() && size_t(row) < m_attachments.size();) {
        if (!(m_list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) {
            ++row;
            continue;
        }
        // The size is read before erase destroys the attachment.
        m_bytes -= m_attachments[size_t(row)]->size;
        m_attachments.erase(m_attachments.begin() + row);
        m_list->DeleteItem(row);
    }
    RenumberRows();
}

void CInfoAttachmentSet::RemoveAllAttachments()
{
    m_attachments.clear();
    if (m_list && m_list->GetSafeHwnd())
        m_list->DeleteAllItems();
    m_bytes = 0;
}
