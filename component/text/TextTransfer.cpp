// The open frame's text as a transfer block (convert/TextTransferBlock.h):
// built from a range of positions for the clipboard and drags, and read
// back in at the caret with its fonts mapped onto the frame's font table.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "text/TextFrameDocument.h"
#include "text/TextFrameEditor.h"
#include "text/convert/TextConverter.h"
#include "text/convert/TextFrameTextLoader.h"
#include "view/errors/LibraryErrors.h"

using namespace textstore;

namespace {

// Writing directions above this take one paragraph of incoming text.
constexpr int kMostMultiParagraphDirection = 1;
// A pasted text is cut to what leaves a frame this many units.
constexpr int kMostUnitsAfterPaste = 20000;
constexpr LONG kButtonsOk = 1;

// The length of the group that opens at units[at]: a paragraph property
// group [30, L, ..., L, 30] is L units, an information-character group
// [28, L, ...] L units of head, the base characters and the three-unit
// trailer. 0 when the group passes count or does not close as it opened.
int GroupLength(const std::vector<char16_t>& units, int at, int count) {
  if (at + 1 >= count) return 0;
  const char16_t open = units[at];
  int length = 0;
  if (open == kPropertyGroup) {
    length = units[at + 1];
    if (length < kPropertyFrameUnits || at + length > count || units[at + length - 1] != open) return 0;
  } else {
    const int head = units[at + 1];
    if (head < kTrailerUnits || at + head > count) return 0;
    length = head + units[at + head - 3] + kTrailerUnits;
    if (at + length > count || units[at + length - kTrailerUnits] != kGroupTrailer) return 0;
  }
  return length;
}

// The first paragraph end of units[0, count) outside groups; -1 when there
// is none or a group does not close as it opened.
int FirstParagraphEnd(const std::vector<char16_t>& units, int count) {
  for (int at = 0; at < count;) {
    const char16_t unit = units[at];
    if (unit == kParagraphEnd) return at;
    if (unit == kPropertyGroup || unit == kGroupHeader) {
      const int length = GroupLength(units, at, count);
      if (length == 0) return -1;
      at += length;
      continue;
    }
    ++at;
  }
  return -1;
}

}  // namespace

int CTextFrameEditor::BuildTransferBlock(std::vector<uint8_t>* block, int count, int start) const {
  if (count < 0 || start < 0 || start + count > CharCount() + 2) return 0;
  std::vector<char16_t> units(static_cast<size_t>(count));
  std::vector<uint8_t> attrs(static_cast<size_t>(count) * kAttributeBytes);
  std::vector<uint8_t> fonts(static_cast<size_t>(count) * kFontRecordBytes);
  if (count > 0) ReadRange(start, count, units.data(), attrs.data(), fonts.data());
  std::vector<uint8_t> table(MiscBlockSize(fontTableBlock_));
  if (!table.empty() &&
      MiscBlockRead(fontTableBlock_, 0, static_cast<uint32_t>(table.size()), table.data()) !=
          table.size()) {
    return 0;
  }
  texttransfer::TransferSource source;
  source.units = units.data();
  source.attributes = attrs.data();
  source.fontRecords = fonts.data();
  source.count = static_cast<uint32_t>(count);
  source.fontTable = table.data();
  source.fontEntries = static_cast<uint32_t>(table.size() / kFontEntryBytes);
  source.selectionUnit = static_cast<uint16_t>(selectionUnit_);
  source.japaneseFont = static_cast<int16_t>(JapaneseFont());
  source.latinFont = static_cast<int16_t>(AlphabetFont());
  return texttransfer::BuildTransferBlock(source, block) ? 1 : 0;
}

HGLOBAL CTextFrameEditor::TransferObjectOf(int count, int start) const {
  std::vector<uint8_t> block;
  if (!BuildTransferBlock(&block, count, start)) return nullptr;
  HGLOBAL object = GlobalAlloc(GMEM_MOVEABLE, block.size());
  void* bytes = object ? GlobalLock(object) : nullptr;
  if (!bytes) {
    if (object) GlobalFree(object);
    return nullptr;
  }
  std::memcpy(bytes, block.data(), block.size());
  GlobalUnlock(object);
  return object;
}

HGLOBAL CTextFrameEditor::WholeTextTransferObject() const {
  if (!IsOpen() && CharCount() < 1) return nullptr;
  return TransferObjectOf(std::max(0, CharCount() - 1), 1);
}

int CTextFrameEditor::BuildSelectionTransferObject(HGLOBAL* out) {
  *out = nullptr;
  if (!textSelected_) return 0;
  int start = selectionRange_.start;
  int end = std::min(selectionRange_.end + 1, CharCount());
  NormaliseDeleteRange(&start, &end);
  if (end <= start) return 0;
  *out = TransferObjectOf(end - start, start);
  if (!*out) RaiseMemoryBlockError();
  return 1;
}

int CTextFrameEditor::RenderTransferAs(int kind, HGLOBAL transferObject, HGLOBAL* out) {
  TextConverter converter;
  return converter.ExportToHGlobal(transferObject, kind, out);
}

