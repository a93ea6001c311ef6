#include "ToolFile.h"

#include <KxMinuteFigure.h>
#include <RunLog.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/Archive.h>
#include <kxplat/File.h>

#include <kxplat/FileSystem.h>

#include <array>
#include <exception>
#include <string_view>

namespace kxtoolfile {

constexpr int32_t kToolFigureId = 0x20000;
constexpr UINT kArchiveBuffer = 4096;
constexpr std::array<int32_t, 4> kHeader{0, 1, 0, 0};

int Load(CKxBase& object, const std::string& path)
{
    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    if (!file.IsOpen())
        return 0;
    try {
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        std::array<int32_t, 4> header{};
        if (ar.Read(header.data(), sizeof header) != sizeof header)
            throw CArchiveException(CArchiveException::endOfFile);
        object.Serialize(ar);
    } catch (const std::exception&) {
        // The tools read so far stay; the file is kept for the user.
        WriteRunLog("damaged drawing-tool file " + path);
        return 0;
    }
    return 1;
}

int Save(CKxBase& object, const std::string& path)
{
    CMemFile content;
    try {
        CArchive ar(&content, CArchive::store, kArchiveBuffer);
        ar.Write(kHeader.data(), sizeof kHeader);
        object.Serialize(ar);
        ar.Close();
    } catch (const std::exception&) {
        return 0;
    }
    // A temporary file in the same folder renamed over the old one: a failed
    // write keeps the old tools.
    const std::string_view bytes(reinterpret_cast<const char*>(content.GetData()), size_t(content.GetLength()));
    return kx::ReplaceFileAtomically(path, bytes) ? 1 : 0;
}

}  // namespace kxtoolfile

int SerializeObjectFile(CKxBase& object, const std::string& path, bool load)
{
    return load ? kxtoolfile::Load(object, path) : kxtoolfile::Save(object, path);
}

int CKxMinuteFigure::ExchangeToolFile(const std::string& code, int save)
{
    if (GetId() != kxtoolfile::kToolFigureId || code.empty())
        return 0;
    // The code comes from a server or a page file: it names a file only.
    if (!IsSafeFileName(code)) {
        WriteRunLog("drawing-tool file refused for code " + code);
        return 0;
    }
    const std::string path = GetSysPath(SysPathSaveDrawInfo) + code + ".dawline";
    return SerializeObjectFile(*this, path, save == 0);
}
