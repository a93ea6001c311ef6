// Resources in the layer's own form: each deliverable declares one table of
// its dialog templates, strings, menus, accelerators, bitmaps, icons and
// cursors under the system's resource ids, registers it at start-up, and code
// looks resources up by id as it did in its module's resources.
//
// Lookups search the table made current on this thread (KxResourceScope, the
// way a library's code switches to its own module), then every registered
// table in registration order.
#pragma once

#include <string>
#include <vector>

#include "kxplat/Dc.h"
#include "kxplat/Picture.h"

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

// A control of a dialog template; the rectangle is in dialog units.
struct KxDialogItem {
    std::string className;  // "Button", "Edit", "Static", "ComboBox", "SysListView32", ...
    UINT id = 0;
    std::string text;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
};

struct KxDialogResource {
    UINT id = 0;
    std::string caption;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string fontFace;  // "宋体"
    WORD pointSize = 9;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::vector<KxDialogItem> items;
};

struct KxStringResource {
    UINT id = 0;
    std::string text;
};

// Menu item flags.
enum : UINT {
    MF_STRING = 0x0, MF_GRAYED = 0x1, MF_DISABLED = 0x2, MF_CHECKED = 0x8, MF_POPUP = 0x10,
    MF_MENUBARBREAK = 0x20, MF_MENUBREAK = 0x40, MF_SEPARATOR = 0x800,
};

struct KxMenuItem {
    UINT id = 0;  // 0 for a pop-up or a separator
    std::string text;
    UINT flags = MF_STRING;
    std::vector<KxMenuItem> items;  // the pop-up's items
};

struct KxMenuResource {
    UINT id = 0;
    std::vector<KxMenuItem> items;
};

// Accelerator flags; the entry has the original 6-byte layout.
enum : BYTE { FVIRTKEY = 0x01, FNOINVERT = 0x02, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };
struct ACCEL {
    BYTE fVirt;
    WORD key;  // a virtual-key code with FVIRTKEY, else a character
    WORD cmd;
};
static_assert(sizeof(ACCEL) == 6);

struct KxAcceleratorResource {
    UINT id = 0;
    std::vector<ACCEL> entries;
};

// A picture: the bytes of a BMP or PNG file the program holds, or, where no
// picture is given, a function that draws one of the given size. Pixels of
// the transparent colour are left out of icons and cursors.
struct KxPictureResource {
    UINT id = 0;
    const void* data = nullptr;
    size_t size = 0;
    void (*draw)(CDC& dc, int width, int height) = nullptr;
    int width = 0;
    int height = 0;
    COLORREF transparent = CLR_INVALID;
    POINT hotSpot{0, 0};  // cursors
};

// A tool bar: its buttons' commands in order (0 a separator); the bitmap of
// the same id holds their pictures, square cells of the image height.
struct KxToolBarResource {
    UINT id = 0;
    int imageWidth = 16;
    int imageHeight = 15;
    std::vector<UINT> items;
};

struct KxResourceTable {
    std::string module;  // "Quillon", "Formix", "Commlet"
    std::vector<KxDialogResource> dialogs;
    std::vector<KxStringResource> strings;
    std::vector<KxMenuResource> menus;
    std::vector<KxAcceleratorResource> accelerators;
    std::vector<KxPictureResource> bitmaps;
    std::vector<KxPictureResource> icons;
    std::vector<KxPictureResource> cursors;
    std::vector<KxToolBarResource> toolBars;
    std::vector<KxStringResource> htmls;  // HTML pages, GBK
};

// The table must stay alive while registered (a static of the deliverable).
void KxRegisterResources(const KxResourceTable* table);
void KxUnregisterResources(const KxResourceTable* table);

// Makes a table the first one searched on this thread while it lives.
class KxResourceScope {
public:
    explicit KxResourceScope(const KxResourceTable* table);
    ~KxResourceScope();
    KxResourceScope(const KxResourceScope&) = delete;
    KxResourceScope& operator=(const KxResourceScope&) = delete;

private:
    const KxResourceTable* m_previous;
};

const KxDialogResource* KxFindDialog(UINT id);
const KxMenuResource* KxFindMenu(UINT id);
const KxAcceleratorResource* KxFindAccelerators(UINT id);
const KxToolBarResource* KxFindToolBar(UINT id);
// False (and out emptied) when the string does not exist.
bool KxLoadString(UINT id, std::string& out);
// An HTML page resource; false (and out emptied) when there is none.
bool KxLoadHtmlResource(UINT id, std::string& out);
// A new bitmap the caller deletes; null when there is none.
HBITMAP KxLoadBitmapResource(UINT id);
// Shared for the run: the same handle every time, never destroyed.
HICON KxLoadIconResource(UINT id);
HCURSOR KxLoadCursorResource(UINT id);

// Dialog units. The base units of a template font are the average width of
// the Latin letters and the cell height of the font at the point size; a
// horizontal unit is a quarter of the first, a vertical one an eighth of the
// second.
SIZE KxDialogBaseUnits(const char* fontFace, int pointSize);
RECT KxDialogUnitsToPixels(const RECT& dialogUnits, SIZE baseUnits);
// The template's client size in pixels, and a control's rectangle in pixels.
SIZE KxDialogPixelSize(const KxDialogResource& dialog);
RECT KxDialogItemPixels(const KxDialogResource& dialog, const KxDialogItem& item);

int MulDiv(int number, int numerator, int denominator);

#pragma GCC visibility pop
