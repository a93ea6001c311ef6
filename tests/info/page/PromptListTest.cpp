// The prompt list: the slots of PrompList.dat in both letter forms, the
// list's order and texts, the grade question and opening a prompt.
#include "ShellTestSupport.h"

#include <HtmlLinks.h>
#include <InfoBrowserServices.h>
#include <InfoItemFiles.h>
#include <InfoTreeDisp.h>
#include <InfoUserRights.h>
#include <LetterCodec.h>
#include <SpecialInfoList.h>
#include <VlmPrompList.h>

#include <ChildFrame.h>
#include <DlgDownloadAttachFile.h>
#include <KxDocTemplate.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <ShellIds.h>
#include <SysPath.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/Profile.h>
#include <kxplat/ScreenCapture.h>

#include <gtest/gtest.h>

#include <utility>

#include <cstring>

namespace {

// Builds prompt records byte by byte, stores them as letter text under numbered keys of a profile
// file, and checks what reading, listing and opening make of them. The first test works on a file
// of its own. The others share a fixture that starts the program, sets a login, fills that login's
// prompt file with three records and answers message boxes itself. Each of these tests then
// creates the dialog, which has to come after the file is filled, and looks at its rows or opens
// the marked one.
struct PromptFields {
    int32_t entry;
    const char* path;
    int32_t date;
    int32_t time;
    const char* title;
    int32_t grade;
};

// Lays the fields out at fixed byte offsets; 87 and 91 are not multiples of four, so the numbers
// go through WriteAt and not through a cast pointer. The texts are copied without their
// terminating zero and without a length check: the path has 67 bytes before the date at 87, the
// title 188 before the grade at 283.
PromptRecord MakePrompt(const PromptFields& fields)
{
    PromptRecord record;
    kx::WriteAt<int32_t>(record.bytes.data(), 16, fields.entry);
    std::memcpy(record.bytes.data() + 20, fields.path, std::strlen(fields.path));
    kx::WriteAt<int32_t>(record.bytes.data(), 87, fields.date);
    kx::WriteAt<int32_t>(record.bytes.data(), 91, fields.time);
    std::memcpy(record.bytes.data() + 95, fields.title, std::strlen(fields.title));
    kx::WriteAt<int32_t>(record.bytes.data(), 283, fields.grade);
    return record;
}

// The slot number in decimal is the key. LIST and LISTCOUNT are not touched here, so the caller
// has to set them to match the slots it fills.
void WriteSlot(const std::string& file, int slot, const PromptRecord& record, bool signedForm)
{
    const std::string text = signedForm ? EncodeLetterText(record.bytes.data(), record.bytes.size())
                                        : EncodeUnsignedLetterText(record.bytes.data(), record.bytes.size());
    WritePrivateProfileString("PROMP", std::to_string(slot).c_str(), text.c_str(), file.c_str());
}

// LIST is the slot after the newest one and LISTCOUNT the size of the ring. With 3 and 5, reading
// goes through slots 2, 1, 0 and then 4, 3, so the four filled slots come back in the order 2, 0,
// 4, 3.
TEST(PromptFile, SlotsInBothLetterFormsAndAWrappedRing)
{
    const std::string file = kx::GetProgramFolder() + "PrompTest.dat";
    kx::DeleteFilePath(file);
    WritePrivateProfileString("PROMP", "LISTCOUNT", "5", file.c_str());
    WritePrivateProfileString("PROMP", "LIST", "3", file.c_str());
    const PromptRecord older = MakePrompt({1, "x\\a.txt", 20240101, 90507, "甲", 0});
    const PromptRecord newer = MakePrompt({2, "x\\b.txt", 20240102, 100000, "乙", 0});
    WriteSlot(file, 0, older, false);
    WriteSlot(file, 2, newer, true);
    std::vector<PromptRecord> read = ReadPromptFile(file);
    ASSERT_EQ(read.size(), 2u);  // slot 1 is empty
    EXPECT_EQ(read[0].bytes, newer.bytes);
    EXPECT_EQ(read[1].bytes, older.bytes);
    // After the ring wrapped, the older slots from LISTCOUNT-1 down to LIST follow.
    WriteSlot(file, 4, MakePrompt({3, "x\\c.txt", 20231231, 235959, "丙", 0}), true);
    WriteSlot(file, 3, MakePrompt({4, "x\\d.txt", 20231230, 1, "丁", 0}), false);
    read = ReadPromptFile(file);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[2].Title(), "丙");
    EXPECT_EQ(read[3].Title(), "丁");
    // The time is a packed HHMMSS number without leading zeros: the stored 1 has to be read as
    // 000001 and shown as 00:00:01.
    EXPECT_EQ(read[3].ListText(), "2023年12月30日00:00:01  丁");
    // The item name is the path without folder and extension, so x\b.txt gives b.
    EXPECT_EQ(read[0].ItemName(), "b");
    kx::DeleteFilePath(file);
}

