// The image-holding controls: the multi-bitmap label (several images, one
// shown) and the bitmap button (one image per button state 0 to 3).
//
// An image entry holds a GDI object, whether the entry owns it (and so
// deletes it), and its source: a resource identifier when the value fits
// in 16 bits, else a fixed global memory block (GlobalAlloc with
// GMEM_FIXED) that the entry owns and frees.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ControlNumbers.h"

struct BxImageEntry {
  HGDIOBJ object = nullptr;
  DWORD owned = 0;
  uintptr_t source = 0;
  // Deletes an owned object, frees a block source and clears the entry;
  // a resource identifier is only forgotten.
  void Release();
};

class BWMultiBitmapLabel10 : public CBxBuiltInCtrl {
 public:
  ~BWMultiBitmapLabel10() override;
  // Appends an image; the entry takes over what it owns.
  void AddImage(HGDIOBJ object, bool owned, uintptr_t source);
  // Releases every image, empties the list and shows image 1; with
  // repaint the whole control is invalidated with erase. TRUE.
  BOOL RemoveAllImages(BOOL repaint);
  int ImageCount() const { return count_; }
  // The 1-based number of the image shown (1 without images).
  int ShownImage() const { return shown_; }
  // Shows another image (1 to the count); FALSE outside.
  BOOL ShowImage(int number);

 private:
  std::vector<BxImageEntry> images_;
  int count_ = 0;
  int shown_ = 1;
};

class BWBitmapButton10 : public CBxBuiltInCtrl {
 public:
  ~BWBitmapButton10() override;
  // Sets the image of a button state (0 to 3), releasing the one it had.
  void SetImage(int state, HGDIOBJ object, bool owned, uintptr_t source);
  HGDIOBJ Image(int state) const;
  // Releases the image of a state; states outside 0 to 3 are ignored.
  void ReleaseImage(int state);
  void ReleaseImages();

 private:
  std::array<BxImageEntry, 4> images_{};
};

// The bitmap list: a row of images, one of them selected (-1 none); a
// change of the selection fires event 2 with the item number and the
// accessibility focus and selection of its child.
class BWBitmapList10 : public CBxNumberedCtrl<BWBitmapList10> {
 public:
  static std::span<const Entry> Numbers();
  // Appends an item showing the bitmap (kept by the caller), reports the
  // new child to accessibility clients and, with repaint, repaints.
  int AddItem(HBITMAP image, bool repaint);
  int Count() const { return static_cast<int>(items_.size()); }
  // The button face while enabled with items, else the window colour.
  COLORREF BackgroundColor() const;
  // Draws an item in the button look into the cell: a raised face (sunken
  // while the current item has the focus), edges lit from the top left
  // (the other way round for the current item), the image unless the
  // display option's bit 0 hides images (bit 2 stretches them, bit 1
  // shows the left half of two-state images) and a highlight frame on the
  // current item of a focused list.
  void DrawButtonItem(HDC dc, const RECT& cell, int index);

 private:
  HRESULT GetDisplayOption(VARIANT* value);
  HRESULT PutDisplayOption(const VARIANT& value);
  HRESULT CallSelected(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallSelect(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallCount(const std::vector<VARIANT>& args, VARIANT* result);

  std::vector<HBITMAP> items_;
  int selected_ = -1;
  LONG displayOption_ = 0;
};
