// New text frames made by the editor: a dragged rectangle or counts of
// characters and lines sized to whole characters and lines, the three
// paragraph ends and fonts of an empty frame, and its entry into the page
// as one undo group. While a frame is edited its spacing or line gap can
// follow a new width or height.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameEditor.h"

using namespace textstore;
using namespace figures;

namespace {

constexpr int32_t kLargestExtent = 32000;
// The fit codes serve twice: the sizing methods return them, and CreateFrameFromRect writes them
// into the record's fit bits.
constexpr int kFitBoth = 0;
constexpr int kFitNoHeight = 1;
constexpr int kFitNoWidth = 2;
constexpr uint16_t kTextFrameKindWord = 0x6016;
constexpr uint32_t kHeadOnlyLength = 72;
constexpr int kLineCountAt = 32;
constexpr int kFontCountAt = 60;
constexpr uint8_t kFirstPlane = 1;
constexpr int kSecondFontAt = 42;
constexpr int kFourthFontAt = 46;
// Negative markers stored in font slots in place of a font table id.
constexpr int16_t kFollowsJapanese = -2;
constexpr int16_t kFollowsLatin = -3;
constexpr int kOpenNewFrame = 2;
constexpr int kMaxNameUnits = 32;
constexpr int32_t kRedrawMargin = 53;
constexpr int kWholeRule = 100;

// The relative spacing counts 1/1024ths of the character size. Halves round away from zero, the
// same for both signs: size 100 with 128 is 12.5 and gives 13, with -128 it gives -13. A plain
// shift of the negative product would give -12.
int32_t SpacingUnits(int32_t size, int32_t relative) {
  const int32_t product = size * relative;
  return product >= 0 ? (product + 512) >> 10 : -((512 - product) >> 10);
}

}  // namespace

FDMRECT CTextFrameEditor::FrameRedrawArea() const {
  const uint8_t* r = record_.data();
  FDMRECT area{shared::ReadI32LE(r + kTextFrameRectAt), shared::ReadI32LE(r + kTextFrameRectAt + 4),
               shared::ReadI32LE(r + kTextFrameRectAt + 8),
               shared::ReadI32LE(r + kTextFrameRectAt + 12)};
  const int32_t size = shared::ReadU16LE(r + kTextFrameCharSizeAt) & kAttrSizeMask;
  // Lines are added downwards in horizontal frames (record mode 1) and to
  // the left in vertical ones.
  const bool horizontal =
      (shared::ReadU16LE(r + kTextFrameNameFlagsAt) & kTextFrameWritingModeMask) == 1;
  if (horizontal) {
    area.bottom += size;
  } else {
    area.left -= size;
  }
  const int rule = r[kTextFrameRuleLengthAt];
  if (rule > kWholeRule) {
    // The extent already includes the character size added above. Half of the rule's length is
    // added on each side: a rule of 150 percent on an extent of 1000 adds 750 to both ends.
    const int32_t extent = horizontal ? area.bottom - area.top : area.right - area.left;
    const int32_t grow = rule * extent / 200;
    if (horizontal) {
      area.top -= grow;
      area.bottom += grow;
    } else {
      area.left -= grow;
      area.right += grow;
    }
  }
  return {area.left - kRedrawMargin, area.top - kRedrawMargin, area.right + kRedrawMargin,
          area.bottom + kRedrawMargin};
}