// The program with the tree page, a logged-in site and its prompt file.
class PromptList : public ::testing::Test {
protected:
    // The page type is registered while the program is being set up, since OpenPageByType asks for
    // it next. The login is set before the prompt path is fetched, and an empty path stops the
    // test before anything is deleted or written.
    void SetUp() override
    {
        ResetClientStartupForTests();
        m_saved = CurrentStartupServices();
        CurrentStartupServices() = kxshelltest::RecordingStartupServices(m_record);
        m_program = std::make_unique<kxshelltest::ProgramUnderTest>([](CKxControlApp& app) {
            app.GetDocManager().AddDocTemplate(new CKxMultiDocTemplate(kInfoTreePageType, IDR_MENU_REPORT,
                                                                       RUNTIME_CLASS(CKxDoc), RUNTIME_CLASS(CChildFrame),
                                                                       RUNTIME_CLASS(CInfoTreeDisp)));
        });
        ASSERT_NE(shellpages::OpenPageByType(kInfoTreePageType, TRUE), nullptr);
        SetKeptLogin("site", "pw");
        file = PromptFilePath();
        ASSERT_FALSE(file.empty());
        kx::DeleteFilePath(file);
        // A ring of 20 with LIST at 3 has not wrapped: only slots 0 to 2 are filled.
        WritePrivateProfileString("PROMP", "LISTCOUNT", "20", file.c_str());
        WritePrivateProfileString("PROMP", "LIST", "3", file.c_str());
        WriteSlot(file, 0, MakePrompt({7, "news\\公告一.txt", 20240105, 80910, "开盘提示", 0}), false);
        WriteSlot(file, 1, MakePrompt({8, "news\\公告二.txt", 20240103, 235959, "收盘点评", 9}), true);
        WriteSlot(file, 2, MakePrompt({9, "news\\公告三.txt", 20240104, 120000, "午间快讯", 0}), false);
        // The rights are shared by the whole process, so grades granted in one test must not reach
        // the next.
        GetInfoUserRights() = {};
        m_dialogs = std::make_unique<KxCommonDialogHookScope>([this](KxCommonDialogRequest& request) {
            asked.push_back(request.text);
            return answer;
        });
    }
    // The dialog hook captures this fixture and goes first. The download window is destroyed while
    // the program still runs, and the startup services are put back only after the program has
    // ended.
    void TearDown() override
    {
        m_dialogs.reset();
        if (CDlgDownloadAttachFile* download = SpecialListDownloadWindow())
            download->DestroyWindow();
        kx::DeleteFilePath(file);
        SetKeptLogin("", "");
        m_program.reset();
        CurrentStartupServices() = m_saved;
    }
    std::vector<std::string> Texts(CVlmPrompList& dialog)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < dialog.m_list.GetItemCount(); ++i)
            texts.push_back(dialog.m_list.GetItemText(i, 0));
        return texts;
    }

    std::string file;
    std::vector<std::string> asked;
    // Questions are declined unless a test changes this; the hook reads the value at the time of
    // each question.
    int answer = IDNO;
    kxshelltest::StartupRecord m_record;
    StartupServices m_saved;
    std::unique_ptr<kxshelltest::ProgramUnderTest> m_program;
    std::unique_ptr<KxCommonDialogHookScope> m_dialogs;
};

