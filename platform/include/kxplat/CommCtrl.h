// The vocabulary of the standard controls: dialog result codes, control
// styles, control messages, notification codes and the records that travel
// with WM_NOTIFY, WM_DRAWITEM and WM_MEASUREITEM. The numbers are the
// original platform's, so handlers written against them keep their meaning.
#pragma once

#include "kxplat/GdiObjects.h"
#include "kxplat/ImageList.h"
#include "kxplat/Messages.h"
#include "kxplat/Time.h"

using ULONG_PTR = uintptr_t;
using LPINT = int*;

// ---------------------------------------------------------------- dialog results
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7, IDCLOSE = 8, IDHELP = 9 };
// Shared by labels and other controls that no code looks up, so a lookup by this id cannot tell
// them apart; give a control its own id before addressing it.
#define IDC_STATIC (-1)

// Dialog messages and dialog styles.
#define DM_GETDEFID (WM_USER + 0)
// Messages counted from WM_USER belong to one kind of window, and the numbers repeat between
// kinds: WM_USER + 1 is DM_SETDEFID to a dialog, TBM_GETRANGEMIN to a slider and PBM_SETRANGE to a
// progress bar. Sent to the wrong window, such a message is taken for another one.
#define DM_SETDEFID (WM_USER + 1)
// Goes in the high word of the answer to DM_GETDEFID, with the button's id in the low word, so a
// dialog whose default is IDOK answers 0x534B0001.
#define DC_HASDEFID 0x534B
// These bits lie in the part of the style that each window class reads in its own way: 0x80 is
// DS_MODALFRAME here, but BS_BITMAP on a button and ES_AUTOHSCROLL on an edit.
enum : DWORD { DS_MODALFRAME = 0x80, DS_SETFONT = 0x40, DS_CENTER = 0x800, DS_CONTROL = 0x400 };

// Control colours: a parent answers WM_CTLCOLOR* with a brush for the
// background after setting the text colours on the DC in wParam.
enum : UINT { CTLCOLOR_MSGBOX = 0, CTLCOLOR_EDIT = 1, CTLCOLOR_LISTBOX = 2, CTLCOLOR_BTN = 3, CTLCOLOR_DLG = 4,
              // The values follow the order of the WM_CTLCOLOR* messages, because the handler
              // macros below get nCtlColor by subtracting WM_CTLCOLORMSGBOX from the message;
              // WM_CTLCOLORSTATIC lies 6 above it and so yields CTLCOLOR_STATIC. Reordering this
              // list would give handlers the wrong kind.
              CTLCOLOR_SCROLLBAR = 5, CTLCOLOR_STATIC = 6 };
// HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor), for every kind.
#define KX_ON_CTLCOLOR_KIND(message)                                                                  \
    KX_MSGMAP_ENTRY(message, 0, 0, 0, nullptr,                                                       \
                    return LRESULT(self->OnCtlColor(CDC::FromHandle(HDC(uint32_t(a.wParam))),         \
                                                    CWnd::FromHandle(HWND(uint32_t(a.lParam))),       \
                                                    UINT((message) - WM_CTLCOLORMSGBOX)).id);)
// Expands to seven map entries that all call the same OnCtlColor, which tells them apart by
// nCtlColor. The brush's handle id is the message result, so the brush must still exist after the
// handler returns; a brush local to the handler would be gone before the background is painted.
#define ON_WM_CTLCOLOR()                                                                              \
    KX_ON_CTLCOLOR_KIND(WM_CTLCOLORMSGBOX) KX_ON_CTLCOLOR_KIND(WM_CTLCOLOREDIT)                       \
    KX_ON_CTLCOLOR_KIND(WM_CTLCOLORLISTBOX) KX_ON_CTLCOLOR_KIND(WM_CTLCOLORBTN)                       \
    KX_ON_CTLCOLOR_KIND(WM_CTLCOLORDLG) KX_ON_CTLCOLOR_KIND(WM_CTLCOLORSCROLLBAR)                     \
    KX_ON_CTLCOLOR_KIND(WM_CTLCOLORSTATIC)

// The colours a control chooses itself when its parent leaves them:
// HBRUSH CtlColor(CDC* pDC, UINT nCtlColor).
#define KX_ON_CTLCOLOR_REFLECT_KIND(message)                                                          \
    KX_MSGMAP_ENTRY(WM_REFLECT_BASE + (message), 0, 0, 0, nullptr,                                   \
                    return LRESULT(self->CtlColor(CDC::FromHandle(HDC(uint32_t(a.wParam))),          \
                                                  UINT((message) - WM_CTLCOLORMSGBOX)).id);)
// Reflected messages are numbered WM_REFLECT_BASE above the plain ones, so a control that is
// itself a parent can map both without a clash. The kind is still computed from the plain number,
// so CtlColor sees the same CTLCOLOR_* values as OnCtlColor. Message box, dialog and scroll bar
// kinds have no reflected entry.
#define ON_WM_CTLCOLOR_REFLECT()                                                                      \
    KX_ON_CTLCOLOR_REFLECT_KIND(WM_CTLCOLOREDIT) KX_ON_CTLCOLOR_REFLECT_KIND(WM_CTLCOLORLISTBOX)       \
    KX_ON_CTLCOLOR_REFLECT_KIND(WM_CTLCOLORBTN) KX_ON_CTLCOLOR_REFLECT_KIND(WM_CTLCOLORSTATIC)

// Scroll notices from scroll bars, sliders and up-down controls:
// void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) (OnVScroll alike);
// the control is null for a window's own scroll bars.
class CScrollBar;
// The position travels in 16 bits, so 70000 arrives as 4464; for long ranges read nPos or
// nTrackPos through SCROLLINFO instead. CScrollBar is only declared here, hence the
// reinterpret_cast, and the sender may just as well be a slider or up-down control: identify it
// before calling a CScrollBar member.
#define KX_ON_SCROLL(message, memberFxn)                                                              \
    KX_MSGMAP_ENTRY(message, 0, 0, 0, nullptr,                                                       \
                    self->memberFxn(UINT(LOWORD(a.wParam)), UINT(HIWORD(a.wParam)),                 \
                                    reinterpret_cast<CScrollBar*>(CWnd::FromHandle(HWND(uint32_t(a.lParam))))); \
                    return 0;)
