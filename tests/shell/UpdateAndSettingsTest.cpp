// The update check against fixture version files and installed modules, the
// update offer of the update thread, the system settings sheet's start page,
// the finance command's state and the start page.
#include "PageTestSupport.h"

#include <SettingsCommands.h>
#include <UpdateCheck.h>

#include <ModalLoopDriver.h>
#include <SysPath.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>
#include <kxplat/PropertyPage.h>
#include <kxplat/WidgetWindow.h>

#include <gtest/gtest.h>

namespace {

using namespace pagetest;

// The name is appended without a separator, so the settings path has to end in one.
std::string VersionSettingFile(const char* name) { return GetSysPath(SysPathSetting) + name; }

// Builds the version file from nothing: the offered versions by file name, the extra files as keys
// with the value "1", and one minimum version.
void WriteVersionFile(std::initializer_list<std::pair<const char*, const char*>> versions,
                      std::initializer_list<const char*> extra = {})
{
    const std::string file = VersionSettingFile("clientversion.ini");
    // Profile writes change single keys and keep the rest, so without this a second call in a test
    // would still carry the versions of the first.
    kx::DeleteFilePath(file);
    for (const auto& [key, value] : versions)
        WritePrivateProfileString("version", key, value, file.c_str());
    for (const char* key : extra)
        WritePrivateProfileString("EXTRA", key, "1", file.c_str());
    WritePrivateProfileString("最低版本", "Quillon.exe", "5.0.0.0", file.c_str());
}

ModuleVersionRecord TaggedModule(const char* file, const char* version)
{
    ModuleVersionRecord record;
    record.strFileName = file;
    std::strncpy(record.szVersion, version, sizeof record.szVersion - 1);
    return record;
}

// Null while the window in front is of another class, which lets the modal driver poll this until
// the offer shows.
CUpdateOfferDlg* ActiveOffer() { return dynamic_cast<CUpdateOfferDlg*>(CWnd::FromHandle(GetActiveWindow())); }

// Runs the update check from a report page, with the module scan replaced by four fixed modules so
// that the installed versions are known. The scanner and the two settings files outlast a test, so
// TearDown has to undo what SetUp and the tests changed.
class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = shellpages::OpenPageByType(kPageTypeReport, TRUE);
        ASSERT_NE(page, nullptr);
        CurrentModuleScanner() = [](const std::string&) {
            return std::vector<ModuleVersionRecord>{TaggedModule("quillon", "E015.14.06.10"),
                                                    TaggedModule("libFormix.so", "D015.14.06.10"),
                                                    TaggedModule("libCommlet.so", "D015.14.06.10"),
                                                    TaggedModule("libOld.so", "D012.0.0.0")};
        };
        // The same version as the first test offers for Site.ini, which therefore counts as up to
        // date.
        WritePrivateProfileString("站点公共信息", "当前版本号", "3.0.0.0", VersionSettingFile("Site.ini").c_str());
    }
    void TearDown() override
    {
        // The scanner is shared by the whole process; later tests would get the four fixed modules
        // without this.
        CurrentModuleScanner() = &ScanProgramModules;
        // A version file left behind would offer its updates to any later check.
        kx::DeleteFilePath(VersionSettingFile("clientversion.ini"));
        kx::DeleteFilePath(VersionSettingFile("Site.ini"));
    }

    // Runs the check; the files the update dialog offered (empty when none showed) and the message boxes.
    std::vector<std::string> Check(int32_t kind, const char* picture = nullptr)
    {
        std::vector<std::string> offered;
        // Message boxes are noted as "title:text" and answered with OK. They gather in the fixture
        // over several checks of one test, while the offered files start empty on each call.
        KxCommonDialogHookScope answers([this](KxCommonDialogRequest& request) {
            boxes.push_back(request.title + ":" + request.text);
            return IDOK;
        });
        // Has to stand before the check starts: the offer is modal and waits for a user, so it is
        // read and cancelled from inside its own loop.
        kxtest::ModalLoopDriver cancel([] { return ActiveOffer() != nullptr; }, [&] {
            CUpdateOfferDlg& dialog = *ActiveOffer();
            const int count = int(dialog.SendDlgItemMessage(IDC_UPDATE_FILES, LB_GETCOUNT));
            for (int i = 0; i < count; ++i) {
                char text[256] = {};
                dialog.SendDlgItemMessage(IDC_UPDATE_FILES, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                offered.emplace_back(text);
            }
            if (picture)
                kxshelltest::SaveWindowPicture(dialog.m_hWnd, picture);
            dialog.EndDialog(IDCANCEL);
        });
        UpdateCheckRequest request;
        // The kind is added to the flags a new request starts with, not put in their place.
        request.kind |= kind;
        page->CheckForUpdate(request);
        // The check goes on in a thread after the call. The wait keeps the hook, the driver and
        // the list they fill alive until it ends, and lets the caller change the version file
        // afterwards.
        EXPECT_TRUE(KxPumpMessagesUntil([] { return UpdateThreadsRunning() == 0; }, 10000));
        return offered;
    }

    // A member, so the main window exists before SetUp opens the report page in it and lasts
    // beyond TearDown.
    PageProgram program{{{kPageTypeReport, RUNTIME_CLASS(CommandFrame), RUNTIME_CLASS(CViewCutPage)}}};
    CKxChildFrame* page = nullptr;
    std::vector<std::string> boxes;
};

