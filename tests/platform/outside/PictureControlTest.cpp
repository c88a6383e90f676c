// The picture control dialogs show a picture in: the file it is given, the
// size of that picture as a container reads it, the picture it draws into
// its container's rectangle, the view change it tells its container, its
// other members, and its module's class registration.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "InterfaceRef.h"
#include "ModuleEntries.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "com/AutomationErrors.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "com/Variant.h"
#include "com/ViewObject.h"
#include "outside/PictureControl.h"
#include "outside/PictureControlClass.h"
#include "win/Gdi.h"
#include "win/Modules.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/SystemInfo.h"

namespace picture_control_test {

namespace fs = std::filesystem;

using outsidetest::Ref;

// Writes a one-colour GIF picture of the size with giflib.
bool WriteGif(const std::string& path, int width, int height) {
  int error = 0;
  // The false lets giflib overwrite a file that is already there. The redraw test needs this,
  // because it writes page.gif twice under one path.
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) return false;
  // Index 0 is white and index 1 is the same red as kRed. Each row below is filled with index 1,
  // so every pixel comes out red and a test can find the picture's area by counting kRed.
  GifColorType colours[2] = {{255, 255, 255}, {200, 20, 60}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  bool ok = EGifPutScreenDesc(gif, width, height, 1, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(static_cast<size_t>(width), 1);
  for (int y = 0; ok && y < height; ++y) ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
  // EGifPutScreenDesc keeps its own copy of the colour map, so this one is still ours to free,
  // whether or not the writes went well.
  GifFreeMapObject(map);
  // The close stands left of the && so that it runs even after a failed write: it releases gif as
  // well as ending the file. A failure in either makes the result false.
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

// Automation wants the new value of a property as a named argument called DISPID_PROPERTYPUT,
// hence one argument of which one is named. The VARIANT is a shallow copy, so a string in it still
// belongs to the caller.
HRESULT PutMember(IDispatch* control, DISPID id, VARIANT value) {
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&value, &named, 1, 1};
  return control->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

// The string lives only for the length of the call: VariantClear frees it afterwards, so a later
// GetText can pass only if the control took its own copy.
HRESULT PutText(IDispatch* control, DISPID id, const std::u16string& text) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  const HRESULT hr = PutMember(control, id, value);
  VariantClear(&value);
  return hr;
}

// A VT_I4 owns no memory, so unlike PutText nothing is cleared after the call.
HRESULT PutLong(IDispatch* control, DISPID id, LONG number) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = number;
  return PutMember(control, id, value);
}

// The caller initialises value beforehand and owns whatever comes back in it, so a returned string
// has to be cleared, as GetText does.
HRESULT GetMember(IDispatch* control, DISPID id, VARIANT* value) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  return control->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, value, nullptr, nullptr);
}

// A null BSTR counts as the empty string. A wrong type is reported by the EXPECT and also gives an
// empty text; ASSERT cannot be used here because the function returns a value.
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

// tests/fixtures/picture/two_frames.gif: a 12 x 8 picture of two frames.
// The first is red (200, 20, 60) in its left six columns and blue (30, 60,
// 200) in its right six, but for its top-left pixel, which is white; the
// second frame is all green (20, 160, 40).
constexpr char kTwoFrames[] = BW_PICTURE_FILES_DIR "/two_frames.gif";
// These sizes and colours describe the fixture file and must change with it. The drawing test
// derives each expected pixel from them, for example red for columns 0 to 5 and blue for 6 to 11.
constexpr int kTwoFramesWidth = 12;
constexpr int kTwoFramesHeight = 8;
constexpr COLORREF kRed = RGB(200, 20, 60);
constexpr COLORREF kBlue = RGB(30, 60, 200);
constexpr COLORREF kGreen = RGB(20, 160, 40);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// A new DIB section starts zeroed, which GetPixel reads as black. None of the test pictures holds
// black, so a black pixel is one that no drawing reached.
constexpr COLORREF kUntouched = RGB(0, 0, 0);