// Keeps the corner at left and top fixed and moves the opposite one, so a rectangle dragged
// leftwards or upwards stays reversed; callers must order the sides themselves. With exact set,
// the size is only capped and not rounded to whole characters and lines.
int CTextFrameEditor::SnapFrameSize(FDMRECT* rect, bool exact) {
  const uint8_t* r = record_.data();
  const int32_t dirX = rect->right >= rect->left ? 1 : -1;
  const int32_t dirY = rect->bottom >= rect->top ? 1 : -1;
  int32_t width = std::min(std::abs(rect->right - rect->left), kLargestExtent);
  int32_t height = std::min(std::abs(rect->bottom - rect->top), kLargestExtent);
  // In vertical frames the characters run down the frame and the lines
  // follow across it.
  const bool horizontal =
      (shared::ReadU16LE(r + kTextFrameNameFlagsAt) & kTextFrameWritingModeMask) == 1;
  // From here to the second swap, width runs along the characters and height across the lines,
  // whatever the writing direction. The returned code follows the same meaning.
  if (!horizontal) std::swap(width, height);
  if (!exact) {
    const int32_t size = shared::ReadU16LE(r + kTextFrameCharSizeAt) & kAttrSizeMask;
    const int32_t spacing = SpacingUnits(size, shared::ReadI16LE(r + kTextFrameCharSpacingAt));
    const int32_t gap = shared::ReadI16LE(r + kTextFrameLineSpacingAt);
    const int32_t columns = std::max<int32_t>(1, shared::ReadU16LE(r + kTextFrameColumnCountAt));
    const int32_t columnGap = shared::ReadI16LE(r + kTextFrameColumnGapAt);
    const int32_t pitch = size + spacing;
    const int32_t linePitch = size + gap;
    const int32_t gaps = (columns - 1) * columnGap;
    // A run of n characters has n - 1 spacings and takes pitch * n - spacing, so one spacing is
    // added before dividing. With size 100, spacing 20, two columns 50 apart and a width of 1000,
    // each column has 475, n is 495 / 120 = 4, and the width becomes 50 + 460 * 2 = 970.
    const int32_t n = width > gaps && pitch > 0 ? ((width - gaps) / columns + spacing) / pitch : 0;
    width = n > 0 ? gaps + (pitch * n - spacing) * columns : 0;
    // Lines work the same way with the gap: size 100, gap 50 and height 350 give 400 / 150 = 2
    // lines and a height of 250. Less than one line gives 0.
    const int32_t m = linePitch > 0 ? (height + gap) / linePitch : 0;
    height = m > 0 ? linePitch * m - gap : 0;
  }
  // Width is tested first, so a frame with neither size reports kFitNoWidth.
  const int code = width <= 0 ? kFitNoWidth : (height <= 0 ? kFitNoHeight : kFitBoth);
  if (!horizontal) std::swap(width, height);
  rect->right = rect->left + dirX * width;
  rect->bottom = rect->top + dirY * height;
  return code;
}

// Both counts are in tenths, so 105 characters means ten and a half. At pitch 120 and spacing 20
// that is 1200 + 60 - 20 = 1240 for one column. A character count of zero gives no width and so
// kFitNoWidth. The cap applies to the rectangle alone, after the code's values are worked out.
int CTextFrameEditor::SizeFromCounts(FDMRECT* rect, int characters, int lines) {
  const uint8_t* r = record_.data();
  const int32_t size = shared::ReadU16LE(r + kTextFrameCharSizeAt) & kAttrSizeMask;
  const int32_t spacing = SpacingUnits(size, shared::ReadI16LE(r + kTextFrameCharSpacingAt));
  const int32_t pitch = size + spacing;
  const int32_t linePitch = size + shared::ReadI16LE(r + kTextFrameLineSpacingAt);
  const int32_t columns = std::max<int32_t>(1, shared::ReadU16LE(r + kTextFrameColumnCountAt));
  const int32_t columnGap = shared::ReadI16LE(r + kTextFrameColumnGapAt);
  int32_t width = characters > 0 ? (pitch * (characters / 10) + pitch * (characters % 10) / 10 -
                                    spacing) * columns + columnGap * (columns - 1)
                                 : 0;
  // The gap after the last line is still included here. For whole counts SnapFrameSize then takes
  // it off: 20 with size 100 and gap 50 gives 300, which snaps to 250.
  int32_t height = linePitch * (lines / 10) + linePitch * (lines % 10) / 10;
  const bool horizontal =
      (shared::ReadU16LE(r + kTextFrameNameFlagsAt) & kTextFrameWritingModeMask) == 1;
  if (!horizontal) std::swap(width, height);
  rect->right = rect->left + std::min(width, kLargestExtent);
  rect->bottom = rect->top + std::min(height, kLargestExtent);
  return width <= 0 ? kFitNoWidth : (height <= 0 ? kFitNoHeight : kFitBoth);
}

