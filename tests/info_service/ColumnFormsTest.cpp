// The column description and contact forms: telephone and e-mail checks, the
// form help, and a reservation made end to end through the communication
// library against the loopback quote server.
#include "ServiceTestSupport.h"

#include <CommConnection.h>
#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <CommThreadData.h>
#include <DlgFqZiXunInfo.h>
#include <GuiTestSupport.h>
#include <InfoBrowserServices.h>
#include <InfoUserRights.h>
#include <ManualCommTimers.h>
#include <ModalLoopDriver.h>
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

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

using namespace std::chrono_literals;
using namespace servicetest;

namespace {

// Both the tests and the forms use this file, so a test that writes to it deletes it when done.
std::string ProfilePath() { return GetSysPath(SysPathSetting) + "JovixStar.ini"; }

// The id must name a control of the dialog, for the pointer is used unchecked.
std::string ItemText(CWnd& dialog, int id)
{
    std::string text;
    dialog.GetDlgItem(id)->GetWindowText(text);
    return text;
}

// Answers OK to each common dialog request but records only the message boxes, in the order they
// appear. The hook comes after the texts so that it is gone before they are.
class MessageBoxes {
public:
    std::vector<std::string> texts;

private:
    KxCommonDialogHookScope m_hook{[this](KxCommonDialogRequest& request) {
        if (request.kind == KxCommonDialogKind::MessageBox)
            texts.push_back(request.text);
        return IDOK;
    }};
};

}  // namespace

TEST(ColumnFormsValidation, PhonesAndEmails)
{
    struct Phone {
        const char* text;
        int minimum;
        bool anyPrefix;
        int valid;
    };
    // Hyphens and blanks are allowed but a letter isn't. With anyPrefix false the opening digits
    // matter too: 19123456789 passes, while 16123456789 fails at the same length and 1391234567
    // fails with only ten digits. An empty text fails even with a minimum of 0.
    const Phone phones[] = {
        {"021-5555 888", 7, true, 1},  {"021-5555 8a8", 7, true, 0}, {"123456", 7, true, 0},
        {"1391234567", 11, false, 0},  {"19123456789", 11, false, 1}, {"16123456789", 11, false, 0},
        {"", 0, true, 0},              {"12", 0, true, 1},
    };
    for (const Phone& each : phones)
        EXPECT_EQ(ValidatePhone(each.text, each.minimum, each.anyPrefix), each.valid) << each.text;

    struct Email {
        const char* text;
        int maximum;
        int valid;
    };
    const Email emails[] = {
        {"ab@c.d", 0, 1}, {"a@bc.d", 0, 0},   {"ab@cd", 0, 0},    {"ab@c.d@e", 0, 0},
        {"ab@c.d", 6, 0}, {"ab@c.d", 7, 1},   {"abcd@.", 0, 0},   {"", 0, 0},
    };
    for (const Email& each : emails)
        EXPECT_EQ(ValidateEmail(each.text, each.maximum), each.valid) << each.text << " " << each.maximum;
}

// The form number picks the group of keys: form 2 reads those that begin with YYKH. Each result
// goes into an argument, and the return value tells whether the form is known.
TEST(ColumnFormsHelp, ReadsTheFormsKeys)
{
    const std::string path = ProfilePath();
    WritePrivateProfileString("FQ_ZXINFO_HELP", "YYKH_OPEN", "1", path.c_str());
    // A profile value is a single line, so the line break is stored as the four characters \r\n
    // and the reader turns them into a real break.
    WritePrivateProfileString("FQ_ZXINFO_HELP", "YYKH_INFO", "预约后专人联系\\r\\n工作日回复", path.c_str());
    WritePrivateProfileString("FQ_ZXINFO_HELP", "YYKH_COLOR", "0X0000FF", path.c_str());
    int open = 0;
    std::string text;
    COLORREF colour = 0;
    ASSERT_EQ(ReadFormHelp(2, open, text, colour), 1);
    EXPECT_EQ(open, 1);
    EXPECT_EQ(text, "预约后专人联系\r\n工作日回复");
    EXPECT_EQ(colour, COLORREF(0x0000FF));
    // Form 3 is known but has no keys here. The call still returns 1 and sets open back to 0, so
    // nothing of form 2 lingers. Form 4 is unknown and returns 0.
    ASSERT_EQ(ReadFormHelp(3, open, text, colour), 1);
    EXPECT_EQ(open, 0);
    EXPECT_EQ(ReadFormHelp(4, open, text, colour), 0);
    kx::DeleteFilePath(path);
}

