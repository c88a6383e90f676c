// The fuzz target of the clipboard's OLE readers: any bytes as an object
// descriptor (its fixed part and both names), as "OwnerLink" text and as an
// icon metafile whose comments name the paste icon. Each reader gets a
// block of exactly the input's size, so a read past it is caught.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ole/ClipboardReaders.h"

namespace {

#define Check(holds) CheckAt(holds, __LINE__)
void CheckAt(bool holds, int line) {
  if (holds) return;
  std::fprintf(stderr, "ole_clipboard_fuzzer: check at line %d failed\n", line);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<uint8_t[]> block(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(block.get(), data, size);

  OBJECTDESCRIPTOR header{};
  if (core::ReadDescriptorHeader(block.get(), size, &header)) {
    Check(size >= sizeof header);
    std::u16string name;
    for (DWORD offset : {header.dwFullUserTypeName, header.dwSrcOfCopy}) {
      if (core::ReadDescriptorName(block.get(), size, offset, &name)) {
        Check(offset >= sizeof header && offset + 2 * (name.size() + 1) <= size);
      }
    }
  }

  core::LinkText text;
  if (core::ParseLinkText(block.get(), size, &text)) {
    Check(text.className.size() + text.document.size() + text.item.size() + 3 <= size);
  }

  HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(size), block.get());
  core::PasteIconComments comments;
  if (metafile && core::ReadPasteIconComments(metafile, &comments)) {
    Check(comments.file.size() <= size && comments.label.size() <= size);
    Check(comments.index >= 0);
  }
  DeleteMetaFile(metafile);
  return 0;
}