TEST(VersionCompare, DottedPartsAsNumbers)
{
    const struct {
        const char* local;
        const char* offered;
        bool newer;
    } cases[] = {{"5.14.06.10", "5.14.06.11", true}, {"5.14.06.10", "5.14.06.09", false},
                 {"5.14.06.10", "5.14.7", true},     {"5.14.06.10", "5.14.06.10", false},
                 {"2.0.0.0", "1.10.0.0", false},     {"1.9.0.0", "1.10.0.0", true},
                 {"4.00.00.00", "4.0.0.1", true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsOfferedVersionNewer(c.local, c.offered), c.newer) << c.local << " " << c.offered;
}

// The "lib" and ".so" of a module and the ".dll" or ".exe" of a key do not count, nor does the
// case in "quillon". What remains must match as a whole: "Form" does not find Formix, nor
// "Quillon" the helper.
TEST(VersionCompare, KeysNameTheModulesAsTheyAreNamedHere)
{
    EXPECT_TRUE(ModuleMatchesVersionKey("libFormix.so", "Formix.dll"));
    EXPECT_TRUE(ModuleMatchesVersionKey("quillon", "Quillon.exe"));
    EXPECT_FALSE(ModuleMatchesVersionKey("libFormix.so", "Form.dll"));
    EXPECT_FALSE(ModuleMatchesVersionKey("quillon-helper", "Quillon.exe"));
}

TEST_F(UpdateCheckTest, NewerVersionsAreOfferedWithEveryExtraFile)
{
    WriteVersionFile({{"Quillon.exe", "5.14.06.11"},
                      {"Formix.dll", "5.14.7"},
                      {"Commlet.dll", "5.14.06.09"},
                      {"Old.dll", "1.10.0.0"},
                      {"Missing.dll", "1.0"},
                      {"Stock.cfg", "4.00.00.01"},
                      {"Site.ini", "3.0.0.0"},
                      {"communication.INI", "99"}},
                     {"a.txt", "b.txt"});
    const std::vector<std::string> expected = {"Quillon.exe", "Formix.dll", "Missing.dll", "Stock.cfg", "a.txt",
                                               "b.txt"};
    EXPECT_EQ(Check(UpdateCheckRequest::kUserAsked, "update-dialog.png"), expected);
    EXPECT_EQ(UpdateHandOverData().files, expected);
    // The hand-over holds all eight versions of the file, those not offered too.
    EXPECT_EQ(UpdateHandOverData().versions.size(), 8u);
    ASSERT_EQ(UpdateHandOverData().minimums.size(), 1u);
    EXPECT_EQ(UpdateHandOverData().minimums[0].Value(), "5.0.0.0");
    EXPECT_TRUE(boxes.empty());

    WriteVersionFile({{"Stock.cfg", "4.00.00.01"}}, {"a.txt", "b.txt"});
    EXPECT_EQ(Check(UpdateCheckRequest::kAutomatic), (std::vector<std::string>{"Stock.cfg", "a.txt", "b.txt"}));
}

// Two states, each checked automatically and then on request: a file with nothing newer, and no
// file at all. The automatic rounds must stay silent, so the four checks leave exactly two boxes,
// in this order.
TEST_F(UpdateCheckTest, NothingToUpdateOrNoVersionsAreToldOnlyWhenAsked)
{
    WriteVersionFile({{"Communication.ini", "9.9.9.9"}, {"Commlet.dll", "5.14.06.09"}});
    EXPECT_TRUE(Check(UpdateCheckRequest::kAutomatic).empty());
    EXPECT_TRUE(Check(UpdateCheckRequest::kUserAsked).empty());
    kx::DeleteFilePath(VersionSettingFile("clientversion.ini"));
    EXPECT_TRUE(Check(UpdateCheckRequest::kAutomatic).empty());
    EXPECT_TRUE(Check(UpdateCheckRequest::kUserAsked).empty());
    const std::vector<std::string> expected = {"自动升级提示:您的程序已经是最新版本，无需升级！",
                                               "自动升级失败:所连接的服务器目前不支持自动升级或网络传输失败！"};
    EXPECT_EQ(boxes, expected);
}

TEST(SystemSettings, StartPageByIndexOrTemplate)
{
    SettingsSeams& seams = CurrentSettingsSeams();
    // The seams are shared by the process and get lambdas that refer to locals of this test, so
    // the copy has to be put back before those locals go.
    const SettingsSeams saved = seams;
    std::vector<std::string> captions;
    int startIndex = -1;
    // One page is refused on purpose, to see that the sheet still opens without it.
    seams.makePage = [](const SystemSettingsPage& page, CWnd*) {
        return page.templateId == 294 ? nullptr : std::make_unique<CPropertyPage>(page.templateId);
    };
    seams.runSheet = [&](const std::string& caption, CWnd*, const std::vector<CPropertyPage*>& pages, int start) {
        captions.push_back(caption);
        // Notes the template of the start page and not its index, because the missing page shifts
        // the indices behind it; -1 stands for an index outside the list.
        startIndex = start >= 0 && start < int(pages.size()) ? int(pages[size_t(start)]->GetTemplateId()) : -1;
        return INT_PTR(IDOK);
    };
    // A small start is an index and a large one a template: 3 shows page 10161, 10091 shows
    // itself. An unknown template, the page that could not be made and -1 fall back to 130, the
    // page at index 0.
    const struct {
        int start;
        int templateShown;
    } cases[] = {{3, 10161}, {10091, 10091}, {12345, 130}, {294, 130}, {0, 130}, {-1, 130}};
    for (const auto& c : cases) {
        EXPECT_EQ(ShowSystemSettings(nullptr, c.start), IDOK);
        EXPECT_EQ(startIndex, c.templateShown) << c.start << " (the page of template 294 could not be made)";
    }
    EXPECT_EQ(captions.front(), "系统设置");
    seams = saved;

    // All nine pages: index 3 is "高级参数设置".
    std::vector<UINT> all;
    // Collected in the order of the page table, so an index into this list also fits
    // SystemSettingsPages() below.
    for (const SystemSettingsPage& page : SystemSettingsPages())
        all.push_back(page.templateId);
    ASSERT_EQ(all.size(), 9u);
    EXPECT_STREQ(SystemSettingsPages()[size_t(SystemSettingsStartIndex(all, 3))].caption, "高级参数设置");
    EXPECT_STREQ(SystemSettingsPages()[size_t(SystemSettingsStartIndex(all, 10091))].caption, "指标组合设置");
    EXPECT_EQ(SystemSettingsStartIndex(all, 12345), 0);
}

// 0x1100, under which the shell tests keep their indices, and 0x110E are refused although 0x1101
// shares their upper byte; 0x0FFF and 0x2101 lie outside the stock markets.
TEST(FinanceChart, StockMarketsOnlyAndNotTheirIndices)
{
    const struct {
        uint16_t type;
        bool enabled;
    } cases[] = {{0x1101, true}, {0x1203, true}, {0x1100, false}, {0x110E, false}, {0x0FFF, false}, {0x2101, false}};
    for (const auto& c : cases)
        EXPECT_EQ(HasFinanceChart(c.type), c.enabled) << std::hex << c.type;
}

TEST(StartPage, OpensTheStylesPageAndClosesTheOthers)
{
    PageProgram program({{kPageTypeReport, RUNTIME_CLASS(CommandFrame), RUNTIME_CLASS(CViewCutPage)},
                         {kPageTypeSplit, RUNTIME_CLASS(CommandFrame), RUNTIME_CLASS(CViewCutPage)}});
    const std::string styles = VersionSettingFile("windowstyle.ini");
    // The first half needs a program without a current style, whatever an earlier run left.
    kx::DeleteFilePath(styles);
    CKxChildFrame* split = shellpages::OpenPageByType(kPageTypeSplit, TRUE);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->OpenStartPage(), nullptr) << "no current page style: no page";
    KxPumpMessagesFor(50);
    EXPECT_EQ(AllChildFrames().size(), 1u);

    // The start page is found in two steps: the current style names a section, here "经典", and that
    // section's "默认页面" names the page to open.
    WritePrivateProfileString("页面风格", "当前风格", "经典", styles.c_str());
    WritePrivateProfileString("经典", "默认页面", "动态显示牌", styles.c_str());
    CKxChildFrame* start = split->OpenStartPage();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(IsWindowOfClass(start->GetCurrentView(), "CViewCutPage"));
    // Lets the closing of the other pages run. The split page is gone after this, so its pointer
    // must not be used any more.
    KxPumpMessagesFor(50);
    EXPECT_EQ(AllChildFrames(), std::vector<CPageFrame*>{start}) << "every other page closed";
    EXPECT_EQ(program.Main()->TestStyle(0xFFFF), 5u);
    // The style would otherwise decide the start page of later tests.
    kx::DeleteFilePath(styles);
}

}  // namespace
