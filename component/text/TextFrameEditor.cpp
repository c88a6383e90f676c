/*
 * Takes a text frame through editing: it builds the record of a new frame from the document's
 * styles, loads a stored one into frame_, marks it as being edited and writes it back when editing
 * ends. LoadFrame fills frame_ with its page and index, PrepareFrame sets the mark, and EndEditing
 * clears it and replaces the figure. The measures are values read out of frame_ and must be
 * refreshed after the record changes. Search and replace commands run on a text copy, except that
 * a replacement with a frame open goes to the frame itself.
 */
#include "text/TextFrameEditor.h"

#include <algorithm>
#include <cstdint>

#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "bwtex/TexAttributes.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "objectmodel/attributes/CharStyle.h"
#include "objectmodel/attributes/StringSetup.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/services/UnitConversions.h"
#include "text/TextSearchEngine.h"
#include "win/Caret.h"

using shared::FigureKind;

namespace {

constexpr uint8_t kInsideComposite = 255;
// The low five bits are 22, the kind that the text area code tests for.
constexpr uint16_t kTextFrameKindWord = 0x6016;
constexpr int kTextDataAtField = 30;
// The text of a new frame lies right behind the frame's head.
constexpr uint16_t kTextDataAt = figures::kTextFrameHeadBytes;
constexpr uint32_t kTextInRecord = 0xFFFFFFFF;
constexpr uint16_t kSimpleFrameBit = 0x8000;
constexpr uint16_t kParagraphEnd = 13;
// The empty text: the starting paragraph end, and the two that close it.
constexpr int kEmptyTextUnits = 3;
constexpr uint16_t kEmptyCharCount = 1;  // characters + 1
constexpr int kCharStyleAt = 50;
constexpr uint16_t kKumiMask = 0x0007;
// Shares a word with the composition bits, which kKumiMask keeps to the low three, so neither
// disturbs the other.
constexpr uint16_t kBeingEdited = 0x4000;
constexpr int16_t kJapaneseFontNumber = 0;
constexpr int16_t kLatinFontNumber = 1;

bool IsTextFrameKind(FigureKind kind) {
  return kind == FigureKind::TextFrame || kind == FigureKind::LargeTextFrame;
}

// A font entry: its number, then the description of the font's text (the
// text library's default attributes when the text does not resolve).
void FillFontEntry(uint8_t* entry, int16_t number, const std::u16string& fontText) {
  // Clearing the whole entry first leaves zeros wherever the description does not write. The
  // description starts at byte 2, behind the 16-bit font number.
  std::fill(entry, entry + CTextFrameEditor::kFontEntryBytes, uint8_t{0});
  shared::PutI16LE(entry, number);
  if (fontText.empty() ||
      !TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(fontText.c_str()), entry + 2)) {
    GetDefaultTextAttributes(entry + 2);
  }
}

}  // namespace

// Closes what is still open before releasing what it may need: first the open frame, then the
// editing state, then the font, the buffers and blocks, and last the context. Handles that are
// zero are skipped.
CTextFrameEditor::~CTextFrameEditor() {
  // A frame still open ends as the user ends it; a destructor cannot pass
  // the store's error on.
  if (IsOpen()) {
    try {
      CloseOpenFrame(kEndCommit);
    } catch (const CSprException&) {
    }
  }
  if (editing_) EndEditing(kEndByOtherOperation);
  TexDeleteFont(referenceFont_);
  FreeRectBuffer();
  for (MISCBLOCK b : {charBlock_, attrBlock_, fontRecBlock_, fontTableBlock_, scratchBlock_,
                      workBlock_, snapshotBlock_}) {
    if (b) MiscBlockFree(b);
  }
  if (gci_) GciDestroyContext(gci_);
}

// Fails without a document. The current page is noted here, at the start, and not followed
// afterwards by this method.
bool CTextFrameEditor::BeginEditing() {
  editing_ = document_ != nullptr;
  if (editing_) page_ = document_->GetCurrentPage();
  return editing_;
}

