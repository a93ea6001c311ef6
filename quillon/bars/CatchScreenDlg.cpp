#include "CatchScreenDlg.h"

#include <DibFile.h>
#include <QuorFileDialogBase.h>

#include <kxplat/Clipboard.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/GlobalMemory.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Picture.h>
#include <kxplat/Resources.h>
#include <kxplat/ScreenCapture.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/WidgetWindow.h>
#include <kxplat/WindowDc.h>

#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CCatchScreenDlg, CQuorBaseDialog)

BEGIN_MESSAGE_MAP(CCatchScreenDlg, CQuorBaseDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_COMMAND(IDC_CATCH_OK, &CCatchScreenDlg::OnSaveCapture)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CCatchScreenTipEdit, CQuorEdit)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

constexpr int kTextBandLine = 25;
constexpr COLORREF kInfoTextColour = RGB(147, 147, 147);

const char* const kTipDrawing = "\r\n\r\n\r\n·松开鼠标左键确定截取范围\r\n·按ESC键退出";
const char* const kTipStart = "\r\n\r\n\r\n·按下鼠标左键不放选择截取\r\n 范围\r\n·按ESC键退出";
const char* const kTipAdjust = "\r\n\r\n\r\n·用鼠标左键调整截取范围的\r\n 大小和位置\r\n·截取范围内双击鼠标左键保存\r\n 图像，结束操作\r\n·点击鼠标右键重新选择";

const KxResourceTable& CatchTable()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {CatchScreenTemplate()};
        return t;
    }();
    return table;
}

// The bitmap file's depth for the display's: 1, 4, 8 or 24 bits.
int FileBitsOf(int displayBits)
{
    return displayBits <= 1 ? 1 : displayBits <= 4 ? 4 : displayBits <= 8 ? 8 : 24;
}

int DisplayBits()
{
    CDC display;
    display.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    return display.GetDeviceCaps(PLANES) * display.GetDeviceCaps(BITSPIXEL);
}

}  // namespace

