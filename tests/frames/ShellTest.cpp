// Message boxes, common dialogs (answered by a hook or by simulated keys),
// the clipboard, opening addresses and documents, tray icons, printing and
// dialog bars.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "FrameTestSupport.h"
#include "GuiTestSupport.h"
#include "WidgetBackend.h"
#include "kxplat/Clipboard.h"
#include "kxplat/ColorDialog.h"
#include "kxplat/DialogBar.h"
#include "kxplat/DragDrop.h"
#include "kxplat/FileDialog.h"
#include "kxplat/FolderDialog.h"
#include "kxplat/FontDialog.h"
#include "kxplat/MessageBox.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Print.h"
#include "kxplat/ShellOpen.h"
#include "kxplat/Text.h"
#include "kxplat/TrayIcon.h"

using kxframetest::ColourView;

namespace {

// Calls fn with the first visible top-level widget of type T once it shows.
template <class T>
void WhenShown(std::function<void(T*)> fn)
{
    // Arm this before the call that shows the widget, since that call blocks. The timer has no
    // time limit: it polls until a visible T turns up.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<T*>(widget); found && found->isVisible()) {
                // Stopped before fn runs, because fn may let events through and a further tick
                // would call it a second time.
                timer->stop();
                timer->deleteLater();
                fn(found);
                return;
            }
    });
    timer->start(5);
}

void PressOn(QWidget* widget, int key)
{
    // The event goes straight to the widget, so the test doesn't depend on which window has the
    // keyboard focus.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

TEST(MessageBox, TheHookSeesTheRequestAndGivesTheAnswer)
{
    std::vector<KxCommonDialogRequest> asked;
    // The hook's return value becomes the result of MessageBox and no box is shown. It is passed
    // on as it is: the second call gets IDNO although its box would have just an OK button.
    KxCommonDialogHookScope hook([&asked](KxCommonDialogRequest& request) {
        asked.push_back(request);
        return IDNO;
    });
    EXPECT_EQ(MessageBox(HWND(), "确定删除?", "提示", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox(HWND(), "失败", nullptr, MB_OK), IDNO);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].kind, KxCommonDialogKind::MessageBox);
    EXPECT_EQ(asked[0].text, "确定删除?");
    EXPECT_EQ(asked[0].style, MB_YESNO | MB_ICONQUESTION);
    // A null title is replaced by 错误 before the hook sees the request.
    EXPECT_EQ(asked[1].title, "错误");
}

// A real box, answered by keys, while a timer of another window keeps running
// and the owner is disabled.
TEST(MessageBox, RunsModallyWithoutStoppingOtherWindows)
{
    kxtest::LoggingWnd owner, other;
    ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 200, 100)));
    ASSERT_TRUE(other.CreateAt(CRect(300, 0, 500, 100)));
    other.watch = {WM_TIMER, WM_USER + 7};
    other.SetTimer(1, 10);
    // Return presses the default button, which MB_DEFBUTTON2 moves from Yes to No. Escape means
    // Cancel where there is one, and OK in a box that has nothing else.
    const struct {
        UINT type;
        int key;
        int answer;
    } cases[] = {
        {MB_OKCANCEL, Qt::Key_Escape, IDCANCEL},
        {MB_OKCANCEL, Qt::Key_Return, IDOK},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, Qt::Key_Return, IDNO},
        {MB_OK, Qt::Key_Escape, IDOK},
    };
    for (const auto& c : cases) {
        other.log.clear();
        bool ownerDisabled = false;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            // Posted while the box is open, so it can reach the other window within the call only
            // if the box's own loop delivers it.
            other.PostMessage(WM_USER + 7);
            // The box stays open for 100 ms, room for about ten ticks of the 10 ms timer, of which
            // the test asks for two. The box pointer and the key are copied because the enclosing
            // callback has returned by then; the rest are locals of the test, which is still
            // waiting in MessageBox.
            QTimer::singleShot(100, box, [&, box, key = c.key] {
                ownerDisabled = !owner.IsWindowEnabled();
                PressOn(box, key);
            });
        });
        EXPECT_EQ(MessageBox(owner.m_hWnd, "行情中断", "提示", c.type), c.answer) << c.type;
        EXPECT_TRUE(ownerDisabled);
        // The owner must be usable again as soon as MessageBox returns, and the next case needs it
        // enabled to begin with.
        EXPECT_TRUE(owner.IsWindowEnabled());
        const auto got = other.Messages();
        EXPECT_GE(std::count(got.begin(), got.end(), UINT(WM_TIMER)), 2);
        EXPECT_EQ(std::count(got.begin(), got.end(), UINT(WM_USER + 7)), 1);
    }
    other.KillTimer(1);
    owner.DestroyWindow();
    other.DestroyWindow();
}

