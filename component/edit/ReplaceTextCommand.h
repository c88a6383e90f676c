// The replacement of the first selected text frame's text (or only its
// fonts, size and alignment) by the text record of the host's text
// replacement request. The record is eight 32-bit words: the pointer
// handle of the text (UTF-16, NUL-terminated, lines ended by CR LF), the
// handles of the Japanese and the Latin font name (84 UTF-16 units each,
// as the replace-editing event hands them out), the size in tenths of a
// point, the colour, the alignment (0 left, 1 centre, 2 right), the
// numeral-font word and the string-input word.
//
// Only the lowest-numbered target figure is edited, through a text-frame
// editor of its own that opens the frame silently and ends with end code
// 7; the run's undo group (category 49) covers the frame's write.
#pragma once

#include <cstddef>
#include <cstdint>

#include "edit/EditCommand.h"

class CReplaceTextCommand : public CEditCommand {
 public:
  // The record's words.
  enum Word : size_t {
    kTextWord,
    kJapaneseFontWord,
    kLatinFontWord,
    kSizeWord,
    kColourWord,
    kAlignmentWord,
    kNumeralFontWord,
    kStringInputWord,
    kWordCount,
  };
  static constexpr size_t kFontNameUnits = 84;
  // Allowed again once the frame is written back: the undo command.
  static constexpr uint32_t kUndoCommandCode = 0x2020045;

  using CEditCommand::CEditCommand;

  int GetRedrawMode() override { return kRedrawBoth; }
  // The frame's area is drawn again by the command itself.
  void RedrawChanged(void*) override {}
  // 0 (the run fails) without a record or when the first target figure is
  // no text frame that opens.
  int Execute(void* record) override;
};
