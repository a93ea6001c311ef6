/*
 * Loads and saves the drawing tools of a chart figure, one file for each code. ExchangeToolFile
 * checks the figure and the code and builds the path, then SerializeObjectFile runs the object's
 * own Serialize behind a fixed 16-byte header. The result is 1 on success and 0 on failure.
 */
#include "ToolFile.h"

#include <KxMinuteFigure.h>
#include <RunLog.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/Archive.h>
#include <kxplat/File.h>

#include <array>
#include <atomic>
#include <exception>
#include <unistd.h>

namespace kxtoolfile {

constexpr int32_t kToolFigureId = 0x20000;
constexpr UINT kArchiveBuffer = 4096;
constexpr std::array<int32_t, 4> kHeader{0, 1, 0, 0};

std::string TemporaryPath(const std::string& path)
{
    // Process id and counter keep two saves apart: in process 812 the first save of "a" writes
    // "a.dl812-0.tmp", the next "a.dl812-1.tmp".
    static std::atomic<unsigned> serial{0};
    return path + ".dl" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".tmp";
}

int Load(CKxBase& object, const std::string& path)
{
    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    if (!file.IsOpen())
        return 0;
    try {
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        std::array<int32_t, 4> header{};
        // Reading the header steps the archive to the object's data; a file shorter than 16 bytes
        // counts as damaged.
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
    const std::string temporary = TemporaryPath(path);
    {
        CFile file(temporary.c_str(), CFile::modeCreate | CFile::modeWrite);
        if (!file.IsOpen())
            return 0;
        try {
            CArchive ar(&file, CArchive::store, kArchiveBuffer);
            ar.Write(kHeader.data(), sizeof kHeader);
            object.Serialize(ar);
            // Closing writes out the buffered rest, so it belongs inside the try block, and the
            // archive must close before its file.
            ar.Close();
            file.Close();
        } catch (const std::exception&) {
            CFile::Remove(temporary.c_str());
            return 0;
        }
    }
    // The file at path stays untouched up to this point, so a failed write leaves the earlier save
    // in place.
    if (!CFile::Rename(temporary.c_str(), path.c_str())) {
        CFile::Remove(temporary.c_str());
        return 0;
    }
    return 1;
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