TEST(CommonDialogs, AnswersReachTheDialogObjects)
{
    KxCommonDialogRequest last;
    KxCommonDialogHookScope hook([&last](KxCommonDialogRequest& request) {
        // Copied before the answer is filled in, so last shows what the dialog asked for and not
        // what the hook replied.
        last = request;
        switch (request.kind) {
        case KxCommonDialogKind::FileSave: request.path = "/tmp/导出/日线"; return IDOK;
        case KxCommonDialogKind::FileOpen: request.paths = {"/tmp/a.txt", "/tmp/b.txt"}; return IDOK;
        case KxCommonDialogKind::Color: request.color = 0xFF112233u; return IDOK;
        case KxCommonDialogKind::Font:
            std::memset(request.font.lfFaceName, 'x', sizeof request.font.lfFaceName);  // no NUL
            request.font.lfHeight = -16;
            request.font.lfWeight = FW_BOLD;
            return IDOK;
        case KxCommonDialogKind::Folder: request.path = "/home/用户/数据"; return IDOK;
        default: return IDCANCEL;
        }
    });

    // The filter is a list of pairs, a description and its pattern, separated by | and closed by
    // ||.
    CFileDialog save(FALSE, "csv", "日线", OFN_OVERWRITEPROMPT, "表格 (*.csv)|*.csv|全部|*.*||");
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(last.filter, "表格 (*.csv)|*.csv|全部|*.*||");
    // The proposed file name reaches the hook as the path of the request.
    EXPECT_EQ(last.path, "日线");
    EXPECT_EQ(save.GetPathName(), "/tmp/导出/日线.csv");  // the default extension added
    EXPECT_EQ(save.GetFileName(), "日线.csv");
    EXPECT_EQ(save.GetFileTitle(), "日线");
    EXPECT_EQ(save.GetFileExt(), "csv");
    EXPECT_EQ(save.GetFolderPath(), "/tmp/导出");

    CFileDialog open(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathNames(), (std::vector<std::string>{"/tmp/a.txt", "/tmp/b.txt"}));

    CColorDialog colour(RGB(1, 2, 3));
    ASSERT_EQ(colour.DoModal(), IDOK);
    // The dialog opens with the colour given to the constructor.
    EXPECT_EQ(last.color, RGB(1, 2, 3));
    // The hook's answer 0xFF112233 has a top byte that is no part of a COLORREF; it is masked off
    // and 0x112233 remains.
    EXPECT_EQ(colour.GetColor(), 0x112233u);  // only the colour bits

    CFontDialog font;
    ASSERT_EQ(font.DoModal(), IDOK);
    EXPECT_EQ(font.GetFaceName().size(), size_t(LF_FACESIZE - 1));  // an unterminated answer is cut
    EXPECT_TRUE(font.IsBold());
    // The size is in tenths of a point, and the negative lfHeight gives the character height in
    // pixels: 16 * 72 / 96 = 12 points, so 120.
    EXPECT_EQ(font.GetSize(), 120);  // 16 pixels at 96 dpi: 12 points

    // SHBrowseForFolder writes the folder's name here without being told a size, so the buffer
    // must have MAX_PATH characters.
    char name[MAX_PATH];
    BROWSEINFO browse;
    browse.pszDisplayName = name;
    browse.lpszTitle = "选择目录";
    LPITEMIDLIST chosen = SHBrowseForFolder(&browse);
    ASSERT_NE(chosen, nullptr);
    char path[MAX_PATH];
    EXPECT_TRUE(SHGetPathFromIDList(chosen, path));
    EXPECT_STREQ(path, "/home/用户/数据");
    EXPECT_STREQ(name, "数据");
    // The returned item list belongs to the caller, who frees it after reading the path from it.
    CoTaskMemFree(chosen);

    // The first hook is still in scope, and the newer one answers in its place from here on.
    KxCommonDialogHookScope cancel([](KxCommonDialogRequest&) { return IDCANCEL; });
    EXPECT_EQ(CColorDialog().DoModal(), IDCANCEL);
    EXPECT_EQ(SHBrowseForFolder(&browse), nullptr);
}

