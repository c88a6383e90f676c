// CViewObjs: the document's collection of view objects (named, stored views
// of a page: a region, the zoom and the pane's plane and background-page
// settings) as macros see it (7 members by name in 10 entries): it counts,
// finds, adds and marks them. Each document makes its own on the first
// request; when the document goes, the collection lets go of it and the
// view objects and enumerators it handed out raise 0x20209B9 from then on.
//
// The 96-byte record, as the members read and write it (little-endian):
// the pane's visible area as a document rectangle at 0; the region given
// as an input region at 16; zoom (tenths of a percent) at 32; page slot at
// 34; the pane's input, view and select plane masks and shown background
// pages at 36-42; the input-region flag at 44; the recall flags for region,
// planes and background pages at 46, 48, 50; the name (21 UTF-16 units and
// a NUL) at 52.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

inline constexpr IID IID_IViewObjs = com::MakeGuid("205228F7-F42D-11D3-BBF9-00E0290F0CA4");

namespace viewobjectrecord {
inline constexpr size_t kBytes = 96;
inline constexpr size_t kVisibleAreaAt = 0;
inline constexpr size_t kRegionAt = 16;
inline constexpr size_t kZoomAt = 32;
inline constexpr size_t kPageAt = 34;
inline constexpr size_t kInputPlanesAt = 36;
inline constexpr size_t kViewPlanesAt = 38;
inline constexpr size_t kSelectPlanesAt = 40;
inline constexpr size_t kBackPagesAt = 42;
inline constexpr size_t kInputRegionAt = 44;
inline constexpr size_t kRecallRegionAt = 46;
inline constexpr size_t kRecallPlaneAt = 48;
inline constexpr size_t kRecallBackPageAt = 50;
inline constexpr size_t kNameAt = 52;
// The name field: 21 characters and the NUL.
inline constexpr size_t kNameUnits = 22;

using Record = std::array<uint8_t, kBytes>;

std::u16string NameOf(const Record& record);
// Writes the name, cut to 21 characters, over a cleared name field.
void PutName(Record& record, std::u16string_view name);
}  // namespace viewobjectrecord

class CViewObjs : public CCmdTarget {
  DECLARE_DYNCREATE(CViewObjs)

 public:
  CViewObjs();
  ~CViewObjs() override;

  CDravDoc* m_pDocument = nullptr;

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CViewObjs* CreateViewObjsObject(CDravDoc* document);
