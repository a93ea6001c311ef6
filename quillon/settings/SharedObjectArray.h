// The shared object array the program hands to the formula library (through
// "Compile Data" request 0). Its positions are the contract between the two
// deliverables, one enum for both (FormixExports.h): 0-2 the formula,
// named-value and function maps, 3 the bottom-indicator notice, 4 the
// calculation data source, 5 the indicator-line colours, 6 the image list,
// then the caller's pointers.
#pragma once

#include <FormixExports.h>

#include <initializer_list>

class CPublicData;
struct KxPictureResource;

// The program's own names of the positions the library names by use.
constexpr size_t kSharedDataSource = kSharedDataObject1;
constexpr size_t kSharedIndicatorLineColors = kSharedDataObject2;
constexpr size_t kSharedImageList = kSharedTreeImages;
constexpr size_t kSharedCallerObjects = kSharedFieldGroups;

constexpr unsigned kSharedImageListBitmap = 28601;
// Images of the strip that the lists and the chart panes' title strips use;
// positions no one draws stay empty.
enum SharedImage : int {
    kStockImage = 0,
    kBlockImage = 9,
    kPaneImage = 12,       // a pane's title button 32
    kPaneCloseImage = 49,  // a pane's close button
    kInformationImage = 56,  // a bar's information-mine sign
    kPaneSpareImage = 70,  // the title button that does nothing
    kSharedImageCount = 71,
};
// The strip of 16-pixel images, drawn; the program's resource table holds it.
KxPictureResource SharedImageStripResource();

// Fills the array once (the caller's pointers up to the first null); later
// calls change nothing. Returns the array's size.
int InitSharedObjectArray(CPublicData& data, std::initializer_list<void*> extra = {});