TEST(CommonDialogs, ARealFileDialogGivesItsAcceptedFile)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kx-file-dialog";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // dialog looks for it.
    std::ofstream(folder / "quotes.txt") << "x";
    // accept() is protected in QFileDialog but public in QDialog, hence the cast. Being virtual,
    // it still runs the file dialog's own version.
    WhenShown<QFileDialog>([](QFileDialog* dialog) { static_cast<QDialog*>(dialog)->accept(); });
    CFileDialog open(TRUE, nullptr, (folder / "quotes.txt").string().c_str(), OFN_FILEMUSTEXIST);
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetFileName(), "quotes.txt");
    std::filesystem::remove_all(folder);
}

// ---------------------------------------------------------------- clipboard
std::string ReadText(UINT format)
{
    // The clipboard must be open for this, so the caller opens and closes it around the call.
    const HGLOBAL memory = GetClipboardData(format);
    const auto* text = static_cast<const char*>(GlobalLock(memory));
    // The length is bounded by the block, as a CF_TEXT block may lack its NUL: three bytes "abc"
    // give "abc". A null pointer from GlobalLock gives an empty string.
    std::string value = text ? std::string(text, strnlen(text, GlobalSize(memory))) : std::string();
    GlobalUnlock(memory);
    return value;
}

HGLOBAL Block(const void* data, size_t size)
{
    // The memory is returned unlocked, ready for SetClipboardData. When that succeeds the
    // clipboard owns the block, so the tests don't free it.
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(memory), data, size);
    GlobalUnlock(memory);
    return memory;
}

TEST(Clipboard, TextAndRegisteredFormatsRoundTrip)
{
    const UINT format = RegisterClipboardFormat("Quillon股票代码");
    EXPECT_EQ(RegisterClipboardFormat("quillon股票代码"), format);  // names compare without case
    // Registered formats lie from 0xC000 up, apart from the built-in ones such as CF_TEXT. The 0
    // in the next check is the sign of failure.
    EXPECT_GE(format, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);

    EXPECT_FALSE(SetClipboardData(CF_TEXT, Block("x", 2)));  // not open
    ASSERT_TRUE(OpenClipboard(HWND()));
    // Opening doesn't nest: a second OpenClipboard fails until CloseClipboard has run.
    EXPECT_FALSE(OpenClipboard(HWND()));  // already open
    EXPECT_TRUE(EmptyClipboard());
    const char text[] = "600000 蒲帆银行";
    EXPECT_TRUE(SetClipboardData(CF_TEXT, Block(text, sizeof text)));
    // The second byte is 0 and the third is no ASCII, so these bytes would come back cut or
    // changed if they were handled as text.
    const uint8_t codes[] = {1, 0, 0xFF, 7};
    EXPECT_TRUE(SetClipboardData(format, Block(codes, sizeof codes)));
    EXPECT_TRUE(CloseClipboard());

    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), kx::GbkToUtf8(text));  // other programs see Unicode
    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    ASSERT_TRUE(OpenClipboard(HWND()));
    EXPECT_EQ(ReadText(CF_TEXT), text);
    const HGLOBAL raw = GetClipboardData(format);
    ASSERT_EQ(GlobalSize(raw), sizeof codes);
    EXPECT_EQ(std::memcmp(GlobalLock(raw), codes, sizeof codes), 0);
    GlobalUnlock(raw);
    // Registering a format puts no data there, so asking for it gives a null handle.
    EXPECT_FALSE(GetClipboardData(RegisterClipboardFormat("别的格式")));
    CloseClipboard();

    // Text without its NUL is read only as far as the block goes.
    ASSERT_TRUE(OpenClipboard(HWND()));
    // Emptying drops the data in the registered format along with the text, which the last check
    // of this test confirms.
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Block("abc", 3));
    CloseClipboard();
    ASSERT_TRUE(OpenClipboard(HWND()));
    EXPECT_EQ(ReadText(CF_TEXT), "abc");
    EXPECT_FALSE(IsClipboardFormatAvailable(format));  // emptied
    CloseClipboard();
}