// A memory device context on a black 32-bit picture, as a container draws
// into.
class Canvas {
 public:
  // The negative height stores the rows from the top down, and 32 bits a pixel let the colours be
  // compared exactly, with no palette to round them.
  Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    // The context's original bitmap is kept because it has to be selected back before the context
    // is deleted.
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    // The order matters: GDI does not delete a bitmap that is still selected into a context, so
    // ours is taken out first and deleted last.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  // A copy would delete the same bitmap and context a second time.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC Dc() const { return dc_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  int Count(COLORREF colour) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) n += At(x, y) == colour ? 1 : 0;
    return n;
  }

 private:
  int width_, height_;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// The -1 asks for the whole view. The bounds are in the canvas's own coordinates and need not
// start at its corner.
HRESULT DrawInto(IViewObject* view, const Canvas& canvas, const RECTL& bounds) {
  return view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas.Dc(), &bounds, nullptr,
                    nullptr, 0);
}

// Counts the view changes it is told of.
class ViewSink : public com::SimpleUnknown<IAdviseSink, IID_IAdviseSink> {
 public:
  int changes = 0;
  void OnDataChange(FORMATETC*, STGMEDIUM*) override {}
  // Adds 1 for the content aspect and 0 for another, so changes counts only the aspect that the
  // tests subscribe to and draw.
  void OnViewChange(DWORD aspect, LONG) override { changes += aspect == DVASPECT_CONTENT; }
  void OnRename(IMoniker*) override {}
  void OnSave() override {}
  void OnClose() override {}
};

class PictureControl : public testing::Test {
 protected:
  void SetUp() override {
    // S_FALSE, for a thread already initialised, also passes, and it too has to be balanced by
    // CoUninitialize. On a failure the ASSERT leaves SetUp before that call is handed to state_.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    state_.AtEnd([] { CoUninitialize(); });
    folder_ = testsupport::TempRoot() + "/picture-control";
    state_.Reset([this] { fs::remove_all(folder_); });
    fs::create_directories(folder_);
  }
  // Runs after the test body's locals are destroyed, so the state is released only once the
  // objects declared in the test are gone.
  void TearDown() override { state_.Release(); }

