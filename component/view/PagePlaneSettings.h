// The page object a document keeps for each page slot: which plane new
// figures go to, which planes are shown and selectable, which background
// pages show behind the page, which of the document's assist lines the
// page shows, its scale guides and, in older documents, a page name.
// Panes take the plane state over when they show the page; while the
// document's per-page plane switch is on, the setters also update every
// pane that currently shows the page.
//
// The object's persistent form is the `Page` stream record: 20 bytes in
// the current layout (56 in version 2, 52 in versions 0 and 1, which also
// carry an 18-unit name), all big-endian, followed by one 8-byte entry per
// scale guide; the older document formats kept only an 8-byte
// little-endian plane record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bwvda/VdaContainer.h"

class CDravDoc;

struct PagePlaneSettings;

// One ruler guide line of a page: orientation 1 a horizontal line at a y
// position, 2 a vertical line at an x position (document units).
struct ScaleGuide {
  static constexpr uint16_t kHorizontal = 1;
  static constexpr uint16_t kVertical = 2;

  CDravDoc* document = nullptr;
  PagePlaneSettings* page = nullptr;
  uint16_t orientation = kHorizontal;
  int32_t position = 0;
};

struct PagePlaneSettings {
  static constexpr uint16_t kAllPlanes = 0xFFFF;
  static constexpr uint16_t kSelectablePlanes = 0x3FFF;  // planes A to N
  static constexpr uint16_t kAllBackPages = 255;
  static constexpr int32_t kInitialPercent = 100;
  static constexpr int32_t kInitialInterval = 10;
  static constexpr uint32_t kMaxAssistLines = 32;
  // Record sizes of the `Page` stream by file version.
  static constexpr uint32_t kRecordBytes = 20;
  static constexpr uint32_t kVersion2RecordBytes = 56;
  static constexpr uint32_t kOldRecordBytes = 52;
  static constexpr uint32_t kNameUnits = 18;
  static constexpr uint32_t kScaleGuideBytes = 8;
  static constexpr uint32_t kOldPlanesBytes = 8;
  // Bits 14 and 15 of a view word: background pages and view marks shown.
  static constexpr uint16_t kOldViewWordBits = 0xC000;

  // Null until the document adopts the object.
  CDravDoc* document = nullptr;
  uint16_t inputPlanes = 1;
  uint16_t viewPlanes = kAllPlanes;
  uint16_t selectPlanes = kSelectablePlanes;
  uint16_t backPages = kAllBackPages;
  // Values of the page's animated pictures; kept with the object only.
  int32_t percentX = kInitialPercent;
  int32_t percentY = kInitialPercent;
  void* firstPicture = nullptr;
  void* lastPicture = nullptr;
  int32_t interval = kInitialInterval;
  int32_t pictureCount = 0;
  void* pictures = nullptr;
  // The animated-picture values macros read and write per page (width,
  // height, position and delay of the page in an animated GIF); kept with
  // the object only.
  int32_t animationWidth = 0;
  int32_t animationHeight = 0;
  int32_t animationX = 0;
  int32_t animationY = 0;
  int32_t animationDelay = 0;
  // Stored and written back unchanged.
  int16_t flagWord = 0;
  std::optional<std::u16string> name;
  // Bit i: assist line i of the document's table is shown on the page.
  uint32_t assistLineMask = 0;
  std::vector<ScaleGuide> scaleGuides;

  // Each setter does nothing for the stored value; otherwise it stores the
  // value and, while the document keeps plane settings per page, has the
  // document update the panes showing the page.
  void SetInputPlane(uint16_t mask);
  void SetViewPlanes(uint16_t mask);
  void SetSelectPlanes(uint16_t mask);
  void SetBackPages(uint16_t pages);

  // Whether assist line i is shown; an index of 32 or more never is.
  bool IsAssistLineShown(uint32_t index) const {
    return index < kMaxAssistLines && (assistLineMask >> index & 1) != 0;
  }

  // Bytes written (20 + 8 per guide), 0 when a write falls short.
  uint32_t WriteRecord(VdaHandle stream) const;
  // Reads the layout of the file version being read (below 2: 52 bytes,
  // 2: 56, later: 20) and appends the guides that follow; the record size
  // plus 8 per guide. 0, with every setting left as it was, when the record
  // or a guide is cut short or the guide count is below zero. An empty name
  // in an older record keeps the name the page has.
  uint32_t ReadRecord(VdaHandle stream, int fileVersion);
  // The 8-byte little-endian plane record of the older formats; reading
  // gives 8 (0 when cut short), writing sets view bits 14 and 15.
  uint32_t ReadOldPlanes(VdaHandle stream);
  uint32_t WriteOldPlanes(VdaHandle stream) const;

  // Stores a copy of the units (without the terminator); 1.
  int SetName(std::u16string_view text);
  // The stored name, null when there is none.
  const std::u16string* GetName() const { return name ? &*name : nullptr; }

  // Clears the bits at and above the document's assist-line count and
  // stores the mask when it differs, redrawing every pane; 1 when stored.
  int SetAssistLineGroupMask(uint32_t mask);
  // Shows assist line n (0-based); 0 without a document, for n outside
  // the document's lines or when it is shown already.
  int AddAssistLineGroup(int n, int redraw);
  // Hides assist line n; 0 under the same checks or when it is hidden.
  int RemoveAssistLineGroup(int n);
  // Assist line n of the document was deleted: bit n goes and the higher
  // bits move down by one.
  int RemoveAssistLineSlot(int n);
  bool IsAssistLineInGroup(int n) const;

 private:
  uint32_t AssistLineCount() const;
  void ReportChange(int what, uint16_t value);
};