KxDialogResource CatchScreenTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_CATCH_SCREEN;
    dialog.style = WS_POPUP;
    dialog.fontFace = "宋体";
    dialog.cx = 300;
    dialog.cy = 200;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    dialog.items = {
        {"Edit", IDC_CATCH_TIP, "", 0, 0, 110, 70, child | ES_MULTILINE | ES_READONLY, 0},
        {"Edit", IDC_CATCH_TITLE, "", 0, 0, 150, 12, WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
        {"Edit", IDC_CATCH_SOURCE, "", 0, 0, 150, 12,
         WS_CHILD | WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL, 0},
        {"Static", IDC_CATCH_PROMPT, "请输入图片标题和来源,按确定保存", 0, 0, 150, 10, WS_CHILD | DWORD{SS_LEFT}, 0},
        {"Button", IDC_CATCH_OK, "确定", 0, 0, 40, 14, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

std::function<HBITMAP()>& ScreenPictureSource()
{
    static std::function<HBITMAP()> source = [] { return KxCaptureScreen(); };
    return source;
}

// ------------------------------------------------------------------ tracker and tip

CCatchScreenTracker::CCatchScreenTracker(CCatchScreenDlg& dialog) : m_dialog(dialog)
{
    m_rect = CRect(-1, -1, -1, -1);
    m_nStyle = solidLine | resizeInside;
}

void CCatchScreenTracker::OnChangedRect(const CRect&)
{
    m_dialog.RefreshRegion();
    m_dialog.SendMessage(WM_MOUSEMOVE, 0, 0);
}

void CCatchScreenTipEdit::OnMouseMove(UINT nFlags, CPoint point)
{
    CQuorEdit::OnMouseMove(nFlags, point);
    m_bAtLeft = !m_bAtLeft;
    SetWindowPos(nullptr, m_bAtLeft ? 10 : m_nScreenWidth - 180, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// ------------------------------------------------------------------ the dialog

CCatchScreenDlg::CCatchScreenDlg(CWnd* pParent)
    : CQuorBaseDialog(IDD_CATCH_SCREEN, pParent), m_nScreenWidth(::GetSystemMetrics(SM_CXSCREEN)),
      m_nScreenHeight(::GetSystemMetrics(SM_CYSCREEN)), m_tracker(*this)
{
    static const bool registered = (KxRegisterResources(&CatchTable()), true);
    (void)registered;
    m_hScreen = CaptureScreenRect(CRect(0, 0, m_nScreenWidth, m_nScreenHeight), FALSE);
}

CCatchScreenDlg::~CCatchScreenDlg()
{
    if (m_hScreen)
        ::DeleteObject(m_hScreen);
}

void CCatchScreenDlg::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CATCH_TIP, m_tipEdit);
    DDX_Text(pDX, IDC_CATCH_TITLE, m_strTitle);
    DDX_Text(pDX, IDC_CATCH_SOURCE, m_strSource);
}

BOOL CCatchScreenDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_tipEdit.m_nScreenWidth = m_nScreenWidth;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, m_nScreenWidth, m_nScreenHeight, SWP_SHOWWINDOW);
    m_tipEdit.SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    UpdateCaptureTip();
    ShowInputs(false);
    // The frozen screen takes the keyboard at once: the first Esc is its own.
    SetForegroundWindow();
    SetFocus();
    return FALSE;
}

void CCatchScreenDlg::ShowInputs(bool show)
{
    for (UINT id : {IDC_CATCH_TITLE, IDC_CATCH_SOURCE, IDC_CATCH_PROMPT, IDC_CATCH_OK})
        if (CWnd* item = GetDlgItem(int(id)))
            item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CCatchScreenDlg::DropSelection()
{
    m_bSelection = 0;
    m_bDrawing = 0;
    m_tracker.m_rect = CRect(-1, -1, -1, -1);
    RefreshRegion();
}

void CCatchScreenDlg::RefreshRegion() { Invalidate(TRUE); }

void CCatchScreenDlg::UpdateCaptureTip()
{
    const char* tip = m_bDrawing ? (m_bSelection ? kTipDrawing : "") : (m_bSelection ? kTipAdjust : kTipStart);
    if (!m_tipEdit.m_hWnd)
        return;
    m_tipEdit.SetWindowText(tip);
    m_tipEdit.ShowWindow(m_bButtonDown ? SW_HIDE : SW_SHOW);
}

BOOL CCatchScreenDlg::OnEraseBkgnd(CDC* pDC)
{
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* screen = CBitmap::FromHandle(m_hScreen);
    CBitmap* old = memory.SelectObject(screen);
    pDC->BitBlt(0, 0, m_nScreenWidth, m_nScreenHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    return TRUE;
}

void CCatchScreenDlg::OnPaint()
{
    CPaintDC dc(this);
    if (m_bButtonDown && m_bSelection)
        DrawSelectionInfo(&dc, m_ptCursor);
    if (m_bSelection)
        m_tracker.Draw(&dc);
}

void CCatchScreenDlg::DrawSelectionInfo(CDC* pDC, CPoint cursor)
{
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");  // 9 points
    CFont* oldFont = pDC->SelectObject(&font);
    TEXTMETRIC metrics{};
    pDC->GetTextMetrics(&metrics);
    const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    const CRect& rect = m_tracker.m_rect;
    const std::string lines[6] = {
        " 顶点位置 ", kx::Format(" (%d,%d)", int(rect.left), int(rect.top)),
        " 矩形大小 ", kx::Format(" (%d,%d)", int(rect.Width()), int(rect.Height())),
        " 光标坐标 ", kx::Format(" (%d,%d)", int(cursor.x), int(cursor.y)),
    };
    const int width = pDC->GetTextExtent("顶点位置  ").cx + 3;
    const int height = lineHeight * 6;
    CRect box(cursor.x + 3, cursor.y - 3 - height, cursor.x + 3 + width, cursor.y - 3);
    if (box.right > m_nScreenWidth)
        box.OffsetRect(-(width + 6), 0);
    if (box.top < 0)
        box.OffsetRect(0, height + 6);
    pDC->FillSolidRect(&box, RGB(255, 255, 255));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(kInfoTextColour);
    for (int i = 0; i < 6; ++i)
        pDC->TextOut(box.left, box.top + i * lineHeight, lines[i].c_str(), int(lines[i].size()));
    pDC->SelectObject(oldFont);
}

void CCatchScreenDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int hit = m_tracker.HitTest(point);
    m_bButtonDown = 1;
    m_ptCursor = point;
    RefreshRegion();
    if (hit == CRectTracker::hitNothing) {
        if (!m_bSelection) {
            m_ptStart = point;
            m_bDrawing = 1;
            RefreshRegion();
        }
    } else if (m_bSelection) {
        m_tracker.Track(this, point, TRUE);
        SendMessage(WM_LBUTTONUP, nFlags, MAKELPARAM(point.x, point.y));
        RefreshRegion();
    }
    UpdateCaptureTip();
}

void CCatchScreenDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    CQuorBaseDialog::OnMouseMove(nFlags, point);
    if (nFlags || point != CPoint(0, 0))
        m_ptCursor = point;
    if (m_bDrawing) {
        m_tracker.m_rect = CRect(m_ptStart.x + 1, m_ptStart.y + 1, point.x, point.y);
        m_tracker.m_rect.NormalizeRect();
        m_bSelection = 1;
        RefreshRegion();
    }
    UpdateCaptureTip();
}

void CCatchScreenDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    CQuorBaseDialog::OnLButtonUp(nFlags, point);
    m_bButtonDown = 0;
    m_bDrawing = 0;
    RefreshRegion();
    UpdateCaptureTip();
}

