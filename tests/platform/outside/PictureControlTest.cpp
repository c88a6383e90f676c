// The picture control dialogs show a picture in: the file it is given, the
// size of that picture as a container reads it, its other members, and
// its module's class registration.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "com/AutomationErrors.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/Variant.h"
#include "outside/PictureControl.h"
#include "outside/PictureControlClass.h"
#include "win/Modules.h"
#include "win/Paths.h"
#include "win/Registry.h"

namespace picture_control_test {

namespace fs = std::filesystem;

template <typename Interface>
struct Ref {
  Interface* p = nullptr;
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (p) p->Release();
  }
  void** Out() { return reinterpret_cast<void**>(&p); }
};

// Writes a one-colour GIF picture of the size with giflib.
bool WriteGif(const std::string& path, int width, int height) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) return false;
  GifColorType colours[2] = {{255, 255, 255}, {200, 20, 60}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  bool ok = EGifPutScreenDesc(gif, width, height, 1, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(static_cast<size_t>(width), 1);
  for (int y = 0; ok && y < height; ++y) ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
  GifFreeMapObject(map);
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

HRESULT PutMember(IDispatch* control, DISPID id, VARIANT value) {
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&value, &named, 1, 1};
  return control->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

HRESULT PutText(IDispatch* control, DISPID id, const std::u16string& text) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  const HRESULT hr = PutMember(control, id, value);
  VariantClear(&value);
  return hr;
}

HRESULT PutLong(IDispatch* control, DISPID id, LONG number) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = number;
  return PutMember(control, id, value);
}

HRESULT GetMember(IDispatch* control, DISPID id, VARIANT* value) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  return control->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, value, nullptr, nullptr);
}

std::u16string GetText(IDispatch* control, DISPID id) {
  VARIANT value;
  VariantInit(&value);
  EXPECT_EQ(GetMember(control, id, &value), S_OK);
  EXPECT_EQ(value.vt, VT_BSTR);
  const std::u16string text = value.vt == VT_BSTR && value.bstrVal
                                  ? std::u16string(value.bstrVal, SysStringLen(value.bstrVal))
                                  : std::u16string();
  VariantClear(&value);
  return text;
}

class PictureControl : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    state_.AtEnd([] { CoUninitialize(); });
    folder_ = testsupport::TempRoot() + "/picture-control";
    state_.Reset([this] { fs::remove_all(folder_); });
    fs::create_directories(folder_);
  }
  void TearDown() override { state_.Release(); }

  std::u16string PathOf(const std::string& name) {
    return win::WindowsPathFromLinux(folder_ + "/" + name);
  }
  // A control made through COM from the class registered in the process.
  void MakeControl(Ref<IDispatch>& control) {
    ASSERT_EQ(CoCreateInstance(outside::CLSID_PictureControl, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDispatch, control.Out()),
              S_OK);
  }

  testsupport::ProcessStateGuard state_;
  std::string folder_;
};

