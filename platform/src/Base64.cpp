/*
 * Turns bytes into padded standard Base64 with Qt, reading the caller's buffer in place.
 */
#include <kxplat/Base64.h>

#include <QByteArray>

namespace kx {

std::string Base64Encode(std::string_view bytes)
{
    const QByteArray text =
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64();
    return text.toStdString();
}

}  // namespace kx
