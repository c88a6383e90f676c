// The fuzz target of plain text pasted or inserted into a text frame: the
// first byte picks the kind (multibyte, UTF-16, detected) and whether the
// text comes from the clipboard or a file, the rest is the text. What reads
// holds only units a frame keeps, one attribute and slot a unit and the two
// fonts of the defaults.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TestSupport.h"
#include "text/convert/TextConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = testsupport::MakeTempRoot();
  (void)ready;
  if (size < 1) return 0;
  static const int kKinds[] = {TextConverter::kMultiByte, TextConverter::kUnicode,
                               TextConverter::kDetected};
  const int kind = kKinds[data[0] % 3];
  const bool fromClipboard = (data[0] & 4) != 0 && kind != TextConverter::kDetected;
  uint8_t attr[textconv::kAttrBytes] = {};
  attr[6] = 169;
  uint8_t font[textconv::kFontRecordBytes] = {};
  TextConverter converter;
  converter.SetDefaults(attr, font, font);
  textconv::TextBuffers out;
  int read = 0;
  if (fromClipboard) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size - 1);
    if (size > 1) std::memcpy(GlobalLock(block), data + 1, size - 1), GlobalUnlock(block);
    read = converter.ImportFromHGlobal(block, kind, &out);
    GlobalFree(block);
  } else {
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) std::abort();
    ULONG written = 0;
    stream->Write(data + 1, static_cast<ULONG>(size - 1), &written);
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    read = converter.ImportFromStream(stream, kind, &out);
    stream->Release();
  }
  if (!read) return 0;
  const uint32_t units = out.Units();
  std::vector<char16_t> text(units);
  MiscBlockRead(out.characters, 0, units * 2, text.data());
  for (char16_t u : text) {
    if ((u >= 1 && u <= 8) || u == 10 || u == 11 || u == 12 || (u >= 14 && u <= 31)) std::abort();
    if (u == 0 && fromClipboard) std::abort();
  }
  if (MiscBlockSize(out.attributes) != units || MiscBlockSize(out.fontSlots) != units ||
      MiscBlockSize(out.fonts) != 2u * textconv::kFontEntryBytes) {
    std::abort();
  }
  out.Free();
  return 0;
}