int CTextFrameEditor::TestCopyRange(int count, int start) const {
  std::vector<uint8_t> block;
  return BuildTransferBlock(&block, count, start);
}

void CTextFrameEditor::MapIncomingFontIds(const std::vector<uint8_t>& fontTable,
                                          std::vector<uint8_t>* fontRecords) {
  if (fontTable.empty()) return;
  // Each incoming entry's id gets the id its description has here; a record
  // is rewritten once, by the id it arrived with.
  std::map<int16_t, int16_t> receiving;
  for (size_t at = 0; at + kFontEntryBytes <= fontTable.size(); at += kFontEntryBytes) {
    int id = 0;
    if (!FindOrAddFont(fontTable.data() + at + 2, &id)) break;
    receiving.emplace(shared::ReadI16LE(fontTable.data() + at), static_cast<int16_t>(id));
  }
  for (size_t at = 0; at + kFontRecordBytes <= fontRecords->size(); at += kFontRecordBytes) {
    uint8_t* record = fontRecords->data() + at;
    const auto found = receiving.find(shared::ReadI16LE(record));
    if (found != receiving.end()) shared::PutI16LE(record, found->second);
  }
}

int CTextFrameEditor::InsertIncomingText(texttransfer::TransferContent* text, bool cutToFit) {
  auto& units = text->units;
  int n = static_cast<int>(units.size());
  const int paragraphEnd = FirstParagraphEnd(units, n);
  if (GetWritingDirection() > kMostMultiParagraphDirection && paragraphEnd >= 0) n = paragraphEnd;
  int first = 0;
  const int caret = std::max<int>(1, textCaret_.index);
  const bool wholeParagraphs = paragraphEnd >= 0 && GetChar(caret - 1) == kParagraphEnd;
  if (!wholeParagraphs && n > 0 && units[0] == kPropertyGroup) {
    // Mid-paragraph the caret's paragraph keeps its own properties.
    first = std::min(n, std::max(0, static_cast<int>(GroupLength(units, 0, n))));
  }
  std::vector<char16_t> chars;
  std::vector<uint8_t> attrs;
  std::vector<uint8_t> fonts;
  for (int i = first; i < n;) {
    if (simpleForm_ && (units[i] == kGroupHeader || units[i] == kPropertyGroup)) {
      // A simple frame holds neither: the group goes with its units.
      const int length = GroupLength(units, i, n);
      i += length > 0 ? length : 1;
      continue;
    }
    chars.push_back(units[i]);
    if (simpleForm_) {
      attrs.insert(attrs.end(), sharedAttributes_.begin(), sharedAttributes_.end());
      uint8_t font[kFontRecordBytes] = {};
      shared::PutI16LE(font, static_cast<int16_t>(DefaultFontForClass(units[i])));
      fonts.insert(fonts.end(), font, font + kFontRecordBytes);
    } else {
      const auto* a = text->attributes.data() + static_cast<size_t>(i) * kAttributeBytes;
      const auto* f = text->fontRecords.data() + static_cast<size_t>(i) * kFontRecordBytes;
      attrs.insert(attrs.end(), a, a + kAttributeBytes);
      fonts.insert(fonts.end(), f, f + kFontRecordBytes);
    }
    ++i;
  }
  int count = static_cast<int>(chars.size());
  bool cut = false;
  if (cutToFit && CharCount() + count > kMaxTextUnits) {
    count = std::max(0, kMostUnitsAfterPaste - CharCount());
    cut = true;
  }
  int inserted = 0;
  if (count > 0) {
    const int line = std::max<int>(1, LineOfPosition(textCaret_.line, caret));
    inserted = InsertAtLine(line, caret, count, chars.data(), attrs.data(), fonts.data(), true);
    if (inserted > 0) {
      textChanged_ = true;
      SetCaret(line, caret + inserted);
    }
  }
  if (cut && document_) document_->FireInquire(kErrTextFull, kButtonsOk, 0, {});
  return inserted;
}

int CTextFrameEditor::InsertTransferAtCaret(HGLOBAL object, int stepBegun) {
  const auto* data = static_cast<const uint8_t*>(object ? GlobalLock(object) : nullptr);
  if (!data) return 0;
  // At most the object's bytes are read: a block whose size field, counts,
  // runs or offsets pass them is refused whole.
  texttransfer::TransferContent text;
  const bool read = texttransfer::ReadTransferBlock(data, GlobalSize(object), &text);
  GlobalUnlock(object);
  if (!read || text.units.empty()) return 0;
  HideCaret();
  if (textSelected_ && DeleteSelectedText()) stepBegun = 1;
  selectionUnit_ = 0;
  MapIncomingFontIds(text.fontTable, &text.fontRecords);
  if (!stepBegun) BeginEditStep();
  const int inserted = InsertIncomingText(&text, false);
  ShowCaret();
  return inserted > 0 ? 1 : 0;
}

int CTextFrameEditor::DeleteSelectedText() {
  if (!textSelected_) return 0;
  const SelectionRange range = selectionRange_;
  ClearTextSelection();
  DeleteSelection({range.startLine, range.start, range.endLine, range.end});
  SetCaret(range.startLine, range.start);
  return 1;
}
