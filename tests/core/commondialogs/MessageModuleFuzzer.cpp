// The fuzz target of the message modules: the input gives a module's
// header, the record of message 0x04010001, its placeholder, button and
// result tables and its text, each as a u16 length and that many bytes,
// then the button set to ask for. The module is written as a module file,
// registered alone, and the message is asked for; every button of a box
// that shows is pressed in turn. Nothing may read outside the data, and a
// box shows only a message whose data holds together.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MessageDialogs.h"
#include "MessageModuleBuilder.h"
#include "TestSupport.h"
#include "win/Paths.h"
#include "win/Text.h"
#include "win/Window.h"
#include "zidu/Dialog.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    // The run's own registry and drive C, and with them the leak checker's
    // suppressions of fontconfig's start-up.
    testsupport::MakeTempRoot();
    std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("message-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    return made;
  }();
  return folder;
}

struct Reader {
  const uint8_t* data;
  size_t size;
  std::vector<uint8_t> Chunk() {
    if (size < 2) return {};
    size_t length = data[0] | (data[1] << 8);
    data += 2;
    size -= 2;
    length = std::min(length, size);
    std::vector<uint8_t> out(data, data + length);
    data += length;
    size -= length;
    return out;
  }
  int Byte() { return size ? static_cast<int8_t>(*data) : 1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = Folder();
  Reader in{data, size};
  testsupport::ResourceBlockBuilder b;
  b.Add(10, 1, in.Chunk());
  b.Add(0x0501, 1, in.Chunk());
  b.Add(10, 20, in.Chunk());
  b.Add(10, 10, in.Chunk());
  b.Add(10, 2, in.Chunk());
  std::vector<uint8_t> text = in.Chunk();
  std::u16string wide;
  for (size_t i = 0; i + 1 < text.size(); i += 2)
    wide.push_back(static_cast<char16_t>(text[i] | (text[i + 1] << 8)));
  b.AddString(30, wide);
  for (uint16_t id = 1; id <= 6; ++id) b.AddString(id, u"Lラベル");
  b.AddString(40, u"PLACE01");
  const int set = in.Byte();

  const std::filesystem::path file = Folder() / "libfuzz.ira.so";
  testsupport::WriteDataModule(file.string(), b.Build());
  core::messages::FreeMessageModules();
  const std::string path =
      *win::WideToAnsi(win::WindowsPathFromLinux((Folder() / "fuzz.ira").string()));
  Check(core::messages::RegisterMessageModule(path.c_str()) == 0);

  int shown = 0;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    ++shown;
    if (auto* box = dynamic_cast<core::messages::CMessageBoxDialog*>(&dialog)) {
      const auto& info = box->Info();
      Check(info.lineCount >= 1 && info.lineCount <= core::messages::kMaxMessageLines);
      Check(info.buttonCount >= 0 && info.buttonCount <= core::messages::kMaxMessageButtons);
      for (int id = 1000; id <= 1014; ++id) (void)box->ControlText(id);
      for (int j = info.buttonCount; j >= 1; --j)
        SendMessageW(box->GetSafeHwnd(), WM_COMMAND, static_cast<WPARAM>(1007 + j), 0);
    }
    return IDCANCEL;
  });
  const core::messages::MessageInsert inserts[4] = {
      {"place01", "C:"}, {"x", ""}, {"y", "z"}, {"PLACE01", "D:"}};
  core::messages::MessageBoxInfo info;
  const bool prepared =
      core::messages::PrepareMessageBox(0x04010001, inserts, set, 0, nullptr, &info);
  const int answer = core::messages::ShowMessageBox(0x04010001, inserts, set, 1, 0, nullptr);
  Check(shown == (prepared ? 1 : 0));
  if (!prepared) Check(answer == -1);
  BwSetDialogResponder({});
  core::messages::FreeMessageModules();
  return 0;
}