// Ends in a fixed order: the open frame is closed first, and then a record loaded in frame_ is
// written back and dropped. When editing was not on, it returns before touching the end code, the
// saved state or the caret.
void CTextFrameEditor::EndEditing(int endCode) {
  if (IsOpen()) CloseOpenFrame(endCode);
  if (!editing_) return;
  if (!frame_.empty()) {
    // The mark is cleared before the record is stored, so it does not reach the store from here:
    // 0x4003 becomes 0x0003.
    shared::PutU16LE(
        frame_.data() + figures::kTextFrameNameFlagsAt,
        shared::ReadU16LE(frame_.data() + figures::kTextFrameNameFlagsAt) & ~kBeingEdited);
    HFDM store = document_->FigureStore();
    auto* pageSet = reinterpret_cast<const FDMPAGESET*>(document_->EditablePageSet());
    // FdmReplaceFigure is given an index but no page, so the frame's own page must be made the
    // edit page first. framePage_ is used because page_ may be another one.
    if (FdmSelectEditPage(store, pageSet, framePage_)) {
      FdmReplaceFigure(store, frameIndex_, frame_.data());
    }
    UnloadFrame();
  }
  editing_ = false;
  lastEndCode_ = endCode;
  stateAtLastEnd_ = stateWord_;
  // A caret hosted by a pane stays there for the next frame.
  if (!caretHosted_) RemoveCaret();
}

int CTextFrameEditor::OnSelectContinueKeyChanged(int key) {
  continueKey_ = key;
  return continueKey_;
}

// Does nothing unless a frame is being edited. The window and the zeroed show count must be set
// before the caret is placed and shown, as they describe the caret in its new pane.
void CTextFrameEditor::RestoreCaret(HWND pane) {
  if (!FrameBeingEdited()) return;
  caretWindow_ = pane;
  caretShownCount_ = 0;
  PlaceCaret(&textCaret_);
  ShowCaret();
}

void CTextFrameEditor::RemoveCaret() {
  // The caret is destroyed only if it is still in the window this editor put it in; another window
  // may have taken it meanwhile.
  if (caretWindow_ && BwGetCaretWindow() == caretWindow_) DestroyCaret();
  caretWindow_ = nullptr;
  caretHosted_ = false;
  caretShownCount_ = 0;
}

// Ends editing with the deactivating bit set, so code run by EndEditing can tell this case apart.
// Afterwards that one bit returns to its earlier value, and other changes made to the state word
// meanwhile are kept.
void CTextFrameEditor::CommitOnDeactivate() {
  if (!editing_) return;
  const uint32_t saved = stateWord_ & kStateDeactivating;
  stateWord_ |= kStateDeactivating;
  EndEditing(kEndCommit);
  stateWord_ = (stateWord_ & ~kStateDeactivating) | saved;
}

void CTextFrameEditor::ApplyTextSetup() {
  // Starting from fresh defaults keeps values of an earlier style from surviving where a style is
  // missing now. The flag is set even without any styles, so CreateFrameRecord does not repeat the
  // work.
  setup_ = TextSetup{};
  setupTaken_ = true;
  CCharStyle* chars = document_ ? document_->GetCharStyle() : nullptr;
  CTextFrameStyle* frame = document_ ? document_->GetTextFrameStyle() : nullptr;
  int32_t sizeTenths = chars ? chars->m_charSize : 0;
  // The first positive size wins: character style, then frame style, then the default. A character
  // size of 0 with a frame style size of 120 gives 12 pt.
  if (sizeTenths <= 0 && frame) sizeTenths = frame->m_values.charSize;
  if (sizeTenths <= 0) sizeTenths = kDefaultCharSizeTenths;
  // The record's size field holds 1 to 250 pt.
  sizeTenths = std::clamp(sizeTenths, kMinCharSizeTenths, kMaxCharSizeTenths);
  PackedCharStyle& s = setup_.chars;
  s.charSize = static_cast<uint16_t>(TenthPointToInternal(sizeTenths));
  if (chars) s.TakeAttributes(*chars);
  std::u16string japanese = CTextFrameStyle::kDefaultKanjiFont;
  std::u16string latin = CTextFrameStyle::kDefaultAlphabetFont;
  if (frame) {
    const CTextFrameStyle::Values& v = frame->m_values;
    s.charSpacing = static_cast<uint16_t>(PercentToFixed1024(v.charSpacing));
    // Clamped before the cast, which would otherwise wrap: a converted value of 70000 is stored as
    // 65535 and a negative one as 0.
    setup_.lineSpacing = static_cast<uint16_t>(
        std::clamp<int32_t>(TenthPointToInternal(v.lineSpacing), 0, UINT16_MAX));
    setup_.rotation = static_cast<uint16_t>(v.rotation);
    setup_.composition = static_cast<uint16_t>(frame->GetKumiForRecord() & kKumiMask);
    // An empty font name in the style leaves the default font in place.
    if (!v.kanjiFont.empty()) japanese = v.kanjiFont;
    if (!v.alphabetFont.empty()) latin = v.alphabetFont;
  }
  FillFontEntry(setup_.japaneseFont.data(), kJapaneseFontNumber, japanese);
  FillFontEntry(setup_.latinFont.data(), kLatinFontNumber, latin);
}

