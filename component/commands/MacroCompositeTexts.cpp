// The extra texts of a composite figure data value: set (400) and get
// (360). Text kinds 1, 2 and 3 are the attached blocks 2, 3 and 4; kind 1
// is a list of lines, each kept followed by CR LF.
#include <string>
#include <vector>

#include "edit/CompositeTextCommand.h"
#include "shell/DravDoc.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroObjectRefs.h"
#include "bwfdm/FdmGeometry.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/FigureKind.h"
#include "win/Text.h"

namespace {

// Kind 1 is read as an array of lines; kinds 2 and 3 are read as one whole string.
constexpr int16_t kLinesKind = 1;
constexpr int16_t kLastTextKind = 3;
constexpr char16_t kLineEnd[] = u"\r\n";
// A text that ends with this alone has no last line.
constexpr char16_t kEndOfText[] = u"\x1A";
constexpr int32_t kErrTextTooLarge = 0x2020B3D;
constexpr int32_t kErrBlockTooLarge = 0x2020C2A;

// Block 2, 3 or 4 for text kind 1, 2 or 3.
int BlockOfKind(int16_t kind) { return kind + 1; }

}  // namespace

// Reads argument 1 and raises unless it is 1 to 3, so callers can turn the result into a block
// number or mask unchecked.
int16_t CMacroCommandSet::ReadTextKind() const {
  int16_t kind = 0;
  if (!args_->GetShortInRange(1, &kind, kLinesKind, kLastTextKind)) Raise(kErrBadArgument);
  return kind;
}

void CMacroCommandSet::SetCompositeText() {
  for (int16_t i = 0; i <= 2; ++i) {
    if (args_->IsMissing(i)) Raise(kErrMissingArgument);
  }
  // The command runs on this local copy of the record, and the same bytes then make the figure
  // data object that is returned.
  std::vector<uint8_t> record = ReadFigureArgOfKind(kAnyFigureKind);
  const int16_t kind = ReadTextKind();
  std::u16string text;
  if (kind == kLinesKind) {
    const int16_t count = args_->GetCount(2);
    for (int32_t j = 0; j < count; ++j) {
      // A null line adds no characters but still gets its CR LF, so the lines after it keep their
      // places. A count of zero gives an empty text.
      if (const char16_t* line = args_->GetStringAt(2, 1, &j)) text += line;
      text += kLineEnd;
    }
  } else {
    const int32_t first = 0;
    if (const char16_t* whole = args_->GetStringAt(2, 1, &first)) text = whole;
  }
  const std::optional<std::string> bytes = win::WideToAnsi(text);
  if (!bytes) Raise(kErrBadArgument);
  const int block = BlockOfKind(kind);
  // The mask has one bit for each block, counted from block 1: kind 1 is block 2 and gives 2, kind
  // 3 is block 4 and gives 8.
  const CCompositeTextCommand command(document_->GetStore(), *bytes, 1 << (block - 1));
  switch (command.Run(record.data())) {
    case CCompositeTextCommand::kWritten:
      break;
    // The error cases have no break; they count on Raise not coming back.
    case CCompositeTextCommand::kTooLargeText:
      Raise(kErrTextTooLarge);
    case CCompositeTextCommand::kTooLarge:
      Raise(kErrBlockTooLarge);
    default:
      Raise(kErrNoTarget);
  }
  ScriptObjectRef data(NewFigureData(record.data()));
  result_->SetObject(data.get());
}

void CMacroCommandSet::GetCompositeText() {
  for (int16_t i = 0; i <= 1; ++i) {
    if (args_->IsMissing(i)) Raise(kErrMissingArgument);
  }
  const std::vector<uint8_t> record = ReadFigureArgOfKind(kAnyFigureKind);
  const int16_t kind = ReadTextKind();
  // The kind word sits in bytes 2 and 3, low byte first. A figure that is not composite ends the
  // command with no result set and no error.
  const uint16_t kindWord = static_cast<uint16_t>(record[2] | (record[3] << 8));
  if (shared::KindOfWord(kindWord) != shared::FigureKind::Composite) return;
  // The extra zero byte ends the string even when the block fills the whole buffer.
  std::vector<char> block(kFigureBufferBytes + 1, 0);
  const int length = FdmGetFigureData(document_->GetStore(), record.data(), BlockOfKind(kind),
                                      block.data(), static_cast<int>(kFigureBufferBytes));
  if (length < 0) RaiseFigureStoreError();
  // The block is padded with zero bytes; the text ends at the first.
  const std::string bytes(block.data());
  const std::u16string text = win::AnsiToWide(bytes).value_or(std::u16string());
  // Result elements count from 1, and each put moves on to the next.
  int32_t element = 1;
  auto put = [&](const std::u16string& value) {
    const MacroSubscript subscript = element++;
    result_->SetArrayString(value, 1, &subscript);
  };
  if (kind != kLinesKind) {
    put(text);
    return;
  }
  size_t from = 0;
  for (size_t at = text.find(kLineEnd); at != std::u16string::npos;
       at = text.find(kLineEnd, from)) {
    put(text.substr(from, at - from));
    // Steps over CR and LF. "A", CR LF, "B", CR LF gives elements 1 and 2, then an empty rest that
    // adds no third.
    from = at + 2;
  }
  const std::u16string rest = text.substr(from);
  if (!rest.empty() && rest != kEndOfText) put(rest);
}
