/*
 * Hands a picture in a temporary folder to an outside editor and finds out when the editing is
 * over. MakeTempPicturePath must come before Start, which refuses without a path; a thread timer
 * then calls Tick until the editor's process has ended or, when that cannot be watched, until the
 * file changes or can no longer be read. Tick then stops the job and tells the notifier, after
 * which ReadBack can fetch the picture. The static job map leads from a timer id back to its job.
 */
#include "shell/ImageEditJob.h"

#include <cstdio>
#include <optional>

#include "files/PictureFile.h"
#include "bwmisc32/MiscRegistry.h"
#include "win/Files.h"
#include "win/Paths.h"
#include "win/Shell.h"
#include "win/Text.h"

namespace {

constexpr char16_t kPathSeparator = u'\\';
constexpr char16_t kHiddenNameStart = u'.';
constexpr size_t kTempSuffixUnits = 4;  // ".TMP"

bool SameTime(const FILETIME& a, const FILETIME& b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

std::u16string TempFolder() {
  WCHAR folder[MAX_PATH] = {};
  const DWORD units = GetTempPathW(MAX_PATH, folder);
  // GetTempPathW answers the size it needs when the buffer is too small, so only a count below
  // MAX_PATH means a filled buffer.
  return units > 0 && units < MAX_PATH ? std::u16string(folder, units) : std::u16string();
}

}  // namespace

ImageEditJob::ImageEditJob() { CheckAvailable(); }

ImageEditJob::~ImageEditJob() {
  // Stopping first takes the job out of the timer map, which would otherwise keep a pointer to a
  // destroyed object.
  Stop();
  RemoveTempFolder();
}

std::map<UINT_PTR, ImageEditJob*>& ImageEditJob::Jobs() {
  static std::map<UINT_PTR, ImageEditJob*> jobs;
  return jobs;
}

bool ImageEditJob::CheckAvailable() {
  editorAvailable_ = false;
  editorPath_.clear();
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEditorKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  char folder[kEditorFolderBytes] = {};
  DWORD size = sizeof folder;
  if (MiscRegReadList(HKEY_LOCAL_MACHINE, kFolderKey, kEditorFolderValue, folder, &size) != 0) {
    return false;
  }
  const std::optional<std::u16string> wide = win::AnsiToWide(folder);
  if (!wide) return false;
  const std::u16string path = *wide + kPathSeparator + kEditorProgram;
  const std::optional<std::string> linux = win::LinuxPathFromWindows(path);
  // The program file may stand without its ".exe", as programs do here.
  const std::optional<std::string> bare =
      win::LinuxPathFromWindows(path.substr(0, path.size() - kTempSuffixUnits));
  std::FILE* file = linux ? std::fopen(linux->c_str(), "rb") : nullptr;
  if (!file && bare) file = std::fopen(bare->c_str(), "rb");
  if (!file) return false;
  std::fclose(file);
  editorPath_ = path;
  editorAvailable_ = true;
  return true;
}

bool ImageEditJob::MakeTempPicturePath() {
  const std::u16string folder = TempFolder();
  if (folder.empty()) return false;
  WCHAR name[MAX_PATH] = {};
  if (!GetTempFileNameW(folder.c_str(), kTempPrefix, 0, name)) return false;
  // GetTempFileNameW has created an empty file to reserve the name; it must go before a folder can
  // take that name.
  DeleteFileW(name);
  if (!CreateDirectoryW(name, nullptr)) return false;
  const std::u16string path = std::u16string(name) + kPathSeparator + kPictureName;
  if (path.size() >= MAX_PATH) {
    RemoveDirectoryW(name);
    return false;
  }
  picturePath_ = path;
  return true;
}

std::string ImageEditJob::AssociatedProgram() const {
  const std::u16string folder = TempFolder();
  WCHAR name[MAX_PATH] = {};
  if (folder.empty() || !GetTempFileNameW(folder.c_str(), kTempPrefix, 0, name)) return {};
  DeleteFileW(name);
  std::u16string probe(name);
  probe.replace(probe.size() - kTempSuffixUnits, kTempSuffixUnits, kImageExtension);
  const std::optional<std::string> ansi = win::WideToAnsi(probe);
  const std::optional<std::string> linux = win::LinuxPathFromWindows(probe);
  if (!ansi || !linux) return {};
  // FindExecutableA needs a real file with the picture extension, so an empty one is made; "x"
  // refuses an existing file instead of overwriting it.
  std::FILE* file = std::fopen(linux->c_str(), "wx");
  if (!file) return {};
  std::fclose(file);
  char program[MAX_PATH] = {};
  const INT_PTR found = FindExecutableA(ansi->c_str(), nullptr, program);
  DeleteFileW(probe.c_str());
  return found > 32 ? std::string(program) : std::string();
}

bool ImageEditJob::Start(ImageEditNotifier* notifier) {
  if (launcher_ || !notifier || picturePath_.empty()) return false;
  std::u16string program = editorPath_;
  if (!editorAvailable_) {
    const std::optional<std::u16string> associated = win::AnsiToWide(AssociatedProgram());
    program = associated.value_or(u"");
  }
  launcher_ = std::make_unique<ImageEditorLauncher>();
  if (!launcher_->Open(ImageEditorLauncher::kOpenVerb, picturePath_.c_str(),
                       program.empty() ? nullptr : program.c_str(), nullptr,
                       editorAvailable_ ? TRUE : FALSE)) {
    // Dropped because a set launcher_ means a running job and would make the next Start refuse.
    launcher_.reset();
    return false;
  }
  started_ = true;
  firstTick_ = true;
  waitingForProcess_ = true;
  notifier_ = notifier;
  SetPollTimer(kFirstTickMs);
  return true;
}

void ImageEditJob::Stop() {
  KillPollTimer();
  if (launcher_) launcher_->Close();
  launcher_.reset();
  started_ = false;
}

void ImageEditJob::RemoveTempFolder() {
  if (picturePath_.empty()) return;
  const std::u16string folder = picturePath_.substr(0, picturePath_.rfind(kPathSeparator));
  for (const std::u16string& name : BwFolderFileNames(folder.c_str())) {
    if (!name.empty() && name.front() != kHiddenNameStart) {
      DeleteFileW((folder + kPathSeparator + name).c_str());
    }
  }
  RemoveDirectoryW(folder.c_str());
  picturePath_.clear();
}

bool ImageEditJob::ReadBack(std::vector<uint8_t>* dib) const {
  for (int attempt = 0; attempt < kReadBackTries; ++attempt) {
    // Blocks the caller for a pause before each try. Once the file can be opened, the result of
    // reading it is final, even when it is a failure.
    Sleep(kReadBackPauseMs);
    if (BwCanOpenFileForReading(picturePath_.c_str())) {
      return picture_file::ReadBitmapFile(picturePath_.c_str(), dib);
    }
  }
  return false;
}

void ImageEditJob::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  // A tick already queued when its timer was killed can still arrive; its id is then no longer in
  // the map and is ignored.
  auto found = Jobs().find(id);
  if (found != Jobs().end()) found->second->Tick();
}

