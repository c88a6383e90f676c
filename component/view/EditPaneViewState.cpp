// The pane's view-state records (see EditPaneViewState.h for the forms).
// Every reader takes a record apart completely before it changes the pane,
// so that a short or damaged element leaves the pane as it was, and holds
// the page slots it reads to the document's slots.
#include "view/EditPaneViewState.h"

#include <algorithm>
#include <cstring>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "files/RecordBuffer.h"
#include "bwvda/VdaData.h"
#include "shared/ByteOrder.h"

namespace {

constexpr int32_t kViewStateUnplaced = -16384;
// The slot offset the older forms count their pages from.
constexpr int kOldFormSlotBase = 8;
// Values the writers put where the save kind keeps no pages.
constexpr int16_t kViewStateNoPage = 9;
constexpr int16_t kViewStateNoBackPage = 1;
constexpr uint16_t kViewStateAllBackPages = 255;
constexpr uint8_t kViewStateWholePaperZoom = 4;
// Zoom in the older forms: 1/1024 units, rounded to multiples of 64.
constexpr int kOldZoomUnits = 1024;
// A pane zoom of 1000 equals 1024 units of the older forms.
constexpr int kViewStateZoomBase = 1000;
constexpr int kOldZoomStep = 64;
// Background codes of the older forms.
constexpr uint16_t kOldBackgroundBlack = 0;
constexpr uint16_t kOldBackgroundWhite = 7;
constexpr uint16_t kOldBackgroundOther = 10;
constexpr int16_t kViewStateOwnColour = 1;
constexpr int16_t kViewStateDocumentColour = 3;
constexpr COLORREF kViewStateWhite = 0xFFFFFF;
// The planes of the older forms' view masks that are always on (the
// background pages and the view objects).
constexpr uint16_t kOldViewPlanesAlwaysOn = 0xC000;
// Grid patterns: 1 lines, 2 crosses, 3 dots.
constexpr int16_t kGridLines = 1;
constexpr int16_t kGridCrosses = 2;
constexpr int16_t kGridDots = 3;
constexpr int kViewStateInchUnit = 1;
constexpr int16_t kInchSnapDivide = 2;
constexpr int32_t kInchGridInterval = 50;
// The length of the default records' grid interval, in user units.
constexpr double kDefaultGridUserLength = 10.0;

// The older forms' grid pattern code of a pattern, and back.
uint8_t OldGridCode(int16_t pattern) {
  // The codes are not the pattern numbers: lines are pattern 1 and code 3, dots are pattern 3 and
  // code 1. An unknown pattern is written as lines.
  if (pattern == kGridCrosses) return 2;
  return pattern == kGridDots ? 1 : 3;
}
int16_t GridPatternOfOldCode(uint8_t code) {
  if (code == 1) return kGridDots;
  // A code other than 1 or 2 reads as lines, so damaged bytes still give a valid pattern.
  return code == 2 ? kGridCrosses : kGridLines;
}

// The older forms can name black and white alone. Another own colour is written as 10, which the
// reader takes as the document's colour, so it does not survive a save in this form.
uint16_t OldBackgroundCode(const PaneDisplayState& s) {
  if (s.useBackColour != kViewStateOwnColour) return kOldBackgroundOther;
  if (s.backColour == kViewStateWhite) return kOldBackgroundWhite;
  return s.backColour == 0 ? kOldBackgroundBlack : kOldBackgroundOther;
}

int16_t OldZoom(int16_t zoom) {
  // Half the divisor is added before each division, so both steps round to the nearest. A zoom of
  // 1100 gives 1126 units and then 1152, the nearest multiple of 64.
  const int units = (zoom * kOldZoomUnits + kViewStateZoomBase / 2) / kViewStateZoomBase;
  return static_cast<int16_t>((units + kOldZoomStep / 2) / kOldZoomStep * kOldZoomStep);
}
// This division cuts off and is no exact inverse of OldZoom: 1100 was stored as 1152 and comes
// back as 1125. A value of 1 gives 0, which HeldZoom has to lift.
int ZoomOfOld(uint16_t value) { return value * kViewStateZoomBase / kOldZoomUnits; }

// A page mask of 0 would show no background page, so it is read as all of them.
uint16_t BackPagesOrAll(uint16_t pages) { return pages == 0 ? kViewStateAllBackPages : pages; }

RECT Unpositioned(RECT rect, bool drop) {
  // The corner alone is replaced. Right and bottom keep their values, so the width and height of
  // such a rectangle mean nothing.
  if (drop) rect.left = rect.top = kViewStateUnplaced;
  return rect;
}

// The order left, top, right, bottom is part of the format and must match BigEndianRecord::Rect.
void PutRect(CRecordBuffer& buffer, const RECT& r) {
  for (LONG v : {r.left, r.top, r.right, r.bottom}) buffer.PutI32(v);
}

// A reader over the current record's bytes, most significant byte first.
class BigEndianRecord {
 public:
  // The record is held by reference, so the buffer must outlive the reader. Each read moves the
  // buffer on, which makes the order of the calls the layout of the record.
  explicit BigEndianRecord(CRecordBuffer& buffer) : buffer_(buffer) {}
  int16_t I16() { return static_cast<int16_t>(buffer_.GetU16()); }
  uint16_t U16() { return buffer_.GetU16(); }
  int32_t I32() { return buffer_.GetI32(); }
  RECT Rect() {
    RECT r{};
    // Each side is read in a statement of its own, which fixes the order in which the bytes are
    // used up.
    r.left = I32();
    r.top = I32();
    r.right = I32();
    r.bottom = I32();
    return r;
  }

