// The OLE items of a document's paste frames (kinds 13 and 14), as the
// selection and the edit commands ask for them: an item is found by the
// index a paste-frame record keeps in its i32 at byte 84.
#pragma once

#include <cstdint>

#include "figures/FrameItem.h"

class CDravDoc;

// The type of the item a paste-frame record shows; kFrameWithoutItem
// without an item (and for records that are no paste frames).
int GetFrameOleType(CDravDoc* document, const uint8_t* record);

// Moves the item of a paste frame to the record's first frame rectangle;
// other kinds are left alone. 0 when done.
int UpdateFrameItemPosition(CDravDoc* document, const uint8_t* record);
