// The publishing dialog end to end: the loopback quote server answers its
// action texts, index, content and attachment requests through the real
// communication library; the dialog lists, loads, submits and voids.
#include "ServiceTestSupport.h"

#include <CommConnection.h>
#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <CommThreadData.h>
#include <GuiTestSupport.h>
#include <InfoBrowserServices.h>
#include <InfoSend.h>
#include <InfoUserRights.h>
#include <ManualCommTimers.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RegisteredMessages.h>
#include <ServiceResources.h>
#include <SysPath.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/Profile.h>
#include <kxplat/ShellOpen.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

using namespace std::chrono_literals;
using namespace servicetest;

namespace {

constexpr int32_t kUser = 4321;
constexpr int32_t kDepartment = 10000;

struct EntryFields {
    int32_t date;
    int32_t time;
    std::string title;
    int32_t status = 0;
    std::vector<int32_t> stamps = {};
    int32_t user = kUser;
    int32_t department = kDepartment;
    uint8_t state = 0;
};

InfoRecord Entry(const EntryFields& fields, int32_t service)
{
    InfoRecord entry{};
    entry.bytes[0] = 127;
    entry.SetInt32(3, fields.date);
    entry.SetInt32(7, fields.time);
    std::memcpy(entry.bytes + 11, fields.title.data(), std::min<size_t>(fields.title.size(), 64));
    std::memcpy(entry.bytes + 75, "zx\\item.htm", 11);
    entry.SetInt32(159, 100);
    entry.SetInt32(199, service);
    entry.SetInt32(203, fields.status);
    for (size_t i = 0; i < fields.stamps.size(); ++i)
        entry.SetInt32(211 + 4 * i, fields.stamps[i]);
    entry.SetInt32(231, fields.department);
    entry.SetInt32(235, fields.user);
    entry.bytes[255] = fields.state;
    return entry;
}

std::string IndexData(const std::vector<EntryFields>& entries, int32_t service)
{
    std::string data(16, '\0');
    for (const EntryFields& fields : entries) {
        const InfoRecord entry = Entry(fields, service);
        data.append(reinterpret_cast<const char*>(entry.bytes), sizeof entry.bytes);
    }
    return data;
}

// The answer to an information request: its head and path text, the data.
std::string InfoAnswerTo(const std::string& request, const std::string& data)
{
    std::string answer(420, '\0');
    std::memcpy(answer.data(), request.data(), 16);
    std::memcpy(answer.data() + 32, request.data() + 36, 384);
    kx::WriteAt(answer.data(), 416, int32_t(data.size()));
    return answer + data;
}

std::string TextAnswer(uint32_t key, const std::string& text)
{
    std::string packet(20, '\0');
    kx::WriteAt(packet.data(), 0, uint16_t(0x0C0A));
    kx::WriteAt(packet.data(), 4, key);
    kx::WriteAt(packet.data(), 16, int32_t(text.size()));
    return packet + text;
}

std::string ItemBody()
{
    InfoItemKey author;
    author.Set(1, "编辑", "李四");
    std::string body = "<p>本周策略：关注低估值蓝筹。</p>" + author.ToString() + "\r\n";
    for (const char* name : {"周报.pdf", "资讯退回信息.txt"}) {
        std::string block(82, '\0');
        std::memcpy(block.data(), name, std::strlen(name));
        block[80] = '\r';
        block[81] = '\n';
        body += block;
    }
    return body;
}

const std::map<int32_t, std::string> kAttachmentData = {{701, std::string(3000, 'p')}, {702, "标题不规范，请修改后重新提交"}};

class PublishingFrame : public CommNotifyReceiver {
public:
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        if (notify->kind == kNotifyLoginAccepted)
            ++logins;
        else if (notify->kind == kNotifyReceived && notify->event == 4 && notify->data)
            for (HWND window : std::vector<HWND>(windows))
                ::SendMessage(window, g_msgQuorCommData, 0, LPARAM(notify));
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }

    int logins = 0;
    std::vector<HWND> windows;
};

// The server's side: every request kept, the scripted answers sent.
struct PublishingServer {
    std::mutex mutex;
    std::vector<std::string> requests;
    std::atomic<bool> done{false};

    std::vector<std::string> Of(uint16_t type)
    {
        std::lock_guard lock(mutex);
        std::vector<std::string> found;
        for (const std::string& request : requests)
            if (kx::ReadAt<uint16_t>(request.data(), 0) == type)
                found.push_back(request);
        return found;
    }

