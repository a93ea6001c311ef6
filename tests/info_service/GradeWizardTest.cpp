// The grade application wizard: its start-up requests, the answers that
// bring it to the service table, the steps, the agreement and the
// application, first against a scripted sender, then end to end through the
// real communication library and the loopback quote server.
#include "ServiceTestSupport.h"

#include <CommConnection.h>
#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <CommThreadData.h>
#include <DlgAgreement.h>
#include <GuiTestSupport.h>
#include <InfoBrowserServices.h>
#include <InfoServiceSend.h>
#include <InfoUserRights.h>
#include <ManualCommTimers.h>
#include <ModalLoopDriver.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RegisteredMessages.h>
#include <ServiceResources.h>
#include <SysPath.h>
#include <ZiXunUserGrade.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/MessageBox.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>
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

std::string GradeProfilePath() { return GetSysPath(SysPathSetting) + "JovixStar.ini"; }

// Clears the record first, so nothing of an earlier test is left, and then describes a user of the
// third grade who may apply for the two above it. The two flags decide which ways of applying the
// wizard offers.
void SignInUser(bool assets, bool membership)
{
    InfoUserRights& rights = GetInfoUserRights();
    rights = {};
    rights.departmentCode = 10000;
    rights.userNumberText = "U1001";
    rights.personalName = "张三";
    rights.gradeNumberText = "1";
    rights.gradeName = "铜牌";
    // The highest grade comes first here, and the grade combo keeps that order. The lists in the
    // wizard run the other way.
    rights.gradesOpenToApplication = "金牌\r\n银牌";
    rights.assetsModeOffered = assets ? 1 : 0;
    rights.membershipModeOffered = membership ? 1 : 0;
}

std::string WizardItemText(CWnd& dialog, int id)
{
    std::string text;
    dialog.GetDlgItem(id)->GetWindowText(text);
    return text;
}

// Gives an empty string when nothing is selected, since the index is then -1.
std::string ComboText(CWnd& dialog, int id)
{
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
    std::string text;
    if (combo->GetCurSel() >= 0)
        combo->GetLBText(combo->GetCurSel(), text);
    return text;
}

// Pending messages are handled first, so the picture shows the window as it was last painted.
void SavePicture(CWnd& window, const std::string& name)
{
    KxPumpPendingMessages();
    const auto canvas = kxtest::CaptureWindow(window.m_hWnd);
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, (kx::GetProgramFolder() + name).c_str(), KxPictureFormat::Png));
}

// Message boxes answered as a user would: "是" to questions, "确定" otherwise.
class AnsweredBoxes {
public:
    std::vector<std::string> texts;

private:
    // Dialogs other than message boxes are cancelled and leave no text. For the rest, the masked
    // style tells a yes-or-no question from a plain notice.
    KxCommonDialogHookScope m_hook{[this](KxCommonDialogRequest& request) {
        if (request.kind != KxCommonDialogKind::MessageBox)
            return IDCANCEL;
        texts.push_back(request.text);
        return (request.style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    }};
};

// Accepts or declines the agreement dialog once it runs.
std::unique_ptr<kxtest::ModalLoopDriver> AnswerAgreement(int answer, std::string* shownText)
{
    // The agreement runs in its own modal loop inside the click on the Next button, so the driver
    // has to be made before that click and kept alive until it returns.
    return std::make_unique<kxtest::ModalLoopDriver>(
        [] {
            // The active window can be the wizard or none at all. The cast gives null for both,
            // and the driver goes on waiting.
            auto* dialog = dynamic_cast<CDlgAgreement*>(CWnd::FromHandle(::GetActiveWindow()));
            return dialog && dialog->IsWindowVisible();
        },
        [answer, shownText] {
            auto* dialog = dynamic_cast<CDlgAgreement*>(CWnd::FromHandle(::GetActiveWindow()));
            // The text has to be read before the dialog ends. A null pointer means that the caller
            // doesn't want it.
            if (shownText)
                *shownText = WizardItemText(*dialog, IDC_AGREEMENT_TEXT);
            dialog->EndDialog(answer);
        });
}

class GradeWizardTest : public ::testing::Test {
protected:
    // A setting stored by an earlier run would change what the wizard shows, so each test begins
    // without the file.
    void SetUp() override { kx::DeleteFilePath(GradeProfilePath()); }
    void TearDown() override
    {
        GetInfoUserRights() = {};
        InfoConnectionManager() = nullptr;
    }
};

}  // namespace

