// The document proxy's members: every property, sub-object and method the
// core reaches on the drawing document, checked row by row against a
// recording document.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <type_traits>

#include "ProxyMemberTable.h"
#include "ScriptObjectProxy.h"

namespace {

using bindingtest::RecordingScriptObject;
using core::CDocumentProxy;
using Row = coretest::MemberRow<CDocumentProxy>;
using namespace core::proxykind;

#define D_GET(...) GET(CDocumentProxy, __VA_ARGS__)
#define D_PUT(...) PUT(CDocumentProxy, __VA_ARGS__)
// Expands to two rows separated by a comma, the get before the put, so it works only inside an
// initializer list such as the tables below.
#define D_GETPUT(...) D_GET(__VA_ARGS__), D_PUT(__VA_ARGS__)
#define D_METHOD(...) METHOD(CDocumentProxy, __VA_ARGS__)

// The first kind is the property's value and any further kinds are its index arguments: HWMM is
// read as a long with one short argument. On a put the value is still written first in the row,
// although it is sent after the index. A member is checked just in the directions its row names,
// so AutoScroll is tested as a put and not as a get.
std::vector<Row> PropertyRows() {
  return {
      D_PUT(AutoScroll, kBool),
      D_PUT(AutoScrollRatio, kShort),
      D_GETPUT(DisplayScrollContents, kBool),
      D_PUT(DisplayCoordinate, kBool),
      D_PUT(DisplaySimpleCoordinate, kBool),
      D_PUT(DisplayCoordinateWindowTytle, kBool),
      D_PUT(CoordinateWindowFontSize, kShort),
      D_GET(NormalPageNumber, kShort),
      D_GET(BackGroundPageNumber, kShort),
      D_GET(LastFigurePageNumber, kShort, kShort),
      D_GET(ReferPage, kShort),
      D_GET(HWMM, kLong, kShort),
      D_GET(WorkWMM, kLong, kShort),
      D_GET(WorkNormalPageNumber, kShort),
      D_GET(WorkBackPageNumber, kShort),
      D_GET(WorkPage, kShort),
      D_GETPUT(DisplayDrag, kBool),
      D_PUT(EditContinue, kBool),
      D_GETPUT(ReferEditFigNumber, kShort),
      D_GET(EditedReferFig, kBool),
      D_GETPUT(Title, kText),
      D_PUT(xbwMakeBackFile, kBool),
      D_GET(ForceEditing, kBool),
      D_GET(ReferenceSave, kBool),
      D_GET(IsNew, kBool),
      D_PUT(xbwBAM, kBool),
      D_GETPUT(xbwSpecialBAM, kBool),
      D_GETPUT(xbwBAM9Spec, kBool),
      D_GETPUT(xbwBAM9ExecMode, kLong),
      D_PUT(xbwProhibitURLCache, kBool),
      D_GET(xbwLastSaveType, kText),
      D_PUT(xbwHtmlPageStart, kLong),
      D_PUT(xbwHtmlPageEnd, kLong),
      D_GETPUT(xbwHtmlImageType, kLong),
      D_GETPUT(xbwHtmlImageSize, kLong),
      D_GETPUT(xbwHtmlWordCode, kLong),
      D_GETPUT(xbwHtmlBackImage, kBool),
      D_PUT(xbwSaveWorkSpace, kBool),
      D_GETPUT(BackPageName, kText, kAny),
      D_GETPUT(PlaneName, kText, kAny),
      D_GETPUT(PageRegist, kBool),
      D_GETPUT(CursorShape, kShort),
      D_GETPUT(PageJumpMode, kShort),
      D_GETPUT(WorkSpaceLeftLength, kDouble),
      D_GETPUT(WorkSpaceTopLength, kDouble),
      D_GETPUT(WorkSpaceRightLength, kDouble),
      D_GETPUT(WorkSpaceBottomLength, kDouble),
      D_GET(WorkSpaceLeft, kDouble),
      D_GET(WorkSpaceTop, kDouble),
      D_GET(WorkSpaceRight, kDouble),
      D_GET(WorkSpaceBottom, kDouble),
      D_GET(MarginLeft, kDouble),
      D_GET(MarginTop, kDouble),
      D_GET(MarginRight, kDouble),
      D_GET(MarginBottom, kDouble),
      D_PUT(AngleUnit, kLong),
      D_PUT(SelectContinueKey, kShort),
      D_PUT(SelectAfterDraw, kBool),
      D_PUT(AutoRedraw, kBool),
      D_PUT(xdeVizarud9Exec, kBool),
      D_GET(xdeVizarudName, kText),
      D_PUT(xbwIsDisplaySnapshot, kBool),
      D_GETPUT(xbwTEMngMasterWnd, kLong),
      D_GETPUT(xbwTEMngMessageID, kLong),
      D_GETPUT(xbwTEMngIACorRT, kBool),
      D_GET(StartFigurePageNumber, kShort, kShort),
      D_GET(PaperLeft, kDouble),
      D_GET(PaperTop, kDouble),
      D_GET(PaperRight, kDouble),
      D_GET(PaperBottom, kDouble),
      D_PUT(xbwSaveUnusedReferFig, kBool),
      D_GET(IsExistFigure, kBool),
      D_PUT(PopupCommand, kBool),
      D_PUT(ForePageOutline, kBool),
      D_PUT(AGifStartPage, kShort),
      D_PUT(AGifEndPage, kShort),
      D_GETPUT(AGifWidth, kShort),
      D_GETPUT(AGifHeight, kShort),
      D_GETPUT(AGifDelay, kShort),
      D_GETPUT(AGifTransparent, kBool),
      D_GETPUT(AGifRatio, kBool),
      D_PUT(PopupType, kShort),
      D_GET(AGifMinimumWidth, kLong),
      D_GET(AGifMinimumHeight, kLong),
      D_GETPUT(AGifMinimumRect, kBool),
      D_GET(ShowPopupType, kShort),
  };
}

// The macro and not the name decides how a member is invoked: GetAtrMLineSetup is a property get,
// while GetCreateShadow is a method without arguments. Pages, AssistLines and ViewObjs take one
// argument of kind kAny. The rows all answer an object, and so they form a table of their own for
// the test of returned references.
std::vector<Row> SubObjectRows() {
  return {
      D_GET(CharStyle, kObject),
      D_GET(StringSetup, kObject),
      D_GET(ChangeArrowStyle, kObject),
      D_GET(ShapeInfo, kObject),
      D_GET(SlideSetup, kObject),
      D_GET(CoordinateUnit, kObject),
      D_GET(ChangeDotAppearance, kObject),
      D_GET(ChangeBorder, kObject),
      D_GET(ChangeMLineSetup, kObject),
      D_GET(GetAtrMLineSetup, kObject),
      D_GET(ChangeInterior, kObject),
      D_METHOD(Pages, kObject, kAny),
      D_METHOD(AssistLines, kObject, kAny),
      D_METHOD(ViewObjs, kObject, kAny),
      D_GET(SearchBorder, kObject),
      D_GET(SearchInterior, kObject),
      D_GET(SearchDotAppearance, kObject),
      D_GET(ReplaceBorder, kObject),
      D_GET(ReplaceInterior, kObject),
      D_GET(ReplaceDotAppearance, kObject),
      D_METHOD(GetCreateShadow, kObject),
      D_GET(MLineSetup, kObject),
      D_GET(Windows, kObject),
      D_METHOD(Range, kObject),
  };
}

// The first kind is the result and the rest are the arguments in order, so MovePlane returns a
// bool and sends four shorts; kNone marks a member without a result. Two tests use this table: the
// member check, and the comparison of xbw names with their plain twins. Adding or removing a twin
// pair here also changes the count that comparison expects.
std::vector<Row> MethodRows() {
  return {
      D_METHOD(InitWorkWMM, kNone),
      D_METHOD(Redraw, kNone),
      D_METHOD(LoadCopy, kLong, kAny, kAny, kText, kAny),
      D_METHOD(xbwLoadCopy, kLong, kAny, kAny, kText, kAny),
      D_METHOD(LoadFormat, kLong, kAny, kAny, kBool, kBool, kBool),
      D_METHOD(xbwLoadFormat, kLong, kAny, kAny, kBool, kBool, kBool),
      D_METHOD(InsertDocumentOverlap, kLong, kAny, kAny, kAny, kAny, kAny, kAny, kAny, kText, kAny),
      D_METHOD(xbwInsertDocumentOverlap, kLong, kAny, kAny, kAny, kAny, kAny, kAny, kAny, kText,
               kAny),
      D_METHOD(InsertDocumentPage, kLong, kAny, kAny, kAny, kAny, kAny, kText, kAny),
      D_METHOD(xbwInsertDocumentPage, kLong, kAny, kAny, kAny, kAny, kAny, kText, kAny),
      D_METHOD(InsertReferFig, kLong, kAny, kAny),
      D_METHOD(xbwInsertReferFig, kLong, kAny, kAny),
      D_METHOD(InsertDocumentText, kLong, kAny, kAny),
      D_METHOD(xbwInsertDocumentText, kLong, kAny, kAny),
      D_METHOD(SaveAs, kLong, kAny, kAny, kAny, kAny, kLong, kAny, kBool),
      D_METHOD(xbwSaveAs, kLong, kAny, kAny, kAny, kAny, kLong, kAny, kBool),
      D_METHOD(SaveCopyAs, kLong, kAny, kAny, kAny, kAny, kLong, kAny, kBool),
      D_METHOD(xbwSaveCopyAs, kLong, kAny, kAny, kAny, kAny, kLong, kAny, kBool),
      D_METHOD(Save, kLong),
      D_METHOD(xbwSave, kLong),
      D_METHOD(SaveBackUp, kLong),
      D_METHOD(xbwSaveBackUp, kLong),
      D_METHOD(SaveArea, kLong, kAny, kAny, kAny, kAny, kLong, kAny, kBool),
      D_METHOD(xbwSaveArea, kLong, kAny, kAny, kAny, kAny, kLong, kAny, kBool),
      D_METHOD(SavePage, kLong, kAny, kAny, kAny, kAny, kAny, kAny, kLong, kAny, kBool),
      D_METHOD(xbwSavePage, kLong, kAny, kAny, kAny, kAny, kAny, kAny, kLong, kAny, kBool),
      D_METHOD(SaveReferFig, kLong, kAny, kAny, kAny, kAny, kAny, kBool),
      D_METHOD(xbwSaveReferFig, kLong, kAny, kAny, kAny, kAny, kAny, kBool),
      D_METHOD(SaveText, kLong, kAny, kAny, kAny, kAny, kBool),
      D_METHOD(xbwSaveText, kLong, kAny, kAny, kAny, kAny, kBool),
      D_METHOD(xbwReplaceDocumentInformation, kLong, kAny, kAny, kLong),
      D_METHOD(xbwReleaseDocumentHandle, kLong),
      D_METHOD(xbwExpandPrintOut, kNone, kShort, kLong, kLong, kLong, kBool, kAny, kBool, kShort,
               kBool, kAny, kAny),
      D_METHOD(xbwLayoutPrintOut, kNone, kShort, kLong, kLong, kLong, kBool, kAny, kBool, kShort,
               kBool, kAny, kShort, kShort, kDouble, kDouble, kDouble, kDouble, kShort, kBool,
               kBool, kBool),
      D_METHOD(xbwTackPrintOut, kNone, kShort, kLong, kLong, kLong, kBool, kAny, kBool, kShort,
               kBool, kLong),
      D_METHOD(xbwPartPrintOut, kNone, kShort, kLong, kDouble, kDouble, kDouble, kDouble, kDouble,
               kDouble, kLong, kBool),
      D_METHOD(IsExistSameNameRefer, kBool, kText),
      D_METHOD(MovePlane, kBool, kShort, kShort, kShort, kShort),
      D_METHOD(DeletePlane, kBool, kShort, kShort, kShort, kShort),
      D_METHOD(RoundUserUnitValue, kDouble, kDouble, kLong, kLong),
      D_METHOD(xbwBackupStart, kNone, kLong),
      D_METHOD(xbwBackupFinalize, kNone),
      D_METHOD(xbwBackupRecover, kNone),
      D_METHOD(SaveGIFAnimation, kLong, kText, kShort, kShort, kBool, kLong, kBool, kShort, kShort,
               kShort),
      D_METHOD(GetUndoHistory, kLong),
      D_METHOD(ClearUndoHistory, kNone),
      D_METHOD(GetEditMode, kShort),
  };
}

class DocumentProxy : public ::testing::Test {
 protected:
  // Clears the error state after each test, so that an error left by one proxy call cannot show up
  // in the next test.
  void TearDown() override { SprClearErrorState(); }