// ---------------------------------------------------------------- opening with the desktop
TEST(ShellOpen, OnlyAddressesAndDocumentsReachTheDesktop)
{
    std::vector<std::string> opened;
    // The handler takes the desktop's place and reports success, so no program is started. It
    // refers to the local list, which is why it is reset to nullptr before the test ends.
    KxSetDesktopOpenHandler([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kx-shell-open";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / u8"说明.txt") << "x";
    std::ofstream(folder / "tool.sh") << "#!/bin/sh\n";
    // The execute permission makes this file a program, which has to be refused with
    // SE_ERR_ACCESSDENIED and not be opened as a document.
    std::filesystem::permissions(folder / "tool.sh", std::filesystem::perms::owner_all);
    const std::string doc = kx::Utf8ToGb18030((folder / u8"说明.txt").string());  // the program keeps GBK names

    const struct {
        const char* operation;
        std::string file;
        bool opens;
        INT_PTR failure;
    } cases[] = {
        {"open", "http://www.example.com/news?id=1", true, 0},
        {nullptr, "www.example.com", true, 0},
        {"open", "mailto:help@example.com", true, 0},
        {"open", doc, true, 0},
        {"open", "javascript:alert(1)", false, SE_ERR_NOASSOC},
        {"open", "file:///etc/passwd", false, SE_ERR_NOASSOC},
        {"open", (folder / "tool.sh").string(), false, SE_ERR_ACCESSDENIED},
        {"open", (folder / "missing.txt").string(), false, SE_ERR_FNF},
        {"print", doc, false, SE_ERR_NOASSOC},
        {"open", "", false, SE_ERR_FNF},
    };
    for (const auto& c : cases) {
        opened.clear();
        const INT_PTR result = ShellExecute(HWND(), c.operation, c.file.c_str(), "--flag", nullptr, SW_SHOWNORMAL);
        // ShellExecute reports success by a value above 32; the SE_ERR_ codes are below that.
        EXPECT_EQ(result > 32, c.opens) << kx::Gb18030ToUtf8(c.file);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << kx::Gb18030ToUtf8(c.file);
        if (!c.opens) {
            EXPECT_EQ(result, c.failure) << kx::Gb18030ToUtf8(c.file);
        }
    }
    // Cleared so that the next check can compare the whole list with the one address expected.
    opened.clear();
    ShellExecute(HWND(), "open", "www.example.com", nullptr, nullptr, SW_SHOWNORMAL);
    EXPECT_EQ(opened, std::vector<std::string>{"http://www.example.com"});
    ShellExecute(HWND(), "open", doc.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // A document is handed over as a file URL, not as its path. rfind with position 0 tests
    // whether the text starts that way.
    EXPECT_EQ(opened.back().rfind("file:///", 0), 0u);
    KxSetDesktopOpenHandler(nullptr);
    std::filesystem::remove_all(folder);
}

// ---------------------------------------------------------------- tray
TEST(TrayIcon, ActivationsArePostedAsTheCallbackMessage)
{
    kxtest::LoggingWnd owner;
    ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 50, 50)));
    const UINT callback = WM_USER + 20;
    owner.watch = {callback};
    owner.log.clear();
    NOTIFYICONDATA data;
    data.hWnd = owner.m_hWnd;
    data.uID = 3;
    data.uFlags = NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = callback;
    // The field has 128 characters and no NUL among them, so the tool tip checked below must be
    // exactly that long.
    std::memset(data.szTip, 'a', sizeof data.szTip);  // no NUL: read no further than the field
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data));  // the same icon twice

    // The icon's object name is made of the window's id and the uID, 3 here, which is also how one
    // window can own several icons.
    auto* icon = qApp->findChild<QSystemTrayIcon*>(QStringLiteral("kxTray-%1-3").arg(owner.m_hWnd.id));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->toolTip().size(), 128);
    emit icon->activated(QSystemTrayIcon::DoubleClick);
    emit icon->activated(QSystemTrayIcon::Context);
    KxPumpMessagesFor(20);
    // Two activations make three messages: the double click sends one, the context click a button
    // down and a button up.
    ASSERT_EQ(owner.log.size(), 3u);
    // The callback message carries the icon's uID in wParam and the mouse message in lParam.
    EXPECT_EQ(owner.log[0].wParam, 3u);
    EXPECT_EQ(owner.log[0].lParam, WM_LBUTTONDBLCLK);
    EXPECT_EQ(owner.log[1].lParam, WM_RBUTTONDOWN);
    EXPECT_EQ(owner.log[2].lParam, WM_RBUTTONUP);

    std::strcpy(data.szTip, "行情提示");
    data.uFlags = NIF_TIP;
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &data));
    EXPECT_EQ(icon->toolTip().toStdString(), kx::GbkToUtf8("行情提示"));
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &data));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &data));
    owner.DestroyWindow();
}

