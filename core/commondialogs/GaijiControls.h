// The external-character dialogs' calls of their two outside controls
// (GaijiControlMembers.h), by dispatch id. Every call is guarded: a
// control that fails a call, or a dialog without the control, gives 0 for
// a number, FALSE for a result, an empty text, and for the converter's
// method 11 a failure (1), so that a missing control never passes for a
// done conversion or registration.
#pragma once

#include <string>

#include "../framework/AliasWnd.h"

// The converter control (4022 of dialog 31002).
class CxbwGijCVCtrlWrap {
 public:
  explicit CxbwGijCVCtrlWrap(HWND control);

  void SetOutputFile(const std::u16string& path);
  void SetFaceName(const std::u16string& name);
  void SetDotSize(long size);
  void SetHalfWidth(long halfWidth);
  void SetStep(long step);
  long Step();
  void SetSourceFile(const std::u16string& path);
  long Total();
  std::u16string DoneText();
  // Non-zero when the conversion failed.
  long Convert();

 private:
  template <typename Call>
  bool Guarded(Call call);

  bool bound_ = false;
  CBxAliasWnd control_;
};

// The registration control (4021 of dialogs 31003 and 31004); fonts and
// faces are numbered from 1, slot 0 is the standard registration's.
class CxbwGijRGCtrlWrap {
 public:
  explicit CxbwGijRGCtrlWrap(HWND control);

  long FontCount();
  long FaceCount();
  BOOL Prepare(long mode);
  std::u16string FontName(long font);
  std::u16string Entry(long font, long slot);
  std::u16string FaceName(long face);
  BOOL Register(const std::u16string& name, long font, long slot);
  BOOL Remove(long font, long slot);
  BOOL Commit();

 private:
  template <typename Call>
  bool Guarded(Call call);
  std::u16string Text(DISPID id, const char* types, long first, long second);

  bool bound_ = false;
  CBxAliasWnd control_;
};