#define ON_WM_HSCROLL() KX_ON_SCROLL(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() KX_ON_SCROLL(WM_VSCROLL, OnVScroll)
// void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT), void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT)
#define ON_WM_DRAWITEM()                                                                              \
    KX_MSGMAP_ENTRY(WM_DRAWITEM, 0, 0, 0, nullptr,                                                   \
                    self->OnDrawItem(int(a.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(a.lParam)); return TRUE;)
// The handler gets the sender's own record, not a copy: the height it writes into itemHeight is
// how the answer gets back, while the TRUE result just says that the message was handled.
#define ON_WM_MEASUREITEM()                                                                           \
    KX_MSGMAP_ENTRY(WM_MEASUREITEM, 0, 0, 0, nullptr,                                                \
                    self->OnMeasureItem(int(a.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(a.lParam)); return TRUE;)

// ---------------------------------------------------------------- buttons
enum : DWORD {
    // The low four bits hold one number, not flags, so compare (style & BS_TYPEMASK) with a type.
    // BS_AUTOCHECKBOX is 0x3, and testing its bits with & would also match BS_GROUPBOX (0x7) and
    // BS_OWNERDRAW (0xB).
    BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_CHECKBOX = 0x2, BS_AUTOCHECKBOX = 0x3, BS_RADIOBUTTON = 0x4,
    BS_3STATE = 0x5, BS_AUTO3STATE = 0x6, BS_GROUPBOX = 0x7, BS_AUTORADIOBUTTON = 0x9, BS_OWNERDRAW = 0xB,
    BS_TYPEMASK = 0xF, BS_LEFTTEXT = 0x20, BS_ICON = 0x40, BS_BITMAP = 0x80, BS_PUSHLIKE = 0x1000,
    BS_FLAT = 0x8000,
};
// The low two bits are the check state, while pushed and focus are separate bits on top: a checked
// button held down with the focus has state 1 + 4 + 8 = 13. Mask with 3 before comparing a
// BM_GETSTATE result with BST_CHECKED.
enum : UINT { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2, BST_PUSHED = 4, BST_FOCUS = 8 };
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK    0x00F5
#define BM_GETIMAGE 0x00F6
#define BM_SETIMAGE 0x00F7
// The code arrives in the high word of WM_COMMAND's wParam. BN_CLICKED is 0, as is the high word
// for a menu choice, so a button and a menu item with the same id reach the same command handler.
enum : UINT { BN_CLICKED = 0, BN_DOUBLECLICKED = 5, BN_SETFOCUS = 6, BN_KILLFOCUS = 7 };
enum : UINT { IMAGE_BITMAP = 0, IMAGE_ICON = 1 };

// ---------------------------------------------------------------- static
enum : DWORD {
    // The type takes five bits here, one more than a button's. With a four-bit mask SS_ETCHEDVERT
    // (0x11) would read as SS_CENTER (0x1).
    SS_LEFT = 0x0, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_ICON = 0x3, SS_BLACKRECT = 0x4, SS_GRAYRECT = 0x5,
    SS_WHITERECT = 0x6, SS_BLACKFRAME = 0x7, SS_SIMPLE = 0xB, SS_LEFTNOWORDWRAP = 0xC, SS_OWNERDRAW = 0xD,
    SS_BITMAP = 0xE, SS_ETCHEDHORZ = 0x10, SS_ETCHEDVERT = 0x11, SS_ETCHEDFRAME = 0x12, SS_TYPEMASK = 0x1F,
    SS_NOPREFIX = 0x80, SS_NOTIFY = 0x100, SS_CENTERIMAGE = 0x200, SS_SUNKEN = 0x1000,
};
#define STM_SETICON  0x0170
#define STM_GETICON  0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
// A static control sends these only when it has SS_NOTIFY. STN_CLICKED is 0 like BN_CLICKED, so a
// clicked label reaches a plain command handler.
enum : UINT { STN_CLICKED = 0, STN_DBLCLK = 1 };

// ---------------------------------------------------------------- edit
enum : DWORD {
    // ES_LEFT is 0 and cannot be found with &; an edit is left aligned when neither ES_CENTER nor
    // ES_RIGHT is set.
    ES_LEFT = 0x0, ES_CENTER = 0x1, ES_RIGHT = 0x2, ES_MULTILINE = 0x4, ES_UPPERCASE = 0x8, ES_LOWERCASE = 0x10,
    ES_PASSWORD = 0x20, ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80, ES_NOHIDESEL = 0x100, ES_READONLY = 0x800,
    ES_WANTRETURN = 0x1000, ES_NUMBER = 0x2000,
};
#define EM_GETSEL       0x00B0
#define EM_SETSEL       0x00B1
#define EM_GETLINECOUNT 0x00BA
#define EM_REPLACESEL   0x00C2
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_LIMITTEXT    0x00C5
#define EM_SETREADONLY  0x00CF
#define EM_GETLIMITTEXT 0x00D5
// A second name for the same message, so a switch that lists both names as cases does not compile.
#define EM_SETLIMITTEXT EM_LIMITTEXT
enum : UINT {
    // EN_UPDATE comes before the changed text is drawn and EN_CHANGE after it. Setting the text
    // from an EN_CHANGE handler raises the notice again, so such a handler needs a guard against
    // re-entry.
    EN_SETFOCUS = 0x100, EN_KILLFOCUS = 0x200, EN_CHANGE = 0x300, EN_UPDATE = 0x400, EN_MAXTEXT = 0x501,
};

// ---------------------------------------------------------------- combo box
enum : DWORD {
    // CBS_DROPDOWNLIST (0x3) has the bits of both CBS_SIMPLE and CBS_DROPDOWN, so style &
    // CBS_DROPDOWN is true for it too. Compare the value masked with CBS_TYPEMASK.
    CBS_SIMPLE = 0x1, CBS_DROPDOWN = 0x2, CBS_DROPDOWNLIST = 0x3, CBS_TYPEMASK = 0x3, CBS_OWNERDRAWFIXED = 0x10,
    CBS_OWNERDRAWVARIABLE = 0x20, CBS_AUTOHSCROLL = 0x40, CBS_SORT = 0x100, CBS_HASSTRINGS = 0x200,
};
#define CB_GETEDITSEL      0x0140
#define CB_LIMITTEXT       0x0141
#define CB_SETEDITSEL      0x0142
#define CB_ADDSTRING       0x0143
#define CB_DELETESTRING    0x0144
#define CB_GETCOUNT        0x0146
#define CB_GETCURSEL       0x0147
// The message carries no buffer size. Ask CB_GETLBTEXTLEN first and allow one more char for the
// terminator: a text of length 3 needs 4.
#define CB_GETLBTEXT       0x0148
#define CB_GETLBTEXTLEN    0x0149
#define CB_INSERTSTRING    0x014A
#define CB_RESETCONTENT    0x014B
#define CB_FINDSTRING      0x014C
#define CB_SELECTSTRING    0x014D
#define CB_SETCURSEL       0x014E
#define CB_SHOWDROPDOWN    0x014F
#define CB_GETITEMDATA     0x0150
#define CB_SETITEMDATA     0x0151
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_GETDROPPEDWIDTH 0x015F
#define CB_SETDROPPEDWIDTH 0x0160
// CB_ERR is also the "nothing selected" answer of CB_GETCURSEL. Index 0 is a valid item, so
// compare with CB_ERR rather than testing for zero. Item data of -1 cannot be told from a failed
// CB_GETITEMDATA.
enum : int { CB_OKAY = 0, CB_ERR = -1, CB_ERRSPACE = -2 };
enum : UINT {
    // These codes do not line up with the list box's: 3 is CBN_SETFOCUS here but LBN_SELCANCEL
    // there, so a code means something only together with the kind of control that sent it.
    CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4, CBN_EDITCHANGE = 5, CBN_EDITUPDATE = 6,
    CBN_DROPDOWN = 7, CBN_CLOSEUP = 8, CBN_SELENDOK = 9, CBN_SELENDCANCEL = 10,
};

// ---------------------------------------------------------------- list box
enum : DWORD {
    LBS_NOTIFY = 0x1, LBS_SORT = 0x2, LBS_NOREDRAW = 0x4, LBS_MULTIPLESEL = 0x8, LBS_OWNERDRAWFIXED = 0x10,
    LBS_OWNERDRAWVARIABLE = 0x20, LBS_HASSTRINGS = 0x40, LBS_USETABSTOPS = 0x80, LBS_NOINTEGRALHEIGHT = 0x100,
    // LBS_STANDARD includes LBS_SORT, so LB_ADDSTRING puts a text at its sorted place; use the
    // index it returns, not the old count, for a following LB_SETITEMDATA. It also sets bits
    // outside the list box's own styles.
    LBS_EXTENDEDSEL = 0x800, LBS_NOSEL = 0x4000, LBS_STANDARD = LBS_NOTIFY | LBS_SORT | 0x00A00000u,
};
#define LB_ADDSTRING     0x0180
#define LB_INSERTSTRING  0x0181
#define LB_DELETESTRING  0x0182
#define LB_RESETCONTENT  0x0184
#define LB_SETSEL        0x0185
#define LB_SETCURSEL     0x0186
#define LB_GETSEL        0x0187
#define LB_GETCURSEL     0x0188
#define LB_GETTEXT       0x0189
#define LB_GETTEXTLEN    0x018A
#define LB_GETCOUNT      0x018B
#define LB_SELECTSTRING  0x018C
#define LB_GETTOPINDEX   0x018E
#define LB_FINDSTRING    0x018F
// Meant for lists with multiple selection, as is LB_GETSELITEMS; a single-selection list answers
// LB_ERR and is asked with LB_GETCURSEL.
#define LB_GETSELCOUNT   0x0190
#define LB_GETSELITEMS   0x0191
#define LB_SETTABSTOPS   0x0192
#define LB_SETTOPINDEX   0x0197
#define LB_GETITEMRECT   0x0198
#define LB_GETITEMDATA   0x0199
#define LB_SETITEMDATA   0x019A
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_ITEMFROMPOINT 0x01A9
// As with combo boxes, -1 stands for both failure and no selection, and index 0 is a real item.
enum : int { LB_OKAY = 0, LB_ERR = -1, LB_ERRSPACE = -2 };
enum : UINT { LBN_SELCHANGE = 1, LBN_DBLCLK = 2, LBN_SELCANCEL = 3, LBN_SETFOCUS = 4, LBN_KILLFOCUS = 5 };

// ---------------------------------------------------------------- scroll bars, sliders, up-down
enum : DWORD { SBS_HORZ = 0x0, SBS_VERT = 0x1 };
enum : int { SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3 };
enum : UINT {
    // Horizontal and vertical names share their numbers, so one switch can serve both directions,
    // but listing SB_LINEUP and SB_LINELEFT in it is a duplicate case.
    SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2, SB_PAGELEFT = 2,
    // The position in the message counts only for these two thumb codes. SB_THUMBTRACK repeats
    // during a drag and SB_THUMBPOSITION comes at its end; for other codes work out the new
    // position from the current one.
    SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6, SB_LEFT = 6,
    SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8,
};
// SIF_ALL is 0x1 + 0x2 + 0x4 + 0x10 = 0x17. It leaves out SIF_DISABLENOSCROLL, which is an
// instruction and not a field, so add that bit explicitly.
enum : UINT { SIF_RANGE = 0x1, SIF_PAGE = 0x2, SIF_POS = 0x4, SIF_DISABLENOSCROLL = 0x8, SIF_TRACKPOS = 0x10,
              SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS };
// fMask starts at 0, which selects no field, so set it before either reading or writing. With a
// page size the highest position reachable is nMax - nPage + 1: a range of 0 to 99 with a page of
// 10 ends at 90.
struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};
// Seven fields of four bytes each; adding or widening a field breaks the build here, because
// cbSize tells the receiver this layout.
static_assert(sizeof(SCROLLINFO) == 28);
using LPSCROLLINFO = SCROLLINFO*;
#define SBM_SETPOS        0x00E0
#define SBM_GETPOS        0x00E1
#define SBM_SETRANGE      0x00E2
#define SBM_GETRANGE      0x00E3
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA

// The default direction differs by control: sliders and scroll bars are horizontal unless told
// otherwise, with different bits for vertical (0x2 here, 0x1 for SBS_VERT), while an up-down
// control is vertical unless it has UDS_HORZ.
enum : DWORD { TBS_HORZ = 0x0, TBS_VERT = 0x2, TBS_AUTOTICKS = 0x1, TBS_NOTICKS = 0x10 };
// The same numbers as the SB_* codes, TB_ENDTRACK matching SB_ENDSCROLL, so a slider's notices
// pass through ON_WM_HSCROLL and ON_WM_VSCROLL unchanged.
enum : UINT { TB_LINEUP = 0, TB_LINEDOWN = 1, TB_PAGEUP = 2, TB_PAGEDOWN = 3, TB_THUMBPOSITION = 4,
              TB_THUMBTRACK = 5, TB_TOP = 6, TB_BOTTOM = 7, TB_ENDTRACK = 8 };

// UDS_AUTOBUDDY takes the window just before the control in z-order as its buddy, so the order in
// which a dialog lists its controls matters.
enum : DWORD { UDS_WRAP = 0x1, UDS_SETBUDDYINT = 0x2, UDS_ALIGNRIGHT = 0x4, UDS_ALIGNLEFT = 0x8, UDS_AUTOBUDDY = 0x10,
               UDS_ARROWKEYS = 0x20, UDS_HORZ = 0x40, UDS_NOTHOUSANDS = 0x80 };

#define TBM_GETPOS      (WM_USER + 0)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETPOS      (WM_USER + 5)
// Packs both ends into the two 16-bit halves of lParam; use TBM_SETRANGEMIN and TBM_SETRANGEMAX
// for ends that do not fit.
#define TBM_SETRANGE    (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_SETTICFREQ  (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)

// Packs the upper end into the low word and the lower end into the high word, 16 bits each.
// UDM_SETRANGE32 takes the lower end in wParam and the upper in lParam, so the order turns round
// when changing from one to the other.
#define UDM_SETRANGE   (WM_USER + 101)
#define UDM_GETRANGE   (WM_USER + 102)
#define UDM_SETPOS     (WM_USER + 103)
#define UDM_GETPOS     (WM_USER + 104)
#define UDM_SETBUDDY   (WM_USER + 105)
#define UDM_GETBUDDY   (WM_USER + 106)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32   (WM_USER + 113)
#define UDM_GETPOS32   (WM_USER + 114)

enum : DWORD { PBS_SMOOTH = 0x1, PBS_VERTICAL = 0x4 };
#define PBM_SETRANGE    (WM_USER + 1)
#define PBM_SETPOS      (WM_USER + 2)
#define PBM_DELTAPOS    (WM_USER + 3)
#define PBM_SETSTEP     (WM_USER + 4)
#define PBM_STEPIT      (WM_USER + 5)
// Takes full 32-bit ends. In the 16-bit halves of PBM_SETRANGE an upper end of 100000 would be cut
// to 34464.
#define PBM_SETRANGE32  (WM_USER + 6)
#define PBM_GETRANGE    (WM_USER + 7)
#define PBM_GETPOS      (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)
#define PBM_SETBKCOLOR  0x2001
struct PBRANGE {
    int iLow = 0;
    int iHigh = 0;
};

// DTS_TIMEFORMAT (0x9) contains the DTS_UPDOWN bit, so style & DTS_UPDOWN is also true for a time
// control; check for the full 0x9 first.
enum : DWORD { DTS_SHORTDATEFORMAT = 0x0, DTS_UPDOWN = 0x1, DTS_SHOWNONE = 0x2, DTS_LONGDATEFORMAT = 0x4,
               DTS_TIMEFORMAT = 0x9 };
// GDT_NONE goes with DTS_SHOWNONE, where the user can clear the date; the time record then holds
// no date to use.
enum : DWORD { GDT_ERROR = DWORD(-1), GDT_VALID = 0, GDT_NONE = 1 };
// Tells which ends of a two-element range are meant, the minimum first; with GDTR_MAX alone the
// first element has no meaning.
enum : DWORD { GDTR_MIN = 0x1, GDTR_MAX = 0x2 };
#define DTM_GETSYSTEMTIME 0x1001
#define DTM_SETSYSTEMTIME 0x1002
#define DTM_GETRANGE      0x1003
#define DTM_SETRANGE      0x1004
#define DTM_SETFORMAT     0x1005

// ---------------------------------------------------------------- notification codes
enum : UINT {
    // The codes count down from zero in unsigned arithmetic, which wraps by definition: NM_CLICK
    // is 0xFFFFFFFE, or -2 when shown as an int. Compare them as UINT; a widened signed -2 would
    // not match.
    NM_FIRST = 0u, NM_CLICK = NM_FIRST - 2, NM_DBLCLK = NM_FIRST - 3, NM_RETURN = NM_FIRST - 4,
    NM_RCLICK = NM_FIRST - 5, NM_RDBLCLK = NM_FIRST - 6, NM_SETFOCUS = NM_FIRST - 7, NM_KILLFOCUS = NM_FIRST - 8,
    NM_CUSTOMDRAW = NM_FIRST - 12,
};
enum : UINT {
    // The families start at spaced bases so that their codes stay apart in one WM_NOTIFY switch:
    // LVN_ITEMCHANGED is -101 and LVN_KEYDOWN -155, well clear of HDN_FIRST at -300.
    LVN_FIRST = 0u - 100u, LVN_ITEMCHANGING = LVN_FIRST - 0, LVN_ITEMCHANGED = LVN_FIRST - 1,
    LVN_INSERTITEM = LVN_FIRST - 2, LVN_DELETEITEM = LVN_FIRST - 3, LVN_DELETEALLITEMS = LVN_FIRST - 4,
    LVN_BEGINLABELEDIT = LVN_FIRST - 5, LVN_ENDLABELEDIT = LVN_FIRST - 6,
    LVN_COLUMNCLICK = LVN_FIRST - 8, LVN_KEYDOWN = LVN_FIRST - 55,
    HDN_FIRST = 0u - 300u, HDN_ITEMCHANGED = HDN_FIRST - 1, HDN_ITEMCLICK = HDN_FIRST - 2,
    HDN_ENDDRAG = HDN_FIRST - 11,
    TVN_FIRST = 0u - 400u, TVN_SELCHANGING = TVN_FIRST - 1, TVN_SELCHANGED = TVN_FIRST - 2,
    TVN_ITEMEXPANDING = TVN_FIRST - 5, TVN_ITEMEXPANDED = TVN_FIRST - 6, TVN_BEGINDRAG = TVN_FIRST - 7,
    TVN_BEGINRDRAG = TVN_FIRST - 8, TVN_DELETEITEM = TVN_FIRST - 9, TVN_BEGINLABELEDIT = TVN_FIRST - 10,
    TVN_ENDLABELEDIT = TVN_FIRST - 11,
    TTN_FIRST = 0u - 520u, TTN_GETDISPINFO = TTN_FIRST - 0, TTN_NEEDTEXT = TTN_GETDISPINFO, TTN_SHOW = TTN_FIRST - 1,
    TTN_POP = TTN_FIRST - 2,
    // Despite the numbering, TCN_SELCHANGING comes first, while the old tab is still selected, and
    // a nonzero answer keeps it; TCN_SELCHANGE follows once the new tab is in place.
    TCN_FIRST = 0u - 550u, TCN_SELCHANGE = TCN_FIRST - 1, TCN_SELCHANGING = TCN_FIRST - 2,
    UDN_FIRST = 0u - 721u, UDN_DELTAPOS = UDN_FIRST - 1,
    // This family counts upwards from its base, unlike the others: DTN_DATETIMECHANGE is -759, not
    // -761.
    DTN_FIRST = 0u - 760u, DTN_DATETIMECHANGE = DTN_FIRST + 1, DTN_DROPDOWN = DTN_FIRST + 6,
    DTN_CLOSEUP = DTN_FIRST + 7,
    EN_LINK = 0x070B,
};

// ---------------------------------------------------------------- custom draw
enum : DWORD {
    // Compare the whole stage, not single bits: an item's prepaint is 0x10001, and a cell's is
    // that plus CDDS_SUBITEM, 0x30001. Testing only for CDDS_PREPAINT would match the control,
    // item and cell stages alike.
    CDDS_PREPAINT = 0x1, CDDS_POSTPAINT = 0x2, CDDS_ITEM = 0x10000, CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT,
    CDDS_SUBITEM = 0x20000,
};
// The answer to one stage decides whether the next comes: without CDRF_NOTIFYITEMDRAW at
// CDDS_PREPAINT no item stages follow. The sub-item flag has the same value and takes its meaning
// from being returned at an item's prepaint.
enum : LRESULT { CDRF_DODEFAULT = 0x0, CDRF_NEWFONT = 0x2, CDRF_SKIPDEFAULT = 0x4, CDRF_NOTIFYITEMDRAW = 0x20,
                 CDRF_NOTIFYSUBITEMDRAW = 0x20 };
enum : UINT { CDIS_SELECTED = 0x1, CDIS_FOCUS = 0x10, CDIS_HOT = 0x40 };
// The NMHDR stands first in this and the other notification records, so the NMHDR pointer that
// comes with WM_NOTIFY can be cast to the full record once the code and sender are known. Keep it
// first.
struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage = 0;
    HDC hdc;
    RECT rc{};
    DWORD_PTR dwItemSpec = 0;
    UINT uItemState = 0;
    LPARAM lItemlParam = 0;
};
// Nests NMCUSTOMDRAW as its first member, so the same pointer serves at all three levels. The
// handler changes the colours in place and the list reads them after it returns.
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = 0;
    COLORREF clrTextBk = 0;
    int iSubItem = 0;
};

