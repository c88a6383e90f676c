// The stand-in of the effects library "bweffect.dll": its entries by name.
#include "bweffect/BwEffect.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "EffectInternals.h"
#include "win/ByteOrder.h"

namespace bweffect {

namespace {

// Stored least significant byte first, the value lays down 42 47 31 36, the letters in reading
// order.
constexpr uint32_t kOldFormMark = 0x36314742;  // "BG16"
constexpr LONG kOldMarkBytes = 4;
constexpr LONG kDefaultFirstWord = 16;
constexpr LONG kDefaultFrames = 30;
constexpr LONG kDefaultTime = 1000;
// Keeps a code within two bytes, so the family left after the shift fits in one.
constexpr LONG kLargestCode = 0xFFFF;
constexpr int kFamilyShift = 8;

Background* AsBackground(BackgroundObject object) { return static_cast<Background*>(object); }

// The record carries its own length and no buffer size is passed, so the caller must supply as
// many readable bytes as its first word claims. The bytes are copied, and the caller's buffer is
// not needed afterwards.
BackgroundObject MakeBackground(const BYTE* record) {
  if (!record || !IsWellFormedRecord(record)) return nullptr;
  const uint32_t length = win::ReadU32LE(record);
  auto* background = new (std::nothrow) Background;
  if (!background) return nullptr;
  background->record.assign(record, record + length);
  return background;
}

// The bytes of the object's record after a prefix of prefixBytes, copied
// into buffer when it is large enough; the whole length.
LONG CopyOut(const Background& background, BYTE* buffer, LONG size, LONG prefixBytes) {
  // Returned whether or not anything was copied, so a caller can ask with a null buffer, allocate,
  // and call again. A colour record needs 80 bytes, or 84 with the mark; a smaller buffer is left
  // untouched.
  const LONG length = static_cast<LONG>(background.record.size()) + prefixBytes;
  if (buffer && size >= length) {
    if (prefixBytes) win::PutU32LE(buffer, kOldFormMark);
    std::memcpy(buffer + prefixBytes, background.record.data(), background.record.size());
  }
  return length;
}

}  // namespace

}  // namespace bweffect

using namespace bweffect;

extern "C" {

__attribute__((visibility("default"))) LONG EFF_DrawBitmap(HDC context, const RECT* rect,
                                                           HBITMAP newBitmap, HBITMAP oldBitmap,
                                                           const LONG* parameters) {
  // A null old bitmap is accepted because RunTransition then just skips drawing the old picture.
  if (!context || !rect || !newBitmap || !parameters) return 0;
  // Only the second and third parameter words are used; RunTransition clamps the frame count to
  // between 1 and 60.
  RunTransition(context, *rect, newBitmap, oldBitmap, static_cast<uint32_t>(parameters[1]),
                parameters[2]);
  return 1;
}

__attribute__((visibility("default"))) LONG EFF_TypeChange16to32(LONG oldNumber, LONG* block,
                                                                 LONG) {
  if (!block || oldNumber < 0 || oldNumber > kLargestCode) return 0;
  block[0] = kDefaultFirstWord;
  // The number goes in unchanged as the code, so EFF_TypeChange32to16 gives the same number back
  // from this block.
  block[1] = oldNumber;
  block[2] = kDefaultFrames;
  block[3] = kDefaultTime;
  return 1;
}

__attribute__((visibility("default"))) LONG EFF_TypeChange32to16(LONG, LONG code, LONG, LONG,
                                                                 LONG* out) {
  if (!out || code < 0 || code > kLargestCode) return 0;
  *out = code;
  return 1;
}

__attribute__((visibility("default"))) LONG EFF_GetEffectType(LONG code, LONG) {
  if (code < 0 || code > kLargestCode) return -1;
  // Code 0x0502 gives family 5; the low byte dropped here is what RunTransition takes as the
  // direction.
  return code >> kFamilyShift;
}

__attribute__((visibility("default"))) BackgroundObject BGS_LoadObject(const BYTE* record) {
  return MakeBackground(record);
}

__attribute__((visibility("default"))) LONG BGS_SaveObject(BackgroundObject object, BYTE* buffer,
                                                           LONG size) {
  return object ? CopyOut(*AsBackground(object), buffer, size, 0) : 0;
}

__attribute__((visibility("default"))) BackgroundObject BGS_LoadObject16(const BYTE* bytes) {
  // The mark is checked before the record behind it is looked at, so a record without the mark is
  // refused here.
  if (!bytes || win::ReadU32LE(bytes) != kOldFormMark) return nullptr;
  return MakeBackground(bytes + kOldMarkBytes);
}

__attribute__((visibility("default"))) LONG BGS_SaveObject16(BackgroundObject object, BYTE* buffer,
                                                             LONG size) {
  return object ? CopyOut(*AsBackground(object), buffer, size, kOldMarkBytes) : 0;
}

__attribute__((visibility("default"))) LONG BGS_DeleteObject(BackgroundObject object) {
  // Deleting null does nothing, so the answer is 1 for a null object as well. The handle must not
  // be used again.
  delete AsBackground(object);
  return 1;
}

__attribute__((visibility("default"))) LONG BGS_GetType(BackgroundObject object) {
  // Loading admits kinds 1 to 3 only, so 0 is left to mean no object.
  return object ? static_cast<LONG>(
                      win::ReadU32LE(AsBackground(object)->record.data() + record::kKind))
                : 0;
}

__attribute__((visibility("default"))) LONG BGS_Display(BackgroundObject object, HDC context) {
  if (!object || !context) return 0;
  return DisplayBackground(*AsBackground(object), context) ? 1 : 0;
}

}  // extern "C"
