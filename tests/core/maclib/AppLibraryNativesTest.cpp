// The application library object and its declare-function natives: a
// macro names a function of its own for a callback slot, and the core then
// calls that function back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../core/app/CallbackSlots.h"
#include "../../../core/app/CoreIds.h"
#include "BWAppLib.h"
#include "CoreAppTestSupport.h"
#include "FakeScriptObject.h"
#include "bwpre/Errors.h"
#include "shared/ByNameCalls.h"

namespace {

using shared::ScriptArg;

class AppLibraryNatives : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    core::ResetCallbacks();
    library_ = static_cast<CBWAppLib*>(RUNTIME_CLASS(CBWAppLib)->CreateObject());
    ASSERT_NE(library_, nullptr);
    SprRegisterLibrary(&library_->m_xScript);
  }
  void TearDown() override {
    SprRevokeLibrary(&library_->m_xScript);
    library_->ExternalRelease();
    core::ResetCallbacks();
    SprClearErrorState();
    CoreTest::TearDown();
  }

  // Runs a native by name as a macro does; false when it raised an error.
  static bool Run(const char16_t* name, std::vector<ScriptArg> args) {
    std::vector<const ScriptArg*> list;
    for (const ScriptArg& arg : args) list.push_back(&arg);
    try {
      shared::RunNamedFunctionUnguarded(name, nullptr, static_cast<uint32_t>(list.size()),
                                        list.data());
    } catch (const CSprException&) {
      SprClearErrorState();
      return false;
    }
    return true;
  }
  static std::u16string SlotName(int16_t slot) {
    const core::CallbackSlot* held = core::GetCallback(slot);
    return held && held->name ? std::u16string(held->name.get()) : u"(empty)";
  }

  CBWAppLib* library_ = nullptr;
};

// Each native puts the name it is given into its own slot and leaves the
// others as they were.
TEST_F(AppLibraryNatives, EachNativeNamesTheFunctionOfItsSlot) {
  struct Case {
    const char16_t* native;
    int16_t slot;
  } cases[] = {
      {u"APLIB_REGDECLAREFUNCTION_QUERYSYSTEMREGDATA", 0},
      {u"APLIB_REGDECLAREFUNCTION_QUERYSYSTEMREGDATAARRAY", 0},
      {u"APLIB_REGDECLAREFUNCTION_QUERYDIALOGREGDATA", 1},
      {u"APLIB_REGDECLAREFUNCTION_QUERYDIALOGREGDATAARRAY", 1},
      {u"APLIB_DLGDECLAREFUNCTION_CONVERTDIALOGNAME", 2},
      {u"APLIB_DLGDECLAREFUNCTION_CONVERTPROJECTNAME", 3},
      {u"APLIB_SLDECLAREFUNCTION_CLICKGADGET", 4},
      {u"APLIB_HLPDECLAREFUNCTION_CONVERTFILEIDTOFILENAME", 5},
      {u"APLIB_TBXDECLAREFUNCTION_CHANGEJPRMFONTNAME_CMB", 6},
      {u"APLIB_DLGDECLAREFUNCTION_GETFONTSIZELIST", 7},
      {u"APLIB_TBXDECLAREFUNCTION_DISPLAYINFOMATION", 8},
      {u"APLIB_MNUDECLAREFUNCTION_EXECUTEMENUCOMMAND", 9},
      {u"APLIB_COMDECLAREFUNCTION_GETINITIALKEYASSIGN", 10},
      {u"APLIB_COMDECLAREFUNCTION_GETINITIALKEYMODE", 11},
      {u"APLIB_COMDECLAREFUNCTION_EXECUTEMACRO", 12},
      {u"APLIB_REGDECLAREFUNCTION_QUERYSYSTEMREGDATAVALUE", 13},
      {u"APLIB_HLINKDECLAREFUNCTION_JUMPFROMHISTORY", 14},
      {u"APLIB_TBXDECLAREFUNCTION_FULLSCREENTOOLBOXUSE", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.native, c.native + std::char_traits<char16_t>::length(c.native)));
    core::ResetCallbacks();
    core::InitCallbackSlots();
    const std::u16string mine = u"Mine" + std::u16string(1, static_cast<char16_t>(u'A' + c.slot));
    ASSERT_TRUE(Run(c.native, {ScriptArg::InitWideString(mine.c_str())}));
    for (int16_t slot = 0; slot < core::kCallbackSlotCount; ++slot) {
      const char16_t* fallback = core::DefaultCallbackName(slot);
      const std::u16string expected = slot == c.slot ? mine : fallback ? fallback : u"(empty)";
      EXPECT_EQ(SlotName(slot), expected) << "slot " << slot;
    }
  }
  // The natives' names are found case-blind, as the run time finds names.
  EXPECT_TRUE(Run(u"aplib_comdeclarefunction_executemacro", {ScriptArg::InitWideString(u"x")}));
  EXPECT_EQ(SlotName(12), u"x");
}

// The declared function is the one the core calls back, with the slot's
// arguments.
TEST_F(AppLibraryNatives, TheDeclaredFunctionIsCalledBack) {
  coretest::FakeScriptObject macros;
  std::vector<int32_t> numbers;
  std::vector<std::u16string> texts;
  macros.On(u"MyExecuteMacro", [&](const std::vector<const SprValue*>& args, SprValue* result) {
    numbers.push_back(SprToInteger(args.at(0)));
    texts.push_back(coretest::TextOf(*args.at(1)));
    static_cast<shared::ScriptValue*>(result)->SetLong(77);
  });
  SprRegisterLibrary(&macros);
  core::InitCallbackSlots();
  ASSERT_TRUE(Run(u"APLIB_COMDECLAREFUNCTION_EXECUTEMACRO",
                  {ScriptArg::InitWideString(u"MyExecuteMacro")}));
  shared::ScriptValue result;
  core::InvokeCallbackSlot(12, &result, 5, u"Sub Main");
  EXPECT_EQ(numbers, std::vector<int32_t>{5});
  EXPECT_EQ(texts, std::vector<std::u16string>{u"Sub Main"});
  EXPECT_EQ(result.ToLong(), 77);
  result.Clear();
  SprRevokeLibrary(&macros);
}

// The name is required: a call without it raises the run time's error and
// changes no slot.
TEST_F(AppLibraryNatives, WithoutANameTheSlotKeepsItsFunction) {
  core::InitCallbackSlots();
  EXPECT_FALSE(Run(u"APLIB_SLDECLAREFUNCTION_CLICKGADGET", {}));
  EXPECT_EQ(SlotName(4), u"DRAV_CB_OnClickGadget");
}

// The object answers the library's interface, IDispatch and the run
// time's IScriptObject with its one interface part.
TEST_F(AppLibraryNatives, TheObjectAnswersItsThreeInterfaces) {
  IUnknown* unknown = library_->GetInterface(&IID_IUnknown);
  ASSERT_NE(unknown, nullptr);
  for (const IID* iid : {&IID_BWAppLibrary, &IID_IDispatch, &IID_IScriptObject}) {
    void* part = nullptr;
    ASSERT_EQ(unknown->QueryInterface(*iid, &part), S_OK);
    EXPECT_EQ(part, &library_->m_xScript);
    static_cast<IUnknown*>(part)->Release();
  }
}

}  // namespace
