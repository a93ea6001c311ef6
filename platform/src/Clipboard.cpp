// The clipboard on QClipboard. Text crosses as Unicode; a registered format
// crosses as its bytes under a MIME type made from its name, so two runs of
// the program (and both libraries) agree on it.
#include "kxplat/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "PictureCodec.h"
#include "kxplat/Text.h"

namespace {

// The range Win32 sets aside for registered formats, with room for 16384 names.
constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;

// Both maps hold the same pairs and are filled together under the mutex. Nothing removes an entry,
// so an id stays valid while the process runs.
struct Registry {
    std::mutex mutex;
    std::map<std::string, UINT> byName;  // lower-case ASCII folding, as the original compares
    std::map<UINT, std::string> byId;
};
Registry& Formats()
{
    static Registry registry;
    return registry;
}

// GUI-thread state between OpenClipboard and CloseClipboard.
struct Session {
    bool open = false;
    HWND owner;
    std::unique_ptr<QMimeData> pending;  // what Set... calls put, until Close
    std::vector<HGLOBAL> handedOut;      // memory GetClipboardData gave, freed at Close
};
Session& TheSession()
{
    static Session session;
    return session;
}

// Ids depend on the order of registration, so the type is made from the name, in hex to keep it
// valid whatever the characters: "Ab" is stored as "ab" and gives application/x-kx-clipboard-6162.
// The result is empty for an unregistered id.
QString MimeOf(UINT format)
{
    std::lock_guard lock(Formats().mutex);
    const auto it = Formats().byId.find(format);
    if (it == Formats().byId.end())
        return {};
    const QByteArray name(it->second.data(), qsizetype(it->second.size()));
    return QStringLiteral("application/x-kx-clipboard-") + QString::fromLatin1(name.toHex());
}

// "HTML Format" goes on byte for byte; its fragment is offered to other
// programs as text/html too.
void OfferHtmlFragment(UINT format, const QByteArray& bytes, QMimeData& data)
{
    // Registering a known name just returns its id. The call locks the registry's mutex, which is
    // not recursive, so the caller must not hold it.
    if (format != RegisterClipboardFormat("HTML Format"))
        return;
    const qsizetype start = bytes.indexOf("<!--StartFragment");
    const qsizetype end = bytes.indexOf("<!--EndFragment");
    if (start < 0 || end < start)
        return;
    // In <!--StartFragment--><b>x</b><!--EndFragment--> the first comment closes at 17, so body is
    // 20; end is 28, and the 8 bytes between are <b>x</b>.
    const qsizetype body = bytes.indexOf("-->", start) + 3;
    const QByteArray fragment = bytes.mid(body, end - body).trimmed();
    data.setHtml(QString::fromStdString(kx::GbkToUtf8(std::string_view(fragment.constData(), size_t(fragment.size())))));
}

// The bytes of a global block, at most up to its size.
QByteArray BlockBytes(HGLOBAL memory)
{
    const size_t size = GlobalSize(memory);
    const auto* data = static_cast<const char*>(GlobalLock(memory));
    QByteArray bytes = data ? QByteArray(data, qsizetype(size)) : QByteArray();
    if (data)
        GlobalUnlock(memory);
    return bytes;
}

HGLOBAL NewBlock(const QByteArray& bytes)
{
    // The caller gets an unlocked block that somebody has to free; GetClipboardData leaves that to
    // FreeHandedOut.
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size_t(bytes.size()));
    if (void* data = GlobalLock(memory)) {
        std::memcpy(data, bytes.constData(), size_t(bytes.size()));
        GlobalUnlock(memory);
    }
    return memory;
}

void FreeHandedOut(Session& s)
{
    for (HGLOBAL memory : s.handedOut)
        GlobalFree(memory);
    s.handedOut.clear();
}

const QMimeData* Current()
{
    // Data not yet published comes first, so a program reads back what it has just set. pending
    // exists only between OpenClipboard and CloseClipboard; otherwise the system clipboard
    // answers.
    Session& s = TheSession();
    if (s.pending)
        return s.pending.get();
    return QGuiApplication::clipboard()->mimeData();
}

}  // namespace

