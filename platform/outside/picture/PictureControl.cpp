#include "outside/PictureControl.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "com/AutomationErrors.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "com/Variant.h"
#include "outside/PictureControlClass.h"
#include "standin/NamelessDispatch.h"
#include "win/ByteOrder.h"
#include "win/Paths.h"

namespace outside {

namespace {

// A GIF file opens with its signature and the picture's width and height
// (little-endian, in pixels).
constexpr char kGifSignature87[] = "GIF87a";
constexpr char kGifSignature89[] = "GIF89a";
constexpr size_t kGifSignatureSize = 6;
constexpr size_t kGifHeaderSize = 10;
constexpr size_t kGifWidthAt = 6;
constexpr size_t kGifHeightAt = 8;
// HIMETRIC units in an inch, and the dots an inch a picture pixel stands
// for.
constexpr LONG kHimetricPerInch = 2540;
constexpr LONG kPixelsPerInch = 96;
constexpr LONG kReadyForCopy = 1;

struct PixelSize {
  LONG width = 0;
  LONG height = 0;
};

// The size of the GIF picture at the path; 0 by 0 when there is none.
PixelSize GifSizeOf(const std::u16string& path) {
  const std::optional<std::string> file = win::LinuxPathFromWindows(path);
  if (path.empty() || !file) return {};
  std::ifstream in(*file, std::ios::binary);
  uint8_t header[kGifHeaderSize] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {};
  if (std::memcmp(header, kGifSignature87, kGifSignatureSize) != 0 &&
      std::memcmp(header, kGifSignature89, kGifSignatureSize) != 0) {
    return {};
  }
  return {win::ReadU16LE(header + kGifWidthAt), win::ReadU16LE(header + kGifHeightAt)};
}

LONG Himetric(LONG pixels) { return pixels * kHimetricPerInch / kPixelsPerInch; }

class Control final
    : public standin::NamelessDispatch<
          com::SimpleUnknown<IBwPictureControl, IID_IBwPictureControl, IID_IDispatch>> {
 public:
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    VARIANT* member = Member(id);
    if (!member) return DISP_E_MEMBERNOTFOUND;
    if (flags & DISPATCH_PROPERTYPUT) {
      if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
      return Put(id, *member, params->rgvarg[0]);
    }
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    return result ? VariantCopy(result, member) : S_OK;
  }

  HRESULT GetImageWidth(LONG* width) override {
    if (!width) return E_POINTER;
    *width = Himetric(shown_.width);
    return S_OK;
  }
  HRESULT GetImageHeight(LONG* height) override {
    if (!height) return E_POINTER;
    *height = Himetric(shown_.height);
    return S_OK;
  }
  HRESULT PrepareCopy(LONG flag) override { return flag == kReadyForCopy ? S_OK : E_INVALIDARG; }

 private:
  ~Control() override {
    for (VARIANT& member : members_) VariantClear(&member);
  }

  static bool IsText(DISPID id) { return id == kPictureFileMember || id == kPictureClipFileMember; }

  VARIANT* Member(DISPID id) {
    if (id < kPictureFileMember || id > kPictureStretchMember) return nullptr;
    return &members_[id - kPictureFileMember];
  }

  HRESULT Put(DISPID id, VARIANT& member, const VARIANT& given) {
    VARIANT value;
    VariantInit(&value);
    const VARTYPE wanted = IsText(id) ? VT_BSTR : VT_I4;
    if (FAILED(VariantChangeType(&value, &given, 0, wanted)) ||
        (IsText(id) != (given.vt == VT_BSTR))) {
      VariantClear(&value);
      return DISP_E_TYPEMISMATCH;
    }
    VariantClear(&member);
    member = value;
    if (id == kPictureFileMember) {
      shown_ =
          GifSizeOf(member.bstrVal ? std::u16string(member.bstrVal, SysStringLen(member.bstrVal))
                                   : std::u16string());
    }
    return S_OK;
  }

  VARIANT members_[kPictureStretchMember] = {};
  PixelSize shown_;
};

class Factory final : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* control = NewPictureControl();
    const HRESULT hr = control->QueryInterface(iid, object);
    control->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace

IUnknown* NewPictureControl() { return static_cast<IBwPictureControl*>(new Control); }

IClassFactory* NewPictureControlFactory() { return new Factory; }

PictureControlClass::PictureControlClass() {
  IClassFactory* factory = NewPictureControlFactory();
  CoRegisterClassObject(CLSID_PictureControl, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                        &cookie_);
  factory->Release();
}

PictureControlClass::~PictureControlClass() { CoRevokeClassObject(cookie_); }

}  // namespace outside
