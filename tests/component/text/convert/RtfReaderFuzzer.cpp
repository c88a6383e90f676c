// The fuzz target of RTF pasted or inserted into a text frame: the first
// byte picks the frame's spacing mode and indent unit (0 among them), the
// rest is the RTF. A document that reads must give matching blocks, write
// as RTF again and read back from what was written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "TestSupport.h"
#include "shared/ByteOrder.h"
#include "text/convert/TextConverter.h"

namespace {

IStream* StreamOf(const uint8_t* data, size_t size) {
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) std::abort();
  ULONG written = 0;
  stream->Write(data, static_cast<ULONG>(size), &written);
  LARGE_INTEGER zero{};
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  return stream;
}

// 1 when the RTF read; the blocks must hold one attribute and slot a unit.
int Read(TextConverter& converter, IStream* stream, textconv::TextBuffers* out) {
  if (!out->Create()) std::abort();
  const int read = converter.ReadRtf(stream, *out);
  if (read && (MiscBlockSize(out->attributes) != out->Units() ||
               MiscBlockSize(out->fontSlots) != out->Units() ||
               MiscBlockSize(out->fonts) % textconv::kFontEntryBytes != 0)) {
    std::abort();
  }
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = testsupport::MakeTempRoot();
  (void)ready;
  if (size < 1) return 0;
  uint8_t frame[textconv::kFrameRecordBytes] = {};
  shared::PutU16LE(frame + 36, static_cast<uint16_t>((data[0] & 3) << 4));
  shared::PutI16LE(frame + 52, static_cast<int16_t>((data[0] >> 2) * 13));  // 0 for the first
  shared::PutU16LE(frame + 56, 300);
  TextConverter converter;
  converter.SetFrameRecord(frame);
  IStream* stream = StreamOf(data + 1, size - 1);
  textconv::TextBuffers first;
  if (Read(converter, stream, &first)) {
    IStream* written = StreamOf(nullptr, 0);
    if (!TextConverter::WriteRtf(first, written)) std::abort();
    LARGE_INTEGER zero{};
    written->Seek(zero, STREAM_SEEK_SET, nullptr);
    textconv::TextBuffers second;
    if (!Read(converter, written, &second)) std::abort();
    second.Free();
    written->Release();
  }
  first.Free();
  stream->Release();
  return 0;
}
