#include "MetafileRecorder.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "GdiObjects.h"
#include "MetafileRecords.h"
#include "Pixmap.h"
#include "win/Metafile.h"
#include "win/Text.h"

namespace win::detail {

namespace {

using namespace meta;

constexpr size_t kRecordHeaderBytes = 6;
constexpr size_t kFaceBytes = 32;

void PutWord(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutLong(std::vector<uint8_t>& out, uint32_t value) {
  PutWord(out, static_cast<uint16_t>(value));
  PutWord(out, static_cast<uint16_t>(value >> 16));
}

// Metafile coordinates are 16-bit words.
uint16_t Word(int value) { return static_cast<uint16_t>(static_cast<int16_t>(value)); }

}  // namespace

void MetafileRecorder::Record(uint16_t function, std::initializer_list<uint16_t> words) {
  std::vector<uint8_t> bytes;
  for (uint16_t w : words) PutWord(bytes, w);
  RecordBytes(function, bytes);
}

void MetafileRecorder::RecordBytes(uint16_t function, const std::vector<uint8_t>& bytes) {
  const size_t padded = bytes.size() + (bytes.size() & 1);
  const uint32_t words = static_cast<uint32_t>((kRecordHeaderBytes + padded) / 2);
  PutLong(records_, words);
  PutWord(records_, function);
  records_.insert(records_.end(), bytes.begin(), bytes.end());
  if (bytes.size() & 1) records_.push_back(0);
  largestRecordWords_ = std::max(largestRecordWords_, words);
}

void MetafileRecorder::SelectFont(const LOGFONTW& font) {
  // The 16-bit font record: height, width, escapement, orientation and
  // weight, eight bytes of flags, the face in the system code page.
  std::vector<uint8_t> bytes;
  for (LONG v :
       {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight}) {
    PutWord(bytes, Word(v));
  }
  for (BYTE b :
       {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision,
        font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily}) {
    bytes.push_back(b);
  }
  // A face that fills its array has no NUL: it is read no further.
  const auto faceEnd = std::find(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
  const std::u16string_view faceName(font.lfFaceName,
                                     static_cast<size_t>(faceEnd - std::begin(font.lfFaceName)));
  std::string face = WideToAnsiLenient(faceName);
  face.resize(kFaceBytes - 1);
  bytes.insert(bytes.end(), face.begin(), face.end());
  bytes.push_back(0);
  // A slot stands for the font it was made from, not for the handle: a
  // handle may come back for another font once the first is deleted.
  auto slot = fontSlots_.find(bytes);
  if (slot == fontSlots_.end()) {
    RecordBytes(kMetaCreateFont, bytes);
    // Slots are taken in order and the recorder deletes none.
    slot = fontSlots_.emplace(bytes, static_cast<uint16_t>(fontSlots_.size())).first;
  }
  Record(kMetaSelectObject, {slot->second});
}

void MetafileRecorder::TextOut(int x, int y, UINT options, const RECT* rect,
                               std::u16string_view text) {
  const std::string bytes = WideToAnsiLenient(text);
  options &= ETO_OPAQUE | ETO_CLIPPED;
  if (!rect) options = 0;
  std::vector<uint8_t> out;
  PutWord(out, Word(y));
  PutWord(out, Word(x));
  PutWord(out, static_cast<uint16_t>(std::min<size_t>(bytes.size(), 0xFFFF)));
  PutWord(out, static_cast<uint16_t>(options));
  if (options) {
    for (LONG v : {rect->left, rect->top, rect->right, rect->bottom}) PutWord(out, Word(v));
  }
  out.insert(out.end(), bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 0xFFFF));
  RecordBytes(kMetaExtTextOut, out);
}

void MetafileRecorder::StretchPixels(int x, int y, const Pixmap& pixels, uint32_t rop) {
  std::vector<uint8_t> out;
  PutLong(out, rop);
  PutWord(out, DIB_RGB_COLORS);
  // Source height, width, y, x; target height, width, y, x.
  for (int v : {pixels.height, pixels.width, 0, 0, pixels.height, pixels.width, y, x}) {
    PutWord(out, Word(v));
  }
  // BITMAPINFOHEADER of a bottom-up 32-bit bitmap without a colour table.
  PutLong(out, 40);
  PutLong(out, static_cast<uint32_t>(pixels.width));
  PutLong(out, static_cast<uint32_t>(pixels.height));
  PutWord(out, 1);
  PutWord(out, 32);
  for (int field = 0; field < 6; ++field) PutLong(out, 0);
  for (int row = pixels.height - 1; row >= 0; --row) {
    const uint32_t* line = pixels.Row(row);
    // A monochrome pixmap holds black or white; both read as colours here.
    for (int column = 0; column < pixels.width; ++column) PutLong(out, line[column] & 0xFFFFFF);
  }
  RecordBytes(kMetaStretchDib, out);
}

void MetafileRecorder::Comment(const uint8_t* bytes, uint16_t count) {
  std::vector<uint8_t> out;
  PutWord(out, MFCOMMENT);
  PutWord(out, count);
  out.insert(out.end(), bytes, bytes + count);
  RecordBytes(META_ESCAPE, out);
}

std::vector<uint8_t> MetafileRecorder::Finish() const {
  constexpr uint16_t kMemoryMetafile = 1;
  constexpr uint16_t kHeaderWords = 9;
  constexpr uint16_t kVersion = 0x0300;
  constexpr size_t kHeaderBytes = 18;
  constexpr size_t kEndBytes = 6;
  std::vector<uint8_t> out;
  PutWord(out, kMemoryMetafile);
  PutWord(out, kHeaderWords);
  PutWord(out, kVersion);
  PutLong(out, static_cast<uint32_t>((kHeaderBytes + records_.size() + kEndBytes) / 2));
  PutWord(out, static_cast<uint16_t>(fontSlots_.size()));
  PutLong(out, largestRecordWords_);
  PutWord(out, 0);
  out.insert(out.end(), records_.begin(), records_.end());
  PutLong(out, 3);
  PutWord(out, META_EOF);
  return out;
}

}  // namespace win::detail

using win::detail::FindDc;
using win::detail::MetafileRecorder;

HDC CreateMetaFileW(LPCWSTR file) {
  // Only metafiles in memory are recorded.
  if (file) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  if (auto object = FindDc(dc)) object->recorder = std::make_shared<MetafileRecorder>();
  return dc;
}

HMETAFILE CloseMetaFile(HDC dc) {
  auto object = FindDc(dc);
  if (!object || !object->recorder) return nullptr;
  const std::vector<uint8_t> bytes = object->recorder->Finish();
  DeleteDC(dc);
  return SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
}

int Escape(HDC dc, int escape, int count, LPCSTR in, LPVOID) {
  auto object = FindDc(dc);
  if (!object || !object->recorder || escape != MFCOMMENT || count < 0 || count > 0xFFFF ||
      (count && !in)) {
    return 0;
  }
  object->recorder->Comment(reinterpret_cast<const uint8_t*>(in), static_cast<uint16_t>(count));
  return 1;
}