 private:
  CRecordBuffer& buffer_;
};

}  // namespace

RECT CEditPane::GetClientViewRect() const {
  // Before the window exists the rectangle kept from a record stands in, so a pane that was loaded
  // but not yet created writes back what it read.
  if (!m_hWnd) return clientView_;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  return client;
}

// A zoom from a file, held to what the pane can show: a zoom of 0 (an
// older record's 1/1024 units below 2 give it) would divide by zero in
// every conversion.
int16_t CEditPane::HeldZoom(int zoom) const {
  // A layout pane may have any positive zoom that fits 16 bits. Other panes are held to the range
  // that ZoomAtPoint allows.
  if (IsLayoutPane()) return static_cast<int16_t>(std::clamp(zoom, 1, int{INT16_MAX}));
  return static_cast<int16_t>(std::clamp(zoom, int{kMinZoom}, int{kMaxZoom}));
}

int16_t CEditPane::CheckedSlot(int slot) const {
  const CDravDoc* document = GetDocument();
  // Slot 0 is not accepted either. With 12 slots, 1 to 11 pass, while -3, 0 and 12 become the
  // document's first page.
  if (slot < 1 || slot >= document->GetPageSlotCount())
    return static_cast<int16_t>(document->GetFirstPageIndex());
  return static_cast<int16_t>(slot);
}

