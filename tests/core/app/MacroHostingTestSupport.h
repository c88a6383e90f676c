// The outside macro world as the core's macro hosting meets it: the macro
// engine making recording objects by ProgID, the projects collection with
// the application project "Dravik11", a macro library whose "MACLIB_"
// functions are found by name, the status object, the work place and the
// run time's timers. Every call made into it is kept in order.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AutoMacros.h"
#include "FrameTestSupport.h"
#include "GuardedMembers.h"
#include "MacroCalls.h"
#include "MacroEngineHost.h"
#include "MacroTimerList.h"
#include "ProcessStateGuard.h"
#include "SystemMacroStore.h"
#include "TestSupport.h"
#include "TimedMacros.h"
#include "bwpre/AutomationObject.h"
#include "bwpre/TimeAndText.h"
#include "bwpre/Timers.h"
#include "com/ComApi.h"
#include "outside/MacroHostObjects.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Timer.h"

namespace macrotest {

using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextOf;
using coretest::TextValue;
using frametest::AnswerLong;
using frametest::AnswerObject;
using shared::ScriptArg;

// A text argument of a call as UTF-16 (empty for the empty value).
inline std::u16string ArgText(const coretest::FakeCall& call, size_t i) {
  return call.args.at(i).IsMissing() ? u"" : TextOf(call.args.at(i));
}

class MacroHostingTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Named in the reverse of the order they are undone in: the engine's
    // objects go first, the recording library last.
    state_.AtEnd([this] { SprRevokeLibrary(library); });
    state_.AtEnd([] { SprSetTimeOfDay(std::nullopt); });
    state_.AtEnd(core::ResetMacroTimerList).AtEnd(core::SaveMacroAssignments);
    state_.AtEnd([this] {
      if (!runTimeTimers) return;
      SprClearTimers();
      SprSetTimerHandler(nullptr);
      BwUseManualClock(false);
      runTimeTimers->Release();
      runTimeTimers = nullptr;
      firing = nullptr;
    });
    state_.AtEnd([this] {
      if (comInitialized) CoUninitialize();
    });
    state_.AtEnd([this] {
      if (!loadedLibrary) return;
      SprRevokeLibrary(loadedLibrary);
      loadedLibrary->Release();
      loadedLibrary = nullptr;
    });
    state_.AtEnd(core::ReleaseMacroHook).AtEnd(core::ReleaseMacroEngineObjects);
    MakeEngine();
    MakeProjects();
    MakeLibrary();
    status = &Global(u"DravStatus");
    for (const char16_t* name : {u"SetGrayoutMode", u"ResetGrayoutMode"}) {
      status->On(name, [this, name](const auto& args, SprValue*) {
        grayout.push_back({name, static_cast<uint32_t>(SprToInteger(args.at(0)))});
      });
    }
    status->On(u"CheckGrayoutMode", [](const auto&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->SetBoolean(false);
    });
    workPlace = &Object();
    workPlace->Property(u"QueueMode", LongValue(0));
    workPlace->On(u"LoadSettings", [](const auto&, SprValue*) {});
    workPlace->On(u"Dispel", [](const auto&, SprValue*) {});
    workPlace->On(u"DialogIME", [](const auto&, SprValue*) {});
    root.ObjectProperty(u"WorkPlace", workPlace);
    UseRunTimeTimers();
  }
  void TearDown() override {
    state_.Release();
    FrameTest::TearDown();
  }

  // "CreateObject"(ProgID) makes one recording object per ProgID (kept in
  // made); a ProgID in refused makes nothing.
  void MakeEngine() {
    engine = &Global(u"MacroEngine");
    engine->On(u"CreateObject", [this](const auto& args, SprValue* result) {
      const std::u16string progId = TextOf(*args.at(0));
      created.push_back(progId);
      if (refused.count(progId)) return;
      auto it = made.find(progId);
      if (it == made.end()) it = made.emplace(progId, &Outside(progId)).first;
      AnswerObject(result, it->second);
    });
  }
  // The stand-ins of the macro hosting module in the class registry.
  void RegisterOutsideObjects() {
    ASSERT_TRUE(recorder.Ready());
    ASSERT_TRUE(recorder.Register());
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    comInitialized = true;
  }
  // From here on "CreateObject" makes the outside objects through the COM
  // class registry (the recording stand-ins of the macro hosting module,
  // whose log is recorder's), and the application project's "LoadObject"
  // of "Maclib" makes the library's functions callable by name, as the
  // run time does; the recording library of MakeLibrary is taken away.
  void UseClassRegistry() {
    RegisterOutsideObjects();
    SprRevokeLibrary(library);
    engine->On(u"CreateObject", [this](const auto& args, SprValue* result) {
      const std::u16string progId = TextOf(*args.at(0));
      created.push_back(progId);
      IScriptObject* made = SprCreateObject(progId.c_str());
      AnswerObject(result, made);
      made->Release();
    });
    project->On(u"LoadObject", [this](const auto& args, SprValue*) {
      const auto& value = *static_cast<const shared::ScriptValue*>(args.at(1));
      if (TextOf(*args.at(0)) != u"Maclib" || loadedLibrary) return;
      loadedLibrary = value.GetObject();
      if (loadedLibrary) SprRegisterLibrary(loadedLibrary);
    });
  }

  // An outside object that takes any of the calls the core makes.
  FakeScriptObject& Outside(const std::u16string&) {
    FakeScriptObject& object = Object();
    for (const char16_t* name :
         {u"LoadObject", u"UnloadLibrary", u"UnloadObject", u"XBWSETRUNMETHOD", u"DM8_Initialize",
          u"DM8_Terminate", u"STD_Initialize", u"STD_Terminal", u"Close", u"xbwSetDravMac"}) {
      object.On(name, [](const auto&, SprValue*) {});
    }
    object.On(u"Open", [this](const auto&, SprValue* result) { AnswerLong(result, openResult); });
    return object;
  }
  void MakeProjects() {
    projects = &Global(u"Projects");
    project = &Outside(u"project");
    currentHolder = &Object();
    project->On(u"TemporaryChangeCurrent", [this](const auto&, SprValue* result) {
      if (projectCanBeCurrent) AnswerObject(result, currentHolder);
    });
    projects->On(u"_Default", [this](const auto& args, SprValue* result) {
      if (TextOf(*args.at(0)) == core::kApplicationProject) AnswerObject(result, project);
    });
    projects->On(u"Open", [](const auto&, SprValue*) {});
    systemProject = &Object();
    projects->ObjectProperty(u"SystemCurrent", systemProject);
  }
  // The macro library's functions by name, each call kept in libraryCalls.
  void MakeLibrary() {
    library = &Object();
    for (const char16_t* name : outside::kMacroExecLibraryFunctions) {
      library->On(name, [this, name](const auto& args, SprValue* result) {
        libraryCalls.push_back(name);
        auto it = onLibrary.find(name);
        if (it != onLibrary.end()) it->second(args, result);
      });
    }
    SprRegisterLibrary(library);
  }
  // "Timers" is the run time's own collection on the manual clock, and a
  // timer that falls due goes to DRAV_ONTIMER as the host hands it over.
  void UseRunTimeTimers() {
    runTimeTimers = SprTimers();
    root.ObjectProperty(u"Timers", runTimeTimers);
    SprRegisterGlobalObject(u"Timers", runTimeTimers);
    BwUseManualClock(true);
    firing = this;
    SprSetTimerHandler([](IScriptObject* timer) {
      EXPECT_EQ(firing->Run(u"DRAV_ONTIMER", {ScriptArg::InitObject(timer)}), 0);
    });
  }
  // The run time's timers: how many, and their names in order.
  std::vector<std::u16string> RunTimeTimerNames() {
    std::vector<std::u16string> names;
    const int32_t count = core::TryReadLong(runTimeTimers, u"Count").value_or(0);
    for (int32_t i = 1; i <= count; ++i) {
      shared::OwnedScriptValue timer;
      core::TryCallWith(runTimeTimers, u"Item", {ScriptArg::InitLong(i)}, &timer);
      shared::CScriptString name;
      IScriptObject* object = timer.GetObject();
      core::TryReadText(object, u"Name", name);
      object->Release();
      names.emplace_back(name.View());
    }
    return names;
  }
  inline static MacroHostingTest* firing = nullptr;

  // The first run-time timer of that name (AddRef'd), or null.
  IScriptObject* RunTimeTimer(const char16_t* name) {
    shared::OwnedScriptValue timer;
    if (core::TryCallWith(runTimeTimers, u"Item", {ScriptArg::InitWideString(name)}, &timer) !=
        core::kCallDone) {
      return nullptr;
    }
    return timer.GetObject();
  }
  int RunTimeTimerCount(const std::u16string& name) {
    const std::vector<std::u16string> names = RunTimeTimerNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }

  // The system macro file (a real file, so that it opens) and the run
  // time's "SystemMacros" with the given auto macros.
  void UseSystemMacroFile(std::vector<const char16_t*> macros) {
    const std::string file = testsupport::TempRoot() + "/system.mcr";
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const std::u16string path = win::WindowsPathFromLinux(file);
    core::MacroAssignments assignments = core::GetMacroAssignments();
    assignments.systemMacro = shared::CScriptString(path.c_str());
    core::SetMacroAssignments(assignments);
    shared::ScriptValue record;
    record.InitRecord();
    for (const char16_t* name : macros) {
      shared::OwnedScriptValue key;
      key.InitFromScriptString(shared::CScriptString(name));
      shared::ScriptValue one = LongValue(1);
      shared::AssignRuntimeSlot(record, key, one);
    }
    root.Property(u"SystemMacros", record);
  }

  // A value of the maker's common settings (the machine's hive).
  static void SetCommonText(const char16_t* key, const char16_t* name, const std::u16string& text) {
    HKEY handle = nullptr;
    const std::u16string path = std::u16string(u"SOFTWARE\\Brindlewax\\") + key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    RegCloseKey(handle);
  }
  static void SetCommonLong(const char16_t* key, const char16_t* name, DWORD value) {
    HKEY handle = nullptr;
    const std::u16string path = std::u16string(u"SOFTWARE\\Brindlewax\\") + key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(handle);
  }
  static void SetInstallFolder(const char16_t* name, const std::u16string& folder) {
    SetCommonText(u"COMMON\\Setup\\Folder", name, folder);
  }

  outside::MacroHostRecorder recorder;
  IScriptObject* loadedLibrary = nullptr;
  IScriptObject* runTimeTimers = nullptr;
  bool comInitialized = false;
  // The macro hosting's pieces; a derived fixture may name more.
  testsupport::ProcessStateGuard state_;
  FakeScriptObject* engine = nullptr;
  FakeScriptObject* projects = nullptr;
  FakeScriptObject* project = nullptr;
  FakeScriptObject* currentHolder = nullptr;
  FakeScriptObject* systemProject = nullptr;
  FakeScriptObject* library = nullptr;
  FakeScriptObject* status = nullptr;
  FakeScriptObject* workPlace = nullptr;
  std::map<std::u16string, FakeScriptObject*> made;
  std::set<std::u16string> refused;
  std::vector<std::u16string> created;
  std::vector<std::u16string> libraryCalls;
  std::map<std::u16string, FakeScriptObject::Handler> onLibrary;
  std::vector<std::pair<std::u16string, uint32_t>> grayout;
  bool projectCanBeCurrent = true;
  int32_t openResult = 0;
};

}  // namespace macrotest
