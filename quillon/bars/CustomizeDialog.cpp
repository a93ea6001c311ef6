/*
 * Adds to a running tool-bar customise dialog by handling some of its messages before the dialog
 * does. ExtendMessage is the entry: a true return means the message is answered and *result holds
 * the reply, false leaves it to the dialog. Initialisation adds a label and combo box below the
 * existing controls, and the two button lists are measured and drawn here from the tool bar's
 * picture strip and button table. A text option chosen by the user is stored and passed on to the
 * tool bar.
 */
#include "CustomizeDialog.h"

#include "ToolBarEx.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/SystemMetrics.h>

IMPLEMENT_DYNAMIC(CCustomizeDialog, CWnd)

namespace {

// The position in this array is the option value: it is the combo index handed to SetTextOptions,
// so reordering the names changes what each choice does.
constexpr const char* kTextOptionNames[] = {"显示文字标签", "选择性地将文字置于右侧", "无文字标签"};
constexpr COLORREF kListBackground = RGB(255, 255, 255);
constexpr COLORREF kFocusFrame = RGB(0, 128, 255);
constexpr int kMenuArrowWidth = 13;

// What a list line stands for, read from its item data.
struct CustomizeItem {
    int picture = -1;
    const ToolBarExButton* button = nullptr;
    bool separator = false;
    bool disabled = false;
};

// The low word is the signed picture index, so 0xFFFF reads as -1, no picture. A high word below
// the number of buttons is a plain index; only a larger one is read as flags. With 20 buttons, 3
// means button 3, 0x4005 means button 5 disabled, 0x2000 a separator, and 0xA000 a disabled
// separator.
CustomizeItem ReadCustomizeItem(DWORD data, const std::vector<ToolBarExButton>& buttons)
{
    CustomizeItem item;
    item.picture = int16_t(LOWORD(data));
    const WORD high = HIWORD(data);
    if (high < buttons.size()) {
        item.button = &buttons[high];
        item.separator = item.button->command == ID_SEPARATOR;
        return item;
    }
    // A flag word: the low byte indexes the list, the high bits say how to draw it.
    item.separator = high & 0x2000;
    item.disabled = (high & 0x4000) || ((high & 0x8000) && (high & 0x2000));
    const WORD index = high & 0xFF;
    // A low byte past the end of the list leaves button null; DrawButtonItem then paints the row
    // without picture or text.
    if (!item.separator && index < buttons.size())
        item.button = &buttons[index];
    return item;
}

bool IsButtonList(UINT id) { return id == IDC_CUSTOMIZE_AVAILABLE || id == IDC_CUSTOMIZE_CURRENT; }

// A right-pointing arrow filling `width` pixels, centred in `area` vertically.
void DrawMenuArrow(CDC& dc, const CRect& area, int width, COLORREF colour)
{
    // Width 13 gives height 6: six one-pixel columns starting 10 pixels left of the right edge, 13
    // pixels tall at first and 3 at the last, all centred on the same line.
    const int height = width / 2;
    const int left = area.right - width + (width - height) / 2;
    const int top = area.CenterPoint().y - height;
    for (int column = 0; column < height; ++column)
        dc.FillSolidRect(left + column, top + column, 1, 2 * (height - column) + 1, colour);
}

}  // namespace

CCustomizeDialog::CCustomizeDialog(CToolBarEx* toolBar, int32_t textOption, int32_t iconOption)
    : m_toolBar(toolBar), m_textOption(textOption), m_iconOption(iconOption), m_colours(ReadSystemColours())
{
}

CCustomizeDialog::~CCustomizeDialog() = default;

CCustomizeDialog::SystemColours CCustomizeDialog::ReadSystemColours()
{
    // The values fill the struct by position and share one type, so a swapped order would compile
    // and give wrong colours.
    return {GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_BTNTEXT),  GetSysColor(COLOR_HIGHLIGHT),
            GetSysColor(COLOR_GRAYTEXT),      GetSysColor(COLOR_BTNFACE),  GetSysColor(COLOR_BTNSHADOW),
            GetSysColor(COLOR_BTNHIGHLIGHT)};
}

