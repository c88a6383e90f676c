// The dialogs' control wrappers over the recording stand-in control: the
// creation of each wrapper's control by its class id, and the dispatch id,
// call flags and argument types of their members.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AxControlWrapper.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "outside/RecordingControl.h"
#include "win/Windows.h"

namespace {

using outside::RecordedControlCall;
using outside::RecordingControl;
using outside::RecordingControlClass;

// The size check alone would pass if one class were listed twice; the set drops the repeat, so its
// size would fall to 17. Each entry must also be creatable through its runtime class, as the
// creation test below relies on.
TEST(AxControlWrapper, EighteenCreatableWrapperClasses) {
  const auto classes = core::AxControlWrapperClasses();
  ASSERT_EQ(classes.size(), 18u);
  std::set<std::string> names;
  for (const CRuntimeClass* cls : classes) {
    SCOPED_TRACE(cls->m_lpszClassName);
    names.insert(cls->m_lpszClassName);
    std::unique_ptr<CObject> object(cls->CreateObject());
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CAxControlWrapper)));
    EXPECT_EQ(object->GetRuntimeClass(), cls);
  }
  EXPECT_EQ(names.size(), 18u);
  EXPECT_TRUE(names.count("CBWPicture"));
  EXPECT_TRUE(names.count("CBWMovie"));
  EXPECT_TRUE(names.count("CBWTextEditor"));
  EXPECT_TRUE(names.count("CbwPrSVG"));
}

// Gives each test its own parent window, since a wrapper's control is created as a child. Wrappers
// and class registrations are locals of the test bodies, so they are destroyed before the
// fixture's dialog.
class ControlWrappers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        dialog.CreateEx(0, nullptr, u"dialog", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, 0));
  }

  // Creates wrapper over a stand-in registered under its class id.
  template <typename Wrapper>
  RecordingControl* Place(Wrapper& wrapper, RecordingControlClass& cls, UINT id = 1001) {
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. After a
    // failed creation the code still goes on to cls.Last(), so the callers check the pointer
    // before using it.
    EXPECT_TRUE(wrapper.Create(nullptr, u"", WS_VISIBLE, CRect(0, 0, 40, 20), &dialog, id));
    return cls.Last();
  }

  CWnd dialog;
};

