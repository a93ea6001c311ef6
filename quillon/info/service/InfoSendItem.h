// The publishing side of the item records: the published-item record of the
// list, the state texts of its columns, captions by code, the open-command
// check of received attachments, and the attachment set of the publishing
// dialog (at most 4 files added, 4 MiB in all).
#pragma once

#include <InfoMineEntry.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CListCtrl;
class CWnd;

class InfoSendItem {
public:
    InfoSendItem() = default;
    // A service number of -1 or a missing entry leaves it empty.
    InfoSendItem(int32_t serviceNumber, const InfoRecord* entry, int32_t position);
    InfoSendItem(const InfoSendItem& other) { *this = other; }
    InfoSendItem& operator=(const InfoSendItem& other);

    void Reset();
    bool IsEmpty() const { return !m_entry; }
    int32_t ServiceNumber() const { return m_serviceNumber; }
    const InfoRecord* Entry() const { return m_entry.get(); }
    InfoRecord* MutableEntry() { return m_entry.get(); }
    int32_t Position() const { return m_position; }

    static const InfoSendItem* FindByEntry(const std::vector<InfoSendItem>& items, const InfoRecord* entry);

private:
    int32_t m_serviceNumber = -1;
    std::unique_ptr<InfoRecord> m_entry;
    int32_t m_position = -1;
};

namespace itemstatus {
constexpr int32_t kAudited = 0x01;
constexpr int32_t kVoided = 0x04;
constexpr int32_t kReturned = 0x08;
}  // namespace itemstatus

const char* AuditStateText(int32_t flags);   // "审核状态"
const char* ReturnStateText(int32_t flags);  // "退回状态"
const char* VoidStateText(int32_t flags);    // "有效状态"

// The caption stored under the code, or "".
std::string GetCodeCaption(int32_t code, const RankStarCodeMap& map);

// 1 when the desktop has a default application for the name's extension.
int HasOpenCommand(const std::string& fileName);

// A file the user picks: not a program (EXE, COM, BAT), not empty. 1 when read.
int PickAttachmentFile(std::vector<uint8_t>& data, std::string& fileName, CWnd* owner = nullptr);

class CInfoAttachmentSet {
public:
    static constexpr int kMaxAdded = 4;
    static constexpr int64_t kMaxBytes = 0x400000;

    // The list whose rows mirror the attachments ("附件列表").
    void BindList(CListCtrl* list) { m_list = list; }
    // Asks for a file and adds it (button 10392).
    int AddAttachment(CWnd* owner);
    // 1 when the data were attached; a duplicate name is dropped silently.
    int Add(const std::string& fileName, std::vector<uint8_t> data, CWnd* owner);
    void DeleteSelectedAttachments();  // button 10391
    void RemoveAllAttachments();       // button 10394 and every item loaded
    // The attachments of a loaded item; their data arrive later.
    void TakeReceived(InfoAttachments received);

    // The arrived data of a received attachment: the row shows its size and image 1.
    void StoreData(int row, std::vector<uint8_t> data);
    InfoAttachment* At(int row) const
    {
        return row >= 0 && size_t(row) < m_attachments.size() ? m_attachments[size_t(row)].get() : nullptr;
    }
    const InfoAttachments& Attachments() const { return m_attachments; }
    int64_t AttachmentBytes() const { return m_bytes; }
    static std::string RowText(const InfoAttachment& attachment);

private:
    void AppendRow(const InfoAttachment& attachment);
    void RenumberRows();

    InfoAttachments m_attachments;
    CListCtrl* m_list = nullptr;
    int64_t m_bytes = 0;
};