// ---------------------------------------------------------------- owner draw
enum : UINT { ODT_MENU = 1, ODT_LISTBOX = 2, ODT_COMBOBOX = 3, ODT_BUTTON = 4, ODT_STATIC = 5, ODT_TAB = 101 };
// The action says what made the item need drawing, and itemState how it should look now. Drawing
// the whole item from its state is right for all three actions.
enum : UINT { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum : UINT { ODS_SELECTED = 0x1, ODS_GRAYED = 0x2, ODS_DISABLED = 0x4, ODS_CHECKED = 0x8, ODS_FOCUS = 0x10,
              ODS_DEFAULT = 0x20, ODS_HOTLIGHT = 0x40, ODS_INACTIVE = 0x80, ODS_NOACCEL = 0x100 };
// For an empty list or combo box itemID is UINT(-1), so check it before using it as an index. The
// DC is lent for the call: put back any object selected into it.
struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem{};
    ULONG_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
// Has neither a window nor a DC, because the question can come while the control is still being
// created; a handler must go by CtlType and CtlID. The sizes start at 0 and the handler fills them
// in.
struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    ULONG_PTR itemData = 0;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// ---------------------------------------------------------------- list view
enum : DWORD {
    // The view is a two-bit number: LVS_LIST (0x3) contains the LVS_REPORT bit, so compare the
    // value masked with LVS_TYPEMASK.
    LVS_ICON = 0x0, LVS_REPORT = 0x1, LVS_SMALLICON = 0x2, LVS_LIST = 0x3, LVS_TYPEMASK = 0x3,
    LVS_SINGLESEL = 0x4, LVS_SHOWSELALWAYS = 0x8, LVS_SORTASCENDING = 0x10, LVS_SORTDESCENDING = 0x20,
    LVS_EDITLABELS = 0x200, LVS_OWNERDATA = 0x1000, LVS_NOCOLUMNHEADER = 0x4000, LVS_NOSORTHEADER = 0x8000,
};
enum : DWORD {
    // A number space separate from the window style: LVS_EX_CHECKBOXES and LVS_SINGLESEL are both
    // 0x4, so putting an extended style into the window style switches on something else.
    LVS_EX_GRIDLINES = 0x1, LVS_EX_CHECKBOXES = 0x4, LVS_EX_TRACKSELECT = 0x8, LVS_EX_HEADERDRAGDROP = 0x10,
    LVS_EX_FULLROWSELECT = 0x20, LVS_EX_ONECLICKACTIVATE = 0x40, LVS_EX_SUBITEMIMAGES = 0x2,
};
enum : UINT { LVIF_TEXT = 0x1, LVIF_IMAGE = 0x2, LVIF_PARAM = 0x4, LVIF_STATE = 0x8 };
enum : UINT { LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2, LVIS_STATEIMAGEMASK = 0xF000 };
// Moves a one-based image index into bits 12 to 15: 2 gives 0x2000 and 0 means no state image.
// Only 0 to 15 fit under LVIS_STATEIMAGEMASK; 16 gives 0x10000, outside it.
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }
enum : int { LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2 };
// Column widths that fit the column's texts (with its title); the last
// column with its title also takes what is left of the list's width.
enum : int { LVSCW_AUTOSIZE = -1, LVSCW_AUTOSIZE_USEHEADER = -2 };
enum : int { LVCFMT_LEFT = 0x0, LVCFMT_RIGHT = 0x1, LVCFMT_CENTER = 0x2 };
enum : UINT { LVCF_FMT = 0x1, LVCF_WIDTH = 0x2, LVCF_TEXT = 0x4, LVCF_SUBITEM = 0x8 };
enum : UINT { LVNI_ALL = 0x0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2 };
enum : int { LVHT_NOWHERE = 0x1, LVHT_ONITEMICON = 0x2, LVHT_ONITEMLABEL = 0x4, LVHT_ONITEMSTATEICON = 0x8,
             LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON };
