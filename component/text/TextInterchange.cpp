// The open frame's text exchanged with the clipboard and files through the
// text converter: the stored text handed to the converter's exports, and
// imported text spliced in at the caret.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "text/TextFrameEditor.h"
#include "text/convert/TextConverter.h"
#include "text/convert/TextFrameTextLoader.h"

using namespace textstore;

namespace {

// The per-position blocks hold the text's N + 2 positions.
bool BlocksHoldText(const CTextFrameEditor& editor) {
  const int n = editor.CharCount();
  return n >= 1 && MiscBlockSize(editor.CharBlock()) >= static_cast<uint32_t>(n + 2) * 2 &&
         MiscBlockSize(editor.AttributeBlock()) >= static_cast<uint32_t>(n + 2) &&
         MiscBlockSize(editor.FontRecordBlock()) >= static_cast<uint32_t>(n + 2);
}

int CopyText(HGLOBAL storedText, int kind, HGLOBAL* out) {
  TextConverter converter;
  return converter.ExportToHGlobal(storedText, kind, out);
}

}  // namespace

HGLOBAL CTextFrameEditor::MakeStoredText() const {
  if (!BlocksHoldText(*this)) return nullptr;
  const int count = CharCount() - 1;
  std::vector<char16_t> chars(static_cast<size_t>(count));
  std::vector<uint8_t> attrs(static_cast<size_t>(count) * kAttributeBytes);
  std::vector<uint8_t> fonts(static_cast<size_t>(count) * kFontRecordBytes);
  if (count > 0) ReadRange(1, count, chars.data(), attrs.data(), fonts.data());
  std::vector<uint8_t> table(MiscBlockSize(fontTableBlock_));
  MiscBlockRead(fontTableBlock_, 0, static_cast<uint32_t>(table.size()), table.data());
  return TextFrameTextLoader::MakeStoredText(chars.data(), attrs.data(), fonts.data(),
                                             static_cast<uint32_t>(count), table.data(),
                                             static_cast<uint32_t>(table.size()));
}

int CTextFrameEditor::CopyTextAsRtf(HGLOBAL storedText, HGLOBAL* out) {
  return CopyText(storedText, TextConverter::kRtf, out);
}
int CTextFrameEditor::CopyTextAsMultiByte(HGLOBAL storedText, HGLOBAL* out) {
  return CopyText(storedText, TextConverter::kMultiByte, out);
}
int CTextFrameEditor::CopyTextAsUnicode(HGLOBAL storedText, HGLOBAL* out) {
  return CopyText(storedText, TextConverter::kUnicode, out);
}

int CTextFrameEditor::SaveText(IStream* stream, int kind) {
  if (!stream || !BlocksHoldText(*this)) return 0;
  if (CharCount() <= 1) ThrowDocumentError(kErrNoText);
  HGLOBAL stored = MakeStoredText();
  if (!stored) return 0;
  TextConverter converter;
  const int written = converter.ExportToStream(stored, kind, stream);
  GlobalFree(stored);
  return written;
}

int CTextFrameEditor::SaveTextAsRtf(IStream* stream) { return SaveText(stream, TextConverter::kRtf); }
int CTextFrameEditor::SaveTextAsMultiByte(IStream* stream) {
  return SaveText(stream, TextConverter::kMultiByte);
}
int CTextFrameEditor::SaveTextAsUnicode(IStream* stream) {
  return SaveText(stream, TextConverter::kUnicode);
}

void CTextFrameEditor::PrepareImport(TextConverter* converter) {
  std::array<uint8_t, kAttributeBytes> first{};
  ReadRange(1, 1, nullptr, first.data(), nullptr);
  std::array<uint8_t, kFontDescriptionBytes> japanese{};
  std::array<uint8_t, kFontDescriptionBytes> alphabet{};
  FontDescriptionOf(JapaneseFont(), japanese.data());
  FontDescriptionOf(AlphabetFont(), alphabet.data());
  converter->SetDefaults(first.data(), japanese.data(), alphabet.data());
  converter->SetFrameRecord(WorkRecord());
}