// Writes 200 bytes, most significant byte first, in the very order in which ReadViewState takes
// them. The first 120 bytes are the short form, so a field added or moved here must change there
// too, and the short part must keep its length.
uint32_t CEditPane::WriteViewState(const ViewStateSaveOptions& options, VdaHandle element) {
  const PaneDisplayState& s = state_;
  const bool documentKind = options.saveKind == ViewStateSaveOptions::kSaveKindDocument;
  const bool layout = IsLayoutPane();
  CRecordBuffer buffer;
  buffer.Reserve(CRecordBuffer::kDocumentCapacity);
  PutRect(buffer,
          RECT{scrollExtent_.left, scrollExtent_.top, scrollExtent_.right, scrollExtent_.bottom});
  // Page numbers mean something only together with their document. Other save kinds get fixed
  // values, so the record keeps its length.
  buffer.PutU16(static_cast<uint16_t>(documentKind ? s.lastNormalPage : kViewStateNoPage));
  buffer.PutU16(static_cast<uint16_t>(documentKind ? s.lastBackPage : kViewStateNoBackPage));
  buffer.PutU16(backEditMode_);
  buffer.PutU16(static_cast<uint16_t>(backPageOverlap_));
  if (options.WritesNormalPlanes()) {
    for (uint16_t v : {s.inputPlaneNormal, s.viewPlanesNormal, s.selectPlanesNormal})
      buffer.PutU16(v);
  } else {
    // When the normal planes are not wanted, the background planes fill their place. They then
    // stand in the record twice, and the fields after them keep their offsets.
    for (uint16_t v : {s.inputPlaneBack, s.viewPlanesBack, s.selectPlanesBack}) buffer.PutU16(v);
  }
  for (uint16_t v : {s.inputPlaneBack, s.viewPlanesBack, s.selectPlanesBack}) buffer.PutU16(v);
  buffer.PutU16(s.backPagesShown);
  buffer.PutU16(static_cast<uint16_t>(backPageOverlapPage_));
  buffer.PutI32(s.deskTop);
  buffer.PutI32(s.background);
  // This zero and the ones further down are fillers. The reader steps over them, so leaving one
  // out would shift all that follows.
  buffer.PutI32(0);
  // The code and the zero byte after it are read back as one word, whose high byte is the code: 4
  // is stored as 04 00, read as 0x0400 and shifted down to 4.
  buffer.PutU8(s.specialZoom);
  buffer.PutU8(0);
  buffer.PutU16(0);
  buffer.PutU16(static_cast<uint16_t>(s.zoom));
  buffer.PutU16(static_cast<uint16_t>(documentKind ? s.currentPage : kViewStateNoPage));
  buffer.PutU32(s.backColour);
  buffer.PutU16(static_cast<uint16_t>(s.useBackColour));
  buffer.PutU16(0);
  // A layout pane records its rulers, and below its scroll bars, as on, whatever it shows. On
  // reading, a layout pane turns both off again.
  buffer.PutI32(layout ? 1 : s.rulers);
  buffer.PutI32(s.grid);
  buffer.PutU16(static_cast<uint16_t>(s.gridPattern));
  buffer.PutU16(0);
  buffer.PutI32(s.gridOrigin.x);
  buffer.PutI32(s.gridOrigin.y);
  buffer.PutI32(s.gridInterval.cx);
  buffer.PutI32(s.gridInterval.cy);
  buffer.PutU32(s.gridColour);
  buffer.PutI32(s.snapMode);
  buffer.PutU16(static_cast<uint16_t>(s.snapDivide[0]));
  buffer.PutU16(static_cast<uint16_t>(s.snapDivide[1]));
  buffer.PutI32(layout ? 1 : s.scrollBars);
  buffer.PutI32(s.scaleGuideBorderSecond);
  buffer.PutI32(s.scaleGuideBorderFirst);
  // Both rectangles lose their corner together, so a saved state without a position tells neither
  // where the window was nor what it showed.
  PutRect(buffer, Unpositioned(GetClientViewRect(), options.DropsPosition()));
  PutRect(buffer, Unpositioned(s.visible, options.DropsPosition()));
  buffer.PutU16(static_cast<uint16_t>(s.lastUserZoom));
  buffer.PutU16(0);
  buffer.PutI32(s.marginArea);
  buffer.PutU32(s.gridDivideColour);
  buffer.PutI32(s.gridAutoColour);
  buffer.PutI32(s.splitBesideVertical);
  buffer.PutI32(s.splitBesideHorizontal);
  buffer.PutI32(s.assistLines);
  buffer.PutI32(s.snapAssistLine);
  buffer.PutI32(s.scaleGuides);
  buffer.PutI32(s.snapScaleGuide);
  buffer.PutI32(s.snapScale);
  buffer.PutI32(s.viewObjects);
  return buffer.WriteTo(element);
}

