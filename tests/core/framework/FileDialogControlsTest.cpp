// The file dialogs' control wrappers over the recording stand-in control:
// each member reaches its control with its fixed dispatch id, call kind
// and argument types; the file view's objects through their driver.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FileDialogControls.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/Variant.h"
#include "outside/RecordingControl.h"
#include "win/Windows.h"

namespace {

using outside::RecordedControlCall;
using outside::RecordingControl;
using outside::RecordingControlClass;

// Calls the members of the control wrappers one at a time and compares what arrives at a recording
// control with the dispatch id, call kind and argument types expected. The fixture makes a parent
// window; Place creates a wrapper in it and returns the recording control behind it, and
// ExpectCalls runs a table of calls against that control. Properties that yield objects first need
// an answer, which AnswerObjects sets to one object shared through the fixture. Other tests check
// that values survive the trip in both directions, and the last drives a file view object
// directly, without a window.
constexpr WORD kGet = DISPATCH_PROPERTYGET;
constexpr WORD kPut = DISPATCH_PROPERTYPUT;
constexpr WORD kMethod = DISPATCH_METHOD;

// One wrapper call and the trace expected of it. The flags matter as much as the id, since one id
// can serve a get, a put and a method.
struct MemberCase {
  const char* what;
  std::function<void()> call;
  DISPID id;
  WORD flags;
  std::vector<VARTYPE> types;
};

// Runs each call against an emptied record, so exactly one entry must follow: a wrapper that made
// an extra call, or none, fails at the count. That ASSERT leaves only this function, so the
// remaining cases of the table are skipped while the calling test goes on.
void ExpectCalls(RecordingControl& control, const std::vector<MemberCase>& cases) {
  for (const MemberCase& c : cases) {
    SCOPED_TRACE(c.what);
    control.ForgetCalls();
    c.call();
    ASSERT_EQ(control.Calls().size(), 1u);
    const RecordedControlCall& call = control.Calls()[0];
    EXPECT_EQ(call.id, c.id);
    EXPECT_EQ(call.flags, c.flags);
    std::vector<VARTYPE> types;
    // The recorded arguments stand in the order of the wrapper's parameters: SetLong26(3, 120) has
    // to show VT_I2 for the column and then VT_I4 for the width. A plain get has an empty list.
    for (const auto& arg : call.args) types.push_back(arg.vt);
    EXPECT_EQ(types, c.types);
  }
}

class FileDialogControls : public ::testing::Test {
 protected:
  void SetUp() override {
    // The controls are created as children of this window, so a failure here has to stop the test
    // before Place is called.
    ASSERT_TRUE(
        dialog.CreateEx(0, nullptr, u"dialog", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, 0));
  }
  // Creates the wrapper's control as a child of dialog and returns the instance that cls made
  // last. It has to be read straight after Create, since a later creation through the same cls
  // would change the answer.
  template <typename Wrapper>
  RecordingControl* Place(Wrapper& wrapper, RecordingControlClass& cls, UINT id) {
    EXPECT_TRUE(wrapper.Create(nullptr, u"", WS_VISIBLE, CRect(0, 0, 40, 20), &dialog, id));
    return cls.Last();
  }
  // The object properties answer a dispatch object of their own.
  void AnswerObjects(RecordingControl* control, std::initializer_list<DISPID> ids) {
    for (DISPID id : ids) {
      VARIANT object;
      VariantInit(&object);
      object.vt = VT_DISPATCH;
      // Borrowed from the fixture without an AddRef, and the VARIANT is not cleared here, so the
      // reference that TearDown releases stays with the fixture.
      object.pdispVal = answer_;
      control->SetProperty(id, object);
    }
  }
  void TearDown() override { answer_->Release(); }
  // Takes over the reference that an object getter returned and releases it. The null check also
  // makes a getter fail its case when the object did not come through.
  static void Drop(IDispatch* object) {
    ASSERT_NE(object, nullptr);
    object->Release();
  }

