// The core's window class "BWDravBitmapLabel10": a label that shows a
// bitmap resource, or the preview of an image-effect dialog, which shows a
// packed device-independent bitmap from 12.5 % to 800 % with scroll bars and
// hand panning, and runs the dialog's effect on the pixels it shows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "PreviewDib.h"
#include "PreviewScaling.h"
#include "win/Window.h"
#include "zidu/Wnd.h"

namespace core {

inline constexpr char16_t kBitmapLabelClassName[] = u"BWDravBitmapLabel10";

// (effect kind, packed bitmap, parameter block, &error) -> a new packed
// bitmap (malloc), or null with the error set.
using ImageEffectFunction = void* (*)(int32_t kind, const void* dib, void* parameters,
                                      int32_t* error);

// Style bits of the label.
inline constexpr DWORD kLabelNotifiesDoubleClick = 0x80;
inline constexpr DWORD kLabelMapsSystemColours = 0x100;
inline constexpr DWORD kLabelStyleBits = 0x1FF;

// Notification codes to the parent (WM_COMMAND).
inline constexpr WORD kPreviewPointPicked = 0;
inline constexpr WORD kLabelDoubleClicked = 1;

// Paint modes of the preview.
enum class PreviewPaint {
  kWithoutEffect = 0,
  kFull = 1,
  kVerticalStrip = 2,
  kHorizontalStrip = 3,
  kPan = 4
};

class CBitmapPreviewLabel : public CWnd {
 public:
  CBitmapPreviewLabel() = default;
  ~CBitmapPreviewLabel() override;

  // Shows dib (size bytes; owned: freed with free by the window). A block
  // that does not hold a sound bitmap is refused: the window shows nothing
  // and frees it when owned. Answers the previous source when the window
  // did not own it (the caller frees it); an owned one is freed here.
  const void* SetPreviewImage(const void* dib, size_t size, bool owned);
  // FALSE when the zoom is unchanged.
  BOOL SetPreviewZoom(int zoom);
  // Drops the effect kept for the whole image, rescales the parameters and
  // repaints.
  void RefreshPreview();

  virtual const void* GetSourceImage() const { return source_; }
  virtual HBITMAP GetBitmap() const { return bitmap_; }

  // Set by the owner before SetPreviewImage, SetPreviewZoom and
  // RefreshPreview.
  ImageEffectFunction effectFunction = nullptr;
  int effectKind = 0;
  void* effectParameters = nullptr;
  int scrollMode = 1;
  int effectFirst = 0;

  int Zoom() const { return zoom_; }
  int HorizontalPosition() const { return position_[0]; }
  int VerticalPosition() const { return position_[1]; }
  int HorizontalRange() const { return axis_[0].range; }
  int VerticalRange() const { return axis_[1].range; }
  int HorizontalOffset() const { return axis_[0].offset; }
  int VerticalOffset() const { return axis_[1].offset; }
  POINT PickedPoint() const { return picked_; }
  // The image last drawn (after the effect), null when none.
  const void* DisplayImage() const { return display_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override { delete this; }

 private:
  void ClientSize();
  void ScaleParameters();
  // Runs the effect on dib (displaySize_ bytes); null after an error.
  void* RunEffect(const void* dib);
  void SetBars();
  void Paint();
  void BuildDisplay(bool withEffect);
  void* EffectOnVisiblePart(int x, int y, int width, int height, size_t* bytes);
  void DrawDib(HDC dc, const void* dib, int x, int y);
  void Scroll(int bar, int code, int thumb);
  void MoveTo(int x, int y, PreviewPaint mode);
  bool OverImage(POINT p) const;
  void OnButtonDown(POINT p);
  void OnButtonUp(POINT p);
  void OnMove(WPARAM keys, POINT p);
  void EndDrag();
  void Notify(WORD code);
  // BM_SETIMAGE: loads the bitmap resource id (with the system colours
  // mapped under style bit 0x100) in place of the label's bitmap and
  // repaints; FALSE when it could not be loaded (the label then has none)
  // or lParam is no resource id (nothing changes).
  BOOL SetLabelBitmap(LPARAM id);
  // WM_SYSCOLORCHANGE: a resource bitmap with mapped colours is loaded
  // again in the new colours.
  void ReloadLabelBitmap();
  HBITMAP LoadResourceBitmap(WORD id) const;
  void FreeDisplay();

  DWORD styleBits_ = 0;
  HBITMAP bitmap_ = nullptr;
  WORD bitmapId_ = 0;  // the resource id the bitmap came from
  const void* source_ = nullptr;
  bool ownsSource_ = false;
  size_t sourceSize_ = 0;
  PreviewDibView view_{};
  void* display_ = nullptr;
  size_t displaySize_ = 0;
  void* effectCache_ = nullptr;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  int zoom_ = kFullZoom;
  int position_[2] = {0, 0};
  PreviewAxis axis_[2];
  PreviewPaint paintMode_ = PreviewPaint::kFull;
  int displayValid_ = 0;
  int erase_ = 0;
  ScaledEffectParameters scaled_;
  int dragging_ = 0;
  POINT last_{};
  POINT picked_{};
  HCURSOR arrow_ = nullptr;
  HCURSOR openHand_ = nullptr;
  HCURSOR closedHand_ = nullptr;
};

// The class's window procedure: attaches a CBitmapPreviewLabel to a window
// that has no framework object yet, then runs the framework's procedure.
LRESULT BitmapLabelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace core
