// The picture control's view: the picture file it shows, read once when
// the control is given its path, drawn into the container's device context
// on request (IViewObject). The view is part of its control: it shares the
// control's reference count and identity.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bwtrfd/ImageDecoders.h"
#include "com/ViewObject.h"

namespace outside {

class PictureView final : public IViewObject {
 public:
  // The control whose part the view is; it outlives the view.
  explicit PictureView(IUnknown* control) : control_(control) {}
  PictureView(const PictureView&) = delete;
  PictureView& operator=(const PictureView&) = delete;

  // Reads the picture file at the path (a GIF's first frame, a PNG or a
  // JPEG picture); a path that is empty, missing or no such picture shows
  // nothing. The advised sink is told that the view changed.
  void Show(const std::u16string& path);
  // The shown picture's size in pixels; 0 by 0 when none is shown.
  int Width() const { return picture_.width; }
  int Height() const { return picture_.height; }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    return control_->QueryInterface(iid, object);
  }
  ULONG AddRef() override { return control_->AddRef(); }
  ULONG Release() override { return control_->Release(); }

  // Fills the bounds with the dialog face colour and draws the picture at
  // their centre: at its own size when it fits, else shrunk to fit with its
  // proportion kept.
  HRESULT Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* target, HDC targetDc,
               HDC drawDc, LPCRECTL bounds, LPCRECTL metafileBounds, BOOL (*keepDrawing)(ULONG_PTR),
               ULONG_PTR keepDrawingArgument) override;
  HRESULT SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override {
    return advise_.Set(aspects, flags, sink);
  }
  HRESULT GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override {
    return advise_.Get(aspects, flags, sink);
  }

 private:
  IUnknown* control_;
  bwtrfd::DecodedImage picture_;
  // The picture as a packed 24-bit DIB, ready to draw.
  std::vector<uint8_t> dib_;
  com::ViewAdviseSlot advise_;
};

}  // namespace outside
