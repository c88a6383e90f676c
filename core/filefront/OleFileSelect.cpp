#include "OleFileSelect.h"

#include <unistd.h>

#include "win/Paths.h"

namespace core {

namespace {

OleFileChoice& TestChoice() {
  static OleFileChoice choice;
  return choice;
}

}  // namespace

int ChooseOleFile(const OleFileSelectRequest& request, std::u16string* path) {
  if (TestChoice()) return TestChoice()(request, path);
  // Not built yet: waits for the file selection dialog.
  return 2;
}

void SetOleFileChoiceForTest(OleFileChoice choice) { TestChoice() = std::move(choice); }

std::u16string OleFileSelectFolder() {
  char folder[1024];
  if (!::getcwd(folder, sizeof folder)) return {};
  return win::WindowsPathFromLinux(folder);
}

}  // namespace core
