// Message modules of the message-box tests, described as their records and
// tables and written as module files in a temporary folder.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "MessageModuleBuilder.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace testsupport {

struct TestMessage {
  uint16_t number = 1;
  uint16_t kind = 2;
  std::u16string text = u"text";
  // {name, byte position}
  std::vector<std::pair<std::u16string, uint16_t>> placeholders;
  uint32_t helpContext = 0;
  std::u16string helpFile;
  std::u16string helpWindow;
  uint16_t buttonTable = 10;
  // Bad data: a record cut to this many bytes, a placeholder table of these
  // words, a placeholder count that is not the list's.
  size_t recordBytes = 30;
  std::optional<std::vector<uint16_t>> placeholderWords;
  std::optional<uint16_t> placeholderCount;
};

struct TestModule {
  std::vector<uint16_t> header = {0x1967, 0x0328, 0x0802, 0, 7, 9, 1, 1, 1, 0x0401,
                                  0,      0,      0,      0, 0, 0, 0, 0, 0};
  // Labels 1 "Yはい", 2 "Nいいえ", 3 "Cキャンセル", 4 "OOK" answer these.
  std::optional<std::vector<uint16_t>> results = std::vector<uint16_t>{5, 6, 2, 1};
  std::vector<uint16_t> buttons = {1, 1, 1, 4, 0, 0, 0, 0,  //
                                   1, 2, 2, 1, 2, 0, 0, 0,  //
                                   2, 3, 3, 1, 2, 3, 0, 0};
  uint16_t group = 0x0401;
  std::vector<TestMessage> messages;

  std::vector<uint8_t> Resources() const {
    ResourceBlockBuilder b;
    b.AddWords(10, 1, header);
    if (results) b.AddWords(10, 2, *results);
    b.AddWords(10, 10, buttons);
    b.AddString(1, u"Yはい");
    b.AddString(2, u"Nいいえ");
    b.AddString(3, u"Cキャンセル");
    b.AddString(4, u"OOK");
    uint16_t nextString = 1000;
    for (size_t i = 0; i < messages.size(); ++i) {
      const TestMessage& m = messages[i];
      const uint16_t textId = nextString++;
      b.AddString(textId, m.text);
      uint16_t helpFileId = 0, helpWindowId = 0;
      if (!m.helpFile.empty()) b.AddString(helpFileId = nextString++, m.helpFile);
      if (!m.helpWindow.empty()) b.AddString(helpWindowId = nextString++, m.helpWindow);
      uint16_t table = 0;
      if (m.placeholderWords || !m.placeholders.empty()) {
        table = static_cast<uint16_t>(200 + i);
        std::vector<uint16_t> words(8, 0);
        for (size_t k = 0; k < m.placeholders.size() && k < 4; ++k) {
          const uint16_t nameId = nextString++;
          b.AddString(nameId, m.placeholders[k].first);
          words[k] = nameId;
          words[4 + k] = m.placeholders[k].second;
        }
        b.AddWords(10, table, m.placeholderWords ? *m.placeholderWords : words);
      }
      const uint16_t count =
          m.placeholderCount ? *m.placeholderCount : static_cast<uint16_t>(m.placeholders.size());
      std::vector<uint16_t> record = {0,
                                      0,
                                      textId,
                                      helpFileId,
                                      0,
                                      helpWindowId,
                                      m.buttonTable,
                                      m.kind,
                                      count,
                                      table,
                                      static_cast<uint16_t>(m.helpContext),
                                      static_cast<uint16_t>(m.helpContext >> 16),
                                      0,
                                      0,
                                      0};
      std::vector<uint8_t> bytes;
      for (uint16_t w : record) {
        bytes.push_back(static_cast<uint8_t>(w));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
      }
      bytes.resize(m.recordBytes);
      b.Add(static_cast<uint16_t>(group + 256), m.number, bytes);
    }
    return b.Build();
  }
};

// A folder of module files, removed again at the end.
class ModuleFolder {
 public:
  ModuleFolder() {
    static int serial = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("bwmsgmodules-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(dir_);
  }
  ~ModuleFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ModuleFolder(const ModuleFolder&) = delete;
  ModuleFolder& operator=(const ModuleFolder&) = delete;

  // Writes the module and answers its Windows path in the system code page
  // (module "x.ira" is the file "libx.ira.so", as the platform names it).
  std::string Write(const std::string& name, const std::vector<uint8_t>& resources) {
    WriteDataModule((dir_ / ("lib" + name + ".so")).string(), resources);
    return *win::WideToAnsi(win::WindowsPathFromLinux((dir_ / name).string()));
  }
  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// UTF-8 text in the system code page.
inline std::string Ansi(const char* utf8) { return *win::WideToAnsi(win::Utf8ToWide(utf8)); }

}  // namespace testsupport
