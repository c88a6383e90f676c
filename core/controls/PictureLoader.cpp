/*
 * Turns picture files into device bitmaps scaled for display and keeps the result in a list item.
 * GetPicture decides whether the held image still serves; if not, LoadPicture reads the whole
 * file, detects its format and passes the bytes to the reader for it. Bitmaps, GIFs, JPEGs and
 * metafiles all end as a packed DIB that BxCreateImageFromDib scales and draws. The format bits in
 * the item's flags carry the outcome from call to call and decide whether a load is tried again.
 * GIF and JPEG go through converter libraries, which a BxConverterSession keeps loaded for its
 * thread across many pictures.
 */
#include "PictureLoader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "bwgif/BwGif.h"
#include "bwgif/Converter.h"
#include "win/GlobalMemory.h"
#include "win/Metafile.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/Paths.h"

namespace {

using bxpicture::Extent;

// Images are made at 24 bits per pixel, the most the screen's depth is
// taken as.
constexpr WORD kImageBits = 24;
// Size of a BITMAPINFOHEADER. A 24-bit image has no colour table, so its pixels start right here;
// in a paletted DIB the table does.
constexpr size_t kInfoBytes = 40;

// A positive height means the bottom row comes first. Rows are padded to four bytes: at width 5,
// 15 bytes of colour take 16.
BITMAPINFOHEADER ImageHeader(int width, int height) {
  BITMAPINFOHEADER header{};
  header.biSize = kInfoBytes;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = kImageBits;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(bxpicture::DibStride(width, kImageBits) * height);
  return header;
}

// A 24-bit DIB section of the size; *bits gets its rows (bottom first).
HBITMAP NewImage(int width, int height, void** bits) {
  // The section owns the memory behind *bits, so the pointer dies with the bitmap: copy the pixels
  // out before DeleteObject.
  BITMAPINFO info{};
  info.bmiHeader = ImageHeader(width, height);
  HDC screen = GetDC(nullptr);
  HBITMAP image = CreateDIBSection(screen, &info, DIB_RGB_COLORS, bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  return image;
}

// The bytes of a movable block (empty for null).
std::vector<uint8_t> BlockBytes(HGLOBAL block) {
  // The bytes are a copy, so the caller may free the block at once. GlobalSize can exceed the size
  // asked for at allocation, so the copy may have extra bytes at its end.
  std::vector<uint8_t> bytes;
  if (!block) return bytes;
  const auto* data = static_cast<const uint8_t*>(GlobalLock(block));
  if (data) bytes.assign(data, data + GlobalSize(block));
  GlobalUnlock(block);
  return bytes;
}

// The file's bytes; nullopt when it cannot be opened, *readError when it
// could but reading failed.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& file, bool* readError) {
  *readError = false;
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return std::nullopt;
  std::error_code error;
  // A directory can open as a stream on Linux and fail at the first read; caught here, it counts
  // as a file that cannot be opened, not as a read error.
  if (std::filesystem::is_directory(file, error)) return std::nullopt;
  // Read in blocks: a failing read of the system leaves the stream bad.
  // The first block is the file's size and one byte more (so that one read
  // meets the end), not a whole block: the room grown is zeroed first.
  std::vector<uint8_t> bytes;
  constexpr size_t kBlock = 64 * 1024;
  const uintmax_t size = std::filesystem::file_size(file, error);
  // A 100-byte file asks for 101 and ends in one read. A file of exactly 65536 bytes is not below
  // kBlock: its first read fills the block without meeting the end, and a second one gets 0 bytes
  // and stops.
  size_t block = !error && size < kBlock ? static_cast<size_t>(size) + 1 : kBlock;
  try {
    for (;;) {
      const size_t had = bytes.size();
      bytes.resize(had + block);
      stream.read(reinterpret_cast<char*>(bytes.data() + had), static_cast<std::streamsize>(block));
      // Cuts off the part of the block the read did not fill, so that the zeroes put there by the
      // first resize never count as file data.
      bytes.resize(had + static_cast<size_t>(stream.gcount()));
      block = kBlock;
      // Must come before the test below: !stream is true both at the end of the file and after a
      // failed read, and a file cut short would be returned as whole.
      if (stream.bad()) break;
      if (!stream) return bytes;
    }
  } catch (const std::ios_base::failure&) {
  }
  *readError = true;
  return std::nullopt;
}

// The libraries a converter session holds, by name, with their entries;
// a library that could not be loaded is kept as null, so that it is not
// looked for again within the session.
struct HeldLibrary {
  HMODULE module = nullptr;
  std::map<std::string, FARPROC> entries;
};
struct ConverterSessionState {
  int depth = 0;
  // Elements of a std::map stay where they are when others are added, which lets a
  // ConverterLibrary keep a pointer to its entry while more libraries are loaded.
  std::map<std::u16string, HeldLibrary> held;
};
// One state per thread: a session opened on one thread does nothing for loads on another, and no
// lock is needed.
thread_local ConverterSessionState session;

// Loads a converter library by name for one picture and releases it when
// done; inside a session the session's copy serves.
class ConverterLibrary {
 public:
  explicit ConverterLibrary(const char16_t* name) {
    // Outside a session this object is the library's owner and its destructor frees it. Inside
    // one, held_ points into the session's map, so the object must be gone before the outermost
    // session ends.
    if (session.depth == 0) {
      module_ = LoadLibraryW(name);
      owned_ = true;
      return;
    }
    auto found = session.held.find(name);
    if (found == session.held.end()) {
      found = session.held.emplace(name, HeldLibrary{LoadLibraryW(name), {}}).first;
    }
    held_ = &found->second;
    module_ = held_->module;
  }
  ~ConverterLibrary() {
    if (owned_ && module_) FreeLibrary(module_);
  }
  ConverterLibrary(const ConverterLibrary&) = delete;
  ConverterLibrary& operator=(const ConverterLibrary&) = delete;
  // Entry must be the function pointer type that belongs to the name, as the cast checks nothing.
  // In a session the address is looked up once and then kept, a null for a missing entry included.
  template <typename Entry>
  Entry Find(const char* name) const {
    if (!module_) return nullptr;
    if (!held_) return reinterpret_cast<Entry>(GetProcAddress(module_, name));
    auto found = held_->entries.find(name);
    if (found == held_->entries.end()) {
      found = held_->entries.emplace(name, GetProcAddress(module_, name)).first;
    }
    return reinterpret_cast<Entry>(found->second);
  }

