// The composite record (kind 11): its head, the child offset table and the
// children behind it, and the attached data chain (group name, group
// information, macros, special-figure or measure-line parameters).
//
// Every operation that changes a composite works on a copy and writes the
// result back only when it succeeded, so a refused change leaves the
// caller's record byte for byte as it was. The caller's buffer must hold a
// whole composite (kMaxCompositeBytes).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "shared/DocumentErrorCode.h"
#include "shared/FigureKind.h"

namespace figures {

inline constexpr int kCompositeCountAt = 6;
inline constexpr int kCompositeSubtypeAt = 8;
inline constexpr int kCompositeSpareAt = 10;  // -1 in a new composite, else carried
inline constexpr int kCompositeAttachedOffsetAt = 14;
inline constexpr int kCompositeAttachedSizeAt = 16;
inline constexpr int kCompositeAttachedKeysAt = 18;
inline constexpr int kCompositeBoundsAt = 20;  // left, top, right, bottom
inline constexpr int kCompositeWidthAt = 36;
inline constexpr int kCompositeHeightAt = 40;
inline constexpr int kCompositeReferenceXAt = 44;
inline constexpr int kCompositeReferenceYAt = 48;
inline constexpr int kCompositeTableAt = 52;
inline constexpr uint16_t kNewCompositeBytes = 52;

// First word of a child: plane 255, and the generated-part flag for the
// parts a composite's owner builds itself.
inline constexpr uint16_t kChildFirstWord = 0x00FF;
inline constexpr uint16_t kGeneratedChildFirstWord = 0x10FF;
// Kind-word bits 8-9, cleared on every record put into or taken out of a
// composite.
inline constexpr uint16_t kContainerKindBits = 0x0300;

// Subtypes (byte 8).
inline constexpr uint8_t kPlainGroup = 0;
inline constexpr uint8_t kUnitGroup = 3;
inline constexpr uint8_t kMeasureLine = 10;
inline constexpr uint8_t kSpecialFigure = 20;

// Attached data chain: entries {u16 key, u16 entry size with this head,
// data} in ascending key order.
inline constexpr int kFirstAttachedKey = 1;
inline constexpr int kLastAttachedKey = 6;
inline constexpr int kAttachedEntryHeadBytes = 4;
inline constexpr int kGroupNameKey = 1;
inline constexpr int kGroupInfoKey = 2;
inline constexpr int kFigureMacroKey = 3;
inline constexpr int kEditMacroKey = 4;
inline constexpr int kParametersKey = 5;
inline constexpr int kReservedKey = 6;
inline constexpr int kGroupNameBytes = 16;
inline constexpr int kMinMacroTextBytes = 32;
inline constexpr int kMaxParametersBytes = 192;
constexpr uint16_t AttachedKeyBit(int key) { return static_cast<uint16_t>(1u << (key - 1)); }

// A frame child longer than this only stands alone in a composite.
inline constexpr uint32_t kLoneFrameThreshold = 6500;
// The bound of an insertion inside the table (an append may reach 28000).
inline constexpr uint32_t kMaxInsertedCompositeBytes = 27999;

inline constexpr shared::DocumentErrorCode kCompositeTooLargeError = 0x2020B3D;
inline constexpr shared::DocumentErrorCode kNoBufferError = 0x20209BD;

// Writes an empty composite: first word 0x00FF, kind word 0x600B, length 52,
// no children, subtype 0, the i32 at 10 set to -1, bytes 14-51 zero.
void InitCompositeRecord(uint8_t* record);

// The object model's GroupObjectType of a subtype: 0 gives 1, 3 gives 2,
// 10 gives 3, 20 gives 4, any other 1.
int GroupObjectType(uint8_t subtype);
// A composite of subtype 20 whose attached size and attached keys are both
// non-zero: a special figure with parameters.
bool IsSpecialFigureWithParameters(const uint8_t* record);

// Whether a text frame (kind 22) or large image frame (kind 21) is too long
// to share a composite with other children.
bool IsLoneFrame(const uint8_t* record);

// How a child goes in.
struct ChildPlacement {
  bool forced = false;     // lets a composite pass 200 children
  bool generated = false;  // marks the child as a generated part (0x10FF)
};

// Whether child may join the composite: unless forced, fewer than 200
// children; the composite with the child (and its pad byte) and its table
// entry within 28000 bytes, or 27999 for an insertion inside the table; and
// no frame that must stand alone (IsLoneFrame) next to another child.
bool CanTakeCompositeChild(HFDM store, const uint8_t* composite, const uint8_t* child, bool forced,
                           bool insideTable);
// The steps of the child operations on a composite whose attached blocks
// are taken out, without checks of the bounds: a copy of child goes before
// child index (behind the last child for index at the count), with a pad
// byte 0 behind an odd-sized child; with firstWord its first word is
// replaced and its kind-word bits 8-9 cleared, else its head stays as it
// came. Cut takes child index out. Both answer false, the record
// unchanged, for a record they cannot place the child in.
bool SpliceCompositeChild(HFDM store, uint8_t* composite, int index, const uint8_t* child,
                          std::optional<uint16_t> firstWord);
bool CutCompositeChild(HFDM store, uint8_t* composite, int index);
// Puts changed, a new version of child index (of another length), in the
// child's place: the child's room (up to the next child, the attached
// chain or the end) becomes changed's length rounded up to even with a pad
// byte 0, and the bytes behind it, the record length, the later table
// entries and the attached-chain offset (when not 0) move by the
// difference. Nothing changes unless the answer is kDone: kTooLong when
// the record would pass 28000 bytes, kRefused for an index outside the
// children or a child whose room cannot be told.
enum class ChildResize { kDone, kTooLong, kRefused };
ChildResize ResizeCompositeChild(HFDM store, uint8_t* composite, int index, const uint8_t* changed);
// Lets the store recompute the bounds; width and height follow them.
bool RefreshCompositeBounds(HFDM store, uint8_t* composite);

// Appends a copy of child behind the last child: refused (false) unless
// forced at 200 children, when the composite would pass 28000 bytes, or for
// a frame that must stand alone (IsLoneFrame) next to another child. A lone
// frame is held to the 28000-byte bound as well: the length field and every
// record buffer end there, so a longer frame goes into no composite. The
// attached blocks are taken out around the change and written back; the
// store refreshes the bounding rectangle and width and height follow it.
bool AppendCompositeChild(HFDM store, uint8_t* composite, const uint8_t* child,
                          ChildPlacement placement = {});
// Inserts a copy of child before child index (appends when index is at or
// past the count); inside the table the bounds are 27999 bytes and, unless
// forced, 199 children before the insertion.
bool InsertCompositeChild(HFDM store, uint8_t* composite, int index, const uint8_t* child,
                          ChildPlacement placement = {});
// Removes child index (the table and the data behind it close up); false
// for an index outside the children.
bool RemoveCompositeChild(HFDM store, uint8_t* composite, int index);

// Copies child index out of a composite into out (which must hold it):
// kind-word bits 8-9 cleared, and from the composite's first word the
// display flags 0x0100, 0x0200 and 0x0C00; with takePlane also its plane
// byte and its store mark (0x4000). Returns the bytes copied, 0 for an index
// outside the children.
uint32_t ExtractCompositeChild(HFDM store, const uint8_t* composite, int index, uint8_t* out,
                               bool takePlane = true);
// The children of a composite as copies made by ExtractCompositeChild,
// generated parts (0x1000) left out: a group broken up.
std::vector<std::vector<uint8_t>> BreakUpComposite(HFDM store, const uint8_t* composite,
                                                   bool takePlane);
// A composite without attached blocks and with exactly one child becomes
// that child, which takes the composite's plane byte, its display flags
// 0x0100, 0x0200, 0x1000, 0x2000 and 0x4000 and its kind-word bits 8-15.
// False (nothing changed) in any other case.
bool UnwrapSingleChild(HFDM store, uint8_t* record);
// A measure line (subtype 10) loses its attached chain and its generated
// parts and becomes a plain group (subtype 0); its bounds are refreshed.
// Other subtypes are left as they are (false).
bool MeasureLineToPlainGroup(HFDM store, uint8_t* record);

// Writes the attached block of a key by the rules of its content, or
// removes it for empty data: key 1 (group name) is zero-filled to 16 bytes
// and refused when longer; key 2 (group information) gets a zero byte to
// an even length; keys 3 and 4 (macro texts) are zero-filled to at least 32
// bytes; key 5 (parameters) is refused past 192 bytes; key 6 is written as
// it is. False (nothing changed) for a refused block, a key outside 1-6, a
// record that is no composite or one that would pass 28000 bytes.
bool SetAttachedBlock(HFDM store, uint8_t* composite, int key, std::span<const uint8_t> data);
// The object model's GroupInfoSize: the length of the key-2 data + 4, 0
// without the block.
int GroupInfoSize(HFDM store, const uint8_t* composite);

// Copies the source's attached blocks whose key bits are in keyMask into the
// target composite. Raises kCompositeTooLargeError when the target would
// pass 28000 bytes and kNoBufferError when no working buffer can be had; a
// block the store cannot read from the source or write into the target
// raises the store's own error. The target changes only when every block
// went through.
void CopyAttachedBlocks(HFDM store, uint8_t* target, const uint8_t* source, uint16_t keyMask);

}  // namespace figures

