// The formula library's seven exports as its host binds them, and the
// records and callbacks the two exchange: the shared object array that
// answers "Compile Data" code 0, its notification callback and the relay
// record of "QUOR WINDOW DATA EXCHANGE".
#pragma once

#include "ExchangeRecords.h"

#include <TypedObject.h>
#include <kxplat/Types.h>

#include <cstdint>
#include <vector>

class CExpression;
class CSkinScheme;
class CValue;

// Names are GBK; a null show pointer leaves the manager hidden.
using FormixOpenCompileFn = LRESULT (*)(HWND host, int** show, int mode);
using FormixCloseCompileFn = int (*)(int unused);
using FormixOpenExpressFn = LRESULT (*)(int command, ExpressRequest* request);
using FormixFindExpressionFn = CExpression* (*)(const char* name);
using FormixShowExpressionFn = CExpression* (*)(const char* name);
using FormixOnMessageFn = int (*)(UINT message, WPARAM wParam, LPARAM lParam);
using FormixSetControlColorFn = void (*)(int mode, const CSkinScheme* scheme);

inline constexpr char kFormixOpenCompile[] = "QuorOpenCompile";
inline constexpr char kFormixCloseCompile[] = "QuorCloseCompile";
inline constexpr char kFormixOpenExpress[] = "QuorOpenExpress";
inline constexpr char kFormixFindExpression[] = "KxFindExpression";
inline constexpr char kFormixShowExpression[] = "KxShowExpression";
inline constexpr char kFormixOnMessage[] = "QuorOnMessage";
inline constexpr char kFormixSetControlColor[] = "SetControlColor";

// Entry 3 of the shared object array: called as (map entry, flag, formula,
// code); 43 a formula is or became a common indicator (or an import replaced
// it), 45 it no longer is, 100 (null entry) an import of formula files starts.
using HostNotifyFn = int (*)(CValue* entry, int flag, CExpression* formula, int code);

// The host's shared object array: the answer to "Compile Data" code 0 is its
// address. The host owns the array and everything in it.
using SharedObjectArray = std::vector<void*>;

enum SharedObjectSlot : size_t {
    kSharedFormulaMap = 0,     // CExpressionMap*
    kSharedNamedValueMap = 1,  // CExpressionMap*
    kSharedFunctionMap = 2,    // CExpressionMap*
    kSharedNotify = 3,         // HostNotifyFn
    kSharedDataObject1 = 4,    // host data objects of the built-in functions
    kSharedDataObject2 = 5,
    kSharedTreeImages = 6,     // CImageList* of the formula-tree icons
    kSharedFieldGroups = 7,    // map of named field groups
    kSharedAlloc = 8,          // TypedAllocHook
    kSharedFree = 9,           // TypedFreeHook
    kSharedNameMap = 10,       // address of the host's pointer to the data-name map
    kSharedObjectCount = 11,
};

#pragma pack(push, 1)
// lParam of "QUOR WINDOW DATA EXCHANGE"; the library writes the target.
struct WindowExchangeRecord {
    uint32_t target;
    uint32_t message;
    int32_t wParam;
    int32_t lParam;
};
#pragma pack(pop)
static_assert(sizeof(WindowExchangeRecord) == 16);
