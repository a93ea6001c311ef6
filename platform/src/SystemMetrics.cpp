/*
 * Answers queries for system colors, sizes and parameters from fixed tables of a classic look, and
 * asks Qt only for the screen's geometry. Colors are found by their position in one table and
 * sizes by a search through another, so the two tables have different rules for their order. The
 * non-client metrics and the work area are built on these same lookups, so a change to a table
 * value reaches them too. The shared color brushes are made together at the first valid request
 * and then kept.
 */
#include "kxplat/SystemMetrics.h"

#include "GdiTable.h"

#include <QGuiApplication>
#include <QScreen>

#include <array>
#include <mutex>

namespace {

// The index names the row for the reader and for the assertion below; lookups use the row's
// position instead.
struct SysColor {
    int index;
    COLORREF color;
};

// The classic grey 3-D scheme.
constexpr SysColor kSysColors[] = {
    {COLOR_SCROLLBAR, RGB(212, 208, 200)},        {COLOR_BACKGROUND, RGB(58, 110, 165)},
    {COLOR_ACTIVECAPTION, RGB(10, 36, 106)},      {COLOR_INACTIVECAPTION, RGB(128, 128, 128)},
    {COLOR_MENU, RGB(212, 208, 200)},             {COLOR_WINDOW, RGB(255, 255, 255)},
    {COLOR_WINDOWFRAME, RGB(0, 0, 0)},            {COLOR_MENUTEXT, RGB(0, 0, 0)},
    {COLOR_WINDOWTEXT, RGB(0, 0, 0)},             {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
    {COLOR_ACTIVEBORDER, RGB(212, 208, 200)},     {COLOR_INACTIVEBORDER, RGB(212, 208, 200)},
    {COLOR_APPWORKSPACE, RGB(128, 128, 128)},     {COLOR_HIGHLIGHT, RGB(10, 36, 106)},
    {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},    {COLOR_BTNFACE, RGB(212, 208, 200)},
    {COLOR_BTNSHADOW, RGB(128, 128, 128)},        {COLOR_GRAYTEXT, RGB(128, 128, 128)},
    {COLOR_BTNTEXT, RGB(0, 0, 0)},                {COLOR_INACTIVECAPTIONTEXT, RGB(212, 208, 200)},
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},     {COLOR_3DDKSHADOW, RGB(64, 64, 64)},
    {COLOR_3DLIGHT, RGB(212, 208, 200)},          {COLOR_INFOTEXT, RGB(0, 0, 0)},
    {COLOR_INFOBK, RGB(255, 255, 225)},           {25, RGB(181, 181, 181)},
    {COLOR_HOTLIGHT, RGB(0, 0, 128)},             {COLOR_GRADIENTACTIVECAPTION, RGB(166, 202, 240)},
    {COLOR_GRADIENTINACTIVECAPTION, RGB(192, 192, 192)}, {COLOR_MENUHILIGHT, RGB(10, 36, 106)},
    {COLOR_MENUBAR, RGB(212, 208, 200)},
};
constexpr int kSysColorCount = int(std::size(kSysColors));
// GetSysColor indexes the array directly, so the rows must stand in index order without gaps.
// Comparing the last row's index with its position stops the build when a row is added or dropped
// in the middle.
static_assert(kSysColors[kSysColorCount - 1].index == kSysColorCount - 1);

// Unlike the colors, these rows are found by comparing index, so they may stand in any order and
// leave gaps.
struct Metric {
    int index;
    int value;
};

// Frame, caption and control sizes of the classic scheme at 96 dots per inch.
constexpr Metric kFixedMetrics[] = {
    {SM_CXVSCROLL, 16}, {SM_CYHSCROLL, 16}, {SM_CYCAPTION, 19}, {SM_CXBORDER, 1}, {SM_CYBORDER, 1},
    {SM_CXDLGFRAME, 3}, {SM_CYDLGFRAME, 3}, {SM_CYVTHUMB, 16}, {SM_CXHTHUMB, 16}, {SM_CXICON, 32},
    {SM_CYICON, 32}, {SM_CXCURSOR, 32}, {SM_CYCURSOR, 32}, {SM_CYMENU, 19}, {SM_CYVSCROLL, 16},
    {SM_CXHSCROLL, 16}, {SM_CXMIN, 112}, {SM_CYMIN, 27}, {SM_CXSIZE, 18}, {SM_CYSIZE, 18},
    {SM_CXFRAME, 4}, {SM_CYFRAME, 4}, {SM_CXDOUBLECLK, 4}, {SM_CYDOUBLECLK, 4}, {SM_CXEDGE, 2},
    {SM_CYEDGE, 2}, {SM_CXSMICON, 16}, {SM_CYSMICON, 16}, {SM_CYSMCAPTION, 15},
};

// The available area leaves out what the desktop reserves, such as a taskbar. Before the Qt
// application exists, or with no screen, both kinds are 1024 by 768.
QRect ScreenRect(bool available)
{
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return QRect(0, 0, 1024, 768);
    return available ? screen->availableGeometry() : screen->geometry();
}

}  // namespace

