// The block structure of a GIF file: walking its extensions and images with
// every length checked against the data before it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct GifGraphicBlock {
    std::vector<uint8_t> bytes;  // the graphic control extension (if any) and the image
    int delay = -1;              // 1/100 s; -1 without a graphic control extension
    int disposal = 0;
    int left = 0, top = 0, width = 0, height = 0;
};

class GifBlockWalker {
public:
    static constexpr size_t kScreenEnd = 13;  // signature, version and logical screen descriptor

    GifBlockWalker(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // The logical screen and the global colour table (0 bytes when none);
    // false for data too short to hold them.
    bool ReadHeader(int* width, int* height, size_t* colorTableBytes) const;
    void Rewind(size_t position) { m_pos = position; }
    size_t Position() const { return m_pos; }

    // The length of the block at the position, -1 when it is unrecognised or
    // runs past the data.
    long BlockLength(size_t at) const;
    bool SkipNextBlock();
    // Skips application and comment blocks, then a graphic control extension
    // with what follows it up to its image, then the image; false on a
    // malformed block or the trailer.
    bool SkipNextGraphicBlock();
    bool GetNextGraphicBlock(GifGraphicBlock* block);

private:
    enum class Block { PlainText, GraphicControl, Comment, Application, Image, Trailer, Unknown };
    Block TypeAt(size_t at) const;
    // The length of a run of sub-blocks from the position, with its final
    // zero; -1 when it runs past the data.
    long SubBlocks(size_t at) const;
    uint16_t Word(size_t at) const;
    // Walks to and over the next graphic block; its start and end.
    bool WalkGraphicBlock(size_t* start, size_t* control, size_t* image);

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = kScreenEnd;
};
