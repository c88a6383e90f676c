// The fuzz target of the component's own text format as the clipboard and
// drags bring it: the bytes are a transfer block read by the block reader,
// by the converter's loader and by the three clipboard renderings. What a
// reader accepts holds one attribute and font record a unit and whole font
// entries, and built again it reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TestSupport.h"
#include "text/TextFrameEditor.h"
#include "text/convert/TextConverter.h"
#include "text/convert/TextFrameTextLoader.h"
#include "text/convert/TextTransferBlock.h"

namespace {

HGLOBAL ObjectOf(const uint8_t* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) std::abort();
  if (size) {
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
  }
  return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = testsupport::MakeTempRoot();
  (void)ready;
  // Exactly the bytes given, so that any read past them is seen.
  std::vector<uint8_t> bytes(data, data + size);
  texttransfer::TransferContent content;
  const bool read = texttransfer::ReadTransferBlock(bytes.data(), bytes.size(), &content);
  if (read) {
    const size_t n = content.units.size();
    if (content.attributes.size() != n * texttransfer::kAttributeBytes ||
        content.fontRecords.size() != n * texttransfer::kFontRecordBytes ||
        content.fontTable.size() % texttransfer::kFontEntryBytes != 0) {
      std::abort();
    }
    if (n > 0) {
      texttransfer::TransferSource source;
      source.units = content.units.data();
      source.attributes = content.attributes.data();
      source.fontRecords = content.fontRecords.data();
      source.count = static_cast<uint32_t>(n);
      source.fontTable = content.fontTable.data();
      source.fontEntries =
          static_cast<uint32_t>(content.fontTable.size() / texttransfer::kFontEntryBytes);
      // Explicit defaults: the ids stay as they came.
      source.japaneseFont = texttransfer::kFrameJapaneseFont;
      source.latinFont = texttransfer::kFrameLatinFont;
      std::vector<uint8_t> again;
      texttransfer::TransferContent back;
      if (!texttransfer::BuildTransferBlock(source, &again) ||
          !texttransfer::ReadTransferBlock(again.data(), again.size(), &back) ||
          back.units != content.units || back.attributes != content.attributes ||
          back.fontRecords != content.fontRecords || back.fontTable != content.fontTable) {
        std::abort();
      }
    }
  }
  HGLOBAL object = ObjectOf(data, size);
  textconv::TextBuffers buffers;
  if (!buffers.Create()) std::abort();
  const int loaded = TextFrameTextLoader::Load(object, buffers);
  if (loaded != (read ? 1 : 0)) std::abort();
  buffers.Free();
  for (int kind : {TextConverter::kRtf, TextConverter::kMultiByte, TextConverter::kUnicode}) {
    HGLOBAL out = nullptr;
    const int rendered = CTextFrameEditor::RenderTransferAs(kind, object, &out);
    if (rendered && !read) std::abort();
    if (out) GlobalFree(out);
  }
  GlobalFree(object);
  return 0;
}
