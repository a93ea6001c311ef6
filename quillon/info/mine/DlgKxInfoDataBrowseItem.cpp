// Opening a row of the information-mine browser: the content request and
// answer, read marks, the reading record, the grade prompt, the command links
// of the content and the attachment download.
#include "DlgDownloadAttachFile.h"
#include "DlgKxInfoDataBrowse.h"
#include "InfoAnswer.h"
#include "InfoBrowserResources.h"
#include "InfoBrowserServices.h"
#include "InfoServiceRequest.h"
#include "InfoUserRights.h"

#include <InfoHelpers.h>
#include <InfoPath.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <TextTools.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>
#include <kxplat/Time.h>

#include <cstring>

namespace infoitem {

// These four values arrive as wParam of OnItemMessage, where the first and third also tell how
// lParam is to be read.
constexpr WPARAM kRowSelected = 21;
constexpr WPARAM kRowDoubleClicked = 0x203;
constexpr WPARAM kListOnlyDoubleClick = 22;
// The number equals kEmbeddedTemplate, but here it is a question: the reply is the template this
// browser was made from, whichever that is.
constexpr WPARAM kAskMode = 30872;
constexpr LPARAM kGradeWizardArgument = 38;
constexpr int kFavoriteImage = 1;

// Returns a reference so that the dialog can be given the address of the pointer, and so that
// DownloadAttachment can see whether a download window is open. It is null until the first
// download.
CDlgDownloadAttachFile*& DownloadHolder()
{
    static CDlgDownloadAttachFile* holder = nullptr;
    return holder;
}

}  // namespace infoitem


CDlgDownloadAttachFile* AttachmentDownloadWindow() { return infoitem::DownloadHolder(); }

LRESULT CDlgKxInfoDataBrowse::OnListNotice(WPARAM wParam, LPARAM lParam) { return OnItemMessage(wParam, lParam); }

// Button-down notices and the mode question are answered before the rights check, so they work at
// any user level. The result is the template number for the mode question, 1 after the message box
// about the user level, and 0 otherwise.
LRESULT CDlgKxInfoDataBrowse::OnItemMessage(WPARAM wParam, LPARAM lParam)
{
    if (wParam == kListButtonDownNotice) {
        if (m_templateId == kEmbeddedTemplate && GetInfoBrowserHooks().makeHostViewCurrent)
            GetInfoBrowserHooks().makeHostViewCurrent(m_pHostView);
        return 0;
    }
    if (wParam == infoitem::kAskMode)
        return LRESULT(m_templateId);
    // What the user sees without the right depends on the layout: content and list together show
    // the grade page, hidden content leads to a message box. With the content visible and the list
    // hidden neither branch applies and the message goes on below.
    if (!m_bHasRight) {
        if (m_bContentVisible && m_bListVisible) {
            ShowGradePage(1);
            return 0;
        }
        if (!m_bContentVisible) {
            if (::MessageBox(m_hWnd, "您的级别不够看该资讯，是否马上提升你的级别？", "提示",
                             MB_YESNO | MB_ICONQUESTION) == IDYES) {
                CWnd* frame = GetInfoBrowserHooks().activePageFrame ? GetInfoBrowserHooks().activePageFrame() : nullptr;
                if (frame)
                    frame->PostMessage(g_msgGetQuorMain, WPARAM(g_msgGetQuorMain + 108),
                                       infoitem::kGradeWizardArgument);
            }
            return 1;
        }
    }
    // lParam has two meanings for this message: with the content visible it is an attachment
    // number, with the content hidden it is the item's address and goes to OpenItem.
    if (wParam == infoitem::kListOnlyDoubleClick && m_bContentVisible) {
        DownloadAttachment(int(lParam));
        return 0;
    }
    if (wParam == infoitem::kRowSelected || wParam == infoitem::kRowDoubleClicked ||
        wParam == infoitem::kListOnlyDoubleClick)
        OpenItem(lParam);
    return 0;
}

