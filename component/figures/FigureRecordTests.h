// Tests on figure records shared by the edit commands, the selection and the
// object model.
#pragma once

#include <cstdint>
#include <string_view>

#include "bwfdm/FdmTypes.h"

namespace figures {

inline constexpr std::string_view kGuidePostTag = "##GuidePost##";
inline constexpr int kGuidePostKey = 2;
inline constexpr int kFigureTypeKey = 5;
inline constexpr int kFigureTypeReadBytes = 192;
inline constexpr int kGuidePostReadBytes = 28000;
inline constexpr int kSpecialFigureType56 = 56;

// Kinds 4, 6, 8, 9 and 10; a composite of sub-kind 10 or 3, or of figure
// type 27, 56, 57 or 58, when any child may have one; other composites too.
bool MayHaveInterior(HFDM store, const uint8_t* record);
// For a composite of sub-kind 20 whose attached keys hold key 5, the first
// 16-bit value of that block (a 192-byte read); else 0.
int GetCompositeFigureType(HFDM store, const uint8_t* record);
// A composite of sub-kind 10 whose block of key 2, cut at its first NUL, is
// exactly "##GuidePost##".
bool IsGuidePostFigure(HFDM store, const uint8_t* record);
bool IsSpecialFigure56(HFDM store, const uint8_t* record);
// Kinds above 9 pass (fills and composites when every outline or child
// passes); a simpler record when it carries a user line style (style bit 7)
// and its last 6 bytes are the solid style 1, 0, 0, 0, 0, 0.
bool HasDefaultEndBlock(const uint8_t* record);
bool IsSimpleFigure(const uint8_t* record);
bool IsFillFigure(const uint8_t* record);
bool IsTextFrameFigure(const uint8_t* record);
// A text frame whose 16-bit field at 32 is negative.
bool IsSimpleTextFrameFigure(const uint8_t* record);
// A text frame whose 16-bit field at 34 is 1.
bool IsEmptyTextFrame(const uint8_t* record);
// The store's bounding box has zero width or height (true when the store
// refuses the record).
bool IsDegenerateFigure(HFDM store, const uint8_t* record);

}  // namespace figures
