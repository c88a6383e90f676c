// The windowless text editor behind the built-in text fields. Its host
// control forwards keyboard, character, input-method, mouse, scroll, size,
// focus and paint messages to it and hears back through two messages sent
// to the host's window:
//   0x401 (lParam: the one-character text about to be typed, or 0 when the
//         whole text is being deleted), only while character notices are on;
//   0x402 (lParam: 1 when a selection begins, 0 when it ends).
//
// The text is kept as a ring of display lines (TextLineNode): each line holds
// its characters, one pixel width per character (the node's attribute words)
// and one attribute byte per character (its flag bytes; 1 draws the
// character underlined); a line's further word is 1 when the line ends a
// paragraph (a hard break, "\r\n" in the text, counting 2 characters).
// Character offsets count 2 per hard break. An edit replaces a range of
// offsets and lays out again only the paragraphs it touched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "TextLineStore.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "zemalib/Zema.h"
#include "zidu/Wnd.h"

inline constexpr UINT kTextEngineCharNotice = 0x401;
inline constexpr UINT kTextEngineSelectionNotice = 0x402;

// GetEditState bits.
inline constexpr UINT kEditCanUndo = 0x01;
inline constexpr UINT kEditCanCut = 0x02;
inline constexpr UINT kEditCanCopy = 0x04;
inline constexpr UINT kEditCanPaste = 0x08;
inline constexpr UINT kEditCanDelete = 0x10;
inline constexpr UINT kEditCanSelectAll = 0x20;
// What a read-only text keeps of those bits.
inline constexpr UINT kEditReadOnlyMask = 0xE4;

// The result bits of a composition message's lParam, which a window that
// took the result removes before default processing.
inline constexpr LPARAM kBxCompositionResultBits = 0x200 | 0x400 | 0x800 | 0x1000;
// A string of the input method's last composition by index
// (GCS_RESULTSTR, GCS_RESULTREADSTR); empty when there is none.
std::u16string BxCompositionString(HZEMACTX context, DWORD index);

class CBxTextEngine {
 public:
  enum UndoKind { kUndoNone = 0, kUndoTyping = 1, kUndoForward = 2, kUndoBackward = 3 };

  explicit CBxTextEngine(CWnd* host);
  virtual ~CBxTextEngine();
  CBxTextEngine(const CBxTextEngine&) = delete;
  CBxTextEngine& operator=(const CBxTextEngine&) = delete;

  // Measuring and drawing font (null: the system's GUI font); the text is
  // measured and laid out again.
  void SetFont(HFONT font);
  void FocusIn();
  void FocusOut();
  void Resize(int width, int height);
  void Paint(HDC dc, const RECT& client);
  // Both answer TRUE when the text changed.
  BOOL KeyDown(UINT key);
  BOOL Char(UINT code);
  // A character of the input method, through the text library's character
  // code (a code page 932 pair while the Japanese input language is on).
  BOOL ImeChar(UINT code);
  BOOL InsertComposition(std::u16string_view text);
  void Click(UINT keys, POINT point);
  void DoubleClick(POINT point);
  void Drag(UINT keys, POINT point);
  void HScroll(int code, int position);
  void VScroll(int code, int position);
  // Passes WM_INPUTLANGCHANGE on to the text library, which measures and
  // converts typed text for the language switched to.
  void InputLanguageChanged(WPARAM charset, LPARAM layout);

  // Replaces the whole text (filtered as typed text); the undo record is
  // emptied and the text counts as unmodified. FALSE when nothing was put
  // in.
  BOOL SetText(std::u16string_view text, BOOL redraw);
  // The text with "\r\n" after each paragraph but the last; empty for none.
  std::u16string GetText() const;
  std::u16string GetSelectedText() const;
  // Inserts at the caret, replacing the selection. TRUE when the text
  // changed.
  BOOL InsertText(std::u16string_view text, BOOL redraw);

  BOOL Copy();
  BOOL Cut();
  BOOL Paste();
  BOOL Undo();
  BOOL DeleteSelection();
  BOOL SelectAll();
  void ClearSelection();
  BOOL SetSel(LONG first, LONG last);
  void SetCaret(int line, int column);

  int GetLineCount() const;
  int GetTopLine() const { return topLine_; }
  int GetCaretLine() const;
  int GetCaretColumn() const;
  LONG LineFromChar(LONG offset) const;
  LONG LineIndex(int line) const;
  LONG LineLength(int line) const;
  std::u16string GetLine(int line) const;
  int GetAttribute(int line, int column) const;
  BOOL SetAttribute(int line, int column, int value);

  BOOL SetMultiLine(BOOL multiLine);
  BOOL SetScrollBars(int style);
  BOOL SetBorderStyle(int style);
  BOOL SetReadOnly(BOOL readOnly);
  BOOL SetPasswordChar(WCHAR character);
  BOOL SetMaxLength(LONG limit);
  BOOL SetPermitted(std::u16string_view characters);
  BOOL SetForbidden(std::u16string_view characters);
  BOOL SetEnabled(BOOL enabled);
  BOOL SetModified(BOOL modified);
  void EmptyUndo();
  void SetCharNotices(BOOL on) { charNotices_ = on != 0; }
  UINT GetEditState() const;