TEST(ColumnFormsOffline, WithoutAConnectionNothingIsAsked)
{
    CDlgFqZiXunInfo dialog(nullptr);
    // DoModal runs its own message loop and doesn't return until the dialog ends, so the checks
    // are handed to a driver that runs them once the window is visible. The action has to end the
    // dialog, or the test would stay in the loop.
    kxtest::ModalLoopDriver driver([&] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                   [&] {
                                       std::string caption;
                                       dialog.GetWindowText(caption);
                                       EXPECT_EQ(caption, "资讯栏目说明");
                                       EXPECT_EQ(ItemText(dialog, IDC_FORM_TEXT), "无法连接到服务器...");
                                       EXPECT_FALSE(dialog.GetDlgItem(IDC_FORM_PHONE)->IsWindowVisible());
                                       dialog.EndDialog(IDCANCEL);
                                   });
    dialog.DoModal();
    // If the driver never acted, the checks inside it never ran. This line keeps that from passing
    // as success.
    EXPECT_TRUE(driver.Acted());
}

namespace {

// Stands in for the page frame. It counts the accepted logins and passes received data to the
// windows that registered for it, while information notices are ignored.
class FormFrame : public CommNotifyReceiver {
public:
    // The loop walks over a copy, since a window that handles the message may unregister and
    // change the list. SendMessage returns only after the window has handled the notice, so the
    // pointer is used only during this call.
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

// Answers a request by its function number and repeats its key, by which an answer is matched to
// the form that asked. Both lists have two rows, which is the tree count the drivers wait for. The
// second column has no content, to bring up the default description. An unlisted function gets no
// answer.
std::vector<std::string> FormAnswers(const std::string& request)
{
    const uint32_t key = RequestKey(request);
    switch (RequestFunction(request)) {
    case 20105:
        return {AnswerPacket(key, 20105, 0,
                             TableText({"l_reservation_no", "vc_reservation_name", "vc_comments"},
                                       {{"1", "投资顾问面谈", "与投资顾问预约面谈时间"},
                                        {"2", "新股申购提醒", "新股发行前电话提醒"}}))};
    case 20100:
        return {AnswerPacket(key, 20100, 0, TableText({"error_no", "error_info"}, {{"0", "预约成功"}}))};
    case 20054:
        return {AnswerPacket(key, 20054, 0,
                             TableText({"l_service_no", "vc_service_site", "vc_service_name", "vc_service_type",
                                        "vc_service_content", "l_color", "l_crc_zx", "l_title"},
                                       {{"11", "", "早间快讯", "", "开盘前的市场要闻", "0", "0", "0"},
                                        {"12", "", "个股研究", "", "", "0", "0", "0"}}))};
    case 20098:
        return {AnswerPacket(key, 20098, 0, TableText({"error_no", "error_info"}, {{"0", "反馈成功"}}))};
    default: return {};
    }
}

}  // namespace

// Runs two forms over one login: a reservation and then feedback on a column. Each is first
// refused for a bad telephone and then accepted. What reached the server is checked after
// everything has been closed.
TEST(ColumnFormsEndToEnd, ReservationThroughTheLibrary)
{
    std::mutex mutex;
    std::vector<std::string> requests;
    // Shared with the server's handler, whose loop ends once this is true.
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!done) {
            // The short time-out brings the loop back to the done flag even when no frame arrives.
            auto frame = c.readFrame(50ms);
            if (!frame)
                continue;
            *frame = kxtest::QuoteExpanded(*frame);
            // The size is checked before the first two bytes are read. Frames that are too short
            // or start with another value are neither recorded nor answered.
            if (frame->size() < 24 || kx::ReadAt<uint16_t>(frame->data(), 0) != 0x0C0A)
                continue;
            {
                // The lock covers only the recording. The answers are sent without it, so the test
                // thread can read the requests meanwhile.
                std::lock_guard lock(mutex);
                requests.push_back(*frame);
            }
            for (const std::string& answer : FormAnswers(*frame))
                c.sendFrame(answer);
        }
    });
    // The settings have to name the loopback port before the connection is opened.
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    const std::string profile = ProfilePath();
    WritePrivateProfileString("FQ_ZXINFO_HELP", "YYKH_OPEN", "1", profile.c_str());
    WritePrivateProfileString("FQ_ZXINFO_HELP", "YYKH_INFO", "预约提交后将有专人与您联系\\r\\n工作日内回复",
                              profile.c_str());
    WritePrivateProfileString("FQ_ZXINFO_HELP", "YYKH_COLOR", "0X800000", profile.c_str());
    ProgramSiteRecord() = SiteCommonRecord{};
    // With the manual timers no timer fires by itself, so the test starts the connection with its
    // own call to TimerProc below.
    SetCommTimerService(&kxtest::ManualCommTimers());
    GetInfoUserRights() = {};
    GetInfoUserRights().personalName = "张三";
    GetInfoUserRights().departmentCode = 10000;
    // Returns copies made under the lock, so the caller can look at them while the server goes on
    // recording.
    auto sent = [&](int16_t function) {
        std::lock_guard lock(mutex);
        std::vector<std::string> found;
        for (const std::string& request : requests)
            if (RequestFunction(request) == function)
                found.push_back(request);
        return found;
    };

    CCommDataManager& manager = GetCommDataManager();
    FormFrame receiver;
    MessageBoxes boxes;
    {
        kxtest::CommRoutingWindow frame(manager, receiver);
        ASSERT_EQ(manager.OpenMarketConnections(frame.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        CommThreadData::TimerProc(frame.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        // The login must be through before the form opens. Without a connection the form shows
        // only its notice and sends no request.
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));
        // This is how the answers find their form: the dialog registers its window here and the
        // receiver sends the data on to it. Clearing the whole list is enough, as the two forms
        // run one after the other.
        GetInfoBrowserHooks().registerCommDataWindow = [&receiver](HWND window) { receiver.windows.push_back(window); };
        GetInfoBrowserHooks().unregisterCommDataWindow = [&receiver](HWND) { receiver.windows.clear(); };

        CDlgFqZiXunInfo dialog(nullptr);
        dialog.m_nFormMode = CDlgFqZiXunInfo::kReservation;
        // Starts as null and is filled by the ready check. Both drivers share it, so the second
        // one has to look it up again for its own dialog.
        auto* tree = static_cast<CTreeCtrl*>(static_cast<CWnd*>(nullptr));
        kxtest::ModalLoopDriver driver(
            [&] {
                tree = static_cast<CTreeCtrl*>(dialog.m_hWnd ? dialog.GetDlgItem(IDC_FORM_TREE) : nullptr);
                // Two items mean that the answer has come in and been shown, so the action can
                // start at once.
                return tree && tree->GetCount() == 2;
            },
            [&] {
                std::string caption;
                dialog.GetWindowText(caption);
                EXPECT_EQ(caption, "预约功能申请");
                EXPECT_EQ(ItemText(dialog, IDOK), "我要预约");
                EXPECT_EQ(ItemText(dialog, IDC_FORM_NAME), "张三");
                EXPECT_EQ(ItemText(dialog, IDC_FORM_HELP), "预约提交后将有专人与您联系\r\n工作日内回复");

                CRect second;
                // TRUE asks for the rectangle of the item's text alone, so its centre is a spot
                // where a click selects the item.
                tree->GetItemRect(tree->GetNextSiblingItem(tree->GetRootItem()), &second, TRUE);
                kxtest::Click(tree->m_hWnd, second.CenterPoint());
                KxPumpPendingMessages();
                EXPECT_EQ(ItemText(dialog, IDC_FORM_TEXT), "名称: 新股申购提醒 \r\n说明: 新股发行前电话提醒");

                // A telephone with a letter is refused, with nothing sent.
                dialog.SetDlgItemText(IDC_FORM_PHONE, "021-5555 8a8");
                // The semicolon and the comma are there to show what becomes of them in the
                // request.
                dialog.SetDlgItemText(IDC_FORM_EMAIL, "ab@c.d;x,y");
                ClickControl(dialog, IDOK);
                KxPumpPendingMessages();
                // The refusal comes before sending, so no reservation may have reached the server
                // yet.
                EXPECT_TRUE(sent(20100).empty());
                dialog.SetDlgItemText(IDC_FORM_PHONE, "021-5555 888");
                const auto canvas = kxtest::CaptureWindow(dialog.m_hWnd);
                EXPECT_TRUE(KxSavePictureFile(canvas->bitmap,
                                              (kx::GetProgramFolder() + "column-forms-reservation.png").c_str(),
                                              KxPictureFormat::Png));
                ClickControl(dialog, IDOK);
                // The first box was the refusal. The second shows the server's answer, so waiting
                // for it also proves the round trip.
                EXPECT_TRUE(KxPumpMessagesUntil([&] { return boxes.texts.size() == 2; }, 5000));
                dialog.EndDialog(IDCANCEL);
            },
            20000);
        dialog.DoModal();
        EXPECT_TRUE(driver.Acted());

        // Feedback on a column: the text empties once on focus, the mobile must be one.
        CDlgFqZiXunInfo feedback(nullptr);
        feedback.m_nFormMode = CDlgFqZiXunInfo::kFeedback;
        kxtest::ModalLoopDriver feedbackDriver(
            [&] {
                tree = static_cast<CTreeCtrl*>(feedback.m_hWnd ? feedback.GetDlgItem(IDC_FORM_TREE) : nullptr);
                return tree && tree->GetCount() == 2;
            },
            [&] {
                std::string caption;
                feedback.GetWindowText(caption);
                EXPECT_EQ(caption, "栏目意见反馈");
                EXPECT_EQ(ItemText(feedback, IDC_FORM_PHONE_LABEL), "手机号码");
                // In feedback mode the name field holds the landline and the phone field holds the
                // mobile number, so the stricter mobile check applies to the phone field.
                EXPECT_EQ(ItemText(feedback, IDC_FORM_NAME_LABEL), "固定电话");
                CRect second;
                tree->GetItemRect(tree->GetNextSiblingItem(tree->GetRootItem()), &second, TRUE);
                kxtest::Click(tree->m_hWnd, second.CenterPoint());
                KxPumpPendingMessages();
                // The second column came without content, so the form puts in its default text.
                EXPECT_EQ(ItemText(feedback, IDC_FORM_TEXT), "名称: 个股研究 \r\n说明: 没有说明");
                // The edit's focus notice as it comes when the user clicks into it.
                const HWND text = feedback.GetDlgItem(IDC_FORM_TEXT)->m_hWnd;
                // The first focus clears the description to make room for the user's words. A
                // second focus must leave the text alone, or typed feedback would be lost.
                feedback.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FORM_TEXT, EN_SETFOCUS), LPARAM(text.id));
                EXPECT_EQ(ItemText(feedback, IDC_FORM_TEXT), "");
                feedback.SetDlgItemText(IDC_FORM_TEXT, "x");
                feedback.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FORM_TEXT, EN_SETFOCUS), LPARAM(text.id));
                EXPECT_EQ(ItemText(feedback, IDC_FORM_TEXT), "x") << "emptied once only";
                feedback.SetDlgItemText(IDC_FORM_TEXT, "建议增加盘后点评;谢谢,再见");
                feedback.SetDlgItemText(IDC_FORM_NAME, "021-5555 888");
                // This number has ten digits, so the feedback is refused although the landline is
                // valid.
                feedback.SetDlgItemText(IDC_FORM_PHONE, "1391234567");
                feedback.SetDlgItemText(IDC_FORM_EMAIL, "ab@c.d;x,y");
                ClickControl(feedback, IDOK);
                KxPumpPendingMessages();
                EXPECT_TRUE(sent(20098).empty());
                feedback.SetDlgItemText(IDC_FORM_PHONE, "19123456789");
                ClickControl(feedback, IDOK);
                // The boxes are counted over both forms: two from the reservation, then one
                // refusal and one answer here.
                EXPECT_TRUE(KxPumpMessagesUntil([&] { return boxes.texts.size() == 4; }, 5000));
                feedback.EndDialog(IDCANCEL);
            },
            20000);
        feedback.DoModal();
        EXPECT_TRUE(feedbackDriver.Acted());
        // Set before the connections close, so the server's loop can end.
        done = true;
        manager.CloseAll();
    }
    SetCommTimerService(nullptr);
    GetInfoBrowserHooks() = {};
    GetInfoUserRights() = {};
    kx::DeleteFilePath(profile);

    ASSERT_EQ(sent(20105).size(), 1u);
    // The text is a field count, a row count, the field names and then the values, each ended by
    // the byte 1. The literals are split where a digit or a letter from a to f follows, because
    // the escape would otherwise take it in. The length comes to 2 + 19 + 2 = 23.
    EXPECT_EQ(RequestText(sent(20105)[0]), std::string("1\x01" "1\x01l_reservation_no\x01" "0\x01", 23));
    const std::vector<std::string> reservations = sent(20100);
    ASSERT_EQ(reservations.size(), 1u);
    const std::string text = RequestText(reservations[0]);
    EXPECT_NE(text.find("\x01" "10000\x01"), std::string::npos);
    // The 2 is the number of the clicked reservation. Its address has the semicolon and the comma
    // turned into blanks.
    EXPECT_NE(text.find("\x01" "2\x01" "021-5555 888\x01" "ab@c.d x y\x01\x01" "1\x01"), std::string::npos) << text;
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"请填写必要的联系电话,以便我们的工作人员及时与你联系", "预约成功",
                                                     "请填写正确的手机号码,以便我们的工作人员及时与你联系",
                                                     "反馈成功"}));
    const std::vector<std::string> advice = sent(20098);
    ASSERT_EQ(advice.size(), 1u);
    // The 12 is the number of the clicked column. The separators in the feedback become blanks,
    // and the two telephones are joined by a full-width comma with the landline first. In the
    // address the separators are dropped, where the reservation put blanks.
    EXPECT_NE(RequestText(advice[0]).find("\x01" "12\x01建议增加盘后点评 谢谢 再见\x01" "021-5555 888，19123456789\x01"
                                          "ab@c.dxy\x01" "1\x01"),
              std::string::npos)
        << RequestText(advice[0]);
}
