// The core's command server object and library interface object made
// through COM from the loaded D11COM, and the core's main library called by
// name in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"
#include "com/ComApi.h"
#include "com/Dispatch.h"
#include "shared/LibraryInterfaceIds.h"
#include "shared/ScriptArgFrame.h"
#include "shared/ScriptString.h"
#include "shared/ViewLibraryInterfaces.h"
#include "win/Input.h"
#include "win/MessageBox.h"
#include "win/Modules.h"
#include "win/Window.h"

namespace {

using EntryFn = HRESULT (*)();

constexpr IID kMainLibrary = com::MakeGuid("1396F981-F31A-11D3-873E-006008C7F148");
constexpr IID kPrintTarget = com::MakeGuid("C8874F80-E91D-11D2-8A52-0000F8242BF3");

// Makes an object from its registered name. The caller owns the one reference and has to release
// it. The checks are EXPECT because ASSERT cannot be used in a function that returns a value; a
// failed creation shows as a null answer.
IUnknown* Create(const char16_t* progId) {
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
  IUnknown* object = nullptr;
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  return object;
}

// Answers a borrowed interface pointer: the reference that QueryInterface added is given back at
// once, so the pointer is good only while the caller keeps the object. This lets the tests expect
// 0 from their one final Release.
void* Query(IUnknown* object, const IID& iid) {
  void* answered = nullptr;
  EXPECT_EQ(object->QueryInterface(iid, &answered), S_OK);
  if (answered) object->Release();
  return answered;
}

class CoreComServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library is loaded by hand only to register itself and is freed again, so that COM has to
    // find and load it through the registration.
    HMODULE core = LoadLibraryW(u"D11COM.dll");
    ASSERT_NE(core, nullptr);
    auto registerServer = reinterpret_cast<EntryFn>(GetProcAddress(core, "DllRegisterServer"));
    ASSERT_EQ(registerServer(), S_OK);
    FreeLibrary(core);
    // SUCCEEDED also accepts S_FALSE, the answer when COM is already initialised on the thread,
    // which needs its CoUninitialize just the same.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(CoreComServer, TheCommandServerAnswersItsLibraryAndPrintTargetInterfaces) {
  IUnknown* server = Create(u"BW.DravCommand.3");
  ASSERT_NE(server, nullptr);
  void* library = Query(server, kMainLibrary);
  EXPECT_NE(library, nullptr);
  // The main library, IDispatch and IScriptObject share one pointer, while the print target has
  // its own.
  EXPECT_EQ(Query(server, IID_IDispatch), library);
  EXPECT_EQ(Query(server, IID_IScriptObject), library);
  void* printTarget = Query(server, kPrintTarget);
  EXPECT_NE(printTarget, nullptr);
  EXPECT_NE(printTarget, library);
  EXPECT_EQ(server->Release(), 0u);
}

TEST_F(CoreComServer, MainLibraryNativesRunInTheCoreWhenCalledByName) {
  IUnknown* server = Create(u"BW.DravCommand.3");
  auto* library = static_cast<IScriptObject*>(Query(server, IID_IScriptObject));
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->GetMemberId(u"DRAV_DISPLAYMSGBOX"), 58);
  SprRegisterLibrary(library);

  std::vector<std::u16string> shown;
  // The responder answers in place of a user and keeps each text. It refers to a local variable,
  // so it is removed before the test ends.
  BwSetMessageBoxResponder([&](HWND, std::u16string_view text, std::u16string_view, UINT) {
    shown.emplace_back(text);
    return IDOK;
  });
  // The beep count runs on for the whole process, so only the difference is checked.
  const unsigned beeps = BwMessageBeepCount();
  SprValue call = SprEmptyValue;
  SprValue result = SprEmptyValue;
  {
    shared::CScriptString name(u"DRAV_MSGBEEP");
    // A call by name takes two steps: the name is entered into the call value, then the call is
    // made with the argument frame and the place for the result. The block keeps name and frame
    // alive for both.
    SprFrameEnter(&call, name.Block());
    shared::ScriptArgFrame frame(0, nullptr);
    const SprCallRequest request{&result, frame.Frame()};
    SprFrameCall(&call, &request);
  }
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  {
    // No message module is installed here: the code has no record and the
    // general message shows its number.
    shared::CScriptString name(u"DRAV_DISPLAYMSGBOX");
    SprFrameEnter(&call, name.Block());
    const shared::ScriptArg code = shared::ScriptArg::InitLong(0x02030101);
    const shared::ScriptArg* args[] = {&code};
    shared::ScriptArgFrame frame(1, args);
    const SprCallRequest request{&result, frame.Frame()};
    SprFrameCall(&call, &request);
  }
  BwSetMessageBoxResponder(nullptr);
  // The box shows the general message's number 0x02020BC2, not the 0x02030101 that was passed in.
  EXPECT_EQ(shown, std::vector<std::u16string>{u"0x02020BC2"});
  EXPECT_EQ(result.tag, kSprLongTag);
  EXPECT_EQ(result.payload.i32, IDOK);
  SprValueRelease(&call);
  SprValueRelease(&result);
  // The library pointer is borrowed from the server, so it is revoked while the server is still
  // alive.
  SprRevokeLibrary(library);
  EXPECT_EQ(server->Release(), 0u);
}

TEST_F(CoreComServer, TheLibraryInterfaceTranslatesKeysAndTheCoreUnloadsClean) {
  IUnknown* object = Create(u"BW.DravLibraryInterface.4");
  ASSERT_NE(object, nullptr);
  for (const IID* iid : {&shared::IID_IKeyAssignment, &shared::IID_IStatusBarItems,
                         &shared::IID_ICommandService, &shared::IID_ICommandRelay}) {
    EXPECT_NE(Query(object, *iid), nullptr);
  }
  auto* keys = static_cast<shared::IKeyAssignment*>(Query(object, shared::IID_IKeyAssignment));
  // Starting from 7 shows that the failing call itself writes -1.
  LONG command = 7;
  EXPECT_EQ(keys->TranslateKey(65, 0, &command), static_cast<LONG>(0x80041230));
  EXPECT_EQ(command, -1);
  WNDCLASSEXW wc{};
  EXPECT_TRUE(GetClassInfoExW(nullptr, u"BWDravBitmapLabel10", &wc));
  EXPECT_EQ(object->Release(), 0u);
  // COM unloads a library only when the library agrees that nothing of it is in use. One reference
  // left over would keep the core loaded and fail the next check.
  CoFreeUnusedLibraries();
  EXPECT_EQ(GetModuleHandleW(u"D11COM.dll"), nullptr);
  // The core's window class went with it.
  EXPECT_FALSE(GetClassInfoExW(nullptr, u"BWDravBitmapLabel10", &wc));
}

}  // namespace
