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
#include "view/errors/LibraryErrors.h"

using namespace textstore;

namespace {

// The per-position blocks hold the text's N + 2 positions.
bool BlocksHoldText(const CTextFrameEditor& editor) {
  const int n = editor.CharCount();
  // Block sizes count elements: the character block is made of single bytes, two to a position,
  // while the attribute and font blocks hold one whole record per position. A text of 10 units
  // needs 24, 12 and 12.
  return n >= 1 && MiscBlockSize(editor.CharBlock()) >= static_cast<uint32_t>(n + 2) * 2 &&
         MiscBlockSize(editor.AttributeBlock()) >= static_cast<uint32_t>(n + 2) &&
         MiscBlockSize(editor.FontRecordBlock()) >= static_cast<uint32_t>(n + 2);
}

}  // namespace

// Goes through the same transfer object as a copy of the whole text. A missing stream, blocks too
// small for the text or no transfer object give 0; a text of at most one unit raises kErrNoText
// before anything is allocated.
int CTextFrameEditor::SaveText(IStream* stream, int kind) {
  if (!stream || !BlocksHoldText(*this)) return 0;
  if (CharCount() <= 1) ThrowDocumentError(kErrNoText);
  HGLOBAL stored = WholeTextTransferObject();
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

// Has to run before the import: text that brings no formatting of its own needs defaults, and
// these are the attributes at position 1 with the Japanese and alphabet fonts of the frame.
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

// The import callback fills the buffers and answers 0 when it has nothing, in which case the
// frame's text is left alone. The result is 1 only if units were really inserted.
int CTextFrameEditor::ImportAndSplice(
    const std::function<int(TextConverter*, textconv::TextBuffers*)>& import) {
  if (!BlocksHoldText(*this)) return 0;
  TextConverter converter;
  PrepareImport(&converter);
  textconv::TextBuffers buffers;
  if (!import(&converter, &buffers)) return 0;
  // The guard exists because InsertTextBlockSet may leave by an exception; the buffers are freed
  // on that way too.
  struct Free {
    textconv::TextBuffers& buffers;
    ~Free() { buffers.Free(); }
  } free{buffers};
  return InsertTextBlockSet(buffers);
}

int CTextFrameEditor::InsertConvertedText(HGLOBAL block, int kind) {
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

int CTextFrameEditor::InsertTextBlockSet(const textconv::TextBuffers& set) {
  texttransfer::TransferContent text;
  const uint32_t units = set.Units();
  text.units.resize(units);
  text.attributes.resize(static_cast<size_t>(units) * kAttributeBytes);
  text.fontRecords.resize(static_cast<size_t>(units) * kFontRecordBytes);
  text.fontTable.resize(MiscBlockSize(set.fonts));
  // Characters are read as bytes, attributes and font slots as whole records, so the same units
  // count appears once doubled and twice plain.
  if (MiscBlockRead(set.characters, 0, units * 2, text.units.data()) != units * 2 ||
      MiscBlockRead(set.attributes, 0, units, text.attributes.data()) != units ||
      MiscBlockRead(set.fontSlots, 0, units, text.fontRecords.data()) != units ||
      MiscBlockRead(set.fonts, 0, static_cast<uint32_t>(text.fontTable.size()),
                    text.fontTable.data()) != text.fontTable.size()) {
    RaiseMemoryBlockError();
  }
  // A leading property group names its own length in its second unit. With 5 units and a length of
  // 5 nothing follows the group, so there is no text to insert; with 6 units one character is left
  // and the import goes on.
  if (units == 0 || (units > 1 && text.units[0] == kPropertyGroup && text.units[1] >= units)) {
    ThrowDocumentError(kErrNoText);
  }
  // Font ids are mapped to this document's before the insertion. BeginEditStep comes after the
  // checks, so that refused text opens no edit step.
  MapIncomingFontIds(text.fontTable, &text.fontRecords);
  BeginEditStep();
  return InsertIncomingText(&text, true) > 0 ? 1 : 0;
}
