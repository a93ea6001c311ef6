#include "TypedObject.h"

#include <atomic>
#include <cstring>

namespace {

constexpr size_t kBlockBytes = 256;
constexpr int kNodesPerChain = 4;

FormulaValueAllocators g_formulaValues{};
std::atomic<TypedAllocHook> g_allocHook{nullptr};
std::atomic<TypedFreeHook> g_freeHook{nullptr};

template <class T>
T* AsPointer(intptr_t argument)
{
    return reinterpret_cast<T*>(argument);
}

}  // namespace

void* AllocTypedObject(intptr_t argument, int kind)
{
    switch (kind) {
    case TypedBytes:
        return argument < 1 ? nullptr : new uint8_t[argument]();
    case TypedBlock256: {
        auto* blocks = AsPointer<std::vector<void*>>(argument);
        if (!blocks)
            return nullptr;
        blocks->push_back(new uint8_t[kBlockBytes]());
        return blocks->back();
    }
    case TypedDateGroup: {
        auto* groups = AsPointer<std::vector<DateGroup*>>(argument);
        if (!groups)
            return nullptr;
        groups->push_back(new DateGroup);
        return groups->back();
    }
    case TypedSeriesExt:
        return g_formulaValues.newSeriesExt ? g_formulaValues.newSeriesExt(AsPointer<const void>(argument)) : nullptr;
    case TypedSeriesArray:
        if (argument < 1 || !g_formulaValues.newSeriesArray)
            return nullptr;
        return g_formulaValues.newSeriesArray(static_cast<int>(argument));
    case TypedEmptyText:
        return new std::string;
    case TypedTextCopy: {
        const char* text = AsPointer<const char>(argument);
        return new std::string(text ? text : "");
    }
    default:
        return nullptr;
    }
}

int FreeTypedObject(void* object, int kind)
{
    if (!object)
        return 0;
    switch (kind) {
    case TypedBytes:
    case TypedBlock256:
        delete[] static_cast<uint8_t*>(object);
        return 1;
    case TypedDateGroup:
        delete static_cast<DateGroup*>(object);
        return 1;
    case TypedSeriesExt:
        if (!g_formulaValues.deleteSeriesExt)
            return 0;
        g_formulaValues.deleteSeriesExt(object);
        return 1;
    case TypedSeriesArray:
        if (!g_formulaValues.deleteSeriesArray)
            return 0;
        g_formulaValues.deleteSeriesArray(object);
        return 1;
    case TypedEmptyText:
    case TypedTextCopy:
        delete static_cast<std::string*>(object);
        return 1;
    default:
        return 0;
    }
}

void InstallFormulaValueAllocators(const FormulaValueAllocators& allocators)
{
    g_formulaValues = allocators;
}

void InstallTypedObjectHooks(TypedAllocHook alloc, TypedFreeHook release)
{
    g_allocHook = alloc;
    g_freeHook = release;
}

TypedAllocHook GetTypedAllocHook()
{
    return g_allocHook;
}

TypedFreeHook GetTypedFreeHook()
{
    return g_freeHook;
}

void DataSourceBuffer::Release()
{
    if (attached) {
        if (TypedFreeHook release = GetTypedFreeHook())
            release(attached, TypedBytes);
        else
            FreeTypedObject(attached, TypedBytes);
        attached = nullptr;
    }
    data.reset();
    size = 0;
}

LinkedItem* LinkedItem::GetNext(int n)
{
    LinkedItem* node = next;
    for (int i = 0; node && i < n; ++i)
        node = node->next;
    return node;
}

LinkedItemArray::~LinkedItemArray()
{
    for (LinkedItem* node : m_heads) {
        while (node) {
            LinkedItem* next = node->next;
            delete node;
            node = next;
        }
    }
}

LinkedItem* LinkedItemArray::AddChain()
{
    auto* head = new LinkedItem;
    LinkedItem* tail = head;
    for (int i = 1; i < kNodesPerChain; ++i) {
        tail->next = new LinkedItem;
        tail = tail->next;
    }
    m_heads.push_back(head);
    return head;
}

LinkedItem* LinkedItemArray::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_heads[index] : nullptr;
}
