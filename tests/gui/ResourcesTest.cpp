// Resource tables: lookup by id across modules, pictures from bytes and
// drawings, and dialog units.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "kxplat/ImageList.h"
#include "kxplat/Resources.h"

using kxtest::TestCanvas;

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);

// The squares cover x 2 to 5 and 10 to 13 and, at a height of 12, y 2 to 9. Cut into cells of 8,
// each cell has its square at x 2 to 5, which the pixel checks rely on. The positions are fixed,
// so the width isn't used.
void DrawTwoSquares(CDC& dc, int, int height)
{
    dc.FillSolidRect(2, 2, 4, height - 4, RGB(200, 0, 0));
    dc.FillSolidRect(10, 2, 4, height - 4, RGB(0, 0, 200));
}

// A 1 x 1 BMP holding one green pixel.
const uint8_t kGreenPixelBmp[] = {
    'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                                    // file header
    40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0,          // info header
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                    //
    0x00, 0xFF, 0x00, 0x00,                                                            // the pixel, padded
};

KxResourceTable ProgramTable()
{
    KxResourceTable table;
    table.module = "Quillon";
    table.strings = {{10048, "开盘"}, {100, "程序"}};
    table.dialogs = {{7001, "登录", 0, 0, "宋体", 9, 0, 0, 200, 100, {{"Button", 1, "确定", 10, 80, 50, 14, 0, 0}}}};
    table.menus = {{128, {{0, "文件(&F)", MF_POPUP, {{57600, "新建", MF_STRING, {}}, {0, "", MF_SEPARATOR, {}}}}}}};
    table.accelerators = {{128, {{FVIRTKEY | FCONTROL, 'N', 57600}}}};
    // Entry 300 brings file bytes and their size; entry 301 has none and names a drawing function,
    // its size and the transparent colour instead.
    table.bitmaps = {{300, kGreenPixelBmp, sizeof(kGreenPixelBmp)},
                     {301, nullptr, 0, DrawTwoSquares, 16, 12, kKey}};
    table.icons = {{10311, nullptr, 0, DrawTwoSquares, 16, 12, kKey}};
    return table;
}

// Registers a table for one test.
struct Registered {
    // The address of the member is registered, not that of the parameter, so it stays valid for
    // the object's life. The destructor body runs before the member is destroyed, so the table is
    // unregistered while it still exists.
    explicit Registered(KxResourceTable t) : table(std::move(t)) { KxRegisterResources(&table); }
    ~Registered() { KxUnregisterResources(&table); }
    KxResourceTable table;
};

}  // namespace

TEST(Resources, LookupPrefersTheCurrentModuleThenRegistrationOrder)
{
    Registered program(ProgramTable());
    KxResourceTable libraryTable;
    libraryTable.module = "Formix";
    libraryTable.strings = {{100, "公式"}};
    Registered library(std::move(libraryTable));

    std::string text;
    // Both tables hold string 100. With no scope active the program's wins because it was
    // registered first.
    EXPECT_TRUE(KxLoadString(100, text));
    EXPECT_EQ(text, "程序");
    {
        KxResourceScope scope(&library.table);
        EXPECT_TRUE(KxLoadString(100, text));
        EXPECT_EQ(text, "公式");
        EXPECT_TRUE(KxLoadString(10048, text));  // not in the library: the program's
        EXPECT_EQ(text, "开盘");
    }
    EXPECT_FALSE(KxLoadString(99999, text));
    // The text still held 开盘 from the lookup before, so the failed one must have emptied it.
    EXPECT_TRUE(text.empty());

    const KxMenuResource* menu = KxFindMenu(128);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->items.at(0).items.at(0).id, 57600u);
    const KxAcceleratorResource* keys = KxFindAccelerators(128);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->entries.at(0).cmd, 57600);
    EXPECT_EQ(KxFindDialog(7001)->items.at(0).text, "确定");
    EXPECT_EQ(KxFindDialog(7002), nullptr);
}

TEST(Resources, PicturesComeFromBytesOrDrawings)
{
    Registered program(ProgramTable());
    CBitmap green;
    ASSERT_TRUE(green.LoadBitmap(300));
    EXPECT_EQ(green.GetBitmapDimension(), CSize(1, 1));
    TestCanvas canvas(16, 12);
    CDC source;
    source.CreateCompatibleDC(nullptr);
    CBitmap* old = source.SelectObject(&green);
    EXPECT_EQ(source.GetPixel(0, 0), RGB(0, 255, 0));
    source.SelectObject(old);

    CBitmap drawn;
    ASSERT_TRUE(drawn.LoadBitmap(301));
    EXPECT_EQ(drawn.GetBitmapDimension(), CSize(16, 12));
    EXPECT_FALSE(CBitmap().LoadBitmap(302));

    // Icons leave their transparent colour out and are shared.
    const HICON icon = KxLoadIconResource(10311);
    ASSERT_TRUE(icon);
    EXPECT_EQ(KxLoadIconResource(10311), icon);
    canvas.dc.DrawIcon(0, 0, icon);
    EXPECT_EQ(canvas.CountColor(kKey), 0);
    EXPECT_EQ(canvas.Pixel(3, 3), RGB(200, 0, 0));
}

