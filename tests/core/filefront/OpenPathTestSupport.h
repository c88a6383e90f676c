// The world of the document open road as its tests make it: the outside
// objects of the class registry (the document utility and the document
// file helper, working on real files in a folder of the test), a recording
// current document whose "Load" can fail as the component's does, the
// documents collection that counts the windows added, the message records
// of the road (each shown as its code), and the file history emptied.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "../../../core/commondialogs/FileAccess.h"
#include "../../../core/filefront/DefaultFilePath.h"
#include "../../../core/filefront/DocumentOpenPath.h"
#include "../../../core/filefront/FrontEndEvents.h"
#include "../../../core/maclib/AppLibraryState.h"
#include "../../../core/maclib/DocumentHelper.h"
#include "../../../core/maclib/MacroDialogService.h"
#include "../../../core/maclib/MessageLibrary.h"
#include "../../../core/maclib/RecentFileMenu.h"
#include "../commondialogs/ModalDialogSteps.h"
#include "../commondialogs/ProtectedDocument.h"
#include "MacroHostingTestSupport.h"
#include "win/Paths.h"

namespace openpathtest {

namespace fs = std::filesystem;
using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextOf;
using coretest::TextValue;

// The codes the road reports or asks, each shown with the text
// "#" + its hex digits so that a test reads which one was shown.
inline constexpr uint32_t kRoadFailures[] = {
    0x02030A1D, 0x02030A1E, 0x02030A1F, 0x02030A20, 0x02030A21, 0x02030A22,
    0x02030A24, 0x02030A25, 0x02030A26, 0x02030A27, 0x02030A28, 0x02030D43,
    0x020309BF, 0x02030A31, 0x02030A32, 0x02030A67, 0x02030A68, 0x02020C01};
inline constexpr uint32_t kRoadQuestions[] = {0x0203121D, 0x0203121E, 0x0203121F};

inline std::u16string Shown(uint32_t code) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "#%08X", code);
  return std::u16string(digits, digits + 9);
}

inline void ClearFileHistory() {
  while (!core::RecentFileRecords().empty()) core::EraseRecentFileRecord(0);
}

// The paths of the file history, the latest first.
inline std::vector<std::u16string> HistoryPaths() {
  std::vector<std::u16string> paths;
  for (const auto& record : core::RecentFileRecords()) {
    shared::CScriptString path;
    if (core::RecentFilePath(*record, path)) paths.emplace_back(path.View());
  }
  return paths;
}

