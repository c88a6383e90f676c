// ImageEditorLauncher: opens a file with a program the way the system's
// shell would, and tells whether the program still runs.
//
// The file type's verb command (and its DDE settings) come from the
// registry's file types: HKEY_CLASSES_ROOT\<extension> names the class,
// <class>\shell\<verb>\command (or <class>\<branch>\<verb>\command) holds
// the command, and "ddeexec" below the verb its DDE command with
// "ifexec", "Application" and "Topic". A ".LNK" file is started as
// itself.
//
// Programs are started with an argument vector: the file is one argument
// whatever it holds (blanks, quotes, ";"), and nothing runs through a
// shell. With the image-edit flag the program gets "/BwImageEdit", the file
// and the title "Dravikイメージ編集".
//
// Without a branch the program (or the file's type) is started through
// ShellExecuteExA. With a branch a named event (the file's path with every
// "\" a "/") is made for the program to signal when it is done, and the
// DDE path runs: the command goes to a running server when one answers,
// else the program is started (and reached through DDE when the verb has
// a DDE command). One DDE start runs at a time in the program.
//
// A wait thread waits for the event, or else the process, and then clears
// the running flag. The launcher alone owns the process and event handles
// and closes each once; Close ends the wait (the thread leaves within one
// wait slice) without killing anything.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "win/Dde.h"
#include "win/WinTypes.h"

class ImageEditorLauncher {
 public:
  static constexpr char kImageEditSwitch[] = "/BwImageEdit";
  static constexpr char16_t kImageEditTitle[] = u"Dravikイメージ編集";
  static constexpr char16_t kShellBranch[] = u"BwShell";
  static constexpr char16_t kOpenVerb[] = u"open";
  // A registry value that does not exist ends the reading without error.
  static constexpr LONG kValueNotFound = 2;
  // The longest wait for a started program to become idle.
  static constexpr DWORD kIdleWaitMs = 10000;
  // How long the wait thread waits between looks at its stop request.
  static constexpr DWORD kWaitSliceMs = 50;

  ImageEditorLauncher() = default;
  ~ImageEditorLauncher() { Close(); }
  ImageEditorLauncher(const ImageEditorLauncher&) = delete;
  ImageEditorLauncher& operator=(const ImageEditorLauncher&) = delete;

  // TRUE when the program was started or reached. A registry read that
  // fails otherwise than "not found" fails the open and stays in
  // GetRegistryError (the verb "Open" is tried once when the verb has no
  // command).
  BOOL Open(const char16_t* verb, const char16_t* file, const char16_t* program,
            const char16_t* branch, BOOL imageEdit);
  // Ends the wait, closes the handles, ends a DDE conversation and forgets
  // the texts.
  void Close();
  BOOL IsRunning() const { return running_ ? TRUE : FALSE; }
  // Whether a wait thread still watches the program (a DDE hand-off to a
  // program that was already running has none: its user watches the
  // file).
  bool IsWatched() const { return running_ && waiter_.joinable(); }
  LONG GetRegistryError() const { return registryError_; }
  // Whether the launcher waits for a named event rather than the process.
  bool WaitsForEvent() const { return event_ != nullptr; }

 private:
  BOOL ReadCommand(const std::string& verb, const std::string& branch);
  LONG ReadValue(const std::string& key, std::string* out);
  std::vector<std::string> ProgramArguments() const;
  BOOL StartWithShell(const std::string& verb);
  BOOL StartProgram();
  BOOL OpenWithDde();
  void StartWaitThread();

  std::string file_;
  std::string program_;
  std::string command_;
  std::string ddeCommand_;
  std::string ddeIfExec_;
  std::string ddeApplication_;
  std::string ddeTopic_;
  bool fromBranch_ = false;
  bool imageEdit_ = false;
  LONG registryError_ = 0;

  HANDLE process_ = nullptr;
  HANDLE event_ = nullptr;
  std::atomic<bool> running_{false};
  std::atomic<bool> stop_{false};
  std::thread waiter_;
};
