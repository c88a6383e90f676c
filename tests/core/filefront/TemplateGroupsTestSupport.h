// The template group tests' common ground: the template root and the
// profile folder in a temporary folder named in the common setup key, the
// document file helper answering "ExistFile" from the disk, and records,
// names and stock file bytes made and read back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../../core/filefront/TemplateGroups.h"
#include "../../core/maclib/DocumentHelper.h"
#include "CoreAppTestSupport.h"
#include "FakeScriptObject.h"
#include "ProcessStateGuard.h"
#include "TemplateStockBytes.h"
#include "bwvda/VdaContainer.h"
#include "win/MessageBox.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace templatetest {

namespace fs = std::filesystem;
namespace ff = core::filefront;

inline constexpr uint32_t kSaveFailedText = 0x0203127E;

// Each message shows its code as its text, so a test reads which was shown.
inline std::u16string CodeText(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", code);
  return std::u16string(text, text + 8);
}

inline uint32_t StockWordAt(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}
inline std::u16string StockTextAt(const std::vector<uint8_t>& bytes, size_t at) {
  std::u16string text;
  for (size_t i = at; i + 1 < bytes.size(); i += 2) {
    char16_t unit = 0;
    std::memcpy(&unit, bytes.data() + i, 2);
    if (!unit) break;
    text.push_back(unit);
  }
  return text;
}

inline ff::TemplateGroupRecord GroupNamed(const std::u16string& name) {
  ff::TemplateGroupRecord record;
  ff::SetFieldText(record.name, name);
  record.builtInIndex = -1;
  return record;
}

inline std::vector<std::u16string> GroupNames(const ff::TemplateGroupList& list) {
  std::vector<std::u16string> names;
  ff::TemplateGroupRecord record;
  for (int i = 0; i < list.GetRecordCount() && list.GetRecord(i, &record); ++i)
    names.emplace_back(ff::FieldText(record.name));
  return names;
}

class TemplateGroups : public coretest::CoreTest {
 protected:
  void SetUp() override {
    coretest::CoreTest::SetUp();
    const core::MessageRecord records[] = {
        {kSaveFailedText, 4, u"Error", u"stock file not saved", 0x127E, 1, u"", 0}};
    core::InstallMessageRecords(records);
    dir_ = fs::path(win::DriveCFolder()) /
           ("templategroups-" + std::to_string(getpid()) + "-" + std::to_string(++serial_));
    fs::create_directories(dir_ / "profile");
    fs::create_directories(dir_ / "templates");
    SetFolderValue(u"CommonProfileDravik11", Windows("profile") + u"\\");
    SetFolderValue(u"DocumentDraviktemp", Windows("templates"));
    // The document file helper answers "ExistFile" from the disk.
    guard_.AtEnd(core::ReleaseDocumentHelper);
    helper_.On(u"ExistFile", [](const std::vector<const SprValue*>& args, SprValue* result) {
      const std::optional<std::string> local =
          win::LinuxPathFromWindows(coretest::TextOf(*args.at(0)));
      std::error_code error;
      static_cast<shared::ScriptValue*>(result)->SetBoolean(local && fs::exists(*local, error));
    });
    engine_.On(u"CreateObject", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      if (coretest::TextOf(*args.at(0)) != u"BW.Document.1") return;
      shared::MakeObjectValueOrNothing(*static_cast<shared::ScriptValue*>(result), &helper_);
    });
    guard_.Reset([] { BwVdaProbe().Reset(); });
  }
  void TearDown() override {
    guard_.Release();
    fs::remove_all(dir_);
    coretest::CoreTest::TearDown();
  }

  // The messages of the codes, each shown with its code as its text: a
  // shown message is noted by its code in `shown` and answered with the
  // next of `answers` (1 once they run out).
  void AnswerMessages(const std::vector<uint32_t>& codes) {
    std::vector<core::MessageRecord> records;
    for (uint32_t code : codes)
      records.push_back(
          {code, 1, u"Question", CodeText(code), static_cast<int32_t>(code & 0xFFFF), 1, u"", 0});
    core::InstallMessageRecords(records);
    BwSetMessageBoxResponder([this](HWND, std::u16string_view text, std::u16string_view, UINT) {
      // The code alone: the text after it shows the placeholder's value.
      shown.emplace_back(text.substr(0, 8));
      if (answers.empty()) return 1;
      const int next = answers.front();
      answers.pop_front();
      return next;
    });
    guard_.AtEnd([] { BwSetMessageBoxResponder(nullptr); });
  }

  std::u16string Windows(const std::string& below = "") const {
    return win::WindowsPathFromLinux((below.empty() ? dir_ : dir_ / below).string());
  }
  static void SetFolderValue(const char16_t* name, const std::u16string& text) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder", 0, nullptr,
                    0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
  }
  static void DeleteFolderValue(const char16_t* name) {
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder", 0,
                  KEY_ALL_ACCESS, &key);
    RegDeleteValueW(key, name);
    RegCloseKey(key);
  }
  std::u16string StockPath() const { return Windows("profile") + u"\\Dr11_stk.tgf"; }
  fs::path StockDiskPath() const { return dir_ / "profile" / "Dr11_stk.tgf"; }
  std::vector<uint8_t> DiskBytes() const {
    std::ifstream in(StockDiskPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // A whole file of the given records, as the store writes it.
  static std::vector<uint8_t> StockBytes(const std::vector<ff::TemplateGroupRecord>& records) {
    std::vector<uint8_t> bytes(32, 0);
    std::memcpy(bytes.data(), "DTGFILE", 8);
    const uint32_t total = 32 + 1380 * static_cast<uint32_t>(records.size());
    const uint32_t version = 100;
    std::memcpy(bytes.data() + 8, &total, 4);
    std::memcpy(bytes.data() + 12, &version, 4);
    for (const ff::TemplateGroupRecord& record : records) {
      const auto* raw = reinterpret_cast<const uint8_t*>(&record);
      bytes.insert(bytes.end(), raw, raw + sizeof record);
    }
    return bytes;
  }

  fs::path dir_;
  std::vector<std::u16string> shown;
  std::deque<int> answers;
  testsupport::ProcessStateGuard guard_;
  coretest::FakeScriptObject helper_;
  coretest::FakeScriptObject engine_;
  coretest::RegisteredGlobal engineGlobal_{u"MacroEngine", &engine_};
  static inline int serial_ = 0;
};

}  // namespace templatetest
