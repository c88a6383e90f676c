// The fuzz target of the metafile player: the input is played as an
// enhanced metafile when it begins with one's header, else converted as a
// Windows metafile and played. Every record's text, bitmap and region is
// read inside the input (the sanitizers watch the reads), the play leaves
// no object behind and gives the device context's clip back.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "TestSupport.h"
#include "win/Gdi.h"
#include "win/Metafile.h"
#include "win/Paint.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The run's own folder, and with it the leak checker's suppressions of
  // fontconfig's start-up (text records load fonts).
  static const bool ready = (testsupport::MakeTempRoot(), true);
  (void)ready;
  // The input is copied so that a read past it is one past a block of its
  // own size.
  const std::vector<BYTE> bytes(data, data + size);
  const UINT length = static_cast<UINT>(bytes.size());
  const bool enhanced = size >= 4 && data[0] == 1 && data[1] == 0 && data[2] == 0 && data[3] == 0;
  HENHMETAFILE metafile = enhanced ? SetEnhMetaFileBits(length, bytes.data())
                                   : SetWinMetaFileBits(length, bytes.data(), nullptr, nullptr);
  if (!metafile) return 0;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
  ReleaseDC(nullptr, screen);
  HGDIOBJ kept = SelectObject(dc, bitmap);
  HRGN clip = CreateRectRgn(2, 2, 30, 20);
  SelectClipRgn(dc, clip);
  const DWORD before = GetGuiResources(nullptr, GR_GDIOBJECTS);
  const RECT into{0, 0, 39, 29};
  PlayEnhMetaFile(dc, metafile, &into);
  Check(GetGuiResources(nullptr, GR_GDIOBJECTS) == before);
  HRGN after = CreateRectRgn(0, 0, 0, 0);
  Check(GetClipRgn(dc, after) == 1 && EqualRgn(after, clip));
  DeleteObject(after);
  DeleteObject(clip);
  SelectObject(dc, kept);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DeleteEnhMetaFile(metafile);
  return 0;
}
