// The built-in text field: single- or multi-line, edited by its own
// windowless text editor (CBxTextEngine). A text set before the window
// exists is held and reaches the editor at the first paint.
//
// Events: 1 after every change of the text by the user or a method, 3 (1
// or 0) when a selection begins or ends, the stock KeyDown after Enter
// broke a multi-line text. While "EnabledKana" is on the parent hears each
// typed character and the reading of each input-method result (WM_NOTIFY
// code 4 with a BxKanaNotify record), and a null text when the text became
// empty. The right button shows the edit menu (32000) unless "EnabledMenu"
// is off.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "BuiltInCtrl.h"
#include "TextEditAccessible.h"
#include "TextEngine.h"

// The version of the text edit's persisted properties.
inline constexpr DWORD kTextEditPropertyVersion = 0x10002;

// The kana-reading record of the WM_NOTIFY the text edit sends its parent.
struct BxKanaNotify {
  HWND window;
  UINT id;
  UINT code;  // always kBxKanaNotifyCode
  const char16_t* text;
};
inline constexpr UINT kBxKanaNotifyCode = 4;

class BWEditText10 : public CBxBuiltInCtrl {
 public:
  BWEditText10();
  int GetControlKind() override { return kBxKindTextInput; }
  CBxAccessible& Accessible() override { return accessible_; }
  // After the version and the stock properties: "Ambient" (read and
  // ignored), "EnabledKana", "EnabledMenu", "EnabledMousePointer",
  // "MultiLine", "BorderStyle", "ScrollBars", "MaxLength", then "Text",
  // "PermitString" and "ForbidString" as blocks of UTF-16 units. Loaded
  // values go through the editor's setters; the text is held until the
  // next paint.
  void DoPropExchange(CPropExchange* px) override;

  CBxTextEngine& Engine() { return *engine_; }
  // The pending text when one is held, else the editor's text.
  CString Text() const;
  // With a window: drops the pending text and gives the text to the editor;
  // without one: holds it as the pending text.
  void SetText(LPCWSTR text);
  BOOL SetReadOnly(BOOL readOnly);
  BOOL SetPasswordChar(WCHAR character);
  // Replaces the whole text unless read-only, then marks it modified.
  void ReplaceText(LPCWSTR text);
  // Replaces the text of one line (without its break), through the filter.
  void SetLineText(int line, LPCWSTR text);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Attaching to a window that already exists: the editor takes its client
  // size and the parent's font, as at creation.
  BOOL SubclassWindow(HWND hwnd) override;

 protected:
  HRESULT GetOwnProperty(DISPID id, VARIANT* value) override;
  HRESULT PutOwnProperty(DISPID id, const VARIANT& value) override;
  HRESULT CallOwnMethod(DISPID id, WORD flags, const std::vector<VARIANT>& args,
                        VARIANT* result) override;

 private:
  // Event 1 and the value-change accessibility event.
  void NotifyChange();
  // After a command changed the text: modified, then the notice.
  void Changed();
  void TakeFocus();
  void ReportReading(const char16_t* text);
  HFONT ParentFont() const;
  void OnComposition(LPARAM& lParam);
  // The edit menu at a screen point (-1: the window's centre), its items
  // enabled by the editor's edit state.
  void ShowContextMenu(LPARAM lParam);
  // TRUE when the command changed the text.
  BOOL RunMenuCommand(UINT command);
  // A read-only text scrolls by the system's wheel lines (-1: a page).
  void OnWheel(WPARAM wParam);

  std::unique_ptr<CBxTextEngine> engine_;
  bool wantArrows_ = true;
  std::optional<std::u16string> pending_;
  bool tracking_ = false;
  BOOL enabledMenu_ = TRUE;
  BOOL enabledMousePointer_ = TRUE;
  BOOL enabledKana_ = FALSE;
  bool selectOnFocus_ = true;
  // A reading held back until the deletion of the whole text was reported.
  std::optional<std::u16string> pendingReading_;
  CBxTextEditAccessible accessible_{*this};
};
