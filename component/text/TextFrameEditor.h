// The editor of the text frame a document is editing.
//
// This holds what the document control, the application object and the
// figures that carry text rely on so far: whether a frame is being edited,
// ending the editing with an end code (1 commit, 3 ended by another
// operation), the notice that the continue-selection key changed (the
// editor answers with the key now in force, 4 Shift or 8 Ctrl), the text
// settings new frames take, new simple text-frame records, and a frame
// loaded from a page: its record's fields taken as the frame's measures,
// changed, and written back when the editing ends. The frame's fields are
// its whole layout here: the lines of its text are not laid out, and the
// caret stands at the pane's client origin.
//
// The refit of text frames to new rectangles (TextFrameRefit.cpp) works
// with one such editor: a buffer of the old frame rectangles, the
// re-layout of one or all frames of a record at a scale, and the scaling
// of a frame's characters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "PackedCharStyle.h"
#include "TextFrameDocument.h"
#include "bwfdm/FdmTypes.h"
#include "bwmisc32/MiscBlock.h"
#include "win/Handles.h"

class CTextFrameEditor {
 public:
  static constexpr int kEndCommit = 1;
  static constexpr int kEndByOtherOperation = 3;
  // The operation codes of the text-frame commands that wait for a frame
  // being edited.
  static constexpr uint32_t kTextFrameCommandCodes[] = {0x202001A, 0x2020015};

  // The text-frame part of a command-state refresh: outside editing the
  // text-frame commands are prohibited, in that order.
  template <typename Document>
  static void RefreshCommandStates(Document* document) {
    for (uint32_t code : kTextFrameCommandCodes) document->PostUpdateCode(code);
  }

  // The operation codes of text-frame editing: allowed again when the
  // editing is prepared; when it is put away the text-frame commands are
  // prohibited with it and the code of leaving the editing allowed.
  static constexpr uint32_t kTextEditCode = 0x202001E;
  static constexpr uint32_t kTextEditLeaveCode = 0x2020016;

  // Prepares (on) or puts away text-frame editing in the document's active
  // view; nothing without an active view.
  template <typename Document>
  static void PrepareTextEditing(Document* document, bool on) {
    if (!document->GetActiveView()) return;
    if (on) {
      document->CancelUpdateCode(kTextEditCode);
      return;
    }
    document->PostUpdateCode(kTextEditCode);
    for (uint32_t code : kTextFrameCommandCodes) document->PostUpdateCode(code);
    document->CancelUpdateCode(kTextEditLeaveCode);
  }

  explicit CTextFrameEditor(ITextFrameDocument* document) : document_(document) {}
  ~CTextFrameEditor();
  CTextFrameEditor(const CTextFrameEditor&) = delete;
  CTextFrameEditor& operator=(const CTextFrameEditor&) = delete;

  // Starts editing (the current page is read); false without a document.
  bool BeginEditing();
  bool IsEditing() const { return editing_; }
  // Ends editing; a loaded frame is written back in its place first.
  void EndEditing(int endCode);

  // ---- Text settings and new frames ----
  // The character size new frames take when the styles give none: 10.5 pt.
  static constexpr int32_t kDefaultCharSizeTenths = 105;
  // The record of a new simple frame without text: the head, the three
  // paragraph ends that enclose the empty text and the two font entries.
  static constexpr int kFontEntryBytes = 170;
  static constexpr int kEmptySimpleFrameBytes = 72 + 3 * 2 + 2 * kFontEntryBytes;
  // Takes the document's current text settings: the character style's
  // size (the text-frame style's when it has none, else 10.5 pt) and
  // attributes, the frame style's character spacing, line spacing,
  // rotation and composition direction, and its two fonts (a font text
  // that does not resolve gives the text library's default attributes).
  void ApplyTextSetup();
  // A new simple text-frame record (kind 22, plane byte 255, its empty text
  // in the record) for rect with the settings taken last; empty when the
  // rectangle is no rectangle (right below left or bottom above top).
  std::vector<uint8_t> CreateFrameRecord(const FDMRECT& rect, int flags);