void CCatchScreenDlg::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CQuorBaseDialog::OnLButtonDblClk(nFlags, point);
    if (!m_bSelection || m_tracker.HitTest(point) != CRectTracker::hitMiddle)
        return;
    const CRect& rect = m_tracker.m_rect;
    const auto place = [this](UINT id, int x, int y) {
        if (CWnd* item = GetDlgItem(int(id)))
            item->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    };
    place(IDC_CATCH_PROMPT, rect.left, rect.top - 30);
    place(IDC_CATCH_TITLE, rect.left, rect.top - 10);
    place(IDC_CATCH_SOURCE, rect.left, rect.bottom + 10);
    place(IDC_CATCH_OK, rect.left, rect.bottom + 30);
    ShowInputs(true);
}

void CCatchScreenDlg::OnRButtonDown(UINT nFlags, CPoint point)
{
    CQuorBaseDialog::OnRButtonDown(nFlags, point);
    if (m_bSelection)
        DropSelection();
    ShowInputs(false);
    UpdateCaptureTip();
}

BOOL CCatchScreenDlg::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT)
{
    if (pWnd == this && m_tracker.SetCursor(this, nHitTest))
        return TRUE;
    ::SetCursor(KxLoadStandardCursor(IDC_CROSS));
    return TRUE;
}

void CCatchScreenDlg::OnCancel()
{
    ShowInputs(false);
    if (m_bSelection) {
        DropSelection();
        UpdateCaptureTip();
        return;
    }
    CQuorBaseDialog::OnCancel();
}

// Return saves as "确定" does once the title and source are asked for.
void CCatchScreenDlg::OnOK()
{
    if (InputsShown())
        OnSaveCapture();
}

bool CCatchScreenDlg::InputsShown() const
{
    const CWnd* button = GetDlgItem(int(IDC_CATCH_OK));
    return m_bSelection && button && button->IsWindowVisible();
}

void CCatchScreenDlg::OnSaveCapture()
{
    GetDlgItemText(IDC_CATCH_TITLE, m_strTitle);
    GetDlgItemText(IDC_CATCH_SOURCE, m_strSource);
    const HBITMAP picture = CaptureScreenRect(m_tracker.m_rect, TRUE);
    CQuorFileDialogBase save(FALSE, "*.bmp", nullptr, 0, "*.bmp|*.bmp||", this);
    if (picture && save.DoModal() == IDOK) {
        const std::string path = save.GetPathName();
        if (SaveBitmapToFile(picture, path))
            ::MessageBox(m_hWnd, "保存完毕！", "提示", MB_OK);
        else
            ::MessageBox(m_hWnd, ("无法保存文件：" + path).c_str(), "提示", MB_OK | MB_ICONWARNING);
    }
    if (picture)
        ::DeleteObject(picture);
    EndDialog(IDOK);
}

// ------------------------------------------------------------------ pictures and files

int CCatchScreenDlg::TextBandHeight(const std::string& text, int width)
{
    return width > 0 ? int(text.size()) / width * kTextBandLine + kTextBandLine : kTextBandLine;
}