    std::vector<std::string> Answer(const std::string& request)
    {
        const uint16_t type = kx::ReadAt<uint16_t>(request.data(), 0);
        const uint32_t key = kx::ReadAt<uint32_t>(request.data(), 4);
        if (type == 0x0C0A) {
            const std::string action = request.substr(30);
            if (action == "Action=getservicedetail\r\n")
                return {TextAnswer(key, "Action=getservicedetail\r\nerrorno=2\r\nmessage=ok\r\n"
                                        "getservicedetail=5|晨会纪要|51|晨会,0|每日晨会\x02"
                                        "12|投资周报|121|周报,0|每周策略")};
            if (action == "Action=getdepartment\r\n")
                return {TextAnswer(key, "Action=getdepartment\r\nerrorno=2\r\nmessage=ok\r\n"
                                        "getdepartment=10000|总部营业部\x02" "20000|分部")};
            return {};
        }
        if (type == 0x8FFE) {
            std::vector<std::string> answers;
            const uint16_t count = kx::ReadAt<uint16_t>(request.data(), 16);
            size_t at = 18 + 2 * size_t(count);
            for (uint16_t i = 0; i < count; ++i) {
                const uint16_t length = kx::ReadAt<uint16_t>(request.data(), 18 + 2 * i);
                const std::string sub = request.substr(at, length);
                at += length;
                const std::string path(sub.data() + 36);
                if (path == " ;资讯类别;5;ServiceTree.ini")
                    answers.push_back(InfoAnswerTo(sub, IndexData({{20240103, 90000, "[晨会] 周三晨会", 0},
                                                                   {20240105, 90000, "[晨会] 周五晨会", 0x04},
                                                                   {20240104, 90000, "[晨会] 周四晨会", 0x01},
                                                                   {20240106, 90000, "他人", 0, {}, 99}},
                                                                  5)));
                else if (path == " ;资讯类别;12;ServiceTree.ini")
                    answers.push_back(InfoAnswerTo(
                        sub, IndexData({{20240108, 90000, "[周报] 第二周策略", 0x08, {701, 702}},
                                        {20240102, 90000, "[周报] 第一周策略", 0x02},
                                        {20240109, 90000, "分部", 0, {}, kUser, 20000},
                                        {20240110, 90000, "隐藏", 0, {}, kUser, kDepartment, 1}},
                                       12)));
            }
            return answers;
        }
        if (type == 0x0503)
            return {InfoAnswerTo(request, ItemBody())};
        if (type == 0x0507) {
            const std::string remote(request.data() + 228);
            const int32_t stamp = std::atoi(remote.substr(remote.find_last_not_of("0123456789") + 1).c_str());
            const auto found = kAttachmentData.find(stamp);
            return {InfoAnswerTo(request, found == kAttachmentData.end() ? std::string() : found->second)};
        }
        if (type == 0x0C06)
            return {std::string("\x06\x0C", 2) + std::string(22, '\0')};
        return {};
    }
};

// Whether a pixel of the colour lies in the band of rows.
bool BandHasColour(const kxtest::TestCanvas& canvas, const std::vector<COLORREF>& pixels, const CRect& band,
                   COLORREF colour)
{
    for (int y = std::max(0, int(band.top)); y < std::min(canvas.Height(), int(band.bottom)); ++y)
        for (int x = std::max(0, int(band.left)); x < std::min(canvas.Width(), int(band.right)); ++x)
            if (pixels[size_t(y) * size_t(canvas.Width()) + size_t(x)] == colour)
                return true;
    return false;
}

}  // namespace