  CWnd dialog;
  // Starts with the reference of its creation, which TearDown gives back. Tests hand this one
  // object out for several properties and method answers.
  RecordingControl* answer_ = new RecordingControl;
};

TEST_F(FileDialogControls, FourCreatableClassesMakeTheControlsOfTheirClassIds) {
  struct Case {
    const CRuntimeClass* cls;
    const char16_t* clsid;
  };
  const Case cases[] = {
      {RUNTIME_CLASS(CxbwFileViewCtrl), u"{145E20B3-03D5-11CF-96D6-0020AFD806F4}"},
      {RUNTIME_CLASS(CxbwDirectoryViewCtrl), u"{145E20E3-03D5-11CF-96D6-0020AFD806F4}"},
      {RUNTIME_CLASS(CxbwDropDownPathViewCtrl), u"{145E2283-03D5-11CF-96D6-0020AFD806F4}"},
      {RUNTIME_CLASS(CxbwViewerCtrl), u"{102DBEB3-0A95-11CF-96E7-0020AFD806F4}"},
  };
  ASSERT_EQ(core::FileDialogControlClasses().size(), 4u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls->m_lpszClassName);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromString(c.clsid, &clsid), S_OK);
    // Registered anew for each case, so Made() counts only this wrapper's control. Declared before
    // wrapper, it is also destroyed after it and outlasts the control's use.
    RecordingControlClass registration(clsid);
    // Created by run-time class, as code that knows only the CRuntimeClass would do it.
    // CreateObject returns a base pointer to a new object, which the unique_ptr then owns.
    std::unique_ptr<CWnd> wrapper(static_cast<CWnd*>(c.cls->CreateObject()));
    ASSERT_TRUE(wrapper->IsKindOf(RUNTIME_CLASS(CAxControlWrapper)));
    ASSERT_TRUE(wrapper->Create(nullptr, u"", WS_VISIBLE, CRect(1, 2, 41, 22), &dialog, 2001));
    ASSERT_EQ(registration.Made().size(), 1u);
    // Both sides have to be the same interface pointer, hence the cast to IDispatch before the
    // comparison.
    EXPECT_EQ(wrapper->GetControlUnknown(), static_cast<IDispatch*>(registration.Last()));
  }
}

TEST_F(FileDialogControls, FileViewMembers) {
  RecordingControlClass cls(CxbwFileViewCtrl::kClsid);
  CxbwFileViewCtrl view;
  RecordingControl* control = Place(view, cls, 2001);
  ASSERT_NE(control, nullptr);
  // These are the ids of the four object getters in the table below. Without an object to answer,
  // Drop would fail on null.
  AnswerObjects(control, {6, 7, 8, 19});
  // Several ids appear twice, once as a get and once as a put, and only the flags tell the two
  // apart. Id 26 is a property with a parameter: its get passes the column, its put the column
  // followed by the new value.
  ExpectCalls(*control,
              {
                  {"listing mode", [&] { view.SetLong2(3); }, 2, kPut, {VT_I4}},
                  {"focused name", [&] { view.GetText3(); }, 3, kGet, {}},
                  {"address", [&] { view.GetText5(); }, 5, kGet, {}},
                  {"address put", [&] { view.SetText5(u"a"); }, 5, kPut, {VT_BSTR}},
                  {"folder object", [&] { Drop(view.GetObject6()); }, 6, kGet, {}},
                  {"selection state", [&] { Drop(view.GetObject7()); }, 7, kGet, {}},
                  {"focused item", [&] { Drop(view.GetObject8()); }, 8, kGet, {}},
                  {"folder", [&] { view.GetText9(); }, 9, kGet, {}},
                  {"folder put", [&] { view.SetText9(u"C:\\"); }, 9, kPut, {VT_BSTR}},
                  {"listing", [&] { view.GetShort10(); }, 10, kGet, {}},
                  {"short 11", [&] { view.SetShort11(2); }, 11, kPut, {VT_I2}},
                  {"name field", [&] { view.GetText12(); }, 12, kGet, {}},
                  {"up one level", [&] { view.Method13(); }, 13, kMethod, {}},
                  {"rename", [&] { view.Method14(); }, 14, kMethod, {}},
                  {"before new folder", [&] { view.Method15(); }, 15, kMethod, {}},
                  {"refresh", [&] { view.Method16(); }, 16, kMethod, {}},
                  {"method 17", [&] { view.Method17(); }, 17, kMethod, {}},
                  {"short 18", [&] { view.SetShort18(1); }, 18, kPut, {VT_I2}},
                  {"selected items", [&] { Drop(view.GetObject19()); }, 19, kGet, {}},
                  {"column text", [&] { view.GetText20(); }, 20, kGet, {}},
                  {"column text put", [&] { view.SetText20(u"a"); }, 20, kPut, {VT_BSTR}},
                  {"column number", [&] { view.GetShort21(); }, 21, kGet, {}},
                  {"column number put", [&] { view.SetShort21(2); }, 21, kPut, {VT_I2}},
                  {"column width", [&] { view.GetLong26(3); }, 26, kGet, {VT_I2}},
                  {"column width put", [&] { view.SetLong26(3, 120); }, 26, kPut, {VT_I2, VT_I4}},
                  {"selected names", [&] { view.GetText22(); }, 22, kGet, {}},
                  {"quoted names", [&] { view.GetText23(); }, 23, kGet, {}},
                  {"listing switch", [&] { view.Method24(); }, 24, kMethod, {}},
                  {"bool 25", [&] { view.SetBool25(TRUE); }, 25, kPut, {VT_BOOL}},
              });
}

