// The built-in multi-line text edit: an inner editor holding the text
// (lines end with "\r\n") and, before the control's window exists, a
// pending text. Lines and character positions count from 0.
#pragma once

#include <optional>
#include <string>

#include "BuiltInCtrl.h"

// The inner editor of the text edit.
class CBxTextEditor {
 public:
  std::u16string text;
  bool locked = false;
  bool changed = false;
  LONG lowerBound = 0;
  LONG numeric = 0;
  SHORT layoutValue = 0;
  SHORT secondValue = 0;
  LONG selFirst = 0;
  LONG selLast = 0;
  LONG caret = 0;

  int LineCount() const;
  // Start of line (-1 for no such line).
  LONG LineStart(int line) const;
  // Length without the break (-1 for no such line).
  LONG LineLength(int line) const;
  int LineOf(LONG position) const;
  BOOL SetNumeric(LONG value);
  void SetTextAtLine(int line, std::u16string_view value);
  // Takes a new text; the selection and the caret go back to its start, so
  // that none of them points into text that is no longer there.
  void SetText(std::u16string value);
  // Moves the caret to a position of a line, kept within the line.
  void MoveCaret(int line, LONG position);
  BOOL Select(LONG first, LONG last);
};

class BWEditText10 : public CBxBuiltInCtrl {
 public:
  BWEditText10() = default;
  int GetControlKind() override { return kBxKindTextInput; }

  CBxTextEditor& Editor() { return editor_; }
  // The pending text when one is held, else the editor's text.
  CString Text() const;
  // With a window: drops the pending text and gives the text to the editor
  // with notification; without one: replaces a held pending text.
  void SetText(LPCWSTR text);
  // Holds text until the window exists.
  void SetPendingText(LPCWSTR text) { pending_ = std::u16string(text ? text : u""); }
  BOOL SetLocked(BOOL locked);
  void SetSecondValue(SHORT value);
  // Replaces the text unless locked, then marks it changed.
  void ReplaceText(LPCWSTR text);

 protected:
  HRESULT GetOwnProperty(DISPID id, VARIANT* value) override;
  HRESULT PutOwnProperty(DISPID id, const VARIANT& value) override;
  HRESULT CallOwnMethod(DISPID id, WORD flags, const std::vector<VARIANT>& args,
                        VARIANT* result) override;

 private:
  void NotifyOwner();

  CBxTextEditor editor_;
  std::optional<std::u16string> pending_;
  LONG setting1_ = 0;
  CString texts_[2];
  LONG values_[2] = {0, 0};  // numbers 8 and 10
  LONG value11_ = 0;
};