 private:
  HMODULE module_ = nullptr;
  bool owned_ = false;
  HeldLibrary* held_ = nullptr;
};

}  // namespace

// Frees the blocks of the record from firstFrame on, each once even if the converter handed it out
// in several places. The first pass keeps the first use of a handle in each list: frames A, B, A
// become A, B, null. It must cover the whole lists, not just the part to be freed, or a block
// shared with a kept frame would be freed under it.
void BxFreeConverterBlocks(bwgif::ConverterRecord* record, int firstFrame) {
  for (HGLOBAL* list : {record->frames, record->masks}) {
    for (int i = 0; i < bwgif::kMaxFrames; ++i) {
      for (int j = 0; j < i; ++j) {
        if (list[j] == list[i]) {
          list[i] = nullptr;
          break;
        }
      }
    }
  }
  // A block handed for a frame and for a mask is still one block.
  for (int i = 0; i < bwgif::kMaxFrames; ++i) {
    for (int j = 0; j < bwgif::kMaxFrames; ++j) {
      if (record->masks[i] && record->masks[i] == record->frames[j]) record->masks[i] = nullptr;
    }
  }
  // Entries below firstFrame stay in the record and are the caller's to free. With firstFrame 1, a
  // block shared by frames 0 and 2 has already been cleared from 2, so frame 0 is still valid.
  for (int i = firstFrame; i < bwgif::kMaxFrames; ++i) {
    if (record->frames[i]) GlobalFree(record->frames[i]);
    if (record->masks[i]) GlobalFree(record->masks[i]);
    record->frames[i] = record->masks[i] = nullptr;
  }
}