// Expects the record to hold its character size already, since the style of the paragraph ends is
// taken from it. The rectangle must have its sides in order.
void CTextFrameEditor::InitialiseNewText(const FDMRECT& rect) {
  uint8_t* r = record_.data();
  lines_.fill({});
  // The typing style of the three paragraph ends: the frame's size.
  std::array<uint8_t, kAttributeBytes> ends{};
  shared::PutU16LE(ends.data() + kAttrSizeAt,
                   static_cast<uint16_t>(shared::ReadU16LE(r + kTextFrameCharSizeAt) & kAttrSizeMask));
  SetCurrentAttributes(ends.data(), currentFont_.data());
  ResetText();
  shared::PutI32LE(r + kTextFrameRectAt, rect.left);
  shared::PutI32LE(r + kTextFrameRectAt + 4, rect.top);
  shared::PutI32LE(r + kTextFrameRectAt + 8, rect.right);
  shared::PutI32LE(r + kTextFrameRectAt + 12, rect.bottom);
  shared::PutI16LE(r + kLineCountAt, 2);
  shared::PutU32LE(r + kTextFrameLengthAt, kHeadOnlyLength);
  // The fonts of the style of new frames.
  const CTextFrameStyle* style = document_ ? document_->GetTextFrameStyle() : nullptr;
  std::u16string japanese = style ? style->m_values.kanjiFont : CTextFrameStyle::kDefaultKanjiFont;
  std::u16string latin = style ? style->m_values.alphabetFont : CTextFrameStyle::kDefaultAlphabetFont;
  // The Latin name may be a marker meaning the Japanese font, so it is resolved only after the
  // Japanese name is known.
  if (latin == kJapaneseFontName) latin = japanese;
  // The table and its count are emptied together before any font is added, so the ids found below
  // belong to this frame alone.
  MiscBlockClear(fontTableBlock_);
  shared::PutU16LE(r + kFontCountAt, 0);
  int ids[2] = {0, 0};
  const std::u16string* names[2] = {&japanese, &latin};
  for (int i = 0; i < 2; ++i) {
    std::array<uint8_t, kFontDescriptionBytes> description{};
    if (!TexGetFontDescription(reinterpret_cast<LPCWSTR>(names[i]->c_str()), kTexStyleAsNamed,
                               description.data())) {
      // A font that cannot be described falls back to the default text attributes, so both slots
      // still receive an id.
      GetDefaultTextAttributes(description.data());
    }
    FindOrAddFont(description.data(), &ids[i]);
  }
  shared::PutI16LE(r + kTextFrameKanjiFontAt, static_cast<int16_t>(ids[0]));
  shared::PutI16LE(r + kTextFrameAlphabetFontAt, static_cast<int16_t>(ids[1]));
  shared::PutI16LE(r + kSecondFontAt, kFollowsJapanese);
  shared::PutI16LE(r + kFourthFontAt, kFollowsLatin);
  cachedFontId_ = ids[0];
  // The paragraph ends take the Japanese font.
  std::array<uint8_t, kFontRecordBytes> font{};
  shared::PutI16LE(font.data(), static_cast<int16_t>(ids[0]));
  for (int p = 0; p < 3; ++p) OverwriteRecords(p, 1, ends.data(), font.data());
}

// Has to run before any sizing, because SnapFrameSize and SizeFromCounts read the character size,
// spacing and columns that the style copy puts into the record. The fill comes first so that
// nothing of an earlier frame remains.
void CTextFrameEditor::PrepareNewFrameRecord() {
  record_.fill(0);
  uint8_t* r = record_.data();
  r[0] = kFirstPlane;
  shared::PutU16LE(r + kKindWordAt, kTextFrameKindWord);
  shared::PutU16LE(r + kTextFrameColumnCountAt, 1);
  bool reset = false;
  CopyItemsOf(document_ ? document_->GetTextFrameStyle() : nullptr, true, &reset);
  frameName_.fill(0);
}

bool CTextFrameEditor::AddNewFrame(int page) {
  if (!document_) return false;
  SetPageSlot(page);
  // The count taken before storing is the index the new frame will have, and the same index opens
  // it afterwards.
  const int index = document_->CountFiguresOnPage(page);
  document_->BeginNewFrameUndo();
  int stored = -1;
  try {
    stored = StoreFrameText(index);
  } catch (...) {
    // The group is aborted before the exception travels on, so it never stays open after a failed
    // store.
    document_->AbortFrameUndo();
    throw;
  }
  if (stored != 0) {
    document_->AbortFrameUndo();
    return false;
  }
  // The group is closed before the frame is opened, so the frame stays stored even if opening
  // fails and false is returned.
  document_->EndFrameUndo(true);
  if (!OpenFrameAt(page, index, kOpenNewFrame)) return false;
  SetCaret(1, 1);
  ShowCaret();
  return true;
}

