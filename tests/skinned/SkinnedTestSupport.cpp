/*
 * Supplies the skinned tests with dialog templates built in memory, a dialog that records what
 * happens to it, and a way to save pictures for viewing. RegisterTemplates hands the table to the
 * resource layer and has to run before a test creates a dialog by template id. RecordingDialog
 * notes selected messages and then passes each one on to CQuorBaseDialog, so recording does not
 * change the behaviour under test.
 */
#include "SkinnedTestSupport.h"

#include "kxplat/CommCtrl.h"
#include "kxplat/FileSystem.h"

namespace skinnedtest {

namespace {

KxDialogResource Template(UINT id, DWORD style, std::vector<KxDialogItem> items)
{
    KxDialogResource d;
    d.id = id;
    d.caption = "选择股票";
    d.style = style;
    d.fontFace = "宋体";
    d.cx = 220;
    d.cy = 120;
    d.items = std::move(items);
    return d;
}

std::vector<KxDialogItem> StockItems()
{
    const DWORD child = WS_CHILD | WS_VISIBLE;
    return {
        {"Button", kGroup, "周期", 7, 7, 110, 60, child | BS_GROUPBOX},
        {"Button", kRadio1, "日线", 14, 20, 50, 10, child | WS_GROUP | BS_AUTORADIOBUTTON},
        {"Button", kRadio2, "周线", 14, 34, 50, 10, child | BS_AUTORADIOBUTTON},
        {"Button", kCheck, "复权", 14, 48, 50, 10, child | WS_GROUP | BS_AUTOCHECKBOX},
        {"Button", kOk, "确定", 140, 10, 60, 16, child | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", kCancel, "取消", 140, 32, 60, 16, child | WS_TABSTOP | BS_PUSHBUTTON},
    };
}

const KxResourceTable& Table()
{
    // Built on first use and kept until the program ends, because registration passes on its
    // address.
    static const KxResourceTable table = [] {
        const DWORD boxes = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        const DWORD child = WS_CHILD | WS_VISIBLE;
        KxResourceTable t;
        t.module = "SkinnedTests";
        t.dialogs = {
            Template(kChooseStock, boxes, StockItems()),
            Template(kNoCaption, WS_POPUP | WS_BORDER, StockItems()),
            Template(kVisible, boxes | WS_VISIBLE, StockItems()),
            Template(kButtonsOnly, boxes,
                     {{"Button", kOk, "确定", 7, 7, 50, 14, child | BS_PUSHBUTTON},
                      {"Button", kCancel, "取消", 7, 25, 50, 14, child | BS_DEFPUSHBUTTON},
                      {"Button", kTypeEight, "旧式", 7, 43, 50, 14, child | 8},
                      {"Button", kCheck, "复权", 70, 7, 50, 14, child | BS_AUTOCHECKBOX},
                      {"Button", kRadio1, "日线", 70, 25, 50, 14, child | BS_RADIOBUTTON},
                      {"Button", kRadio2, "三态", 70, 43, 50, 14, child | BS_AUTO3STATE},
                      {"Button", kGroup, "组", 130, 7, 60, 50, child | BS_GROUPBOX},
                      {"Button", kOwnerDraw, "自绘", 7, 61, 50, 14, child | BS_OWNERDRAW},
                      {"Button", kFlat, "平面", 70, 61, 50, 14, child | BS_PUSHBUTTON | BS_FLAT}}),
            Template(kPage, WS_CHILD | WS_CAPTION,
                     {{"Button", kTypeEight, "默认值", 7, 7, 50, 14, child | BS_PUSHBUTTON}}),
        };
        // Renames the last template, which has to remain kPage: the sheet test builds its help key
        // from this caption.
        t.dialogs.back().caption = "显示";
        return t;
    }();
    return table;
}

}  // namespace

void RegisterTemplates()
{
    // The static initialiser registers the table once, however many fixtures call this. The comma
    // expression only supplies a value to store.
    static const bool registered = (KxRegisterResources(&Table()), true);
    (void)registered;
}

LRESULT RecordingDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The low word is the control or command id; the notification code in the high word is
    // dropped.
    if (message == WM_COMMAND)
        commands.push_back(LOWORD(wParam));
    if (message == WM_SYSCOMMAND)
        sysCommands.push_back(wParam & 0xFFF0);
    // WM_SHOWWINDOW arrives before the visibility changes, so the test for an invisible window
    // picks out real transitions. The flag tells whether the modal loop was already running then.
    if (message == WM_SHOWWINDOW && wParam && !IsWindowVisible())
        shownByTheLoop = (m_nFlags & WF_MODALLOOP) != 0;
    // Every idle message is counted, but the visibility is stored for the first one only.
    if (message == WM_KICKIDLE && kickIdles++ == 0)
        visibleAtFirstIdle = IsWindowVisible() != FALSE;
    return CQuorBaseDialog::WindowProc(message, wParam, lParam);
}

std::string ProgramFile(const std::string& relative) { return kx::GetProgramFolder() + relative; }

std::string SaveBesideProgram(const kxtest::TestCanvas& canvas, const std::string& name)
{
    const std::string path = ProgramFile(name);
    KxSavePictureFile(canvas.bitmap, path.c_str(), KxPictureFormat::Png);
    return path;
}

}  // namespace skinnedtest
