// The document's 245 members by name: the class descriptor's identity,
// order and lookup, and one call of every member through the run time with
// the arguments the member's table row asks for.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "shell/ComponentIds.h"
#include "DocumentMemberCalls.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravDocMembers.h"
#include "bwpre/Errors.h"
#include "bwpre/NameTables.h"
#include "bwpre/Stack.h"
#include "com/Guid.h"
#include "shared/DocumentError.h"
#include "shared/NameTable.h"
#include "shared/ScriptArgFrame.h"
#include "shared/ScriptString.h"

namespace membercalls {
namespace {

using shared::OwnedScriptValue;

// The values are bits, so kGetPut is kGet and kPut together (1 + 2 = 3) and a row can be tested
// with a mask. kMethod has its own bit, 4, and no row combines it with the others.
enum Access { kGet = 1, kPut = 2, kGetPut = 3, kMethod = 4 };
// A member whose handler does nothing: a getter or method leaves the
// result as it was prepared.
constexpr bool kNothing = true;

// Rows are filled by position, so the order of these fields is part of the table's format.
// Trailing fields may be left out: {u"Redraw", kMethod} means no arguments, an empty value, a
// handler with an effect and no error expected.
struct Row {
  const char16_t* name;
  Access access;
  // A put passes these first and the stored value after them, so one list serves both directions
  // of an indexed property. PlaneName is read with "A" and written with "A" followed by the new
  // name.
  std::vector<Value> args;  // index arguments, or a method's
  // Read only when the access includes kPut. Get-only and method rows that need a later field put
  // an empty value here as a filler.
  Value value{};            // what a put stores
  // Checked after a get or a method call that expects no error. It has no bearing on the put half
  // of a kGetPut row, whose result is not examined.
  bool doesNothing = false;
  // Serves method calls as well as gets, because both go through the same branch of the test. Zero
  // means that the call must raise nothing.
  int32_t getError = 0;
  // No row sets this field, so every put in the table is expected to succeed.
  int32_t putError = 0;
};

// This program links the control without its print job: a print request
// answers false and refuses.
constexpr int32_t kNoPrinting = 0x2020AEC;

// The row of every document member: its name, how it is reached and
// the arguments its parameters require.
std::vector<Row> MemberRows() {
  // Fills the value position in rows that store nothing but must still reach the does-nothing flag
  // or the error number behind it.
  const Value none{};
  return {
      // Display settings.
      {u"AutoScroll", kGetPut, {}, B(true)},
      {u"AutoScrollRatio", kGetPut, {}, S(2)},
      {u"DisplayScrollContents", kGetPut, {}, B(true)},
      {u"DisplayAssistLine", kGetPut, {}, B(true), kNothing},
      {u"DisplayGrid", kGetPut, {}, B(false)},
      {u"DisplayMargin", kGetPut, {}, B(true)},
      {u"DisplayRuler", kGetPut, {}, B(false)},
      {u"DisplayScrollBar", kGetPut, {}, B(true)},
      {u"DisplayContents", kGetPut, {}, B(true)},
      {u"DisplayCoordinate", kGetPut, {}, B(false)},
      {u"DisplaySimpleCoordinate", kGetPut, {}, B(false)},
      {u"DisplayCoordinateWindowTytle", kGetPut, {}, B(true)},
      {u"CoordinateWindowFontSize", kGetPut, {}, S(2)},
      {u"AutoRedraw", kGetPut, {}, B(true)},
      {u"Split", kGetPut, {}, S(0)},
      {u"SplitHorizontal", kGetPut, {}, S(50)},
      {u"SplitVertical", kGetPut, {}, S(50)},
      {u"Transparent", kGetPut, {}, B(true), kNothing},
      {u"SimpleDraw", kGetPut, {}, B(true), kNothing},
      {u"DisplayDeskTop", kGetPut, {}, B(true), kNothing},
      {u"ExpandSimilar", kGetPut, {}, B(true), kNothing},
      {u"SelectHandleSize", kGetPut, {}, D(1.0), kNothing},
      {u"ExpandHandleSize", kGetPut, {}, D(1.0), kNothing},
      {u"RotateHandleSize", kGetPut, {}, D(1.0), kNothing},
      {u"ExpandHandleDistance", kGetPut, {}, D(1.0), kNothing},
      {u"RotateHandleDistance", kGetPut, {}, D(1.0), kNothing},
      {u"DisplayEditMark", kGetPut, {}, B(true)},
      {u"EditDisplay", kGetPut, {}, B(true)},
      {u"DisplayDrag", kGetPut, {}, B(true)},
      {u"EditContinue", kGetPut, {}, B(true)},
      {u"DraftMode", kGetPut, {}, S(0)},
      {u"PageRegist", kGetPut, {}, B(false)},
      {u"CursorShape", kGetPut, {}, S(0)},
      {u"PageJumpMode", kGetPut, {}, S(0)},
      {u"ForePageOutline", kGetPut, {}, B(false)},
      {u"PopupCommand", kGetPut, {}, B(false)},
      {u"PopupType", kGetPut, {}, S(1)},
      {u"ShowPopupType", kGet},
      {u"SelectContinueKey", kGetPut, {}, S(0)},
      {u"SelectAfterDraw", kGetPut, {}, B(true)},
      {u"IsEqualAttribute", kGetPut, {}, B(false)},
      {u"xbwUpdating", kGetPut, {}, B(true)},
      {u"xbwViewerMode", kGetPut, {}, B(false)},
      {u"xbwIsDisplaySnapshot", kGetPut, {}, B(true)},
      {u"xbwIsLayoutMode", kGet},
      {u"Redraw", kMethod},
      {u"PartRedraw", kMethod, {S(1), D(0), D(0), D(10), D(10)}, none, kNothing},
      {u"xbwWindow", kGet},
      // Pages, planes, geometry and collections.
      {u"NormalPageNumber", kGet},
      {u"BackGroundPageNumber", kGet},
      {u"StartFigurePageNumber", kGet, {S(0)}},
      {u"LastFigurePageNumber", kGet, {S(0)}},
      {u"ReferPage", kGet},
      {u"BackPageName", kGetPut, {S(1)}, T(u"背景")},
      {u"PlaneName", kGetPut, {T(u"A")}, T(u"下図")},
      {u"UsedPlane", kGetPut, {}, T(u"ABCDEFGHIJKLMN")},
      {u"MovePlane", kMethod, {S(1), S(1), S(1), S(2)}},
      {u"DeletePlane", kMethod, {S(1), S(1), S(1), S(2)}},
      {u"ChangePageNumber", kMethod, {S(99), S(8)}, none, kNothing},
      {u"IsChangeablePage", kMethod, {}, none, kNothing},
      {u"IsExistFigure", kGet},
      {u"IsEmpty", kGet},
      {u"WorkPlane", kGet},
      {u"WorkSpaceLeftLength", kGetPut, {}, D(0)},
      {u"WorkSpaceTopLength", kGetPut, {}, D(0)},
      {u"WorkSpaceRightLength", kGetPut, {}, D(0)},
      {u"WorkSpaceBottomLength", kGetPut, {}, D(0)},
      {u"WorkSpaceLeft", kGet},
      {u"WorkSpaceTop", kGet},
      {u"WorkSpaceRight", kGet},
      {u"WorkSpaceBottom", kGet},
      {u"PaperLeft", kGet},
      {u"PaperTop", kGet},
      {u"PaperRight", kGet},
      {u"PaperBottom", kGet},
      {u"MarginLeft", kGet},
      {u"MarginTop", kGet},
      {u"MarginRight", kGet},
      {u"MarginBottom", kGet},
      {u"CurrentX", kGetPut, {}, D(0)},
      {u"CurrentY", kGetPut, {}, D(0)},
      {u"FigurePasteX", kGet, {}, none, kNothing},
      {u"FigurePasteY", kGet, {}, none, kNothing},
      {u"RoundUserUnitValue", kMethod, {D(1.25)}},
      {u"AngleUnit", kGetPut, {}, L(1)},
      {u"GetEditMode", kMethod},
      {u"CloseTextFrame", kMethod},
      {u"HWMM", kGet, {S(1)}},
      {u"WorkWMM", kGet, {S(1)}},
      {u"InitWorkWMM", kMethod},
      {u"WorkNormalPageNumber", kGet},
      {u"WorkBackPageNumber", kGet},
      {u"WorkPage", kGet},
      {u"ChangeHWMM", kMethod, {L(0), L(0), L(0), L(0), S(99), S(8)}, none, false, 0x2020BE9},
      {u"ReferEditFigNumber", kGetPut, {}, S(1)},
      {u"EditedReferFig", kGet},
      {u"IsOpenReferWnd", kGet},
      {u"IsExistSameNameRefer", kMethod, {T(u"R")}},
      {u"CalcFigureDisplayRegion", kMethod, {S(1), R()}, none, kNothing},
      {u"RequestInsertFigureEvent", kMethod, {S(1), S(1)}, none, kNothing},
      {u"AbortDragFigure", kMethod, {}, none, kNothing},
      {u"Pages", kMethod},
      {u"AssistLines", kMethod},
      {u"ViewObjs", kMethod},
      {u"OLEObjects", kMethod},
      {u"Range", kMethod},
      {u"Selections", kMethod, {}, none, kNothing},
      // Files (a new document: no name to load, nothing to save yet). This
      // program links the control without its files, so a load or save the
      // checks let through fails as its family does (0x2020CE7, 0x2020CE8).
      {u"Load", kMethod, {T(u"Z:\\no\\such.bdd")}, none, false, 0x2020CE7},
      {u"xbwLoad", kMethod, {T(u"Z:\\no\\such.bdd")}, none, false, 0x2020CE7},
      {u"LoadCopy", kMethod, {T(u"a")}, none, false, 0x2020CE7},
      {u"xbwLoadCopy", kMethod, {T(u"a")}, none, false, 0x2020CE7},
      {u"LoadFormat", kMethod, {T(u"a")}, none, false, 0x2020CE7},
      {u"xbwLoadFormat", kMethod, {T(u"a")}, none, false, 0x2020CE7},
      {u"InsertDocumentOverlap", kMethod, {T(u"a")}, none, false, 0x2020CE7},
      {u"xbwInsertDocumentOverlap", kMethod, {T(u"a")}, none, false, 0x2020CE7},
      {u"InsertDocumentPage", kMethod, {T(u"a")}, none, false, 0x2020CE7},
      {u"xbwInsertDocumentPage", kMethod, {T(u"a")}, none, false, 0x2020CE7},
      {u"InsertReferFig", kMethod, {T(u"a")}, none, false, 0x2020CE7},
      {u"xbwInsertReferFig", kMethod, {T(u"a")}, none, false, 0x2020CE7},
      {u"InsertDocumentText", kMethod, {T(u"a")}, none, false, 0x2020CE7},
      {u"xbwInsertDocumentText", kMethod, {T(u"a")}, none, false, 0x2020CE7},
      {u"SaveAs", kMethod, {T(u"a")}, none, false, 0x2020CE8},
      {u"xbwSaveAs", kMethod, {T(u"a")}, none, false, 0x2020CE8},
      {u"SaveCopyAs", kMethod, {T(u"a")}, none, false, 0x2020CE8},
      {u"xbwSaveCopyAs", kMethod, {T(u"a")}, none, false, 0x2020CE8},
      {u"Save", kMethod, {}, none, false, 0x2020CE8},
      {u"xbwSave", kMethod, {}, none, false, 0x2020CE8},
      {u"SaveBackUp", kMethod, {}, none, false, 0x2020CE8},
      {u"xbwSaveBackUp", kMethod, {}, none, false, 0x2020CE8},
      {u"SaveArea", kMethod, {T(u"a")}, none, false, 0x2020CE8},
      {u"xbwSaveArea", kMethod, {T(u"a")}, none, false, 0x2020CE8},
      {u"SavePage", kMethod, {T(u"a")}, none, false, 0x2020CE8},
      {u"xbwSavePage", kMethod, {T(u"a")}, none, false, 0x2020CE8},
      {u"SaveReferFig", kMethod, {T(u"a")}, none, false, 0x2020CE8},
      {u"xbwSaveReferFig", kMethod, {T(u"a")}, none, false, 0x2020CE8},
      {u"SaveText", kMethod, {T(u"a")}, none, false, 0x2020CE8},
      {u"xbwSaveText", kMethod, {T(u"a")}, none, false, 0x2020CE8},
      {u"xbwOpen", kMethod, {T(u"a")}, none, false, static_cast<int32_t>(kErrNotConnected)},
      {u"xbwAdd", kMethod},
      {u"xbwReplaceDocumentInformation", kMethod, {T(u"a")}, none, false, 0x2020CE7},
      {u"xbwReleaseDocumentHandle", kMethod, {}, none, false, 0x2020CE7},
      {u"Information", kGet},
      {u"FullName", kGet},
      {u"Name", kGet},
      {u"Path", kGet},
      {u"Title", kGetPut, {}, T(u"t")},
      {u"Template", kGet},
      {u"Type", kGet},
      {u"xbwLastSaveType", kGet},
      {u"ForceEditing", kGet},
      {u"ReferenceSave", kGet},
      {u"IsNew", kGet},
      {u"Saved", kGetPut, {}, B(true)},
      {u"xbwMakeBackFile", kGetPut, {}, B(false)},
      {u"xbwSpecialBAM", kGetPut, {}, B(false)},
      {u"xbwProhibitURLCache", kGetPut, {}, B(false)},
      {u"xbwBAM", kGetPut, {}, B(false)},
      {u"xbwBAM9Spec", kGetPut, {}, B(false)},
      {u"xbwBAM9ExecMode", kGetPut, {}, L(0)},
      {u"xbwCheckPasswordResult", kGetPut, {}, L(0)},
      {u"xbwHtmlSaveKind", kGetPut, {}, L(0)},
      {u"xbwHtmlUploadKind", kGetPut, {}, L(0)},
      {u"xbwHtmlImageSize", kGetPut, {}, L(640)},
      {u"xbwHtmlPageStart", kGetPut, {}, L(1)},
      {u"xbwHtmlPageEnd", kGetPut, {}, L(99)},
      {u"xbwHtmlImageType", kGetPut, {}, L(1)},
      {u"xbwHtmlWordCode", kGetPut, {}, L(0)},
      {u"xbwHtmlSavePath", kGetPut, {}, T(u"")},
      {u"xbwHtmlUploadURL", kGetPut, {}, T(u"")},
      {u"xbwHtmlBackImage", kGetPut, {}, B(true)},
      {u"xbwSaveWorkSpace", kGetPut, {}, B(true)},
      {u"xbwSaveTemplate", kGetPut, {}, B(false)},
      {u"xbwSaveUnusedReferFig", kGetPut, {}, B(true)},
      {u"xbwDravik", kGetPut, {}, B(false)},
      {u"xbwInplaceServer", kGet},
      {u"xbwRunEmbedded", kGet},
      {u"xbwRunLinked", kGet},
      {u"xbwDocObject", kGet},
      {u"xdeVizarud9Exec", kGetPut, {}, B(false)},
      {u"xdeVizarudName", kGetPut, {}, T(u"x")},
      {u"xbwStockPrinterInformation", kMethod},
      {u"GetGraphics", kMethod, {}, none, kNothing},
      // Printing.
      {u"PrintOut", kMethod, {}, none, false, kNoPrinting},
      {u"xbwExpandPrintOut", kMethod, {}, none, false, kNoPrinting},
      {u"xbwLayoutPrintOut", kMethod, {}, none, false, kNoPrinting},
      {u"xbwTackPrintOut", kMethod, {}, none, false, kNoPrinting},
      {u"xbwPartPrintOut", kMethod, {S(1), L(1), D(0), D(10), D(0), D(10), D(0), D(0)}, none, false,
       kNoPrinting},
      // Animated GIF.
      {u"SaveGIFAnimation", kMethod, {T(u"a.gif")}},
      {u"AGifStartPage", kGetPut, {}, S(1)},
      {u"AGifEndPage", kGetPut, {}, S(1)},
      {u"AGifWidth", kGetPut, {}, S(100)},
      {u"AGifHeight", kGetPut, {}, S(100)},
      {u"AGifDelay", kGetPut, {}, S(10)},
      {u"AGifTransparent", kGetPut, {}, B(false)},
      {u"AGifRatio", kGetPut, {}, B(false)},
      {u"AGifMinimumRect", kGetPut, {}, B(false)},
      {u"AGifColor", kGetPut, {}, L(0), kNothing},
      {u"AGifMinimumWidth", kGetPut, {}, L(0)},
      {u"AGifMinimumHeight", kGetPut, {}, L(0)},
      // Automatic backup and undo history.
      {u"xbwCanAutoBackUp", kGet},
      {u"xbwBackedUp", kGetPut, {}, B(false)},
      {u"xbwLapseOfTimeAfterOperation", kGet},
      {u"xbwStartProhibitAutoBackUp", kMethod},
      {u"xbwEndProhibitAutoBackUp", kMethod},
      {u"xbwBackupStart", kMethod},
      {u"xbwBackupFinalize", kMethod},
      {u"xbwBackupRecover", kMethod},
      {u"GetUndoHistory", kMethod},
      {u"SetUndoHistory", kMethod, {L(100)}},
      {u"ClearUndoHistory", kMethod},
      // Macros.
      {u"DocumentMacros", kGet},
      {u"xbwEditMacro", kGetPut, {}, B(false)},
      {u"xbwFinishExecMacro", kMethod},
      {u"MC", kMethod, {L(1), I(nullptr), I(nullptr)}, none, false, SprErrTypeMismatch},
      {u"EC", kMethod, {S(1)}},
      // Objects.
      {u"PageSetup", kGet},
      {u"SlideSetup", kGet},
      {u"ShapeInfo", kGet},
      {u"CoordinateUnit", kGet},
      {u"InputSetup", kGet},
      {u"EditSetup", kGet},
      {u"Border", kGet},
      {u"Interior", kGet},
      {u"DotAppearance", kGet},
      {u"ArrowStyle", kGet},
      {u"MLineSetup", kGet},
      {u"CharStyle", kGet},
      {u"TextFrameStyle", kGet},
      {u"StringSetup", kGet},
      {u"ChangeBorder", kGet},
      {u"ChangeInterior", kGet},
      {u"ChangeDotAppearance", kGet},
      {u"ChangeArrowStyle", kGet},
      {u"ChangeMLineSetup", kGet},
      {u"ChangeCharStyle", kGet},
      {u"ChangeTextFrameStyle", kGet},
      {u"GetAtrMLineSetup", kGet},
      {u"SearchBorder", kGet},
      {u"ReplaceBorder", kGet},
      {u"SearchInterior", kGet},
      {u"ReplaceInterior", kGet},
      {u"SearchDotAppearance", kGet},
      {u"ReplaceDotAppearance", kGet},
      {u"GetCreateShadow", kMethod},
      {u"LastError", kGet, {}, none, kNothing},
  };
}

using DravDocMemberTableTest = MemberDocumentTest;

// Rebuilds a member's name from its counted block. The count includes the terminator, so "EC" has
// a count of 3 and gives two characters. It must be at least 1, since the subtraction would
// otherwise ask for an enormous length.
std::u16string NameOf(const SprMemberEntry& entry) {
  // The characters start directly behind the header, and adding 1 to the header pointer steps over
  // one whole header, not one byte.
  const auto* units = reinterpret_cast<const char16_t*>(entry.name + 1);
  return std::u16string(units, entry.name->count - 1);
}

// Brings the mixed-case row names to the upper case in which the descriptor stores its names, so
// that the two can be compared exactly. The argument is a copy, and the caller's text stays as it
// was.
std::u16string Upper(std::u16string text) {
  for (char16_t& c : text) {
    // Only the letters a to z change; digits and characters outside ASCII pass through, so
    // xbwBAM9Spec becomes XBWBAM9SPEC. The cast is needed because the arithmetic is done in int.
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return text;
}

// Checks the descriptor as data, without a document. The order of the checks matters: the counts
// are settled before any entry is read by position, and the index order before the lookups by
// name.
TEST(DravDocDescriptorTest, IdentityIndexAndLookup) {
  const shared::DeziClassDescriptor& d = DravDocDescriptor();
  // Compares the identifier by value, as d.iid is a pointer to it.
  EXPECT_TRUE(IsEqualGUID(*d.iid, com::MakeGuid("205228B1-F42D-11D3-BBF9-00E0290F0CA4")));
  // Both counts are asserted, not just expected, because the lines below read entry 244 directly
  // and a shorter table would be read past its end.
  ASSERT_EQ(d.memberCount, 245u);
  ASSERT_EQ(d.indexCount, 245u);
  // Identifiers start at 1 while the member array starts at 0, so the member with identifier n is
  // members[n - 1]. The EC lookup below relies on this.
  EXPECT_EQ(d.firstId, 1);
  // The index runs by signed hash from WORKNORMALPAGENUMBER to
  // CHANGETEXTFRAMESTYLE.
  EXPECT_EQ(d.index[0].name->hash, 0x8087718Eu);
  // The first hash has its top bit set and is negative as a signed number, while this one is
  // positive. That is why 0x8087718E stands before 0x7D6C878B although it is larger when read as
  // unsigned.
  EXPECT_EQ(d.index[244].name->hash, 0x7D6C878Bu);
  // Starts at 1 because each entry is compared with the one before it. The comparison is strict,
  // so two members with the same hash fail here too.
  for (uint32_t i = 1; i < d.indexCount; ++i) {
    // Both sides are cast to signed because the stored hashes are compared as unsigned otherwise,
    // and the step from the negative half to the positive half would then look like a fall.
    EXPECT_LT(static_cast<int32_t>(d.index[i - 1].name->hash),
              static_cast<int32_t>(d.index[i].name->hash));
  }
  // Pins the hash function to a fixed number. Without it, a change made to the function and the
  // table together could still pass the order check and the lookups.
  EXPECT_EQ(shared::HashMemberName(u"EC"), 0x00004347u);
  // The result is an identifier, with -1 for a name that is not found. It is asserted to be
  // positive before use, because -1 would index the array at -2.
  const int32_t ec = SprFindMemberId(&d, u"EC");
  ASSERT_GT(ec, 0);
  EXPECT_EQ(NameOf(d.members[ec - 1]), u"EC");
  // Any case matches; an unknown name gives -1.
  EXPECT_EQ(SprFindMemberId(&d, u"worknormalpagenumber"),
            SprFindMemberId(&d, u"WorkNormalPageNumber"));
  EXPECT_EQ(SprFindMemberId(&d, u"NoSuchMember"), -1);
  // Only whole names match: xbwWindow is a member, but Windows is not.
  EXPECT_EQ(SprFindMemberId(&d, u"Windows"), -1);
}

// Every member of the descriptor has its row, and each is reached by name
// with the arguments its row gives: getters, setters and methods answer
// without an error unless the row names one; members that do nothing leave
// the result as the run time prepared it.
TEST_F(DravDocMemberTableTest, EveryMemberAnswersByName) {
  // Every row runs on the same document in table order. A value stored by one row is still there
  // for the rows after it, so moving or adding a row can change what later calls see.
  const std::vector<Row> rows = MemberRows();
  // Holds distinct names, so a row listed twice counts once. A size of 245 therefore proves 245
  // different members, which the number of rows alone would not.
  std::set<std::u16string> listed;
  for (const Row& row : rows) listed.insert(Upper(row.name));
  ASSERT_EQ(listed.size(), 245u);
  const shared::DeziClassDescriptor& d = DravDocDescriptor();
  // Looks from the descriptor towards the rows. The size check above cannot tell a misspelt row
  // from a right one, but here the member that the misspelling left out is reported by its
  // position.
  for (uint32_t i = 0; i < d.memberCount; ++i) {
    EXPECT_TRUE(listed.count(NameOf(d.members[i]))) << "no row for member " << i;
  }
  for (const Row& row : rows) {
    // Adds the member's name to each failure message in this round, since the checks below are
    // shared by all rows and would not say which one failed.
    SCOPED_TRACE(Narrow(row.name));
    // The mask is 1 + 4 = 5. It lets through kGet (1), kGetPut (3) and kMethod (4), and would skip
    // a row that had kPut (2) alone.
    if (row.access & (kGet | kMethod)) {
      // Created anew for each row, so a result left by the member before cannot be taken for this
      // one's when the empty value is checked.
      OwnedScriptValue result;
      // Equality is enough to tell the two kinds apart, because kMethod is never combined with
      // another bit. Whatever else arrives here is a get.
      const uint32_t flags = row.access == kMethod ? kSprInvokeMethod : kSprInvokeGet;
      EXPECT_EQ(Call(doc.get(), row.name, flags, row.args, &result), row.getError);
      // The run time prepares the empty value.
      if (row.doesNothing && row.getError == 0) EXPECT_TRUE(result.IsMissing());
    }
    // The put follows the get of the same row, so the getter is called before this row stores its
    // value.
    if (row.access & kPut) {
      // A copy, because the rows are constant and the value has to be appended for this call only.
      std::vector<Value> args = row.args;
      // The value goes last, behind any index. For BackPageName the list {1} becomes {1, u"背景"},
      // and for a property without an index the value is the only argument.
      args.push_back(row.value);
      // Call needs somewhere to put a result even for a put; the test does not look at it.
      OwnedScriptValue none;
      EXPECT_EQ(Call(doc.get(), row.name, kSprInvokePut, args, &none), row.putError);
    }
  }
}

// The run time checks counts and ranges from the tables before a handler
// runs.
TEST_F(DravDocMemberTableTest, CountsAndRangesAreCheckedFromTheTables) {
  // Unlike a row of the member table, a case names its invoke flags directly, so it can ask for a
  // kind of access the member does not offer.
  struct Case {
    const char16_t* name;
    uint32_t flags;
    std::vector<Value> args;
    int32_t error;
  };
  // Many refused values sit next to accepted ones: xbwHtmlPageEnd takes 99 in the member table and
  // refuses 100 here, AGifStartPage takes 1 and refuses 0, ChangePageNumber takes 99 and refuses
  // 100. SelectHandleSize is refused although its handler does nothing, so the range is checked
  // apart from the handler. The last three cases are a fourth argument left out of MovePlane, a
  // fifth left out of PartRedraw, and a put to a property that can only be read.
  const std::vector<Case> cases = {
      {u"SelectContinueKey", kSprInvokePut, {S(5)}, SprErrIllegalCall},
      {u"Split", kSprInvokePut, {S(3)}, SprErrIllegalCall},
      {u"CursorShape", kSprInvokePut, {S(2)}, SprErrIllegalCall},
      {u"SplitHorizontal", kSprInvokePut, {S(9)}, SprErrIllegalCall},
      {u"SelectHandleSize", kSprInvokePut, {D(100.5)}, SprErrIllegalCall},
      {u"xbwHtmlPageEnd", kSprInvokePut, {L(100)}, SprErrIllegalCall},
      {u"AGifStartPage", kSprInvokePut, {S(0)}, SprErrIllegalCall},
      {u"MovePlane", kSprInvokeMethod, {S(3), S(1), S(1), S(1)}, SprErrIllegalCall},
      {u"ChangePageNumber", kSprInvokeMethod, {S(100), S(0)}, SprErrIllegalCall},
      {u"RoundUserUnitValue", kSprInvokeMethod, {D(1), L(4)}, SprErrIllegalCall},
      {u"MovePlane", kSprInvokeMethod, {S(1), S(1), S(1)}, SprErrArgumentNotOptional},
      {u"PartRedraw", kSprInvokeMethod, {S(1), D(0), D(0), D(0)}, SprErrArgumentNotOptional},
      {u"NormalPageNumber", kSprInvokePut, {S(3)}, SprErrReadOnlyProperty},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(Narrow(k.name));
    OwnedScriptValue result;
    // Only the error number is compared, so the case does not show what the result holds after a
    // refusal.
    EXPECT_EQ(Call(doc.get(), k.name, k.flags, k.args, &result), k.error);
  }
}

// The defaults the tables supply reach the handlers.
TEST_F(DravDocMemberTableTest, DefaultsReachTheHandlers) {
  // The first call passes the number alone and the second adds a mode, which shows both that the
  // default is filled in and that a given argument takes its place.
  OwnedScriptValue rounded;
  // Mode 0 (half away from zero) to the document's decimals by default.
  ASSERT_EQ(Call(doc.get(), u"RoundUserUnitValue", kSprInvokeMethod, {D(1.23456)}, &rounded), 0);
  // The direct call spells out both defaults: 0 for the mode and -1 for the document's own
  // decimals. Equal results mean the member call reached the handler with the same effect,
  // whatever number of decimals the document has.
  EXPECT_DOUBLE_EQ(rounded.ToReal(), doc->RoundUserUnitValue(1.23456, 0, -1));
  OwnedScriptValue kept;
  // Mode 3 gives 1.23456 back unrounded. It is also the highest mode the suite sees accepted, as 4
  // is refused by the range check. The decimals are still left to their default.
  ASSERT_EQ(Call(doc.get(), u"RoundUserUnitValue", kSprInvokeMethod, {D(1.23456), L(3)}, &kept), 0);
  EXPECT_DOUBLE_EQ(kept.ToReal(), 1.23456);
}

}  // namespace
}  // namespace membercalls