// The address is read as an entry or as a favourite record according to the image of the row at
// the selection mark, so the mark must already be on the item's row. A null item or a row without
// an image clears the content and the shown item and requests nothing.
void CDlgKxInfoDataBrowse::OpenItem(LPARAM item)
{
    ShowGradePage(0);
    if (!item) {
        if (m_pContent)
            m_pContent->ShowContent("", -1);
        SetShownItem(0, nullptr);
        return;
    }
    if (m_pContent)
        m_pContent->ShowContent("", -1);
    const int image = RowImage(m_list.GetSelectionMark());
    if (image < 0) {
        SetShownItem(0, nullptr);
        return;
    }
    const auto* entry = reinterpret_cast<const InfoRecord*>(item);
    // A favourite brings its own path and security code, so the browser's path parts and stock are
    // not used. The record is also passed on as an entry, which requires it to begin with the
    // entry's fields.
    if (image == infoitem::kFavoriteImage) {
        const auto* record = reinterpret_cast<const InfoMarkRecord*>(item);
        const InfoKey key = ParseInfoPath(RecordText(record->key));
        SetShownItem(0, nullptr);
        RequestContent(*entry, &record->code, key.format, key.keyName, key.vendor, key.iniFile);
    } else {
        SetShownItem(0, nullptr);
        // A mine entry becomes the shown item even when it has no attachments. Its address is
        // kept, not a copy, so the entry must stay alive while it is shown.
        if (IsMineEntry(*entry))
            SetShownItem(MineAttachmentCount(*entry), entry);
        if (GetInfoUserRights().readingRecords == 1 && m_rowIndexMap.count(entry)) {
            // A selection made by code is not reported as reading. The flag holds for one entry
            // and is then cleared, so the next opening is reported again.
            if (!m_bSelectedByCode)
                SendReadingRecord(*entry);
            m_bSelectedByCode = 0;
        }
        MarkRead(m_list.GetSelectionMark(), *entry);
        const StockCode code = StockCodeOrZero();
        RequestContent(*entry, m_stock ? &code : nullptr, m_pathKey, m_part2, m_part3, m_part4);
    }
}

// The text is packed as a service request first and then wrapped for the user centre. If the
// packet is empty or no send hook is set, the report is dropped without a message.
void CDlgKxInfoDataBrowse::SendReadingRecord(const InfoRecord& entry)
{
    const std::string text = FormatReadLogRequest(EntryInt32(entry, mineentry::kIndexNumber),
                                                  std::to_string(entry.Date()),
                                                  EntryInt32(entry, mineentry::kServiceNumber), entry.Title());
    const std::vector<uint8_t> packet = MakeUserCenterRequest(MakeInfoServiceRequest(text, kReadLogFunction, 0), 0);
    const auto& send = GetInfoBrowserHooks().sendServerRequest;
    if (!packet.empty() && send)
        send(packet.data(), int(packet.size()), 1, 1);
}

void CDlgKxInfoDataBrowse::MarkRead(int row, const InfoRecord& entry)
{
    if (!IsServiceEntry(entry) || m_nImageBitmap == 0)
        return;
    const std::string key = FormatInfoEntryTitle(entry);
    if (m_readMarks.count(key))
        return;
    const int32_t service = EntryInt32(entry, mineentry::kServiceNumber);
    // The map and the row's image change only after the mark was accepted, so a failed attempt is
    // repeated the next time the entry is opened.
    if (AddReadMark(key, service, "") != 1)
        return;
    m_readMarks[key] = service;
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    // The read picture is the unread one plus one: 4 becomes 5 for an entry dated before today, 2
    // becomes 3 for the others.
    item.iImage = entry.Date() < TodayYmd() ? 5 : 3;
    m_list.SetItem(&item);
}

// The heading is set before the hooks are checked, so it changes even when no request can be sent.
// A null code asks without a security.
void CDlgKxInfoDataBrowse::RequestContent(const InfoRecord& entry, const StockCode* code, const std::string& pathKey,
                                          const std::string& part2, const std::string& part3, const std::string& part4)
{
    if (m_title.GetSafeHwnd()) {
        m_title.SetWindowText(("  " + entry.Title()).c_str());
        m_title.Invalidate(TRUE);
    }
    const InfoBrowserHooks& hooks = GetInfoBrowserHooks();
    if (!hooks.activePageFrame || !hooks.activePageFrame() || !hooks.sendServerRequest)
        return;
    // The serial's low byte and this window's id travel with the request; OnCommData compares both
    // to recognise the answer.
    const std::vector<uint8_t> request =
        BuildInfoRequest(code, uint8_t(AdvanceRequestSerial(0)), infoanswer::kContentType, pathKey, int32_t(m_hWnd.id),
                         &entry, part2, part3, part4);
    if (!request.empty())
        hooks.sendServerRequest(request.data(), int(request.size()), 1, 1);
}