void CCustomizeDialog::SetTextOption(int32_t option)
{
    m_textOption = option;
    // Before the dialog is initialised there is no combo box; AddTextOptionControls selects the
    // stored option later. Setting the selection from code sends no notification, so this does not
    // run OnTextOptionChosen.
    if (m_textCombo && m_textCombo->m_hWnd)
        m_textCombo->SetCurSel(option);
}

bool CCustomizeDialog::ExtendMessage(CDialog& dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_INITDIALOG:
        AddTextOptionControls(dialog);
        return false;  // the dialog's own initialisation follows
    case WM_SYSCOLORCHANGE:
        m_colours = ReadSystemColours();
        return false;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_CUSTOMIZE_TEXT_OPTIONS && HIWORD(wParam) == CBN_SELENDOK) {
            OnTextOptionChosen();
            *result = 0;
            return true;
        }
        return false;
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (!IsButtonList(measure->CtlID))
            return false;
        MeasureButtonItem(*measure);
        *result = TRUE;
        return true;
    }
    case WM_DRAWITEM: {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (!IsButtonList(draw->CtlID))
            return false;
        DrawButtonItem(*draw);
        *result = TRUE;
        return true;
    }
    // The white brush matches kListBackground, so the part of a list below its last item looks the
    // same as the drawn rows.
    case WM_CTLCOLORLISTBOX:
        if (!IsButtonList(UINT(::GetDlgCtrlID(HWND(uint32_t(lParam))))))
            return false;
        *result = LRESULT(GetStockObject(WHITE_BRUSH).id);
        return true;
    default:
        return false;
    }
}

void CCustomizeDialog::AddTextOptionControls(CDialog& dialog)
{
    CRect client;
    dialog.GetClientRect(&client);
    const SIZE units = KxDialogBaseUnits("宋体", 9);
    const auto pixels = [&units](int left, int top, int width, int height) {
        return CRect(KxDialogUnitsToPixels(RECT{left, top, left + width, top + height}, units));
    };
    // Vertical dialog units are eighths of the base height, so this turns the old client height
    // into units: 300 pixels with a base height of 12 give 200. The new controls start at that
    // edge and are out of view until the window is enlarged further down.
    const int bottomUnits = client.bottom * 8 / units.cy;
    CFont* font = dialog.GetFont();

    m_textLabel = std::make_unique<CStatic>();
    m_textLabel->Create("文字选项:", WS_CHILD | WS_VISIBLE, pixels(4, bottomUnits + 2, 49, 8), &dialog);
    m_textLabel->SetFont(font);

    m_textCombo = std::make_unique<CComboBox>();
    m_textCombo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                        pixels(52, bottomUnits, 123, 50), &dialog, IDC_CUSTOMIZE_TEXT_OPTIONS);
    m_textCombo->SetFont(font);
    for (const char* name : kTextOptionNames)
        m_textCombo->AddString(name);
    m_textCombo->SetCurSel(m_textOption);

    CRect window;
    dialog.GetWindowRect(&window);
    // The window grows by the strip the new controls need: at a base height of 12, 24 * 12 / 8 + 3
    // = 39 pixels.
    dialog.SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + 24 * units.cy / 8 + 3,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    std::string barName;
    if (m_toolBar->m_hWnd)
        m_toolBar->GetWindowText(barName);
    if (!barName.empty()) {
        std::string caption;
        dialog.GetWindowText(caption);
        dialog.SetWindowText((caption + " - " + barName).c_str());
    }
}

void CCustomizeDialog::OnTextOptionChosen()
{
    m_textOption = m_textCombo->GetCurSel();
    m_toolBar->SetTextOptions(m_textOption, true);
}

void CCustomizeDialog::MeasureButtonItem(MEASUREITEMSTRUCT& measure) const
{
    measure.itemHeight = UINT(CToolBarEx::PictureSizeFor(CToolBarEx::IconOption()).cy + 6);
}