void ImageEditJob::SetPollTimer(UINT milliseconds) {
  timer_ = SetTimer(nullptr, 0, milliseconds, &ImageEditJob::OnTimer);
  if (timer_) Jobs()[timer_] = this;
}

void ImageEditJob::KillPollTimer() {
  if (!timer_) return;
  KillTimer(nullptr, timer_);
  Jobs().erase(timer_);
  timer_ = 0;
}

void ImageEditJob::Tick() {
  // Each timer serves one tick; it is set again below while the edit goes on, which lets the
  // period change from kFirstTickMs to kTickMs.
  KillPollTimer();
  if (!launcher_) return;
  bool done = false;
  if (firstTick_) {
    firstTick_ = false;
    if (!launcher_->IsWatched()) {
      waitingForProcess_ = false;
      // Without a process to watch, this write time becomes the mark that later ticks compare
      // with; if it cannot be read, the job ends at once.
      done = !BwGetFileWriteTime(picturePath_.c_str(), &stamp_);
    }
  } else if (waitingForProcess_) {
    done = !launcher_->IsRunning();
  } else {
    FILETIME now{};
    done = !BwCanOpenFileForReading(picturePath_.c_str()) ||
           !BwGetFileWriteTime(picturePath_.c_str(), &now) || !SameTime(now, stamp_);
  }
  if (!done) {
    SetPollTimer(kTickMs);
    return;
  }
  ImageEditNotifier* notifier = notifier_;
  // Stop comes before the call so that EditorDone finds the job idle and may start it again; no
  // member is used afterwards.
  Stop();
  if (notifier) notifier->EditorDone();
}
