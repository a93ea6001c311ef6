// Resource tables: registration, lookup by id, pictures made from their
// sources, and dialog units.
#include "DcState.h"
#include "PictureCodec.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "kxplat/Resources.h"

namespace kxdraw {
namespace {

// Keeps the registered resource tables and answers lookups by numeric id from them. A lookup goes
// through Find, which walks the thread's current table first and then the others in registration
// order, and returns the first match with its table. Icons and cursors are made on first use and
// cached by table and picture, while bitmaps are made anew for each request. The registry's mutex
// guards the table list and the cache, and the current table is per thread. The last part converts
// dialog units to pixels from the average letter width and the height of the dialog's font.
class ResourceRegistry {
public:
    // Never destroyed: a deliverable's static table unregisters at exit.
    static ResourceRegistry& instance()
    {
        static ResourceRegistry* registry = new ResourceRegistry;
        return *registry;
    }

    void add(const KxResourceTable* table)
    {
        std::lock_guard lock(m_mutex);
        // A null table or one already listed is ignored, so registering twice still needs only one
        // remove.
        if (table && std::find(m_tables.begin(), m_tables.end(), table) == m_tables.end())
            m_tables.push_back(table);
    }

    void remove(const KxResourceTable* table)
    {
        std::lock_guard lock(m_mutex);
        m_tables.erase(std::remove(m_tables.begin(), m_tables.end(), table), m_tables.end());
        // Cache keys hold the table's address. Entries for a removed table must go, or a later
        // table at the same address could be given its icons.
        for (auto it = m_shared.begin(); it != m_shared.end();)
            it = it->first.first == table ? m_shared.erase(it) : std::next(it);
    }

    // The tables in search order: this thread's current one first.
    std::vector<const KxResourceTable*> searchOrder(const KxResourceTable* current)
    {
        std::lock_guard lock(m_mutex);
        std::vector<const KxResourceTable*> order;
        // A current table that is not registered is left out, so a scope alone does not make a
        // table searchable.
        if (current && std::find(m_tables.begin(), m_tables.end(), current) != m_tables.end())
            order.push_back(current);
        for (const KxResourceTable* table : m_tables)
            if (table != current)
                order.push_back(table);
        // The result is a copy, so the mutex is free again while Find reads the tables. A table
        // must therefore stay registered and unchanged as long as its entries are in use.
        return order;
    }

    // Icons and cursors made once per table and picture.
    HICON shared(const KxResourceTable* table, const KxPictureResource* picture, HICON (*make)(const KxPictureResource&))
    {
        // The mutex is held while make runs and is not recursive, so a picture's draw callback
        // must not look up or register resources.
        std::lock_guard lock(m_mutex);
        // The subscript inserts a null handle for a new key. If make fails the null stays, and the
        // next request tries again.
        HICON& icon = m_shared[{table, picture}];
        if (!icon)
            icon = make(*picture);
        return icon;
    }

private:
    std::mutex m_mutex;
    std::vector<const KxResourceTable*> m_tables;
    std::map<std::pair<const KxResourceTable*, const KxPictureResource*>, HICON> m_shared;
};

// Set and restored by KxResourceScope. Null means that plain registration order applies.
thread_local const KxResourceTable* t_current = nullptr;

// The first entry with the id in the search order, and the table it is in.
template <class Entry>
std::pair<const KxResourceTable*, const Entry*> Find(std::vector<Entry> KxResourceTable::*list, UINT id)
{
    // An id in two tables resolves to the one searched first, which is how the current table
    // overrides the rest.
    for (const KxResourceTable* table : ResourceRegistry::instance().searchOrder(t_current)) {
        const auto& entries = table->*list;
        const auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it != entries.end())
            return {table, &*it};
    }
    return {nullptr, nullptr};
}

// Encoded data wins over a draw callback. With neither, or with an empty size for the callback,
// the result is a null image, which callers must expect.
QImage PictureImage(const KxPictureResource& picture)
{
    if (picture.data)
        return DecodePictureImage(picture.data, picture.size);
    if (!picture.draw || picture.width <= 0 || picture.height <= 0)
        return {};
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, picture.width, picture.height);
    CBitmap* old = dc.SelectObject(&bitmap);
    // Pixels that the callback leaves untouched keep the key colour, which MakeIconPicture later
    // turns transparent.
    if (picture.transparent != CLR_INVALID)
        dc.FillSolidRect(0, 0, picture.width, picture.height, picture.transparent);
    picture.draw(dc, picture.width, picture.height);
    // The bitmap is destroyed before the DC, being declared after it, so it must be deselected by
    // then.
    dc.SelectObject(old);
    return BitmapImage(bitmap);
}

HICON MakeIconPicture(const KxPictureResource& picture)
{
    // Unpremultiplied ARGB keeps the colour channels as drawn, so the comparison with the key
    // below is exact.
    QImage image = PictureImage(picture).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return nullptr;
    if (picture.transparent != CLR_INVALID) {
        // Alpha is masked off on both sides: with the key RGB(255, 0, 255), an opaque pixel
        // 0xFFFF00FF matches 0xFF00FF and becomes 0, fully transparent.
        const QRgb key = ToQColor(picture.transparent).rgb() & 0xFFFFFF;
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((row[x] & 0xFFFFFF) == key)
                    row[x] = 0;
        }
    }
    auto icon = std::make_shared<IconObject>();
    icon->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    icon->hotSpot = QPoint(picture.hotSpot.x, picture.hotSpot.y);
    icon->shared = true;
    return MakeIcon(icon);
}

