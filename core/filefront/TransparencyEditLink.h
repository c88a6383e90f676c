// The link with the partner of transparency editing, a window of a word
// processor that hands the application a transparency to edit: its
// exchange file is a compound file whose stream "EDITINFO" holds the
// partner's window handle (its first 32-bit value, most significant byte
// first), and the two talk through the registered window message
// "BWTransparencyEdit" (wParam 1: the application's window handle in
// lParam; 2: the edit was accepted; 0: it was aborted).
#pragma once

#include "com/Storage.h"
#include "win/Windows.h"

namespace core {

inline constexpr char16_t kTransparencyEditMessage[] = u"BWTransparencyEdit";
inline constexpr char16_t kEditInfoStream[] = u"EDITINFO";
inline constexpr ULONG kEditInfoBytes = 60;
inline constexpr WPARAM kTransparencyAborted = 0;
inline constexpr WPARAM kTransparencyWindowHandle = 1;
inline constexpr WPARAM kTransparencyAccepted = 2;

class TransparencyEditLink {
 public:
  TransparencyEditLink() = default;
  ~TransparencyEditLink() { Disconnect(); }
  TransparencyEditLink(const TransparencyEditLink&) = delete;
  TransparencyEditLink& operator=(const TransparencyEditLink&) = delete;

  // Opens the exchange file at path (read, transacted, deny none), reads
  // the partner's window from "EDITINFO", registers the message and stores
  // the partner and the message in the current document
  // ("xbwTEMngMasterWnd", "xbwTEMngMessageID"). 1 when usable; 0 when the
  // path is empty or the file or stream cannot be read.
  int Start(const char16_t* path);
  // Reads the partner and the message back from the current document.
  void Connect();
  void PostWindowHandle(HWND window);
  void SendAccepted();
  void SendAborted();
  // Lets the exchange file go.
  void Disconnect();

  HWND Partner() const { return partner_; }
  UINT Message() const { return message_; }

 private:
  IStorage* storage_ = nullptr;
  HWND partner_ = nullptr;
  UINT message_ = 0;
};

// The notification of the text-editor manager: the window and message id
// the current document holds ("xbwTEMngMasterWnd", "xbwTEMngMessageID"),
// read when it is made; neither is checked. Reading raises what the
// document raises.
class CTextEditorNotify {
 public:
  CTextEditorNotify();
  // SendMessage(window, message id, 0, 0): its answer.
  LRESULT Send() const;

  HWND Window() const { return window_; }
  UINT Message() const { return message_; }

 private:
  HWND window_ = nullptr;
  UINT message_ = 0;
};

}  // namespace core