uint32_t CEditPane::ReadViewState(VdaHandle element, int fileVersion) {
  // The file version decides the length and thereby how far the record is read. The short form
  // ends after the two scale guide borders.
  const uint32_t size =
      fileVersion > kLastShortViewStateVersion ? kViewStateBytes : kViewStateShortBytes;
  CRecordBuffer buffer;
  buffer.Reserve(CRecordBuffer::kDocumentCapacity);
  // A short read answers 0 before any field is taken. On success the answer is the number of bytes
  // read.
  if (buffer.ReadFrom(element, size) != size) return 0;
  CDravDoc* document = GetDocument();
  BigEndianRecord r(buffer);
  // The work is done on a copy of the present state, so the fields that the short form lacks keep
  // the values the pane has now.
  PaneDisplayState s = state_;
  const RECT scrollArea = r.Rect();
  s.lastNormalPage = CheckedSlot(r.I16());
  s.lastBackPage = r.I16();
  const uint16_t editPageMode = r.U16();
  const int16_t overlap = r.I16();
  s.inputPlaneNormal = r.U16();
  s.viewPlanesNormal = r.U16();
  s.selectPlanesNormal = r.U16();
  s.inputPlaneBack = r.U16();
  s.viewPlanesBack = r.U16();
  s.selectPlanesBack = r.U16();
  s.backPagesShown = r.U16();
  // Only documents with plane settings for each page read an empty mask as all pages. Elsewhere 0
  // stays 0.
  if (document->HasPerPagePlaneSettings()) s.backPagesShown = BackPagesOrAll(s.backPagesShown);
  const int16_t overlapPage = r.I16();
  s.deskTop = r.I32();
  s.background = r.I32();
  r.I32();
  const uint16_t zoomWord = r.U16();
  // The code was written as the first of two bytes and so sits in the high half of the word.
  s.specialZoom = static_cast<uint8_t>(zoomWord >> 8);
  r.U16();
  s.zoom = HeldZoom(r.I16());
  s.currentPage = CheckedSlot(r.I16());
  s.backColour = static_cast<COLORREF>(r.I32());
  s.useBackColour = r.I16();
  r.U16();
  // The rulers are kept apart from the copied state, because they are handed to SetDisplayScale at
  // the end.
  const int32_t rulers = r.I32();
  s.grid = r.I32();
  s.gridPattern = r.I16();
  r.U16();
  s.gridOrigin.x = r.I32();
  s.gridOrigin.y = r.I32();
  s.gridInterval.cx = r.I32();
  s.gridInterval.cy = r.I32();
  s.gridColour = static_cast<COLORREF>(r.I32());
  s.snapMode = r.I32();
  s.snapDivide[0] = r.I16();
  s.snapDivide[1] = r.I16();
  s.scrollBars = r.I32();
  s.scaleGuideBorderSecond = r.I32();
  s.scaleGuideBorderFirst = r.I32();
  // The short form has no client rectangle, so the pane keeps the one it has.
  RECT clientView = clientView_;
  if (size == kViewStateBytes) {
    clientView = r.Rect();
    s.visible = r.Rect();
    s.lastUserZoom = HeldZoom(r.I16());
    r.U16();
    s.marginArea = r.I32();
    s.gridDivideColour = static_cast<COLORREF>(r.I32());
    s.gridAutoColour = r.I32();
    s.splitBesideVertical = r.I32();
    s.splitBesideHorizontal = r.I32();
    s.assistLines = r.I32();
    s.snapAssistLine = r.I32();
    s.scaleGuides = r.I32();
    s.snapScaleGuide = static_cast<int16_t>(r.I32());
    s.snapScale = r.I32();
    s.viewObjects = r.I32();
  }
  // The record was read whole: only now does the pane take it.
  scrollExtent_ = FDMRECT{scrollArea.left, scrollArea.top, scrollArea.right, scrollArea.bottom};
  backEditMode_ = editPageMode;
  backPageOverlap_ = overlap;
  backPageOverlapPage_ = overlapPage;
  clientView_ = clientView;
  if (size == kViewStateBytes) {
    layoutChanged_ = true;
    // The rectangle is also kept outside the display state, so that ShowRestoredPosition can still
    // return to it after the state has been set.
    restoredVisible_ = s.visible;
  }
  // The display of a layout pane is fixed, so these values replace what the record says. This must
  // stand before SetDisplayState, which takes the finished copy.
  if (IsLayoutPane()) {
    s.scrollBars = 0;
    s.marginFrame = 0;
    s.specialZoom = kViewStateWholePaperZoom;
    s.background = 0;
    s.marginArea = 1;
    s.deskTop = 1;
  }
  settingsRestored_ = 1;
  // The whole state goes over in one step, and the rulers follow in a call of their own.
  SetDisplayState(s);
  SetDisplayScale(IsLayoutPane() ? 0 : rulers);
  return size;
}