TEST_F(PictureControl, ItShowsTheGivenPictureAndAnswersItsSizeInHimetric) {
  ASSERT_TRUE(WriteGif(folder_ + "/wide.gif", 160, 120));
  ASSERT_TRUE(WriteGif(folder_ + "/tall.gif", 3, 999));
  std::FILE* text = std::fopen((folder_ + "/note.gif").c_str(), "wb");
  ASSERT_NE(text, nullptr);
  std::fputs("not a picture at all", text);
  std::fclose(text);
  struct Case {
    std::string name;
    LONG width, height;  // HIMETRIC: 2540 to the inch, 96 pixels to the inch
  };
  const Case cases[] = {
      {"wide.gif", 160 * 2540 / 96, 120 * 2540 / 96},
      {"tall.gif", 3 * 2540 / 96, 999 * 2540 / 96},
      // A file that is no picture, and one that is not there, show nothing.
      {"note.gif", 0, 0},
      {"missing.gif", 0, 0},
  };
  outside::PictureControlClass registered;
  Ref<IDispatch> control;
  MakeControl(control);
  ASSERT_NE(control.p, nullptr);
  Ref<IBwPictureControl> picture;
  ASSERT_EQ(control.p->QueryInterface(IID_IBwPictureControl, picture.Out()), S_OK);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = PathOf(c.name);
    ASSERT_EQ(PutText(control.p, outside::kPictureFileMember, path), S_OK);
    EXPECT_EQ(GetText(control.p, outside::kPictureFileMember), path);
    LONG width = -1, height = -1;
    ASSERT_EQ(picture.p->GetImageWidth(&width), S_OK);
    ASSERT_EQ(picture.p->GetImageHeight(&height), S_OK);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

TEST_F(PictureControl, ItKeepsItsOtherMembersAndRefusesWhatItDoesNotKnow) {
  outside::PictureControlClass registered;
  Ref<IDispatch> control;
  MakeControl(control);
  ASSERT_NE(control.p, nullptr);
  EXPECT_EQ(PutText(control.p, outside::kPictureClipFileMember, u"C:\\clip.wmf"), S_OK);
  EXPECT_EQ(GetText(control.p, outside::kPictureClipFileMember), u"C:\\clip.wmf");
  struct Case {
    DISPID id;
    LONG value;
  };
  for (const Case& c :
       {Case{outside::kPicturePreviewMember, 1}, Case{outside::kPictureClipStyleMember, 1},
        Case{outside::kPictureStretchMember, 1}}) {
    SCOPED_TRACE(c.id);
    ASSERT_EQ(PutLong(control.p, c.id, c.value), S_OK);
    VARIANT value;
    VariantInit(&value);
    ASSERT_EQ(GetMember(control.p, c.id, &value), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, c.value);
    // A text where a number belongs is refused and the number stays.
    EXPECT_EQ(PutText(control.p, c.id, u"1"), DISP_E_TYPEMISMATCH);
    ASSERT_EQ(GetMember(control.p, c.id, &value), S_OK);
    EXPECT_EQ(value.lVal, c.value);
  }
  // A number where a path belongs is refused and the path stays.
  EXPECT_EQ(PutLong(control.p, outside::kPictureClipFileMember, 7), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(GetText(control.p, outside::kPictureClipFileMember), u"C:\\clip.wmf");
  for (DISPID unknown : {0, 6, 100, -4}) {
    SCOPED_TRACE(unknown);
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(GetMember(control.p, unknown, &value), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(PutLong(control.p, unknown, 1), DISP_E_MEMBERNOTFOUND);
  }
  Ref<IBwPictureControl> picture;
  ASSERT_EQ(control.p->QueryInterface(IID_IBwPictureControl, picture.Out()), S_OK);
  EXPECT_EQ(picture.p->PrepareCopy(1), S_OK);
}

TEST_F(PictureControl, TheModuleRegistersTheClassSoThatCOMMakesItsControls) {
  using EntryFn = HRESULT (*)();
  const std::u16string key = u"CLSID\\" + com::GuidToString(outside::CLSID_PictureControl);
  state_.Reset([key] { RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str()); });
  // Without the module's registration there is no such class.
  Ref<IDispatch> none;
  EXPECT_EQ(CoCreateInstance(outside::CLSID_PictureControl, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IDispatch, none.Out()),
            REGDB_E_CLASSNOTREG);
  HMODULE module = LoadLibraryW(u"BWPICT.dll");
  ASSERT_NE(module, nullptr);
  state_.AtEnd([module] { FreeLibrary(module); });
  ASSERT_EQ(reinterpret_cast<EntryFn>(GetProcAddress(module, "DllRegisterServer"))(), S_OK);
  char16_t server[1024] = {};
  LONG size = sizeof server;
  ASSERT_EQ(RegQueryValueW(HKEY_CLASSES_ROOT, (key + u"\\InprocServer32").c_str(), server, &size),
            ERROR_SUCCESS);
  EXPECT_NE(std::u16string(server).find(u"BWPICT"), std::u16string::npos);

  ASSERT_TRUE(WriteGif(folder_ + "/page.gif", 40, 30));
  Ref<IDispatch> control;
  MakeControl(control);
  ASSERT_NE(control.p, nullptr);
  ASSERT_EQ(PutText(control.p, outside::kPictureFileMember, PathOf("page.gif")), S_OK);
  Ref<IBwPictureControl> picture;
  ASSERT_EQ(control.p->QueryInterface(IID_IBwPictureControl, picture.Out()), S_OK);
  LONG width = 0;
  ASSERT_EQ(picture.p->GetImageWidth(&width), S_OK);
  EXPECT_EQ(width, 40 * 2540 / 96);
  // Another class is not the module's.
  void* factory = nullptr;
  EXPECT_EQ(reinterpret_cast<HRESULT (*)(REFCLSID, REFIID, void**)>(GetProcAddress(
                module, "DllGetClassObject"))(IID_IDispatch, IID_IClassFactory, &factory),
            CLASS_E_CLASSNOTAVAILABLE);
}

}  // namespace picture_control_test
