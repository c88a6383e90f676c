// The OLE items of a document's paste frames (kinds 13 and 14), as the
// selection and the edit commands ask for them: an item is found by the
// index a paste-frame record keeps in its i32 at byte 84.
#pragma once

#include <cstdint>

class CDravDoc;

// The OLE object type of a paste frame's item, by the codes the counters
// and menus use.
inline constexpr int kFrameOleOther = '0';
inline constexpr int kFrameOlePicture = '2';
inline constexpr int kFrameOleItemType1Or2 = '4';
inline constexpr int kFrameOleItemType16 = '.';
inline constexpr int kFrameOleChart = '6';
inline constexpr int kFrameOleMovie = '8';
inline constexpr int kFrameOleMarquee = ':';
// Frame kinds no item has, kept through the stored frame codes.
inline constexpr int kFrameOleComma = ',';
inline constexpr int kFrameOleAngle = '<';
inline constexpr int kFrameWithoutItem = -1;

// The type of the item a paste-frame record shows; kFrameWithoutItem
// without an item (and for records that are no paste frames).
int GetFrameOleType(CDravDoc* document, const uint8_t* record);

// Moves the item of a paste frame to the record's first frame rectangle;
// other kinds are left alone. 0 when done.
int UpdateFrameItemPosition(CDravDoc* document, const uint8_t* record);