enum : UINT { LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2 };

// One item (iSubItem 0) or cell of a list view, read or written by mask.
struct LVITEM {
    // Fields not named in mask are neither read nor filled. For a state change stateMask matters
    // too: bits missing from it keep their old value, so deselecting takes state 0 with stateMask
    // LVIS_SELECTED.
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    LPSTR pszText = nullptr;
    // Counts when text is read: the size of the caller's buffer at pszText, including the
    // terminator.
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};
using LPLVITEM = LVITEM*;

// One selection move gives notices for both the item losing it and the item gaining it. To act
// once, look for LVIS_SELECTED in uNewState but not in uOldState; 0x0 to 0x3 is an item gaining
// selection and focus. An iItem of -1 names no item, so check it before indexing.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction{};
    LPARAM lParam = 0;
};
using LPNMLISTVIEW = NMLISTVIEW*;
using NM_LISTVIEW = NMLISTVIEW;
// The fields of NMLISTVIEW in the same order with uKeyFlags added. A click on empty space comes
// with iItem -1.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction{};
    LPARAM lParam = 0;
    UINT uKeyFlags = 0;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;
// LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT: the item; at the end pszText is the
// new text, or null when the edit was cancelled.
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};
using LPNMLVDISPINFO = NMLVDISPINFO*;
using LV_DISPINFO = NMLVDISPINFO;

