// The old-macro library as a macro of the older dialect meets it: its
// names and their argument limits, a call run in the first outside library
// that knows the name, an unknown name answering Empty; and the old-macro
// settings interface DRAV_OLDMACIF.
#include <gtest/gtest.h>

#include "AppLibraryState.h"
#include "ApplicationSettings.h"
#include "MacroHostingTestSupport.h"
#include "OldMacroLibrary.h"
#include "RecordStoreSupport.h"
#include "SystemMacroStore.h"
#include "bwpre/Record.h"
#include "shared/ByteOrder.h"

namespace oldmacrotest {

using core::CDravLibraryObject;
using shared::ScriptArg;

class OldMacroLibrary : public macrotest::MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    UseClassRegistry();
    ASSERT_EQ(Run(u"DRAV_GETDRAVLIBRARY", {}, &libraryValue), 0);
    library = libraryValue.GetObject();
    ASSERT_NE(library, nullptr);
    recorder.Clear();
  }
  void TearDown() override {
    if (library) library->Release();
    libraryValue.Clear();
    libraryValue.SetEmpty();
    core::ReleaseApplicationRecords();
    MacroHostingTest::TearDown();
  }
  // Calls an old name with count long arguments; the run-time error code,
  // 0 when none.
  int32_t CallOld(const char16_t* name, int count, shared::OwnedScriptValue* result) {
    std::vector<ScriptArg> args(static_cast<size_t>(count), ScriptArg::InitLong(1));
    std::vector<const ScriptArg*> list;
    for (const ScriptArg& arg : args) list.push_back(&arg);
    try {
      shared::CallMethodByName(library, name, result, static_cast<uint32_t>(list.size()),
                               list.data());
    } catch (const CSprException& e) {
      SprClearErrorState();
      return e.Number();
    }
    return 0;
  }
  // DRAV_OLDMACIF(code, value) on a variable holding value.
  int32_t Settings(int32_t code, shared::ScriptValue& variable) {
    return Run(u"DRAV_OLDMACIF", {ScriptArg::InitLong(code), ScriptArg::InitByRef(&variable)});
  }

  shared::OwnedScriptValue libraryValue;
  IScriptObject* library = nullptr;
};

// The names and their largest argument counts as the older dialect lists
// them: one more argument is refused by the argument check.
TEST_F(OldMacroLibrary, TheOldNamesTakeUpToTheirListedArguments) {
  EXPECT_EQ(core::OldMacroLibraryDescriptor().memberCount, 144u);
  struct Case {
    const char16_t* name;
    int most;
  };
  const Case cases[] = {
      {u"ACTIVESCREEN", 1}, {u"COORDINATELENGTHUNIT", 8}, {u"DOCUMENTOPTION", 9}, {u"GETPAGE", 0},
      {u"SAVEPAGE", 8},     {u"SLIDEBACKGRADATION", 8},   {u"WARNINGMODE", 1},    {u"PAGE", 1},
      {u"QUIT", 0},         {u"INSERTDOCUMENTPAGE", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.name).size() * 100 + c.most);
    shared::OwnedScriptValue result;
    EXPECT_EQ(CallOld(c.name, c.most, &result), 0);
    shared::OwnedScriptValue refused;
    EXPECT_EQ(CallOld(c.name, c.most + 1, &refused), SprErrWrongArgumentCount);
  }
  EXPECT_EQ(library->GetMemberId(u"NOSUCHOLDNAME"), kSprUnknownMember);
}

// PAGE is known to both outside libraries and runs only in "DravMac";
// QUIT only the old-style library knows; GETPAGE neither: Empty.
TEST_F(OldMacroLibrary, ACallRunsInTheFirstLibraryThatKnowsTheName) {
  recorder.AnswerLong(outside::kDravMacroProgId, u"PAGE", 42);
  shared::OwnedScriptValue page;
  ASSERT_EQ(CallOld(u"page", 1, &page), 0);
  EXPECT_EQ(page.ToLong(), 42);
  shared::OwnedScriptValue quit;
  ASSERT_EQ(CallOld(u"QUIT", 0, &quit), 0);
  shared::OwnedScriptValue unknown;
  ASSERT_EQ(CallOld(u"GETPAGE", 0, &unknown), 0);
  EXPECT_EQ(SprTypeOf(unknown.tag), static_cast<uint32_t>(kSprTypeEmpty));
  EXPECT_EQ(recorder.Log(), u"BW.DravMacro.3.PAGE(1)\nBw.PrOldStyleFunction.1.QUIT()\n");
}