// Builds a complete record for an empty frame: the head, three paragraph ends, then the Japanese
// and the Latin font entry. A rectangle with its edges reversed gives an empty vector, while one
// of zero width or height is accepted. The setup is taken on first use if nobody has applied it
// yet.
std::vector<uint8_t> CTextFrameEditor::CreateFrameRecord(const FDMRECT& rect, int) {
  if (rect.right < rect.left || rect.bottom < rect.top) return {};
  if (!setupTaken_) ApplyTextSetup();
  // The record starts as zeros, so a field not written below is 0.
  std::vector<uint8_t> record(kEmptySimpleFrameBytes, 0);
  uint8_t* r = record.data();
  r[0] = kInsideComposite;
  shared::PutU16LE(r + figures::kKindWordAt, kTextFrameKindWord);
  // The length covers the head, the text and both font entries, not the head alone.
  shared::PutU32LE(r + figures::kTextFrameLengthAt, kEmptySimpleFrameBytes);
  shared::PutI32LE(r + figures::kTextFrameRectAt, rect.left);
  shared::PutI32LE(r + figures::kTextFrameRectAt + 4, rect.top);
  shared::PutI32LE(r + figures::kTextFrameRectAt + 8, rect.right);
  shared::PutI32LE(r + figures::kTextFrameRectAt + 12, rect.bottom);
  shared::PutU32LE(r + figures::kTextFramePlaceAt, kTextInRecord);
  shared::PutU16LE(r + kTextDataAtField, kTextDataAt);
  shared::PutU16LE(r + figures::kTextFrameSimpleAt, kSimpleFrameBit);
  shared::PutU16LE(r + figures::kTextFrameCharCountAt, kEmptyCharCount);
  shared::PutU16LE(r + figures::kTextFrameNameFlagsAt, setup_.composition);
  shared::PutU16LE(r + figures::kTextFrameRotationAt, setup_.rotation);
  // These numbers refer to the font entries at the end of the record, which FillFontEntry gave the
  // same numbers. Kanji and kana share the Japanese font, letters and digits the Latin one; the
  // numbers must be changed in both places together.
  shared::PutI16LE(r + figures::kTextFrameKanjiFontAt, kJapaneseFontNumber);
  shared::PutI16LE(r + figures::kTextFrameKanaFontAt, kJapaneseFontNumber);
  shared::PutI16LE(r + figures::kTextFrameAlphabetFontAt, kLatinFontNumber);
  shared::PutI16LE(r + figures::kTextFrameNumericFontAt, kLatinFontNumber);
  shared::PutU16LE(r + figures::kTextFrameLineSpacingAt, setup_.lineSpacing);
  setup_.chars.Write(r + kCharStyleAt);
  uint8_t* text = r + kTextDataAt;
  for (int i = 0; i < kEmptyTextUnits; ++i) shared::PutU16LE(text + 2 * i, kParagraphEnd);
  uint8_t* fonts = text + 2 * kEmptyTextUnits;
  std::copy(setup_.japaneseFont.begin(), setup_.japaneseFont.end(), fonts);
  std::copy(setup_.latinFont.begin(), setup_.latinFont.end(), fonts + kFontEntryBytes);
  return record;
}

