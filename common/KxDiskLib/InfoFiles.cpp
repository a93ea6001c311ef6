#include "InfoFiles.h"

#include "Commentary.h"
#include "FileTransfer.h"
#include "KxDiskWriteData.h"
#include "LocalDataFile.h"

#include <DownloadConfig.h>
#include <InfoPath.h>
#include <RunLog.h>
#include <StockManager.h>
#include <TextTools.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMinimumInfoRequest = 400;

// The file-name part of a remote path as a local name; empty when unsafe.
std::string LocalNameOf(const std::string& remote)
{
    std::string name = FileNamePart(remote);
    SanitizeFileName(name);
    return IsSafeFileName(name) ? name : std::string();
}

// A key text from outside: a known settings file, and vendor and key name
// that stay one file-name component each.
bool ReadSafeKey(const std::string& text, InfoKey& key)
{
    key = ParseInfoPath(text);
    if (!IsKnownInfoSettingsFile(key.iniFile))
        return false;
    if (!key.vendor.empty())
        key.vendor = ToSafeFileComponent(key.vendor);
    if (!key.keyName.empty())
        key.keyName = ToSafeFileComponent(key.keyName);
    return true;
}

std::string Field(const uint8_t* packet, size_t at, size_t size)
{
    const char* text = reinterpret_cast<const char*>(packet + at);
    return std::string(text, strnlen(text, size));
}

struct FileRange {
    std::string path;
    bool wholeFile = true;
    int32_t start = 0;
    int32_t length = 0;
};

bool IndexFolder(const StockCode& code, const InfoKey& key, std::string& folder)
{
    return ResolveInfoIndexPath(&code, key.format, nullptr, &folder, key.vendor, key.keyName, key.iniFile);
}

// The file (and range) that answers the request; empty path for none.
FileRange FindAnswerFile(const uint8_t* request, const InfoKey& key)
{
    FileRange range;
    const uint16_t type = kx::ReadAt<uint16_t>(request, 0);
    const StockCode code = kx::ReadAt<StockCode>(request, 8);
    const std::string remoteName = LocalNameOf(Field(request, 228, 192));
    std::string folder;
    switch (type) {
    case 0x0501:
    case 0x0502:
        if (kx::EqualsNoCase(key.format, kReportKeyFormat) || remoteName.empty() || !IndexFolder(code, key, folder))
            return {};
        range.path = folder + remoteName;
        return range;
    case 0x0503: {
        if (!IndexFolder(code, key, folder))
            return {};
        std::string titled = Field(request, 164, 64) + "-" + FileNamePart(Field(request, 228, 192));
        SanitizeFileName(titled);
        if (IsSafeFileName(titled) && kx::PathExists(folder + titled)) {
            range.path = folder + titled;
            return range;
        }
        if (remoteName.empty())
            return {};
        range.path = folder + remoteName;
        range.wholeFile = false;
        range.start = kx::ReadAt<int32_t>(request, 24);
        // From the start to the stated end; a difference no int32 holds is
        // out of any file, as 0 is, and the rest of the file is sent.
        range.length = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{kx::ReadAt<int32_t>(request, 28)} - range.start, 0, INT32_MAX));
        return range;
    }
    case 0x0504:
        if (remoteName.empty())
            return {};
        range.path = GetUserInfoPath() + remoteName;
        return range;
    default:
        return {};
    }
}

void AnswerInformation(CLocalDataFile& session, const uint8_t* packet, int32_t length)
{
    const std::vector<uint8_t> answer = BuildInfoAnswer(packet, static_cast<size_t>(length));
    if (!answer.empty())
        session.Deliver(answer.data(), static_cast<int32_t>(answer.size()));
}