BOOL OpenClipboard(HWND owner)
{
    Session& s = TheSession();
    // Opening does not nest: a second call fails until CloseClipboard. Without a QGuiApplication
    // there is no clipboard to reach.
    if (s.open || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return FALSE;
    s.open = true;
    s.owner = owner;
    return TRUE;
}

BOOL CloseClipboard()
{
    Session& s = TheSession();
    if (!s.open)
        return FALSE;
    // setMimeData takes ownership, hence release. A session that just read has nothing pending and
    // leaves the system clipboard as it is.
    if (s.pending)
        QGuiApplication::clipboard()->setMimeData(s.pending.release());
    FreeHandedOut(s);
    s.open = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    Session& s = TheSession();
    if (!s.open)
        return FALSE;
    // An empty object rather than null: CloseClipboard publishes it and so clears the clipboard
    // even when nothing is set after this.
    s.pending = std::make_unique<QMimeData>();
    FreeHandedOut(s);
    return TRUE;
}

// On success the block is freed here, and the returned handle is no more than a non-null sign of
// success that must not be used again. On failure the caller still owns the block.
HGLOBAL SetClipboardData(UINT format, HGLOBAL memory)
{
    Session& s = TheSession();
    if (!s.open || !memory)
        return HGLOBAL();
    if (!s.pending) {
        // Setting without emptying adds to what the clipboard holds.
        s.pending = std::make_unique<QMimeData>();
        if (const QMimeData* now = QGuiApplication::clipboard()->mimeData())
            for (const QString& type : now->formats())
                s.pending->setData(type, now->data(type));
    }
    const QByteArray bytes = BlockBytes(memory);
    bool known = true;
    if (format == CF_TEXT) {
        // strnlen ends at the terminator, or at the end of the block for text that has none.
        const std::string_view text(bytes.constData(), strnlen(bytes.constData(), size_t(bytes.size())));
        s.pending->setText(QString::fromStdString(kx::GbkToUtf8(text)));
    } else if (format == CF_UNICODETEXT) {
        const auto* units = reinterpret_cast<const char16_t*>(bytes.constData());
        size_t count = size_t(bytes.size()) / 2;
        // Setting count to i also ends the loop. For the units A, B, 0, x the count drops from 4
        // to 2 and the text is AB.
        for (size_t i = 0; i < count; ++i)
            if (units[i] == 0)
                count = i;
        s.pending->setText(QString::fromUtf16(units, qsizetype(count)));
    } else if (const QString mime = MimeOf(format); !mime.isEmpty()) {
        s.pending->setData(mime, bytes);
        OfferHtmlFragment(format, bytes, *s.pending);
    } else {
        known = false;
    }
    if (!known)
        return HGLOBAL();
    GlobalFree(memory);  // the clipboard owns the memory now
    return memory;
}

HGLOBAL GetClipboardData(UINT format)
{
    Session& s = TheSession();
    const QMimeData* data = s.open ? Current() : nullptr;
    if (!data)
        return HGLOBAL();
    QByteArray bytes;
    if (format == CF_TEXT && data->hasText()) {
        bytes = QByteArray::fromStdString(kx::Utf8ToGbk(data->text().toStdString()));
        bytes.append('\0');
    } else if (format == CF_UNICODETEXT && data->hasText()) {
        const QString text = data->text();
        // utf16() is zero-terminated, and the + 1 takes the terminator along: "AB" gives 6 bytes.
        bytes = QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
    } else if (const QString mime = MimeOf(format); !mime.isEmpty() && data->hasFormat(mime)) {
        bytes = data->data(mime);
    } else {
        return HGLOBAL();
    }
    const HGLOBAL memory = NewBlock(bytes);
    // The handle is valid until EmptyClipboard or CloseClipboard; a caller must copy what it wants
    // to keep.
    s.handedOut.push_back(memory);
    return memory;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    const QMimeData* data = Current();
    if (!data)
        return FALSE;
    if (format == CF_TEXT || format == CF_UNICODETEXT)
        return data->hasText() ? TRUE : FALSE;
    if (format == CF_BITMAP)
        return data->hasImage() ? TRUE : FALSE;
    const QString mime = MimeOf(format);
    return !mime.isEmpty() && data->hasFormat(mime) ? TRUE : FALSE;
}

// Unlike a block passed to SetClipboardData, the bitmap is not freed here.
HBITMAP SetClipboardBitmap(HBITMAP bitmap)
{
    Session& s = TheSession();
    const QImage image = kxdraw::BitmapImage(bitmap);
    if (!s.open || image.isNull())
        return HBITMAP();
    if (!s.pending)
        s.pending = std::make_unique<QMimeData>();
    s.pending->setImageData(image);
    return bitmap;
}

HBITMAP GetClipboardBitmap()
{
    const QMimeData* data = Current();
    if (!data || !data->hasImage())
        return HBITMAP();
    // The new bitmap is not entered in handedOut, so closing the clipboard does not free it.
    // Format_RGB32 drops transparency.
    return kxdraw::MakeBitmap(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32));
}

UINT RegisterClipboardFormat(LPCSTR name)
{
    if (!name || !*name)
        return 0;
    Registry& r = Formats();
    std::lock_guard lock(r.mutex);
    // Names that differ just in ASCII case share one id.
    const std::string key = kx::ToLowerAscii(name);
    if (const auto it = r.byName.find(key); it != r.byName.end())
        return it->second;
    // The first name gets 0xC000, the second 0xC001. Counting works because entries are not
    // removed; once the range is used up, new names get 0.
    const UINT id = kFirstRegistered + static_cast<UINT>(r.byName.size());
    if (id > kLastRegistered)
        return 0;
    r.byName.emplace(key, id);
    r.byId.emplace(id, key);
    return id;
}