// ---------------------------------------------------------------- header
enum : UINT { HDI_WIDTH = 0x1, HDI_TEXT = 0x2, HDI_FORMAT = 0x4, HDI_LPARAM = 0x8, HDI_ORDER = 0x80 };
enum : int { HDF_LEFT = 0x0, HDF_RIGHT = 0x1, HDF_CENTER = 0x2, HDF_JUSTIFYMASK = 0x3, HDF_STRING = 0x4000 };
enum : DWORD { HDS_BUTTONS = 0x2, HDS_DRAGDROP = 0x40 };
#define HDM_GETITEMCOUNT  0x1200
#define HDM_INSERTITEM    0x1201
#define HDM_DELETEITEM    0x1202
#define HDM_GETITEM       0x1203
#define HDM_SETITEM       0x1204
#define HDM_GETITEMRECT   0x1207
// The array runs from left to right and holds item indexes: 2, 0, 1 shows item 2 leftmost. A
// column's index stays the same when it is dragged; its iOrder changes.
#define HDM_GETORDERARRAY 0x1211
#define HDM_SETORDERARRAY 0x1212
struct HDITEM {
    UINT mask = 0;
    int cxy = 0;
    LPSTR pszText = nullptr;
    HBITMAP hbm;
    int cchTextMax = 0;
    int fmt = 0;
    LPARAM lParam = 0;
    int iImage = 0;
    int iOrder = 0;
};
using LPHDITEM = HDITEM*;
struct NMHEADER {
    NMHDR hdr;
    int iItem = -1;
    int iButton = 0;
    // May be null, so test it, and then its mask, before reading a new width or order.
    HDITEM* pitem = nullptr;
};
using LPNMHEADER = NMHEADER*;