namespace {

// The record holds a pointer to itself, so it must not be copied or moved once prepared. The input
// borrows the data, which has to outlive the convert call.
void PrepareRecords(bwgif::ConverterRecord* record, bwgif::InputRecord* input, uintptr_t handle,
                    uint16_t depth, std::span<const uint8_t> data) {
  *record = bwgif::ConverterRecord{};
  record->depth = depth;
  record->one = 1;
  record->converter = handle;
  record->self = record;
  *input = bwgif::InputRecord{};
  input->size = static_cast<uint32_t>(data.size());
  input->data = data.data();
}

// The frame composed over the background where the mask (set bits:
// transparent) says, as a 24-bit packed bitmap of the frame's size.
std::vector<uint8_t> ComposeOverBackground(std::span<const uint8_t> frame,
                                           std::span<const uint8_t> mask, COLORREF background) {
  bxpicture::DibLayout f, m;
  // The heights are compared with their signs, so frame and mask store their rows in the same
  // order and row y of one belongs to row y of the other. An empty result tells the caller they do
  // not fit.
  if (!bxpicture::ReadDibLayout(frame, &f) || !bxpicture::ReadDibLayout(mask, &m) ||
      m.bitCount != 1 || m.width != f.width || m.height != f.height) {
    return {};
  }
  const int rows = std::abs(f.height);
  std::vector<uint8_t> out(kInfoBytes + bxpicture::DibStride(f.width, kImageBits) * rows);
  // Passes the height on with its sign: a frame stored top row first gives a result stored the
  // same way, so rows are copied without flipping.
  const BITMAPINFOHEADER header = ImageHeader(f.width, f.height);
  std::memcpy(out.data(), &header, kInfoBytes);
  const size_t outStride = bxpicture::DibStride(f.width, kImageBits);
  for (int y = 0; y < rows; ++y) {
    const uint8_t* in = frame.data() + f.pixelsAt + f.stride * y;
    const uint8_t* clear = mask.data() + m.pixelsAt + m.stride * y;
    uint8_t* to = out.data() + kInfoBytes + outStride * y;
    for (int x = 0; x < f.width; ++x) {
      uint8_t blue = 0, green = 0, red = 0;
      // The leftmost pixel is the highest bit of a mask byte: x = 10 looks at byte 1 with 0x80 >>
      // 2 = 0x20.
      if (clear[x / 8] & (0x80 >> (x % 8))) {
        blue = GetBValue(background);
        green = GetGValue(background);
        red = GetRValue(background);
      } else if (f.bitCount <= 8) {
        // Pixels are packed from the high bits down. At 4 bits, x = 2 and x = 3 share byte 1 with
        // shifts 8 - 4 * 1 = 4 and 8 - 4 * 2 = 0.
        const int perByte = 8 / f.bitCount;
        const int shift = 8 - f.bitCount * (x % perByte + 1);
        const uint32_t index = (in[x / perByte] >> shift) & ((1u << f.bitCount) - 1);
        // An index past the colour table takes its last entry instead of reading beyond it. An
        // entry is four bytes: blue, green, red and one unused.
        const uint8_t* quad = frame.data() + kInfoBytes + 4 * std::min(index, f.colours - 1);
        blue = quad[0];
        green = quad[1];
        red = quad[2];
      } else {
        // Three bytes a pixel at 24 bits, four at 32, where the fourth is skipped.
        const int step = f.bitCount / 8;
        blue = in[x * step];
        green = in[x * step + 1];
        red = in[x * step + 2];
      }
      to[3 * x] = blue;
      to[3 * x + 1] = green;
      to[3 * x + 2] = red;
    }
  }
  return out;
}

// Shows the first frame of the GIF. *opaque is set once conversion succeeds: true when there is no
// mask, and then the background is not used.
HBITMAP LoadGif(std::span<const uint8_t> data, int width, int height, COLORREF background,
                bool keepAspect, bool* opaque) {
  ConverterLibrary library(bwgif::kLibraryName);
  auto construct = library.Find<bwgif::ConstructGifEntry>(bwgif::kConstructGifEntry);
  auto convert =
      library.Find<bwgif::ConvertTransparentGifEntry>(bwgif::kConvertTransparentGifEntry);
  auto destruct = library.Find<bwgif::DestructGifEntry>(bwgif::kDestructGifEntry);
  if (!construct || !convert || !destruct) return nullptr;
  const uintptr_t handle = construct(0);
  if (!handle) return nullptr;
  bwgif::ConverterRecord record;
  bwgif::InputRecord input;
  PrepareRecords(&record, &input, handle, 8, data);
  uint8_t area[8] = {};
  convert(&record, &input, 1, area);
  destruct(handle);
  // A failed conversion may still have left blocks behind, so all are freed, from frame 0 on.
  if (input.result != bwgif::kConvertedResult) {
    BxFreeConverterBlocks(&record, 0);
    return nullptr;
  }
  BxFreeConverterBlocks(&record, 1);
  // Both blocks are copied first, so they can be freed here once for all the returns below. The
  // handles left in the record are stale from then on.
  const std::vector<uint8_t> frame = BlockBytes(record.frames[0]);
  const std::vector<uint8_t> mask = BlockBytes(record.masks[0]);
  if (record.frames[0]) GlobalFree(record.frames[0]);
  if (record.masks[0]) GlobalFree(record.masks[0]);
  *opaque = mask.empty();
  if (mask.empty()) return BxCreateImageFromDib(frame, width, height, keepAspect);
  const std::vector<uint8_t> composed = ComposeOverBackground(frame, mask, background);
  return composed.empty() ? nullptr : BxCreateImageFromDib(composed, width, height, keepAspect);
}

HBITMAP LoadJpeg(std::span<const uint8_t> data, int width, int height, bool keepAspect) {
  ConverterLibrary library(bwgif::kJpegLibraryName);
  auto construct = library.Find<bwgif::ConstructJpegEntry>(bwgif::kConstructJpegEntry);
  auto convert = library.Find<bwgif::ConvertJpegEntry>(bwgif::kConvertJpegEntry);
  auto destruct = library.Find<bwgif::DestructJpegEntry>(bwgif::kDestructJpegEntry);
  if (!construct || !convert || !destruct) return nullptr;
  const uintptr_t handle = construct(kImageBits);
  if (!handle) return nullptr;
  bwgif::ConverterRecord record;
  bwgif::InputRecord input;
  PrepareRecords(&record, &input, handle, kImageBits, data);
  convert(&record, &input, 1);
  destruct(handle);
  // A JPEG has one frame and no mask: every other block is freed unread.
  // After the shared freeing step a first mask left in the record is a
  // block of its own (one the frames or later masks shared is cleared).
  BxFreeConverterBlocks(&record, 1);
  if (record.masks[0]) GlobalFree(record.masks[0]);
  // The frame is read where the converter put it, not copied first.
  HGLOBAL block = record.frames[0];
  if (!block) return nullptr;
  HBITMAP image = nullptr;
  const auto* frame = static_cast<const uint8_t*>(GlobalLock(block));
  // Tested after the clean-up above, so a failed conversion takes the same way out and its first
  // block is freed too.
  if (frame && input.result == bwgif::kConvertedResult && input.more != 0) {
    image = BxCreateImageFromDib(std::span<const uint8_t>(frame, GlobalSize(block)), width, height,
                                 keepAspect);
  }
  // The image is drawn straight from the locked block, so unlocking and freeing have to wait until
  // BxCreateImageFromDib has returned.
  GlobalUnlock(block);
  GlobalFree(block);
  return image;
}

// Plays the enhanced metafile over the background into a new image of the
// target size.
HBITMAP PlayIntoImage(HENHMETAFILE metafile, Extent target, COLORREF background) {
  // Fitting a long, thin drawing can leave a side without a pixel.
  if (target.cx < 1 || target.cy < 1) return nullptr;
  void* bits = nullptr;
  HBITMAP section = NewImage(target.cx, target.cy, &bits);
  if (!section) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ kept = SelectObject(dc, section);
  HBRUSH brush = CreateSolidBrush(background);
  // FillRect leaves out the right and bottom edges, so the full size covers every pixel.
  // PlayEnhMetaFile takes its edges as part of the picture, hence the - 1 below: a width of 100
  // runs from 0 to 99.
  const RECT all{0, 0, target.cx, target.cy};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  const RECT into{0, 0, target.cx - 1, target.cy - 1};
  // A play that stops early (a record that does not fit, no end record)
  // leaves part of the drawing out: that is no picture.
  const BOOL played = PlayEnhMetaFile(dc, metafile, &into);
  // GDI may still hold drawing calls back; they must be done before the section's memory is read
  // directly.
  GdiFlush();
  // The section must leave the DC before it is deleted, as GDI does not delete a selected bitmap.
  SelectObject(dc, kept);
  DeleteDC(dc);
  if (!played) {
    DeleteObject(section);
    return nullptr;
  }
  // The pixels go through a packed bitmap, so that the image is made the
  // one way every reader's is.
  std::vector<uint8_t> dib(kInfoBytes + bxpicture::DibStride(target.cx, kImageBits) * target.cy);
  const BITMAPINFOHEADER header = ImageHeader(target.cx, target.cy);
  std::memcpy(dib.data(), &header, kInfoBytes);
  // The section and the packed bitmap have the same width, depth and row order, so the rows are
  // copied in one piece, padding included.
  std::memcpy(dib.data() + kInfoBytes, bits, dib.size() - kInfoBytes);
  DeleteObject(section);
  return BxCreateImageFromDib(dib, target.cx, target.cy, false);
}

// Tries the three kinds of metafile in turn and turns each into an enhanced one. The bounds give
// the drawing's proportions and matter just for keepAspect; a plain Windows metafile's are taken
// from the header of the converted copy.
HBITMAP LoadMetafile(std::span<const uint8_t> data, int width, int height, COLORREF background,
                     bool keepAspect) {
  Extent target{width, height};
  HENHMETAFILE metafile = nullptr;
  bxpicture::Bounds bounds;
  std::vector<uint8_t> plain;
  if (bxpicture::CheckEnhancedMetafile(data, &bounds)) {
    metafile = SetEnhMetaFileBits(static_cast<UINT>(data.size()), data.data());
  } else if (bxpicture::CheckWindowsMetafile(data)) {
    metafile = SetWinMetaFileBits(static_cast<UINT>(data.size()), data.data(), nullptr, nullptr);
    ENHMETAHEADER header{};
    if (metafile && GetEnhMetaFileHeader(metafile, sizeof(header), &header)) {
      bounds = {header.rclBounds.left, header.rclBounds.top, header.rclBounds.right,
                header.rclBounds.bottom};
    }
  } else if (bxpicture::ReadPlaceableMetafile(data, &plain, &bounds)) {
    metafile = SetWinMetaFileBits(static_cast<UINT>(plain.size()), plain.data(), nullptr, nullptr);
  }
  if (!metafile) return nullptr;
  if (keepAspect) target = bxpicture::FitSize(target, bounds.Size());
  HBITMAP image = PlayIntoImage(metafile, target, background);
  DeleteEnhMetaFile(metafile);
  return image;
}

}  // namespace