// The attached-chain entry (its 4-byte head) of a composite for key 1-6:
// null unless the record is a composite with an attached offset, an
// attached size and the key's bit set; otherwise the first entry whose key
// is at least the asked key (the caller compares the key). The walk stays
// inside the attached size and stops at an entry shorter than its head.
const uint8_t* FindAttachedBlock(const uint8_t* record, int key);
uint8_t* FindAttachedBlock(uint8_t* record, int key);
// Child i of a composite (no bound check: 0 <= i < child count).
const uint8_t* CompositeChildAt(const uint8_t* composite, int i);
uint8_t* CompositeChildAt(uint8_t* composite, int i);

// Walks a path of three indices into nested fills and composites. Index 0
// names the top-level figure and is not used; steps 1 and 2 enter an
// outline of a fill or a child of a composite other than a measure line.
// Returns the offset of the record reached from the start of record and
// sets *out to it; the walk also ends at the first record that is no
// container. A step of -1, or an index outside the container's outlines or
// children, ends the walk with -1 (low 16 bits 0xFFFF) and *out untouched.
int32_t ResolveChildPath(const uint8_t* record, const int path[3], const uint8_t** out);

// The line ends an arrow composite (sub-kind 3 whose first child is a line)
// carries heads at: bit 0 its second point, bit 1 its first, so 0 to 3;
// -1 for any other record. A further child is a head at an end when its
// tip lies on that end point:
// point 1 of a three-point polyline (an open head), point 0 of a five-point
// one (a closed head), the same through the one outline of a fill, and the
// centre of a fill's ellipse (a dot).
int ArrowCompositeSide(const uint8_t* record);