  // ---- A frame loaded from a page ----
  // Loads figure index of page of the document's page set, a text frame
  // (kind 20 or 22); 1 on success, 0 otherwise (nothing loaded then).
  int LoadFrame(int page, int index);
  // A frame is loaded and the editor is editing.
  bool IsValid() const { return editing_ && !frame_.empty(); }
  // Starts editing the loaded frame: it is marked as being edited (bit 14
  // of its composition word), which the store draws as its background
  // only, until EndEditing writes it back.
  void PrepareFrame();
  // Forgets the measures taken from the record, and takes them again.
  void InvalidateMeasures();
  void RelayoutFromRecord();
  // The loaded frame's record, its measures and its rectangle.
  uint8_t* FrameRecord() { return frame_.data(); }
  size_t FrameRecordSize() const { return frame_.size(); }
  int32_t CharSizeInternal() const { return measures_.charSize; }
  int32_t LineSpacing() const { return measures_.lineSpacing; }
  bool MeasuresValid() const { return measures_.valid; }
  FDMRECT GetFrameRect() const { return measures_.rect; }
  // Writes rect into the record's rectangle fields.
  void SetFrameRect(const FDMRECT& rect);
  // Takes the frame's rectangle from the record again.
  void RefreshFrame();
  // The character size and line spacing fields of a text-frame record (the
  // size in the internal size unit: at 52 for a full frame, in bits 0-12 at
  // 56 for a simple one).
  static int32_t RecordCharSize(const uint8_t* record);
  static void SetRecordCharSize(uint8_t* record, int32_t size);

  // ---- Refit of text frames (TextFrameRefit.cpp) ----
  // Character size limits in tenths of a point.
  static constexpr int32_t kMinCharSizeTenths = 10;
  static constexpr int32_t kMaxCharSizeTenths = 2500;
  static constexpr int kRectEntryBytes = 16;
  // CollectTextFrameRects results.
  static constexpr int16_t kNoTextFrames = 0;
  static constexpr int16_t kOneTextFrame = 2;
  static constexpr int16_t kOneSimpleTextFrame = 3;
  static constexpr int16_t kCompositeTextFrames = 4;
  static constexpr int16_t kNoWorkingCopy = -1;
  // RelayoutOneFrame and RelayoutTextFrames results: 0 failed, 1 the size
  // of the laid-out record is unchanged, 2 it changed.
  static constexpr int16_t kRelayoutFailed = 0;
  static constexpr int16_t kRelayoutSameSize = 1;
  static constexpr int16_t kRelayoutResized = 2;

  // The buffer of old frame rectangles (16 bytes each: left, top, right,
  // bottom); the memory-block error is raised when it cannot be made.
  int AllocRectBuffer();
  int FreeRectBuffer();
  MISCBLOCK RectBuffer() const { return rectBuffer_; }
  // A text frame's rectangle and 2 (3 for a simple frame); for a composite
  // other than a measure line every kind-22 child's rectangle appended to
  // the buffer in child order (the last one in out), 4 when there was one,
  // else 0; 0 for any other record.
  int16_t CollectTextFrameRects(const uint8_t* record, FDMRECT* out);
  // Adds dx and dy to every rectangle of the buffer; 0 without a buffer.
  int OffsetRects(int32_t dx, int32_t dy);
  // Lays out again the text frame record, or every kind-22 child of the
  // composite record (with the old rectangles of the buffer), at sx and sy
  // percent in text scaling mode mode; record (room bytes) takes the
  // result. The document's page set and current page are the same after
  // the call on every path, also when it raises.
  int16_t RelayoutTextFrames(uint8_t* record, size_t room, int mode, int sx, int sy,
                             const FDMRECT& rect);
  // One kind-22 frame laid out through the first normal page of the
  // document's page set: out (room bytes) takes it, index advances by one.
  // Other kinds give 1 with nothing done.
  int16_t RelayoutOneFrame(const uint8_t* frame, uint8_t* out, size_t room, int* index, int mode,
                           int sx, int sy, const FDMRECT& rect);
  // Scales the characters of figure index of page by percent (its
  // magnitude) in mode 0, within 1 to 250 pt, and gives the frame its new
  // rectangle (see TextFrameRefit.cpp); 0 when the frame cannot be loaded.
  int ScaleTextFrame(int page, int index, int mode, int percent, int secondPercent,
                     const FDMRECT& rect);
  // The code the last EndEditing was given; 0 while none was.
  int GetLastEndCode() const { return lastEndCode_; }

