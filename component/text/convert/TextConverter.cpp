/*
 * Carries frame text between a global block or stream and RTF or plain text. The public entry
 * points wrap a block in a stream where one is needed and meet in Export and Import, which create
 * a TextBuffers set and pick the reader or writer by kind. Export frees its set in each case,
 * while a successful Import leaves the set to the caller. SetDefaults must come before a
 * plain-text import and SetFrameRecord before an RTF import, since the readers work from those
 * copies.
 */
#include "text/convert/TextConverter.h"

#include <cstring>

#include "text/convert/TextFrameTextLoader.h"

using namespace textconv;

namespace {

template <size_t N>
void CopyInto(std::unique_ptr<std::array<uint8_t, N>>* place, const uint8_t* from) {
  // Allocated on the first call and reused afterwards, so a null pointer still means the record
  // was never set.
  if (!*place) *place = std::make_unique<std::array<uint8_t, N>>();
  std::memcpy((*place)->data(), from, N);
}

// Frees the buffers unless the import hands them out.
struct BuffersOwner {
  TextBuffers* buffers;
  bool keep = false;
  ~BuffersOwner() {
    if (!keep) buffers->Free();
  }
};

}  // namespace

void TextConverter::SetDefaults(const uint8_t* attribute, const uint8_t* fontA,
                                const uint8_t* fontB) {
  CopyInto(&defaultAttr_, attribute);
  CopyInto(&fontA_, fontA);
  CopyInto(&fontB_, fontB);
}

void TextConverter::SetFrameRecord(const uint8_t* record) { CopyInto(&frameRecord_, record); }

int TextConverter::Export(HGLOBAL frameText, int kind, IStream* stream, bool toFile) {
  TextBuffers buffers;
  if (!buffers.Create()) return 0;
  // From here each return frees the buffers, a successful export included, because keep stays
  // false.
  BuffersOwner owner{&buffers};
  if (!TextFrameTextLoader::Load(frameText, buffers)) return 0;
  switch (kind) {
    case kRtf:
      return WriteRtf(buffers, stream);
    case kMultiByte:
    case kUnicode:
      return WritePlainCharacters(buffers.characters, stream, kind, toFile);
    case kNone:
      return 1;
    default:
      return 0;
  }
}

int TextConverter::ExportToHGlobal(HGLOBAL frameText, int kind, HGLOBAL* out) {
  *out = nullptr;
  IStream* stream = nullptr;
  // FALSE stops Release from freeing the block, which is handed out or freed by hand below.
  if (FAILED(CreateStreamOnHGlobal(nullptr, FALSE, &stream))) return 0;
  HGLOBAL block = nullptr;
  GetHGlobalFromStream(stream, &block);
  const int result = Export(frameText, kind, stream, false);
  stream->Release();
  // The block outlives the stream: on success the caller owns it.
  if (result) {
    *out = block;
  } else if (block) {
    GlobalFree(block);
  }
  return result;
}

int TextConverter::ExportToStream(HGLOBAL frameText, int kind, IStream* stream) {
  return Export(frameText, kind, stream, true);
}

int TextConverter::Import(IStream* stream, int kind, bool fromGlobal, TextBuffers* out) {
  *out = TextBuffers{};
  if (!out->Create()) return 0;
  BuffersOwner owner{out};
  int result = 0;
  if (kind == kRtf) {
    result = ReadRtf(stream, *out);
  } else if (kind == kMultiByte || kind == kUnicode || (kind == kDetected && !fromGlobal)) {
    // Detection from a global block matches no branch, so result stays 0 and the buffers are
    // freed.
    result = ReadPlainText(stream, kind, fromGlobal, *out);
  } else if (kind == kNone) {
    result = 1;
  }
  owner.keep = result != 0;
  return result;
}

int TextConverter::ImportFromHGlobal(HGLOBAL block, int kind, TextBuffers* out) {
  *out = TextBuffers{};
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(block, FALSE, &stream))) return 0;
  const int result = Import(stream, kind, true, out);
  stream->Release();
  return result;
}

int TextConverter::ImportFromStream(IStream* stream, int kind, TextBuffers* out) {
  return Import(stream, kind, false, out);
}
