// The handle images the views draw selection handles with: twelve 8 x 8
// 16-colour handle marks, each as loaded and in two recoloured forms, twelve
// further marks, and two single pictures.
//
// The recolouring works on the bit planes of the 16-colour pixels (plane 0
// the lowest bit of a pixel's colour index, plane 3 the highest):
// - first form: plane 3 is inverted and copied into planes 0 and 1; plane 2
//   is cleared;
// - second form: plane 3 is inverted; plane 0 is cleared and the inverted
//   plane 3 is copied into planes 1 and 2.
// A recoloured mark keeps the transparent pixels of the mark it was made
// from (the light-grey key pixels of the loaded mark), since recolouring
// changes the key colour too.
#pragma once

#include <array>
#include <cstdint>

#include "win/Windows.h"

inline constexpr COLORREF kHandleImageKeyColour = 0xC0C0C0;
inline constexpr int kHandleImageSize = 8;
inline constexpr UINT kFirstHandleBitmap = 212;  // 212 to 223
inline constexpr UINT kFirstMarkBitmap = 255;    // 255 to 266
inline constexpr int kHandleImageCount = 12;
inline constexpr std::array<UINT, 2> kSingleImageBitmaps = {1, 374};

uint8_t RecolourFirstForm(uint8_t colourIndex);
uint8_t RecolourSecondForm(uint8_t colourIndex);

struct HandleImages {
  // Image lists of kHandleImageCount images each, image i from the bitmap
  // kFirst...Bitmap + i.
  HIMAGELIST handles = nullptr;
  HIMAGELIST handlesFirstForm = nullptr;
  HIMAGELIST handlesSecondForm = nullptr;
  HIMAGELIST marks = nullptr;
  std::array<HBITMAP, 2> singles{};
};

// False when a bitmap is missing or an image cannot be made; what was built
// stays in images and is freed by FreeHandleImages.
bool BuildHandleImages(HINSTANCE module, HandleImages& images);
void FreeHandleImages(HandleImages& images);
