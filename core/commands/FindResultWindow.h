// The hidden receiver of the file-find tool's results: a child window of
// the main window whose handle the tool is given. The tool sends
// WM_COPYDATA to it; the low 16 bits of dwData select the message:
//
//   2001  a new search begins: the folder and the list are emptied
//   2003  results: the block (FoundFilesBlock.h) replaces folder and list
//   2002  the tool has finished: the window is destroyed, the found files
//         opened, and the receiver deleted (the next search makes a new
//         one)
//
// Only the tools started for this receiver are heard: a WM_COPYDATA whose
// sending window belongs to any other process changes nothing. Every
// message is answered 0.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "zidu/Wnd.h"

namespace core {

inline constexpr uintptr_t kFindSearchBegins = 2001;
inline constexpr uintptr_t kFindSearchFinished = 2002;
inline constexpr uintptr_t kFindResults = 2003;
// A found file that no program opens (or that is itself a program, which
// is never started).
inline constexpr uint32_t kFoundFileNotOpenedCode = 0x02020CC5;

class CFindResultWindow : public CWnd {
 public:
  // A hidden child of parent (no title, the default size); FALSE when the
  // window cannot be made.
  BOOL Create(HWND parent);
  // Messages from the process are heard from now on.
  void AcceptTool(DWORD processId);
  // The folder and the list := those of the block.
  void ReceiveFoundFiles(std::span<const uint8_t> block);
  // Opens each found file in order with its type's program; a file that is
  // itself a program, or that no program opens, is reported
  // (kFoundFileNotOpenedCode) and the next one follows.
  void OpenFoundFiles();

  const std::string& Folder() const { return folder_; }
  const std::vector<std::string>& Files() const { return files_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool FromTool(WPARAM sender) const;
  // Destroys the window, opens the files and deletes this object.
  void Finish();

  std::string folder_;
  std::vector<std::string> files_;
  std::vector<DWORD> tools_;
};

// The receiver now, or null when none exists.
CFindResultWindow* FindResultWindow();
// The receiver, made and created as a child of the main window when none
// exists; null when it cannot be created.
CFindResultWindow* EnsureFindResultWindow(HWND mainWindow);
// Destroys the receiver, if any, without opening anything (the core's
// clean-up).
void ReleaseFindResultWindow();

}  // namespace core