// ---------------------------------------------------------------- printing
class PagedView : public ColourView {
    DECLARE_DYNCREATE(PagedView)
public:
    std::vector<UINT> printed;
    std::vector<BOOL> preview;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        // The page count is set before DoPreparePrinting, which shows the dialog; that is how the
        // request comes to have pageCount 3.
        pInfo->SetMaxPage(3);
        return DoPreparePrinting(pInfo);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        // OnPrint is called once per page in both modes, and m_bPreview tells them apart. The
        // rectangle filled below is the page's drawing area, not the window.
        printed.push_back(pInfo->m_nCurPage);
        preview.push_back(pInfo->m_bPreview);
        pDC->FillSolidRect(&pInfo->m_rectDraw, RGB(0, 0, 200));
    }
};
// Lets the frame create the view from RUNTIME_CLASS(PagedView) in the creation context, with no
// constructor call in the test.
IMPLEMENT_DYNCREATE(PagedView, ColourView)

TEST(Print, PagesGoToTheChosenFileAndToThePreview)
{
    // The frame is on the heap because a CFrameWnd deletes itself when its window is destroyed.
    // DestroyWindow at the end therefore also frees it.
    CFrameWnd* frame = new CFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(PagedView);
    ASSERT_TRUE(frame->Create(nullptr, "打印", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0, 0, &context));
    auto* view = static_cast<PagedView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(view, nullptr);
    const std::string pdf = (std::filesystem::temp_directory_path() / "kx-print.pdf").string();
    // Without this, a file from an earlier run could pass the check of the header.
    std::filesystem::remove(pdf);

    std::vector<KxCommonDialogRequest> asked;
    {
        KxCommonDialogHookScope hook([&](KxCommonDialogRequest& request) {
            asked.push_back(request);
            request.outputFile = pdf;
            return IDOK;
        });
        view->OnFilePrint();
        view->OnFilePrintPreview();
    }
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].kind, KxCommonDialogKind::Print);
    EXPECT_EQ(asked[0].pageCount, 3);
    EXPECT_EQ(asked[1].kind, KxCommonDialogKind::PrintPreview);
    EXPECT_EQ(asked[1].pageCount, 3);
    // One list covers both runs: pages 1 to 3 from printing, then 1 to 3 from the preview.
    EXPECT_EQ(view->printed, (std::vector<UINT>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(view->preview, (std::vector<BOOL>{FALSE, FALSE, FALSE, TRUE, TRUE, TRUE}));
    std::ifstream file(pdf, std::ios::binary);
    std::string head(5, '\0');
    file.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");

    // Cancelling the print dialog prints nothing.
    view->printed.clear();
    KxCommonDialogHookScope cancel([](KxCommonDialogRequest&) { return IDCANCEL; });
    view->OnFilePrint();
    // Read while the frame still exists, since the view goes away with it.
    EXPECT_TRUE(view->printed.empty());
    frame->DestroyWindow();
    std::filesystem::remove(pdf);
}

// ---------------------------------------------------------------- dialog bars
TEST(DialogBar, TemplateControlsSendTheirCommandsToTheFrame)
{
    // Static, so the table stays valid from its registration to its removal by the same address.
    // Positions and sizes are in dialog units, not pixels.
    static const KxResourceTable table{
        "DialogBarTest",
        {{900, "", WS_POPUP, 0, "宋体", 9, 0, 0, 200, 20,
          {{"Button", 901, "刷新", 4, 4, 40, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
           {"Static", 902, "代码:", 50, 6, 30, 10, WS_CHILD | WS_VISIBLE, 0}}}},
        {}, {}, {}, {}, {}, {}};
    KxRegisterResources(&table);
    class Frame : public CFrameWnd {
    public:
        std::vector<UINT> commands;
        // Notes the command, then passes it on so that the frame's usual routing still happens.
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
        {
            commands.push_back(LOWORD(wParam));
            return CFrameWnd::OnCommand(wParam, lParam);
        }
    };
    auto* frame = new Frame;
    ASSERT_TRUE(frame->Create(nullptr, "条", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 300)));
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(frame, 900, CBRS_TOP, AFX_IDW_DIALOGBAR));
    CRect barRect;
    bar.GetWindowRect(&barRect);
    // The height comes from the template: 20 dialog units, converted to pixels for the template's
    // font.
    EXPECT_EQ(barRect.Height(), KxDialogPixelSize(*KxFindDialog(900)).cy);
    CWnd* button = bar.GetDlgItem(901);
    ASSERT_NE(button, nullptr);
    std::string text;
    bar.GetDlgItemText(902, text);
    EXPECT_EQ(text, "代码:");
    CRect buttonRect;
    button->GetClientRect(&buttonRect);
    // The click is given in the button's client coordinates, so the middle of its client rectangle
    // hits it.
    kxtest::Click(button->m_hWnd, buttonRect.CenterPoint());
    KxPumpMessagesFor(20);
    // Searches the list instead of comparing it whole, so other commands reaching the frame don't
    // matter.
    EXPECT_NE(std::find(frame->commands.begin(), frame->commands.end(), 901u), frame->commands.end());
    frame->DestroyWindow();
    KxUnregisterResources(&table);
}

}  // namespace