// The previous frame is dropped first, so after a failure no frame is loaded. Answers 1 when
// loaded and 0 otherwise.
int CTextFrameEditor::LoadFrame(int page, int index) {
  UnloadFrame();
  if (!document_) return 0;
  HFDM store = document_->FigureStore();
  auto* pageSet = reinterpret_cast<const FDMPAGESET*>(document_->EditablePageSet());
  int kind = 0;
  int size = 0;
  // Kind and size are checked before memory is taken for the record: a figure that is no text
  // frame, or whose size is not positive or above the limit, is refused.
  if (!FdmGetFigureInfo(store, pageSet, page, index, &kind, &size) ||
      !IsTextFrameKind(static_cast<FigureKind>(kind)) || size <= 0 ||
      size > static_cast<int>(CFigureObject::kMaxBoundsRecordBytes)) {
    return 0;
  }
  std::vector<uint8_t> record(static_cast<size_t>(size));
  // FdmReadFigure is given no page and relies on the one selected just before. The record goes
  // into a local buffer, so a failed read leaves frame_ empty.
  if (!FdmSelectPage(store, pageSet, page) ||
      FdmReadFigure(store, index, record.data(), size, FDM_PART_WHOLE) <= 0) {
    return 0;
  }
  frame_ = std::move(record);
  framePage_ = page;
  frameIndex_ = index;
  RelayoutFromRecord();
  return 1;
}

// An empty frame_ is what the other methods take as "nothing loaded". Page and index keep their
// old values and mean nothing until the next load.
void CTextFrameEditor::UnloadFrame() {
  frame_.clear();
  measures_ = Measures{};
}

// Needs a loaded frame. It turns editing on without BeginEditing and sets the mark in the copy in
// memory alone; EndEditing takes it off again.
void CTextFrameEditor::PrepareFrame() {
  if (frame_.empty()) return;
  editing_ = true;
  uint8_t* word = frame_.data() + figures::kTextFrameNameFlagsAt;
  shared::PutU16LE(word, shared::ReadU16LE(word) | kBeingEdited);
}

// The numbers stay but are no longer to be relied on; GetCharSizeTenths then falls back to the
// setup until RelayoutFromRecord runs.
void CTextFrameEditor::InvalidateMeasures() { measures_.valid = false; }

void CTextFrameEditor::RelayoutFromRecord() {
  if (frame_.empty()) return;
  measures_.charSize = RecordCharSize(frame_.data());
  measures_.lineSpacing = shared::ReadU16LE(frame_.data() + figures::kTextFrameLineSpacingAt);
  RefreshFrame();
  // Set last, once size, line spacing and rectangle have been read from the record.
  measures_.valid = true;
}

// Changes the loaded record only. The measures keep the old rectangle until RefreshFrame, and the
// store gets the new one when EndEditing writes the frame back.
void CTextFrameEditor::SetFrameRect(const FDMRECT& rect) {
  if (frame_.empty()) return;
  uint8_t* r = frame_.data() + figures::kTextFrameRectAt;
  shared::PutI32LE(r, rect.left);
  shared::PutI32LE(r + 4, rect.top);
  shared::PutI32LE(r + 8, rect.right);
  shared::PutI32LE(r + 12, rect.bottom);
}

void CTextFrameEditor::RefreshFrame() {
  if (frame_.empty()) return;
  const uint8_t* r = frame_.data() + figures::kTextFrameRectAt;
  measures_.rect = {shared::ReadI32LE(r), shared::ReadI32LE(r + 4), shared::ReadI32LE(r + 8),
                    shared::ReadI32LE(r + 12)};
}

