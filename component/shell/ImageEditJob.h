// ImageEditJob: one hand-off of a picture to the outside image editor. It
// finds the editor, makes the temporary picture path, starts the editor on
// the picture (ImageEditorLauncher), polls on the window thread until the
// editor is done, tells its notifier, and reads the edited picture back.
//
// The editor is available when the machine key
// "SOFTWARE\Brindlewax\Common\DravikImageEditor" exists and the maker's
// machine value "Krxf" under "Common\SETUP\Folder" names a folder holding
// "KRX.EXE"; without it the program of the ".bmg" file type edits the
// picture.
//
// The picture lives in a folder of its own inside the private temporary
// folder (made with mkdtemp, see win/Files.h), so no other user can take
// or redirect its name.
//
// Polling runs on a thread timer without a window: the first tick after
// 3000 ms, then every 50 ms, each tick killing its timer first. The first
// tick keeps waiting while the launcher watches the editor; otherwise (the
// editor handed the picture to a running instance, or already ended) it
// takes the picture's write time as the stamp and watches the file: done
// when the file cannot be opened or its write time changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/ImageEditorLauncher.h"
#include "win/Registry.h"
#include "win/Timer.h"

class ImageEditNotifier {
 public:
  virtual ~ImageEditNotifier() = default;
  virtual void EditorDone() = 0;
};

class ImageEditJob {
 public:
  static constexpr char16_t kEditorKey[] = u"SOFTWARE\\Brindlewax\\Common\\DravikImageEditor";
  static constexpr char kFolderKey[] = "Common\\SETUP\\Folder";
  static constexpr char kEditorFolderValue[] = "Krxf";
  static constexpr char16_t kEditorProgram[] = u"KRX.EXE";
  static constexpr char16_t kPictureName[] = u"DRAVIMG.BMP";
  static constexpr char16_t kTempPrefix[] = u"Drav";
  static constexpr char16_t kImageExtension[] = u".bmg";
  static constexpr UINT kFirstTickMs = 3000;
  static constexpr UINT kTickMs = 50;
  static constexpr int kReadBackTries = 10;
  static constexpr DWORD kReadBackPauseMs = 500;
  static constexpr DWORD kEditorFolderBytes = 256;

  // Looks for the editor (CheckAvailable).
  ImageEditJob();
  // Stops the editor's watch; the temporary folder is removed.
  ~ImageEditJob();
  ImageEditJob(const ImageEditJob&) = delete;
  ImageEditJob& operator=(const ImageEditJob&) = delete;

  bool CheckAvailable();
  bool IsEditorAvailable() const { return editorAvailable_; }
  const std::u16string& GetEditorPath() const { return editorPath_; }

  // A new folder in the private temporary folder and "DRAVIMG.BMP" in it;
  // false when the folder cannot be made or the path passes 260 units.
  bool MakeTempPicturePath();
  const std::u16string& GetPicturePath() const { return picturePath_; }
  // Starts the editor on the picture; false while a launcher exists,
  // without a notifier, or when the editor cannot be started.
  bool Start(ImageEditNotifier* notifier);
  // Stops polling and closes the launcher.
  void Stop();
  // Deletes the folder's files (those not starting with "."), the folder,
  // and forgets the path.
  void RemoveTempFolder();
  // Up to 10 times: waits 500 ms (Sleep, which the test clock replaces),
  // then tries the picture; the packed DIB of the first readable one.
  bool ReadBack(std::vector<uint8_t>* dib) const;

  bool IsPolling() const { return timer_ != 0; }
  // Whether the started editor's process is still running.
  bool IsEditorRunning() const { return launcher_ && launcher_->IsRunning(); }
  bool IsWatchingFile() const { return started_ && !waitingForProcess_; }

 private:
  static void OnTimer(HWND, UINT, UINT_PTR id, DWORD);
  static std::map<UINT_PTR, ImageEditJob*>& Jobs();
  void SetPollTimer(UINT milliseconds);
  void KillPollTimer();
  void Tick();
  std::string AssociatedProgram() const;

  std::unique_ptr<ImageEditorLauncher> launcher_;
  ImageEditNotifier* notifier_ = nullptr;
  std::u16string picturePath_;
  bool started_ = false;
  bool firstTick_ = false;
  bool waitingForProcess_ = false;
  FILETIME stamp_{};
  bool editorAvailable_ = false;
  std::u16string editorPath_;
  UINT_PTR timer_ = 0;
};