TEST_F(PromptList, NewestFirstWithTwoDigitFields)
{
    // A list background the user chose, not the default.
    ColorItem& listBack = *GetPublicData()->ColorMember(71);
    const COLORREF savedBack = std::exchange(listBack.m_color, RGB(250, 240, 200));
    CVlmPrompList dialog;
    const bool created = dialog.Create(CVlmPrompList::IDD, nullptr);
    // Restored before the assertion, so that a failed creation does not leave the changed colour
    // behind. The list still has to show the new colour below, which means it took it during
    // Create.
    listBack.m_color = savedBack;
    ASSERT_TRUE(created);
    std::string caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, "信息列表");
    // The dialog sorts by date and time and not by slot: reading the ring gives slots 2, 1, 0,
    // dated the 4th, 3rd and 5th, while the rows show the 5th, 4th and 3rd.
    EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"2024年01月05日08:09:10  开盘提示",
                                                       "2024年01月04日12:00:00  午间快讯",
                                                       "2024年01月03日23:59:59  收盘点评"}));
    // The prompts' picture, on the list colours of the display settings.
    CImageList* images = dialog.m_list.GetImageList(LVSIL_SMALL);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->GetImageCount(), 1);
    EXPECT_EQ(dialog.m_list.GetBkColor(), RGB(250, 240, 200));
    dialog.ShowWindow(SW_SHOW);
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    KxPumpPendingMessages();
    CBitmap shot;
    ASSERT_TRUE(shot.Attach(KxCaptureWindow(dialog.GetSafeHwnd())));
    const std::string picture = kx::GetProgramFolder() + "prompt-list.png";
    EXPECT_TRUE(KxSavePictureFile(shot, picture.c_str(), KxPictureFormat::Png));
    dialog.DestroyWindow();
}

TEST_F(PromptList, AGradeTheUserLacksOnlyAsksAndDecliningKeepsTheDialog)
{
    CVlmPrompList dialog;
    ASSERT_TRUE(dialog.Create(CVlmPrompList::IDD, nullptr));
    // The prompt to open is taken from the selection mark; no row is given the selected state
    // here.
    dialog.m_list.SetSelectionMark(2);  // 收盘点评, grade 9
    dialog.OpenSelectedPrompt();
    EXPECT_EQ(asked, (std::vector<std::string>{"您目前的级别已经不够看该条资讯，是否马上提升你的级别？"}));
    EXPECT_TRUE(dialog.GetSafeHwnd());
    EXPECT_EQ(SpecialListDownloadWindow(), nullptr);
    // A granted grade opens without a question.
    GetInfoUserRights().rightsLoaded = 1;
    // The index is the prompt's own grade, 9 for this row.
    GetInfoUserRights().gradeRights[9] = 1;
    asked.clear();
    dialog.OpenSelectedPrompt();
    EXPECT_TRUE(asked.empty());
    EXPECT_NE(SpecialListDownloadWindow(), nullptr);
    dialog.DestroyWindow();
}

TEST_F(PromptList, OpeningWritesTheSystemColumnAndTheEntryToOpen)
{
    // A null key removes the whole section, so the value read back below can only come from this
    // opening.
    WritePrivateProfileString("_系统信息_", nullptr, nullptr, (GetSysPath(SysPathSetting) + "InfoTree.ini").c_str());
    CVlmPrompList dialog;
    ASSERT_TRUE(dialog.Create(CVlmPrompList::IDD, nullptr));
    dialog.m_list.SetSelectionMark(0);  // 开盘提示, grade 0: no check
    // Starts from a value no prompt here uses, so the 7 below proves a write. It is shared state
    // and is set back at the end.
    InfoEntryToOpenIndex() = -1;
    dialog.OpenSelectedPrompt();
    EXPECT_TRUE(asked.empty());
    char value[128] = {};
    GetPrivateProfileString("_系统信息_", "公告一", "", value, sizeof value,
                            (GetSysPath(SysPathSetting) + "InfoTree.ini").c_str());
    // The item name of news\公告一.txt serves as the key and is repeated in the value; the %s stays
    // unfilled.
    EXPECT_STREQ(value, "公告一\\公告一;公告一\\%s");
    // This is the record's entry field, not its row or slot, which are both 0.
    EXPECT_EQ(InfoEntryToOpenIndex(), 7);
    CDlgDownloadAttachFile* download = SpecialListDownloadWindow();
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(download->DialogId(), 30873u);
    EXPECT_EQ(download->m_strTitle, "下载资讯标题");
    EXPECT_EQ(download->m_strNameLabel, "栏目名称");
    EXPECT_EQ(download->m_strFileName, "公告一");
    ASSERT_EQ(download->Request().size(), 420u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(download->Request().data(), 0), 0x0502);
    // The path text at offset 36 names the ini section and key just written, so the download and
    // the ini file must agree on them.
    EXPECT_STREQ(reinterpret_cast<const char*>(download->Request().data()) + 36,
                 "%s特色资讯路径;_系统信息_;公告一;InfoTree.ini");
    InfoEntryToOpenIndex() = -1;
}

}  // namespace