void CCustomizeDialog::DrawButtonItem(const DRAWITEMSTRUCT& draw) const
{
    CDC& dc = *CDC::FromHandle(draw.hDC);
    // RestoreDC at the end undoes the font, text colours and background mode, since the device
    // context belongs to the list.
    const int saved = dc.SaveDC();
    if (CFont* font = m_toolBar->m_hWnd ? m_toolBar->GetFont() : nullptr)
        dc.SelectObject(font);

    const CSize picture = m_toolBar->PictureSize();
    const CRect item(draw.rcItem);
    const CRect pictureBox(item.left, item.top, item.left + picture.cx + 6, item.bottom);
    const CRect textArea(pictureBox.right + 1, item.top, item.right, item.bottom);
    CRect textRect(pictureBox.right + 5, item.top, item.right - 2, item.bottom);

    dc.FillSolidRect(&item, kListBackground);
    CRect inner = pictureBox;
    inner.DeflateRect(1, 1);
    dc.FillSolidRect(&inner, m_colours.buttonFace);
    dc.Draw3dRect(&inner, m_colours.buttonHighlight, m_colours.buttonShadow);

    if (draw.itemState & ODS_FOCUS) {
        CRect focus = textArea;
        focus.DeflateRect(2, 2);
        dc.Draw3dRect(&focus, kFocusFrame, kFocusFrame);
    }

    const CustomizeItem entry = ReadCustomizeItem(DWORD(draw.itemData), m_toolBar->DefaultButtons());
    const bool selected = draw.itemState & ODS_SELECTED;
    std::string text;
    if (entry.separator) {
        text = "分割符";
        if (!entry.disabled) {
            CRect line = pictureBox;
            line.DeflateRect(3, 3);
            line.top = line.CenterPoint().y - 1;
            line.bottom = line.top + 2;
            dc.DrawEdge(&line, EDGE_ETCHED, BF_TOP);
        }
    } else if (entry.button) {
        text = entry.button->text;
        if (entry.picture >= 0) {
            if (selected)
                dc.Draw3dRect(&pictureBox, m_colours.buttonHighlight, m_colours.buttonShadow);
            CDC strip;
            strip.CreateCompatibleDC(&dc);
            CBitmap* previous = strip.SelectObject(&m_toolBar->PictureStrip());
            // The strip holds the pictures side by side: picture 3 at a width of 16 is copied from
            // x = 48.
            dc.BitBlt(pictureBox.left + (pictureBox.Width() - picture.cx) / 2,
                      pictureBox.top + (pictureBox.Height() - picture.cy) / 2, picture.cx, picture.cy, &strip,
                      entry.picture * picture.cx, 0, SRCCOPY);
            // The bitmap is the tool bar's and can be selected into one memory DC at a time, so it
            // is let go before strip is destroyed.
            strip.SelectObject(previous);
        }
        if (entry.button->style & TOOLBAREX_STYLE_DROPDOWN) {
            DrawMenuArrow(dc, textRect, kMenuArrowWidth, m_colours.buttonText);
            textRect.right -= kMenuArrowWidth;
        }
    }

    dc.SetBkMode(TRANSPARENT);
    constexpr UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    if (!entry.disabled) {
        dc.SetTextColor(m_colours.buttonText);
        dc.DrawText(text, &textRect, format);
    } else if (selected) {
        dc.SetTextColor(m_colours.buttonFace);
        dc.DrawText(text, &textRect, format);
    } else {
        CRect embossed = textRect;
        // The light copy, one pixel down and right, goes first and the grey text over it; the
        // other order would let the highlight cover the grey.
        embossed.OffsetRect(1, 1);
        dc.SetTextColor(m_colours.buttonHighlight);
        dc.DrawText(text, &embossed, format);
        dc.SetTextColor(m_colours.grayText);
        dc.DrawText(text, &textRect, format);
    }
    dc.RestoreDC(saved);
}