// The size lies in a different field for simple frames than for others, and in both the word is
// masked to get it. The result is in internal units, not tenths of a point.
int32_t CTextFrameEditor::RecordCharSize(const uint8_t* record) {
  if (figures::IsSimpleTextFrame(record)) {
    return shared::ReadU16LE(record + figures::kSimpleTextFrameCharSizeAt) &
           figures::kSimpleTextFrameCharSizeMask;
  }
  return shared::ReadU16LE(record + figures::kTextFrameCharSizeAt) & textstore::kAttrSizeMask;
}

void CTextFrameEditor::SetRecordCharSize(uint8_t* record, int32_t size) {
  if (figures::IsSimpleTextFrame(record)) {
    constexpr uint16_t kMask = figures::kSimpleTextFrameCharSizeMask;
    uint8_t* field = record + figures::kSimpleTextFrameCharSizeAt;
    // The size shares its word with other bits, so those are kept and the new size is masked to
    // stay out of them.
    shared::PutU16LE(field,
                     static_cast<uint16_t>((shared::ReadU16LE(field) & ~kMask) | (size & kMask)));
    return;
  }
  shared::PutU16LE(record + figures::kTextFrameCharSizeAt, static_cast<uint16_t>(size));
}

// Commands other than the four for search and replace are just remembered and answer 1. For these
// four, an engine run answers 1 even if nothing was found; the outcome is left in the setup. 0
// means there was no setup or no usable engine.
int CTextFrameEditor::RunCommand(int command) {
  lastCommand_ = command;
  const bool search =
      command == CStringSetup::kSearchCommand || command == CStringSetup::kSearchAgainCommand;
  const bool replace =
      command == CStringSetup::kReplaceCommand || command == CStringSetup::kReplaceAgainCommand;
  if (!search && !replace) return 1;
  // With a frame open the replacement goes into its blocks; the text
  // EditedText answers is a copy read from them.
  if (replace && IsOpen()) return RunSearchCommand(command);
  CStringSetup* setup = document_ ? document_->GetStringSetup() : nullptr;
  // The cast gives null both for an empty engine pointer and for an engine of another type.
  auto* engine = setup ? dynamic_cast<TextSearchEngine*>(setup->m_searchEngine.get()) : nullptr;
  if (!engine) return 0;
  // The engine gets the address of the member text, so with no frame open a replacement changes
  // that text in place.
  const TextSearchEngine::Result result =
      engine->Run(BuildTextSearchRequest(*setup), &EditedText(), replace);
  setup->m_status = result.code > 0 ? 1 : 0;
  if (replace) setup->m_replaceCount = result.replaced;
  if (result.code == TextSearchEngine::kEngineError) setup->m_errorPosition = 1;
  return 1;
}

// With a frame open the text is read afresh on each call, and if that fails the earlier text
// stays. With none open, text taken from a frame is cleared once, while text from elsewhere is
// kept.
std::u16string& CTextFrameEditor::EditedText() {
  if (IsOpen()) {
    std::u16string text;
    if (CopyRangeAsText({1, 0, 1, CharCount()}, &text, true)) {
      editedText_ = std::move(text);
      editedFromFrame_ = true;
    }
  } else if (editedFromFrame_) {
    // A closed frame's text is not the text being edited any more.
    editedText_.clear();
    editedFromFrame_ = false;
  }
  return editedText_;
}

void CTextFrameEditor::SetInputReference(int style) {
  // Once the fixed reference style is set, later calls here cannot replace it.
  if (inputReference_ == kFixedReferenceStyle) return;
  inputReference_ = style;
}

bool CTextFrameEditor::GetKanjiFontText(std::u16string* text) const {
  // Before a setup has been taken there is no font to describe, and the caller's string is left
  // unchanged.
  if (!setupTaken_) return false;
  *text = TexFontText(setup_.japaneseFont.data() + 2);
  return true;
}

// Prefers the loaded frame's size, then the setup's, then the default. The first two are kept in
// internal units and converted back; the default is already in tenths of a point.
int32_t CTextFrameEditor::GetCharSizeTenths() const {
  if (measures_.valid) return InternalToTenthPoint(measures_.charSize);
  if (setupTaken_) return InternalToTenthPoint(setup_.chars.charSize);
  return kDefaultCharSizeTenths;
}
