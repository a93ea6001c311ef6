// Plain records the formula library exchanges with the program or keeps in
// the lists of its windows.
#pragma once

#include <MarketRecords.h>
#include <kxplat/Types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#pragma pack(push, 1)
// The payload of the registered message "Compile Drag Data".
struct DragDataRecord {
    static constexpr size_t kPageItemSize = 72;

    int32_t command;
    char text[256];
    StockCode stock;
    uint8_t pageItem[kPageItemSize];

    DragDataRecord() : command(-1) { Clear(); }
    // Clears text, security and page entry; the command stays.
    void Clear();
    // At most 255 characters, never splitting a double-byte character.
    void SetText(const std::string& newText);
    void SetCode(const void* stockRecord);
    void SetPageItem(const void* entry);
};
#pragma pack(pop)
static_assert(sizeof(DragDataRecord) == 340);

// The request record of the library's export that opens a formula window.
struct ExpressRequest {
    void* pObject = nullptr;
    void* pSecond = nullptr;
    int32_t requestType = 0;  // bits 0x0F00 select the target
    int32_t extra1 = 0;
    int32_t extra2 = 0;

    explicit ExpressRequest(int32_t type) : requestType(type) {}
};

// The object of an open request that imports a formula file at once (type
// 0x910): the file and the import flags.
struct FormulaImportRequest {
    std::string path;
    uint16_t flags = 0;
};

struct DialogColorEntry {
    int32_t value1 = 0;
    int32_t value2 = 0;
    std::string text;
    uint16_t value3 = 0;
    int32_t value4 = 0;

    DialogColorEntry() = default;
    // Copies the numbers, not the text.
    DialogColorEntry(const DialogColorEntry& other) { *this = other; }
    DialogColorEntry& operator=(const DialogColorEntry& other);
};

struct TextValue {
    std::string text;
    int32_t value = 0;
};

struct TextList {
    std::string text;
    std::vector<void*> items;
};

class CObject;
struct EidolonItem {
    int32_t index = -1;
    std::unique_ptr<CObject> object;  // deleted through its virtual destructor
    std::string text;

    EidolonItem();
    ~EidolonItem();
};

// The flag word of the placement record the host passes with a formula
// manager window; the library keeps its own copy, zero at start-up.
struct FormulaPlacement {
    uint32_t flags = 0;
};
FormulaPlacement& GetFormulaPlacement();
uint32_t TestFlags(uint32_t mask);