// Walks from the loading text through the service table to the fee step and declines the agreement
// there. The scripted sender hands out its answers only when Deliver is called, so the states in
// between can be observed. The packets and texts are compared after the wizard has closed.
TEST_F(GradeWizardTest, AnswersBringTheServicesThenTheFees)
{
    SignInUser(true, true);
    ScriptedInfoServer server(&GradeWizardAnswers);
    AnsweredBoxes boxes;
    CZiXunUserGrade wizard(nullptr);
    std::string agreementShown;
    std::unique_ptr<kxtest::ModalLoopDriver> agreement;
    bool loadingShown = false;
    uint32_t key = 0;
    kxtest::ModalLoopDriver driver(
        [&] {
            // Looked up before Deliver, as the first answers replace this title. The flag stays
            // set once the title has been seen, because the check runs again and again.
            loadingShown = loadingShown || WizardItemText(wizard, IDC_GRADE_STEP_TITLE) == "正在下载...等级对应服务明细表";
            server.Deliver();
            // Shown first: a child of a dialog not yet shown counts as hidden.
            return wizard.IsWindowVisible() && wizard.StepNumber() == 0 &&
                   wizard.GetDlgItem(IDC_GRADE_NEXT)->IsWindowEnabled();
        },
        [&] {
            // Kept for the comparison after the modal loop, where each packet sent must carry it.
            key = wizard.RequesterKey();
            EXPECT_EQ(WizardItemText(wizard, IDC_GRADE_STEP_TITLE), "等级对应服务明细表");
            auto* services = static_cast<CListCtrl*>(wizard.GetDlgItem(IDC_GRADE_SERVICE_LIST));
            EXPECT_EQ(services->GetItemCount(), 3);
            EXPECT_EQ(services->GetItemText(1, 0), "个股研究");
            EXPECT_EQ(services->GetItemText(1, 1), "※");
            EXPECT_EQ(services->GetItemText(1, 2), "△");
            EXPECT_EQ(services->GetItemText(1, 3), "●");
            EXPECT_NE(WizardItemText(wizard, IDC_GRADE_EXPLAIN).find("投资内参:\r\n\t每周投资策略与组合建议"),
                      std::string::npos);
            SavePicture(wizard, "grade-wizard-services.png");

            ClickControl(wizard, IDC_GRADE_NEXT);
            EXPECT_EQ(wizard.StepNumber(), 1);
            // Both ways of applying are offered, and the membership fee is the one selected at
            // first.
            EXPECT_EQ(ComboText(wizard, IDC_GRADE_MODE_COMBO), "会员模式（元）");
            EXPECT_EQ(ComboText(wizard, IDC_GRADE_COMBO), "金牌");
            EXPECT_EQ(WizardItemText(wizard, IDC_GRADE_NEXT), "申请");
            EXPECT_TRUE(wizard.GetDlgItem(IDC_GRADE_FEE_LIST)->IsWindowVisible());
            auto* fees = static_cast<CListCtrl*>(wizard.GetDlgItem(IDC_GRADE_FEE_LIST));
            ASSERT_EQ(fees->GetItemCount(), 3);
            EXPECT_EQ(fees->GetItemText(2, 0), "金牌");  // the highest grade last
            // A grade chosen in the combo selects its row in the lists, lowest grade first.
            auto* grades = static_cast<CComboBox*>(wizard.GetDlgItem(IDC_GRADE_COMBO));
            // Setting the selection by code sends no notice, so the change message is sent by
            // hand. Entry 1 of the combo is the second highest grade, which is row 1 of the three
            // rows that start with the lowest.
            grades->SetCurSel(1);
            wizard.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GRADE_COMBO, CBN_SELCHANGE), LPARAM(grades->m_hWnd.id));
            EXPECT_EQ(fees->GetNextItem(-1, LVNI_SELECTED), 1);
            grades->SetCurSel(0);
            // Entry 1 is the half-year period, which gives the fee of 1500 in the confirmation
            // text below.
            static_cast<CComboBox*>(wizard.GetDlgItem(IDC_GRADE_PERIOD_COMBO))->SetCurSel(1);
            SavePicture(wizard, "grade-wizard-fees.png");

            // Declined: back at step 1, nothing sent.
            agreement = AnswerAgreement(IDCANCEL, &agreementShown);
            // Counted just before the click, so the start-up requests don't matter and only a
            // packet sent by the declined application would show.
            const size_t sentBefore = server.sent.size();
            ClickControl(wizard, IDC_GRADE_NEXT);
            EXPECT_TRUE(agreement->Acted());
            EXPECT_EQ(wizard.StepNumber(), 1);
            EXPECT_EQ(server.sent.size(), sentBefore);

            // The start-up prompt switched off.
            ClickControl(wizard, IDC_GRADE_AUTO_PROMPT);
            wizard.EndDialog(IDCANCEL);
        });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Acted());
    EXPECT_TRUE(loadingShown);

    // An assertion, because the next lines index the first three packets. Their order is fixed:
    // 20012, then 20037, then 20111.
    ASSERT_GE(server.sent.size(), 3u);
    EXPECT_EQ(RequestFunction(server.sent[0]), 20012);
    EXPECT_EQ(RequestFunction(server.sent[1]), 20037);
    EXPECT_EQ(RequestFunction(server.sent[2]), 20111);
    // The 6 and the 1 are the counts of fields and rows. Six names follow and then six values, of
    // which the fifth is empty, hence the two separators in a row.
    EXPECT_EQ(RequestText(server.sent[0]),
              "6\x01" "1\x01l_depart_no\x01l_rank_no\x01" "c_index_type\x01l_rank_type\x01vc_audit_no\x01"
              "vc_audit_depart\x01" "10000\x01" "0\x01" "0\x01" "3\x01\x01" "0\x01");
    // The index travels as text with six decimals, so -1 appears as -1.000000.
    EXPECT_EQ(RequestText(server.sent[2]),
              "3\x01" "1\x01l_depart_no\x01vc_user_no\x01" "en_index\x01" "10000\x01U1001\x01-1.000000\x01");
    for (const std::string& packet : server.sent)
        EXPECT_EQ(RequestKey(packet), key);

    // The declined agreement brings up no box of its own. The only text is the question asked
    // before it.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "您选择的申请方式是：会员模式（元）\r\n"
                              "您选择的申请等级是：金牌，缴费时间是半年，缴费金额为：1500");
    EXPECT_EQ(agreementShown, "金牌服务协议\r\n\r\n您可浏览的栏目列表为：\r\n早间快讯\r\n个股研究\r\n投资内参");
    // The default of -1 tells a value that was never written from the 1 that the click stores.
    EXPECT_EQ(GetPrivateProfileInt("GradeAutoUpdatePrompt", "AutoUpdatePrompt", -1, GradeProfilePath().c_str()), 1);
}

