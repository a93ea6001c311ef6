// Special folders and the small file icons of the desktop theme.
#include "kxplat/ShellFolders.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "GdiTable.h"
#include "kxplat/FileSystem.h"
#include "kxplat/Registry.h"
#include "kxplat/Text.h"

namespace {

// The icons of KxSystemSmallImageList, in list order.
enum ShellIconIndex : int { kIconDrive, kIconFolder, kIconFolderOpen, kIconFile, kIconShortcut, kIconWeb, kIconCount };

HIMAGELIST BuildShellSmallImageList()
{
    // Has to follow the order of ShellIconIndex, because KxFileIconIndex returns those values as
    // positions in this list.
    static constexpr QStyle::StandardPixmap kPixmaps[kIconCount] = {
        QStyle::SP_DriveHDIcon, QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon,
        QStyle::SP_FileIcon,    QStyle::SP_FileLinkIcon,  QStyle::SP_DriveNetIcon,
    };
    const HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, kIconCount, 0);
    for (const QStyle::StandardPixmap pixmap : kPixmaps) {
        auto icon = std::make_shared<kxdraw::IconObject>();
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        if (QApplication::style())
            image = QApplication::style()->standardIcon(pixmap).pixmap(16, 16).toImage().convertToFormat(
                QImage::Format_ARGB32_Premultiplied);
        // A null image is replaced rather than skipped; a missing entry would shift the index of
        // each icon after it.
        icon->image = image.isNull() ? QImage(16, 16, QImage::Format_ARGB32_Premultiplied) : image;
        const HICON handle = kxdraw::MakeIcon(icon);
        // Index -1 appends, so the order of the loop becomes the order of the list.
        ImageList_ReplaceIcon(list, -1, handle);
        DestroyIcon(handle);
    }
    return list;
}

bool ShellPathEndsWithSeparator(const std::string& path) { return !path.empty() && (path.back() == '\\' || path.back() == '/'); }

bool ShellPathIsWebAddress(const std::string& path)
{
    const std::string lower = kx::ToLowerAscii(path.substr(0, 8));
    return lower.starts_with("http://") || lower.starts_with("https://");
}

}  // namespace

namespace kx {

// The folder lies beside the registry file: "/data/reg" leads to "/data/Favorites", which is then
// turned from a native path into the program's form.
std::string FavoritesFolderPath()
{
    const std::string registry = RegistryFilePath();
    return FromNativePath(registry.substr(0, registry.find_last_of('/') + 1) + "Favorites");
}

}  // namespace kx

BOOL SHGetSpecialFolderPath(HWND, LPSTR path, int csidl, BOOL create)
{
    if (!path || csidl != CSIDL_FAVORITES)
        return FALSE;
    const std::string folder = kx::FavoritesFolderPath();
    if (create)
        kx::CreateFolderChain(folder);
    // The terminator needs a place too, so a path of MAX_PATH characters is already too long. The
    // existence check also catches a folder that could not be created.
    if (!kx::DirectoryExists(folder) || folder.size() >= MAX_PATH)
        return FALSE;
    std::memcpy(path, folder.c_str(), folder.size() + 1);
    return TRUE;
}

// Replaces %NAME% by the variable's value and returns the size needed, terminator included. With
// HOME set to "/h", "%HOME%/x%" becomes "/h/x%" and the result is 6.
DWORD ExpandEnvironmentStrings(LPCSTR source, LPSTR destination, DWORD size)
{
    const std::string text = source ? source : "";
    std::string expanded;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('%', at);
        const size_t close = open == std::string::npos ? std::string::npos : text.find('%', open + 1);
        // A percent sign without a partner is ordinary text, as is the rest after it.
        if (close == std::string::npos) {
            expanded += text.substr(at);
            break;
        }
        const std::string name = text.substr(open + 1, close - open - 1);
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        expanded += text.substr(at, open - at);
        // An unknown name, or the empty one in "%%", stays as written with its percent signs.
        expanded += value ? std::string(value) : text.substr(open, close - open + 1);
        at = close + 1;
    }
    const DWORD needed = DWORD(expanded.size() + 1);
    // A buffer that is too small is left untouched; the caller learns the size from the result and
    // can ask again.
    if (destination && size >= needed)
        std::memcpy(destination, expanded.c_str(), needed);
    return needed;
}

HIMAGELIST KxSystemSmallImageList()
{
    // Built on the first call and shared by all later ones, so callers must not destroy it.
    static const HIMAGELIST list = BuildShellSmallImageList();
    return list;
}

int KxFileIconIndex(const std::string& path, bool open)
{
    if (path.empty())
        return -1;
    if (path == "/" || path == "\\")
        return kIconDrive;
    if (ShellPathIsWebAddress(path))
        return kIconWeb;
    // A trailing separator marks a folder even if none exists at that path.
    if (ShellPathEndsWithSeparator(path) || kx::DirectoryExists(path))
        return open ? kIconFolderOpen : kIconFolder;
    if (kx::EqualsNoCase(kx::ExtensionOf(path), "url"))
        return kIconShortcut;
    return kIconFile;
}