// Each wrapper makes the control of its own class id; the ids are the
// controls' registered classes.
TEST_F(ControlWrappers, CreateMakesTheControlOfTheWrappersClassId) {
  struct Case {
    const CRuntimeClass* cls;
    const char16_t* clsid;
  };
  const Case cases[] = {
      {RUNTIME_CLASS(CBWARSMP), u"{789B6003-0770-11CF-96DA-0020AFD806F4}"},
      {RUNTIME_CLASS(CBwChrAt), u"{145E2223-03D5-11CF-96D6-0020AFD806F4}"},
      {RUNTIME_CLASS(CBWCLYOUT), u"{F3DDB0C3-BD61-11D1-8C1A-006008A199BE}"},
      {RUNTIME_CLASS(CBwDravSample), u"{54CA77E3-29F0-11D1-B7B2-0000F824B2FE}"},
      {RUNTIME_CLASS(CBWparts), u"{789B4EA3-0770-11CF-96DA-0020AFD806F4}"},
      {RUNTIME_CLASS(CBWPGUIDE), u"{5239FFF3-BD5A-11D1-8C1A-006008A199BE}"},
      {RUNTIME_CLASS(CBWPositionMark), u"{E06E5424-2F49-11D1-8146-0000F824B2F9}"},
      {RUNTIME_CLASS(CbwPrSty), u"{145E2213-03D5-11CF-96D6-0020AFD806F4}"},
      {RUNTIME_CLASS(CbwPrSVG), u"{145E2243-03D5-11CF-96D6-0020AFD806F4}"},
      {RUNTIME_CLASS(CbwPsvg), u"{78593093-1D84-11CF-9713-0020AFD806F4}"},
      {RUNTIME_CLASS(CBwSlideBmp), u"{E03E8683-9DB1-11CF-A1FE-00A024229D6B}"},
      {RUNTIME_CLASS(CBWSlider1), u"{FF37F723-CC67-11D0-954E-0020AFD8084B}"},
      {RUNTIME_CLASS(CBWTextEditor), u"{45E924B0-CAD2-11CE-81B2-0020AF73B5FF}"},
      {RUNTIME_CLASS(CBWSPACE), u"{1145A063-BCAC-11D1-8C1A-006008A199BE}"},
      {RUNTIME_CLASS(CBWOBJFIG), u"{1A64B9C3-BD51-11D1-8C1A-006008A199BE}"},
      {RUNTIME_CLASS(CBWCLRSMP), u"{4EC435B3-B245-11D1-8C0E-006008A199BE}"},
      {RUNTIME_CLASS(CBWPicture), u"{C1D69033-0852-11CF-96E0-0020AFD806F4}"},
      {RUNTIME_CLASS(CBWMovie), u"{721AFAE3-B0B0-11D0-BFD6-0020AFF611E4}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls->m_lpszClassName);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromString(c.clsid, &clsid), S_OK);
    // One registration per row, so Made() counts just this row's control. It is declared before
    // the wrapper and therefore destroyed after it, which keeps the class registered for the
    // wrapper's whole life.
    RecordingControlClass registration(clsid);
    std::unique_ptr<CWnd> wrapper(static_cast<CWnd*>(c.cls->CreateObject()));
    ASSERT_TRUE(
        wrapper->Create(nullptr, u"sample", WS_VISIBLE, CRect(1, 2, 41, 22), &dialog, 1012));
    ASSERT_EQ(registration.Made().size(), 1u);
    EXPECT_EQ(wrapper->GetControlUnknown(), static_cast<IDispatch*>(registration.Last()));
    EXPECT_EQ(::GetDlgCtrlID(wrapper->GetSafeHwnd()), 1012);
  }
}

// What one member call must send: dispatch id, flags, argument types.
struct MemberCase {
  const char* what;
  // The closures capture wrappers and arguments by reference, so those must outlive the table.
  std::function<void()> call;
  DISPID id;
  WORD flags;
  // Listed in the order of the member's parameters, with a put's new value last. IDispatch itself
  // carries arguments in reverse, so a row reads the other way round from the raw DISPPARAMS.
  std::vector<VARTYPE> types;
};

// Compares types, not argument values: GetText73(&item, 1, 2, 3) must record id 73, kGet and the
// types kPI4, VT_I4, VT_I4, VT_I2. A fatal failure leaves this helper alone, so the remaining rows
// are skipped but the calling test goes on.
void ExpectCalls(RecordingControl& control, const std::vector<MemberCase>& cases) {
  for (const MemberCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops whatever was recorded before, so that the count of one below belongs to this row.
    control.ForgetCalls();
    c.call();
    ASSERT_EQ(control.Calls().size(), 1u);
    const RecordedControlCall& call = control.Calls()[0];
    EXPECT_EQ(call.id, c.id);
    EXPECT_EQ(call.flags, c.flags);
    std::vector<VARTYPE> types;
    for (const auto& arg : call.args) types.push_back(arg.vt);
    EXPECT_EQ(types, c.types);
  }
}

// The flags are compared for equality, so a get sent as DISPATCH_METHOD | DISPATCH_PROPERTYGET, 1
// | 2 = 3, does not match kGet, which is 2.
constexpr WORD kGet = DISPATCH_PROPERTYGET;
constexpr WORD kPut = DISPATCH_PROPERTYPUT;
constexpr WORD kMethod = DISPATCH_METHOD;
// The by-reference bit is part of the expected type: 0x4000 | 3 = 0x4003 for a LONG pointer. A
// member passing the number itself would record plain VT_I4 and fail.
constexpr VARTYPE kPI4 = VT_BYREF | VT_I4;
constexpr VARTYPE kPI2 = VT_BYREF | VT_I2;

// The same literal shows that the wrapper picks the type: 2 goes out as VT_I2 through SetShort61
// and as VT_I4 through SetLong66. An indexed put sends the index before the new value, so
// SetLong56(&item, 9) records kPI4, VT_I4.
TEST_F(ControlWrappers, PartsListMembers) {
  RecordingControlClass cls(CBWparts::kClsid);
  CBWparts parts;
  RecordingControl* control = Place(parts, cls);
  ASSERT_NE(control, nullptr);
  LONG item = 3;
  LONG other = 4;
  // A short, because the fifth parameter of Method64 is recorded as kPI2.
  short kind = 1;
  ExpectCalls(*control,
              {
                  {"text 1", [&] { parts.SetText1(u"a"); }, 1, kPut, {VT_BSTR}},
                  {"short 3", [&] { parts.GetShort3(); }, 3, kGet, {}},
                  {"long 11", [&] { parts.GetLong11(); }, 11, kGet, {}},
                  {"short 61", [&] { parts.SetShort61(2); }, 61, kPut, {VT_I2}},
                  {"long 66", [&] { parts.SetLong66(2); }, 66, kPut, {VT_I4}},
                  {"bool 68", [&] { parts.SetBool68(TRUE); }, 68, kPut, {VT_BOOL}},
                  {"indexed short 51", [&] { parts.GetShort51(&item); }, 51, kGet, {kPI4}},
                  {"indexed long 56", [&] { parts.SetLong56(&item, 9); }, 56, kPut, {kPI4, VT_I4}},
                  {"indexed text 58",
                   [&] { parts.SetText58(&item, 1, 2, u"x"); },
                   58,
                   kPut,
                   {kPI4, VT_I2, VT_I2, VT_BSTR}},
                  {"indexed text 73",
                   [&] { parts.GetText73(&item, 1, 2, 3); },
                   73,
                   kGet,
                   {kPI4, VT_I4, VT_I4, VT_I2}},
                  {"method 17",
                   [&] { parts.Method17(1, 2, 3, 4); },
                   17,
                   kMethod,
                   {VT_I4, VT_I4, VT_I4, VT_I4}},
                  {"method 23", [&] { parts.Method23(); }, 23, kMethod, {}},
                  {"method 32",
                   [&] { parts.Method32(&item, 1, u"t"); },
                   32,
                   kMethod,
                   {kPI4, VT_I2, VT_BSTR}},
                  {"method 36", [&] { parts.Method36(&item, &other); }, 36, kMethod, {kPI4, kPI4}},
                  {"method 49", [&] { parts.Method49(u"name"); }, 49, kMethod, {VT_BSTR}},
                  {"method 63",
                   [&] { parts.Method63(&item, &item, &item, TRUE, &item, FALSE, 5, u"t"); },
                   63,
                   kMethod,
                   {kPI4, kPI4, kPI4, VT_BOOL, kPI4, VT_BOOL, VT_I4, VT_BSTR}},
                  {"method 64",
                   [&] { parts.Method64(&item, 5, &item, &item, &kind, &item); },
                   64,
                   kMethod,
                   {kPI4, VT_I4, kPI4, kPI4, kPI2, kPI4}},
                  {"method 67",
                   [&] { parts.Method67(&item, 5, &item, 1, 2, 3, 4, 5); },
                   67,
                   kMethod,
                   {kPI4, VT_I4, kPI4, VT_I2, VT_I2, VT_I2, VT_I2, VT_I2}},
                  {"method 77", [&] { parts.Method77(&item); }, 77, kMethod, {kPI4}},
              });
}

// Id 1 is a text property on both controls, so each wrapper gets its own registration and
// recorder.
TEST_F(ControlWrappers, PictureAndMovieMembers) {
  RecordingControlClass pictureClass(CBWPicture::kClsid);
  CBWPicture picture;
  RecordingControl* control = Place(picture, pictureClass);
  ASSERT_NE(control, nullptr);
  ExpectCalls(*control, {
                            {"picture file", [&] { picture.SetText1(u"a.bmp"); }, 1, kPut, {VT_BSTR}},
                            {"clip file", [&] { picture.SetText2(u"c.wmf"); }, 2, kPut, {VT_BSTR}},
                            {"clip file read", [&] { picture.GetText2(); }, 2, kGet, {}},
                            {"preview", [&] { picture.SetBool3(TRUE); }, 3, kPut, {VT_BOOL}},
                            {"clip style", [&] { picture.SetLong4(1); }, 4, kPut, {VT_I4}},
                            {"stretch", [&] { picture.SetBool5(FALSE); }, 5, kPut, {VT_BOOL}},
                        });
  RecordingControlClass movieClass(CBWMovie::kClsid);
  CBWMovie movie;
  control = Place(movie, movieClass, 1002);
  ASSERT_NE(control, nullptr);
  ExpectCalls(*control, {
                            {"movie file", [&] { movie.SetText1(u"m.avi"); }, 1, kPut, {VT_BSTR}},
                            {"window size", [&] { movie.SetLong9(6); }, 9, kPut, {VT_I4}},
                            {"play count", [&] { movie.SetLong11(0); }, 11, kPut, {VT_I4}},
                            {"auto start", [&] { movie.SetBool16(FALSE); }, 16, kPut, {VT_BOOL}},
                            {"play", [&] { movie.Method20(); }, 20, kMethod, {}},
                            {"stop", [&] { movie.Method21(); }, 21, kMethod, {}},
                            {"can play", [&] { movie.Method23(); }, 23, kMethod, {}},
                        });
}

TEST_F(ControlWrappers, TheIndexedText58IsPutWithTheTextLastAndReadBack) {
  RecordingControlClass cls(CBWparts::kClsid);
  CBWparts parts;
  RecordingControl* control = Place(parts, cls);
  ASSERT_NE(control, nullptr);
  LONG item = 12;
  parts.SetText58(&item, 2, 1, u"部品名");
  // Refers into the recorded list, so its checks come before the reads below, which add their own
  // calls to that list.
  const RecordedControlCall& put = control->Calls().back();
  ASSERT_EQ(put.args.size(), 4u);
  EXPECT_EQ(put.args[0].vt, kPI4);
  // The argument is passed by reference, yet the record holds the number it pointed to and not the
  // address.
  EXPECT_EQ(put.args[0].value.lVal, 12);
  EXPECT_EQ(put.args[1].value.iVal, 2);
  EXPECT_EQ(put.args[2].value.iVal, 1);
  EXPECT_EQ(com::BstrView(put.args[3].value.bstrVal), u"部品名");
  EXPECT_EQ(parts.GetText58(&item, 2, 1).str(), u"部品名");
  // Only the last index differs from the put, 2 against 1, and the answer is empty, which shows
  // that a get sends that index too.
  EXPECT_EQ(parts.GetText58(&item, 2, 2).str(), u"");
}

TEST_F(ControlWrappers, TheText60IsReadForBothPartsOfAnItem) {
  RecordingControlClass cls(CBWparts::kClsid);
  CBWparts parts;
  RecordingControl* control = Place(parts, cls);
  ASSERT_NE(control, nullptr);
  LONG item = 7;
  // The control's two texts of the item.
  parts.InvokeHelper(60, kPut, VT_EMPTY, nullptr, PTS_PI4 PTS_I2 PTS_I2 PTS_TEXT, &item, short{0},
                     short{1}, static_cast<LPCTSTR>(u"名前"));
  // InvokeHelper takes these arguments through an ellipsis and reads them by the PTS string alone,
  // so each must match the type its entry announces. Only the last index differs from the put
  // above, which gives the item a second text.
  parts.InvokeHelper(60, kPut, VT_EMPTY, nullptr, PTS_PI4 PTS_I2 PTS_I2 PTS_TEXT, &item, short{0},
                     short{2}, static_cast<LPCTSTR>(u"説明"));
  // The two puts carry id 60 as well; dropping them leaves just the two reads for the checks
  // below.
  control->ForgetCalls();
  EXPECT_EQ(parts.GetText60(&item, 0, 1).str(), u"名前");
  EXPECT_EQ(parts.GetText60(&item, 0, 2).str(), u"説明");
  ASSERT_EQ(control->Calls().size(), 2u);
  for (const RecordedControlCall& call : control->Calls()) {
    EXPECT_EQ(call.id, 60);
    EXPECT_EQ(call.flags, kGet);
    ASSERT_EQ(call.args.size(), 3u);
    EXPECT_EQ(call.args[0].vt, kPI4);
    EXPECT_EQ(call.args[1].vt, VT_I2);
    EXPECT_EQ(call.args[2].vt, VT_I2);
  }
  EXPECT_EQ(control->Calls()[0].args[2].value.iVal, 1);
  EXPECT_EQ(control->Calls()[1].args[2].value.iVal, 2);
}

// The standard dispatch ids are negative, -514 for Enabled and -550 for Refresh, and must pass
// through the wrappers like the controls' own positive ids.
TEST_F(ControlWrappers, StockMembersAndTheOtherWrappersMembers) {
  // The registrations come before the wrappers, so each class exists when its control is made and
  // is still registered when the wrapper is destroyed.
  RecordingControlClass sliderClass(CBWSlider1::kClsid), markClass(CBWPositionMark::kClsid),
      paperClass(CbwPsvg::kClsid), styleClass(CbwPrSVG::kClsid), chrClass(CBwChrAt::kClsid),
      editorClass(CBWTextEditor::kClsid), slideClass(CBwSlideBmp::kClsid),
      engineClass(CbwPrSty::kClsid), sampleClass(CBWCLRSMP::kClsid), arrowClass(CBWARSMP::kClsid);
  CBWSlider1 slider;
  CBWPositionMark mark;
  CbwPsvg paper;
  CbwPrSVG style;
  CBwChrAt chr;
  CBWTextEditor editor;
  CBwSlideBmp slide;
  CbwPrSty engine;
  CBWCLRSMP sample;
  CBWARSMP arrow;
  // Each table runs against its own recorder, because ids repeat between the controls: 9 is a
  // double on the slider and a short on the paper.
  struct Group {
    RecordingControl* control;
    std::vector<MemberCase> cases;
  };
  // Building the list creates the controls: Place runs inside each initializer, top to bottom, so
  // all ten are placed before the first member is checked. They share the default window id, as
  // the recorders are reached by pointer.
  const std::vector<Group> groups = {
      {Place(slider, sliderClass),
       {{"slider enabled", [&] { slider.SetEnabled(FALSE); }, -514, kPut, {VT_BOOL}},
        {"slider enabled read", [&] { slider.GetEnabled(); }, -514, kGet, {}},
        {"slider double 9", [&] { slider.SetDouble9(0.5); }, 9, kPut, {VT_R8}},
        {"slider double 11", [&] { slider.GetDouble11(); }, 11, kGet, {}}}},
      {Place(mark, markClass),
       {{"mark enabled", [&] { mark.SetEnabled(TRUE); }, -514, kPut, {VT_BOOL}},
        {"mark long 4", [&] { mark.SetLong4(3); }, 4, kPut, {VT_I4}}}},
      {Place(paper, paperClass),
       {{"paper refresh", [&] { paper.Refresh(); }, -550, kMethod, {}},
        {"paper short 9", [&] { paper.SetShort9(2); }, 9, kPut, {VT_I2}},
        {"paper double 16", [&] { paper.GetDouble16(); }, 16, kGet, {}}}},
      {Place(style, styleClass),
       {{"style refresh", [&] { style.Refresh(); }, -550, kMethod, {}},
        {"style bool 3", [&] { style.SetBool3(TRUE); }, 3, kPut, {VT_BOOL}},
        {"style text 8", [&] { style.SetText8(u"A4"); }, 8, kPut, {VT_BSTR}},
        {"style double 39", [&] { style.GetDouble39(); }, 39, kGet, {}},
        {"style short 46", [&] { style.SetShort46(1); }, 46, kPut, {VT_I2}}}},
      {Place(chr, chrClass),
       {{"chr long 42", [&] { chr.SetLong42(1); }, 42, kPut, {VT_I4}},
        {"chr text 44", [&] { chr.SetText44(u"明朝"); }, 44, kPut, {VT_BSTR}},
        {"chr text 49", [&] { chr.GetText49(); }, 49, kGet, {}},
        {"chr bool 55", [&] { chr.SetBool55(TRUE); }, 55, kPut, {VT_BOOL}}}},
      {Place(editor, editorClass),
       {{"editor method 14", [&] { editor.Method14(1, 2); }, 14, kMethod, {VT_I4, VT_I4}},
        {"editor method 15", [&] { editor.Method15(u"t"); }, 15, kMethod, {VT_BSTR}},
        {"editor bool 53", [&] { editor.SetBool53(TRUE); }, 53, kPut, {VT_BOOL}}}},
      {Place(slide, slideClass),
       {{"slide method 6", [&] { slide.Method6(u"a", u"b"); }, 6, kMethod, {VT_BSTR, VT_BSTR}},
        {"slide method 4", [&] { slide.Method4(); }, 4, kMethod, {}}}},
      {Place(engine, engineClass),
       {{"engine double 100", [&] { engine.GetDouble100(); }, 100, kGet, {}},
        {"engine short 105", [&] { engine.SetShort105(1); }, 105, kPut, {VT_I2}},
        {"engine long 34", [&] { engine.SetLong34(1); }, 34, kPut, {VT_I4}}}},
      {Place(sample, sampleClass),
       {{"sample long 3", [&] { sample.SetLong3(0xFF); }, 3, kPut, {VT_I4}}}},
      {Place(arrow, arrowClass),
       {{"arrow short 4", [&] { arrow.GetShort4(); }, 4, kGet, {}},
        {"arrow double 5", [&] { arrow.SetDouble5(1.5); }, 5, kPut, {VT_R8}}}},
  };
  for (const Group& group : groups) {
    ASSERT_NE(group.control, nullptr);
    ExpectCalls(*group.control, group.cases);
  }
}

TEST_F(ControlWrappers, ResultsComeBackInTheirTypes) {
  RecordingControlClass editorClass(CBWTextEditor::kClsid), sampleClass(CBWCLRSMP::kClsid);
  CBWTextEditor editor;
  CBWCLRSMP sample;
  RecordingControl* control = Place(editor, editorClass);
  ASSERT_NE(control, nullptr);
  editor.SetText30(u"本文");
  editor.SetLong57(-3);
  editor.SetBool51(TRUE);
  EXPECT_EQ(editor.GetText30().str(), u"本文");
  EXPECT_EQ(editor.GetLong57(), -3);
  // A VARIANT carries true as -1 while TRUE is 1, so the wrapper must convert the result and not
  // just copy the number.
  EXPECT_EQ(editor.GetBool51(), TRUE);
  // An object property answers the object with the caller's reference.
  RecordingControl* colours = Place(sample, sampleClass, 1002);
  ASSERT_NE(colours, nullptr);
  VARIANT object;
  VariantInit(&object);
  object.vt = VT_DISPATCH;
  // A borrowed pointer: no AddRef is made for this VARIANT, so it is not cleared either.
  // VariantClear would release a reference that was never taken.
  object.pdispVal = control;
  colours->SetProperty(5, object);
  IDispatch* got = sample.GetObject5();
  EXPECT_EQ(got, static_cast<IDispatch*>(control));
  // Gives back the caller's reference. With n references held after the get, Release returns n -
  // 1, the AddRef below returns n, and the last Release undoes that AddRef.
  const ULONG before = got->Release();
  EXPECT_EQ(got->AddRef(), before + 1);
  got->Release();
}

TEST_F(ControlWrappers, AFailingCallRaisesTheDispatchExceptionToTheCaller) {
  RecordingControlClass cls(CBWparts::kClsid);
  CBWparts parts;
  RecordingControl* control = Place(parts, cls);
  ASSERT_NE(control, nullptr);
  control->Fail(22, 0x02010001, u"failed");
  try {
    parts.Method22();
    ADD_FAILURE() << "no exception";
  } catch (COleDispatchException* e) {
    EXPECT_EQ(e->m_scError, static_cast<SCODE>(0x02010001));
    // MFC throws exceptions by pointer, and the handler that ends one must free it through Delete.
    e->Delete();
  }
}

TEST(FontDriver, ThirteenPointsAreCurrency130000OnDispatchId2) {
  RecordingControlClass cls(com::MakeGuid("0BE35203-8F91-11CE-9DE3-00AA004BB851"));
  IDispatch* font = nullptr;
  ASSERT_EQ(CoCreateInstance(com::MakeGuid("0BE35203-8F91-11CE-9DE3-00AA004BB851"), nullptr,
                             CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&font)),
            S_OK);
  {
    CFontDriver driver;
    // AttachDispatch hands the reference from CoCreateInstance to the driver, which by default
    // releases it in its destructor, so the test makes no Release of its own.
    driver.AttachDispatch(font);
    CY size;
    // A CY counts ten-thousandths: 13 * 10000 = 130000.
    size.int64 = 13 * kCurrencyScale;
    driver.SetSize(&size);
  }
  // The driver's scope has ended, so the control is reached through its registration.
  const RecordedControlCall& call = cls.Last()->Calls().back();
  EXPECT_EQ(call.id, 2);
  EXPECT_EQ(call.flags, DISPATCH_PROPERTYPUT);
  ASSERT_EQ(call.args.size(), 1u);
  EXPECT_EQ(call.args[0].vt, VT_CY);
  EXPECT_EQ(call.args[0].value.cyVal.int64, 130000);
}

}  // namespace
