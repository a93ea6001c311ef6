/*
 * Fills CPublicData's shared pointer array once, in a fixed order: three newly made expression
 * maps, the function EditBottomIndicatorList, two data members, the image list and then the
 * caller's pointers. Entries are known by position, so the pushes must not be reordered. The data
 * addresses belong to the CPublicData object, which has to outlive their use.
 */
#include "SharedObjects.h"

#include "BottomIndicators.h"
#include "PublicData.h"

#include <ExpressionMap.h>

#include <kxplat/MessageBox.h>

namespace sharedobjects {

constexpr int kImageWidth = 16;
constexpr COLORREF kImageMaskColour = RGB(0, 128, 128);

void AddMap(CPublicData& data, std::unique_ptr<CExpressionMap>& member)
{
    member = std::make_unique<CExpressionMap>();
    data.m_sharedObjects.push_back(member.get());
}

}  // namespace sharedobjects

int InitSharedObjectArray(CPublicData& data, std::initializer_list<void*> extra)
{
    std::vector<void*>& shared = data.m_sharedObjects;
    if (!shared.empty())
        return int(shared.size());
    sharedobjects::AddMap(data, data.m_pFormulaMap);
    sharedobjects::AddMap(data, data.m_pNamedValueMap);
    sharedobjects::AddMap(data, data.m_pFunctionMap);
    // The function's address is stored as void*, so it has to be cast back to its exact function
    // type before a call.
    shared.push_back(reinterpret_cast<void*>(&EditBottomIndicatorList));
    shared.push_back(&data.m_dataSource);
    shared.push_back(&data.m_indicatorLineColors);

    data.m_pImageList = std::make_unique<CImageList>();
    if (!data.m_pImageList->Create(kSharedImageListBitmap, sharedobjects::kImageWidth, 0, sharedobjects::kImageMaskColour))
        AfxMessageBox("图片装入不成功,和图片相关的显示将无法进行!", MB_OK);
    shared.push_back(data.m_pImageList.get());

    for (void* object : extra) {
        if (!object)
            break;
        shared.push_back(object);
    }
    return int(shared.size());
}
