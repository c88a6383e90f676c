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
#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "bwgci/GciText.h"
#include "bwmisc32/MiscBlock.h"
#include "bwtex/TexFont.h"
#include "com/Storage.h"
#include "figures/PackedCharStyle.h"
#include "text/SearchHistory.h"
#include "text/TextCaretTypes.h"
#include "text/TextFrameDocument.h"
#include "text/TextLayoutTypes.h"
#include "text/TextSearchRequest.h"
#include "text/TextStorageTypes.h"
#include "text/convert/TextTransferBlock.h"
#include "win/Handles.h"

class ITextFramePane;
class TextConverter;
namespace textconv {
struct TextBuffers;
}

class CTextFrameEditor {
 public:
  static constexpr int kEndCommit = 1;
  static constexpr int kEndByOtherOperation = 3;
  // The operation codes of the text-frame commands that wait for a frame
  // being edited.
  static constexpr uint32_t kTextFrameCommandCodes[] = {0x202001A, 0x2020015};

  // The text-frame part of a command-state refresh: outside editing the
  // text-frame commands are prohibited, in that order; while a frame is
  // open they are allowed and the open frame's code posted.
  template <typename Document>
  static void RefreshCommandStates(Document* document, bool frameOpen = false) {
    if (frameOpen) {
      document->PostUpdateCode(kCodeFrameOpen);
      document->CancelUpdateCode(kCodeNoFrameOpen);
      return;
    }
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

  explicit CTextFrameEditor(ITextFrameDocument* document);
  virtual ~CTextFrameEditor();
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

  // ---- Text storage of the open frame (TextStorage.cpp) ----
  // The text lives in four blocks: the characters (2 bytes a position), the
  // 20-byte attribute records, the 4-byte font records and the font table.
  // The three per-position blocks hold N + 2 elements, N the character
  // count at +34 of the working record; position 0 and the last two hold
  // paragraph ends.
  using TextRange = textstore::TextRange;
  // The most units a frame holds after an insertion; an insertion that would
  // pass it is refused with kErrTextFull.
  static constexpr int kMaxTextUnits = 20001;
  static constexpr uint32_t kErrTextFull = 0x2020B44;
  static constexpr int kWindowUnits = 200;
  // The 72-byte working record: the open frame's record in its full form.
  static constexpr int kRecordBytes = 72;
  uint8_t* WorkRecord() { return record_.data(); }
  const uint8_t* WorkRecord() const { return record_.data(); }
  int CharCount() const;
  // Empties the four blocks and puts in the empty text (three paragraph
  // ends, N = 1) with the given paragraph-end records.
  void ResetText();
  // The unit at pos through the character window; positions past the end
  // read as 32, a position beyond N + 2 as position N + 2.
  char16_t GetChar(int pos);
  // One unit past the window; a failed read yields 13.
  char16_t GetCharDirect(int pos) const;
  // Makes pos's attribute and font records the current attribute slot.
  void LoadAttributes(int pos);
  void LoadAttributesDirect(int pos);
  const uint8_t* CurrentAttributes() const { return currentAttributes_.data(); }
  const uint8_t* CurrentFontRecord() const { return currentFont_.data(); }
  void SetCurrentAttributes(const uint8_t* attributes, const uint8_t* font);
  // Copies n positions out (any of the outputs may be null); a short read
  // raises the memory-block error.
  void ReadRange(int pos, int n, char16_t* chars, uint8_t* attrs, uint8_t* fonts) const;
  void ReadChars(int pos, int n, char16_t* chars) const;
  // Inserts n positions at pos; the count inserted (0 when a block fell
  // short: nothing stays inserted then). Raises kErrTextFull, inserting
  // nothing, when N + n would pass kMaxTextUnits.
  int InsertRange(int pos, int n, const char16_t* chars, const uint8_t* attrs,
                  const uint8_t* fonts);
  // InsertRange for a change that inserts its new units in front of old
  // ones it deletes right after (so that a failed insert leaves the old
  // text): the limit holds the count after that deletion, N + n - removed.
  int InsertBeforeDeleting(int pos, int n, const char16_t* chars, const uint8_t* attrs,
                           const uint8_t* fonts, int removed);
  void DeleteRange(int pos, int n);
  void OverwriteRecords(int pos, int n, const uint8_t* attrs, const uint8_t* fonts);
  void OverwriteChars(int pos, int n, const char16_t* chars);
  void ReplaceRange(int pos, int n, const char16_t* chars, const uint8_t* attrs,
                    const uint8_t* fonts);
  // Insertion at a caret position of line (typing, input-method results,
  // pasted runs): a lone paragraph end takes a copy of its paragraph's
  // property group; with snap a position inside an information-character
  // group moves to the group's start. The lines are laid out again from the
  // changed line. Answers the count inserted.
  int InsertAtLine(int line, int pos, int n, const char16_t* chars, const uint8_t* attrs,
                   const uint8_t* fonts, bool snap);
  void DeleteSelection(const TextRange& range);
  // Paragraph property entries of the paragraph whose paragraph end is at
  // paraStart. SetParagraphEntry writes entry (n units, its first unit the
  // tag and length) and answers the units inserted, -1 when the insertion
  // failed; RemoveParagraphEntry answers the units removed;
  // ReadParagraphEntry copies the entry's units (out holds 255, the most an
  // entry names) and answers its length, 0
  // when there is none.
  int SetParagraphEntry(int line, int paraStart, uint16_t tag, int n, const char16_t* entry);
  int RemoveParagraphEntry(int line, int paraStart, uint16_t tag);
  int ReadParagraphEntry(int paraStart, uint16_t tag, char16_t* out);
  bool IsOpen() const { return openIndex_ >= 0; }
  // Position stepping over groups, as the caret steps.
  int NextPosition(int pos);
  int PreviousPosition(int pos);
  int ParagraphStart(int line);
  // The paragraph end that opens the paragraph holding pos.
  int ParagraphStartOf(int pos);
  int LineOfPosition(int lineHint, int pos) const;
  int GroupStartOf(int textPos);
  int GroupEndOf(int textPos);
  // The position behind the information-character group whose header
  // opens at position at: its header [28, H, kind, ..., N, H, 28], its N
  // enclosed units and its trailer [29, N, 29]. 0 when the stored units do
  // not frame such a group within the text ending at last.
  int GroupEndAt(int at, int last);
  bool IsAfterGroupHeader(int pos);
  int GroupKindAt(int pos);
  // Appends the units of range (both ends included) to text: position 0's
  // paragraph end is left out (and with clipboard the range's last one),
  // another paragraph end becomes 13, 10, a property group is left out, an
  // information-character group gives its enclosed units. 1, or 0 when
  // memory ran out.
  int CopyRangeAsText(const TextRange& range, std::u16string* text, bool clipboard);
  // The range whose ends move with the edits while it is set.
  void SetMarkedRange(int start, int end);
  void ClearMarkedRange() { rangeMarked_ = false; }
  bool HasMarkedRange() const { return rangeMarked_; }
  int MarkedStart() const { return markedStart_; }
  int MarkedEnd() const { return markedEnd_; }
  bool TextChanged() const { return textChanged_; }
  bool BlockFailed() const { return blockFailed_; }
  // The line table as last laid out (record 0 before line 1).
  const textlayout::TextLineRecord& Line(int index) const { return lines_[index]; }
  int LineCount() const;
  MISCBLOCK CharBlock() const { return charBlock_; }
  MISCBLOCK AttributeBlock() const { return attrBlock_; }
  MISCBLOCK FontRecordBlock() const { return fontRecBlock_; }
  MISCBLOCK FontTableBlock() const { return fontTableBlock_; }

  // ---- Fonts of the open frame (TextFonts.cpp) ----
  // Font ids name entries of the frame's font table (170 bytes each: u16 id,
  // the text library's description); -2 and -3 stand for the frame's
  // Japanese (+40) and alphabet (+44) fonts.
  static constexpr char16_t kJapaneseFontName[] = u"和文フォント";
  static constexpr int kFontDescriptionBytes = textstore::kFontDescriptionBytes;
  int JapaneseFont() const;
  int AlphabetFont() const;
  int FontCount() const;
  // 1 found; 0 with the default text attributes for an id not in the table.
  int FontDescriptionOf(int id, uint8_t* out);
  int FindFont(const uint8_t* description, int* id);
  int FindOrAddFont(const uint8_t* description, int* id);
  // The new id fills the first gap of the ids (else follows the last); the
  // table stays in id order. 0 with the Japanese font's id on failure.
  int AddFont(const uint8_t* description, int* id);
  // "和文フォント" names the frame's Japanese font; another name is looked
  // up as a face ("face,style").
  int FontIdFromName(std::u16string_view name, int* id);
  std::u16string FontNameOf(int id);
  // Deletes the entries whose id has a zero flag (ids past count too); ids
  // are not renumbered.
  void RemoveUnusedFonts(const uint8_t* used, int count);
  int WithItalic(int id);
  int WithoutItalic(int id);
  int WithBold(int id);
  int WithoutBold(int id);
  // 0-3: the default font class a character takes in a font.
  int CharFontClass(char16_t code, const uint8_t* description);
  int DefaultFontForClass(char16_t code);
  // The font of a typed or committed character: the typing font set fonts
  // (Japanese, second, alphabet, fourth) and the current font id.
  int TypedCharFont(char16_t code, int current, const std::array<int, 4>& fonts);
  // use[i]: fonts[i] may take the description the running range change
  // (ChangeFontsOfRange) took of it (0 and 2 only).
  int ChooseFontForChar(char16_t code, int current, const std::array<int, 4>& fonts, int* fontClass,
                        int mode, const std::array<bool, 4>& use);
  // Modes: 0 both fonts from the change character style, 1 re-decide with
  // the frame's fonts, 2-5 italic, bold, not italic, not bold, 6 the
  // Japanese font only, 7 the alphabet font only, 8 the font description
  // given.
  void ChangeFontsOfRange(const TextRange& range, int mode, const uint8_t* description = nullptr);
  // Full-width (toFull) or half-width conversion of a range's characters;
  // property and information-character groups stay as they are. A
  // conversion that would leave more than kMaxTextUnits raises kErrTextFull
  // before any character changes.
  void ConvertWidthOfRange(const TextRange& range, bool toFull);
  // Raises kErrTextFull, before anything changes, when converting range
  // would leave more than kMaxTextUnits.
  void RefuseWidthGrowthPastLimit(const TextRange& range, bool toFull);
  bool FontIsSingleByteFor(char16_t code, const uint8_t* description);
  bool JapaneseFontCovers(char16_t code, int id);

  // ---- Line layout (TextLayout.cpp) ----
  // Composition of the open frame's text into the line table. The layout
  // works in its own space, in which lines run along x and follow one
  // another along y: the frame's writing direction (bits 0-2 of +36) turns
  // the frame's rectangle into it (LayoutFrameRect). Line records are
  // relative to that rectangle's left (along the line) and top (across).
  // Frames of directions 2 and above are one-line frames; one that follows
  // its text is fitted by FitVerticalFrame.
  using LineSlot = textlayout::LineSlot;
  using TextLineRecord = textlayout::TextLineRecord;
  // The line spreading results.
  static constexpr int kSpreadDone = 1;
  static constexpr int kSpreadNone = 0;
  static constexpr int kSpreadFailed = -1;
  // FitLine statuses.
  static constexpr int kFitDone = 0;
  static constexpr int kFitMoved = -1;
  static constexpr int kFitNoRoom = -2;
  static constexpr int kFitFull = -4;
  // Takes the frame's base size, spacing and pitch from the working record.
  void InitLayoutValues();
  int BaseSize() const { return baseSize_; }
  int BaseSpacing() const { return baseSpacing_; }
  int Pitch() const { return pitch_; }
  // Lays the text out again from line (options bit 0: one line earlier when
  // the line before does not end a paragraph); the last line laid out, -1
  // when the frame is full. While a frame is open and the layout is not
  // for measuring only, the lines it moved or changed are drawn again in
  // the panes that show the frame, and the line ruler follows them.
  int Reflow(int line, int firstChanged, int lastChar, int options);
  int BuildLines(int line, int stopChar);
  int ComposeLineInColumn(int line);
  int FitLine(int line, int attempt, int* status);
  int ComposeLine(int line, int start, int* spread);
  // Measures the character at pos into slot (0: the first of a line, -1:
  // slot 0 without that mark); answers its break class.
  int MeasureChar(int pos, int slot);
  bool IsBreakForbidden(int slot, int next);
  int NextTabWidth(int position, int lineEnd);
  int SpreadLine(int excess);
  int SetLineHeights(int first, int end, TextLineRecord* line);
  int GetCharWidth1024(char16_t code, const uint8_t* description);
  // 0 none, 1 may not start a line, 2 may not end one.
  static int GetBreakClass(char16_t code);
  const LineSlot& Slot(int index) const { return slots_[index]; }
  int SlotCount() const { return slotCount_; }
  int LastSpreadResult() const { return spreadResult_; }
  // The frame's rectangle turned into the layout's space by the frame's
  // writing direction: 0, 4 and 6 a quarter turn (lines run down the frame
  // and follow from right to left), 5 a quarter turn back, 3 a half turn,
  // 1 and 2 none. Only its extents and which edge is which matter: the
  // rotation centre the drawing turns about is left out.
  FDMRECT LayoutFrameRect() const;
  // The one-line fit of a frame of direction 2 and above that follows its
  // text: line 1 laid out from the start, the frame as long as it (plus the
  // base spacing; the base size while the line is empty), never shorter
  // than it is, grown from its anchor (bits 10-11 of +36). Answers 1.
  int FitVerticalFrame();
  // Lays a line of the table out again into the slots (drawing, caret and
  // search): its characters measured, its tabs given their widths, a spread
  // line spread again. Answers 1 when the line is spread, else 0.
  int LayoutLine(int line);
  // The extents of the characters from first to end (excluded): the largest
  // extents before (ascent) and behind (descent) the reference position,
  // the reach of decorations (the largest ascent, and the largest descent
  // with the underline's descent share) and the largest cell height. In
  // kExtentPlain the members of superscript groups are left out (their
  // stacked parts are laid out on their own).
  static constexpr int kExtentPlain = 0;
  static constexpr int kExtentGroups = 1;
  void MeasureLineExtents(int first, int end, int mode, int* ascent, int* descent,
                          int* decorationTop, int* decorationBottom, int* largestSize);
  // Lays the characters from first to end (excluded) out as a line of their
  // own from x, handing each slot and its x to draw, and leaves the slots
  // and the state of the line being composed as they were. Answers the
  // run's length; 0 with nothing drawn when the slots cannot be kept.
  using DetachedDraw = std::function<void(const LineSlot& slot, int x)>;
  int LayoutDetachedRun(int x, int first, int end, const DetachedDraw& draw);
  // While set, a line that finds no room in the last column is given
  // 28,672 units across instead of ending the frame.
  static constexpr int kOpenEndedDepth = 28672;
  void SetOpenEnded(bool on) { openEnded_ = on; }
  bool IsOpenEnded() const { return openEnded_; }
  // The lines a layout changed (moved, recomposed, or left behind a line
  // that grew, or no longer in the table) since the marks were cleared.
  bool LineNeedsRedraw(int line) const;
  void ClearRedrawMarks() { redraw_.reset(); }

  // ---- Caret of the open frame (TextCaret.cpp) ----
  // A position is an index of the text; the caret record keeps its line,
  // its cell in layout coordinates and the column kept across up and down
  // moves. The system caret lives in the window of the pane given to
  // RestoreCaret; it is shown and hidden by a count of 0 or 1 that is kept
  // also while screen updating is off (the system caret is then left
  // alone). Placing the caret reports the style it stands on to the
  // document while the document's mode is text editing, and moves the
  // input method's composition window to the caret.
  // Not built yet: waits for the superscript groups' stored offsets (a
  // character in one takes its own style's height).
  using TextCaret = textcaret::TextCaret;
  const TextCaret& CaretRecord() const { return textCaret_; }
  // 1 when the count went to 1; the system call's answer (0 while screen
  // updating is off).
  int ShowCaret();
  int HideCaret();
  int CaretShownCount() const { return caretShownCount_; }
  void SuspendCaretDisplay() { caretDisplaySuspended_ = true; }
  void ResumeCaretDisplay() { caretDisplaySuspended_ = false; }
  void FreezeCaret();
  void ThawCaret();
  // Places the caret at index (below 1: index 1 on line 1) and answers the
  // column it keeps.
  int32_t SetCaret(int lineHint, int index);
  // The cell of caret->index, and the system caret there.
  void PlaceCaret(TextCaret* caret);
  // Moves the caret by a movement type of textcaret (kMoveNone...).
  void MoveCaret(int type);
  // Repeats a move up to count times, stopping at a move that does not
  // change the index; a line-end move is followed by a forward one. The
  // moves made.
  int16_t MoveCaretRepeat(int type, int count);
  // The movement type of an arrow key in a writing mode (0 none).
  static int ArrowMoveType(int writingMode, textcaret::Arrow key, bool ctrl);
  // Maps a layout point to a position in caret; answers a textcaret hit
  // code. The quiet form makes no system caret.
  int HitTestPoint(int32_t x, int32_t y, TextCaret* caret);
  int HitTestPointQuiet(int32_t x, int32_t y, TextCaret* caret);
  // The class of the character at index in the word rule (textcaret
  // kClass...).
  int CharacterClass(int index);
  // The last position moves reach, the last line holding text, and 1 when
  // characters did not fit, 0 when all fit but the last line passes the
  // frame's bottom, -1 when all fit within it.
  int LastReachablePosition();
  int LastTextLine() const;
  int OverflowState() const;
  // The input mode (textcaret kInput...); the pending-style mode keeps the
  // mode it replaced, which any caret move restores.
  void SetInputMode(int mode);
  int GetInputMode() const { return inputMode_; }
  void EnableStyleReports(bool on) { styleReports_ = on; }

  // ---- Line drawing (TextLineDrawing.cpp) ----
  // Characters go to the editor's text graphics context in batches of up
  // to 100 that share one output record; a change of colour, font, size,
  // scales or transform flushes the batch first. Nothing is drawn while
  // screen updating is off.
  static constexpr int kBatchEntries = 100;
  // Draws line (from the character fromIndex on when it is above 0) into
  // dc, a device context of pane.
  void DrawLine(ITextFramePane* pane, HDC dc, int line, int fromIndex);
  // DrawLine in every pane of the document that shows the page and planes
  // of the pane the caret is in (nothing without one).
  void DrawLineInAllPanes(int line, int fromIndex);
  // Every line of the open frame and the rules between its columns into
  // dc of pane.
  void RedrawFrameInPane(ITextFramePane* pane, HDC dc);
  void FlushBatch();
  // The line's box filled with the pane's background in every pane that
  // shows the caret pane's page and planes.
  void EraseLineInAllPanes(int line);
  // Lines first to last (the first from the character start on when start
  // is above 0) drawn again into dc of pane, or into every pane that shows
  // the caret pane's page and planes: the frame filled with the background
  // first (not in mode 2, which draws only the paragraph-end marks), the
  // column rules after, and in mode 1 the edit marks.
  void RedrawLines(ITextFramePane* pane, HDC dc, int first, int start, int last, int mode);
  void RedrawLinesInAllPanes(int first, int start, int last, int mode);
  // Not built yet: waits for a caller: the frame's figure drawn again in
  // every pane of its page (whole in the layout display's page panes, as
  // its outline in the others).

  // The batch emptied and its text state set so that the first character
  // of the next redraw sets every item again: colour 255, the frame's
  // Japanese font (+40), scales 1024 by 1024.
  void ResetLineDrawingState();
  const GciTextOutput& BatchState() const { return batchOutput_; }
  int BatchCount() const { return batchCount_; }
  // The pane's visible rectangle in client pixels taken as the rectangle
  // drawing is limited to (none for a pane that does not tell it).
  void LoadPaneRect(ITextFramePane* pane);
  // Limits the drawing to a document rectangle within that rectangle:
  // false when nothing of it is left.
  bool ClipToPane(ITextFramePane* pane, const FDMRECT& rect);
  // The rectangle redrawn by the panes of every view, with the marks
  // hidden before and shown after, and kept from being drawn meanwhile
  // (the open frame's redraw inside the panes' paint draws none then).
  void RedrawAreaWithoutMarks(const FDMRECT& rect);
  bool MarksSuppressed() const { return marksSuppressed_; }
  // Aligns the centred and end-aligned lines from first to last of a
  // frame that grows across within the widest line (the frame's inner
  // width when there are fewer than two lines or a spread line comes
  // first); every line's limit becomes that width. The lines moved are
  // marked to be drawn again.
  void AlignLines(int first, int last);

  // ---- Edit marks (TextEditMarks.cpp) ----
  // Rulers along the frame, column separators, the overflow mark and the
  // outline of one-line frames, drawn by exclusive or over the active
  // view's pane while EditDisplay is on: mode 1 draws them afresh, mode 0
  // toggles them (hides them before a change and shows them after), mode 2
  // brings the ruler of line positions up to the frame's lines.
  static constexpr int kMarksToggle = 0;
  static constexpr int kMarksAfresh = 1;
  static constexpr int kMarksLineRuler = 2;
  void DrawEditMarks(int mode);
  void ShowEditMarks() { DrawEditMarks(kMarksAfresh); }
  void HideEditMarks() { DrawEditMarks(kMarksToggle); }
  void UpdateLineRuler() { DrawEditMarks(kMarksLineRuler); }
  // DrawEditMarks into dc of pane.
  void DrawEditMarksInPane(ITextFramePane* pane, HDC dc, int mode);

  // ---- Decorations (TextDecorations.cpp) ----
  // Decoration kinds.
  static constexpr int kDecoUnderline = 1;
  static constexpr int kDecoStrikeThrough = 2;
  static constexpr int kDecoUpperLine = 4;
  static constexpr int kDecoPattern = 8;
  static constexpr int kDecoBorder = 16;
  static constexpr int kDecoReverse = 64;
  // The pen width in document units of a decoration style (0: no line).
  static int DecorationPenWidth(int style);
  // How far an italic character of height h widens a border box at its
  // side.
  static int ItalicWidening(int height, int italic);
  // The sides of a border box (0x80 top, 0x40 right, 0x20 bottom, 0x10
  // left): all of them, less the side where the line's border goes on.
  static int BorderEdges(bool continuedBefore, bool continuedAfter);

  // ---- Writing direction (TextDirection.cpp) ----
  // The mapping between document coordinates and the layout space by the
  // direction in bits 0-2 of the composition word, about the rotation
  // centre; rectangles come back normalised.
  void SetRotationCentre(const FDMPOINT& centre) { rotationCentre_ = centre; }
  void DocToLayoutPoint(int32_t* x, int32_t* y) const;
  void LayoutToDocPoint(int32_t* x, int32_t* y) const;
  void DocToLayoutRect(FDMRECT* rect) const;
  void LayoutToDocRect(FDMRECT* rect) const;

  // ---- Stored text data (TextStoredData.cpp) ----
  // A text frame's data area: the store's 72 bytes, then its text data in
  // the full form (line records, run-length attribute and font items,
  // characters, font table, name) or the simple form (characters, the
  // Japanese and the Latin font entry, name). The data area is the record
  // itself when +26 holds 0xFFFFFFFF, else it lies in the page set's text
  // block at +26. Frames are written with their text in the record; a
  // text too long for a record (28,000 bytes) goes into a new area of the
  // text block.
  static constexpr int kNameBytes = 64;
  static constexpr int kSimpleFontBytes = 2 * textstore::kFontEntryBytes;
  static constexpr int kStoredRunLimit = 200;
  // Record operations on figure index of the page of the open frame (the
  // document's page set here, the given one in CStoreTextFrameEditor).
  // InsertFrameRecord inserts record (whole); the others raise the
  // figure-store error on failure.
  int InsertFrameRecord(int index, const std::vector<uint8_t>& record);
  int ReplaceFrameRecord(int index);
  // Reads figure index whole; 0 unless it is a text frame (kind 22), the
  // working record unchanged then.
  int ReadFrameRecord(int index);
  int DeleteFrameRecord(int index);
  // Reads the open frame's text into the four blocks: 0, or -1 with the
  // blocks empty when the stored data claims more than its area holds.
  int LoadFrameText();
  // The same from the bytes of a data area (its first 72 bytes the
  // store's); record is the frame's record.
  int LoadFrameTextFrom(const uint8_t* record, const uint8_t* area, size_t size);
  // Inserts the frame as figure index with the text of the blocks, which it
  // consumes; 0, or -1 with nothing inserted and the blocks kept.
  int StoreFrameText(int index);
  // The full-form record of a simple-form record.
  static void SimpleToFullRecord(const uint8_t* simple, uint8_t* full);
  // A closed frame's name and font descriptions, read from its data area:
  // record (size bytes, the whole figure when its text lies in it) and the
  // page set whose text block holds its area otherwise. The name: 1 with
  // its 64 bytes when the frame has one; the description of font id: 1
  // when the frame's font table (two entries for a simple frame) has it.
  // 0 for anything else, also for an area that cannot be read whole.
  static int ReadStoredFrameName(const uint8_t* record, size_t size, const FDMPAGESET* pageSet,
                                 uint8_t* out);
  static int ReadStoredFontDescription(const uint8_t* record, size_t size,
                                       const FDMPAGESET* pageSet, int id, uint8_t* out);
  // The editor's work block, reserved to kWorkBlockBytes while a frame is
  // open.
  static constexpr uint32_t kWorkBlockBytes = 5120;
  MISCBLOCK WorkBlock() const { return workBlock_; }
  bool IsSimpleForm() const { return simpleForm_; }
  std::u16string FrameNameText() const;
  void SetFrameNameText(std::u16string_view name);
  const uint8_t* SharedAttributes() const { return sharedAttributes_.data(); }
  void SetPageSlot(int page) { recordPage_ = page; }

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
  // magnitude) in mode 0, within 1 to 250 pt, gives the frame its new
  // rectangle (see TextFrameRefit.cpp) and lays its lines out again, each
  // character's size scaled alike; 0 when the frame cannot be loaded.
  int ScaleTextFrame(int page, int index, int mode, int percent, int secondPercent,
                     const FDMRECT& rect);
  // Reads figure index of page into the text blocks, scales every
  // character's size by newSize / oldSize, lays the lines out and writes
  // the frame back in its place; 0 when the frame cannot be read or
  // written (it stays as it was then).
  int RelayoutStoredFrame(int page, int index, int32_t oldSize, int32_t newSize);
  // The code the last EndEditing was given; 0 while none was.
  int GetLastEndCode() const { return lastEndCode_; }

  // ---- The transfer block (TextTransfer.cpp) ----
  // The transfer block (convert/TextTransferBlock.h) of positions [start,
  // start + count) of the open text: the frame's whole font table, the
  // placeholder font ids replaced by the frame's default fonts, the current
  // selection unit in the header. 1, or 0 for a range outside the text.
  int BuildTransferBlock(std::vector<uint8_t>* block, int count, int start) const;
  // The same in a new movable global memory object (the caller's); null
  // when none could be made.
  HGLOBAL TransferObjectOf(int count, int start) const;
  // The whole text (positions 1 to N - 1).
  HGLOBAL WholeTextTransferObject() const;
  // The in-text selection (widened so that no group is cut) for the
  // clipboard or a drag; 0 without a selection. Raises the memory-block
  // error when the object cannot be made.
  int BuildSelectionTransferObject(HGLOBAL* out);
  // A transfer block converted through the text converter into RTF (kind
  // 1), multibyte (2) or UTF-16 text (3) in a new global memory object. 1
  // when out holds it (the caller's from then on).
  static int RenderTransferAs(int kind, HGLOBAL transferObject, HGLOBAL* out);
  // Whether the range can be copied: its block is built and dropped.
  int TestCopyRange(int count, int start) const;
  // The incoming font table's fonts found or added in the frame's table;
  // each incoming record takes the receiving id of the entry its arriving
  // id named (once: an id both old and new is not mapped twice).
  void MapIncomingFontIds(const std::vector<uint8_t>& fontTable, std::vector<uint8_t>* fontRecords);
  // A transfer block inserted at the caret (replacing the in-text
  // selection) in one edit step (stepBegun: one is begun already). Nothing
  // past the object's bytes is read: a block whose counts, runs or offsets
  // pass them inserts nothing. 1 when a position went in.
  int InsertTransferAtCaret(HGLOBAL object, int stepBegun);
  // Deletes the in-text selection; 1 when there was one.
  int DeleteSelectedText();

  // ---- Text interchange with the clipboard and files (TextInterchange.cpp) ----
  // The open frame's text written to a file's stream as RTF, multibyte or
  // UTF-16 text; 1 when written, 0 without an open frame. A frame without
  // text raises kErrNoText.
  // Not built yet: waits for the selection of several frames, whose texts
  // are joined into one plain text.
  static constexpr uint32_t kErrNoText = 0x2020B45;
  int SaveTextAsRtf(IStream* stream);
  int SaveTextAsMultiByte(IStream* stream);
  int SaveTextAsUnicode(IStream* stream);
  // Pasted clipboard text (kinds of TextConverter: 1 RTF, 2 CF_TEXT, 3
  // CF_UNICODETEXT) and an inserted file's text (1 RTF, 5 text of detected
  // encoding) put in at the caret of the open frame: the frame's first
  // attribute and its two base fonts are the defaults of plain text, its
  // record the RTF reader's frame; the imported fonts are renumbered into
  // the frame's font table, a leading paragraph format gives way to the
  // caret's paragraph's own, and the text is cut to what leaves the frame
  // 20000 units (the host shown kErrTextFull). An import that yields
  // no text raises kErrNoText. 1 when text went in, 0 when the conversion
  // failed or no frame is open.
  int InsertConvertedText(HGLOBAL block, int kind);
  int InsertTextFile(IStream* stream, int kind);

  // ---- Commands and queries of the setup and style objects ----
  // The command entry: the search and replace commands
  // 5068 (search), 5069 (search again), 5070 (replace) and 5071 (replace
  // again) run with the program's string setup and its search engine over
  // the edited text and write the results back into the setup (nothing
  // without an engine); every command is remembered as the last one run.
  // Not built yet: waits for the text layout; the style commands (5251,
  // 5252, 5255, 5256, 5301, 5303, 5611) are only remembered. Answers 1 when
  // the command ran.
  int RunCommand(int command);
  // The text-mode commands as the text input mode runs them; an editor
  // outside the mode runs them as RunCommand does.
  virtual int ExecuteTextCommand(int command) { return RunCommand(command); }
  int GetLastCommand() const { return lastCommand_; }
  // The text being edited, which the search commands work on: while a
  // frame is open its text as read from the blocks (paragraph ends as 13,
  // 10, a group by its enclosed units, the closing paragraph end left out);
  // without one the text last given.
  std::u16string& EditedText();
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

  // The caret of the frame being edited: given to a pane's window (placed
  // at the caret record's position and shown) or taken away (destroyed).
  void RestoreCaret(HWND pane);
  void RemoveCaret();
  HWND GetCaretWindow() const { return caretWindow_; }

  // ---- Caret hosting and pane painting (TextCaretHosting.cpp) ----
  // The pane window that owns the system caret. The caret is made there
  // (1 x 1 until it is placed) when the pane gains the focus or becomes
  // the editing pane; with a frame open it is placed again without
  // scrolling, shown when it was shown before it went, and the input
  // method's window is opened again when it was open. Destroying it (only
  // in its owner) remembers those two states, closes the input method's
  // window and hides the caret first. While a pane owns the caret, ending
  // an edit leaves it there.
  void CreateCaretInPane(HWND pane);
  void DestroyCaretInPane(HWND pane);
  // Around modal work (a dialog of the host): the caret is hidden and the
  // input method suspended, and both given back after.
  void SuspendForModalWork();
  void ResumeAfterModalWork();
  // The open frame drawn again into dc of pane after the pane painted its
  // page (its lines, column rules and edit marks), with the caret hidden
  // meanwhile and placed again after; nothing unless the pane shows the
  // open frame's page.
  void PaintOpenFrame(ITextFramePane* pane, HDC dc);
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

  // ---- Operations of the numbered macro commands (TextFrameEditorOperations.cpp) ----
  // They work on the open frame (IsOpen) through the editor's own text
  // storage, caret, selection and edit step: positions are those of the
  // text storage, the caret stands at 1 before the first character and at
  // CharCount() behind the text, lines are the laid-out lines. Frame styles
  // and the font list are kept by the editor.
  static constexpr char16_t kParagraphEndUnit = 13;
  static constexpr char16_t kTabUnit = 9;
  static constexpr int kMaxStepCount = 100;
  static constexpr size_t kInsertPieceUnits = 256;
  static constexpr int kMaxFrameNameUnits = 31;

  // Text and caret.
  // Inserts the text at the caret (an in-text selection is cleared first,
  // not replaced) in pieces of at most 256 units as one edit step, then a
  // paragraph end when lineBreak is 1; 0 without an open frame, else 1. A
  // text that would pass kMaxTextUnits raises kErrTextFull.
  int InsertText(std::u16string_view text, int lineBreak);
  // count paragraph ends or tabs at the caret; counts outside 1..100 are
  // ignored. In a one-line frame a line break ends the editing instead.
  void InsertLineBreaks(int count);
  void InsertTabs(int count);
  void DeleteBackward(int count);
  void DeleteForward(int count);
  // Deletes the whole text in one edit step.
  void ClearText();
  // Movement codes of textcaret (1 text start, 2 text end, 5 line start, 6
  // line end, 7 back, 8 forward, 9 up, 10 down, 13 and 14 a word back and
  // forward). The logical directions 0-3 of MoveCaret become a code by the
  // writing direction. Both answer the steps done (a step that does not
  // move ends the walk); with selectionStep 2 and a start marked, the
  // in-text selection runs from the mark to the caret after each step.
  int16_t MoveCaret(int direction, int count, int selectionStep);
  int16_t MoveCaretByCode(int code, int count, int selectionStep);
  static int MovementCodeOf(int writingDirection, int direction);
  // To line and column (from 1; the last line and the line end at most);
  // writes back the place reached; false without an open frame.
  bool MoveCaretTo(int* line, int* column);
  // The caret's line and its column on that line (from 1).
  int GetCaretLine() const;
  bool GetCaretColumn(int* column);
  bool HasNoText() const { return CharCount() <= 1; }
  // The position value of the caret on its line (from 0); false when no
  // character stands at the caret.
  bool ComputeCaretPosition(int line);
  int GetPositionValue() const { return positionValue_; }
  // 0 for tab, paragraph end and the marks of groups, 1 for a space or a
  // half-width character, 2 for a full-width one.
  int CaretCharacterKind();
  // 0 behind the text, 40 and 41 for the header of a superscript (kind 39)
  // or even-spacing (kind 38) group, 9 tab, 10 paragraph end, 20 a half-
  // or full-width space, 31 for 0xFD20-0xFD2F, 30 for 0xFD80-0xFD8F, 21
  // otherwise; 1.
  int ClassifyCaretCharacter(int* characterClass);
  // The unit at the caret; 0 behind the text.
  char16_t CaretUnit();

  // Selection. The selection unit is that of the range kinds (0-2).
  void CancelSelection();
  void ResetSelection();
  void SetSelectionUnit(int unit) { selectionUnit_ = unit; }
  int GetSelectionUnit() const { return selectionUnit_; }
  // The start of a range selected with the caret: the caret's place.
  bool MarkRangeStart();
  void CompleteRange();
  // Selects from the marked start to the caret when nothing is selected.
  void SelectFromMark();
  void SelectLines(int count);
  // The units of the in-text selection; empty without one.
  std::u16string SelectedText();
  // Repeats the selected range (with its attributes) count times behind
  // it in one edit step; false when the text would pass kMaxTextUnits.
  bool RepeatRange(int count);

  // Frames of the editing page.
  struct FrameRef {
    int page = 0;
    int index = -1;
    bool operator==(const FrameRef&) const = default;
  };
  FrameRef GetOpenFrame() const {
    return IsOpen() ? FrameRef{recordPage_, openIndex_} : FrameRef{};
  }
  // Ends any editing with endCode and opens figure index (a text frame) of
  // the current page as the user opens one, the caret at the start of line
  // 1; false when refused (nothing open then).
  bool OpenFrameByNumber(int index, int endCode);
  // The same for the first text frame of the current page stored under
  // name (the open frame by its own name).
  bool OpenFrameByName(std::u16string_view name, int endCode);
  bool ReopenFrame(const FrameRef& frame);
  // Appends a new frame of width x height document units at point to the
  // current page and opens it; false when refused.
  bool CreateTextFrame(const FDMPOINT& point, int32_t width, int32_t height,
                       std::u16string_view name, int flag);
  // The text frames (kinds 20 and 22) of the current page.
  int CountTextFrames() const;
  // Opens the next (or previous) text frame of the page from the open one,
  // wrapping; scope 0 only frames that overlap visible, 1 any. false when
  // the walk came back to the open frame.
  bool MoveToTextFrame(int scope, bool backwards, const FDMRECT& visible);
  // The open frame's name (its 64-byte name field; empty clears the name
  // flag), and whether a text frame of the current page is named so.
  void SetFrameName(std::u16string_view name);
  std::u16string GetFrameName() const;
  bool FrameNameExists(std::u16string_view name);

  // Frame styles: target 1 the style of new frames, 2 the open frame's.
  // Values 0-22 as the style commands give them (0 the target; 2, 4 and
  // 17 in tenths); a font by name is kept in the font list and stored as
  // its number. SetFrameStyle checks the given values (given bit i) and
  // stores them; false when one is refused or target 2 has no open frame.
  static constexpr int kStyleValueCount = 23;
  using StyleValues = std::array<int32_t, kStyleValueCount>;
  struct StyleFonts {
    std::u16string japanese;  // empty: the number in the values
    std::u16string latin;
  };
  bool SetFrameStyle(const StyleValues& values, uint32_t given, const StyleFonts& fonts,
                     int target);
  bool GetFrameStyle(StyleValues* values, int target) const;
  // Kinds 1 and 3 (unit 1: 0 < tenths <= 200), 2 (-500..2000), 4
  // (-halfSize..3000), 5 resets; false when refused.
  bool SetParagraphSpacing(int kind, int32_t tenths, int unit, int32_t halfSize);
  int32_t GetParagraphSpacing(int kind) const;
  // The writing direction (three bits of the flag word) and placing the
  // caret again after it changed.
  void SetWritingDirection(int direction);
  int GetWritingDirection() const { return static_cast<int>(flagWord_ & kDirectionMask); }
  void PlaceCaret(int line, int position);

  // Text commands 5015-5032 as the macros run them: the members the macro
  // wrote into the document's change styles (and the editor's command
  // values) applied to the in-text selection, or to the typing attributes
  // without one, through ApplyStyleCommand; false (nothing applied) for a
  // command of kLockableTextCommands while the state word locks them.
  static constexpr uint32_t kStateTextCommandsLocked = 0x8000;
  static constexpr int kFirstTextCommand = 5015;
  static constexpr int kLastTextCommand = 5032;
  static bool IsLockableTextCommand(int command);
  bool ApplyTextCommand(int command);
  // The selection operation kind of a text command (0 none).
  static int SelectionCommandKind(int command);
  // The caret hidden; kinds 8, 9 and 13 through ApplyCharStyle, every
  // other kind through RunSelectionOperation; the caret shown again.
  void ApplyStyleCommand(int command, int kind);
  // One operation over the in-text selection in one edit step: 4 indents,
  // 5, 10 and 15 the size, colour and spacing members of the change
  // character style, 6 and 7 the fonts (change modes 0 and 1), 11 the width
  // conversion, 12 the alignment, 14 a superscript group, 16 the line
  // spacing, 17 an even-spacing group. Kinds 5, 10 and 15 take the typing
  // attributes without a selection; the others need one. 1 when it ran.
  int RunSelectionOperation(int kind);
  // The pick-up of one group of the caret's attributes into the change
  // styles: 0 with nothing picked when the caret stands behind the text.
  int PickCharSize();
  int PickCharColor();
  int PickCharShape();
  int PickCharDecoration();
  int PickBaseShift();
  int PickCharSpacing();
  // The editor's own values of text commands (5025 the width conversion,
  // 5026 the alignment, 5028 the superscript kind, 5031 the line value)
  // and the switches of 5029, 5031 and 5032 (nonzero: the style's value is
  // not applied; 3 for the indents), set before the command is applied.
  void SetTextCommandValue(int command, int32_t value) { commandValues_[command] = value; }
  int32_t GetTextCommandValue(int command) const;
  void SetTextCommandSwitch(int command, int32_t value) { commandSwitches_[command] = value; }
  int32_t GetTextCommandSwitch(int command) const;

  // Fonts of the four font slots: a number of the font list, or a face
  // name (a Japanese one in slot 0, a Latin one in slot 2; 4 is refused).
  struct FontChoice {
    bool given = false;
    int16_t number = 0;
    std::u16string name;
  };
  bool CheckFonts(const std::array<FontChoice, 4>& fonts) const;
  bool ApplyFonts(const std::array<FontChoice, 4>& fonts);
  // The font at the caret and its slot; false behind the text.
  bool GetFonts(int16_t* font, int* slot);
  std::vector<int16_t> GetFontList() const;
  // The number a face name has in the font list (added when new).
  int16_t FontNumberOf(std::u16string_view name);
  // A face: known to the text library, and of the Japanese character set.
  struct FaceAnswer {
    bool known = false;
    bool japanese = false;
  };
  // The face of a font number: 3 and 4 the frame's default Japanese and
  // Latin fonts, from 5 the faces of the font list; unknown otherwise.
  FaceAnswer FaceOfNumber(int32_t number) const;

  // Search and replace over the text of the open frame, from the caret.
  static constexpr int16_t kSearchNotFound = 226;
  static constexpr int16_t kSearchFailed = -1;
  static constexpr size_t kSearchTextLimit = 256;
  // Bits of the search-state word; bit 8 is set while the last search
  // found its text.
  static constexpr uint16_t kSearchFound = 0x100;
  static constexpr uint16_t kSearchForwardBit = 0x40;
  static constexpr uint16_t kSearchWholeBit = 0x20;
  static constexpr uint16_t kSearchPlainBit = 0x10;
  static constexpr uint16_t kSearchMatchKanaBit = 0x8;
  static constexpr uint16_t kSearchMatchWidthBit = 0x4;
  static constexpr uint16_t kSearchMatchCaseBit = 0x2;
  struct SearchOptions {
    int direction = 1;  // 1 forward, 2 backward
    int matchCase = 0;
    int matchWidth = 0;
    int continueSwitch = 0;
    int matchKana = 0;
    int fuzzy = 0;
    int scope = 1;  // 2 the whole text
  };
  // The answer: 1 found (and replaced), kSearchNotFound, or kSearchFailed
  // for an empty or too long text.
  int16_t Find(std::u16string_view text, const SearchOptions& options);
  int16_t Replace(std::u16string_view text, std::u16string_view replacement,
                  const SearchOptions& options, bool all);
  // kSearchFailed when nothing was searched before.
  int16_t FindAgain(int direction);
  int16_t ReplaceAgain();
  const std::u16string& GetLastSearchText() const { return lastSearchText_; }
  uint16_t GetSearchStateWord() const { return searchState_; }

  // ---- Frame settings and the text-frame style (TextFrameSettings.cpp) ----
  // The document's change text-frame style and the open frame's record.
  // Reading takes every item of the record (ReadRecordIntoStyle), the two
  // fonts as "face,style" and the frame's name.
  void ReadFrameIntoStyle();
  // Each item of the style whose unset flag is clear into the working
  // record: the writing mode, the fit mode (0 for one-line and
  // multi-column frames), columns (one for one-line frames), rules, gap,
  // spacing, line gap, the fonts (found or added in the font table), the
  // size, the transparency and the name. *reset: the fonts were given anew.
  void CopyStyleItems(bool* reset);
  // The same from style, every item with all.
  void CopyItemsOf(const CTextFrameStyle* style, bool all, bool* reset);
  // The style into the open frame: the characters of the old base size or
  // fonts follow the new ones, the writing mode switched, the columns
  // fitted and the whole text laid out again without drawing.
  void ApplyStyleToFrame();
  // The open frame's whole text replaced at once, as the host's text
  // replacement does: a non-empty text takes the place of every character
  // (CR LF, CR and LF end paragraphs) and is set in the fonts and size
  // given; an empty text keeps the characters and only they take the fonts
  // and size. The frame's own fonts, size and alignment take the given
  // values too, and paragraphs lose alignments of their own. A font that is
  // empty, a size of 0 or less and an alignment outside 0-2 leave that
  // setting as it is. False, the frame unchanged, when a font cannot be
  // added to the frame's font table or block memory ran short; a text that
  // would pass kMaxTextUnits raises kErrTextFull.
  struct WholeTextSettings {
    std::u16string japaneseFont;  // "face" or "face,style"
    std::u16string latinFont;
    int32_t sizeTenths = 0;
    int alignment = -1;
  };
  bool ReplaceWholeText(std::u16string_view text, const WholeTextSettings& settings);
  // After the record's writing mode changed from oldRecord's: between the
  // two-dimensional modes (below 2) the rectangle turns about its centre;
  // the fit mode is cleared.
  void SwitchWritingMode(const uint8_t* oldRecord);
  // Fewer columns while count (the count before the change) or more of
  // them do not fit the frame's width.
  void FitColumns(int count);
  // what: kBaseSize, kBaseFont (or both). The characters whose size (font)
  // is oldRecord's base size (Japanese or Latin font), or every character
  // with all, take newRecord's. False when block memory ran short (the
  // text is as it was then).
  static constexpr int kBaseSize = 1;
  static constexpr int kBaseFont = 2;
  bool PropagateBaseChange(const uint8_t* oldRecord, const uint8_t* newRecord, int what, bool all);

  // ---- Applying character and frame styles (TextStyleApplication.cpp) ----
  // The document's change character style carried into the selection (or
  // the typing attributes at the caret), member by member: a member is
  // written only while its unset flag is clear.
  // Decoration and shape commands: 5270-5279 bold, italic, open face,
  // reverse, rotation (on, off); 5351-5360 underline, upper line,
  // strike-through, border, pattern (on, off; an on also takes the
  // decoration colour when it is given); 5371 every line decoration off,
  // 5372 every shape setting off; 5402 the decoration colour.
  void ApplyDecorationCommand(int command);
  // 5301 the style's size, 5302 the frame's size.
  void ApplyStyleCharSize(int command);
  // 5311 two points larger (at most 250), 5312 smaller (at least 1).
  void StepCharSize(int command);
  // 5206: every given member and the two fonts.
  void ApplyCharStyle();
  // 5205: the members the selection shares into the style, the others
  // unset; without a selection the typing attributes' members.
  void ReadSelectionIntoCharStyle();
  // 5503 two points more line spacing (at most 300), 5504 less (at least
  // -300): the change text-frame style's LineSpace, then the paragraphs of
  // the selection or of the caret take it.
  void StepLineSpacing(int command);
  // The paragraphs of [start, end) take the change text-frame style's
  // LineSpace (entries 0x0200 and 0x0F00; a first paragraph the range goes
  // beyond keeps its 0x0F00), or lose both entries when the style's
  // line-spacing state is 0.
  void SetLineSpacing(int start, int end);
  // The paragraphs of [start, end) take the change text-frame style's
  // four indents (entry 0x0400: (i1 + i3, i2 - i4) and (i1, i2) as bytes,
  // negative sums 0), or lose the entry with remove or when both words are
  // 0.
  void SetIndents(int start, int end, bool remove);
  // The caret paragraph's indents into AbsIndentPosition (all 0 without an
  // entry) and the indent state (1 with an entry, else 0).
  void PickIndents();
  // The caret paragraph's line spacing and indents into the style, their
  // states -1 when the selected paragraphs differ.
  void ReportParagraphProperties();
  // The column count of the even-spacing group the caret stands in (0
  // outside one) into TextEvenSpaceColumn.
  void ReportEvenSpacing();
  // The typing attributes at the caret into style, every member set; with
  // no frame open the text-frame style's size and fonts.
  void FillCharStyle(CCharStyle* style);
  // The size (tenths of a point) and the font ("face,style") typed text
  // takes at the caret.
  int32_t CaretCharSize();
  bool CaretFontName(std::u16string* text);
  // 5612: the change text-frame style into the open frame as one edit
  // step, its area drawn again.
  void ApplyFrameStyleToOpenFrame();
  // 5612 and 5614 on a frame opened for the command: the style applied
  // and the frame written back (end code 7); an empty frame that the style
  // would make one that is removed when empty is left as it is.
  void ApplyFrameStyleToFrame();
  // 5303: the change text-frame style's size becomes the frame's base
  // size; the characters of the old one follow.
  void ApplyStyleBaseSize();
  // The mapping of a member of the change character style to its field of
  // an attribute record (mask bits cleared, value bits set).
  void OpenStyleMember(int member, uint8_t* mask, uint8_t* value) const;

  // ---- Style pick-up and group texts (TextStylePickUp.cpp) ----
  // With the caret on the first enclosed unit of an even-spacing (kind 38)
  // or superscript (kind 39) group: its text appended to the change
  // text-frame style's TextEvenSpaceString or SuperScriptString, and those
  // written back in its place (an empty text removes the group). A text
  // longer than a group holds (kMaxGroupUnits) is refused with
  // kErrGroupTooLong shown, the group left as it was.
  void ReadEvenSpacingText();
  void WriteEvenSpacingText();
  void ReadSuperScriptText();
  void WriteSuperScriptText();
  // The caret position's attributes into the change character style: every
  // member, then the two fonts.
  void PickAllCharAttributes();
  // The caret paragraph's line spacing (the frame's without an entry) into
  // LineSpace, and the line-spacing state (1 from an entry, else 0).
  void PickLineSpacing();
  // 5251-5254: the change character style's fonts (5254 the frame's own)
  // to the selection or to the typing attributes.
  void ApplyStyleFonts(int command);
  // 5603: starts the step that copies the open frame's settings to the
  // frames picked next; an empty frame that is removed when empty starts
  // none (the host is told kErrNotNow). Whether the step started.
  static constexpr uint32_t kErrNotNow = 0x2020BC2;
  static constexpr uint32_t kCodeSettingsStep = 0x202005F;
  bool BeginFrameSettingsStep();
  bool HasPendingSettingsStep() const { return settingsStep_.pending; }
  // The step's copy of the frame record (rotation put back, the simple-form
  // bit set for a simple frame).
  const std::array<uint8_t, kRecordBytes>& SettingsStepRecord() const {
    return settingsStep_.record;
  }

  // ---- New text frames and resizing (TextNewFrames.cpp) ----
  // The area drawn again when the open frame's rectangle or settings
  // change: the rectangle grown by the character size where lines are
  // added, across the lines by rules longer than the column, and by 53
  // units all round.
  FDMRECT FrameRedrawArea() const;
  // Fit codes of a sized rectangle: 0 both sides, 1 no height, 2 no width.
  // Snaps rect (page coordinates, its first corner kept) to whole
  // characters and lines of the working record's settings; exact keeps it.
  int SnapFrameSize(FDMRECT* rect, bool exact);
  // rect from its first corner for characters and lines given in tenths.
  int SizeFromCounts(FDMRECT* rect, int characters, int lines);
  // The working record of a new frame: a full text frame of the first
  // plane with every item of the document's style of new frames.
  void PrepareNewFrameRecord();
  // The text of a new frame over rect: three paragraph ends (line count 2,
  // character count 1) in the typing style, the fonts of the document's
  // text-frame style (an alphabet font "和文フォント" is the Japanese one).
  void InitialiseNewText(const FDMRECT& rect);
  // Writes the working frame as a new figure of page in one undo group
  // and opens it, the caret at line 1, index 1. False with the group
  // aborted and the page unchanged when the write failed.
  bool AddNewFrame(int page);
  // A new frame over rect (snapped unless exact) on page: its fit mode by
  // the snap's code, its text initialised, added and opened.
  bool CreateFrameFromRect(int page, FDMRECT rect, bool exact);
  // A new frame at (x, y) of lines and characters (tenths) on page, named
  // when a name shorter than 32 units is given; kErrMacroFrame raised when
  // it cannot be made.
  static constexpr uint32_t kErrMacroFrame = 0x20209BE;
  void CreateFrameByMacro(int page, int32_t x, int32_t y, int lines, int characters,
                          std::u16string_view name);
  // Resize kinds: 0 the frame only, 1 the width sets the character
  // spacing, 2 the frame only (no fit), 3 the height sets the line gap.
  // The spacing (1/1024 of the size, within -512..2048) that spreads the
  // characters of a line oldWidth long over newWidth, and the line gap (at
  // most 4233, at least minus half the size) that spreads the lines over
  // newHeight.
  static constexpr int32_t kLeastSpacing = -512;
  static constexpr int32_t kMostSpacing = 2048;
  static constexpr int32_t kMostLineGap = 4233;
  int32_t SpacingFromWidth(int32_t oldWidth, int32_t newWidth);
  int32_t GapFromHeight(int32_t oldHeight, int32_t newHeight);

  // ---- Opening a frame for editing and writing it back (TextFrameLifecycle.cpp) ----
  // Open codes: 1 the user, 2 a frame just drawn, 3 a worker (silent), 4 a
  // click while a drag runs, 5 text inserted at a point, 6 a one-shot
  // command (silent, its frame kept as the current selection). End codes:
  // 1 the user ends or leaves the frame, 2 an empty growing frame is
  // removed, 3 and 6 silent, 4 the caret kept, 5 passed through, 7 a worker
  // after a command. While a frame is open its stored record carries bit 14
  // of +36 and rotation 0, and the automatic backup waits.
  static constexpr uint32_t kCodeFrameOpen = 0x202001B;
  static constexpr uint32_t kCodeNoFrameOpen = 0x202001A;
  static constexpr uint32_t kCodeNoTextSelection = 0x2020015;
  static constexpr uint32_t kCodeTextSelection = 0x2020016;
  static constexpr uint32_t kCodeSimpleFrameLoaded = 0x202003D;
  static constexpr uint32_t kCodeNoEditStep = 0x2020045;
  static constexpr uint32_t kCodeRedoStep = 0x2020070;
  // Reads figure index of page and opens it with openCode; whether a frame
  // is open afterwards. A frame open already stays open.
  bool OpenFrameAt(int page, int index, int openCode);
  bool OpenFrame(int index, int openCode);
  // Opens the first figure of the current selection when it holds exactly
  // one text frame, the caret before its first character.
  bool OpenSelectedFrame();
  int OpenFrameIndex() const { return openIndex_; }
  bool IsFrameEmpty() const { return CharCount() <= 1; }
  // The open frame's fit mode: 0 a fixed frame, 1 and 2 frames that follow
  // their text.
  int OpenFrameFitMode() const { return FitMode(); }
  void SetOpenedByCommand(bool on) { openedByCommand_ = on; }
  // While set, ends write no undo record and neither reselect the frame
  // nor show the selection again (text insertion and paste end this way).
  void SetEndQuietly(bool on) { endQuietly_ = on; }
  // The frame as it was stored when it was opened (bit 14 of +36 clear, its
  // own rotation): what the document's undo puts back.
  int TakeBeforeImage();
  void DropBeforeImage() { beforeImage_.clear(); }
  const std::vector<uint8_t>& BeforeImage() const { return beforeImage_; }
  // The area to redraw for a frame: a rotated frame's rectangle turned by
  // its rotation (degrees) about its centre and widened by 40 units; an
  // unrotated one widened by twice the length of 8 pixels of the caret's
  // pane, at least 200 units.
  FDMRECT FrameDisplayRectangle(const FDMRECT& rect, int rotation) const;

  // ---- Text to outline figures (TextOutlines.cpp) ----
  // Every character of the range of the open frame becomes outline figures
  // appended to the frame's page: one fill of the glyph's closed contours
  // (a contour the fill cannot take stands as a Bezier curve of its own),
  // placed where the pane draws the character and turned with the frame's
  // rotation about its centre. Tabs, paragraph ends, spaces and the marks
  // of groups make nothing. 1, or 0 when a character's outline cannot be
  // had or written (the figures appended before it stay: the caller rolls
  // the page back).
  int ConvertRangeToOutlines(const TextRange& range);
  // The outline figures of character index of line, whose cell starts at
  // cellX and advances by advance; 1, or 0 as above.
  // With stacked, index is a member of a superscript group's part and
  // stands where the part places it.
  int CharacterToOutlines(int line, int index, int32_t cellX, int16_t advance,
                          bool stacked = false);
  // The outline figures of the stacked parts of the superscript group whose
  // first member is first, its cell starting at x; 1, or 0 as above.
  int StackedPartsToOutlines(int line, int first, int32_t x);
  // Converts the whole text of the open frame; 1 or 0 as above.
  int ConvertFrameToOutlines();

  // ---- The single undo step of the open frame (TextEditStep.cpp) ----
  // Every change of the text begins a step, which remembers the record, the
  // editor's state and line table, and the four text blocks; Undo exchanges
  // the current state with the remembered one, a second Undo brings it back.
  // Step states: 0 none, 1 begun, 2 the text is the changed state, 3 it is
  // the state before the step.
  void BeginEditStep();
  // Begins a step unless the running typing sequence has this kind already
  // (1 insertion, 2 deletion before the caret, 3 after it).
  void SetStepKind(int kind);
  void ClearStepKind() { stepKind_ = 0; }
  void UndoEditStep();
  void CommitEditStep();
  int EditStepState() const { return stepState_; }
  MISCBLOCK SnapshotBlock() const { return snapshotBlock_; }

  // ---- In-text selection, highlight and held-key deletion (TextSelection.cpp) ----
  // The selection runs from an anchor to the active end that follows the
  // caret; its range ends at the last selected character. The highlight
  // inverts the selected characters' cells; only cells whose state changes
  // are inverted again.
  struct SelectionRange {
    int startLine = 0;
    int start = 0;
    int endLine = 0;
    int end = 0;
  };
  bool HasTextSelection() const { return textSelected_; }
  const SelectionRange& TextSelection() const { return selectionRange_; }
  // Inverts the cells of the characters from..to (inclusive) in every pane
  // that shows the frame's page; nothing while screen updating is off.
  void InvertCells(int from, int to);
  // A movement key: the caret moves by a movement type with the caret
  // hidden and ends the typing run (the next typed text is a new undo
  // step). Without Shift the selection is cleared; with Shift it is
  // extended from the place the caret had when it began.
  void MoveCaretCollapse(int type);
  void MoveCaretExtend(int type);
  void ClearTextSelection();
  // BackSpace and Delete held down: each press (the first and each repeat)
  // highlights one more character; the release deletes them in one step.
  void BackSpaceDown();
  void BackSpaceUp();
  void DeleteDown();
  void DeleteUp();
  // Deletes (in overwrite mode blanks) count characters before or after
  // the caret.
  void DeleteBefore(int count);
  void DeleteAfter(int count);
  // Widens [start, end] (end exclusive) so that no information-character
  // group is cut.
  void NormaliseDeleteRange(int* start, int* end);
  // 5672 widens, 5673 narrows the character spacing at the caret by 102,
  // within -2048..2048.
  static constexpr int kWidenSpacingCommand = 5672;
  static constexpr int kNarrowSpacingCommand = 5673;
  void StepCharacterSpacing(int command);

  // ---- The caret and selection by the mouse (TextMouseSelection.cpp) ----
  // Points are in document units. The open frame's rectangle as stored
  // (its rotation is 0 while it is open) and whether its lines run
  // horizontally (writing directions 1, 2, 3 and 7).
  FDMRECT OpenFrameRect() const;
  static bool IsHorizontalDirection(int direction);
  bool IsOpenFrameHorizontal() const;
  // Hit-tests the point and places the caret there (the cell scrolled into
  // view unless noScroll); the hit code of textcaret.
  int PlaceCaretAtPoint(int32_t x, int32_t y, bool noScroll = false);
  // Whether the point lies on a character of the in-text selection.
  bool IsPointOnSelection(int32_t x, int32_t y);
  // The anchor of a mouse selection at the caret, and the selection
  // extended from it to the caret placed at the point.
  void AnchorSelectionAtCaret();
  void ExtendSelectionToPoint(int32_t x, int32_t y);
  // Back to the anchor: the selection removed and the caret put there.
  void RestoreSelectionAnchor();
  // Selects the unit around the caret: 2 its line, 4 its word; false when
  // there is nothing to select (the frame holds only its paragraph end).
  static constexpr int kUnitLine = 2;
  static constexpr int kUnitWord = 4;
  bool SelectUnitAtCaret(int unit);

  // ---- Find and replace over the document's frames (TextFrameSearch.cpp) ----
  // The search reads its pattern, replacement and rules from the string
  // setup (String1 with backslash-n and backslash-t turned into a paragraph
  // end and a tab) and searches through the setup's search primitive. The
  // frames searched are the text frames holding more than their paragraph
  // end, in figure order, from the current page to the last (backward: to
  // the first); a frame on another page is shown in the pane. The run's
  // result goes to the setup: Status 1 when it ended without a match, else
  // 0, and ReplaceCount the replacements made.
  static constexpr int16_t kSearchTextTooLong = 226;
  static constexpr int16_t kSearchNotRun = -1;
  static constexpr uint32_t kErrSearchRefused = 0x2020BC2;
  static constexpr uint32_t kErrNoSearchFrame = 0x2020B6E;
  static constexpr LONG kAskReplaceAll = 0x2020D4A;
  static constexpr LONG kAskReplaceMatch = 0x2020C48;
  // The answers of the questions: go on with every match; skip this match;
  // stop.
  static constexpr LONG kAnswerProceed = 5;
  static constexpr LONG kAnswerSkip = 5;
  static constexpr LONG kAnswerStop = 4;
  // The commands 5068 (search), 5069 (search again), 5070 (replace) and
  // 5071 (replace again); 1 when a run was made.
  int RunSearchCommand(int command);
  // The macro entry points: String1 (and String2) with the direction (1
  // forward, 2 backward) and the search mode (1 from the caret, 2 the
  // whole document); 0 found, kSearchTextTooLong for a text of more than
  // 256 units, kSearchNotRun when nothing was searched.
  int16_t SearchWithArguments(std::u16string_view string1, int direction, bool startAfter,
                              int mode);
  int16_t ReplaceWithArguments(std::u16string_view string1, std::u16string_view string2,
                               int direction, int mode);
  // One search run: 0 with the match selected, -1 when none is left.
  int FindNext(bool startAfter);
  // One replace run: the replacements made, -1 when the run was cancelled.
  int ReplaceAll();
  bool LastSearchFailed() const { return searchFailed_; }
  SearchHistory& GetSearchHistory() { return searchHistory_; }
  // Selects the positions from start to end (exclusive) of the open frame,
  // the caret at end.
  void SelectPositions(int start, int end);

  // ---- Typing and attribute editing (TextTyping.cpp) ----
  // Units below 32 and 127 are dropped, and 229 while a composition runs;
  // a selection is replaced.
  void TypeChar(char16_t unit);
  // Commits units at the caret with the typing attributes of the input
  // mode: inserted, or in overwrite mode written over the text to its end
  // and the rest appended. Each unit takes the font its class chooses, or
  // font when one is given.
  static constexpr int kFontByUnit = -1000;
  void CommitUnits(const char16_t* units, int count, int font = kFontByUnit);
  void InsertParagraphEnds(int count);
  // The Enter key: in the insert modes the attributes at the caret become
  // the pending attribute first, so that the new paragraph goes on in
  // them; then one paragraph end. The Tab key: one tab (in overwrite mode
  // only at the end of the text).
  void EnterKey();
  void TabKey();
  // The attributes typed text takes next (input mode 5) until the caret is
  // moved: the record, and font as the alphabet font pair when it is a
  // single-byte font for unit, else as the Japanese pair (the other pair
  // the frame's; a second call while pending keeps the other pair).
  void SetPendingAttribute(const uint8_t* attributes, int font, char16_t unit);
  // The Insert key: behaviour 1 toggles between modes 2 and 3, 2 between 2
  // and 1, 3 between 2 and 4.
  void InsertKey(int behaviour);
  // Attribute operations over positions [start, end): 2 adds the first word
  // of mask to the base shift (within -2000..2000), 3 sets it, 4 and 5 step
  // the size by 2 pt (at most 250 pt, at least 1 pt; below 3 pt 1 pt), 0
  // and 1 take (old AND mask) OR value. A paragraph end takes only the
  // size, the adjustment bit and the vertical scaling of value.
  void ApplyAttributes(int start, int end, int mode, const uint8_t* mask, const uint8_t* value);
  // Alignment 0-2 of the paragraphs of [start, end]; 3 or the frame's
  // default alignment removes the entry.
  void SetAlignment(int start, int end, int alignment);
  // An even-spacing group over [start, end) for columns units; more than 40
  // units are refused with 0x2020B42 shown, the group kept to the first 40.
  static constexpr uint32_t kErrGroupTooLong = 0x2020B42;
  static constexpr int kMaxGroupUnits = 40;
  void SetEvenSpacing(int start, int end, int columns);
  // A superscript group of one part over [start, end) with the entry type
  // of the superscript setting; its header holds the part's natural width
  // and largest size for the layout of its stacked parts. More than 40
  // units are refused as for even spacing.
  // A superscript group that ends right at start, holds no text of the
  // entry type's element yet, has an entry free behind its used ones and
  // room for the range takes the range's units as its next part instead.
  void SetAnnotation(int start, int end, int entryType);
  // The SuperScriptString element an entry type selects: 0 for types 5-7,
  // 1 for 4, 2 for 1-3, -1 for none.
  static int SuperscriptElementOf(int type);
  // Every group of kind (kAnyGroup: of any kind) whose header lies in
  // [start, end) loses its header and trailer, in one edit step; the caret
  // goes to the first. The units removed.
  static constexpr int kAnyGroup = -1;
  int RemoveGroups(int start, int end, int kind);

  // ---- Input method (TextInputMethod.cpp) ----
  // Every call to the input-method library lies between getting and
  // releasing the context of the caret pane's window.
  int OpenInputMethod();
  void CloseInputMethod();
  bool IsInputMethodOpen() const { return imeOpened_; }
  // Around modal work: the input method is closed, remembering whether it
  // was open (which blocks opening it meanwhile), and opened again after.
  void SuspendInputMethod();
  void ResumeInputMethod();
  bool IsInputMethodSuspended() const { return imeSuspended_; }
  // The composition window at the pane's client origin (the pane lost the
  // focus).
  void ResetCompositionWindow();
  // The character the input method sends for a key it is processing;
  // typed while a composition runs it is dropped.
  static constexpr char16_t kImeProcessingUnit = 229;
  void SetCompositionFont();
  // At the caret record's cell (caret placement passes the record it
  // places).
  void PlaceCompositionWindow();
  void PlaceCompositionWindow(const TextCaret& caret);
  void EndComposition();
  int OnInputMethodMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The result string of the composition: committed at the caret like typed
  // text, in pieces of the input buffer's size.
  static constexpr int kInputBufferUnits = 100;
  void CommitResultString(LPARAM lParam);
  // Builds the reconversion record (kind 4) into record (null: the size a
  // record of 128 units takes) or confirms it (kind 5); wide records hold
  // UTF-16, others multibyte text.
  static constexpr int kReconversionQuerySize = 288;
  static constexpr uint32_t kErrNothingSelectedToReconvert = 0x202123E;
  static constexpr uint32_t kErrNothingToReconvert = 0x202123F;
  int BuildReconversionText(int kind, uint8_t* record, bool wide);
  // The reconversion command (5752): the text at the caret or the
  // selection handed to the input method.
  void ReconvertAtCaret();

 protected:
  // The store and page set the record operations address.
  virtual HFDM RecordStore() const;
  virtual const FDMPAGESET* RecordPageSet() const;
  ITextFrameDocument* Document() const { return document_; }
  int recordPage_ = 0;
  std::vector<uint8_t> storedFrame_;
  bool writeFailed_ = false;
  void EmptyTextBlocks();
  int16_t keptField38_ = 0;
  int openIndex_ = -1;
  // The open frame is stored in the simple form; records written while it
  // is open are first turned into the simple form.
  bool simpleForm_ = false;
  bool simpleRecord_ = false;

 private:
  // The pieces of a width conversion from first: with apply each piece is
  // converted, else only measured. growth answers the units gained (less
  // those lost); the answer is the range's last position afterwards.
  int ConvertWidthPieces(const TextRange& range, int first, bool toFull, bool apply, int* growth);
  static constexpr int kCtrlKey = 8;

  // The import's defaults and frame record for converter, and the splice of
  // imported text at the caret (TextInterchange.cpp).
  void PrepareImport(TextConverter* converter);
  int ImportAndSplice(const std::function<int(TextConverter*, textconv::TextBuffers*)>& import);
  int InsertTextBlockSet(const textconv::TextBuffers& set);
  // Incoming text put in at the caret: in a writing direction above 1
  // only its first paragraph, mid-paragraph without a leading property
  // group, in a simple frame with the shared attribute, the default fonts
  // and without groups; with cutToFit cut to what leaves the frame 20000
  // units (the host shown 0x2020B44). The count inserted.
  int InsertIncomingText(texttransfer::TransferContent* text, bool cutToFit);
  int SaveText(IStream* stream, int kind);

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
  static constexpr uint32_t kDirectionMask = 0x7;
  // The style of new frames and of a newly opened frame: direction 1,
  // 10.5 pt, the frame's default fonts (3), scale 100, the first choices.
  static constexpr StyleValues kDefaultStyle = {1, 1, 105, 0, 0, 1, 1, 1,   0, 0, 0, 1,
                                                3, 0, 3,   3, 1, 0, 0, 100, 1, 1, 0};
  // Moves the caret one step by code; whether it moved.
  bool StepCaret(int code);
  int16_t RunSearch(const SearchOptions& options, const std::u16string* replacement, bool all);
  // The units of the open text (positions 1 to CharCount() - 1).
  std::u16string OpenTextUnits();
  // The last position of line (its paragraph end or last character).
  int LineLastPosition(int line);
  // The group members of the change character style a selection
  // operation of kind applies (5 size, 10 colour, 15 spacing).
  void ApplyStyleMembers(bool withFonts);
  int PickMembers(std::initializer_list<int> members);
  // The first text frame of the current page named name; -1 for none.
  int FrameIndexByName(std::u16string_view name);

  // Text storage.
  void EmptyWindows();
  void ShiftFollowingLines(int line, int delta);
  void MoveMarkedRangeForInsert(int pos, int count);
  void MoveMarkedRangeForDelete(int pos, int count);
  int PropertyGroupLength(int paraStart);
  void SetCharCount(int count);
  MISCBLOCK charBlock_ = 0;
  MISCBLOCK attrBlock_ = 0;
  MISCBLOCK fontRecBlock_ = 0;
  MISCBLOCK fontTableBlock_ = 0;
  std::array<uint8_t, kRecordBytes> record_{};
  std::array<char16_t, kWindowUnits> charWindow_{};
  int charWindowStart_ = 0;
  int charWindowCount_ = 0;
  // Where the last paragraph scan stopped (-1: none), the paragraph start
  // it had found there, and the character block's stamp it read.
  int paraScanAt_ = -1;
  int paraScanStart_ = 0;
  uint64_t paraScanStamp_ = 0;
  std::array<uint8_t, kWindowUnits * textstore::kAttributeBytes> attrWindow_{};
  std::array<uint8_t, kWindowUnits * textstore::kFontRecordBytes> fontWindow_{};
  int attrWindowStart_ = 0;
  int attrWindowCount_ = 0;
  std::array<uint8_t, textstore::kAttributeBytes> currentAttributes_{};
  std::array<uint8_t, textstore::kFontRecordBytes> currentFont_{};
  bool textChanged_ = false;
  bool blockFailed_ = false;
  bool rangeMarked_ = false;
  int markedStart_ = 0;
  int markedEnd_ = 0;
  // Caret.
  int EnclosingGroupKind(int index);
  int GroupOpeningBefore(int index);
  void LeaveGroup(TextCaret* caret);
  int32_t FrameLeft() const;
  int32_t FrameTop() const;
  int32_t LineTop(int line) const;
  int32_t LineOrigin(int line) const;
  void LoadLineSlots(int line);
  void CharacterExtent(int index, int32_t* above, int32_t* height);
  void ComputeCaretCell(TextCaret* caret);
  ITextFramePane* CaretPane() const;
  void MakeSystemCaret(const TextCaret& caret);
  // Scrolls the caret pane until the caret's cell is in view (while
  // noScroll_ is clear).
  void ScrollCaretIntoView(const TextCaret& caret);
  bool noScroll_ = false;
  bool ScreenUpdating() const;
  bool FrameBeingEdited() const;
  void ReportInputStyle(const TextCaret& caret);
  int CharacterAtX(int line, int32_t x, TextCaret* caret);
  void MoveVertically(int line);
  int NextWordStart(int index, int last);
  int WordStartBefore(int index);
  // The class of index with a joining mark counted as the word it joins.
  int MarkClass(int index);
  TextCaret textCaret_;
  int16_t caretShownCount_ = 0;
  bool caretDisplaySuspended_ = false;
  bool caretCreationSuspended_ = false;
  int inputMode_ = textcaret::kInputInsertBefore;
  int savedInputMode_ = textcaret::kInputInsertBefore;
  bool styleReports_ = true;
  std::array<uint8_t, textstore::kAttributeBytes> reportedStyle_{};
  int reportedFont_ = -1;
  // Line drawing.
  GciTextOutput CharacterOutput(int index, double sizePixels, COLORREF background);
  // The centre of the cell of character index of line, the cell starting
  // at cellX (layout units) and advancing by advance, in document units;
  // the character's attributes are loaded.
  // With stacked, index is a member of a superscript group and stands
  // where its part places it across the line.
  FDMPOINT CellCentre(int line, int index, int32_t cellX, int16_t advance, bool stacked = false);
  // Draws the stacked parts of the superscript group whose first member is
  // first, the group's cell starting at x; each part of a non-zero type by
  // DrawRun.
  void DrawStackedParts(ITextFramePane* pane, int line, int first, int32_t x);
  // Draws the characters from..to (excluded) of a superscript group's part
  // as a run of their own from x (the line's slots kept).
  void DrawRun(ITextFramePane* pane, int line, int32_t x, int from, int to);
  // The character size of the loaded attributes in document units (the
  // frame's base size when they give none).
  int LoadedCharSize() const;
  void EmitCharacter(const GciTextOutput& output, double x, double y, char16_t code);
  COLORREF DecorationColour(COLORREF colour, COLORREF background) const;
  void DrawDecorationLine(ITextFramePane* pane, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                          COLORREF colour, int style);
  void DrawBox(ITextFramePane* pane, const FDMRECT& box, COLORREF colour, int style, int edges);
  bool ContinuesDecoration(int kind, int value, uint32_t colour, int index);
  void DrawDecorations(ITextFramePane* pane, int line, COLORREF background, bool reverse = false,
                       int fromIndex = 0);
  void DrawColumnRules(ITextFramePane* pane, COLORREF background);
  bool BeginPaneDrawing(ITextFramePane* pane, HDC dc);
  void EndPaneDrawing();
  // The visible rectangle of the pane being drawn (client pixels) and
  // whether the pane told one.
  RECT paneRect_{};
  bool paneRectKnown_ = false;
  bool marksSuppressed_ = false;
  // With marksOnly only the paragraph end's mark. The drawing is clipped
  // to the line's box within the frame, its decorations to that box grown
  // by a pen's reach (ClipToLineBox: false when the box is empty);
  // DrawLineInBox draws the characters inside it.
  void DrawLineInPane(ITextFramePane* pane, int line, int fromIndex, bool marksOnly = false);
  bool ClipToLineBox(ITextFramePane* pane, int line, bool decorations);
  // How far a character or its decorations may reach past its cell: along
  // line (half a border's pen and an italic box's widening) and across the
  // lines (a border's growth).
  int32_t ReachAlong(int line) const;
  int32_t ReachAcross() const;
  // The box (layout space) erased before the tail of line from fromIndex
  // is drawn again, by the line's loaded slots.
  FDMRECT TailBox(int line, int fromIndex) const;
  // The highlighted cells of that erased tail inverted again.
  void RestoreTailHighlight(ITextFramePane* pane, int line, int fromIndex);
  void DrawLineInBox(ITextFramePane* pane, int line, int fromIndex, bool marksOnly);
  // Whether the cell of line's character at cellX, grown by what a
  // character or its decorations may reach beyond it, meets the clip box
  // (client pixels).
  bool CellMeetsClip(ITextFramePane* pane, int line, int32_t cellX, int32_t advance,
                     const RECT& clip) const;
  // The frame's line spacing (the gap between lines).
  int32_t LineGap() const;
  void DrawEditMark(ITextFramePane* pane, double x, double y);
  int DrawColumnLines(ITextFramePane* pane, int first, int last, int start, int mode);
  void ForEachPaneOfCaretPage(const std::function<void(ITextFramePane*, HDC)>& work);
  void DrawReverseBoxes(ITextFramePane* pane, int line, int fromIndex);
  void FillLayoutRect(ITextFramePane* pane, FDMRECT box, COLORREF colour, const uint8_t* rows);
  // The edit marks' painter and what they leave on screen: the line
  // positions the ruler shows (entry 0 the count, then one offset per line
  // of the first column and the last line's end) and before the last
  // update, and whether the overflow mark is drawn.
  friend class EditMarkPainter;
  struct LineRuler {
    int count = 0;
    std::array<int32_t, textlayout::kLineTableSize + 1> offsets{};
  };
  void RebuildLineRuler(LineRuler* ruler) const;
  LineRuler lineRuler_;
  LineRuler previousLineRuler_;
  bool overflowMarkDrawn_ = false;
  HGCI gci_ = nullptr;
  int drawingRop_ = 0;
  COLORREF drawingBackground_ = 0;
  std::array<GciGlyph, kBatchEntries> batch_{};
  int batchCount_ = 0;
  GciTextOutput batchOutput_{};
  // Writing direction.
  int LayoutDirection() const;
  bool MapsUnchanged() const;
  FDMPOINT rotationCentre_{};
  // Layout.
  bool relaxedPass_ = false;
  int baseSize_ = 0;
  int baseSpacing_ = 0;
  int pitch_ = 0;
  int halfPitch_ = 0;
  int lineStartPos_ = 0;
  int composeLimit_ = 0;
  int controlEnd_ = 0;
  int paragraphAlign_ = 0;
  int slotCount_ = 0;
  int spreadResult_ = 0;
  std::array<LineSlot, textlayout::kSlotCount> slots_{};
  // The paragraph values of the line being composed.
  void LoadParagraphProperties(int lineStart);
  int paragraphPitch_ = -1;                // -1: by the frame's pitch mode
  std::array<int, 4> paragraphIndents_{};  // first line start, end; other lines start, end
  bool paragraphIndented_ = false;
  // The information-character group the characters being measured belong to.
  int groupLeft_ = 0;
  int groupGap_ = 0;
  int groupExtra_ = 0;
  // A superscript group's members: the width its header stores, and
  // whether the next member is its first.
  bool groupStacked_ = false;
  bool groupFirst_ = false;
  int groupWidth_ = 0;
  // The stacked parts of a superscript group (header units 7/8, 9/10 and
  // 11/12: each part's offset across the line from the line's reference,
  // and its entry: type in bits 8-11, length in bits 0-7). The parts'
  // members follow the header back to back, in entry order.
  struct StackedPart {
    int from = 0;
    int to = 0;  // behind its last member
    int kind = 0;
    int offset = 0;
  };
  struct StackedGroup {
    int header = 0;
    int first = 0;  // the group's first member
    int end = 0;    // behind its last member
    int width = 0;
    std::array<StackedPart, 3> parts{};
  };
  // The superscript group whose header starts at header; false when none
  // starts there. Parts that claim more members than the group holds are
  // cut to its members.
  bool ReadStackedGroup(int header, StackedGroup* group);
  static const StackedPart* PartOf(const StackedGroup& group, int index);
  // How a part of kind stands on its reference: 1 on it, 0 centred on it,
  // 2 hanging from it (the frame's character alignments 256, 0 and 512).
  static int PartAlignment(int kind);
  // The extents before (up) and behind (down) the reference of a cell of
  // height g with base shift h by alignment (as PartAlignment).
  static void AlignedExtent(int alignment, int g, int h, int* up, int* down);
  // The cell height (size after vertical scaling) and base shift of index.
  void CellHeightAndShift(int index, int* g, int* h);
  // The frame's character alignment as PartAlignment counts it.
  int FrameCharAlignment() const;
  // The extent of member index of a superscript group: above the line's
  // reference, and its height; false when index is no member of one.
  bool StackedCharacterExtent(int index, int32_t* above, int32_t* height);
  // The layout values of the superscript group whose header starts at
  // header, from its members: its width (unit 3, the widest part), its
  // largest cell height (unit 4) and the parts' offsets. The first part
  // stands on the line; each other part moves off the parts of its side
  // (an earlier element above, a later one below) only as far as it
  // overlaps them.
  void UpdateSuperscriptLayout(int header);
  // The layout values of the superscript groups whose members lie in
  // first..last (excluded), after their attributes or fonts changed.
  void UpdateSuperscriptsIn(int first, int last);
  // SetAnnotation's extension of the group before the range: false when
  // there is none it may extend (nothing changed then).
  bool ExtendAnnotation(int start, int end, int entryType);
  bool openEnded_ = false;
  std::bitset<textlayout::kLineTableSize> redraw_;
  std::array<textlayout::TextLineRecord, textlayout::kLineTableSize> previousLines_{};
  void MarkRedraw(int line, bool composedFirst);
  int ReflowLines(int line, int firstChanged, int lastChar, int options);
  // The lines marked by the last layout erased (their old and new boxes)
  // and drawn again; the highlight inverted again on them.
  void RedrawMarkedLines();
  // Set while a layout only measures (opening, the end's last layout).
  bool layoutOnly_ = false;
  // A frame of fit mode 2 that is no one-line frame: its width follows its
  // longest line.
  bool GrowsAcross() const;
  MISCBLOCK scratchBlock_ = 0;

 protected:
  MISCBLOCK workBlock_ = 0;

 private:
  // Fonts.
  int ResolveFontId(int id) const;
  int StyleVariant(int id, uint32_t style);
  int cachedFontId_ = -1000;
  // Advances at 1024 units per em by font id and character.
  int FontAdvance1024(int fontId, char16_t code);
  bool FontIsSymbol(int fontId);
  std::unordered_map<uint32_t, int> advances_;
  // The text-output context characters are measured in, made on the first
  // measurement and deleted with the editor.
  HTEXCONTEXT referenceFont_ = nullptr;
  // The descriptions of the four fonts a font change over a range gives.
  std::array<std::array<uint8_t, textstore::kFontDescriptionBytes>, 4> defaultDescriptions_{};
  std::array<uint8_t, textstore::kFontDescriptionBytes> cachedFont_{};
  bool classByCode_ = false;
  int forcedFont_ = 0;
  std::array<uint8_t, textstore::kAttributeBytes> sharedAttributes_{};
  std::array<uint8_t, kNameBytes> frameName_{};
  std::array<uint8_t, kRecordBytes> simpleRecordBuffer_{};
  std::array<textlayout::TextLineRecord, textlayout::kLineTableSize> lines_{};

  // Opening and writing back.
  void CloseOpenFrame(int endCode);
  // An unrotated frame's lines and marks drawn in the panes at opening; a
  // rotated one's area given to the panes to draw again.
  void DrawOpenedFrame();
  void ReleaseBusy();
  void PostEditingStates(bool open);
  int FitMode() const;
  bool modifiedAtOpen_ = false;
  bool openedByCommand_ = false;
  bool endQuietly_ = false;
  bool busy_ = false;
  int16_t savedRotation_ = 0;
  std::vector<uint8_t> beforeImage_;
  // The undo step.
  void WriteSnapshot(uint32_t offset, uint32_t* end);
  // The open frame drawn again after an undo exchanged its state; before
  // is the frame's rectangle as it was.
  void RedrawAfterUndo(const FDMRECT& before);
  void ReadSnapshot(uint32_t offset);
  MISCBLOCK snapshotBlock_ = 0;
  uint32_t afterOffset_ = 0;
  int stepState_ = 0;
  int stepKind_ = 0;
  int16_t stepCaretLine_ = 1;
  int16_t stepCaretIndex_ = 1;
  // The selection and held keys.
  void StartSelection();
  void FollowCaret();
  void HighlightRange(int start, int end);
  void RemoveHighlight();
  // The document rectangles of the cells of from..to.
  std::vector<FDMRECT> CellRects(int from, int to);
  void InvertRects(ITextFramePane* pane, HDC dc, const std::vector<FDMRECT>& cells);
  // A redraw that filled the frame took the highlight away in that pane:
  // its cells are inverted there again.
  void RestoreHighlightInPane(ITextFramePane* pane, HDC dc);
  void DeleteRangeAt(int start, int end);
  bool textSelected_ = false;
  int anchorLine_ = 1;
  int anchorIndex_ = 1;
  SelectionRange selectionRange_;
  void CellOf(int index, TextCaret* cell);
  bool GroupAround(int pos, int* start, int* end);
  bool highlightDrawn_ = false;
  int highlightStart_ = 1;
  int highlightEnd_ = 0;
  int backSpaceCount_ = 0;
  int deleteCount_ = 0;
  TextCaret heldCaret_;
  // Style application: the kept selection as a range (false without
  // one), and the group-text helpers.
  bool SelectionPreamble(TextRange* range, bool decoration);
  // The range SelectionPreamble takes, without its edit step or caret.
  bool SelectedRange(TextRange* range);
  void SelectionEpilogue(bool placeCaret);
  void ApplyMaskToTyping(const uint8_t* mask, const uint8_t* value);
  void FillCharStyleFrom(const uint8_t* attributes);
  bool GroupAtCaret(int kind, int* headerStart);
  // The header and enclosed units of the group of kind at the caret, its
  // attributes remembered; false when the caret stands on none.
  bool ReadGroupAtCaret(int kind, std::u16string* units);
  void WriteGroupText(int kind, std::u16string_view text, const std::array<char16_t, 3>& entries);
  std::array<uint8_t, textstore::kAttributeBytes> groupAttributes_{};
  int groupFont_ = -1;
  struct SettingsStep {
    bool pending = false;
    int page = 0;
    int index = -1;
    std::array<uint8_t, kRecordBytes> record{};
  };
  SettingsStep settingsStep_;
  // Typing.
  std::array<uint8_t, textstore::kAttributeBytes> pendingAttributes_{};
  int pendingJapanese_ = 0;
  int pendingAlphabet_ = 0;
  void TypingAttributes(uint8_t* attributes, int* font, std::array<int, 4>* fonts);
  // Encloses [start, *end) in a group with header (its member count is
  // filled in) and the trailer; *end is limited to 40 members. The members
  // enclosed, 0 when nothing changed.
  int InsertGroup(int start, int* end, const char16_t* header, int headerUnits);
  int32_t NaturalWidth(int first, int count, int* largestSize);
  // The gap of the even-spacing group whose header is at start (units 4
  // and 5) for its members over columns half pitches.
  void UpdateEvenSpacing(int start, int members, int columns);
  // Caret hosting: a pane owns the caret, and what was shown or open when
  // it was last destroyed there.
  bool caretHosted_ = false;
  bool caretWasShown_ = false;
  bool imeWasOpen_ = false;
  bool modalHidCaret_ = false;
  // Input method.
  bool imeOpened_ = false;
  bool imeSuspended_ = false;
  bool compositionActive_ = false;
  int reconvertStart_ = 0;
  HWND ImeWindow() const;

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
  bool editedFromFrame_ = false;  // editedText_ was copied from an open frame
  int selectionUnit_ = 0;
  // The start a macro marked for a range selected with the caret.
  bool markSet_ = false;
  int mark_ = 1;
  int positionValue_ = 0;
  uint32_t flagWord_ = 1;
  StyleValues frameStyles_[2] = {kDefaultStyle, kDefaultStyle};
  std::array<int32_t, 5> paragraphSpacing_{};
  std::array<int16_t, 4> fonts_{};
  std::map<int, int32_t> commandValues_;
  std::map<int, int32_t> commandSwitches_;
  std::vector<std::u16string> fontList_;
  std::u16string lastSearchText_;
  std::u16string lastReplaceText_;
  SearchOptions lastOptions_;
  bool searched_ = false;
  bool replaced_ = false;
  uint16_t searchState_ = 0;
  // Find and replace over the frames.
  class TextSearchEngine* SearchEngine() const;
  // The units of figure index of page (position p of the frame at p - 1);
  // false unless it is a text frame holding more than its paragraph end.
  bool FrameUnits(int page, int index, std::u16string* units);
  bool NextSearchFrame(bool forward, int* page, int* index);
  bool InsideControlSequence(const std::u16string& units, size_t at) const;
  std::u16string ReplacementFor(const std::u16string& matched) const;
  void EndSearchRun(int replaced);
  TextSearchRequest searchRequest_{};
  bool searchFailed_ = false;
  SearchHistory searchHistory_;
};
