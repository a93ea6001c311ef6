// The formula export file (".exp"): a 272-byte header and the zlib-packed
// archive of a tree's items, or the plain archive when packing does not pay.
// The formula trees keep their content in the same file between runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CArchive;
class CExpValue;
class CValue;

inline constexpr char kExportSignature[] = "!@#$%^&*()QWAZXSDDCFVGH-1970";
inline constexpr size_t kExportSignatureLength = sizeof kExportSignature - 1;  // 28
// The tree's own reader compares only the first 24 characters.
inline constexpr size_t kTreeSignatureLength = 24;
inline constexpr size_t kExportHeaderSize = 272;
// zlib never packs more than 1032 bytes into one (its largest ratio), so a
// header claiming more is forged.
inline constexpr int64_t kMaxInflateRatio = 1032;

// True when the first `compared` bytes of the buffer are the signature's.
bool IsExportSignature(const void* data, size_t size, size_t compared = kExportSignatureLength);

#pragma pack(push, 1)
struct ExportFileHeaderRecord {
    char signature[256];
    int32_t reserved1;
    int32_t packedLength;
    int32_t rawLength;
    int32_t reserved2;
};
#pragma pack(pop)
static_assert(sizeof(ExportFileHeaderRecord) == kExportHeaderSize);

// The header in memory with the packed body it owns.
struct ExportFileHeader {
    ExportFileHeaderRecord record{};
    std::vector<uint8_t> body;

    // The 272-byte header (reserved words 0) followed by the body.
    std::vector<uint8_t> FileBytes() const;
    // A header and the bytes after it; none when fewer than 272 bytes are there
    // or the packed length is not above 0 or beyond the bytes present.
    static std::optional<ExportFileHeader> FromFile(const std::vector<uint8_t>& file);
};

std::optional<ExportFileHeader> PackExportBody(const uint8_t* raw, size_t length);
// The raw archive, or none when the lengths are not above 0, the raw length is
// beyond what the packed bytes can give, or zlib does not give exactly it.
std::optional<std::vector<uint8_t>> UnpackExportBody(const ExportFileHeader& header);

// One item record of an export file.
struct FormulaExportItem {
    enum ItemType : uint8_t { kGroup = 1, kSubGroup = 2, kFormula = 4 };

    FormulaExportItem() = default;
    ~FormulaExportItem();
    FormulaExportItem(const FormulaExportItem&) = delete;
    FormulaExportItem& operator=(const FormulaExportItem&) = delete;

    // Reads or writes the record; a read that fails throws the archive's
    // exception and leaves no value behind.
    void Serialize(CArchive& ar);
    // Hands the value over (null when none).
    CExpValue* ReleaseValue();
    // Writes a record whose value stays its holder's (null: no value).
    static void Write(CArchive& ar, CValue* value, uint8_t kind, const std::string& text, uint8_t itemType,
                      int32_t image, int32_t selectedImage);

    CExpValue* value = nullptr;  // owned until released
    uint8_t kind = 0;
    std::string text;
    uint8_t itemType = 0;
    int32_t image = 0;
    int32_t selectedImage = 0;
    uint32_t state = 0x10;
    uint32_t stateMask = 0;
};