HBITMAP CCatchScreenDlg::CaptureScreenRect(CRect rect, BOOL withTexts)
{
    rect.NormalizeRect();
    if (rect.IsRectEmpty())
        return nullptr;
    rect.left = std::max<LONG>(rect.left, 0);
    rect.top = std::max<LONG>(rect.top, 0);
    rect.right = std::min<LONG>(rect.right, m_nScreenWidth);
    rect.bottom = std::min<LONG>(rect.bottom, m_nScreenHeight);
    const int width = rect.Width();
    if (width <= 0 || rect.Height() <= 0)
        return nullptr;
    const HBITMAP live = withTexts ? HBITMAP() : (ScreenPictureSource() ? ScreenPictureSource()() : HBITMAP());
    const HBITMAP source = withTexts ? m_hScreen : live;
    const int titleBand = withTexts ? TextBandHeight(m_strTitle, width) : 0;
    const int sourceBand = withTexts ? TextBandHeight(m_strSource, width) : 0;
    CDC screenDc, pictureDc;
    screenDc.CreateCompatibleDC(nullptr);
    pictureDc.CreateCompatibleDC(nullptr);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&pictureDc, width, titleBand + rect.Height() + sourceBand);
    CBitmap* oldPicture = pictureDc.SelectObject(&picture);
    CBitmap* oldScreen = source ? screenDc.SelectObject(CBitmap::FromHandle(source)) : nullptr;
    pictureDc.FillSolidRect(CRect(0, 0, width, titleBand + rect.Height() + sourceBand), RGB(255, 255, 255));
    if (source)
        pictureDc.BitBlt(0, titleBand, width, rect.Height(), &screenDc, rect.left, rect.top, SRCCOPY);
    if (withTexts) {
        pictureDc.SetBkMode(TRANSPARENT);
        pictureDc.SetTextColor(RGB(0, 0, 0));
        CRect title(0, 0, width, titleBand), bottom(0, titleBand + rect.Height(), width, titleBand + rect.Height() + sourceBand);
        pictureDc.DrawText(m_strTitle.c_str(), int(m_strTitle.size()), &title, DT_LEFT | DT_WORDBREAK);
        pictureDc.DrawText(m_strSource.c_str(), int(m_strSource.size()), &bottom, DT_LEFT | DT_WORDBREAK);
    }
    if (oldScreen)
        screenDc.SelectObject(oldScreen);
    pictureDc.SelectObject(oldPicture);
    if (live)
        ::DeleteObject(live);
    const HBITMAP result = HBITMAP(picture.Detach());
    if (withTexts && ::OpenClipboard(m_hWnd)) {
        ::EmptyClipboard();
        ::SetClipboardBitmap(result);
        ::CloseClipboard();
    }
    return result;
}

BOOL CCatchScreenDlg::SaveBitmapToFile(HBITMAP bitmap, const std::string& path)
{
    return SaveBitmapToFile(bitmap, path, DisplayBits());
}

BOOL CCatchScreenDlg::SaveBitmapToFile(HBITMAP bitmap, const std::string& path, int displayBits)
{
    const int bits = FileBitsOf(displayBits);
    const size_t tableEntries = bits <= 8 ? size_t(1) << bits : 0;
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + std::max<size_t>(tableEntries, 1) * sizeof(RGBQUAD));
    auto* header = reinterpret_cast<BITMAPINFO*>(info.data());
    header->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header->bmiHeader.biBitCount = WORD(bits);
    if (!::GetDIBits(HDC(), bitmap, 0, 0, nullptr, header, DIB_RGB_COLORS))
        return FALSE;
    header->bmiHeader.biBitCount = WORD(bits);
    header->bmiHeader.biCompression = BI_RGB;
    const int width = header->bmiHeader.biWidth, height = header->bmiHeader.biHeight;
    const size_t stride = ((size_t(width) * size_t(bits) + 31) / 32) * 4;
    header->bmiHeader.biSizeImage = DWORD(stride * size_t(height));
    const size_t tableBytes = tableEntries * sizeof(RGBQUAD);
    const size_t total = sizeof(BITMAPINFOHEADER) + tableBytes + stride * size_t(height);
    const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, total);
    auto* data = static_cast<uint8_t*>(::GlobalLock(block));
    if (!data) {
        ::GlobalFree(block);
        return FALSE;
    }
    const int rows = ::GetDIBits(HDC(), bitmap, 0, UINT(height), data + sizeof(BITMAPINFOHEADER) + tableBytes,
                                 header, DIB_RGB_COLORS);
    std::memcpy(data, info.data(), sizeof(BITMAPINFOHEADER) + tableBytes);
    ::GlobalUnlock(block);
    const bool saved = rows == height && SaveDIBToFile(path, block);
    ::GlobalFree(block);
    return saved ? TRUE : FALSE;
}