// ---------------------------------------------------------------- tree view
using HTREEITEM = KxHandle<struct HTreeItemTag>;
// These four are markers for the parent or insert-after argument of an insertion, not items, so do
// not ask the tree for their text or state.
inline const HTREEITEM TVI_ROOT{0xFFFF0000u};
inline const HTREEITEM TVI_FIRST{0xFFFF0001u};
inline const HTREEITEM TVI_LAST{0xFFFF0002u};
inline const HTREEITEM TVI_SORT{0xFFFF0003u};
enum : DWORD { TVS_HASBUTTONS = 0x1, TVS_HASLINES = 0x2, TVS_LINESATROOT = 0x4, TVS_EDITLABELS = 0x8,
               TVS_SHOWSELALWAYS = 0x20, TVS_CHECKBOXES = 0x100, TVS_FULLROWSELECT = 0x1000 };
enum : UINT { TVIF_TEXT = 0x1, TVIF_IMAGE = 0x2, TVIF_PARAM = 0x4, TVIF_STATE = 0x8, TVIF_HANDLE = 0x10,
              TVIF_SELECTEDIMAGE = 0x20, TVIF_CHILDREN = 0x40 };
// TVE_TOGGLE is both other bits together, so compare for equality; action & TVE_EXPAND is also
// true for a toggle.
enum : UINT { TVE_COLLAPSE = 0x1, TVE_EXPAND = 0x2, TVE_TOGGLE = 0x3 };
enum : UINT { TVGN_ROOT = 0x0, TVGN_NEXT = 0x1, TVGN_PREVIOUS = 0x2, TVGN_PARENT = 0x3, TVGN_CHILD = 0x4,
              TVGN_FIRSTVISIBLE = 0x5, TVGN_NEXTVISIBLE = 0x6, TVGN_PREVIOUSVISIBLE = 0x7, TVGN_DROPHILITE = 0x8,
              TVGN_CARET = 0x9 };
