#include "GifBlocks.h"

namespace gifblocks {

constexpr uint8_t kExtension = 0x21, kImage = 0x2C, kTrailer = 0x3B;
constexpr uint8_t kPlainTextLabel = 0x01, kGraphicControlLabel = 0xF9, kCommentLabel = 0xFE, kApplicationLabel = 0xFF;
constexpr size_t kApplicationHeader = 14, kCommentHeader = 2, kGraphicControlLength = 8, kPlainTextHeader = 15;
constexpr size_t kImageDescriptor = 10;

size_t ColorTableBytes(uint8_t packed) { return (packed & 0x80) ? 3u * (size_t(1) << ((packed & 7) + 1)) : 0; }

}  // namespace gifblocks

uint16_t GifBlockWalker::Word(size_t at) const { return uint16_t(m_data[at] | (m_data[at + 1] << 8)); }

bool GifBlockWalker::ReadHeader(int* width, int* height, size_t* colorTableBytes) const
{
    if (!m_data || m_size < kScreenEnd)
        return false;
    *width = Word(6);
    *height = Word(8);
    *colorTableBytes = gifblocks::ColorTableBytes(m_data[10]);
    return kScreenEnd + *colorTableBytes <= m_size;
}

GifBlockWalker::Block GifBlockWalker::TypeAt(size_t at) const
{
    using namespace gifblocks;
    if (at >= m_size)
        return Block::Unknown;
    switch (m_data[at]) {
    case kImage: return Block::Image;
    case kTrailer: return Block::Trailer;
    case kExtension:
        if (at + 1 >= m_size)
            return Block::Unknown;
        switch (m_data[at + 1]) {
        case kPlainTextLabel: return Block::PlainText;
        case kGraphicControlLabel: return Block::GraphicControl;
        case kCommentLabel: return Block::Comment;
        case kApplicationLabel: return Block::Application;
        default: return Block::Unknown;
        }
    default: return Block::Unknown;
    }
}

long GifBlockWalker::SubBlocks(size_t at) const
{
    size_t p = at;
    while (p < m_size) {
        const size_t length = m_data[p];
        if (length == 0)
            return long(p + 1 - at);
        p += 1 + length;
    }
    return -1;
}

long GifBlockWalker::BlockLength(size_t at) const
{
    using namespace gifblocks;
    const auto withSubBlocks = [&](size_t header) -> long {
        if (at + header > m_size)
            return -1;
        const long rest = SubBlocks(at + header);
        return rest < 0 ? -1 : long(header) + rest;
    };
    switch (TypeAt(at)) {
    case Block::Application: return withSubBlocks(kApplicationHeader);
    case Block::Comment: return withSubBlocks(kCommentHeader);
    case Block::PlainText: return withSubBlocks(kPlainTextHeader);
    case Block::GraphicControl: return at + kGraphicControlLength <= m_size ? long(kGraphicControlLength) : -1;
    case Block::Trailer: return 1;
    case Block::Image: {
        if (at + kImageDescriptor > m_size)
            return -1;
        // The descriptor, its local colour table, the LZW code size byte, then the data.
        return withSubBlocks(kImageDescriptor + ColorTableBytes(m_data[at + 9]) + 1);
    }
    default: return -1;
    }
}

bool GifBlockWalker::SkipNextBlock()
{
    const long length = BlockLength(m_pos);
    if (length <= 0 || m_pos + size_t(length) > m_size)
        return false;
    m_pos += size_t(length);
    return true;
}

bool GifBlockWalker::WalkGraphicBlock(size_t* start, size_t* control, size_t* image)
{
    for (;;) {
        const Block type = TypeAt(m_pos);
        if (type == Block::Application || type == Block::Comment) {
            if (!SkipNextBlock())
                return false;
            continue;
        }
        if (type == Block::Unknown || type == Block::Trailer)
            return false;
        *start = m_pos;
        *control = SIZE_MAX;
        if (type == Block::GraphicControl) {
            *control = m_pos;
            if (!SkipNextBlock())
                return false;
            // What lies between the control extension and its image.
            while (TypeAt(m_pos) != Block::Image)
                if (TypeAt(m_pos) == Block::Trailer || !SkipNextBlock())
                    return false;
        }
        *image = m_pos;
        return SkipNextBlock();
    }
}

bool GifBlockWalker::SkipNextGraphicBlock()
{
    size_t start = 0, control = 0, image = 0;
    return WalkGraphicBlock(&start, &control, &image);
}

bool GifBlockWalker::GetNextGraphicBlock(GifGraphicBlock* block)
{
    size_t start = 0, control = 0, image = 0;
    if (!WalkGraphicBlock(&start, &control, &image))
        return false;
    block->bytes.assign(m_data + start, m_data + m_pos);
    block->delay = control == SIZE_MAX ? -1 : Word(control + 4);
    block->disposal = control == SIZE_MAX ? 0 : (m_data[control + 3] >> 2) & 7;
    if (TypeAt(image) == Block::Image) {
        block->left = Word(image + 1);
        block->top = Word(image + 3);
        block->width = Word(image + 5);
        block->height = Word(image + 7);
    }
    return true;
}
