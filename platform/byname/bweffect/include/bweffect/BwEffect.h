// The effects library "bweffect.dll": the names and shapes of its entries,
// which callers look up by name, and the background record it takes and
// gives back.
//
// Drawing contexts are device contexts. Bitmaps are bitmap handles of the
// same size as the rectangle they are drawn into. A background object is an
// opaque handle made from a background record; saving it gives the record
// back byte for byte.
#pragma once

#include <cstdint>

#include "win/Gdi.h"
#include "win/WinTypes.h"

namespace bweffect {

using BackgroundObject = void*;

// The transition parameter block: first word, effect code, frame count,
// completion time in milliseconds.
inline constexpr int kParameterWords = 4;
inline constexpr int32_t kParameterBlockBytes = kParameterWords * 4;

// EFF_DrawBitmap (context, rectangle, new bitmap, old bitmap, parameters):
// runs the transition from the old picture to the new one; its last frame is
// the new picture. 1, or 0 for a missing argument.
inline constexpr char kDrawBitmap[] = "EFF_DrawBitmap";
using DrawBitmapEntry = LONG (*)(HDC context, const RECT* rect, HBITMAP newBitmap,
                                 HBITMAP oldBitmap, const LONG* parameters);
// EFF_TypeChange16to32 (old number, 16-byte block, reserved): the parameter
// block of an old effect number (1 to 77, the position of its code in the
// code table); 0 for another number.
inline constexpr char kTypeChange16to32[] = "EFF_TypeChange16to32";
using TypeChange16to32Entry = LONG (*)(LONG oldNumber, LONG* block, LONG reserved);
// EFF_TypeChange32to16 (the four parameter words, out): the old number of
// the block's code into out; 0 when the code has none.
inline constexpr char kTypeChange32to16[] = "EFF_TypeChange32to16";
using TypeChange32to16Entry = LONG (*)(LONG first, LONG code, LONG frames, LONG time, LONG* out);
// EFF_GetEffectType (code, reserved): the family of the code (its high
// byte), -1 for a code outside the table.
inline constexpr char kGetEffectType[] = "EFF_GetEffectType";
using GetEffectTypeEntry = LONG (*)(LONG code, LONG reserved);

// BGS_LoadObject (record): an object of a well-formed background record,
// else null.
inline constexpr char kLoadObject[] = "BGS_LoadObject";
using LoadObjectEntry = BackgroundObject (*)(const BYTE* record);
// BGS_SaveObject (object, buffer, size): the record's length; with a buffer
// of at least that size the record is copied into it. 0 for a null object.
inline constexpr char kSaveObject[] = "BGS_SaveObject";
using SaveObjectEntry = LONG (*)(BackgroundObject object, BYTE* buffer, LONG size);
// The older form: a 4-byte mark "BG16" followed by the record.
inline constexpr char kLoadObject16[] = "BGS_LoadObject16";
using LoadObject16Entry = BackgroundObject (*)(const BYTE* bytes);
inline constexpr char kSaveObject16[] = "BGS_SaveObject16";
using SaveObject16Entry = LONG (*)(BackgroundObject object, BYTE* buffer, LONG size);
inline constexpr char kDeleteObject[] = "BGS_DeleteObject";
using DeleteObjectEntry = LONG (*)(BackgroundObject object);
// BGS_GetType (object): the record kind (1 colour, 2 gradation, 3 bitmap),
// 0 for a null object.
inline constexpr char kGetType[] = "BGS_GetType";
using GetTypeEntry = LONG (*)(BackgroundObject object);
// BGS_Display (object, context): fills the record's drawing rectangle. 1,
// or 0 without object or context or when a bitmap file cannot be read.
inline constexpr char kDisplay[] = "BGS_Display";
using DisplayEntry = LONG (*)(BackgroundObject object, HDC context);

// The background record: integers least significant byte first, a 64-byte
// header, then the data.
namespace record {
inline constexpr uint32_t kLength = 0;
inline constexpr uint32_t kHeaderLength = 4;
inline constexpr uint32_t kKind = 8;
inline constexpr uint32_t kPageRect = 16;
inline constexpr uint32_t kDrawRect = 32;
inline constexpr uint32_t kDataLength = 64;
inline constexpr uint32_t kFirstValue = 68;  // colour, 1, or path length
inline constexpr uint32_t kHeaderBytes = 64;
inline constexpr uint32_t kColourKind = 1;
inline constexpr uint32_t kGradationKind = 2;
inline constexpr uint32_t kBitmapKind = 3;
inline constexpr uint32_t kColourBytes = 80;
inline constexpr uint32_t kGradationBytes = 932;
inline constexpr uint32_t kBitmapFixedBytes = 80;
// Gradation fields.
inline constexpr uint32_t kGradationType = 80;  // 16-bit, type - 1
inline constexpr uint32_t kSlantAngle = 82;     // 16-bit
inline constexpr uint32_t kCenterX = 84;
inline constexpr uint32_t kCenterY = 88;
inline constexpr uint32_t kStopCount = 92;  // 16-bit, transition colours + 2
inline constexpr uint32_t kCenterColor = 104;
inline constexpr uint32_t kCenterPosition = 108;  // 16-bit, 100
inline constexpr uint32_t kBorderColor = 112;
inline constexpr uint32_t kTransitions = 116;
inline constexpr uint32_t kTransitionBytes = 8;
inline constexpr uint32_t kMaxTransitions = 102;
// Bitmap fields.
inline constexpr uint32_t kArrangement = 72;  // 1 tiled, 0 stretched
inline constexpr uint32_t kPath = 80;
}  // namespace record

}  // namespace bweffect