HICON LoadSharedIcon(std::vector<KxPictureResource> KxResourceTable::*list, UINT id)
{
    const auto [table, picture] = Find(list, id);
    return picture ? ResourceRegistry::instance().shared(table, picture, MakeIconPicture) : nullptr;
}

}  // namespace
}  // namespace kxdraw

using namespace kxdraw;

void KxRegisterResources(const KxResourceTable* table) { ResourceRegistry::instance().add(table); }
void KxUnregisterResources(const KxResourceTable* table) { ResourceRegistry::instance().remove(table); }

// Scopes nest by saving the previous table, so they must end in reverse order and on the thread
// that opened them.
KxResourceScope::KxResourceScope(const KxResourceTable* table) : m_previous(t_current) { t_current = table; }
KxResourceScope::~KxResourceScope() { t_current = m_previous; }

const KxDialogResource* KxFindDialog(UINT id) { return Find(&KxResourceTable::dialogs, id).second; }
const KxMenuResource* KxFindMenu(UINT id) { return Find(&KxResourceTable::menus, id).second; }
const KxAcceleratorResource* KxFindAccelerators(UINT id) { return Find(&KxResourceTable::accelerators, id).second; }
const KxToolBarResource* KxFindToolBar(UINT id) { return Find(&KxResourceTable::toolBars, id).second; }

bool KxLoadString(UINT id, std::string& out)
{
    const KxStringResource* found = Find(&KxResourceTable::strings, id).second;
    // An unknown id clears the output. The return value tells a missing string from one that is
    // present but empty.
    out = found ? found->text : std::string();
    return found != nullptr;
}

bool KxLoadHtmlResource(UINT id, std::string& out)
{
    const KxStringResource* found = Find(&KxResourceTable::htmls, id).second;
    out = found ? found->text : std::string();
    return found != nullptr;
}

HBITMAP KxLoadBitmapResource(UINT id)
{
    const KxPictureResource* picture = Find(&KxResourceTable::bitmaps, id).second;
    // Nothing is cached here: two loads of one id run PictureImage twice, unlike icons.
    return picture ? MakeBitmap(PictureImage(*picture)) : nullptr;
}

HICON KxLoadIconResource(UINT id) { return LoadSharedIcon(&KxResourceTable::icons, id); }
HCURSOR KxLoadCursorResource(UINT id) { return LoadSharedIcon(&KxResourceTable::cursors, id); }

BOOL CBitmap::LoadBitmap(UINT resourceId) { return Attach(KxLoadBitmapResource(resourceId)); }

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // The product of two ints fits in 64 bits, so only the quotient can leave the int range. That
    // case answers -1, as a zero denominator does.
    const int64_t product = int64_t(number) * numerator;
    int64_t quotient = product / denominator;
    // The remainder takes the product's sign, hence the absolute values below. For -5 * 1 / 2 the
    // quotient is -2 and the remainder -1; since 2 >= 2, the result is -3.
    const int64_t remainder = product % denominator;
    // Rounded half away from zero.
    if (2 * std::abs(remainder) >= std::abs(int64_t(denominator)))
        quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
    return quotient > INT32_MAX || quotient < INT32_MIN ? -1 : int(quotient);
}

SIZE KxDialogBaseUnits(const char* fontFace, int pointSize)
{
    LOGFONT log{};
    // Points become pixels at 96 dpi, so 9 points give 12. The negative sign asks for character
    // height instead of cell height.
    log.lfHeight = -MulDiv(pointSize, 96, 72);
    log.lfWeight = FW_NORMAL;
    log.lfCharSet = DEFAULT_CHARSET;
    if (fontFace)
        std::strncpy(log.lfFaceName, fontFace, LF_FACESIZE - 1);
    // The zeroed LOGFONT and the copy limit of LF_FACESIZE - 1 keep the face name terminated, even
    // when it is cut.
    const QFontMetrics metrics(MakeQFont(log));
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average of 52 letters, rounded: a total advance of 338 gives 338 / 26 = 13, then (13 +
    // 1) / 2 = 7.
    return SIZE{(letters / 26 + 1) / 2, metrics.ascent() + metrics.descent()};
}

RECT KxDialogUnitsToPixels(const RECT& dialogUnits, SIZE baseUnits)
{
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height.
    return RECT{MulDiv(dialogUnits.left, baseUnits.cx, 4), MulDiv(dialogUnits.top, baseUnits.cy, 8),
                MulDiv(dialogUnits.right, baseUnits.cx, 4), MulDiv(dialogUnits.bottom, baseUnits.cy, 8)};
}

SIZE KxDialogPixelSize(const KxDialogResource& dialog)
{
    const SIZE base = KxDialogBaseUnits(dialog.fontFace.c_str(), dialog.pointSize);
    const RECT pixels = KxDialogUnitsToPixels(RECT{0, 0, dialog.cx, dialog.cy}, base);
    return SIZE{pixels.right, pixels.bottom};
}

RECT KxDialogItemPixels(const KxDialogResource& dialog, const KxDialogItem& item)
{
    const SIZE base = KxDialogBaseUnits(dialog.fontFace.c_str(), dialog.pointSize);
    // Edges are converted, not sizes, so items that touch in dialog units also touch in pixels.
    // With a base width of 7, x 10 and cx 50 give the edges 18 and 105, a width of 87, though 50
    // units alone would round to 88.
    return KxDialogUnitsToPixels(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, base);
}