TEST(InfoSendRights, NoMaintainRightNoDialog)
{
    GetInfoUserRights() = {};
    GetInfoUserRights().rightsWord = 0x1000000;
    std::vector<std::string> boxes;
    KxCommonDialogHookScope hook([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    EXPECT_EQ(OpenInfoSendDialog(nullptr), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"你没有权限维护信息！！\r\n请与管理员联系！！"});
    EXPECT_EQ(GetInfoUserRights().rightsWord, 0x1000000);
    GetInfoUserRights() = {};
}

TEST(InfoSendRights, NoSubmitRightAndAToolBarOfItsOwn)
{
    GetInfoUserRights() = {};
    GetInfoUserRights().rightsWord = int32_t(0x20000000);
    std::vector<std::string> boxes;
    KxCommonDialogHookScope hook([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    auto* first = new CInfoSend(nullptr);
    ASSERT_TRUE(first->GetSafeHwnd());
    ClickControl(*first, IDOK);
    EXPECT_EQ(boxes, std::vector<std::string>{"抱歉！！你没有权限发布信息！！请与管理员联系！！"});
    EXPECT_FALSE(first->m_starCombo.IsWindowVisible()) << "no star rating";
    EXPECT_EQ(first->m_starCombo.GetCurSel(), 0);
    first->SendMessage(WM_COMMAND, ID_SEND_TOGGLE_TOOLBAR, 0);
    EXPECT_FALSE(first->ToolBarShown());
    first->OnCancel();
    auto* second = new CInfoSend(nullptr);
    ASSERT_TRUE(second->GetSafeHwnd());
    EXPECT_TRUE(second->ToolBarShown());
    second->SendMessage(WM_COMMAND, ID_SEND_TOGGLE_TOOLBAR, 0);
    EXPECT_FALSE(second->ToolBarShown()) << "the first toggle of a new dialog hides the tool bar";
    second->OnCancel();
    GetInfoUserRights() = {};
}

TEST(InfoSendRights, WithoutAConnectionTheRefreshTimerSaysSoOnce)
{
    GetInfoUserRights() = {};
    GetInfoUserRights().rightsWord = int32_t(0x20000000);
    CInfoSend* dialog = nullptr;
    std::vector<std::string> boxes;
    KxCommonDialogHookScope hook([&](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        // A tick arriving while the box is up.
        if (dialog && boxes.size() == 1)
            dialog->SendMessage(WM_TIMER, WPARAM(dialog->RequesterKey()), 0);
        return IDOK;
    });
    dialog = new CInfoSend(nullptr);
    ASSERT_TRUE(dialog->GetSafeHwnd());
    ASSERT_EQ(dialog->IsDlgButtonChecked(IDC_SEND_AUTO_REFRESH), BST_CHECKED);
    for (int tick = 0; tick < 3; ++tick)
        dialog->SendMessage(WM_TIMER, WPARAM(dialog->RequesterKey()), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"没有连接网络！"});
    ClickControl(*dialog, IDC_SEND_REFRESH);
    EXPECT_EQ(boxes.size(), 2u) << "the user's own refresh is answered every time";
    dialog->OnCancel();
    GetInfoUserRights() = {};
}

TEST(InfoSendEndToEnd, ListsLoadsSubmitsAndVoids)
{
    PublishingServer script;
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!script.done) {
            auto frame = c.readFrame(50ms);
            if (!frame)
                continue;
            *frame = kxtest::QuoteExpanded(*frame);
            if (frame->size() < 20)
                continue;
            {
                std::lock_guard lock(script.mutex);
                script.requests.push_back(*frame);
            }
            for (const std::string& answer : script.Answer(*frame))
                c.sendFrame(answer);
        }
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    kx::DeleteFilePath(GetSysPath(SysPathSetting) + "ServiceTree.ini");
    WritePrivateProfileString("SendInfoSaveTitle", "SaveTitle", ";,?.\"早盘提示\";,?.",
                              (GetSysPath(SysPathSetting) + "JovixStar.ini").c_str());
    ProgramSiteRecord() = SiteCommonRecord{};
    SetCommTimerService(&kxtest::ManualCommTimers());
    InfoUserRights& rights = GetInfoUserRights();
    rights = {};
    rights.rightsWord = int32_t(0x50000000u | 0x1000000u);
    rights.userNumber = kUser;
    rights.departmentCode = kDepartment;
    rights.starRating = 1;
    rights.userName = "编辑甲";
    std::vector<std::string> boxes;
    KxCommonDialogHookScope hook([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    std::vector<std::string> opened;
    KxSetDesktopOpenHandler([&opened](const std::string& url) { return opened.push_back(url), true; });

    CCommDataManager& manager = GetCommDataManager();
    PublishingFrame receiver;
    {
        kxtest::CommRoutingWindow frame(manager, receiver);
        ASSERT_EQ(manager.OpenMarketConnections(frame.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        CommThreadData::TimerProc(frame.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));
        InfoBrowserHooks& hooks = GetInfoBrowserHooks();
        hooks.registerCommDataWindow = [&receiver](HWND window) { receiver.windows.push_back(window); };
        hooks.unregisterCommDataWindow = [&receiver](HWND) { receiver.windows.clear(); };
        hooks.sendServerRequest = [&manager](const void* packet, int length, int, int) {
            CCommConnection* connection = manager.FindLiveConnection(1);
            return connection && connection->SendData(packet, length) > 0 ? 1 : 0;
        };

        auto* dialog = new CInfoSend(nullptr);
        ASSERT_TRUE(dialog->GetSafeHwnd());
        dialog->ShowWindow(SW_SHOW);
        std::string caption;
        dialog->GetWindowText(caption);
        EXPECT_EQ(caption.rfind("资讯录入    账号:[", 0), 0u) << caption;
        EXPECT_EQ(caption.substr(caption.size() - std::strlen("]名称[编辑甲]")), "]名称[编辑甲]");
        EXPECT_EQ(dialog->m_titleCombo.GetCount(), 1);
        ASSERT_TRUE(KxPumpMessagesUntil(
            [&] { return dialog->m_columnCombo.GetCount() == 2 && dialog->m_departmentCombo.GetCount() == 2; },
            5000));
        EXPECT_EQ(script.Of(0x0C0A).size(), 3u);
        EXPECT_EQ(dialog->m_departmentCombo.GetCurSel(), 0);

        ClickControl(*dialog, IDC_SEND_REFRESH);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return dialog->Items().size() == 5; }, 5000));
        KxPumpPendingMessages();
        const std::vector<std::string> combined = script.Of(0x8FFE);
        ASSERT_EQ(combined.size(), 1u);
        EXPECT_EQ(kx::ReadAt<uint16_t>(combined[0].data(), 16), 2);
        const uint16_t first = kx::ReadAt<uint16_t>(combined[0].data(), 18);
        EXPECT_EQ(std::string(combined[0].data() + 22 + 36), " ;资讯类别;5;ServiceTree.ini");
        EXPECT_EQ(std::string(combined[0].data() + 22 + first + 36), " ;资讯类别;12;ServiceTree.ini");
        EXPECT_EQ(dialog->m_itemList.GetItemCount(), 5);
        EXPECT_EQ(dialog->m_itemList.GetItemText(0, 0), "2024年01月08日09:00:00  [周报] 第二周策略");
        EXPECT_EQ(dialog->m_itemList.GetItemText(4, 0), "2024年01月02日09:00:00  [周报] 第一周策略");
        EXPECT_EQ(dialog->m_itemList.GetItemText(0, 2), "已退回");
        EXPECT_EQ(dialog->m_itemList.GetItemText(0, 4), "总部营业部");
        std::string indicator;
        dialog->m_returnedLink.GetWindowText(indicator);
        EXPECT_EQ(indicator, "存在退回资讯  [个数:1]");

        // Rows in their state's colour: returned, voided, audited, new, and status 2.
        const auto list = kxtest::CaptureWindow(dialog->m_itemList.m_hWnd);
        const std::vector<COLORREF> pixels = list->Pixels();
        const COLORREF colours[] = {RGB(255, 0, 0), RGB(200, 200, 0), RGB(0, 255, 100), RGB(63, 128, 255),
                                    RGB(0, 127, 255)};
        for (int row = 0; row < 5; ++row) {
            CRect band;
            dialog->m_itemList.GetItemRect(row, &band, LVIR_BOUNDS);
            band.OffsetRect(1, 1);
            EXPECT_TRUE(BandHasColour(*list, pixels, band, colours[row])) << "row " << row;
        }

        // Selecting the returned item loads its text and fetches both attachments in turn.
        CRect top;
        dialog->m_itemList.GetItemRect(0, &top, LVIR_LABEL);
        kxtest::Click(dialog->m_itemList.m_hWnd, top.CenterPoint());
        ASSERT_TRUE(KxPumpMessagesUntil(
            [&] {
                const auto& held = dialog->AttachmentSet().Attachments();
                return held.size() == 2 && !(held[0]->flags & 0x80) && !(held[1]->flags & 0x80);
            },
            5000));
        KxPumpPendingMessages();
        EXPECT_EQ(script.Of(0x0507).size(), 2u);
        EXPECT_EQ(dialog->FetchMode(), 0);
        EXPECT_EQ(dialog->Editor()->GetHtml(), "<p>本周策略：关注低估值蓝筹。</p>");
        std::string title, author;
        dialog->m_titleCombo.GetWindowText(title);
        EXPECT_EQ(title, "第二周策略");
        dialog->GetDlgItemText(IDC_SEND_AUTHOR_NAME, author);
        EXPECT_EQ(author, "李四");
        EXPECT_EQ(dialog->m_attachmentList.GetItemText(0, 0), "周报.pdf    [2.930 KB]");
        dialog->m_returnedLink.GetWindowText(indicator);
        EXPECT_EQ(indicator, "标题不规范，请修改后重新提交");
        const auto link = kxtest::CaptureWindow(dialog->m_returnedLink.m_hWnd);
        EXPECT_GT(link->CountColor(RGB(255, 0, 0)), 0) << "the return reason shows red";

        const auto canvas = kxtest::CaptureWindow(dialog->m_hWnd);
        EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, (kx::GetProgramFolder() + "publishing-dialog.png").c_str(),
                                      KxPictureFormat::Png));

        // A held attachment opens from a temporary file.
        CRect pdf;
        dialog->m_attachmentList.GetItemRect(0, &pdf, LVIR_LABEL);
        kxtest::DoubleClick(dialog->m_attachmentList.m_hWnd, pdf.CenterPoint());
        KxPumpPendingMessages();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].substr(opened[0].size() - 4), ".pdf");
        EXPECT_EQ(script.Of(0x0507).size(), 2u);

        // Submitted with the held attachment; the return reason stays home.
        ClickControl(*dialog, IDOK);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return dialog->AttachmentSet().Attachments().empty(); }, 5000));
        const std::vector<std::string> submissions = script.Of(0x0C06);
        ASSERT_EQ(submissions.size(), 1u);
        const std::string& packet = submissions[0];
        const int32_t recordLength = kx::ReadAt<int32_t>(packet.data(), 4);
        const std::string record = packet.substr(20, size_t(recordLength));
        const int32_t textLength = kx::ReadAt<int32_t>(record.data(), 260);
        const size_t bodyLength = size_t(textLength) - 2 - 82;
        EXPECT_EQ(record.size(), 287 + bodyLength + 82 + 3000);
        EXPECT_EQ(std::string(record.data() + 4 + 11), "[晨会纪要] 第二周策略");
        EXPECT_EQ(kx::ReadAt<int32_t>(record.data(), 4 + 207), 0x1000000);
        EXPECT_EQ(kx::ReadAt<int32_t>(record.data(), 4 + 235), kUser);
        EXPECT_EQ(kx::ReadAt<int32_t>(record.data(), 264), 3000);
        EXPECT_EQ(kx::ReadAt<int32_t>(record.data(), 268), 0);
        EXPECT_EQ(std::string(record.data() + 286 + bodyLength), "周报.pdf");
        InfoItemKey author2;
        std::memcpy(&author2, record.data() + 284 + bodyLength - 70, 70);
        EXPECT_TRUE(author2.HasTag());
        EXPECT_EQ(author2.kind, 1);

        // Voiding: a returned item may go, an audited one may not.
        dialog->m_itemList.SetSelectionMark(0);
        ClickControl(*dialog, IDC_SEND_VOID);
        EXPECT_EQ(dialog->m_itemList.GetItemText(0, 3), "已作废");
        dialog->m_itemList.SetSelectionMark(2);
        ClickControl(*dialog, IDC_SEND_VOID);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return script.Of(0x0C08).size() == 1; }, 5000));
        EXPECT_EQ(kx::ReadAt<int32_t>(script.Of(0x0C08)[0].data(), 20 + 4), 0);

        // A column click sorts by that column, ascending first, then descending.
        auto clickColumn = [&](int column) {
            NMLISTVIEW click{};
            click.hdr.hwndFrom = dialog->m_itemList.m_hWnd;
            click.hdr.idFrom = IDC_SEND_ITEMS;
            click.hdr.code = LVN_COLUMNCLICK;
            click.iSubItem = column;
            return dialog->SendMessage(WM_NOTIFY, IDC_SEND_ITEMS, LPARAM(&click));
        };
        EXPECT_EQ(clickColumn(1), 1);
        EXPECT_EQ(dialog->m_itemList.GetItemText(4, 1), "已审核");
        clickColumn(1);
        EXPECT_EQ(dialog->m_itemList.GetItemText(0, 1), "已审核");
        clickColumn(0);
        clickColumn(0);
        EXPECT_EQ(dialog->m_itemList.GetItemText(0, 0), "2024年01月08日09:00:00  [周报] 第二周策略");

        // An item without attachments asks for its text only.
        const size_t contents = script.Of(0x0503).size();
        CRect third;
        dialog->m_itemList.GetItemRect(3, &third, LVIR_LABEL);
        kxtest::Click(dialog->m_itemList.m_hWnd, third.CenterPoint());
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return script.Of(0x0503).size() == contents + 1; }, 5000));
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return !dialog->Editor()->GetHtml().empty(); }, 5000));
        EXPECT_EQ(script.Of(0x0507).size(), 2u);
        EXPECT_TRUE(dialog->AttachmentSet().Attachments().empty());

        dialog->OnCancel();
        script.done = true;
        manager.CloseAll();
    }
    KxSetDesktopOpenHandler(nullptr);
    SetCommTimerService(nullptr);
    GetInfoBrowserHooks() = {};
    GetInfoUserRights() = {};
    EXPECT_EQ(boxes, std::vector<std::string>{"不能修改该资讯!!"});
}
