// GifAnimationWriter: one animated GIF89a file made of single-image GIF
// streams, one stream per frame, as the GIF converter writes them.
//
// The logical screen is the size given to Open; the first frame gives the
// screen's packed byte, background index, aspect byte and global colour
// table. The file loops for ever (the "NETSCAPE2.0" extension with loop
// count 0). Every frame gets a graphic control extension (the source's own
// when it has one) and carries a local colour table (the source's own, or
// a copy of the source's global table), so frames of different palettes
// show their own colours.
//
// Sources are read with their length: a stream that ends early, or whose
// image is missing, is refused without reading past its end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "win/SystemInfo.h"

class GifAnimationWriter {
 public:
  // No transparent colour searched yet.
  static constexpr uint8_t kNoTransparentIndex = 255;

  GifAnimationWriter() = default;
  ~GifAnimationWriter();
  GifAnimationWriter(const GifAnimationWriter&) = delete;
  GifAnimationWriter& operator=(const GifAnimationWriter&) = delete;

  // Creates (or truncates) the file at the Windows path; 1, or 0 when the
  // file cannot be created. With transparency on, each frame's transparent
  // index is the lowest global-table entry (from 1) equal to
  // transparentColour; a frame without such an entry has none (255) and is
  // written without transparency.
  int Open(const char16_t* fileName, uint16_t screenWidth, uint16_t screenHeight, int transparency,
           COLORREF transparentColour);
  // Writes the source as one frame shown for delay hundredths of a second,
  // at (left, top) with usePosition, else where the source puts it. 1 when
  // written; 0 without an open file, for a null or short source, a source
  // without an image descriptor, or a failed write.
  int AddFrame(const uint8_t* source, size_t sourceBytes, uint16_t delay, int usePosition,
               uint16_t left, uint16_t top);
  // Writes the trailer and closes the file; 0 when nothing was open or the
  // write failed.
  int Finish();
  // Closes the file without a trailer (the error paths).
  void Close();

  // The index the last frame's search found.
  uint8_t GetTransparentIndex() const { return transparentIndex_; }

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  bool Write(const std::vector<uint8_t>& bytes);
  void SearchTransparentIndex(const uint8_t* table, size_t entries);

  std::unique_ptr<std::FILE, FileCloser> file_;
  bool headerPending_ = false;
  uint16_t screenWidth_ = 0;
  uint16_t screenHeight_ = 0;
  int transparency_ = 0;
  COLORREF transparentColour_ = 0;
  uint8_t transparentIndex_ = kNoTransparentIndex;
};