int CTextFrameEditor::ImportAndSplice(
    const std::function<int(TextConverter*, textconv::TextBuffers*)>& import) {
  if (!BlocksHoldText(*this)) return 0;
  TextConverter converter;
  PrepareImport(&converter);
  textconv::TextBuffers buffers;
  if (!import(&converter, &buffers)) return 0;
  struct Free {
    textconv::TextBuffers& buffers;
    ~Free() { buffers.Free(); }
  } free{buffers};
  return SpliceImportedText(buffers);
}

int CTextFrameEditor::PasteText(HGLOBAL block, int kind) {
  return ImportAndSplice([&](TextConverter* converter, textconv::TextBuffers* buffers) {
    return converter->ImportFromHGlobal(block, kind, buffers);
  });
}

int CTextFrameEditor::InsertTextFile(IStream* stream, int kind) {
  if (!stream) return 0;
  return ImportAndSplice([&](TextConverter* converter, textconv::TextBuffers* buffers) {
    return converter->ImportFromStream(stream, kind, buffers);
  });
}

int CTextFrameEditor::SpliceImportedText(const textconv::TextBuffers& buffers) {
  const uint32_t units = buffers.Units();
  std::vector<char16_t> chars(units);
  std::vector<uint8_t> attrs(static_cast<size_t>(units) * kAttributeBytes);
  std::vector<uint8_t> slots(static_cast<size_t>(units) * kFontRecordBytes);
  MiscBlockRead(buffers.characters, 0, units * 2, chars.data());
  MiscBlockRead(buffers.attributes, 0, units, attrs.data());
  MiscBlockRead(buffers.fontSlots, 0, units, slots.data());
  // The caret's paragraph keeps its own format.
  uint32_t first = 0;
  if (units > 1 && chars[0] == kPropertyGroup) first = std::min<uint32_t>(chars[1], units);
  if (first >= units) ThrowDocumentError(kErrNoText);
  // The imported font ids become ids of the frame's font table.
  std::map<uint16_t, int> ids;
  const uint32_t fontBytes = MiscBlockSize(buffers.fonts);
  for (uint32_t at = 0; at + kFontEntryBytes <= fontBytes; at += kFontEntryBytes) {
    uint8_t entry[kFontEntryBytes];
    MiscBlockRead(buffers.fonts, at, kFontEntryBytes, entry);
    int id = JapaneseFont();
    if (!FindOrAddFont(entry + 2, &id)) id = JapaneseFont();
    ids[shared::ReadU16LE(entry)] = id;
  }
  for (uint32_t i = first; i < units; ++i) {
    uint8_t* slot = slots.data() + static_cast<size_t>(i) * kFontRecordBytes;
    const auto found = ids.find(shared::ReadU16LE(slot));
    shared::PutI16LE(slot, static_cast<int16_t>(found != ids.end() ? found->second : JapaneseFont()));
    shared::PutU16LE(slot + 2, 0);
  }
  int count = static_cast<int>(units - first);
  const int room = std::max(0, kMaxTextUnits - CharCount());
  const bool cut = count > room;
  count = std::min(count, room);
  const int pos = std::max<int>(1, textCaret_.index);
  const int line = std::max<int>(1, LineOfPosition(textCaret_.line, pos));
  int inserted = 0;
  if (count > 0) {
    inserted = InsertAtLine(line, pos, count, chars.data() + first,
                            attrs.data() + static_cast<size_t>(first) * kAttributeBytes,
                            slots.data() + static_cast<size_t>(first) * kFontRecordBytes, true);
    textChanged_ = true;
    SetCaret(line, pos + inserted);
  }
  if (cut) ThrowDocumentError(kErrTextFull);
  return inserted > 0 ? 1 : 0;
}