// Works on the record as it stands, so the style items must be in it already. The fit bits are set
// before AddNewFrame stores the record.
bool CTextFrameEditor::CreateFrameFromRect(int page, FDMRECT rect, bool exact) {
  const int code = SnapFrameSize(&rect, exact);
  uint8_t* r = record_.data();
  const int columns = shared::ReadU16LE(r + kTextFrameColumnCountAt);
  // The fit mode follows the side that has no size; a multi-column frame
  // keeps a fixed size.
  if (columns <= 1) {
    const uint16_t word = shared::ReadU16LE(r + kTextFrameFitAt);
    // Only the fit bits change; the other bits of the word are kept.
    shared::PutU16LE(r + kTextFrameFitAt,
                     static_cast<uint16_t>((word & ~kTextFrameFitMask) | (code & kTextFrameFitMask)));
  }
  // Snapping keeps the drag direction, so the corners may still be reversed and are put in order
  // here.
  const FDMRECT normal{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                       std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
  InitialiseNewText(normal);
  return AddNewFrame(page);
}

void CTextFrameEditor::CreateFrameByMacro(int page, int32_t x, int32_t y, int lines,
                                          int characters, std::u16string_view name) {
  PrepareNewFrameRecord();
  FDMRECT rect{x, y, x, y};
  SizeFromCounts(&rect, characters, lines);
  // A name of 32 units or more is left out without an error, and the frame is made unnamed.
  if (!name.empty() && static_cast<int>(name.size()) < kMaxNameUnits) SetFrameNameText(name);
  // A fractional count must skip the rounding to whole characters, or 105 would shrink to ten
  // characters. Whole counts such as 100 and 20 go through it.
  const bool exact = characters % 10 != 0 || lines % 10 != 0;
  if (!CreateFrameFromRect(page, rect, exact)) ThrowDocumentError(kErrMacroFrame);
}

// Returns a relative spacing in 1/1024ths of the size. Size 100 with relative 205 has spacing 20
// and pitch 120, so an old width of 460 holds (460 + 20 + 60) / 120 = 4 characters. For a new
// width of 520 the three spacings share 520 - 400, 40 each, which is 409 before the clamp.
int32_t CTextFrameEditor::SpacingFromWidth(int32_t oldWidth, int32_t newWidth) {
  const uint8_t* r = record_.data();
  const int32_t size = shared::ReadU16LE(r + kTextFrameCharSizeAt) & kAttrSizeMask;
  const int32_t relative = shared::ReadI16LE(r + kTextFrameCharSpacingAt);
  if (size <= 0) return relative;
  // The characters a line of the old width holds at the current pitch,
  // then the spacing with which the same characters fill the new width
  // (a line of c characters holds c - 1 spacings).
  const int32_t spacing = SpacingUnits(size, relative);
  const int32_t pitch = size + spacing;
  const int32_t count = pitch > 0 ? (oldWidth + spacing + pitch / 2) / pitch : 0;
  // Fewer than two characters have no spacing between them to stretch, and going on would divide
  // by zero for one.
  if (count < 2) return std::clamp(relative, kLeastSpacing, kMostSpacing);
  const int32_t newSpacing = (newWidth - count * size) / (count - 1);
  return std::clamp(newSpacing * 1024 / size, kLeastSpacing, kMostSpacing);
}

// The change in height is shared among the gaps between lines: five lines with gap 50 that grow by
// 200 get 50 + 200 / 4 = 100. A single line keeps its gap, though the clamp still applies.
int32_t CTextFrameEditor::GapFromHeight(int32_t oldHeight, int32_t newHeight) {
  const uint8_t* r = record_.data();
  const int32_t size = shared::ReadU16LE(r + kTextFrameCharSizeAt) & kAttrSizeMask;
  const int32_t gap = shared::ReadI16LE(r + kTextFrameLineSpacingAt);
  const int lines = std::max(1, LineCount());
  const int32_t grown = lines > 1 ? gap + (newHeight - oldHeight) / (lines - 1) : gap;
  // The lower limit lets lines overlap by at most half the character size.
  return std::clamp(grown, -(size / 2), kMostLineGap);
}
