#include "ExportFile.h"

#include <Value.h>
#include <kxplat/Archive.h>

#include <zlib.h>

#include <cstring>
#include <memory>
#include <utility>

bool IsExportSignature(const void* data, size_t size, size_t compared)
{
    return data && size >= compared && std::memcmp(data, kExportSignature, compared) == 0;
}

std::vector<uint8_t> ExportFileHeader::FileBytes() const
{
    std::vector<uint8_t> bytes(kExportHeaderSize + body.size());
    std::memcpy(bytes.data(), &record, kExportHeaderSize);
    std::memcpy(bytes.data() + kExportHeaderSize, body.data(), body.size());
    return bytes;
}

std::optional<ExportFileHeader> ExportFileHeader::FromFile(const std::vector<uint8_t>& file)
{
    if (file.size() <= kExportHeaderSize)
        return std::nullopt;
    ExportFileHeader header;
    std::memcpy(&header.record, file.data(), kExportHeaderSize);
    const size_t present = file.size() - kExportHeaderSize;
    if (header.record.packedLength <= 0 || size_t(header.record.packedLength) > present)
        return std::nullopt;
    header.body.assign(file.begin() + kExportHeaderSize,
                       file.begin() + kExportHeaderSize + header.record.packedLength);
    return header;
}

std::optional<ExportFileHeader> PackExportBody(const uint8_t* raw, size_t length)
{
    if (!raw || length == 0 || length > size_t(INT32_MAX))
        return std::nullopt;
    // The output buffer is as large as the input: packing that does not save
    // room fails, and the caller writes the plain form.
    ExportFileHeader header;
    header.body.resize(length);
    uLongf packed = uLongf(length);
    if (compress(header.body.data(), &packed, raw, uLong(length)) != Z_OK)
        return std::nullopt;
    header.body.resize(packed);
    std::memcpy(header.record.signature, kExportSignature, kExportSignatureLength);
    header.record.packedLength = int32_t(packed);
    header.record.rawLength = int32_t(length);
    return header;
}

std::optional<std::vector<uint8_t>> UnpackExportBody(const ExportFileHeader& header)
{
    const int64_t packedLength = header.record.packedLength;
    const int64_t rawLength = header.record.rawLength;
    if (packedLength <= 0 || rawLength <= 0 || size_t(packedLength) > header.body.size()
        || rawLength > packedLength * kMaxInflateRatio)
        return std::nullopt;
    std::vector<uint8_t> raw(static_cast<size_t>(rawLength));
    uLongf produced = uLongf(rawLength);
    if (uncompress(raw.data(), &produced, header.body.data(), uLong(packedLength)) != Z_OK
        || int64_t(produced) != rawLength)
        return std::nullopt;
    return raw;
}

FormulaExportItem::~FormulaExportItem() { delete value; }

void FormulaExportItem::Write(CArchive& ar, CValue* value, uint8_t kind, const std::string& text, uint8_t itemType,
                              int32_t image, int32_t selectedImage)
{
    if (value)
        value->Serialize(ar);  // writes its own tag
    else
        ar << BYTE(0);
    ar << kind << text << itemType << image << selectedImage;
}

CExpValue* FormulaExportItem::ReleaseValue() { return std::exchange(value, nullptr); }

void FormulaExportItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Write(ar, value, kind, text, itemType, image, selectedImage);
        return;
    }
    delete std::exchange(value, nullptr);
    auto read = std::make_unique<CExpValue>();
    read->Serialize(ar);
    ar >> kind >> text >> itemType >> image >> selectedImage;
    if (read->GetFormula() || read->GetCondition())
        value = read.release();
}
