// Dialog 358 "ｲﾒｰｼﾞの図形化": turns the selected picture into outlines with
// the raster-to-vector entries of the image filter library (grey scale,
// edges against the background's luminance, binarisation and thinning by
// its slider, segmentation, vectorising with its smoothing value, and a
// metafile preview). It is given the entries, the pane's background colour
// and the picture (top-down, a packed DIB the dialog owns); after OK it
// holds the vectors found (0 for none) and its two switches. Its results
// stay until FreeResults hands them back to the library.
//
// Not built yet: waits for the dialog's template, slider and preview;
// until then the pipeline is run by the class library's dialog responder.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "CommandDialogs.h"
#include "zadaruzi/Zadaruzi.h"

namespace core {

inline constexpr uint32_t kImageVectorizeDialogId = 358;

class CImageVectorizeDialog : public CCommandDialog {
 public:
  CImageVectorizeDialog() : CCommandDialog(kImageVectorizeDialogId) {}
  ~CImageVectorizeDialog() override {
    FreeResults();
    std::free(image_);
  }

  // Takes the picture (malloc'd) over.
  void TakeImage(void* image) {
    std::free(image_);
    image_ = image;
  }
  const void* Image() const { return image_; }
  // Gives the vectors and line segments back to the library.
  void FreeResults() {
    if (library && vectors) library->freeVector(this, vectors);
    if (library && segments) library->freeLineSegment(this, segments);
    vectors = 0;
    segments = nullptr;
  }

  // In.
  const zadaruzi::VectorizeEntries* library = nullptr;
  COLORREF background = 0;
  // Out: the library's results, and "出力図形の合成図形化(&C)" (one
  // composite figure) and "元のｲﾒｰｼﾞを残す(&L)" (keep the picture).
  uint32_t vectors = 0;
  void* segments = nullptr;
  int32_t composite = 0;
  int32_t keepOriginal = 0;

 private:
  void* image_ = nullptr;
};

}  // namespace core