void CEditPane::ShowRestoredPosition() {
  const RECT& v = restoredVisible_;
  // Both values must be the mark for a position to count as missing. A corner with just one of
  // them equal to it is still taken as a real place.
  if (v.left == PaneDisplayState::kUnplaced && v.top == PaneDisplayState::kUnplaced) return;
  // A pane that is not yet placed is left alone. The rectangle stays stored, so a later call can
  // still use it.
  if (IsPlaced()) ShowPoint(state_.currentPage, v.left, v.top, 0, state_.zoom);
}

// Fills the records after the first, which the older form has room for but which the pane has no
// state for. The number picks the few values that differ between them.
void CEditPane::MakeDefaultOldRecord(uint8_t (&record)[96], int number, const CDravDoc& document) {
  using shared::PutI16LE;
  using shared::PutI32LE;
  using shared::PutU16LE;
  // The fields not named below must be 0, so the record is cleared first.
  std::memset(record, 0, sizeof record);
  PutU16LE(record + 0, number == 4 ? 1 : 0);
  PutI32LE(record + 18, kViewStateUnplaced);
  PutI32LE(record + 22, kViewStateUnplaced);
  // These are the three zoom words at offsets 34, 36 and 38, in the same places as in the pane's
  // own record.
  for (int i = 0; i < 3; ++i) PutU16LE(record + 34 + 2 * i, number == 3 ? 2 : 1);
  PutU16LE(record + 40, number == 2 ? 108 : 9);
  PutU16LE(record + 44, kOldBackgroundWhite);
  PutU16LE(record + 46, number == 4 ? 0 : 1);
  PutU16LE(record + 48, kViewStateNoPage);
  PutU16LE(record + 50, kViewStateNoBackPage);
  record[55] = 1;
  // The interval is 10 user units in document lengths, so the stored number depends on the unit
  // and scale of the document.
  const auto interval = static_cast<int16_t>(document.LengthFromUser(kDefaultGridUserLength));
  PutI16LE(record + 60, interval);
  PutI16LE(record + 62, interval);
  record[66] = 2;
  record[67] = 2;
  PutU16LE(record + 68, number == 4 ? 0 : 1);
  PutU16LE(record + 70, 0xFFFF);
  PutU16LE(record + 72, 0x3FFF);
  // Record 2 gets empty background planes and an empty page mask.
  const bool second = number == 2;
  PutU16LE(record + 74, second ? 0 : 8192);
  PutU16LE(record + 76, second ? 0 : 0xFFFF);
  PutU16LE(record + 78, second ? 0 : 0x3FFF);
  PutU16LE(record + 80, second ? 0 : kViewStateAllBackPages);
  PutU16LE(record + 82, kViewStateNoPage);
}