TEST_F(FileDialogControls, DirectoryPathAndViewerMembers) {
  RecordingControlClass dirClass(CxbwDirectoryViewCtrl::kClsid),
      pathClass(CxbwDropDownPathViewCtrl::kClsid), viewerClass(CxbwViewerCtrl::kClsid);
  CxbwDirectoryViewCtrl directory;
  CxbwDropDownPathViewCtrl path;
  CxbwViewerCtrl viewer;
  RecordingControl* dir = Place(directory, dirClass, 2004);
  RecordingControl* drop = Place(path, pathClass, 2003);
  RecordingControl* view = Place(viewer, viewerClass, 2011);
  ASSERT_TRUE(dir && drop && view);
  // Left as VT_EMPTY on purpose: the viewer's Method2 has to pass the variant on with its type
  // unchanged, so the table expects VT_EMPTY as the second argument.
  VARIANT password;
  VariantInit(&password);
  ExpectCalls(*dir, {
                        {"long 3", [&] { directory.SetLong3(1); }, 3, kPut, {VT_I4}},
                        {"method 6", [&] { directory.Method6(); }, 6, kMethod, {}},
                        {"folder", [&] { directory.GetText7(); }, 7, kGet, {}},
                        {"folder put", [&] { directory.SetText7(u"C:\\"); }, 7, kPut, {VT_BSTR}},
                        {"report",
                         [&] { directory.Method9(1, u"a", u"b"); },
                         9,
                         kMethod,
                         {VT_I2, VT_BSTR, VT_BSTR}},
                    });
  ExpectCalls(*drop, {{"folder", [&] { path.GetText6(); }, 6, kGet, {}},
                      {"folder put", [&] { path.SetText6(u"C:\\"); }, 6, kPut, {VT_BSTR}}});
  // The negative ids are the standard dispatch ids of OLE controls for the border style, the
  // caption and the refresh, while the positive ones are the control's own.
  ExpectCalls(
      *view,
      {
          {"show", [&] { viewer.Method2(u"a.drv", password); }, 2, kMethod, {VT_BSTR, VT_EMPTY}},
          {"path shown", [&] { viewer.GetText4(); }, 4, kGet, {}},
          {"switch 14", [&] { viewer.SetBool14(TRUE); }, 14, kPut, {VT_BOOL}},
          {"switch 15", [&] { viewer.SetLong15(1); }, 15, kPut, {VT_I4}},
          {"stop", [&] { viewer.Method46(); }, 46, kMethod, {}},
          {"switch 92", [&] { viewer.SetBool92(TRUE); }, 92, kPut, {VT_BOOL}},
          {"border", [&] { viewer.SetBorderStyle(1); }, -504, kPut, {VT_I2}},
          {"caption", [&] { viewer.SetCaption(u"x"); }, -518, kPut, {VT_BSTR}},
          {"repaint", [&] { viewer.Refresh(); }, -550, kMethod, {}},
      });
}

