// The bitmap labels: static controls showing a picture instead of text.
// BWBitmapLabel10 shows one bitmap, BWMultiBitmapLabel10 the current one
// of a numbered list of bitmaps and BWDIBLabel10 a packed DIB resource
// with its own palette. The picture is placed by alignment bits, may be
// stretched or masked, and with the notify style clicks (code 0) and
// double clicks (code 1) reach the parent as WM_COMMAND.
#pragma once

#include <vector>

#include "ImageControls.h"

// Label style bits (the low word of the window style).
inline constexpr DWORD kLabelHidden = 0x01;
inline constexpr DWORD kLabelMasked = 0x02;
inline constexpr DWORD kLabelStretch = 0x04;
inline constexpr DWORD kLabelLeft = 0x08;
inline constexpr DWORD kLabelRight = 0x10;
inline constexpr DWORD kLabelTop = 0x20;
inline constexpr DWORD kLabelBottom = 0x40;
inline constexpr DWORD kLabelNotify = 0x80;
inline constexpr DWORD kLabelSystemColours = 0x100;

class CBxBitmapLabelBase : public CBxBuiltInCtrl, public IBxButtonAnswers {
 public:
  // Accessible answers: a graphic, read-only, focused, unavailable while
  // disabled, invisible while hidden; no default action.
  CBxAccessible& Accessible() override { return accessible_; }
  LONG AccRole() const override { return ROLE_SYSTEM_GRAPHIC; }
  LONG AccState() const override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DWORD LabelStyle() const { return style_; }
  // Stores a style within the class's range (others are ignored), puts
  // its bits into the window style and, when asked, repaints.
  void SetLabelStyle(DWORD style, BOOL redraw);
  // Where a picture of width x height goes in the client area: the whole
  // area when stretched, else by the alignment bits (centred without any).
  RECT PicturePlace(LONG width, LONG height) const;
  void Paint(HDC dc);

 protected:
  explicit CBxBitmapLabelBase(DWORD highestStyle);
  // The bitmap to show; none by default.
  virtual HBITMAP GetLabelBitmap() const { return nullptr; }
  // Draws the picture (the DIB label its DIB); whether there was one.
  virtual bool DrawPicture(HDC dc);
  virtual void NotifyClicked();
  virtual void NotifyDoubleClicked();
  // BM_SETIMAGE of each label.
  virtual LRESULT OnSetImage(WPARAM wParam, LPARAM lParam) { return 0; }
  // Loads the pictures kept by resource again in the new system colours.
  virtual void ReloadSysColorImages() {}
  void Repaint();

 private:
  void Notify(WORD code);

  DWORD highestStyle_;
  DWORD style_ = 0;
  bool captured_ = false;
  CBxButtonAccessible accessible_{*this};
};

class BWBitmapLabel10 : public CBxBitmapLabelBase {
 public:
  BWBitmapLabel10() : CBxBitmapLabelBase(511) {}
  ~BWBitmapLabel10() override;
  // Loads the bitmap resource id through the resource modules (owned by
  // the label); id 0 clears the picture. FALSE, the picture kept, when it
  // cannot be had.
  BOOL SetLabelImage(WORD id, BOOL redraw);
  // Shows a caller's bitmap with the caller's value kept beside it: a
  // non-zero value makes the label own the bitmap. The same handle changes
  // nothing (null answered). Answers the previous bitmap when the label did
  // not own it, else null (an owned one is deleted).
  HBITMAP SetLabelBitmap(HBITMAP bitmap, BOOL redraw, DWORD value);
  HBITMAP GetLabelBitmap() const override { return static_cast<HBITMAP>(image_.object); }
  // The value kept with the bitmap, as it was given (a loaded resource
  // keeps 1; no bitmap 0).
  DWORD ImageValue() const { return image_.owned; }

 protected:
  LRESULT OnSetImage(WPARAM wParam, LPARAM lParam) override;
  void ReloadSysColorImages() override;

 private:
  BxImageEntry image_;
};

class BWMultiBitmapLabel10 : public CBxBitmapLabelBase {
 public:
  BWMultiBitmapLabel10() : CBxBitmapLabelBase(511) {}
  ~BWMultiBitmapLabel10() override;
  // Appends an image; the entry takes over what it owns.
  void AddImage(HGDIOBJ object, bool owned, uintptr_t source);
  // Loads the bitmap resource id and appends it (id 0 appends an empty
  // entry); repaints when the new image is the current one. FALSE, nothing
  // appended, when it cannot be had.
  BOOL AddLabelImage(WORD id);
  // Releases every image, empties the list and makes image 1 current; with
  // repaint the whole control is invalidated with erase. TRUE.
  BOOL RemoveAllImages(BOOL repaint);
  int ImageCount() const { return static_cast<int>(images_.size()); }
  // The 1-based number of the current image (1 without images).
  int ShownImage() const { return shown_; }
  // Makes image 1 to the count current; the current one or a number
  // outside changes nothing (FALSE).
  BOOL SetCurrentImage(int number, BOOL redraw);
  HBITMAP GetLabelBitmap() const override;

 protected:
  // A range of resource ids in either order, appended in ascending order;
  // 1 only when every one loaded.
  LRESULT OnSetImage(WPARAM wParam, LPARAM lParam) override;
  void ReloadSysColorImages() override;

 private:
  std::vector<BxImageEntry> images_;
  int shown_ = 1;
};

class BWDIBLabel10 : public CBxBitmapLabelBase {
 public:
  BWDIBLabel10() : CBxBitmapLabelBase(255) {}
  ~BWDIBLabel10() override;
  // Shows the packed DIB of a bitmap resource (kept as the resource holds
  // it) with a palette of its colours; id 0 clears it. FALSE, the picture
  // kept, when the resource cannot be had or asks for more than it holds.
  BOOL SetLabelImage(WORD id, BOOL redraw);
  const BITMAPINFO* Dib() const { return dib_; }
  // Resizes the window to the DIB as it is drawn (half its width when
  // masked), keeping its place; FALSE without a DIB or a window.
  BOOL SizeToImage(BOOL redraw);

 protected:
  bool DrawPicture(HDC dc) override;
  LRESULT OnSetImage(WPARAM wParam, LPARAM lParam) override;

 private:
  const BITMAPINFO* dib_ = nullptr;
  size_t dibBytes_ = 0;
  HPALETTE palette_ = nullptr;
};
