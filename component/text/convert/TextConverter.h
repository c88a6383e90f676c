// The converter of text-frame contents: a transfer block of frame text out to RTF,
// multibyte (code page 932) or UTF-16 plain text, and those back into a
// fresh set of TextBuffers that the text-frame editor splices into the
// open frame. Every operation answers 1 on success and 0 on failure; none
// raises an error of its own (the editor decides).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "com/Storage.h"
#include "text/convert/TextBuffers.h"
#include "win/GlobalMemory.h"

class TextConverter {
 public:
  // Interchange kinds.
  static constexpr int kRtf = 1;
  static constexpr int kMultiByte = 2;
  static constexpr int kUnicode = 3;
  static constexpr int kNone = 4;
  static constexpr int kDetected = 5;  // imports from a stream only

  TextConverter() = default;
  ~TextConverter() = default;
  TextConverter(const TextConverter&) = delete;
  TextConverter& operator=(const TextConverter&) = delete;

  // What a plain-text import gives its text: the attribute of every
  // character and the two font records of the fonts block (ids 0 and 1).
  void SetDefaults(const uint8_t* attribute, const uint8_t* fontA, const uint8_t* fontB);
  // The destination frame's 72-byte record, which the RTF reader takes the
  // spacing mode, indent unit and line spacing from.
  void SetFrameRecord(const uint8_t* record);

  // A transfer block (TextTransferBlock.h) converted into a new
  // movable global block that the caller then owns: kind 1 RTF, 2 and 3 the
  // clipboard forms of plain text, 4 an empty block.
  int ExportToHGlobal(HGLOBAL frameText, int kind, HGLOBAL* out);
  // The same into the caller's stream; plain text in file form, kind 4
  // writes nothing.
  int ExportToStream(HGLOBAL frameText, int kind, IStream* stream);
  // Clipboard text (the block stays the caller's): kind 1 RTF, 2 multibyte,
  // 3 UTF-16 without a byte-order mark, both ended by a NUL; 4 nothing.
  int ImportFromHGlobal(HGLOBAL block, int kind, textconv::TextBuffers* out);
  // A file's text: kind 1 RTF, 2 multibyte, 3 UTF-16 after a byte-order
  // mark, 4 nothing, 5 detected from the first byte (0xFE big-endian UTF-16,
  // 0xFF little-endian, else multibyte). NUL units stay in the text.
  int ImportFromStream(IStream* stream, int kind, textconv::TextBuffers* out);

  // The RTF writer (RtfWriter.cpp); title: an optional document title.
  struct RtfTitle {
    const char16_t* text = nullptr;
    int length = 0;
  };
  static int WriteRtf(const textconv::TextBuffers& buffers, IStream* stream,
                      const RtfTitle* title = nullptr);
  // The RTF reader (RtfReader.cpp): parses the stream into buffers (made,
  // empty) and writes the fonts the text uses. Needs the frame record.
  int ReadRtf(IStream* stream, const textconv::TextBuffers& buffers);
  // The plain-text reader; fromGlobal: a NUL ends the text and UTF-16 has no
  // byte-order mark. Needs the defaults.
  int ReadPlainText(IStream* stream, int kind, bool fromGlobal,
                    const textconv::TextBuffers& buffers);

  // The code the last ReadRtf's parse answered (0 for success).
  int LastParseCode() const { return lastParseCode_; }

 private:
  int Import(IStream* stream, int kind, bool fromGlobal, textconv::TextBuffers* out);
  int Export(HGLOBAL frameText, int kind, IStream* stream, bool toFile);

  std::unique_ptr<std::array<uint8_t, textconv::kAttrBytes>> defaultAttr_;
  std::unique_ptr<std::array<uint8_t, textconv::kFontRecordBytes>> fontA_;
  std::unique_ptr<std::array<uint8_t, textconv::kFontRecordBytes>> fontB_;
  std::unique_ptr<std::array<uint8_t, textconv::kFrameRecordBytes>> frameRecord_;
  int lastParseCode_ = 0;
};

// The plain-text writer of kinds 2 and 3 on a characters block, which it
// edits and empties: paragraph ends become 13 10, annotated spans give
// their base characters, format runs are left out. toFile: a UTF-16 text
// starts with a byte-order mark; the text ends with a 0 unit (UTF-16), or
// one byte 0x20 in a file and 0x00 on the clipboard (multibyte).
int WritePlainCharacters(MISCBLOCK characters, IStream* stream, int kind, bool toFile);