// Sessions nest: inner ones merely raise the depth. Since the count belongs to the thread, a
// session must end on the thread it began on.
BxConverterSession::BxConverterSession() { ++session.depth; }

BxConverterSession::~BxConverterSession() {
  // Going from 2 to 1 keeps the libraries; the outermost end, from 1 to 0, releases them.
  if (--session.depth > 0) return;
  for (auto& [name, library] : session.held) {
    if (library.module) FreeLibrary(library.module);
  }
  // Dropping the entries also forgets failed loads and entry addresses, which are no longer valid
  // once the libraries are freed, so the next session looks afresh.
  session.held.clear();
}

SIZE BxImageSize(HBITMAP image) {
  BITMAP info{};
  if (!image || !GetObjectW(image, sizeof(info), &info)) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

// Scales a packed DIB into a new bitmap that the caller owns. If width or height is not positive,
// the DIB keeps its own size. Null means an unreadable DIB, a target side of 1 or less, or failed
// drawing.
HBITMAP BxCreateImageFromDib(std::span<const uint8_t> dib, int width, int height, bool keepAspect) {
  bxpicture::DibLayout layout;
  if (!bxpicture::ReadDibLayout(dib, &layout)) return nullptr;
  // The height is negative in a DIB stored top row first; sizes need it without the sign.
  const Extent source{layout.width, std::abs(layout.height)};
  Extent target = source;
  if (width > 0 && height > 0) {
    target = keepAspect ? bxpicture::FitSize({width, height}, source) : Extent{width, height};
  }
  if (target.cx <= 1 || target.cy <= 1) return nullptr;
  // A device bitmap: nothing reads its bits, so it need not keep a DIB in
  // step with its pixels.
  HDC screen = GetDC(nullptr);
  HBITMAP image = CreateCompatibleBitmap(screen, target.cx, target.cy);
  HDC dc = image ? CreateCompatibleDC(screen) : nullptr;
  ReleaseDC(nullptr, screen);
  if (!image) return nullptr;
  HGDIOBJ kept = SelectObject(dc, image);
  // Shrinking drops the surplus lines instead of combining them with their neighbours, which would
  // spoil the colours.
  SetStretchBltMode(dc, STRETCH_DELETESCANS);
  const int drawn = StretchDIBits(
      dc, 0, 0, target.cx, target.cy, 0, 0, source.cx, source.cy, dib.data() + layout.pixelsAt,
      reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, SRCCOPY);
  GdiFlush();
  SelectObject(dc, kept);
  DeleteDC(dc);
  if (drawn == 0) {
    DeleteObject(image);
    return nullptr;
  }
  return image;
}

IMPLEMENT_DYNAMIC(CBxImageListItem, CbxListItem)

CBxImageListItem::~CBxImageListItem() { FreePicture(); }

// The format sits in bits 10 to 17 of flags, and the other bits are kept. Format 3 is stored as 3
// << 10 = 0xC00.
void CBxImageListItem::SetFormat(int format) {
  flags = (flags & ~(0xFFu << 10)) | (static_cast<DWORD>(format & 0xFF) << 10);
}

// The item owns its image, so a handle got from GetPicture is dead after this, and LoadPicture
// calls it first. Marking the item unloaded lets GetPicture load again.
void CBxImageListItem::FreePicture() {
  if (image) DeleteObject(image);
  image = nullptr;
  SetFormat(bxpicture::kUnloaded);
}

void CBxImageListItem::ResetPicture() {
  FreePicture();
  // Together with the next line this sets all eight format bits (10 to 17). Of the lower bits, the
  // name offset in 2 to 9 becomes 0, bit 0 is set and bit 1 cleared; bits from 18 up stay.
  flags = (flags & ~0xFFFFu) | 0xFC01u;
  flags |= 0x30000u;
}

void CBxImageListItem::PictureSize(int* width, int* height) const {
  const SIZE size = BxImageSize(image);
  *width = size.cx;
  *height = size.cy;
}

// Replaces the held image, so after a failed load the item has none. Also rewrites path to its
// absolute form and stores where the file name starts in it.
int CBxImageListItem::LoadPicture(int width, int height, COLORREF background, bool keepAspect) {
  FreePicture();
  const std::optional<std::string> file = win::LinuxPathFromWindows(path);
  bool readError = false;
  const std::optional<std::vector<uint8_t>> bytes =
      file ? ReadWholeFile(*file, &readError) : std::nullopt;
  if (!bytes) {
    // GetPicture does not try again while this format stands, so a missing or unreadable file is
    // not opened at every call.
    SetFormat(bxpicture::kNoPicture);
    return readError ? kBxPictureFileError : kBxPictureNoImage;
  }
  const std::span<const uint8_t> data(*bytes);
  const int format =
      bxpicture::DetectFormat(data.first(std::min(data.size(), bxpicture::kDetectBytes)), path);
  SetFormat(format);
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(*file, error);
  // An absolute path keeps later loads on the same file even if the current directory changes.
  if (!error) path = win::WindowsPathFromLinux(full.lexically_normal().string());
  const size_t slash = path.find_last_of(u"\\");
  const size_t nameAt = slash == std::u16string::npos ? 0 : slash + 1;
  // Bits 2 to 9 hold the name's offset: in C:\pics\a.bmp the last backslash is at 7, so 8 is
  // stored, as 8 << 2 = 0x20. The cap of 255 keeps a long path from spilling into the format bits.
  flags = (flags & ~(0xFFu << 2)) | (static_cast<DWORD>(std::min<size_t>(nameAt, 255)) << 2);
  if (format == bxpicture::kNoPicture) return kBxPictureNotAPicture;
  if (width < 4 || height < 4) {
    // The file may well be a picture, so the item goes back to unloaded and a later call with more
    // room can load it.
    SetFormat(bxpicture::kUnloaded);
    return kBxPictureTooSmall;
  }
  // Stays true unless LoadGif finds a mask, as the other readers do not touch it.
  bool opaque = true;
  switch (format) {
    case bxpicture::kBitmap: {
      std::vector<uint8_t> dib;
      if (bxpicture::ReadBitmapFile(data, &dib)) {
        image = BxCreateImageFromDib(dib, width, height, keepAspect);
      }
      break;
    }
    case bxpicture::kGif:
      image = LoadGif(data, width, height, background, keepAspect, &opaque);
      break;
    case bxpicture::kJpeg:
      image = LoadJpeg(data, width, height, keepAspect);
      break;
    case bxpicture::kMetafile:
      image = LoadMetafile(data, width, height, background, keepAspect);
      break;
    default:
      break;
  }
  if (!image) return kBxPictureNoImage;
  flags = opaque ? flags | kBxImageItemOpaque : flags & ~kBxImageItemOpaque;
  return kBxPictureLoaded;
}

// Returns the item's own image, made anew if its size no longer matches; the caller must not
// delete it. Just the size is compared, so a different background takes effect at the next load.
HBITMAP CBxImageListItem::GetPicture(int width, int height, COLORREF background, bool keepAspect) {
  if (width < 1 || height < 1) return nullptr;
  if (!image) {
    if (Format() == bxpicture::kUnloaded) LoadPicture(width, height, background, keepAspect);
  } else {
    const SIZE have = BxImageSize(image);
    const Extent size{have.cx, have.cy};
    // The proportions come from the held image, so the file need not be read to learn whether the
    // size still fits.
    const Extent wanted =
        keepAspect ? bxpicture::FitSize({width, height}, size) : Extent{width, height};
    if (!(wanted == size)) LoadPicture(width, height, background, keepAspect);
  }
  // A picture whose reader failed still carries its detected format. Back at unloaded it is tried
  // again at the next call, whereas kNoPicture stays.
  if (!image && Format() != bxpicture::kNoPicture) SetFormat(bxpicture::kUnloaded);
  return image;
}