// ---------------------------------------------------------------- drag and drop
namespace {

class TextTarget : public COleDropTarget {
public:
    std::vector<std::string> events;
    std::string dropped;
    std::vector<std::string> files;
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint point) override
    {
        events.push_back("enter " + std::to_string(point.x) + "," + std::to_string(point.y));
        // DROPEFFECT_NONE refuses the drag, and DragInto then sends no drop. Text or a list of
        // files is enough to accept.
        return data->IsDataAvailable(CF_TEXT) || data->IsDataAvailable(CF_HDROP) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint) override
    {
        events.push_back("drop " + std::to_string(effect));
        // Both kinds are read at each drop, so the one the source didn't offer replaces what an
        // earlier drop had left.
        dropped = data->GetText();
        files = data->GetFiles();
        return TRUE;
    }
};

// A drag arriving from another program: enter, then drop, at a client point.
bool DragInto(HWND hwnd, QMimeData& mime, CPoint client)
{
    QWidget* widget = KxWidgetOf(hwnd);
    CRect window;
    GetWindowRect(hwnd, &window);
    CPoint origin(0, 0);
    ClientToScreen(hwnd, &origin);
    // The widget's coordinates start at the window's corner, the test's at the client area. With
    // the window at (100, 100) and its client area at (104, 123), client point (20, 30) becomes
    // (24, 53).
    const QPointF at(client.x + origin.x - window.left, client.y + origin.y - window.top);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    // A drag that was refused on entering gets no drop, so the target's OnDrop isn't reached.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted();
}