// The element is a 2-byte tag, a 4-byte length and then the records from offset 6, least
// significant byte first, unlike the newer form. The first record describes this pane and the
// others are defaults.
uint32_t CEditPane::WriteViewStateOld(const ViewStateSaveOptions& options, VdaHandle element) {
  using shared::PutI16LE;
  using shared::PutI32LE;
  using shared::PutU16LE;
  const PaneDisplayState& s = state_;
  const bool documentKind = options.saveKind == ViewStateSaveOptions::kSaveKindDocument;
  uint8_t bytes[kOldViewStateElementBytes] = {};
  PutU16LE(bytes, kOldViewStateTag);
  // The length counts the whole element, with the 6 bytes of tag and length itself.
  shared::PutU32LE(bytes + 2, kOldViewStateElementBytes);
  uint8_t* record = bytes + 6;
  PutU16LE(record + 0, static_cast<uint16_t>(s.marginArea));
  const RECT client = GetClientViewRect();
  const LONG clientValues[] = {client.left, client.top, client.right, client.bottom};
  // This form has 16 bits for each client value, while the visible rectangle below keeps 32.
  for (int i = 0; i < 4; ++i) PutI16LE(record + 10 + 2 * i, static_cast<int16_t>(clientValues[i]));
  const RECT visible = Unpositioned(s.visible, options.DropsPosition());
  const LONG visibleValues[] = {visible.left, visible.top, visible.right, visible.bottom};
  for (int i = 0; i < 4; ++i) PutI32LE(record + 18 + 4 * i, visibleValues[i]);
  // The pane has one zoom and the form has three words for it. All three get the same value, and
  // the reader takes the first.
  for (int i = 0; i < 3; ++i) PutI16LE(record + 34 + 2 * i, OldZoom(s.zoom));
  PutI16LE(record + 40, documentKind ? s.currentPage : kViewStateNoPage);
  PutU16LE(record + 42, backEditMode_);
  PutU16LE(record + 44, OldBackgroundCode(s));
  PutU16LE(record + 46, static_cast<uint16_t>(s.rulers));
  PutI16LE(record + 48, documentKind ? s.lastNormalPage : kViewStateNoPage);
  PutI16LE(record + 50, documentKind ? s.lastBackPage : kViewStateNoBackPage);
  PutI16LE(record + 52, backPageOverlap_);
  record[54] = static_cast<uint8_t>(s.grid);
  record[55] = OldGridCode(s.gridPattern);
  const LONG grid[] = {s.gridOrigin.x, s.gridOrigin.y, s.gridInterval.cx, s.gridInterval.cy};
  for (int i = 0; i < 4; ++i) PutI16LE(record + 56 + 2 * i, static_cast<int16_t>(grid[i]));
  PutU16LE(record + 64, static_cast<uint16_t>(s.snapMode));
  record[66] = static_cast<uint8_t>(s.snapDivide[0]);
  record[67] = static_cast<uint8_t>(s.snapDivide[1]);
  const bool normal = options.WritesNormalPlanes();
  PutU16LE(record + 68, normal ? s.inputPlaneNormal : s.inputPlaneBack);
  // The top two planes are switched on in the file whatever the pane shows: a mask of 0x0001 is
  // written as 0xC001. The background mask at offset 76 is written as it is.
  PutU16LE(record + 70, (normal ? s.viewPlanesNormal : s.viewPlanesBack) | kOldViewPlanesAlwaysOn);
  PutU16LE(record + 72, normal ? s.selectPlanesNormal : s.selectPlanesBack);
  PutU16LE(record + 74, s.inputPlaneBack);
  PutU16LE(record + 76, s.viewPlanesBack);
  PutU16LE(record + 78, s.selectPlanesBack);
  PutU16LE(record + 80, s.backPagesShown);
  PutI16LE(record + 82, backPageOverlapPage_);
  const CDravDoc& document = *GetDocument();
  // Counts from 1, because record 0 was filled from the pane above.
  for (int n = 1; n < kOldViewStateRecords; ++n) {
    auto& slot = *reinterpret_cast<uint8_t(*)[kOldViewStateBytes]>(record + kOldViewStateBytes * n);
    MakeDefaultOldRecord(slot, n, document);
  }
  CRecordBuffer buffer;
  buffer.Reserve(kOldViewStateElementBytes);
  buffer.PutBytes(bytes, kOldViewStateElementBytes);
  return buffer.WriteTo(element);
}