TEST(Resources, ImageListFromABitmapResourceWithAMaskColour)
{
    Registered program(ProgramTable());
    CImageList images;
    // A strip 16 wide cut into images of 8 gives two.
    ASSERT_TRUE(images.Create(301, 8, 0, kKey));
    ASSERT_EQ(images.GetImageCount(), 2);
    // The dark green differs from both squares and from the key colour, so a pixel that still has
    // it was left alone.
    TestCanvas canvas(20, 12, RGB(0, 60, 0));
    EXPECT_TRUE(images.Draw(&canvas.dc, 1, CPoint(4, 0), ILD_TRANSPARENT));
    EXPECT_EQ(canvas.CountColor(kKey), 0);
    EXPECT_EQ(canvas.Pixel(4 + 3, 4), RGB(0, 0, 200));  // the second square sits at x 10-13 of the strip
    EXPECT_EQ(canvas.Pixel(4, 0), RGB(0, 60, 0));

    // ILD_NORMAL fills the transparent part with the background colour, whereas ILD_TRANSPARENT
    // above left the canvas showing.
    images.SetBkColor(RGB(255, 255, 0));
    EXPECT_TRUE(images.Draw(&canvas.dc, 0, CPoint(0, 0), ILD_NORMAL));
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(255, 255, 0));
    EXPECT_EQ(canvas.Pixel(3, 3), RGB(200, 0, 0));

    // The mask drawing is black where the image has a shape and white where it is transparent.
    TestCanvas mask(8, 12);
    images.Draw(&mask.dc, 0, CPoint(0, 0), ILD_MASK);
    EXPECT_EQ(mask.Pixel(3, 3), RGB(0, 0, 0));
    EXPECT_EQ(mask.Pixel(0, 0), RGB(255, 255, 255));

    TestCanvas blended(8, 12);
    images.Draw(&blended.dc, 0, CPoint(0, 0), ILD_TRANSPARENT | ILD_BLEND50);
    EXPECT_NE(blended.Pixel(3, 3), RGB(200, 0, 0));
    EXPECT_FALSE(images.Draw(&canvas.dc, 2, CPoint(0, 0), ILD_NORMAL));
    EXPECT_TRUE(images.Remove(0));
    EXPECT_EQ(images.GetImageCount(), 1);
}

TEST(DialogUnits, ConvertFromTheTemplateFontsBaseUnits)
{
    // The base units measured independently through a DC with the template
    // font: 9 points at 96 dots per inch is a 12-pixel character height.
    TestCanvas canvas(10, 10);
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    CFont* old = canvas.dc.SelectObject(&font);
    TEXTMETRIC tm{};
    canvas.dc.GetTextMetrics(&tm);
    const CSize letters = canvas.dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    canvas.dc.SelectObject(old);
    const SIZE base = KxDialogBaseUnits("宋体", 9);
    // The text has 52 letters, so dividing by 26 gives twice the average width; adding 1 and
    // halving rounds it. A total of 338 gives 13, then 14 / 2 = 7, for an average of 6.5.
    EXPECT_EQ(base.cx, (letters.cx / 26 + 1) / 2);
    EXPECT_EQ(base.cy, tm.tmHeight);

    KxResourceTable table = ProgramTable();
    const KxDialogResource& dialog = table.dialogs.at(0);
    const SIZE pixels = KxDialogPixelSize(dialog);
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height. With a base width of 6, 200 units make 300 pixels.
    EXPECT_EQ(pixels.cx, MulDiv(200, base.cx, 4));
    EXPECT_EQ(pixels.cy, MulDiv(100, base.cy, 8));
    const RECT button = KxDialogItemPixels(dialog, dialog.items.at(0));
    EXPECT_EQ(button.left, MulDiv(10, base.cx, 4));
    // 94 is the button's top of 80 plus its height of 14.
    EXPECT_EQ(button.bottom, MulDiv(94, base.cy, 8));

    // A larger template font makes a larger dialog.
    KxDialogResource large = dialog;
    large.pointSize = 12;
    EXPECT_GT(KxDialogPixelSize(large).cy, pixels.cy);
}

TEST(DialogUnits, MulDivRoundsHalfAwayFromZero)
{
    // 5 * 1 / 2 is 2.5 and gives 3, and the negative cases give -3, whichever factor has the sign.
    // A zero divisor gives -1. The product can need more than 32 bits: 0x7FFFFFFF * 2 / 2 comes
    // back whole, while 0x7FFFFFFF * 4 / 2 doesn't fit an int and gives -1.
    const struct {
        int a, b, c, expected;
    } cases[] = {
        {10, 6, 4, 15}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {5, -1, 2, -3}, {7, 1, 3, 2}, {1, 1, 0, -1},
        {0x7FFFFFFF, 2, 2, 0x7FFFFFFF}, {0x7FFFFFFF, 4, 2, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}