// The library object made through its run-time class is the process's
// library object: DRAV_GETDRAVLIBRARY answers it, with its outside
// libraries taken on that first request; a second one made so stays
// apart and goes with its last reference.
TEST_F(OldMacroLibrary, AnObjectMadeByItsClassBecomesTheLibraryObject) {
  core::DestroyDravLibrary();
  ASSERT_EQ(core::DravLibrary(), nullptr);
  auto* made =
      static_cast<core::CDravLibraryObject*>(RUNTIME_CLASS(CDravLibraryObject)->CreateObject());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(core::DravLibrary(), made);
  auto* second =
      static_cast<core::CDravLibraryObject*>(RUNTIME_CLASS(CDravLibraryObject)->CreateObject());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(core::DravLibrary(), made);
  second->ExternalRelease();

  shared::OwnedScriptValue value;
  ASSERT_EQ(Run(u"DRAV_GETDRAVLIBRARY", {}, &value), 0);
  IScriptObject* answered = value.GetObject();
  EXPECT_EQ(answered, &made->m_xScript);
  recorder.AnswerLong(outside::kDravMacroProgId, u"PAGE", 7);
  shared::OwnedScriptValue page;
  const ScriptArg one = ScriptArg::InitLong(1);
  const ScriptArg* args[] = {&one};
  shared::CallMethodByName(answered, u"PAGE", &page, 1, args);
  EXPECT_EQ(page.ToLong(), 7);
  answered->Release();
  made->ExternalRelease();
  core::DestroyDravLibrary();
  EXPECT_EQ(core::DravLibrary(), nullptr);
}

// Codes the interface does not list leave the caller's value as it was.
TEST_F(OldMacroLibrary, UnlistedSettingCodesLeaveTheValue) {
  for (int32_t code : {6, 30, 31, 35, 36, 46}) {
    SCOPED_TRACE(code);
    shared::OwnedScriptValue variable;
    variable.SetLong(1234);
    EXPECT_EQ(Settings(code, variable), 0);
    EXPECT_EQ(SprTypeOf(variable.tag), static_cast<uint32_t>(kSprTypeLong));
    EXPECT_EQ(variable.ToLong(), 1234);
  }
}

// The value is a required argument: a call with the code alone is refused
// before anything is written.
TEST_F(OldMacroLibrary, ACallWithoutTheValueIsRefused) {
  EXPECT_EQ(static_cast<uint32_t>(Run(u"DRAV_OLDMACIF", {ScriptArg::InitLong(4)})),
            kSprRuntimeErrorFacility | SprErrArgumentNotOptional);
}

// 77 sets record 5020's real and saves it at once; 19 reads it back.
TEST_F(OldMacroLibrary, TheFreeLineWidthIsSetSavedAndRead) {
  shared::OwnedScriptValue width;
  width.SetDouble(2.5);
  ASSERT_EQ(Settings(77, width), 0);
  EXPECT_TRUE(coretest::StoredBytes(5020, 1));
  core::ReleaseApplicationRecords();
  shared::OwnedScriptValue read;
  ASSERT_EQ(Settings(19, read), 0);
  EXPECT_EQ(SprTypeOf(read.tag), static_cast<uint32_t>(kSprTypeDouble));
  EXPECT_DOUBLE_EQ(read.ToReal(), 2.5);
}

// Code 3 writes words 11 and 12 of record 5018 from members 1 and 2,
// saves the record and hands it to the component with code 11; code 4
// reads them back.
TEST_F(OldMacroLibrary, Code3WritesWords11And12AndHandsTheRecordOver) {
  shared::OwnedScriptValue pair;
  pair.InitRecord();
  for (int32_t i : {1, 2}) {
    const ScriptArg key = ScriptArg::InitLong(i);
    const ScriptArg* keys[] = {&key};
    shared::TrySetRecordMember(&pair, ScriptArg::InitLong(70 + i), 1, keys);
  }
  ASSERT_EQ(Settings(3, pair), 0);
  ASSERT_FALSE(access.sets.empty());
  EXPECT_EQ(access.sets.back().code, 11);
  const std::vector<uint8_t>& block = access.sets.back().bytes;
  ASSERT_EQ(block.size(), 48u);
  EXPECT_EQ(shared::ReadI32LE(&block[40]), 71);
  EXPECT_EQ(shared::ReadI32LE(&block[44]), 72);
  EXPECT_EQ(shared::ReadI32LE(&block[0]), 4);  // word 1 keeps its default
  EXPECT_EQ(coretest::StoredLong(5018, 11), 71);
  EXPECT_EQ(coretest::StoredLong(5018, 12), 72);

  shared::OwnedScriptValue read;
  ASSERT_EQ(Settings(4, read), 0);
  shared::OwnedScriptValue second;
  const ScriptArg key = ScriptArg::InitLong(2);
  const ScriptArg* keys[] = {&key};
  ASSERT_EQ(shared::TryGetRecordMember(read, &second, 1, keys), 0);
  EXPECT_EQ(second.ToLong(), 72);
}

