#include "FrameOleItems.h"

int GetFrameOleType(CDravDoc*, const uint8_t*) { return kFrameWithoutItem; }

int UpdateFrameItemPosition(CDravDoc*, const uint8_t*) { return 0; }