  // ---- Commands and queries of the setup and style objects ----
  // The command entry (least form): the search and replace commands
  // 5068 (search), 5069 (search again), 5070 (replace) and 5071 (replace
  // again) run with the program's string setup and its search engine over
  // the edited text and write the results back into the setup (nothing
  // without an engine); every command is remembered as the last one run.
  // The style commands (5251, 5252, 5255, 5256, 5301, 5303, 5611) are only
  // remembered until the editor lays out its text. Answers 1 when the
  // command ran.
  int RunCommand(int command);
  int GetLastCommand() const { return lastCommand_; }
  // The text being edited (least form: the editor does not lay out text
  // yet, so the search commands work on this text).
  std::u16string& EditedText() { return editedText_; }
  // The input-reference style (1-3): taken unless the current style bits
  // read 8, which forbid a change.
  static constexpr int kFixedReferenceStyle = 8;
  void SetInputReference(int style);
  int GetInputReference() const { return inputReference_; }
  // Whether the caret stands on an information character; none is placed
  // until the editor lays out text.
  uint8_t IsCaretOnInfoChar() const { return 0; }
  // The Kanji font text ("face,style") and character size (tenths of a
  // point) of the text at the caret: those of the settings taken last.
  bool GetKanjiFontText(std::u16string* text) const;
  int32_t GetCharSizeTenths() const;

  int OnSelectContinueKeyChanged(int key);
  int GetSelectContinueKey() const { return continueKey_; }

  // The caret of the frame being edited: given back to a pane's window
  // (created and shown again) or taken away (destroyed). Until the text
  // frames place it at the insertion point, the caret is 1 x 16 pixels at the
  // pane's client origin.
  void RestoreCaret(HWND pane);
  void RemoveCaret();
  HWND GetCaretWindow() const { return caretWindow_; }
  // The editor's state word; bit 1 (kStateDeactivating) is set while the
  // editing is committed because the document stops being the current one.
  static constexpr uint32_t kStateDeactivating = 2;
  uint32_t GetStateWord() const { return stateWord_; }
  void SetStateWord(uint32_t word) { stateWord_ = word; }
  // With a frame open: commits the editing (end code 1) with bit 1 of the
  // state word set for the call, then restores that bit.
  void CommitOnDeactivate();
  // The state word seen by the last EndEditing.
  uint32_t GetStateWordAtLastEnd() const { return stateAtLastEnd_; }

 private:
  static constexpr int kCtrlKey = 8;
  static constexpr int kCaretWidth = 1;
  static constexpr int kCaretHeight = 16;

  struct Measures {
    bool valid = false;
    int32_t charSize = 0;
    int32_t lineSpacing = 0;
    FDMRECT rect{};
  };
  // The settings ApplyTextSetup takes.
  struct TextSetup {
    PackedCharStyle chars;
    uint16_t lineSpacing = 0;
    uint16_t rotation = 0;
    uint16_t composition = 0;
    std::array<uint8_t, kFontEntryBytes> japaneseFont{};
    std::array<uint8_t, kFontEntryBytes> latinFont{};
  };
  void UnloadFrame();

  ITextFrameDocument* document_;
  bool editing_ = false;
  int page_ = 0;
  std::vector<uint8_t> frame_;
  int framePage_ = 0;
  int frameIndex_ = 0;
  Measures measures_;
  TextSetup setup_;
  bool setupTaken_ = false;
  MISCBLOCK rectBuffer_ = 0;
  int lastEndCode_ = 0;
  int continueKey_ = kCtrlKey;
  HWND caretWindow_ = nullptr;
  uint32_t stateWord_ = 0;
  uint32_t stateAtLastEnd_ = 0;
  int lastCommand_ = 0;
  int inputReference_ = 1;
  std::u16string editedText_;
};

// TextFrameEditor: the text engine's editor context over a page set of the
// figure store, through which a caller rewrites the character attributes
// of a kind-22 text frame (a shadow's text takes the shadow's colour). Each
// character-attribute record is 20 bytes; its fourth and fifth 32-bit
// fields are the character and the decoration colour.
//
// Least form: the text engine does not lay text out yet, so a frame's one
// character-attribute record is the character style of its head (bytes
// 50-69), which the frame record itself holds, so the context needs no
// page set yet; the records of single runs of text come with the text
// engine.
class TextFrameEditor {
 public:
  static constexpr int kAttributeBytes = PackedCharStyle::kBytes;
  static constexpr int kCharacterColourAt = 12;
  static constexpr int kDecorationColourAt = 16;

  // The character-attribute records of a kind-22 frame record; none for
  // another record.
  std::vector<uint8_t*> CharacterAttributes(uint8_t* frame) const;
  // Writes colour into both colour fields of an attribute record.
  static void SetColours(uint8_t* attributes, uint32_t colour);
};
