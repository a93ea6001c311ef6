#include "ZipBinding.h"

#include <RunLog.h>

#include <kxplat/File.h>
#include <kxplat/FileSystem.h>

#include <minizip/unzip.h>

#include <memory>
#include <vector>

namespace {

struct UnzipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, UnzipCloser>;

// A relative path of plain components: nothing that could leave the folder.
bool IsSafeEntryName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'))
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

std::string EntryName(unzFile zip)
{
    unz_file_info info{};
    if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return {};
    std::string name(info.size_filename, '\0');
    unzGetCurrentFileInfo(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0);
    return name;
}

bool AllEntriesSafe(unzFile zip)
{
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip))
        if (!IsSafeEntryName(EntryName(zip)))
            return false;
    return true;
}

bool ExtractCurrent(unzFile zip, const std::string& target)
{
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    kx::CreateFolderChain(kx::FolderOf(target));
    CFile out;
    bool ok = out.Open(target.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    std::vector<char> chunk(65536);
    int read = 0;
    while (ok && (read = unzReadCurrentFile(zip, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0)
        ok = out.Write(chunk.data(), static_cast<UINT>(read));
    ok = ok && read == 0;
    return unzCloseCurrentFile(zip) == UNZ_OK && ok;
}

}  // namespace

int CZipDll::UnZip(const char* archive, const char* destination)
{
    if (!archive || !destination || !*archive || !*destination)
        return 0;
    const ZipHandle zip(unzOpen64(kx::ResolveNativePath(archive).c_str()));
    if (!zip)
        return 0;
    if (!AllEntriesSafe(zip.get())) {
        WriteRunLog(std::string("zip archive refused, an entry leaves its folder: ") + archive);
        return 0;
    }
    const std::string folder = kx::WithTrailingSeparator(destination);
    for (int status = unzGoToFirstFile(zip.get()); status == UNZ_OK; status = unzGoToNextFile(zip.get())) {
        const std::string name = EntryName(zip.get());
        if (name.back() == '/' || name.back() == '\\') {
            kx::CreateFolderChain(folder + name);
            continue;
        }
        if (!ExtractCurrent(zip.get(), folder + name))
            return 0;
    }
    return 1;
}

CZipDll* GetZipDll()
{
    static CZipDll instance;
    return &instance;
}