  std::u16string PathOf(const std::string& name) {
    return win::WindowsPathFromLinux(folder_ + "/" + name);
  }
  // A control made through COM from the class registered in the process.
  void MakeControl(Ref<IDispatch>& control) {
    // The class must be registered first, by a PictureControlClass object or by the module. A
    // failed ASSERT here leaves only this helper, not the test, which is why the callers check
    // control.p themselves.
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
  // The division drops the fraction: 160 pixels are 4233.33 and give 4233, and 999 pixels are
  // 26431.875 and give 26431, where rounding would give 26432.
  const Case cases[] = {
      {"wide.gif", 160 * 2540 / 96, 120 * 2540 / 96},
      {"tall.gif", 3 * 2540 / 96, 999 * 2540 / 96},
      // A file that is no picture, and one that is not there, show nothing.
      {"note.gif", 0, 0},
      {"missing.gif", 0, 0},
  };
  // Declared before control, so it is destroyed after it and the class stays registered for as
  // long as the control is held.
  outside::PictureControlClass registered;
  Ref<IDispatch> control;
  MakeControl(control);
  ASSERT_NE(control.p, nullptr);
  Ref<IBwPictureControl> picture;
  ASSERT_EQ(control.p->QueryInterface(IID_IBwPictureControl, picture.Out()), S_OK);
  // One control goes through all the cases, so note.gif has to replace the size left by tall.gif
  // with 0; a failed read may not keep the old picture.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = PathOf(c.name);
    // Putting a path succeeds even when the file is missing or no picture, and the path still
    // reads back as given. Only the size shows that nothing was loaded.
    ASSERT_EQ(PutText(control.p, outside::kPictureFileMember, path), S_OK);
    EXPECT_EQ(GetText(control.p, outside::kPictureFileMember), path);
    // Starting at -1 proves that a 0 was written by the control and not just left there.
    LONG width = -1, height = -1;
    ASSERT_EQ(picture.p->GetImageWidth(&width), S_OK);
    ASSERT_EQ(picture.p->GetImageHeight(&height), S_OK);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

TEST_F(PictureControl, ItDrawsTheFirstFrameOfAGifAtTheCentreOfItsBoxShrunkWhenTooLarge) {
  struct Case {
    const char* name;
    int canvasWidth, canvasHeight;
    RECTL box;
    RECT shown;  // where the picture is expected, within the box
  };
  // In the roomy box the 12 x 8 picture starts at (20 - 12) / 2 = 4 and (12 - 8) / 2 = 2. The
  // narrow box halves it to 6 x 4, which leaves (10 - 4) / 2 = 3 above. The low box also gives 6 x
  // 4, with (30 - 6) / 2 = 12 to the left.
  const Case cases[] = {
      // It fits: its own size, at the centre.
      {"roomy box", 20, 12, {0, 0, 20, 12}, {4, 2, 16, 10}},
      {"box away from the corner", 40, 24, {10, 5, 30, 17}, {14, 7, 26, 15}},
      {"exact box", 12, 8, {0, 0, 12, 8}, {0, 0, 12, 8}},
      // Too wide or too high: shrunk with its proportion (3 to 2) kept.
      {"narrow box", 6, 10, {0, 0, 6, 10}, {0, 3, 6, 7}},
      {"low box", 30, 4, {0, 0, 30, 4}, {12, 0, 18, 4}},
  };
  outside::PictureControlClass registered;
  Ref<IDispatch> control;
  MakeControl(control);
  ASSERT_NE(control.p, nullptr);
  ASSERT_EQ(PutText(control.p, outside::kPictureFileMember, win::WindowsPathFromLinux(kTwoFrames)),
            S_OK);
  Ref<IViewObject> view;
  ASSERT_EQ(control.p->QueryInterface(IID_IViewObject, view.Out()), S_OK);
  // The part of the box that the picture leaves free is expected in the system's button face
  // colour, read at run time because it depends on the system's settings.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(c.canvasWidth, c.canvasHeight);
    ASSERT_EQ(DrawInto(view.p, canvas, c.box), S_OK);
    const int shownWidth = c.shown.right - c.shown.left;
    const int shownHeight = c.shown.bottom - c.shown.top;
    for (int y = 0; y < c.canvasHeight; ++y) {
      for (int x = 0; x < c.canvasWidth; ++x) {
        SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
        // Right and bottom edges are exclusive, as in GDI rectangles: a box from 0 to 20 covers
        // the pixels 0 to 19.
        const bool inBox = x >= c.box.left && x < c.box.right && y >= c.box.top && y < c.box.bottom;
        const bool inPicture =
            x >= c.shown.left && x < c.shown.right && y >= c.shown.top && y < c.shown.bottom;
        // Three zones: outside the box the canvas must stay black, inside it but beside the
        // picture it shows the face colour, and the 0 for the picture itself is replaced just
        // below.
        COLORREF expected = !inBox ? kUntouched : !inPicture ? face : 0;
        if (inPicture) {
          // The picture's own pixel under this one's centre.
          const int px = ((x - c.shown.left) * 2 + 1) * kTwoFramesWidth / (2 * shownWidth);
          const int py = ((y - c.shown.top) * 2 + 1) * kTwoFramesHeight / (2 * shownHeight);
          expected = px == 0 && py == 0 ? kWhite : px < kTwoFramesWidth / 2 ? kRed : kBlue;
        }
        // ASSERT stops at the first wrong pixel; an EXPECT could report hundreds for one misplaced
        // picture.
        ASSERT_EQ(canvas.At(x, y), expected);
      }
    }
    // Nothing of the second frame.
    EXPECT_EQ(canvas.Count(kGreen), 0);
  }
  // The container reads the first frame's size too.
  Ref<IBwPictureControl> picture;
  ASSERT_EQ(control.p->QueryInterface(IID_IBwPictureControl, picture.Out()), S_OK);
  LONG width = 0;
  ASSERT_EQ(picture.p->GetImageWidth(&width), S_OK);
  // 12 * 2540 / 96 is 317.5, so 317 is expected.
  EXPECT_EQ(width, kTwoFramesWidth * 2540 / 96);
}

TEST_F(PictureControl, EachPathGivenIsReadAgainAndTellsTheContainerToDrawAgain) {
  outside::PictureControlClass registered;
  Ref<IDispatch> control;
  MakeControl(control);
  ASSERT_NE(control.p, nullptr);
  Ref<IViewObject> view;
  ASSERT_EQ(control.p->QueryInterface(IID_IViewObject, view.Out()), S_OK);
  // Made on the heap with one reference belonging to the test, which is given back by the Release
  // at the end.
  auto* sink = new ViewSink;
  ASSERT_EQ(view.p->SetAdvise(DVASPECT_CONTENT, 0, sink), S_OK);
  const RECTL box{0, 0, 50, 40};
  const COLORREF face = GetSysColor(COLOR_BTNFACE);

  // Each path given, even the same one again, is read anew: the picture
  // drawn is the file's of now, at the centre of the box on the box's face.
  struct Case {
    const char* what;
    const char* name;
    int width, height;  // the picture written first; 0: none
  };
  const Case cases[] = {
      {"a picture", "page.gif", 40, 30},
      {"the file drawn again under the same path", "page.gif", 20, 10},
      {"a path without a picture: the box only", "missing.gif", 0, 0},
  };
  int changes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file has to be on disk before its path is put, since the put is what reads it. The
    // second case overwrites page.gif, so a picture cached by path would show up as 1200 red
    // pixels in place of 200.
    if (c.width > 0) ASSERT_TRUE(WriteGif(folder_ + "/" + c.name, c.width, c.height));
    ASSERT_EQ(PutText(control.p, outside::kPictureFileMember, PathOf(c.name)), S_OK);
    // Exactly one more change for each put, including the put of the missing file, because the
    // container must then clear the old picture.
    EXPECT_EQ(sink->changes, ++changes);
    Canvas canvas(50, 40);
    ASSERT_EQ(DrawInto(view.p, canvas, box), S_OK);
    // Red and face together must fill the 50 x 40 canvas: 1200 and 800 for the first picture, 200
    // and 1800 for the second, 0 and 2000 without one.
    EXPECT_EQ(canvas.Count(kRed), c.width * c.height);
    EXPECT_EQ(canvas.Count(face), 50 * 40 - c.width * c.height);
    if (c.width == 0) continue;
    const int left = (50 - c.width) / 2;
    const int top = (40 - c.height) / 2;
    // The counts say nothing about position. The corner pixel and its left neighbour do: the 40 x
    // 30 picture must start at 5, 5 and the 20 x 10 one at 15, 15.
    EXPECT_EQ(canvas.At(left, top), kRed);
    EXPECT_EQ(canvas.At(left - 1, top), face);
  }
  // The other members change no picture.
  ASSERT_EQ(PutLong(control.p, outside::kPictureStretchMember, 1), S_OK);
  EXPECT_EQ(sink->changes, 3);
  // Dropped, the sink hears no more and the control keeps no reference.
  ASSERT_EQ(view.p->SetAdvise(DVASPECT_CONTENT, 0, nullptr), S_OK);
  // The same kind of put raised the count in the loop above, so a count still at 3 shows that the
  // sink was really dropped.
  ASSERT_EQ(PutText(control.p, outside::kPictureFileMember, PathOf("page.gif")), S_OK);
  EXPECT_EQ(sink->changes, 3);
  // Release returns the references left; 0 means the test held the last one.
  EXPECT_EQ(sink->Release(), 0u);
}

