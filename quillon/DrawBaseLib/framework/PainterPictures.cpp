/*
 * Loads picture files, keeps the decoded bitmaps and copies them to a DC with one colour left out.
 * DrawPictureFile asks LoadPicture, which looks in the process-wide cache before Decode reads the
 * file; what it finds goes through DrawImage. Failed loads are not remembered, so they read the
 * file again next time. ResolveFormulaPicture stands apart: it turns a formula's name into a path
 * for the loaders, which do not call it themselves.
 */
#include "PainterPictures.h"

#include <kxplat/Dc.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <cmath>
#include <list>
#include <memory>
#include <unordered_map>

namespace kxpicture {
namespace {

// The front of the list is the most recently used entry, and the map holds iterators into the
// list. List iterators survive moves of other nodes, and the unique_ptr keeps each picture at a
// fixed address.
class PictureCache {
public:
    const ChartPicture* Find(const std::string& path)
    {
        const auto found = m_index.find(path);
        if (found == m_index.end())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, found->second);
        return found->second->second.get();
    }
    // Expects a path that is not cached yet, as after a failed Find; a second node for the same
    // path would leave the index out of step with the list.
    const ChartPicture* Add(const std::string& path, std::unique_ptr<ChartPicture> picture)
    {
        m_order.emplace_front(path, std::move(picture));
        m_index[path] = m_order.begin();
        if (m_order.size() > kMaxCachedPictures) {
            // The index entry goes first because its key is read from the node about to be
            // removed.
            m_index.erase(m_order.back().first);
            m_order.pop_back();
        }
        return m_order.front().second.get();
    }

private:
    using Entry = std::pair<std::string, std::unique_ptr<ChartPicture>>;
    std::list<Entry> m_order;
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
};

PictureCache& Cache()
{
    static PictureCache cache;
    return cache;
}

std::unique_ptr<ChartPicture> Decode(const std::string& path, COLORREF transparent, bool bitmapOnly)
{
    const LONGLONG length = kx::GetFileLength(path);
    std::string bytes;
    // The length is checked before reading, so an oversized file is never brought into memory.
    if (length < 0 || length > kMaxPictureBytes || !kx::ReadWholeFile(path, bytes))
        return nullptr;
    const HBITMAP handle =
        bitmapOnly ? KxDecodeBmp(bytes.data(), bytes.size()) : KxDecodePicture(bytes.data(), bytes.size());
    if (!handle)
        return nullptr;
    auto picture = std::make_unique<ChartPicture>();
    picture->bitmap.Attach(handle);
    BITMAP info{};
    picture->bitmap.GetBitmap(&info);
    picture->width = info.bmWidth;
    picture->height = std::abs(info.bmHeight);
    picture->transparent = transparent;
    return picture;
}

}  // namespace

const ChartPicture* LoadPicture(const std::string& path, COLORREF transparent)
{
    if (const ChartPicture* cached = Cache().Find(path))
        return cached;
    std::unique_ptr<ChartPicture> picture = Decode(path, transparent, false);
    return picture ? Cache().Add(path, std::move(picture)) : nullptr;
}

bool DrawImage(CDC* dc, const ChartPicture& picture, int x, int y)
{
    CDC memory;
    if (!dc || !memory.CreateCompatibleDC(dc))
        return false;
    CBitmap* old = memory.SelectObject(const_cast<CBitmap*>(&picture.bitmap));
    const BOOL drawn = dc->TransparentBlt(x, y, picture.width, picture.height, &memory, 0, 0, picture.width,
                                          picture.height, picture.transparent);
    // The bitmap must leave the memory DC before that DC is destroyed, since the picture outlives
    // it and can be selected into only one DC at a time.
    memory.SelectObject(old);
    return drawn != FALSE;
}

int DrawPictureFile(const std::string& path, CDC* dc, int x, int y, COLORREF transparent, int mode)
{
    if (const ChartPicture* picture = LoadPicture(path, transparent)) {
        const int w = picture->width;
        // Single precision, as the placement was measured: 30 wide puts 19 left.
        const int left = mode == 1 ? x : int(std::trunc(float(x) - float(w) / 2 - float(w) * 0.16666667f + 1));
        DrawImage(dc, *picture, left, y);
        return w;
    }
    // This second attempt bypasses the cache and ignores the mode. It centres the bitmap: a width
    // of 30 starts at x - 14.
    const std::unique_ptr<ChartPicture> bitmap = Decode(path, transparent, true);
    if (!bitmap || !DrawImage(dc, *bitmap, x - bitmap->width / 2 + 1, y))
        return 0;
    return bitmap->height;
}

std::string ResolveFormulaPicture(const std::string& name)
{
    if (name.empty() || name[0] == '\\' || name[0] == '/' || name.find(':') != std::string::npos)
        return std::string();
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = name.find_first_of("\\/", start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Whole components are compared, so "a/../b" is refused while "a..b" passes.
        if (part == "..")
            return std::string();
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return kx::GetProgramFolder() + name;
}

}  // namespace kxpicture
