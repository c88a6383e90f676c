// The attribute summary of a selection, built on the stack whenever the
// current selection changes (CDravDoc::NotifySelectionChanged) or a
// document becomes the active one: it merges the line, fill, dot, arrow
// and text-frame font attributes of the selected figures into the
// document's change attribute sets, marks each value on which the figures
// differ as mixed (-1), records which values changed against the previous
// summary, reports the changes and the selection to the container, and,
// while the application lets the current attributes follow the selection,
// copies the summary into the current sets that new figures take.
//
// Change flags (set when a value differs from what the change set held
// before this summary): 0x001 line colour, 0x002 line style (or the user
// pattern of style 0), 0x004 line width, 0x008 arrow side, 0x010 interior,
// 0x020 dot colour, 0x040 dot shape, 0x080 dot size, 0x100 text-frame font
// name, 0x200 text-frame font size.
//
// Rules of ours:
// - A figure without line or dot attributes of its own (a composite of
//   points, say) takes no part in the line or dot merge.
// - A text frame's font is the entry of its font table for its Japanese
//   font, read as the figure store reads it to draw the frame (either form,
//   the text in the record or in the page set's text block). A frame whose
//   text cannot be read or whose table lacks that font takes no part in the
//   font comparison; a face name ends within its field.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDravDoc;
class CSelection;
class CSelectionRecordReader;

class CSelectionSummary {
 public:
  static constexpr uint32_t kLineColourChanged = 0x001;
  static constexpr uint32_t kLineStyleChanged = 0x002;
  static constexpr uint32_t kLineWidthChanged = 0x004;
  static constexpr uint32_t kArrowSideChanged = 0x008;
  static constexpr uint32_t kInteriorChanged = 0x010;
  static constexpr uint32_t kDotColourChanged = 0x020;
  static constexpr uint32_t kDotShapeChanged = 0x040;
  static constexpr uint32_t kDotSizeChanged = 0x080;
  static constexpr uint32_t kFontNameChanged = 0x100;
  static constexpr uint32_t kFontSizeChanged = 0x200;
  static constexpr uint32_t kChangeBits = 0x3FF;
  // The update code posted while the change dot shape is 1.
  static constexpr uint32_t kDotShapeOneCode = 0x2020097;
  // The suffix a font name read from a frame takes as a style name.
  static constexpr char16_t kStandardStyleSuffix[] = u",標準";

  CSelectionSummary() = default;
  CSelectionSummary(const CSelectionSummary&) = delete;
  CSelectionSummary& operator=(const CSelectionSummary&) = delete;

  // The document, the selection (null: the document's current selection)
  // and whether Build fires the attribute-changed event; bits 0 to 9 of the
  // change flags are cleared, the others kept.
  void Init(CDravDoc* document, CSelection* selection, int notify);
  // 0 when Build fails; else 1 after firing Select with the count and the
  // three mixed states.
  int NotifySelect(int count);
  // The five merges, the pending notices of the document, the
  // attribute-changed event and the copy into the current sets; 0 without
  // a document.
  int Build();

  uint32_t GetChangeFlags() const { return changeFlags_; }
  int IsBorderMixed() const { return borderMixed_; }
  int IsInteriorMixed() const { return interiorMixed_; }
  int IsDotMixed() const { return dotMixed_; }

 private:
  // Calls visit with each selected figure's record (in a buffer of
  // CDravDoc::kCompositeRecordBytes), in list order; the walk ends at a record that cannot be read
  // or when visit answers false.
  void ForEachRecord(const std::function<bool(const uint8_t* record)>& visit) const;
  int CountKind(int code) const;
  void MergeBorders();
  void MergeInteriors();
  int ScanInteriorKinds();
  void MergeDotAppearances();
  void MergeArrowSides();
  void MergeTextFrameFonts();
  void ApplyTextFrameFont();
  void ApplyPendingNotices();
  void CopyIntoCurrentSets();
  // The font name and size of a text frame (kind 22) of the selection's page
  // set; false when its font cannot be read.
  bool ReadFrameFont(const uint8_t* record, std::u16string* name, int32_t* size) const;

  CDravDoc* document_ = nullptr;
  CSelection* selection_ = nullptr;
  // The reader of Build's merges, null outside Build.
  CSelectionRecordReader* reader_ = nullptr;
  int notify_ = 0;
  uint32_t changeFlags_ = 0;
  int borderMixed_ = 0;
  int dotMixed_ = 0;
  int interiorMixed_ = 0;
};