void SaveInfoItem(const uint8_t* answer, size_t length)
{
    const InfoAnswerView view(answer, length);
    InfoKey key;
    if (!ReadSafeKey(view.KeyText(), key))
        return;
    std::string path;
    if (view.Type() == 0x0504) {
        const std::string name = LocalNameOf(view.RemotePath());
        if (name.empty())
            return;
        path = GetUserInfoPath() + name;
    } else {
        auto lock = LockStockTables();
        const StockCodeInfo* stock = GetAnswerStock(answer, length);
        std::string folder;
        if (!stock || !IndexFolder(stock->code, key, folder))
            return;
        std::string name = view.Type() == 0x0503 ? GetInfoFileTitle(answer + 16) : FileNamePart(view.RemotePath());
        SanitizeFileName(name);
        if (!IsSafeFileName(name))
            return;
        path = folder + name;
    }
    const size_t separator = kx::ReverseFindSeparator(path);
    WriteDownloadState(view.FileState(), path.substr(0, separator + 1), path.substr(separator + 1));
    if (!view.HasData())
        return;
    if (!kx::ReplaceFileAtomically(path, std::string_view(reinterpret_cast<const char*>(view.Data()),
                                                         view.DataLength())))
        ReportError("KxDiskLib", "KxDiskWriteData", 683, path);
}

}  // namespace

uint16_t InfoAnswerView::Type() const { return kx::ReadAt<uint16_t>(m_answer, 0); }

bool InfoAnswerView::HasData() const
{
    const int32_t n = kx::ReadAt<int32_t>(m_answer, 416);
    return n >= 0 && static_cast<size_t>(n) <= m_length - kInfoAnswerHead;
}

size_t InfoAnswerView::DataLength() const { return HasData() ? static_cast<size_t>(kx::ReadAt<int32_t>(m_answer, 416)) : 0; }

std::string InfoAnswerView::Text(size_t at, size_t size) const { return Field(m_answer, at, size); }

std::vector<uint8_t> BuildInfoAnswer(const uint8_t* packet, size_t length)
{
    if (!packet || length < kMinimumInfoRequest)
        return {};
    uint8_t request[kInfoAnswerHead]{};  // a short request reads as zeros past its end
    std::memcpy(request, packet, std::min(length, sizeof request));
    InfoKey key;
    if (!ReadSafeKey(Field(request, 36, 128), key))
        return {};
    FileRange range = FindAnswerFile(request, key);
    CFile file;
    if (range.path.empty() ||
        !file.Open(range.path.c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return {};
    const int64_t fileLength = static_cast<int64_t>(file.GetLength());
    if (range.wholeFile) {
        range.start = 0;
        range.length = static_cast<int32_t>(fileLength);
    }
    if (range.start < 0 || range.start >= fileLength)
        range.start = 0;
    if (range.length < 1 || int64_t{range.start} + range.length > fileLength)
        range.length = static_cast<int32_t>(fileLength - range.start);
    if (range.length < 1)
        return {};
    std::vector<uint8_t> answer(kInfoAnswerHead + static_cast<size_t>(range.length) + 1, 0);
    std::memcpy(answer.data(), request, 16);
    std::memcpy(answer.data() + 32, request + 36, 128);
    std::memcpy(answer.data() + 160, request + 164, 64);
    std::memcpy(answer.data() + 416, &range.length, sizeof range.length);
    file.Seek(range.start, CFile::begin);
    if (file.Read(answer.data() + kInfoAnswerHead, static_cast<UINT>(range.length)) !=
        static_cast<UINT>(range.length))
        return {};
    return answer;
}

void SaveInformationAnswer(const uint8_t* answer, size_t length)
{
    if (!answer || length < sizeof(PacketHeader))
        return;
    const uint16_t type = kx::ReadAt<uint16_t>(answer, 0);
    if (type == kCommentaryPushType) {
        SaveCommentaryPush(answer, length);
        return;
    }
    if (length < kInfoAnswerHead || type < 0x0501 || type > 0x0505)
        return;
    if (type == 0x0505)
        SaveReceivedFile(answer, length);
    else
        SaveInfoItem(answer, length);
}

void InstallInformationStore()
{
    for (uint16_t type = 0x0501; type <= 0x0504; ++type)
        if (!FindLocalAnswerer(type))
            SetLocalAnswerer(type, AnswerInformation);
    SetInformationSaver(SaveInformationAnswer);
    InstallInfoVendorHook();
}
