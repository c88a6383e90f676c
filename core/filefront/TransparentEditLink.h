// The link with the master of transparent editing: a word processor that
// hands the application a figure of its own document to edit. Its exchange
// file is a compound file whose stream "EDITINFO" holds the master's window
// handle (its first 32-bit value, most significant byte first); the two
// talk through the registered window message "BWTransparencyEdit" (wParam
// 1: editing started, the application's window in lParam; 2: editing ended
// and the master takes the result; 0: editing ended without a result).
//
// The handle comes from a file, so it is trusted only while it names a
// live top-level window of another program: a file can never make the
// application send to one of its own windows or to a dead handle, and a
// send gives up on a master that hangs.
#pragma once

#include <string>

#include "com/Storage.h"
#include "win/Windows.h"

namespace core {

inline constexpr char16_t kTransparencyEditMessage[] = u"BWTransparencyEdit";
inline constexpr char16_t kEditInfoStream[] = u"EDITINFO";
inline constexpr ULONG kEditInfoBytes = 60;
inline constexpr WPARAM kTransparencyFailed = 0;
inline constexpr WPARAM kTransparencyStarted = 1;
inline constexpr WPARAM kTransparencyEnded = 2;
// How long a send waits for the master.
inline constexpr UINT kMasterSendTimeout = 5000;

class TransparentEditLink {
 public:
  TransparentEditLink() = default;
  ~TransparentEditLink() { Close(); }
  TransparentEditLink(const TransparentEditLink&) = delete;
  TransparentEditLink& operator=(const TransparentEditLink&) = delete;

  // Opens the exchange file at path (read, transacted, deny none), reads
  // the master's window from "EDITINFO", registers the message and stores
  // both in the current document. FALSE when the path is empty, the file
  // or the stream cannot be read, the stream holds fewer than four bytes,
  // or the handle names no live top-level window of another program.
  BOOL Open(const char16_t* path);
  // Editing started: posts (1, window) to the master.
  void NotifyStarted(HWND window);
  // Editing ended with a result: sends (2, 0).
  void NotifyEnded();
  // Editing ended without a result, or could not start: sends (0, 0).
  void NotifyFailed();
  // Editing failed right after NotifyStarted: posts (0, 0) behind the
  // posted start, where a send would reach the master before it.
  void NotifyFailedAfterStart();
  // Puts the master and the message into the current document
  // ("xbwTEMngMasterWnd", "xbwTEMngMessageID").
  void StoreInDocument();
  // Reads them back from the current document.
  void LoadFromDocument();
  // Lets the exchange file go and forgets its path.
  void Close();

  HWND MasterWindow() const { return masterWindow_; }
  UINT Message() const { return message_; }
  const std::u16string& Path() const { return path_; }

 private:
  IStorage* storage_ = nullptr;
  std::u16string path_;
  HWND masterWindow_ = nullptr;
  UINT message_ = 0;
};

// Whether the window is one the application may talk to as a master: a
// live top-level window of another program.
bool IsUsableMasterWindow(HWND window);

}  // namespace core