// With neither way of applying offered and no grade open, the first click still leads to step 1
// but the second can't go further. Both combos stay empty there, and the label for the highest
// grade ends at its colon.
TEST_F(GradeWizardTest, WithoutAModeNextStaysAtStepOne)
{
    SignInUser(false, false);
    GetInfoUserRights().gradesOpenToApplication.clear();
    ScriptedInfoServer server(&GradeWizardAnswers);
    CZiXunUserGrade wizard(nullptr);
    kxtest::ModalLoopDriver driver(
        [&] {
            server.Deliver();
            // Shown first: a child of a dialog not yet shown counts as hidden.
            return wizard.IsWindowVisible() && wizard.StepNumber() == 0 &&
                   wizard.GetDlgItem(IDC_GRADE_NEXT)->IsWindowEnabled();
        },
        [&] {
            EXPECT_EQ(WizardItemText(wizard, IDC_GRADE_HIGHEST), "您可申请最高等级：");
            ClickControl(wizard, IDC_GRADE_NEXT);
            ClickControl(wizard, IDC_GRADE_NEXT);
            EXPECT_EQ(wizard.StepNumber(), 1);
            EXPECT_EQ(static_cast<CComboBox*>(wizard.GetDlgItem(IDC_GRADE_MODE_COMBO))->GetCount(), 0);
            EXPECT_EQ(static_cast<CComboBox*>(wizard.GetDlgItem(IDC_GRADE_COMBO))->GetCurSel(), -1);
            wizard.EndDialog(IDCANCEL);
        });
    wizard.DoModal();
    EXPECT_TRUE(driver.Acted());
}

