// The options dispatch: which option bits open which window, the session
// mode, and the check dialog.
#include "DialogTestSupport.h"

#include "CommManager.h"
#include "DlgCommStatus.h"
#include "Session.h"
#include "SrvTest.h"
#include "TreePropSheet.h"
#include "ZovExpressCheck.h"

#include <CommTestHost.h>

#include <kxplat/GlobalMemory.h>

#include <functional>

namespace {

using commlet::CommManager;
using commlet::CTreePropSheet;

class CommOptionsTest : public dialogtest::SettingsTest {
protected:
    // Calls the options with a driver that answers the first window of type T.
    template <class T>
    int WithWindow(const std::function<int()>& call, const std::function<void(T&)>& act, bool* shown = nullptr)
    {
        kxtest::ModalLoopDriver driver([] { return dialogtest::Active<T>() != nullptr; }, [&] {
            act(*dialogtest::Active<T>());
        }, 3000);
        const int result = call();
        if (shown)
            *shown = driver.Acted();
        return result;
    }
};

TEST_F(CommOptionsTest, TheFirstSetBitDecidesAlone)
{
    int pages = 0;
    EXPECT_EQ(WithWindow<CTreePropSheet>([] { return CommManager().SetCommOptions(1, nullptr, 0, 0x06, nullptr); },
                                         [&](CTreePropSheet& sheet) {
                                             pages = sheet.GetPageCount();
                                             sheet.PostMessage(WM_COMMAND, IDOK);
                                         }),
              1);
    EXPECT_EQ(pages, 7) << "the six market pages and the settings; no trade page without its switch";

    EXPECT_EQ(WithWindow<commlet::CSrvTest>([] { return CommManager().SetCommOptions(1, nullptr, 0, 0x18, nullptr); },
                                            [](commlet::CSrvTest& test) { test.PostMessage(WM_COMMAND, IDCANCEL); }),
              1);

    std::string caption;
    EXPECT_EQ(WithWindow<CTreePropSheet>([] { return CommManager().SetCommOptions(1, nullptr, 0, 0x10, nullptr); },
                                         [&](CTreePropSheet& sheet) {
                                             pages = sheet.GetPageCount();
                                             sheet.GetWindowText(caption);
                                             sheet.PostMessage(WM_COMMAND, IDCANCEL);
                                         }),
              0);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(caption, "通讯设置 [高级设置]");

    bool shown = false;
    EXPECT_EQ(WithWindow<CTreePropSheet>([] { return CommManager().SetCommOptions(0, "", 0, 0x02, nullptr); },
                                         [](CTreePropSheet& sheet) { sheet.PostMessage(WM_COMMAND, IDCANCEL); },
                                         &shown),
              0);
    EXPECT_TRUE(shown) << "a title selects the option mode";
}

TEST_F(CommOptionsTest, OptionsThatOpenNothingGiveZero)
{
    ConnectParams record{};
    EXPECT_EQ(CommManager().SetCommOptions(1, nullptr, 0, 0x01, nullptr), 0) << "no login window without a record";
    EXPECT_EQ(CommManager().SetCommOptions(1, nullptr, 0, 0x00, &record), 0);
    EXPECT_EQ(CommManager().SetCommOptions(1, nullptr, 0, 0x40, &record), 0);
    EXPECT_EQ(CommManager().SetCommOptions(1, nullptr, 0, 0x04, &record), 0);
}

TEST_F(CommOptionsTest, SessionModeReachesOnlyLiveSessions)
{
    commtest::OwnerWindow owner;
    commtest::ConnectRecord record(owner, 1, kFlagLoginAsGiven);
    ASSERT_EQ(CommManager().Connect(&record.params, 0, nullptr, {}), 1);
    const uint32_t handle = record.HandleVariable();
    EXPECT_EQ(CommManager().SetCommOptions(0, nullptr, handle, 5, nullptr), 1);
    EXPECT_FALSE(commlet::TrafficMonitor()) << "a target that is no pointer list opens nothing";

    HGLOBAL list = GlobalAlloc(GPTR, 8);
    const uint32_t one[] = {1, handle};
    std::memcpy(GlobalLock(list), one, sizeof one);
    GlobalUnlock(list);
    EXPECT_EQ(CommManager().SetCommOptions(0, nullptr, list.id, 5, nullptr), 1);
    EXPECT_FALSE(commlet::TrafficMonitor()) << "one entry does nothing";
    GlobalFree(list);

    EXPECT_EQ(CommManager().SetCommOptions(0, nullptr, handle, 2, nullptr), 1);
    EXPECT_EQ(CommManager().SetCommOptions(0, nullptr, 0x4242, 2, nullptr), 0) << "not a live handle";
    EXPECT_EQ(CommManager().SetCommOptions(0, nullptr, 0, 2, nullptr), 0);
    CommManager().DeleteSession(handle);
}

TEST_F(CommOptionsTest, TheCheckGivesItsValueOnlyOnOk)
{
    int32_t out = -1;
    EXPECT_EQ(commlet::CheckZovExpress(nullptr, "b", 7, &out), 0);
    EXPECT_EQ(out, -1) << "no window, nothing written";
    for (const auto& [button, result, value] : {std::tuple{IDOK, 1, 7}, std::tuple{IDCANCEL, 0, 0}}) {
        std::string caption, text;
        EXPECT_EQ(WithWindow<commlet::CZovExpressCheck>([&] { return commlet::CheckZovExpress("标题", "问题", 7, &out); },
                                                        [&](commlet::CZovExpressCheck& check) {
                                                            check.GetWindowText(caption);
                                                            check.GetDlgItemText(1000, text);
                                                            check.SendMessage(WM_COMMAND, WPARAM(button));
                                                        }),
                  result);
        EXPECT_EQ(out, value);
        EXPECT_EQ(caption, "标题");
        EXPECT_EQ(text, "问题");
    }
}

} // namespace
