#include "UserLineFile.h"

#include <KxMinuteFigure.h>
#include <MarketRecords.h>
#include <SysPath.h>

#include <kxplat/Archive.h>
#include <kxplat/File.h>

#include <array>
#include <stdexcept>

namespace {

// The file begins with a header of this size that the reader steps over.
constexpr UINT kUserLineHeaderBytes = 16;

}  // namespace

std::string UserLineFilePath(const StockCode& code)
{
    const std::string text = code.GetCodeString();
    // The code comes from the quote servers; it names a file, never a path.
    if (text.empty() || text.find_first_of("/\\") != std::string::npos || text.find("..") != std::string::npos)
        return {};
    return GetSysPath(SysPathSaveDrawInfo) + text + ".dawline";
}

int ExchangeUserLineFile(CKxMinuteFigure& figure, const StockCode& code, bool save)
{
    const std::string path = UserLineFilePath(code);
    if (path.empty())
        return 0;
    if (save) {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        if (!file.IsOpen())
            return 0;
        try {
            CArchive ar(&file, CArchive::store);
            const std::array<uint8_t, kUserLineHeaderBytes> header{};
            ar.Write(header.data(), kUserLineHeaderBytes);
            figure.Serialize(ar);
            ar.Close();
        } catch (const std::exception&) {
            return 0;
        }
        return 1;
    }
    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    if (!file.IsOpen())
        return 0;
    try {
        CArchive ar(&file, CArchive::load);
        std::array<uint8_t, kUserLineHeaderBytes> header{};
        if (ar.Read(header.data(), kUserLineHeaderBytes) != kUserLineHeaderBytes)
            throw std::runtime_error("user-line file without its header");
        figure.Serialize(ar);
    } catch (const std::exception&) {
        file.Close();
        CFile::Remove(path.c_str());
        return 0;
    }
    return 1;
}