LRESULT CDlgKxInfoDataBrowse::OnCommData(WPARAM, LPARAM lParam)
{
    const uint8_t* answer = CompleteInfoAnswer(reinterpret_cast<const CommNotify*>(lParam));
    // An answer to another window, or one whose serial has since moved on, is ignored. Just the
    // low byte counts: a serial of 258 is compared as 2.
    if (!answer || answer[2] != uint8_t(AdvanceRequestSerial(0)) || kx::ReadAt<uint32_t>(answer, 4) != m_hWnd.id)
        return 0;
    const int32_t length = CheckedInfoDataLength(answer, reinterpret_cast<const CommNotify*>(lParam)->currentLength);
    if (length < 0)
        return 0;
    const uint16_t type = kx::ReadAt<uint16_t>(answer, 0);
    if (type == infoanswer::kAttachmentType) {
        if (m_nCurrentAttachment >= 0 && size_t(m_nCurrentAttachment) < m_attachments.size())
            OpenDataAsTempFile(answer + infoanswer::kData, size_t(length),
                               m_attachments[size_t(m_nCurrentAttachment)]->name);
        return 1;
    }
    if (type == infoanswer::kContentType && m_pContent)
        return OnContentAnswer(answer + infoanswer::kData, length);
    return 1;
}

// Needs m_pContent, which OnCommData checks before the call. The body is parsed before anything
// else because DownloadAttachment relies on the attachments it yields.
LRESULT CDlgKxInfoDataBrowse::OnContentAnswer(const uint8_t* data, int32_t length)
{
    std::string text;
    InfoItemKey author, linked;
    author.Reset();
    linked.Reset();
    ParseInfoItemBody(m_pShownItem, data, length, text, &m_attachments, &author, &linked);
    // With the content hidden, opening a row means fetching its first attachment; 0 stands for the
    // first in both numberings of DownloadAttachment.
    if (!m_bContentVisible) {
        DownloadAttachment(0);
        return 0;
    }
    // A mine entry is shown through a cache file that the view opens by path, other text directly.
    // The favourite test comes before the cast because a favourite row's copy is a different
    // record.
    const void* copy = RowCopy(SelectedFocusedRow());
    if (copy && RowImage(SelectedFocusedRow()) != infoitem::kFavoriteImage &&
        IsMineEntry(*static_cast<const InfoRecord*>(copy))) {
        const std::string path = WriteContentCacheFile(text, IsMhtEntry(*static_cast<const InfoRecord*>(copy)));
        if (!path.empty())
            m_pContent->OpenUrl(path, 0);
    } else {
        m_pContent->ShowContent(text, -1);
    }
    return 1;
}

// A flag of 1 shows the prompt page and other values clear the content. If the page cannot be
// written the old content stays, but the layout is still recomputed.
void CDlgKxInfoDataBrowse::ShowGradePage(int flag)
{
    if (flag == 1) {
        const std::string page = WriteGradePromptPage();
        if (!page.empty() && m_pContent)
            m_pContent->OpenUrl(page, 0);
    } else if (m_pContent) {
        m_pContent->ShowContent("", 0);
    }
    RecalcLayout();
}

// The count does not size the list: attachments stay empty until the content answer is parsed, and
// a download asked for before that returns 0.
void CDlgKxInfoDataBrowse::SetShownItem(int attachmentCount, const InfoRecord* item)
{
    m_pShownItem = attachmentCount == 0 && !item ? nullptr : item;
    m_attachments.clear();
    RecalcLayout();
}