TEST_F(PictureControl, ItsViewIsPartOfTheControlAndRefusesWhatItCannotDraw) {
  outside::PictureControlClass registered;
  Ref<IDispatch> control;
  MakeControl(control);
  ASSERT_NE(control.p, nullptr);
  Ref<IViewObject> view;
  ASSERT_EQ(control.p->QueryInterface(IID_IViewObject, view.Out()), S_OK);
  Ref<IUnknown> fromControl, fromView;
  ASSERT_EQ(control.p->QueryInterface(IID_IUnknown, fromControl.Out()), S_OK);
  ASSERT_EQ(view.p->QueryInterface(IID_IUnknown, fromView.Out()), S_OK);
  // COM defines an object's identity by its IUnknown pointer, which must be the same whichever
  // interface is asked for it.
  EXPECT_EQ(fromControl.p, fromView.p);
  Ref<IDispatch> back;
  ASSERT_EQ(view.p->QueryInterface(IID_IDispatch, back.Out()), S_OK);
  EXPECT_EQ(back.p, control.p);

  Canvas canvas(8, 8);
  const RECTL box{0, 0, 8, 8};
  // Three refusals, each with one thing wrong: an aspect other than content, no device context,
  // and no bounds.
  EXPECT_EQ(view.p->Draw(DVASPECT_ICON, -1, nullptr, nullptr, nullptr, canvas.Dc(), &box, nullptr,
                         nullptr, 0),
            DV_E_DVASPECT);
  EXPECT_EQ(view.p->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, nullptr, &box, nullptr,
                         nullptr, 0),
            E_INVALIDARG);
  EXPECT_EQ(view.p->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas.Dc(), nullptr,
                         nullptr, nullptr, 0),
            E_INVALIDARG);
  // All 8 * 8 pixels are still black, so the refused calls that did get a canvas did not even fill
  // the box.
  EXPECT_EQ(canvas.Count(kUntouched), 64);
}