// With only the assets mode offered, step 1 shows the commission table in place of the fees.
// Accepting the agreement sends an application whose fee is left empty.
TEST_F(GradeWizardTest, AssetsModeAppliesWithoutAFee)
{
    SignInUser(true, false);
    ScriptedInfoServer server(&GradeWizardAnswers);
    AnsweredBoxes boxes;
    CZiXunUserGrade wizard(nullptr);
    std::unique_ptr<kxtest::ModalLoopDriver> agreement;
    kxtest::ModalLoopDriver driver(
        [&] {
            server.Deliver();
            // Shown first: a child of a dialog not yet shown counts as hidden.
            return wizard.IsWindowVisible() && wizard.StepNumber() == 0 &&
                   wizard.GetDlgItem(IDC_GRADE_NEXT)->IsWindowEnabled();
        },
        [&] {
            ClickControl(wizard, IDC_GRADE_NEXT);
            EXPECT_TRUE(wizard.GetDlgItem(IDC_GRADE_COMMISSION_LIST)->IsWindowVisible());
            EXPECT_EQ(WizardItemText(wizard, IDC_GRADE_STEP_TITLE), "等级对应佣金明细表");
            auto* commissions = static_cast<CListCtrl*>(wizard.GetDlgItem(IDC_GRADE_COMMISSION_LIST));
            EXPECT_EQ(commissions->GetItemText(0, 1), "0-10元");
            // Made before the click, which doesn't return until the agreement has been answered.
            agreement = AnswerAgreement(IDOK, nullptr);
            ClickControl(wizard, IDC_GRADE_NEXT);
            wizard.EndDialog(IDCANCEL);
        });
    wizard.DoModal();
    ASSERT_TRUE(driver.Acted());
    std::string application;
    // If several applications were sent, the last one would stay here.
    for (const std::string& packet : server.sent)
        if (RequestFunction(packet) == 20030)
            application = RequestText(packet);
    // The field name has eleven characters and its separator one, so adding 12 lands on the first
    // value.
    const std::string values = application.substr(application.find("l_action_in\x01") + 12);
    // The fourth value, the fee, is empty. The last but one is 1 for the assets mode, where the
    // membership application has 2.
    EXPECT_EQ(values, "10000\x01U1001\x01" "1\x01\x01" "3\x01" "1\x01" "3\x01" "2\x01" "1\x01" "1\x01");
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"您选择的申请方式是：日均资产（万元）\r\n您选择的申请等级是：金牌"});
}

// The first request is answered with a packet whose length is off by one. The wizard shows its
// message and closes by itself, with the result of a cancel.
TEST_F(GradeWizardTest, AnswerOfAnotherLengthClosesTheWizard)
{
    SignInUser(true, false);
    ScriptedInfoServer server([](const std::string& request) {
        return RequestFunction(request) == 20012
                   ? std::vector<std::string>{AnswerPacket(RequestKey(request), 20012, 0, RankAnswerText(), true, 1)}
                   : std::vector<std::string>{};
    });
    AnsweredBoxes boxes;
    CZiXunUserGrade wizard(nullptr);
    // The driver's only task is to deliver the answer. Its action is empty because the wizard has
    // to end without help.
    kxtest::ModalLoopDriver driver([&] { return server.Deliver() > 0; }, [] {});
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Worning!!!!"});
}

namespace {

// The page frame's part: logins counted, complete answers handed to the
// registered windows.
class BroadcastingFrame : public CommNotifyReceiver {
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

}  // namespace

// Repeats the membership application with a real connection in place of the scripted sender. The
// server's handler records the requests and answers them from the same script, and the finished
// application is compared byte for byte at the end.
TEST_F(GradeWizardTest, ApplicationReachesTheServerThroughTheLibrary)
{
    std::mutex mutex;
    std::vector<std::string> requests;
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!done) {
            // Returns empty after 50 milliseconds without a frame, so the handler soon notices
            // that the test is done.
            auto frame = c.readFrame(50ms);
            if (!frame)
                continue;
            *frame = kxtest::QuoteExpanded(*frame);
            // Only frames of at least 24 bytes that begin with this value count as requests, so
            // the checks on order below aren't disturbed by other traffic.
            if (frame->size() < 24 || kx::ReadAt<uint16_t>(frame->data(), 0) != 0x0C0A)
                continue;
            {
                std::lock_guard lock(mutex);
                requests.push_back(*frame);
            }
            for (const std::string& answer : GradeWizardAnswers(*frame))
                c.sendFrame(answer);
        }
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    SetCommTimerService(&kxtest::ManualCommTimers());
    SignInUser(true, true);
    // Gives a copy of the first request with this function, or an empty string as long as there is
    // none, which lets it serve as a wait condition.
    auto sentFunction = [&](int16_t function) {
        std::lock_guard lock(mutex);
        for (const std::string& request : requests)
            if (RequestFunction(request) == function)
                return request;
        return std::string();
    };