  RecordingScriptObject document;
  // Declared after document because its initializer takes document's address. Members are
  // destroyed in reverse order, so the proxy also goes before the object it points to.
  CDocumentProxy proxy{&document, FALSE};
};

TEST_F(DocumentProxy, PropertiesAreReadAndPutByTheirNamesKindsAndArguments) {
  coretest::CheckMemberTable(proxy, document, PropertyRows());
}

TEST_F(DocumentProxy, SubObjectsAreAnsweredAddRefd) {
  coretest::CheckMemberTable(proxy, document, SubObjectRows());
}

TEST_F(DocumentProxy, MethodsSendTheirArgumentsInOrder) {
  coretest::CheckMemberTable(proxy, document, MethodRows());
}

// The put of "walls" under the index "B" must send two arguments, "B" and then "walls"; the get
// must send "B" alone. Swapping the two on a put would rename the wrong plane without any change
// in the argument count.
TEST_F(DocumentProxy, IndexedNamesSendTheIndexFirstOnAPutAndAloneOnAGet) {
  const shared::ScriptArg index = shared::ScriptArg::InitWideString(u"B");
  proxy.SetPlaneName(index, u"walls");
  document.Answer(bindingtest::TextValue(u"walls"));
  EXPECT_EQ(proxy.GetPlaneName(index).View(), u"walls");
  ASSERT_EQ(document.calls.size(), 2u);
  EXPECT_EQ(document.calls[0].flags, kSprInvokePut);
  ASSERT_EQ(document.calls[0].args.size(), 2u);
  EXPECT_EQ(bindingtest::TextOf(document.calls[0].args[0]), u"B");
  EXPECT_EQ(bindingtest::TextOf(document.calls[0].args[1]), u"walls");
  ASSERT_EQ(document.calls[1].args.size(), 1u);
  EXPECT_EQ(bindingtest::TextOf(document.calls[1].args[0]), u"B");
  // A title the document answers as a number arrives as its text.
  document.Answer(bindingtest::LongValue(42));
  EXPECT_EQ(proxy.GetTitle().View(), u"42");
}

// Works in two passes. The first invokes each method row and keeps a copy of the arguments the
// document received, under the member's name; the second looks up the plain twin of each xbw name
// and compares the two lists argument by argument.
TEST_F(DocumentProxy, PlainAndXbwFileMembersSendIdenticalArgumentLists) {
  std::map<std::u16string, std::vector<shared::ScriptValue>> sent;
  for (const Row& row : MethodRows()) {
    document.ForgetCalls();
    row.invoke(proxy);
    ASSERT_EQ(document.calls.size(), 1u);
    std::vector<shared::ScriptValue> copies;
    for (const shared::ScriptValue& arg : document.calls[0].args) {
      // Copied because the recorded arguments do not outlast the ForgetCalls of the next row. The
      // copies stay in the map until the loop at the end of the test clears them.
      shared::ScriptValue copy;
      copy.Copy(arg);
      copies.push_back(copy);
    }
    sent[row.name] = copies;
  }
  int pairs = 0;
  for (const auto& [name, args] : sent) {
    // With a start position of 0, rfind can match only at the beginning, so this tests for the
    // prefix. For "xbwSaveAs" the name looked up is "SaveAs". Names without a plain twin, such as
    // xbwBackupStart, are skipped.
    if (name.rfind(u"xbw", 0) != 0 || !sent.count(name.substr(3))) continue;
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    ++pairs;
    // The key is known to exist from the count above, so operator[] adds no entry to the map while
    // it is being walked.
    const std::vector<shared::ScriptValue>& plain = sent[name.substr(3)];
    // Fatal, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(args.size(), plain.size());
    for (size_t i = 0; i < args.size(); ++i) {
      EXPECT_EQ(args[i].tag, plain[i].tag);
      // Strings are compared by their text, since equal texts may lie at different addresses and
      // their payloads would then differ. Other kinds are compared by their eight payload bytes,
      // which for a pointer means the same address.
      if (args[i].Type() == shared::ScriptType::String) {
        EXPECT_EQ(bindingtest::TextOf(args[i]), bindingtest::TextOf(plain[i]));
      } else {
        EXPECT_EQ(std::memcmp(args[i].payload.bytes, plain[i].payload.bytes, 8), 0);
      }
    }
  }
  // The exact count keeps the comparison from passing without having compared anything, for
  // example if the prefix test stopped matching. The pairs run from LoadCopy to SaveText in the
  // method table.
  EXPECT_EQ(pairs, 14);
  // Bound by non-const reference, because Clear must act on the values held in the map and not on
  // copies of them.
  for (auto& [name, args] : sent) {
    for (shared::ScriptValue& arg : args) arg.Clear();
  }
}

TEST_F(DocumentProxy, PrintMethodsReturnNothing) {
  using Any = const shared::ScriptArg&;
  // Checked while compiling: decltype does not evaluate its operand, so no print method is called
  // here, and std::declval can stand for an argument that is never built.
  static_assert(std::is_void_v<decltype(proxy.xbwTackPrintOut(
                    int16_t{}, 0, 0, 0, true, std::declval<Any>(), true, int16_t{}, true, 0))>);
  static_assert(std::is_void_v<decltype(proxy.xbwPartPrintOut(int16_t{}, 0, 0.0, 0.0, 0.0, 0.0, 0.0,
                                                              0.0, 0, true))>);
  // The document answers a text although the caller expects nothing. The proxy must drop that
  // result and still send exactly one call.
  document.Answer(bindingtest::TextValue(u"answered and dropped"));
  proxy.xbwPartPrintOut(int16_t{1}, 2, 0.0, 0.0, 10.0, 10.0, 1.0, 1.0, 3, false);
  EXPECT_EQ(document.calls.size(), 1u);
}

}  // namespace