// A value kept as 16 bits that does not fit raises the overflow error.
TEST_F(OldMacroLibrary, ASixteenBitValueOutOfRangeRaisesTheOverflowError) {
  shared::OwnedScriptValue kept;
  kept.SetLong(300);
  ASSERT_EQ(Settings(29, kept), 0);
  EXPECT_EQ(core::OldMacroKeptValue(29), 300);
  kept.SetLong(70000);
  EXPECT_EQ(static_cast<uint32_t>(Settings(45, kept)), kSprRuntimeErrorFacility | SprErrOverflow);
}

// The command layer's codes: 51 sets the backup options that are given
// and 50 reads all five back; 76 sets the measure-line input code and 75
// reads it.
TEST_F(OldMacroLibrary, TheBackupOptionsAndTheMeasureLineInputCodeGoBothWays) {
  core::AutoBackupSettings before{};
  core::GetAutoBackupSettings(before);
  shared::OwnedScriptValue options;
  options.InitRecord();
  for (const auto& [index, given] : {std::pair{1, 1}, std::pair{4, 15}}) {
    const ScriptArg key = ScriptArg::InitLong(index);
    const ScriptArg* keys[] = {&key};
    shared::TrySetRecordMember(&options, ScriptArg::InitLong(given), 1, keys);
  }
  ASSERT_EQ(Settings(51, options), 0);
  shared::OwnedScriptValue read;
  ASSERT_EQ(Settings(50, read), 0);
  const int32_t expected[] = {1, before[1], before[2], 15, before[4]};
  for (int32_t i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    shared::OwnedScriptValue member;
    const ScriptArg key = ScriptArg::InitLong(i);
    const ScriptArg* keys[] = {&key};
    ASSERT_EQ(shared::TryGetRecordMember(read, &member, 1, keys), 0);
    EXPECT_EQ(member.ToLong(), expected[i - 1]);
  }
  shared::OwnedScriptValue code;
  code.SetLong(263);
  ASSERT_EQ(Settings(76, code), 0);
  shared::OwnedScriptValue current;
  ASSERT_EQ(Settings(75, current), 0);
  EXPECT_EQ(current.ToLong(), 263);
}

// Member i of an associative array value into member (left empty when
// missing).
void MemberOf(const shared::ScriptValue& array, int32_t i, shared::OwnedScriptValue& member) {
  const ScriptArg key = ScriptArg::InitLong(i);
  const ScriptArg* keys[] = {&key};
  shared::TryGetRecordMember(array, &member, 1, keys);
}

// The four texts of the system-macro file record by their codes: each set
// changes only its own field, and each get answers it.
TEST_F(OldMacroLibrary, TheMacroFileAssignmentsGoByTheirOwnCodes) {
  struct Case {
    int32_t get;
    int32_t set;
    const char16_t* text;
  };
  const Case cases[] = {{11, 12, u"C:\\m\\system.mcr"},
                        {13, 14, u"C:\\m\\menu.mcr"},
                        {41, 42, u"C:\\m\\key.mcr"},
                        {43, 44, u"C:\\m\\toolbox.mcr"}};
  for (const Case& c : cases) {
    shared::OwnedScriptValue text;
    text.InitFromScriptString(shared::CScriptString(c.text));
    ASSERT_EQ(Settings(c.set, text), 0);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.get);
    shared::OwnedScriptValue read;
    read.SetLong(0);
    ASSERT_EQ(Settings(c.get, read), 0);
    EXPECT_EQ(macrotest::TextOf(read), c.text);
  }
  EXPECT_EQ(core::GetMacroAssignments().key.View(), u"C:\\m\\key.mcr");
}

// 21 saves the data array of macro dialog 76 and 20 reads it back.
TEST_F(OldMacroLibrary, TheMacroDialogDataIsSavedAndRead) {
  shared::OwnedScriptValue data;
  data.InitRecord();
  const ScriptArg key = ScriptArg::InitLong(1);
  const ScriptArg* keys[] = {&key};
  shared::TrySetRecordMember(&data, ScriptArg::InitLong(4711), 1, keys);
  ASSERT_EQ(Settings(21, data), 0);
  shared::OwnedScriptValue read;
  ASSERT_EQ(Settings(20, read), 0);
  shared::OwnedScriptValue first;
  MemberOf(read, 1, first);
  EXPECT_EQ(first.ToLong(), 4711);
}

// 15 asks the component for its page-setup block (code 10) and keeps the
// caller's value.
TEST_F(OldMacroLibrary, Code15AsksTheComponentForThePageSetupBlock) {
  shared::OwnedScriptValue variable;
  variable.SetLong(9);
  ASSERT_EQ(Settings(15, variable), 0);
  ASSERT_EQ(access.gets.size(), 1u);
  EXPECT_EQ(access.gets.front(), 10);
  EXPECT_EQ(variable.ToLong(), 9);
}

