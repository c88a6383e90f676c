// The directory of the core's main library: its names, their order and
// forms, its index and the parameter descriptions the run time reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../../core/chart/ChartFunctions.h"
#include "CoreIds.h"
#include "DocumentFileNatives.h"
#include "MainLibrary.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"
#include "shared/DeziClass.h"

namespace {

using core::EntryForm;

const shared::DeziClassDescriptor& Library() { return core::MainLibraryDescriptor(); }

// Takes an index from 0, whereas MemberNumber counts from 1. The stored count includes the
// terminating zero, so one is taken off the length.
std::u16string NameOf(uint32_t member) {
  const SprNameEntry* entry = Library().members[member].name;
  return std::u16string(entry->Name(), entry->count - 1);
}

// The position in the list equals the index in the member table; MemberNumber relies on this when
// it turns a position into a number.
std::vector<std::u16string> Names() {
  std::vector<std::u16string> names;
  for (uint32_t i = 0; i < Library().memberCount; ++i) names.push_back(NameOf(i));
  return names;
}

// The member number (from 1) of a name.
uint32_t MemberNumber(const std::u16string& name) {
  const std::vector<std::u16string> names = Names();
  return static_cast<uint32_t>(std::find(names.begin(), names.end(), name) - names.begin()) + 1;
}

// The name must exist in the table, since the number found is used as an index without a further
// check. Methods keep their handler record in the get field, and their put field is null.
const SprHandlerRecord& HandlerOf(const std::u16string& name) {
  return *Library().members[MemberNumber(name) - 1].get;
}

// The name's prefix as the library's directory counts them.
std::u16string PrefixOf(const std::u16string& name) {
  // The first match wins, so a longer prefix must stand before the shorter one it begins with.
  // With PMR_ ahead of PMR_GPH_ and PMR_DF_, all 31 names (19 + 9 + 3) would be counted under
  // PMR_.
  static const char16_t* const kPrefixes[] = {
      u"DRAV_CB_", u"DRAV_TBXEVENT_", u"DRAV_",   u"ME_",  u"AMAC_",      u"TW_", u"GPH_", u"GLB_",
      u"GRH_DE_",  u"PMR_GPH_",       u"PMR_DF_", u"PMR_", u"GRAPHCHAR_", u"G_",  u"SUB_", u"DS_",
      u"XBW"};
  for (const char16_t* prefix : kPrefixes) {
    if (name.starts_with(prefix)) return prefix;
  }
  // The empty string serves as the key of the names without a prefix in the count below.
  return u"";
}

TEST(MainLibrary, FourHundredTwentyNineMethodsOfTheMainLibrarysInterface) {
  EXPECT_EQ(*Library().iid, IID_DravMainLibrary);
  EXPECT_EQ(Library().firstId, 1);
  EXPECT_EQ(Library().memberCount, 429u);
  EXPECT_EQ(Library().indexCount, 429u);
  ASSERT_EQ(Library().wellKnownCount, 7u);
  // All seven slots for well-known members hold -1, so none of them points to a member of this
  // library.
  for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(Library().wellKnown[i], -1);
  for (uint32_t i = 0; i < Library().memberCount; ++i) {
    EXPECT_EQ(Library().members[i].kind, kSprMemberMethod);
    EXPECT_EQ(Library().members[i].put, nullptr);
  }
  const std::vector<std::u16string> names = Names();
  // A set drops duplicates, so its size reaches 429 only if no two names are equal.
  EXPECT_EQ(std::set<std::u16string>(names.begin(), names.end()).size(), 429u);
  EXPECT_EQ(names.front(), u"DRAV_CB_EXECUTEFILEHISTORY");
  EXPECT_EQ(names.back(), u"DRAV_SETCFINDINFORMATION");
  // These two fix points inside the table. As ids start at 1, the member number is also the id,
  // and an entry added or removed ahead of them would shift both.
  EXPECT_EQ(MemberNumber(u"DRAV_STDFUNCTION"), 54u);
  EXPECT_EQ(MemberNumber(u"DRAV_DISPLAYMSGBOX"), 58u);
}

TEST(MainLibrary, NamesCountedByPrefixAsTheDirectoryGivesThem) {
  std::map<std::u16string, int> counts;
  // A prefix met for the first time starts at 0 and adds a key, so an unexpected prefix makes the
  // maps differ instead of going unnoticed. The expected counts add up to 429, the size of the
  // whole table.
  for (const std::u16string& name : Names()) ++counts[PrefixOf(name)];
  const std::map<std::u16string, int> expected = {
      {u"DRAV_", 94},
      {u"DRAV_CB_", 20},
      {u"DRAV_TBXEVENT_", 8},
      {u"ME_", 33},
      {u"AMAC_", 4},
      {u"TW_", 56},
      {u"GPH_", 34},
      {u"GLB_", 22},
      {u"GRH_DE_", 15},
      {u"PMR_", 19},
      {u"PMR_GPH_", 9},
      {u"PMR_DF_", 3},
      {u"GRAPHCHAR_", 5},
      {u"G_", 5},
      {u"SUB_", 1},
      {u"DS_", 1},
      {u"XBW", 18},
      // 78 chart commands, ISPROTECTEDFILE, CHECKMAXARGNUM,
      // FILERMANAGEBWDOCUMENT and CLOSEWINDOWSOFDOC.
      {u"", 82},
  };
  EXPECT_EQ(counts, expected);
  // The unprefixed chart commands lie from CHAR2ARRAY to
  // ADDTOOLBOXMACROSGPHARROW.
  int chart = 0;
  // Both ends belong to the range. The loop runs over member numbers, so one is subtracted before
  // the name is looked up.
  for (uint32_t n = MemberNumber(u"CHAR2ARRAY"); n <= MemberNumber(u"ADDTOOLBOXMACROSGPHARROW");
       ++n) {
    if (PrefixOf(NameOf(n - 1)).empty()) ++chart;
  }
  EXPECT_EQ(chart, 78);
}

TEST(MainLibrary, EntryFormsAre342BothAnd82NothingAnd2FrameAnd1ConstantAnd2Empty) {
  const auto forms = core::MainLibraryEntryForms();
  ASSERT_EQ(forms.size(), 429u);
  std::map<EntryForm, std::set<std::u16string>> byForm;
  // The forms lie in the order of the member table, so the same index gives a form and its name.
  for (uint32_t i = 0; i < forms.size(); ++i) byForm[forms[i]].insert(NameOf(i));
  // The five groups cover the table without a gap: 342 + 82 + 2 + 1 + 2 = 429. Adding a member or
  // changing its form therefore means changing one of these figures.
  EXPECT_EQ(byForm[EntryForm::PassBoth].size(), 342u);
  EXPECT_EQ(byForm[EntryForm::PassNothing].size(), 82u);
  EXPECT_EQ(byForm[EntryForm::PassFrame],
            (std::set<std::u16string>{u"DRAV_ONDROPFILES", u"DRAV_FONTNAMECHANGE"}));
  EXPECT_EQ(byForm[EntryForm::PassConstant], (std::set<std::u16string>{u"GRAPHEDIT"}));
  EXPECT_EQ(byForm[EntryForm::Empty],
            (std::set<std::u16string>{u"DRAV_TBXEVENT_TOOLBARS_DELEGATE", u"G_DELEGATE"}));
  // Nothing is passed to the 73 entries from GRAPHUNDO to GRAPHCHAR_AOMUKE
  // but three, and to nine natives of the core's frame.
  int inRange = 0;
  for (uint32_t n = MemberNumber(u"GRAPHUNDO"); n <= MemberNumber(u"GRAPHCHAR_AOMUKE"); ++n) {
    const std::u16string name = NameOf(n - 1);
    const bool excepted =
        name == u"GPH_SETARROWINFO" || name == u"GRAPHCLEAR" || name == u"GRAPHEDIT";
    // Comparing two truth values checks both directions: an ordinary name in the range must pass
    // nothing, and each of the three exceptions must have some other form.
    EXPECT_EQ(forms[n - 1] == EntryForm::PassNothing, !excepted)
        << std::string(name.begin(), name.end());
    if (!excepted) ++inRange;
  }
  // The range spans 76 names, of which three are excepted. Together with the nine names below, the
  // 73 make up the 82 entries that pass nothing.
  EXPECT_EQ(inRange, 73);
  for (const char16_t* name :
       {u"DRAV_STARTPROHIBITAUTOBACKUP", u"DRAV_ENDPROHIBITAUTOBACKUP", u"DRAV_HIDECOMHISTORY",
        u"DRAV_CLEARREPEATCID", u"DRAV_ONEXECUTED", u"DRAV_CREATESERVERMENU",
        u"DRAV_CREATESERVERTOOLBARS", u"DRAV_DESTROYSERVERTOOLBARS", u"DRAV_REALIZETIMEREND"}) {
    EXPECT_TRUE(byForm[EntryForm::PassNothing].count(name));
  }
}

TEST(MainLibrary, TheIndexIsAscendingBySignedHashAndFindsEveryName) {
  for (uint32_t i = 1; i < Library().indexCount; ++i) {
    // The order is that of signed numbers, so a hash of 0x80000000 or more counts as negative and
    // comes before the small ones. The strict comparison also rules out two names with the same
    // hash.
    EXPECT_LT(static_cast<int32_t>(Library().index[i - 1].name->hash),
              static_cast<int32_t>(Library().index[i].name->hash));
  }
  for (uint32_t i = 0; i < Library().memberCount; ++i) {
    const std::u16string name = NameOf(i);
    // The stored hash must agree with what the run time's hash function makes of the name, because
    // the index is sorted by it.
    EXPECT_EQ(Library().members[i].name->hash, shared::HashMemberName(name));
    // The id found is the index plus one, as the first id is 1.
    EXPECT_EQ(SprFindMemberId(&Library(), name.c_str()), static_cast<int32_t>(i + 1));
  }
  // Names are found without regard to case.
  EXPECT_EQ(SprFindMemberId(&Library(), u"drav_displaymsgbox"), 58);
}

TEST(MainLibrary, ParameterDescriptionsOfTheDirectorysExamples) {
  const SprParamDescriptor* box = HandlerOf(u"DRAV_DISPLAYMSGBOX").parameters;
  EXPECT_EQ(box->required, 1);
  EXPECT_EQ(*HandlerOf(u"DRAV_DISPLAYMSGBOX").minimum, 1u);
  // The list of elements ends with a null pointer. Two elements with one required make the second
  // parameter optional, and it is this one that carries a default value.
  ASSERT_NE(box->elements[0], nullptr);
  ASSERT_NE(box->elements[1], nullptr);
  EXPECT_EQ(box->elements[2], nullptr);
  EXPECT_EQ(box->elements[0]->word, 0x00000511u);
  EXPECT_EQ(box->elements[1]->word, 0x00010531u);
  // The default is held behind an untyped pointer, so the reader must know its type; here it is
  // read as a 32-bit number.
  EXPECT_EQ(*static_cast<const uint32_t*>(box->elements[1]->defaultValue), 1u);

  const SprParamElement* option =
      HandlerOf(u"DRAV_INITIALIZEEXECUTEOPTION").parameters->elements[0];
  EXPECT_EQ(option->word, 0x00000533u);
  EXPECT_EQ(*static_cast<const uint32_t*>(option->defaultValue), 1u);
  // The range is held untyped as well. It allows 0 to 1, and the default of 1 lies within it.
  const auto* range = static_cast<const SprRange*>(option->range);
  EXPECT_EQ(range->kind, 15u);
  EXPECT_EQ(range->lowest, 0);
  EXPECT_EQ(range->highest, 1);

  const SprHandlerRecord& dialog = HandlerOf(u"DRAV_OPENDIALOG");
  // The record gives no length for its signature, so the 14 bytes are counted out here: one for
  // the result, twelve for the parameters and the closing 0.
  const std::vector<uint8_t> signature(dialog.signature, dialog.signature + 14);
  EXPECT_EQ(signature, (std::vector<uint8_t>{0x05, 0x05, 0x19, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02,
                                             0x02, 0x02, 0x02, 0x05, 0x00}));
  // Two of the twelve parameters are required, which leaves ten that a caller may omit.
  EXPECT_EQ(dialog.parameters->required, 2);
  EXPECT_EQ(dialog.parameters->count, 12);
  // One forwarder serves the two names of the message box.
  EXPECT_EQ(&HandlerOf(u"PMR_WARNINGMSGBOX"), &HandlerOf(u"PMR_ERRORMSGBOX"));
}

// The six chart names each hand their frame and result to the chart
// command library's function of that name, declared with the types of the
// library's name table: result first, then one code per parameter.
TEST(MainLibrary, TheChartNamesForwardToTheChartLibraryWithTheirDeclaredTypes) {
  const struct {
    const char16_t* name;
    SprHandler handler;
    std::vector<uint8_t> signature;
    uint32_t required;
  } cases[] = {
      {u"PMR_GETFONTSIZELIST", &shared::DeziThunk<&core::PmrGetFontSizeList>, {0, 19, 19, 19, 0}, 3},
      {u"PMR_DF_GETSMPTYPE", &shared::DeziThunk<&core::PmrDfGetSmpType>, {5, 0}, 0},
      {u"PMR_DF_GETSMP", &shared::DeziThunk<&core::PmrDfGetSmp>, {0, 5, 25, 25, 25, 0}, 4},
      {u"PMR_DF_SETSMP", &shared::DeziThunk<&core::PmrDfSetSmp>, {0, 5, 14, 14, 14, 0}, 1},
      {u"PMR_GETNUMBERFORMATDIALOGDATA", &shared::DeziThunk<&core::PmrGetNumberFormatDialogData>,
       {19, 16, 0}, 1},
      {u"PMR_SETNUMBERFORMATDIALOGDATA", &shared::DeziThunk<&core::PmrSetNumberFormatDialogData>,
       {0, 16, 19, 0}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    const SprHandlerRecord& record = HandlerOf(c.name);
    EXPECT_EQ(record.handler, c.handler);
    // The expected list includes the closing 0, so its size covers the terminator too. A signature
    // with an additional parameter would have a code in that place and fail.
    const std::vector<uint8_t> signature(record.signature, record.signature + c.signature.size());
    EXPECT_EQ(signature, c.signature);
    // The minimum may be smaller than the number of parameters: PMR_DF_SETSMP declares four and
    // requires one, while PMR_DF_GETSMP requires all four.
    EXPECT_EQ(*record.minimum, c.required);
  }
}

// The document file functions: every parameter any value (25) and
// required, the result a long (5); XBWCLOSE answers nothing, XBWADD the
// document object, and CLOSEWINDOWSOFDOC takes a required long and an
// optional object.
TEST(MainLibrary, TheDocumentFileFunctionsAreDeclaredWithTheirTypes) {
  // A parameter count is enough for each row, as the parameters share one type code and the
  // signature can be built from it.
  const struct {
    const char16_t* name;
    SprHandler handler;
    size_t parameters;
    uint8_t result;
  } cases[] = {
      {u"XBWOPEN", &shared::DeziThunk<&core::XbwOpen>, 8, 5},
      {u"XBWLOAD", &shared::DeziThunk<&core::XbwLoad>, 8, 5},
      {u"XBWLOADCOPY", &shared::DeziThunk<&core::XbwLoadCopy>, 5, 5},
      {u"XBWLOADFORMAT", &shared::DeziThunk<&core::XbwLoadFormat>, 6, 5},
      {u"XBWINSERTDOCUMENTOVERLAP", &shared::DeziThunk<&core::XbwInsertDocumentOverlap>, 10, 5},
      {u"XBWINSERTDOCUMENTPAGE", &shared::DeziThunk<&core::XbwInsertDocumentPage>, 8, 5},
      {u"XBWINSERTREFERFIG", &shared::DeziThunk<&core::XbwInsertReferFig>, 3, 5},
      {u"XBWINSERTDOCUMENTTEXT", &shared::DeziThunk<&core::XbwInsertDocumentText>, 3, 5},
      {u"XBWSAVE", &shared::DeziThunk<&core::XbwSave>, 1, 5},
      {u"XBWSAVEAS", &shared::DeziThunk<&core::XbwSaveAs>, 8, 5},
      {u"XBWSAVECOPYAS", &shared::DeziThunk<&core::XbwSaveCopyAs>, 8, 5},
      {u"XBWSAVEBACKUP", &shared::DeziThunk<&core::XbwSaveBackUp>, 1, 5},
      {u"XBWSAVEAREA", &shared::DeziThunk<&core::XbwSaveArea>, 8, 5},
      {u"XBWSAVEPAGE", &shared::DeziThunk<&core::XbwSavePage>, 10, 5},
      {u"XBWSAVETEXT", &shared::DeziThunk<&core::XbwSaveText>, 6, 5},
      {u"XBWSAVEREFERFIG", &shared::DeziThunk<&core::XbwSaveReferFig>, 7, 5},
      {u"XBWCLOSE", &shared::DeziThunk<&core::XbwClose>, 1, 0},
      {u"XBWADD", &shared::DeziThunk<&core::XbwAdd>, 1, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    const SprHandlerRecord& record = HandlerOf(c.name);
    EXPECT_EQ(record.handler, c.handler);
    // Built as result, parameters, terminator. XBWOPEN gives 5, eight times 25, then 0; XBWCLOSE
    // gives 0, 25, 0, where the first 0 means no result and the last one ends the list.
    std::vector<uint8_t> expected{c.result};
    expected.insert(expected.end(), c.parameters, 25);
    expected.push_back(0);
    EXPECT_EQ(std::vector<uint8_t>(record.signature, record.signature + expected.size()), expected);
    EXPECT_EQ(*record.minimum, c.parameters);
  }
  const SprHandlerRecord& close = HandlerOf(u"CLOSEWINDOWSOFDOC");
  // Read in order: no result, a long, an object, the end. The minimum of 1 makes the object the
  // optional one.
  EXPECT_EQ(std::vector<uint8_t>(close.signature, close.signature + 4),
            (std::vector<uint8_t>{0, 5, 16, 0}));
  EXPECT_EQ(*close.minimum, 1u);
}

// Until the chart command library is built, each of its functions answers
// that it is not available and leaves its result untouched.
TEST(ChartFunctions, EachAnswersFunctionNotDefinedUntilTheChartLibraryIsBuilt) {
  using Forward = void (*)(shared::ArgFrame*, shared::ScriptValue*);
  for (Forward forward : {&core::PmrGetFontSizeList, &core::PmrDfGetSmpType, &core::PmrDfGetSmp,
                          &core::PmrDfSetSmp, &core::PmrGetNumberFormatDialogData,
                          &core::PmrSetNumberFormatDialogData}) {
    shared::ScriptValue result;
    // A recognisable value is put in beforehand, so that a function that clears or sets its result
    // shows up in the last check.
    result.SetLong(41);
    SprArgFrame frame{SprValueStack.top, 0, 0, 0};
    // The number stays 0 if nothing is thrown, so a function that returns quietly fails the
    // comparison below.
    int32_t number = 0;
    try {
      forward(static_cast<shared::ArgFrame*>(&frame), &result);
    } catch (const CSprException& e) {
      number = e.Number();
    }
    // The raised error also leaves a state behind in the run time. It is cleared on every pass so
    // that the next function starts without it.
    SprClearErrorState();
    EXPECT_EQ(number, SprErrFunctionNotDefined);
    EXPECT_EQ(result.ToLong(), 41);
  }
}

}  // namespace