    std::string application;
    {
        // Declared before the windows that refer to it, so it is destroyed after them.
        CCommDataManager manager;
        BroadcastingFrame receiver;
        kxtest::CommRoutingWindow frame(manager, receiver);
        ASSERT_EQ(manager.OpenMarketConnections(frame.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        // The manual timer service leaves the start to the test, and this call makes the
        // connection begin its login.
        CommThreadData::TimerProc(frame.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));
        // The wizard registers its window through this hook. Without it the receiver would have no
        // window to send the answers to, and the Next button would never be enabled.
        GetInfoBrowserHooks().registerCommDataWindow = [&receiver](HWND window) { receiver.windows.push_back(window); };
        GetInfoBrowserHooks().unregisterCommDataWindow = [&receiver](HWND) { receiver.windows.clear(); };

        AnsweredBoxes boxes;
        CZiXunUserGrade wizard(nullptr);
        std::unique_ptr<kxtest::ModalLoopDriver> agreement;
        kxtest::ModalLoopDriver driver(
            [&] {
                return wizard.IsWindowVisible() && wizard.StepNumber() == 0 &&
                       wizard.GetDlgItem(IDC_GRADE_NEXT)->IsWindowEnabled();
            },
            [&] {
                ClickControl(wizard, IDC_GRADE_NEXT);
                EXPECT_EQ(wizard.StepNumber(), 1);
                static_cast<CComboBox*>(wizard.GetDlgItem(IDC_GRADE_PERIOD_COMBO))->SetCurSel(1);
                agreement = AnswerAgreement(IDOK, nullptr);
                ClickControl(wizard, IDC_GRADE_NEXT);
                EXPECT_TRUE(agreement->Acted());
                EXPECT_EQ(wizard.StepNumber(), 2);
                // The request is recorded on the server's side, some time after the click. The
                // wizard must stay open until it is there, since the connection is closed soon
                // afterwards.
                EXPECT_TRUE(KxPumpMessagesUntil([&] { return !sentFunction(20030).empty(); }, 5000));
                wizard.EndDialog(IDCANCEL);
            },
            20000);
        kxtest::CommRoutingWindow launcher(manager, receiver);
        // RunModal is given the manager and a second routing window, so the wizard sends through
        // the real library.
        wizard.RunModal(&manager, &launcher);
        EXPECT_TRUE(driver.Acted());
        application = sentFunction(20030);
        // The flag ends the server's loop before the connections close. The application has been
        // copied by then.
        done = true;
        manager.CloseAll();
    }
    SetCommTimerService(nullptr);
    GetInfoBrowserHooks() = {};

    ASSERT_FALSE(application.empty());
    // Ten names and ten values. Here the fee is filled in: 1500, for the half-year period selected
    // above.
    EXPECT_EQ(RequestText(application),
              "10\x01" "1\x01l_depart_no\x01vc_user_no\x01" "c_fee_type\x01" "en_rank_fee\x01"
              "c_application_type\x01vc_origin_rank\x01vc_rank_no\x01" "c_state\x01" "c_service_type\x01"
              "l_action_in\x01"
              "10000\x01U1001\x01" "3\x01" "1500\x01" "3\x01" "0\x01" "3\x01" "2\x01" "2\x01" "1\x01");
    // The two bytes at offset 16 hold the length of the whole packet, so they must agree with what
    // arrived.
    EXPECT_EQ(kx::ReadAt<uint16_t>(application.data(), 16), uint16_t(application.size()));
    std::lock_guard lock(mutex);
    // At least the three start-up requests and the application. The lock is still taken because
    // the server object lives until the end of the test.
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(RequestFunction(requests[0]), 20012);
    EXPECT_EQ(RequestFunction(requests[1]), 20037);
    EXPECT_EQ(RequestFunction(requests[2]), 20111);
}