// Steps 1 to 7 of the 96- and 92-byte forms (the 92-byte one ends after
// offset 83, where both stop).
void CEditPane::ReadOldViewStateFields(const uint8_t* record) {
  using shared::ReadI16LE;
  using shared::ReadI32LE;
  using shared::ReadU16LE;
  const CDravDoc& document = *GetDocument();
  const int back = document.GetBackPageCount();
  PaneDisplayState s = state_;
  // Offsets 2 to 9 are not read here, and the writer leaves them 0.
  s.marginArea = ReadU16LE(record + 0);
  const RECT clientView{ReadI16LE(record + 10), ReadI16LE(record + 12), ReadI16LE(record + 14),
                        ReadI16LE(record + 16)};
  s.visible = RECT{ReadI32LE(record + 18), ReadI32LE(record + 22), ReadI32LE(record + 26),
                   ReadI32LE(record + 30)};
  s.specialZoom = kSpecialZoomNone;
  // The word is read unsigned, so a large zoom does not turn negative, and HeldZoom then brings
  // the result into the pane's range.
  s.zoom = HeldZoom(ZoomOfOld(ReadU16LE(record + 34)));
  // Older forms count as if there were 8 background slots. A stored 9 stays 9 in a document with 8
  // of them and becomes 13 in one with 12, and CheckedSlot catches a sum outside the document.
  s.currentPage = CheckedSlot(ReadI16LE(record + 40) + back - kOldFormSlotBase);
  const uint16_t editPageMode = ReadU16LE(record + 42);
  const uint16_t backgroundCode = ReadU16LE(record + 44);
  // Codes 0 and 7 give the pane its own black or white. Any other code follows the document's
  // colour and leaves backColour as it was.
  if (backgroundCode == kOldBackgroundBlack || backgroundCode == kOldBackgroundWhite) {
    s.backColour = backgroundCode == kOldBackgroundWhite ? kViewStateWhite : 0;
    s.useBackColour = kViewStateOwnColour;
  } else {
    s.useBackColour = kViewStateDocumentColour;
  }
  const int32_t rulers = ReadU16LE(record + 46);
  s.lastNormalPage = CheckedSlot(ReadI16LE(record + 48) + back - kOldFormSlotBase);
  s.lastBackPage = ReadI16LE(record + 50);
  const int16_t overlap = ReadI16LE(record + 52);
  s.grid = record[54];
  s.gridPattern = GridPatternOfOldCode(record[55]);
  s.gridOrigin = POINT{ReadI16LE(record + 56), ReadI16LE(record + 58)};
  s.gridInterval = SIZE{ReadI16LE(record + 60), ReadI16LE(record + 62)};
  const bool dots = s.gridPattern == kGridDots;
  // The form stores no grid colour, so one is chosen to stand out from the background. COLORREF
  // has blue in the high byte: on black, dots are yellow and lines blue, and on white, dots are
  // black and lines cyan.
  if (backgroundCode == kOldBackgroundBlack) {
    s.gridColour = dots ? 0x00FFFF : 0xFF0000;
  } else if (backgroundCode == kOldBackgroundWhite) {
    s.gridColour = dots ? 0 : 0xFFFF00;
  } else {
    s.gridColour = GetSysColor(COLOR_WINDOWTEXT);
  }
  s.snapMode = ReadU16LE(record + 64);
  s.snapDivide = {record[66], record[67]};
  s.inputPlaneNormal = ReadU16LE(record + 68);
  s.viewPlanesNormal = ReadU16LE(record + 70);
  s.selectPlanesNormal = ReadU16LE(record + 72);
  s.inputPlaneBack = ReadU16LE(record + 74);
  s.viewPlanesBack = ReadU16LE(record + 76);
  s.selectPlanesBack = ReadU16LE(record + 78);
  s.backPagesShown = BackPagesOrAll(ReadU16LE(record + 80));
  const int16_t overlapPage = ReadI16LE(record + 82);
  // Up to here only locals were filled. From this point the pane itself changes.
  clientView_ = clientView;
  layoutChanged_ = true;
  backEditMode_ = editPageMode;
  backPageOverlap_ = overlap;
  backPageOverlapPage_ = overlapPage;
  settingsRestored_ = 1;
  // settingsRestored_ is already set when the state is handed over, as in the other readers.
  SetDisplayState(s);
  SetDisplayScale(rulers);
}

