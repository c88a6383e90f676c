// The macro visor as the core opens, closes and serves it: through the
// visor stand-in made by ProgID, its callbacks called as the running visor
// calls them.
#include <gtest/gtest.h>

#include "MacroHostingTestSupport.h"
#include "MacroVisor.h"
#include "com/Bstr.h"
#include "com/SimpleUnknown.h"

namespace visortest {

using macrotest::MacroHostingTest;
using shared::ScriptArg;

// A dialog's control that keeps the texts given to its method 15.
class MessageTarget final : public com::SimpleUnknown<IDispatch, IID_IDispatch> {
 public:
  // Zero says that no type information is offered, which agrees with the refusal in GetTypeInfo.
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    // The count is tested before the first argument is read, so a call without arguments never
    // touches the array. A refused call leaves texts as it was.
    if (id != 15 || params->cArgs != 1 || params->rgvarg[0].vt != VT_BSTR) {
      return DISP_E_MEMBERNOTFOUND;
    }
    texts.emplace_back(com::BstrView(params->rgvarg[0].bstrVal));
    return S_OK;
  }
  std::vector<std::u16string> texts;
};

class MacroVisor : public MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    RegisterOutsideObjects();
    module = LoadLibraryW(outside::kMacroHostModule);
    ASSERT_NE(module, nullptr);
    evaluate = reinterpret_cast<outside::VisorEvaluateFn>(
        GetProcAddress(module, outside::kVisorEvaluateEntry));
    message = reinterpret_cast<outside::VisorMessageFn>(
        GetProcAddress(module, outside::kVisorMessageEntry));
    ASSERT_TRUE(evaluate && message);
  }
  // The core lets go of the target before the fixture releases it, so it is not left with a
  // pointer to a deleted object. The module is freed last, which keeps both entry points valid
  // through the base teardown.
  void TearDown() override {
    core::SetVisorMessageTarget(nullptr);
    target->Release();
    MacroHostingTest::TearDown();
    FreeLibrary(module);
  }
  HMODULE module = nullptr;
  outside::VisorEvaluateFn evaluate = nullptr;
  outside::VisorMessageFn message = nullptr;
  // The fixture holds the reference that comes with the new object and gives it back with Release,
  // so the object is not deleted directly.
  MessageTarget* target = new MessageTarget;
};

const std::u16string kVisor = u"BW.OpenMacroVisor.1.";

TEST_F(MacroVisor, TheVisorIsToldTheApplicationAndRunWithTheCallbacksOfItsMode) {
  recorder.AnswerLong(outside::kMacroVisorProgId, u"Run", 1);
  EXPECT_EQ(core::OpenMacroVisor(1), 1);
  // Both modes share these three lines; the argument of SetSecondCallback is what tells them
  // apart.
  const std::u16string opened = kVisor + u"SetApplicationName(\"DRAVIK.Application.11\")\n" +
                                kVisor + u"SetOption(0)\n" + kVisor +
                                u"SetExpressionCallback(set)\n";
  EXPECT_EQ(recorder.Log(), opened + kVisor + u"SetSecondCallback(set)\n" + kVisor + u"Run()\n");
  // The debugger's request opens it in mode 0: no messages to a dialog.
  recorder.Clear();
  ASSERT_EQ(Run(u"DRAV_CB_DEBUGGERCALLBACK", {ScriptArg::InitLong(2)}), 0);
  EXPECT_EQ(recorder.Log(), opened + kVisor + u"SetSecondCallback(none)\n" + kVisor + u"Run()\n");
  // The entry reports by its answer whether the text was delivered: false here, true in the
  // message test below, which opens in mode 1.
  EXPECT_FALSE(message("lost"));
}

TEST_F(MacroVisor, ClosingClosesOnlyAnOpenVisor) {
  core::CloseMacroVisor();
  EXPECT_EQ(recorder.Log(), u"");
  core::OpenMacroVisor(0);
  recorder.Clear();
  core::CloseMacroVisor();
  core::CloseMacroVisor();
  // The first close asks IsOpen and then closes. The second finds the visor closed and stops after
  // the question, so Close appears once.
  EXPECT_EQ(recorder.Log(),
            kVisor + u"IsOpen()\n" + kVisor + u"Close()\n" + kVisor + u"IsOpen()\n");
}

TEST_F(MacroVisor, TheVisorsAndTheEnginesMessagesGoToTheDialogsControl) {
  core::SetVisorMessageTarget(target);
  core::OpenMacroVisor(1);
  // The running visor hands over bytes, two for each of these characters; the target must receive
  // them as UTF-16.
  EXPECT_TRUE(message("\x83\x7d\x83\x4e\x83\x8d"));  // マクロ in code page 932
  ASSERT_EQ(Run(u"DRAV_CB_MACVSCALLBACK", {ScriptArg::InitWideString(u"line 3")}), 0);
  EXPECT_EQ(target->texts, (std::vector<std::u16string>{u"マクロ", u"line 3"}));
}

TEST_F(MacroVisor, ExpressionsAreEvaluatedByTheLibraryAsCountOrListOfAMember) {
  std::vector<coretest::FakeScriptObject*> elements;
  for (const char16_t* name : {u"Total", u"図面"}) {
    coretest::FakeScriptObject& element = Object();
    element.Property(u"Name", coretest::TextValue(name));
    elements.push_back(&element);
  }
  coretest::FakeScriptObject& answer = Object();
  answer.Property(u"Count", coretest::LongValue(7));
  auto enumerator = std::make_shared<frametest::FakeEnumerator>(
      std::vector<IScriptObject*>{elements[0], elements[1]});
  answer.On(u"_NewEnum", [enumerator](const auto&, SprValue* result) {
    enumerator->Reset();
    // The result is tagged as an owned interface, so clearing it releases one reference. This call
    // supplies that reference; the shared pointer in the capture keeps the enumerator itself
    // alive.
    enumerator->AddRef();
    result->tag = kSprOwnedInterfaceTag;
    result->payload.unknown = enumerator.get();
  });
  std::vector<std::u16string> asked;
  onLibrary[u"EvaluateExpression"] = [&](const auto& args, SprValue* result) {
    asked.push_back(macrotest::TextOf(*args.at(0)));
    frametest::AnswerObject(result, &answer);
  };
  core::OpenMacroVisor(0);
  outside::VisorTextList list;
  // With 2 and a member name the list receives that member of each enumerated element, and the
  // answer is their number.
  EXPECT_EQ(evaluate("Documents", 2, "Name", &list), 2);
  EXPECT_EQ(list, (outside::VisorTextList{"Total", "\x90\x7d\x96\xca"}));  // 図面
  // With 0 the answer is the object's Count, set to 7 above so that it cannot be mistaken for the
  // two enumerated elements.
  EXPECT_EQ(evaluate("Windows", 0, "", &list), 7);
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"Documents", u"Windows"}));
  // A failing evaluation answers 0.
  onLibrary[u"EvaluateExpression"] = [](const auto&, SprValue*) {
    // The error raised here must end inside the entry, as the visor that calls it expects a plain
    // number.
    SprRaiseError(SprErrIllegalCall);
  };
  EXPECT_EQ(evaluate("broken(", 0, "", &list), 0);
}

}  // namespace visortest