// Values travel: a text put comes back, a method's 16-bit answer is the
// low half, the password variant arrives as given.
TEST_F(FileDialogControls, ValuesReachTheControlAndComeBack) {
  RecordingControlClass fileClass(CxbwFileViewCtrl::kClsid), viewerClass(CxbwViewerCtrl::kClsid);
  CxbwFileViewCtrl view;
  CxbwViewerCtrl viewer;
  RecordingControl* file = Place(view, fileClass, 2001);
  RecordingControl* shown = Place(viewer, viewerClass, 2011);
  ASSERT_TRUE(file && shown);
  // Characters outside ASCII show that the text makes the trip in both directions without passing
  // through a narrow character set.
  view.SetText9(u"Z:\\図面");
  EXPECT_EQ(view.GetText9().str(), u"Z:\\図面");
  // Each column keeps its own width.
  view.SetLong26(0, 180);
  view.SetLong26(7, 42);
  EXPECT_EQ(view.GetLong26(0), 180);
  EXPECT_EQ(view.GetLong26(7), 42);
  // A negative number shows that the 16-bit value keeps its sign in both directions; read back
  // unsigned, -3 would be 65533.
  view.SetShort21(-3);
  EXPECT_EQ(view.GetShort21(), -3);
  VARIANT answer;
  VariantInit(&answer);
  answer.vt = VT_I2;
  answer.iVal = -7;
  // SetAnswer prepares the result of a method call, whereas SetProperty, used for the object
  // getters, prepares the value of a property.
  file->SetAnswer(14, answer);
  EXPECT_EQ(view.Method14(), -7);
  VARIANT password;
  VariantInit(&password);
  password.vt = VT_BSTR;
  password.bstrVal = SysAllocString(u"secret");
  viewer.Method2(u"Z:\\a.drv", password);
  // The caller's string is freed before the recorded arguments are examined, so the checks below
  // depend on the record holding a string of its own.
  VariantClear(&password);
  const RecordedControlCall& call = shown->Calls().back();
  ASSERT_EQ(call.args.size(), 2u);
  EXPECT_EQ(com::BstrView(call.args[0].value.bstrVal), u"Z:\\a.drv");
  EXPECT_EQ(call.args[1].vt, VT_BSTR);
  EXPECT_EQ(com::BstrView(call.args[1].value.bstrVal), u"secret");
}

TEST_F(FileDialogControls, FileViewObjectMembers) {
  RecordingControl* object = new RecordingControl;
  VARIANT item;
  VariantInit(&item);
  item.vt = VT_DISPATCH;
  item.pdispVal = answer_;
  // Ids 2 and 6 are answered as methods and id 5 as a property, matching the three calls below
  // that return an object. Each of those calls uses the pointer at once to release it, so a
  // missing answer would be a null call and not a failed check.
  object->SetAnswer(2, item);
  object->SetAnswer(6, item);
  object->SetProperty(5, item);
  // FALSE leaves the reference to object with the test, which releases it itself in the last line
  // while driver is still in scope.
  CxbwFileViewObject driver(object, FALSE);
  // Id 2 is read as a short, read as a long and called as a method, and only the call kind
  // separates the method from the gets. The two Method6 overloads share id 6 and differ in their
  // argument: a LONG goes out as VT_I4 and brings back an object, a name goes out as VT_BSTR.
  ExpectCalls(*object,
              {
                  {"long 1 put", [&] { driver.SetLong1(4); }, 1, kPut, {VT_I4}},
                  {"text 1", [&] { driver.GetText1(); }, 1, kGet, {}},
                  {"short 2", [&] { driver.GetShort2(); }, 2, kGet, {}},
                  {"long 2", [&] { driver.GetLong2(); }, 2, kGet, {}},
                  {"item", [&] { driver.Method2(1)->Release(); }, 2, kMethod, {VT_I4}},
                  {"text 3", [&] { driver.GetText3(); }, 3, kGet, {}},
                  {"long 4", [&] { driver.GetLong4(); }, 4, kGet, {}},
                  {"object 5", [&] { driver.GetObject5()->Release(); }, 5, kGet, {}},
                  {"new folder", [&] { driver.Method5(1, u"新規"); }, 5, kMethod, {VT_I2, VT_BSTR}},
                  {"object 6", [&] { driver.Method6(LONG{2})->Release(); }, 6, kMethod, {VT_I4}},
                  {"delete", [&] { driver.Method6(u"a.drv"); }, 6, kMethod, {VT_BSTR}},
                  {"method 7", [&] { driver.Method7(u"a", 2); }, 7, kMethod, {VT_BSTR, VT_I2}},
              });
  object->ForgetCalls();
  driver.SetLong1(9);
  EXPECT_EQ(driver.GetLong1(), 9);
  VARIANT name;
  VariantInit(&name);
  name.vt = VT_BSTR;
  name.bstrVal = SysAllocString(u"新規フォルダ");
  // Replaces the number 9 stored under id 1 with text: GetLong1 and GetText1 read the same
  // property and differ only in the type they ask for.
  object->SetProperty(1, name);
  VariantClear(&name);
  EXPECT_EQ(driver.GetText1(), CString(u"新規フォルダ"));
  object->Release();
}

}  // namespace
