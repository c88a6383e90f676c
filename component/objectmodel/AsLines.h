// CAsLines: the document's collection of assist lines (the records of the
// assist-line table) as macros see it (7 members by name in 10 entries):
// it counts, finds, adds and deletes the document's named construction
// grids. Each document makes its own on the first request; when the
// document goes, the collection lets go of it and the assist-line objects
// and enumerators it handed out raise 0x20209B9 from then on.
//
// The 112-byte record, as the members read and write it (little-endian):
// name (17 UTF-16 units and a NUL) at 0; X and Y lines present at 36, 38;
// colours at 40, 44; 0-based line styles at 48, 50; region valid at 52;
// region left, top, right, bottom at 56-68 (internal coordinates + 16384);
// angles in degrees at 72, 74; intervals (internal lengths) at 76, 80;
// division counts at 84, 88; mode (0 interval, 1 divide) at 92; the
// document's axis reversal at 94, 96; visible at 98; zeros from 100.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "shared/ScriptValue.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

inline constexpr IID IID_IAsLines = com::MakeGuid("305988E0-3B37-11CF-AD20-0020AF9AAFFE");

namespace assistlinerecord {
inline constexpr size_t kBytes = 112;
inline constexpr size_t kNameAt = 0;
// The name field: 17 characters and the NUL.
inline constexpr size_t kNameUnits = 18;
inline constexpr size_t kXPresentAt = 36;
inline constexpr size_t kYPresentAt = 38;
inline constexpr size_t kXColorAt = 40;
inline constexpr size_t kYColorAt = 44;
inline constexpr size_t kXStyleAt = 48;
inline constexpr size_t kYStyleAt = 50;
inline constexpr size_t kRegionValidAt = 52;
inline constexpr size_t kLeftAt = 56;
inline constexpr size_t kTopAt = 60;
inline constexpr size_t kRightAt = 64;
inline constexpr size_t kBottomAt = 68;
inline constexpr size_t kXAngleAt = 72;
inline constexpr size_t kYAngleAt = 74;
inline constexpr size_t kXIntervalAt = 76;
inline constexpr size_t kYIntervalAt = 80;
inline constexpr size_t kXDivideAt = 84;
inline constexpr size_t kYDivideAt = 88;
inline constexpr size_t kModeAt = 92;
inline constexpr size_t kVisibleAt = 98;
// Region coordinates are stored page-relative: internal + 16384.
inline constexpr int32_t kRegionBias = 16384;
// Mode field values.
inline constexpr uint16_t kIntervalMode = 0;
inline constexpr uint16_t kDivideMode = 1;

using Record = std::array<uint8_t, kBytes>;

std::u16string NameOf(const Record& record);
// Writes the name, cut to 17 characters, over a cleared name field.
void PutName(Record& record, std::u16string_view name);
}  // namespace assistlinerecord

class CAsLines : public CCmdTarget {
  DECLARE_DYNCREATE(CAsLines)

 public:
  CAsLines();
  ~CAsLines() override;

  CDravDoc* m_pDocument = nullptr;

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CAsLines* CreateAsLinesObject(CDravDoc* document);