enum : UINT { TVC_UNKNOWN = 0x0, TVC_BYMOUSE = 0x1, TVC_BYKEYBOARD = 0x2 };
// The state image (check boxes: 1 unchecked, 2 checked, 3 partly checked)
// sits in bits 12 to 15 of the state.
enum : UINT { TVIS_SELECTED = 0x2, TVIS_DROPHILITED = 0x8, TVIS_BOLD = 0x10, TVIS_EXPANDED = 0x20,
              TVIS_STATEIMAGEMASK = 0xF000 };
enum : int { TVSIL_NORMAL = 0, TVSIL_STATE = 2 };
// TVHT_ONITEM is 0x46 and leaves out TVHT_ONITEMBUTTON, so a click that expands a branch does not
// count as a hit on the item.
enum : UINT { TVHT_NOWHERE = 0x1, TVHT_ONITEMICON = 0x2, TVHT_ONITEMLABEL = 0x4, TVHT_ONITEMBUTTON = 0x10,
              TVHT_ONITEMSTATEICON = 0x40, TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON };
struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem;
    UINT state = 0;
    UINT stateMask = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};
// Which half is filled depends on the code: a selection change uses both, with a null hItem where
// there was or is no selection, and TVN_DELETEITEM uses itemOld.
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag{};
};
using LPNMTREEVIEW = NMTREEVIEW*;
using NM_TREEVIEW = NMTREEVIEW;
// TVN_BEGINLABELEDIT and TVN_ENDLABELEDIT: the item; at the end pszText is the
// new text, or null when the edit was cancelled.
struct NMTVDISPINFO {
    NMHDR hdr;
    TVITEM item;
};
using LPNMTVDISPINFO = NMTVDISPINFO*;
using TV_DISPINFO = NMTVDISPINFO;

// ---------------------------------------------------------------- tab control
enum : DWORD { TCS_BOTTOM = 0x2, TCS_MULTILINE = 0x200, TCS_OWNERDRAWFIXED = 0x2000, TCS_BUTTONS = 0x100,
               TCS_FIXEDWIDTH = 0x400 };
// TCIF_PARAM is 0x8, while LVIF_PARAM and TVIF_PARAM are 0x4; a mask copied from list or tree code
// would leave lParam out.
enum : UINT { TCIF_TEXT = 0x1, TCIF_IMAGE = 0x2, TCIF_PARAM = 0x8 };
enum : UINT { TCHT_NOWHERE = 0x1, TCHT_ONITEMICON = 0x2, TCHT_ONITEMLABEL = 0x4,
              TCHT_ONITEM = TCHT_ONITEMICON | TCHT_ONITEMLABEL };
struct TCITEM {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};
struct TCHITTESTINFO {
    POINT pt{};
    UINT flags = 0;
};

// ---------------------------------------------------------------- tool tips
enum : DWORD { TTS_ALWAYSTIP = 0x1, TTS_NOPREFIX = 0x2, TTS_BALLOON = 0x40 };
enum : UINT { TTF_IDISHWND = 0x1 };
enum : int { TTDT_AUTOMATIC = 0, TTDT_RESHOW = 1, TTDT_AUTOPOP = 2, TTDT_INITIAL = 3 };
// The text of a tool that asks its owner with TTN_GETDISPINFO each time.
inline const LPSTR LPSTR_TEXTCALLBACK = reinterpret_cast<LPSTR>(intptr_t(-1));
// The handler either copies up to 79 chars and a terminator into szText or points lpszText at its
// own text. Such text must outlive the handler, so a pointer into a local string will not do.
struct NMTTDISPINFO {
    NMHDR hdr;
    LPSTR lpszText = nullptr;
    char szText[80] = {};
    void* hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};
using LPNMTTDISPINFO = NMTTDISPINFO*;