// The answer is 1 for any content, because nothing in a record is refused: zooms and the page
// slots are held to valid values instead. The array type fixes the length, so the offsets read
// stay inside it.
int CEditPane::ReadViewState96(const uint8_t (&record)[96]) {
  ReadOldViewStateFields(record);
  return 1;
}

int CEditPane::ReadViewState92(const uint8_t (&record)[92]) {
  ReadOldViewStateFields(record);
  return 1;
}

int CEditPane::ReadViewState42(const uint8_t (&record)[42]) {
  using shared::ReadU16LE;
  const CDravDoc& document = *GetDocument();
  PaneDisplayState s = state_;
  s.marginArea = 0;
  // The coordinates are unsigned words shifted by 16384, so that places left of or above 0 can be
  // stored: 0 means -16384, 16384 means 0 and 65535 means 49151.
  s.visible = RECT{
      ReadU16LE(record + 8) + kViewStateUnplaced, ReadU16LE(record + 10) + kViewStateUnplaced,
      ReadU16LE(record + 12) + kViewStateUnplaced, ReadU16LE(record + 14) + kViewStateUnplaced};
  s.specialZoom = kSpecialZoomNone;
  s.zoom = HeldZoom(ZoomOfOld(ReadU16LE(record + 20)));
  // One word serves for both pages and is counted after the background slots: 1 in a document with
  // 8 of them gives slot 9.
  s.currentPage = s.lastNormalPage =
      CheckedSlot(ReadU16LE(record + 22) + document.GetBackPageCount());
  s.lastBackPage = 0;
  const bool white = ReadU16LE(record + 24) != 0;
  s.backColour = white ? kViewStateWhite : 0;
  s.useBackColour = kViewStateOwnColour;
  // Only the lowest bit counts here and in the grid flag below. The other bits of these fields are
  // ignored.
  const int32_t rulers = ReadU16LE(record + 26) & 1;
  s.grid = record[29] & 1;
  s.gridPattern = GridPatternOfOldCode(record[28]);
  // In an inch document the interval in the record is not used. The grid gets a fixed interval of
  // 50 and a snap division of 2.
  if (static_cast<int>(document.Coordinates().unit) == kViewStateInchUnit) {
    s.snapDivide = {kInchSnapDivide, kInchSnapDivide};
    s.gridInterval = SIZE{kInchGridInterval, kInchGridInterval};
  } else {
    s.snapDivide = {1, 1};
    s.gridInterval = SIZE{ReadU16LE(record + 30), ReadU16LE(record + 32)};
  }
  // The same choice of colours as in ReadOldViewStateFields, but this form knows just black and
  // white backgrounds.
  if (s.gridPattern == kGridDots) {
    s.gridColour = white ? 0 : 0x00FFFF;
  } else {
    s.gridColour = white ? 0xFFFF00 : 0xFF0000;
  }
  s.snapMode = ReadU16LE(record + 38);
  s.inputPlaneNormal = ReadU16LE(record + 34);
  // One mask serves for seeing and for selecting. The form has no background planes, so those keep
  // the values copied from the pane.
  s.viewPlanesNormal = s.selectPlanesNormal = ReadU16LE(record + 36);
  // The client rectangle, the edit mode of the background pages and the overlap page are not in
  // this form either and stay as they are. Just the overlap itself is cleared.
  backPageOverlap_ = 0;
  settingsRestored_ = 1;
  SetDisplayState(s);
  SetDisplayScale(rulers);
  return 1;
}