class OpenPathTest : public macrotest::MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    state_.AtEnd(core::ReleaseDocumentHelper)
        .AtEnd(core::ForgetIsStationaryManager)
        .AtEnd(ClearFileHistory)
        .Reset(core::ForgetAppDefaultFilePath)
        .Reset(core::ReleaseMacroDialogRecords)
        .AtEnd([] { core::PasswordPromptCancelled() = 1; });
    ClearFileHistory();
    core::ForgetIsStationaryManager();
    root.Property(u"IsStationaryManager", BooleanValue(false));
    root.Property(u"IsQuitFromUI", BooleanValue(false));
    UseClassRegistry();
    dir_ = fs::temp_directory_path() / ("openpath-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    state_.AtEnd([dir = dir_] { fs::remove_all(dir); });

    std::vector<core::MessageRecord> records;
    for (uint32_t code : kRoadFailures)
      records.push_back({code, 4, u"Error", Shown(code), static_cast<int32_t>(code & 0xFFFF), 1,
                         u"", 0});
    for (uint32_t code : kRoadQuestions)
      records.push_back({code, 1, u"Question", Shown(code), static_cast<int32_t>(code & 0xFFFF),
                         1, u"", 0});
    core::InstallMessageRecords(records);

    windows = &Global(u"Windows");
    windows->Property(u"WindowState", LongValue(0));
    documents = &Global(u"Documents");
    documents->Property(u"Count", LongValue(1));
    documents->On(u"Add", [this](const auto&, SprValue*) {
      addedWhileFlagged.push_back(core::FirstDocumentCreating());
      documents->Property(u"Count", LongValue(documents->Get(u"Count").ToLong() + 1));
    });
    document = &Global(u"Document");
    // One new, empty, saved document: its window takes the file.
    document->Property(u"IsEmpty", BooleanValue(true));
    document->Property(u"IsNew", BooleanValue(true));
    document->Property(u"Saved", BooleanValue(true));
    document->Property(u"xbwSaveTemplate", BooleanValue(false));
    document->On(u"Load", [this](const auto&, SprValue*) {
      if (loadFails != 0) {
        SprSetErrorInfo(0, u"", static_cast<HRESULT>(loadFails), 0, 0, nullptr, 0, 0);
        SprThrowPendingError();
      }
    });
    document->On(u"LoadCopy", [](const auto&, SprValue*) {});
    // The component's edit mode; method 6088 enters replace editing.
    document->On(u"GetEditMode",
                 [this](const auto&, SprValue* result) { frametest::AnswerLong(result, editMode); });
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue*) {
      methods.push_back(SprToInteger(args.at(0)));
      if (methods.back() == 6088) editMode = 1010;
    });
    document->On(u"Close", [this](const auto&, SprValue*) {
      documents->Property(u"Count", LongValue(documents->Get(u"Count").ToLong() - 1));
    });
  }

  // More messages shown as their codes (errors, or questions when asked).
  static void AddMessages(std::initializer_list<uint32_t> codes, bool questions = false) {
    std::vector<core::MessageRecord> records;
    for (uint32_t code : codes)
      records.push_back({code, questions ? 1 : 4, questions ? u"Question" : u"Error", Shown(code),
                         static_cast<int32_t>(code & 0xFFFF), 1, u"", 0});
    core::InstallMessageRecords(records);
  }

  // A file of the test's folder (its content a single byte) and its path
  // as the window layer names it.
  std::u16string File(const char* name) {
    std::ofstream(dir_ / name) << "x";
    return Path(name);
  }
  std::u16string Path(const char* name) const {
    return win::WindowsPathFromLinux((dir_ / name).string());
  }
  // A document of the test's folder protected by the password; its prompt
  // is answered by the dialog steps the test starts (on the test clock).
  std::u16string ProtectedDocument(const char* name, const char16_t* password) {
    state_.Reset(testsupport::ForgetDialogSteps)
        .Reset(core::files::ReleaseFileAccess)
        .AtEnd([] { BwUseManualClock(false); });
    BwUseManualClock(true);
    const std::u16string path = Path(name);
    testsupport::WriteProtectedDocument(path, password);
    return path;
  }

  // The arguments of the document's "Load" calls, each as text: texts as
  // they are, the missing value as "(missing)", others as numbers.
  std::vector<std::vector<std::u16string>> Loads() const {
    std::vector<std::vector<std::u16string>> loads;
    for (const coretest::FakeCall* call : document->CallsOf(u"Load")) {
      std::vector<std::u16string> args;
      for (const shared::ScriptValue& arg : call->args) {
        if (arg.IsMissing()) {
          args.push_back(u"(missing)");
        } else if (arg.Type() == shared::ScriptType::String) {
          args.push_back(TextOf(arg));
        } else {
          const std::string n = std::to_string(arg.ToLong());
          args.emplace_back(n.begin(), n.end());
        }
      }
      loads.push_back(args);
    }
    return loads;
  }

  fs::path dir_;
  FakeScriptObject* windows = nullptr;
  FakeScriptObject* documents = nullptr;
  FakeScriptObject* document = nullptr;
  // For each document added: whether the road said it was adding one.
  std::vector<bool> addedWhileFlagged;
  // The code the document's "Load" fails with; 0 loads.
  uint32_t loadFails = 0;
  int32_t editMode = 0;
  // The component methods run on the document ("EC"), in order.
  std::vector<int32_t> methods;
};

}  // namespace openpathtest