  BOOL IsMultiLine() const { return multiLine_; }
  int ScrollBars() const { return scrollBars_; }
  int BorderStyle() const { return borderStyle_; }
  BOOL IsReadOnly() const { return readOnly_; }
  BOOL IsEnabled() const { return enabled_; }
  BOOL IsModified() const { return modified_; }
  WCHAR PasswordChar() const { return passwordChar_; }
  LONG MaxLength() const { return limit_; }
  LONG CharacterCount() const { return count_; }
  const std::u16string& Permitted() const { return permitted_; }
  const std::u16string& Forbidden() const { return forbidden_; }
  BOOL CharNotices() const { return charNotices_; }
  UndoKind UndoKindNow() const { return undoKind_; }
  bool HasSelection() const { return anchor_ >= 0 && anchor_ != caret_; }
  // The selection as offsets, start before end (end just past the last
  // selected character); both the caret without a selection.
  void GetSel(LONG* start, LONG* end) const {
    const LONG from = HasSelection() ? anchor_ : caret_;
    *start = from < caret_ ? from : caret_;
    *end = from < caret_ ? caret_ : from;
  }
  // The caret as a character offset.
  LONG CaretOffset() const { return caret_; }
  LONG OriginX() const { return originX_; }
  const RECT& TextRect() const { return textRect_; }
  int LineHeight() const { return lineHeight_; }

 private:
  struct Place {
    TextLineNode* line;
    int index;
    int column;
  };
  // A run of text being laid out: units with their widths and attribute
  // bytes, "\r\n" standing for a hard break (both widths 0).
  struct Run {
    std::u16string text;
    std::vector<uint32_t> widths;
    std::vector<uint8_t> attributes;
  };

  HWND Window() const { return host_ ? host_->GetSafeHwnd() : nullptr; }
  TextLineNode* Head() const { return store_.Head(); }
  TextLineNode* LineAt(int index) const;
  Place PlaceOf(LONG offset) const;
  LONG OffsetOf(const TextLineNode* line, int column) const;
  bool Wrapping() const;
  int WidthOf(char16_t c);
  void ReadMetrics();

  // The filter: the units of text that may go in at the caret, "\r\n"
  // kept for hard breaks while multi-line; room is the characters left.
  std::u16string Filter(std::u16string_view text, LONG room) const;
  // -2 forbidden or not permitted, 0 a control character, 1 allowed.
  int Allowed(char16_t c) const;
  // Replaces the offsets from to to with the units given (already filtered)
  // and lays the touched paragraphs out again. FALSE when memory ran short
  // (nothing changed).
  bool Replace(LONG from, LONG to, std::u16string_view units);
  bool LayOut(TextLineNode* first, TextLineNode* last, Run& run, bool lastHard);
  void Relayout();
  // The text rectangle inside the border and the scroll bars' place; the
  // bars are made, moved or destroyed as the scroll-bar style asks.
  void LayOutTextRect();
  void LayOutScrollBars();
  // The bars' ranges and positions from the lines and the view: vertical 0
  // to line count - 1 at the top line, horizontal 0 to widest - 1 at
  // -origin x; a bar whose range cannot scroll, or of a disabled engine,
  // is disabled.
  void UpdateScrollBars();
  LONG MeasureWidest() const;
  Run Collect(LONG from, LONG to) const;
  std::u16string TextBetween(LONG from, LONG to) const;

  // Typing: the record continues when it holds the same kind at this place.
  void RecordTyping(LONG at, std::u16string_view units);
  void RecordDeletion(UndoKind kind, LONG at, std::u16string_view units);
  BOOL TypeCharacter(char16_t c);
  BOOL Enter();
  // Backspace (backward) and Delete: the selection, else the character or
  // hard break before or after the caret.
  BOOL DeleteNextTo(bool backward);
  // Removes the offsets from to to, records them under kind and leaves the
  // caret at from.
  BOOL Remove(LONG from, LONG to, UndoKind kind);
  BOOL InsertFiltered(std::u16string_view text, bool record);

  void SetSelection(LONG anchor, LONG caret);
  void MoveCaretTo(LONG offset, bool extend);
  LONG WordLeft(LONG offset) const;
  LONG WordRight(LONG offset) const;
  LONG OffsetAtPoint(POINT point) const;
  int ColumnAtX(const TextLineNode* line, int x) const;
  int XOfColumn(const TextLineNode* line, int column) const;
  void ScrollLines(int lines);
  void ScrollX(LONG originX);
  void PlaceCaret();
  // Where the shown caret lies in client coordinates; empty without one.
  RECT CaretCell() const;
  // Repaints the caret's painted cell and its new one when they differ.
  void RefreshCaretCell();
  void KeepCaretVisible();
  void Redraw();
  int VisibleLines() const;

  CWnd* host_;
  TextLineStore store_;
  LONG caret_ = 0;
  LONG anchor_ = -1;
  int topLine_ = 0;
  LONG originX_ = 0;
  LONG count_ = 0;
  HFONT font_ = nullptr;
  HDC measureDc_ = nullptr;
  std::unordered_map<char16_t, int> widthCache_;
  int lineHeight_ = 16;
  int averageWidth_ = 8;
  int maxWidth_ = 16;
  LONG limit_ = 1024;
  BOOL multiLine_ = FALSE;
  std::u16string permitted_;
  std::u16string forbidden_;
  int scrollBars_ = 0;
  BOOL enabled_ = TRUE;
  int borderStyle_ = 1;
  COLORREF background_;
  COLORREF textColour_;
  BOOL readOnly_ = FALSE;
  BOOL modified_ = FALSE;
  WCHAR passwordChar_ = 0;
  BOOL selectionEnabled_ = TRUE;
  UndoKind undoKind_ = kUndoNone;
  std::u16string undoText_;
  LONG undoAt_ = -1;
  RECT cornerRect_{};
  RECT textRect_{3, 3, 3, 3};
  BOOL charNotices_ = FALSE;
  LONG widest_ = 0;
  BOOL focused_ = FALSE;
  // The caret as last painted.
  RECT caretCell_{};
  // Child windows of the host: the vertical and horizontal bars and the
  // size box in the corner between them.
  HWND verticalBar_ = nullptr;
  HWND horizontalBar_ = nullptr;
  HWND sizeBox_ = nullptr;
};