TEST(DragDrop, ARegisteredWindowTakesDroppedTextAndFiles)
{
    kxtest::LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateAt(CRect(0, 0, 200, 100)));
    TextTarget target;
    ASSERT_TRUE(target.Register(&wnd));
    // A target that is already registered is refused a second time.
    EXPECT_FALSE(target.Register(&wnd));

    QMimeData text;
    text.setText(QString::fromUtf8(u8"600000 蒲帆银行"));
    EXPECT_TRUE(DragInto(wnd.m_hWnd, text, CPoint(20, 30)));
    // The target sees client coordinates again, so the shift made in DragInto is undone on the
    // way. The 1 is DROPEFFECT_COPY.
    EXPECT_EQ(target.events, (std::vector<std::string>{"enter 20,30", "drop 1"}));
    EXPECT_EQ(target.dropped, "600000 蒲帆银行");

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    EXPECT_TRUE(DragInto(wnd.m_hWnd, files, CPoint(5, 5)));
    // File names reach the program with backslashes, whatever the desktop's own separator is.
    EXPECT_EQ(target.files, std::vector<std::string>{"\\tmp\\a.txt"});

    QMimeData nothing;
    nothing.setData(QStringLiteral("application/x-other"), "x");
    EXPECT_FALSE(DragInto(wnd.m_hWnd, nothing, CPoint(5, 5)));

    target.Revoke();
    target.events.clear();
    // The same text was accepted above, so the refusal now is due to Revoke.
    EXPECT_FALSE(DragInto(wnd.m_hWnd, text, CPoint(5, 5)));
    EXPECT_TRUE(target.events.empty());
    wnd.DestroyWindow();
}

// A target that follows the drag over the window too.
class FollowingTarget : public TextTarget {
public:
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point) override
    {
        events.push_back("over " + std::to_string(point.x) + "," + std::to_string(point.y));
        return DROPEFFECT_COPY;
    }
};

TEST(DragDrop, TheRegistryHandsTheProgramsOwnDropToTheWindowsTarget)
{
    kxtest::LoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateAt(CRect(0, 0, 200, 100)));
    FollowingTarget target;
    EXPECT_EQ(KxFindDropTarget(wnd.m_hWnd), nullptr);
    ASSERT_TRUE(target.Register(&wnd));
    EXPECT_EQ(KxFindDropTarget(wnd.m_hWnd), &target);

    // The data is filled in directly and no Qt event takes part: this is the path of a drag that
    // starts in the program itself.
    COleDataObject data;
    data.m_bHasText = TRUE;
    data.m_text = "MACD";
    POINT screen{20, 30};
    // KxDropOnWindow takes a screen point, and the target gets it back in client coordinates,
    // hence 20,30 in the events below.
    ClientToScreen(wnd.m_hWnd, &screen);
    EXPECT_EQ(KxDropOnWindow(wnd.m_hWnd, data, 0, screen), DROPEFFECT_COPY);
    // One call plays the entire sequence: enter, over, then the drop with the effect the target
    // agreed to.
    EXPECT_EQ(target.events, (std::vector<std::string>{"enter 20,30", "over 20,30", "drop 1"}));
    EXPECT_EQ(target.dropped, "MACD");

    target.Revoke();
    EXPECT_EQ(KxFindDropTarget(wnd.m_hWnd), nullptr);
    // With no target registered the drop isn't an error; it just has no effect.
    EXPECT_EQ(KxDropOnWindow(wnd.m_hWnd, data, 0, screen), DROPEFFECT_NONE);
    wnd.DestroyWindow();
}

}  // namespace