TEST_F(PictureControl, ItKeepsItsOtherMembersAndRefusesWhatItDoesNotKnow) {
  outside::PictureControlClass registered;
  Ref<IDispatch> control;
  MakeControl(control);
  ASSERT_NE(control.p, nullptr);
  // The test makes no file at this path; the put succeeds all the same and the text is kept as
  // given.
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
    // Reused for the second read without a clear, which is fine because a VT_I4 holds nothing to
    // free.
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
  // In Automation 0 stands for the default member and -4 for the enumerator; the control has
  // neither, and refuses both reading and writing them.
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
  const std::u16string key = u"CLSID\\" + com::GuidToString(outside::CLSID_PictureControl);
  // The key is captured by value because the cleanup can run after this function's local is gone.
  state_.Reset([key] { RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str()); });
  // Without the module's registration there is no such class.
  Ref<IDispatch> none;
  // No PictureControlClass is made in this test, so the only registration it can meet is the
  // module's own. That makes this failure the baseline for the success further down.
  EXPECT_EQ(CoCreateInstance(outside::CLSID_PictureControl, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IDispatch, none.Out()),
            REGDB_E_CLASSNOTREG);
  HMODULE module = outsidetest::LoadModule(state_, u"BWPICT.dll");
  ASSERT_NE(module, nullptr);
  // Loading the module is not enough; this entry point is what writes the class's registration.
  ASSERT_EQ(outsidetest::CallEntry(module, "DllRegisterServer"), S_OK);
  // Only a part of the server's name is looked for, so a full path is accepted too.
  EXPECT_NE(outsidetest::ServerOf(outside::CLSID_PictureControl).find(u"BWPICT"),
            std::u16string::npos);

  ASSERT_TRUE(WriteGif(folder_ + "/page.gif", 40, 30));
  Ref<IDispatch> control;
  MakeControl(control);
  ASSERT_NE(control.p, nullptr);
  ASSERT_EQ(PutText(control.p, outside::kPictureFileMember, PathOf("page.gif")), S_OK);
  Ref<IBwPictureControl> picture;
  ASSERT_EQ(control.p->QueryInterface(IID_IBwPictureControl, picture.Out()), S_OK);
  LONG width = 0;
  ASSERT_EQ(picture.p->GetImageWidth(&width), S_OK);
  // 40 * 2540 / 96 is 1058.33, so 1058 shows that the control made through the module really read
  // the file.
  EXPECT_EQ(width, 40 * 2540 / 96);
  // Another class is not the module's.
  EXPECT_EQ(outsidetest::ClassObjectAnswer(module, IID_IDispatch), CLASS_E_CLASSNOTAVAILABLE);

  // Unregistered, COM makes no more controls.
  ASSERT_EQ(outsidetest::CallEntry(module, "DllUnregisterServer"), S_OK);
  EXPECT_EQ(outsidetest::ServerOf(outside::CLSID_PictureControl), u"");
  EXPECT_EQ(CoCreateInstance(outside::CLSID_PictureControl, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IDispatch, none.Out()),
            REGDB_E_CLASSNOTREG);
}

}  // namespace picture_control_test