// ---------------------------------------------------------------- property sheets
#define PSM_SETCURSEL        (WM_USER + 101)
#define PSM_REMOVEPAGE       (WM_USER + 102)
#define PSM_ADDPAGE          (WM_USER + 103)
#define PSM_CHANGED          (WM_USER + 104)
#define PSM_UNCHANGED        (WM_USER + 109)
#define PSM_APPLY            (WM_USER + 110)
#define PSM_SETCURSELID      (WM_USER + 114)
#define PSM_GETTABCONTROL    (WM_USER + 116)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
enum : UINT {
    // Leaving a page sends PSN_KILLACTIVE, where its input can be checked, and PSN_APPLY is the
    // place to store it; answering PSNRET_INVALID to PSN_APPLY keeps the sheet open.
    PSN_FIRST = 0u - 200u, PSN_SETACTIVE = PSN_FIRST - 0, PSN_KILLACTIVE = PSN_FIRST - 1, PSN_APPLY = PSN_FIRST - 2,
    PSN_RESET = PSN_FIRST - 3, PSN_QUERYCANCEL = PSN_FIRST - 9,
};
enum : LRESULT { PSNRET_NOERROR = 0, PSNRET_INVALID = 1 };
enum : DWORD { PSH_USEPSTARTPAGE = 0x40, PSH_NOAPPLYNOW = 0x80 };
enum : UINT { ID_APPLY_NOW = 0x3021, AFX_IDC_TAB_CONTROL = 0x3020 };
struct PROPSHEETHEADER {
    DWORD dwFlags = 0;
    UINT nStartPage = 0;
};

// ---------------------------------------------------------------- up-down, date-time
struct NMUPDOWN {
    NMHDR hdr;
    // The position before the step; the new one would be iPos + iDelta, so 10 and -1 lead to 9.
    // The handler may alter iDelta, or return nonzero to refuse the step.
    int iPos = 0;
    int iDelta = 0;
};
using LPNMUPDOWN = NMUPDOWN*;
using NM_UPDOWN = NMUPDOWN;
struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    // Check this before st: with GDT_NONE the user has cleared the date and st holds none.
    DWORD dwFlags = GDT_VALID;
    SYSTEMTIME st{};
};
using LPNMDATETIMECHANGE = NMDATETIMECHANGE*;

// ---------------------------------------------------------------- rich edit
struct CHARRANGE {
    // The range runs up to but not including cpMax: 2 to 5 covers three characters, equal ends are
    // a bare caret, and 0 to -1 selects everything.
    LONG cpMin = 0;
    LONG cpMax = 0;
};
enum : DWORD { CFM_BOLD = 0x1, CFM_ITALIC = 0x2, CFM_UNDERLINE = 0x4, CFM_SIZE = 0x80000000u,
               CFM_COLOR = 0x40000000u, CFM_FACE = 0x20000000u, CFM_LINK = 0x20 };
// CFE_AUTOCOLOR has the same value as CFM_COLOR. With that bit in both dwMask and dwEffects the
// text takes the system colour and crTextColor is ignored, so clear the effect to set a colour.
enum : DWORD { CFE_BOLD = 0x1, CFE_ITALIC = 0x2, CFE_UNDERLINE = 0x4, CFE_LINK = 0x20, CFE_AUTOCOLOR = 0x40000000u };
// Only attributes named in dwMask are applied; a bit in dwMask but not in dwEffects turns that
// effect off. A height of 12 points is 240 twips, at 20 to the point.
struct CHARFORMAT {
    UINT cbSize = sizeof(CHARFORMAT);
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    LONG yHeight = 0;  // twips
    LONG yOffset = 0;
    COLORREF crTextColor = 0;
    BYTE bCharSet = 0;
    BYTE bPitchAndFamily = 0;
    char szFaceName[32] = {};
};
// A rich edit sends these notices only after they are asked for. EM_SETEVENTMASK replaces the
// whole mask, so read the old one with EM_GETEVENTMASK and add to it.
enum : DWORD { ENM_NONE = 0x0, ENM_CHANGE = 0x1, ENM_SELCHANGE = 0x80000, ENM_LINK = 0x04000000u };
enum : WPARAM { SCF_DEFAULT = 0x0, SCF_SELECTION = 0x1, SCF_ALL = 0x4 };
#define EM_LINESCROLL    0x00B6
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SCROLLCARET   0x00B7
#define EM_EXGETSEL      (WM_USER + 52)
#define EM_EXSETSEL      (WM_USER + 55)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK  (WM_USER + 59)
// Carries no buffer size; allow cpMax - cpMin + 1 chars from EM_EXGETSEL.
#define EM_GETSELTEXT    (WM_USER + 62)
#define EM_HIDESELECTION (WM_USER + 63)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK  (WM_USER + 69)
#define EM_POSFROMCHAR   0x00D6
#define EM_CHARFROMPOS   0x00D7
#define EM_LINEINDEX     0x00BB
#define EM_LINEFROMCHAR  0x00C9
// The first WORD of the buffer must hold its size before the call, and the copied line has no
// terminator, so end it using the returned length.
#define EM_GETLINE       0x00C4
#define EM_SETOPTIONS    (WM_USER + 77)
#define EM_GETOPTIONS    (WM_USER + 78)
// ECOOP_SET replaces all options. To make the text read-only and keep the rest, use ECOOP_OR with
// ECO_READONLY; to undo that, use ECOOP_AND with its complement.
enum : WPARAM { ECOOP_SET = 0x1, ECOOP_OR = 0x2, ECOOP_AND = 0x3, ECOOP_XOR = 0x4 };
enum : DWORD { ECO_AUTOHSCROLL = 0x80, ECO_READONLY = 0x800 };
// msg, wParam and lParam repeat the mouse message over the link, so a handler must pick the one it
// acts on, or mere movement would trigger it; chrg gives the link's characters.
struct ENLINK {
    NMHDR nmhdr;
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    CHARRANGE chrg;
};
