#include "HkStatic.h"

#include "RunLog.h"
#include "SysPath.h"

#include <kxplat/ByteAccess.h>

#include <cstring>
#include <new>

namespace {

int Fail(int line, const char* description)
{
    ReportError("KxTools", ".\\StockManager", line, description);
    return -1;
}

bool ReadExactly(CFile& file, void* buffer, size_t size)
{
    return file.Read(buffer, static_cast<UINT>(size)) == size;
}

}  // namespace

int CHKStaticFile::Open(const std::string& path)
{
    if (m_loaded)
        return static_cast<int>(m_entries.size());
    const std::string file = path.empty() ? GetSysPath(SysPathSetting) + "hkstatic.dat" : path;
    m_file = std::make_unique<CFile>();
    if (!m_file->Open(file.c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return Fail(3197, "打开港股静态文件失败");
    HkStaticHeader header{};
    if (!ReadExactly(*m_file, &header, sizeof header))
        return Fail(3204, "读港股静态文件头失败");
    if (header.magic != kHkStaticMagic)
        return Fail(3209, "非法的港股静态文件");
    m_entries.clear();
    m_index.clear();
    const ULONGLONG available = m_file->GetLength() - sizeof header;
    if (header.count < 0 || static_cast<ULONGLONG>(header.count) * sizeof(HkStaticEntry) > available)
        return Fail(3224, "读港股静态文件记录索引失败");
    try {
        m_entries.resize(static_cast<size_t>(header.count));
    } catch (const std::bad_alloc&) {
        return Fail(3218, "内存分配出错");
    }
    if (!ReadExactly(*m_file, m_entries.data(), m_entries.size() * sizeof(HkStaticEntry))) {
        m_entries.clear();
        return Fail(3224, "读港股静态文件记录索引失败");
    }
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_index.emplace(m_entries[i].code.GetCodeString(), i);
    m_loaded = true;
    return 1;
}

const uint8_t* CHKStaticFile::GetRecord(const StockCode* code, size_t* length)
{
    if (length)
        *length = 0;
    if (!code || !m_loaded || !m_file || !m_file->IsOpen())
        return nullptr;
    const auto found = m_index.find(code->GetCodeString());
    if (found == m_index.end())
        return nullptr;
    const HkStaticEntry& entry = m_entries[found->second];
    if (entry.offset < 0 || entry.length <= 0)
        return nullptr;
    m_file->Seek(entry.offset, CFile::begin);
    m_record.assign(static_cast<size_t>(entry.length), 0);
    if (!ReadExactly(*m_file, m_record.data(), m_record.size()))
        return nullptr;
    if (m_record.size() >= kHkBoardLotAt + sizeof(int32_t))
        // A lot stored by a quote stays: the file only fills the cache.
        m_values.emplace(code->GetCodeString(), kx::ReadAt<int32_t>(m_record.data(), kHkBoardLotAt));
    if (length)
        *length = m_record.size();
    return m_record.data();
}

int32_t CHKStaticFile::GetValue(const StockCode* code)
{
    if (!code)
        return 1;
    if (const auto cached = m_values.find(code->GetCodeString()); cached != m_values.end())
        return cached->second;
    if (!GetRecord(code))
        return 1;
    const auto read = m_values.find(code->GetCodeString());
    return read == m_values.end() ? 1 : read->second;
}

void CHKStaticFile::SetValue(const StockCode* code, int32_t value)
{
    if (code)
        m_values[code->GetCodeString()] = value;
}

CHKStaticFile* GetHKStaticFile()
{
    static CHKStaticFile* instance = [] {
        auto* file = new CHKStaticFile;  // lives to process exit
        file->Open();
        return file;
    }();
    return instance;
}

const uint8_t* GetHKStaticRecord(const StockCode* code, size_t* length)
{
    return GetHKStaticFile()->GetRecord(code, length);
}
int32_t GetHKStaticValue(const StockCode* code) { return GetHKStaticFile()->GetValue(code); }
void SetHKStaticValue(const StockCode* code, int32_t value) { GetHKStaticFile()->SetValue(code, value); }