// 23 sets the fuzzy-search rules from 22 flags (a missing member keeps its
// rule) and 22 answers their bit mask.
TEST_F(OldMacroLibrary, TheFuzzySearchRulesAreABitPerFlag) {
  const auto setFlags = [this](std::initializer_list<std::pair<int32_t, bool>> given) {
    shared::OwnedScriptValue flags;
    flags.InitRecord();
    for (const auto& [index, on] : given) {
      const ScriptArg key = ScriptArg::InitLong(index);
      const ScriptArg* keys[] = {&key};
      shared::TrySetRecordMember(&flags, ScriptArg::InitBool(on), 1, keys);
    }
    return Settings(23, flags);
  };
  const auto rules = [this] {
    shared::OwnedScriptValue read;
    EXPECT_EQ(Settings(22, read), 0);
    EXPECT_EQ(SprTypeOf(read.tag), static_cast<uint32_t>(kSprTypeLong));
    return read.ToLong();
  };
  ASSERT_EQ(setFlags({{1, true}, {3, true}, {22, true}, {2, false}}), 0);
  EXPECT_EQ(rules(), (1 << 0) | (1 << 2) | (1 << 21));
  ASSERT_EQ(setFlags({{1, false}}), 0);
  EXPECT_EQ(rules(), (1 << 2) | (1 << 21));
}

// 52 applies the function-key display mode to the function-key bar, keeps
// it as record 5018's 7th word and hands the record over with code 11;
// 32 reads it back.
TEST_F(OldMacroLibrary, TheFunctionKeyModeGoesToTheBarAndTheRecord) {
  shared::OwnedScriptValue mode;
  mode.SetLong(2);
  ASSERT_EQ(Settings(52, mode), 0);
  EXPECT_EQ(core::GetFunctionKeyBarSetting(), 2);
  ASSERT_FALSE(access.sets.empty());
  EXPECT_EQ(access.sets.back().code, 11);
  ASSERT_EQ(access.sets.back().bytes.size(), 48u);
  EXPECT_EQ(shared::ReadI32LE(&access.sets.back().bytes[24]), 2);
  shared::OwnedScriptValue read;
  ASSERT_EQ(Settings(32, read), 0);
  EXPECT_EQ(read.ToLong(), 2);
}

// 63 writes the nine values of record 5043 (members 1-3, 8 and 9 16 bits,
// 4-7 32 bits), saves it and tells the component with code 29; 64 reads
// them back in the same widths; a 16-bit member that does not fit raises
// the overflow error.
TEST_F(OldMacroLibrary, TheSecondPaneValuesGoBothWaysInTheirWidths) {
  shared::OwnedScriptValue values;
  values.InitRecord();
  for (int32_t i = 1; i <= 9; ++i) {
    const ScriptArg key = ScriptArg::InitLong(i);
    const ScriptArg* keys[] = {&key};
    shared::TrySetRecordMember(&values, ScriptArg::InitLong(100 * i), 1, keys);
  }
  ASSERT_EQ(Settings(63, values), 0);
  ASSERT_FALSE(access.sets.empty());
  EXPECT_EQ(access.sets.back().code, 29);
  const std::vector<uint8_t>& block = access.sets.back().bytes;
  ASSERT_EQ(block.size(), 48u);
  EXPECT_EQ(shared::ReadI16LE(&block[0]), 100);
  EXPECT_EQ(shared::ReadI16LE(&block[4]), 300);
  EXPECT_EQ(shared::ReadI32LE(&block[8]), 400);
  EXPECT_EQ(shared::ReadI32LE(&block[28]), 900);

  core::ReleaseApplicationRecords();
  shared::OwnedScriptValue read;
  ASSERT_EQ(Settings(64, read), 0);
  for (int32_t i = 1; i <= 9; ++i) {
    SCOPED_TRACE(i);
    shared::OwnedScriptValue member;
    MemberOf(read, i, member);
    const bool shortMember = i <= 3 || i >= 8;
    EXPECT_EQ(SprTypeOf(member.tag),
              static_cast<uint32_t>(shortMember ? kSprTypeShort : kSprTypeLong));
    EXPECT_EQ(member.ToLong(), 100 * i);
  }

  const ScriptArg key = ScriptArg::InitLong(8);
  const ScriptArg* keys[] = {&key};
  shared::TrySetRecordMember(&values, ScriptArg::InitLong(70000), 1, keys);
  EXPECT_EQ(static_cast<uint32_t>(Settings(63, values)), kSprRuntimeErrorFacility | SprErrOverflow);
}

}  // namespace oldmacrotest