DWORD GetSysColor(int index)
{
    // An index out of range gives 0, which cannot be told from black.
    return index >= 0 && index < kSysColorCount ? kSysColors[index].color : 0;
}

// Returns a shared brush, the same handle at each call for an index. An index out of range gives
// null.
HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= kSysColorCount)
        return nullptr;
    // Made once and never deleted, as the system brushes are.
    static std::array<HBRUSH, kSysColorCount> brushes = [] {
        std::array<HBRUSH, kSysColorCount> made{};
        // The function-local static runs this loop once, even when several threads make the first
        // call together.
        for (int i = 0; i < kSysColorCount; ++i)
            made[size_t(i)] = HBRUSH(kxdraw::MakePermanent(CreateSolidBrush(kSysColors[i].color)));
        return made;
    }();
    return brushes[size_t(index)];
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return ScreenRect(false).width();
    case SM_CYSCREEN: return ScreenRect(false).height();
    case SM_CXFULLSCREEN: return ScreenRect(true).width();
    // The caption is taken off the available height: 768 becomes 749 with a caption of 19.
    case SM_CYFULLSCREEN: return ScreenRect(true).height() - GetSystemMetrics(SM_CYCAPTION);
    // A maximized window hangs its frame over both edges of the work area: 1024 becomes 1024 + 2 *
    // 4 = 1032.
    case SM_CXMAXIMIZED: return ScreenRect(true).width() + 2 * GetSystemMetrics(SM_CXFRAME);
    case SM_CYMAXIMIZED: return ScreenRect(true).height() + 2 * GetSystemMetrics(SM_CYFRAME);
    default: break;
    }
    // Reached for indexes that do not depend on the screen. One that is not in the table gives 0.
    for (const Metric& metric : kFixedMetrics)
        if (metric.index == index)
            return metric.value;
    return 0;
}

namespace {

BOOL GetNonClientMetrics(NONCLIENTMETRICS& metrics)
{
    // The caller must set cbSize to exactly this structure's size, since the whole structure is
    // written below.
    if (metrics.cbSize != sizeof(NONCLIENTMETRICS))
        return FALSE;
    LOGFONT uiFont{};
    // The font is fetched before the first write, so a failure leaves the caller's structure
    // unchanged.
    if (!GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(uiFont), &uiFont))
        return FALSE;
    // The system metrics count a one-pixel border that these fields leave out: the caption is 19 -
    // 1 = 18, the small caption 15 - 1 = 14 and the menu 19 - 1 = 18.
    const int caption = GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
    const int smallCaption = GetSystemMetrics(SM_CYSMCAPTION) - GetSystemMetrics(SM_CYBORDER);
    const int menu = GetSystemMetrics(SM_CYMENU) - GetSystemMetrics(SM_CYBORDER);
    metrics.iBorderWidth = GetSystemMetrics(SM_CXBORDER);
    metrics.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    metrics.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    metrics.iCaptionWidth = metrics.iCaptionHeight = caption;
    metrics.iSmCaptionWidth = metrics.iSmCaptionHeight = smallCaption;
    metrics.iMenuWidth = metrics.iMenuHeight = menu;
    metrics.lfCaptionFont = metrics.lfSmCaptionFont = metrics.lfMenuFont = uiFont;
    metrics.lfStatusFont = metrics.lfMessageFont = uiFont;
    return TRUE;
}

}  // namespace

// Serves two queries, the non-client metrics and the work area; other actions and a null param
// return FALSE. The second and fourth arguments are ignored.
BOOL SystemParametersInfo(UINT action, UINT, void* param, UINT)
{
    if (!param)
        return FALSE;
    if (action == SPI_GETNONCLIENTMETRICS)
        return GetNonClientMetrics(*static_cast<NONCLIENTMETRICS*>(param));
    if (action != SPI_GETWORKAREA)
        return FALSE;
    // QRect's right and bottom name the last pixel inside, while a RECT ends one past it, hence
    // the + 1: a width of 1024 from 0 has right() 1023 and gives 1024.
    const QRect work = ScreenRect(true);
    *static_cast<RECT*>(param) = RECT{work.left(), work.top(), work.right() + 1, work.bottom() + 1};
    return TRUE;
}

// Makes a new brush for this object to hold instead of handing out the shared one from
// GetSysColorBrush.
BOOL CBrush::CreateSysColorBrush(int index)
{
    return index >= 0 && index < kSysColorCount ? CreateSolidBrush(kSysColors[index].color) : FALSE;
}