// Returns 0 when an attachment or reservation link lacks its number, and 1 for handled, unknown
// and null addresses. Upper-casing the address lets links match in any letter case.
LRESULT CDlgKxInfoDataBrowse::OnClickUrl(WPARAM, LPARAM lParam)
{
    const char* address = reinterpret_cast<const char*>(lParam);
    if (!address)
        return 1;
    const std::string url = kx::ToUpperAscii(address);
    // The keyword must have been found beforehand, since substr throws on npos. "KXINFOATTATCH&2"
    // splits into two parts and yields 2; a second part that is not a number yields 0.
    const auto secondPart = [&url](const char* keyword, int& number) {
        std::vector<std::string> parts;
        SplitString(std::string_view(url).substr(FindText(url, keyword)), "&", parts);
        if (parts.size() < 2)
            return false;
        number = std::atoi(parts[1].c_str());
        return true;
    };
    int number = 0;
    if (FindText(url, "KXINFOATTATCH") != std::string::npos) {
        if (!secondPart("KXINFOATTATCH", number))
            return 0;
        DownloadAttachment(number);
        return 1;
    }
    if (FindText(url, "KXINFOQUICKUPDATE") != std::string::npos) {
        OnOpenGradeWizard();
        return 1;
    }
    if (FindText(url, "KXINFORESERVATION") != std::string::npos) {
        if (!secondPart("KXINFORESERVATION", number))
            return 0;
        if (GetInfoBrowserHooks().openReservation)
            GetInfoBrowserHooks().openReservation(number);
        return 1;
    }
    return 1;
}

// The number counts from 1 for entries with an index number, where 0 also means the first, and
// from 0 for the others. Returns 1 once the dialog has its request, and 0 if no item is shown, the
// number is out of range, or the window or request cannot be made.
int CDlgKxInfoDataBrowse::DownloadAttachment(int number)
{
    m_nCurrentAttachment = number;
    if (!m_pShownItem)
        return 0;
    // The request names the attachment in the entry's file field, so a copy is altered and the
    // shown item keeps its content path.
    InfoRecord copy = *m_pShownItem;
    const std::string contentPath = m_pShownItem->FileName();
    const size_t separator = kx::ReverseFindSeparator(contentPath);
    const std::string folder = separator == std::string::npos ? std::string() : contentPath.substr(0, separator + 1);
    std::memset(copy.FileField(), 0, 80);
    const int32_t indexNumber = EntryInt32(copy, mineentry::kIndexNumber);
    int attachment;
    std::string path;
    if (indexNumber != 0) {
        const int oneBased = number == 0 ? 1 : number;
        attachment = oneBased - 1;
        if (attachment < 0 || size_t(attachment) >= m_attachments.size())
            return 0;
        // Index number 1234 and attachment 2 format as "1234", two blanks and "2"; with the blanks
        // replaced the name is "1234002".
        path = kx::Format("%d%3d", indexNumber, oneBased);
        std::replace(path.begin(), path.end(), ' ', '0');
    } else {
        attachment = number;
        if (attachment < 0 || attachment >= MineAttachmentCount(copy) || size_t(attachment) >= m_attachments.size())
            return 0;
        // Without an index number the name is the attachment's stamp in the content file's folder,
        // or the stamp alone when the path has no separator.
        path = kx::Format("%s%i", folder.c_str(),
                          EntryInt32(copy, mineentry::kAttachmentStamps + 4 * size_t(attachment)));
    }
    kx::CopyTruncated(copy.FileField(), 80, path);
    // From here on the member holds the position counted from 0, the form in which OnCommData
    // indexes m_attachments.
    m_nCurrentAttachment = attachment;
    if (infoitem::DownloadHolder())
        infoitem::DownloadHolder()->DestroyWindow();
    auto* dialog = new CDlgDownloadAttachFile(nullptr, &infoitem::DownloadHolder(), IDD_DOWNLOAD_ATTACHMENT);
    dialog->m_strTitle = "下载附件";
    dialog->m_strNameLabel = "附件名称";
    dialog->m_strFileName = m_attachments[size_t(attachment)]->name;
    // The window first: its handle is the requester key the answer carries.
    if (!dialog->CreateAndShow()) {
        delete dialog;
        return 0;
    }
    const StockCode code = StockCodeOrZero();
    std::vector<uint8_t> request =
        BuildInfoRequest(m_stock ? &code : nullptr, uint8_t(AdvanceRequestSerial(0)), infoanswer::kAttachmentType,
                         m_pathKey, int32_t(dialog->RequesterKey()), &copy, m_part2, m_part3, m_part4);
    if (request.empty()) {
        dialog->DestroyWindow();
        return 0;
    }
    // Unlike a content request, this one is not passed to the send hook here; the dialog takes
    // over the bytes.
    dialog->SetRequest(std::move(request));
    return 1;
}
