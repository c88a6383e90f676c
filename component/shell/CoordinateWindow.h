// CCoordinateWindow: the component's one floating window that shows the
// coordinates of the mouse while a figure is drawn or edited. The
// application object owns it (created on the first request to show it,
// destroyed when it is hidden or the component shuts down) and forwards
// the values the mouse modes give it while it is shown.
//
// So far the window is a plain pop-up titled "座標表示" with the styles the
// caption setting asks for, bound to the active document, and it keeps the
// last notice value and point it was given; drawing the values, the
// caption by unit and the settings members come with the coordinate
// window's own work.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "win/Windows.h"

class CDravDoc;

class CCoordinateWindow {
 public:
  // The class name the application registers the window class under.
  static constexpr char16_t kClassName[] = u"BwDravCoordinateWindow";
  static constexpr char16_t kTitle[] = u"座標表示";
  // Pop-up, caption, system menu, sizing frame; without the caption a
  // border instead. Extended: tool window and window edge.
  static constexpr DWORD kStyleWithCaption = 0x80CC0000;
  static constexpr DWORD kStyleWithoutCaption = 0x808C0000;
  static constexpr DWORD kExStyle = 0x180;

  CCoordinateWindow() = default;
  ~CCoordinateWindow();
  CCoordinateWindow(const CCoordinateWindow&) = delete;
  CCoordinateWindow& operator=(const CCoordinateWindow&) = delete;

  // Creates the window at rect (left, top, right, bottom) under owner with
  // the class instance registered under kClassName; false when it cannot
  // be made. The rectangle comes from the core's settings record as it was
  // given, so the window takes its left and top held to -32768 to 32767 and
  // its width and height (right - left and bottom - top, wrapping as the
  // record's sums do) held to 0 to the screen's width and height.
  bool Create(const RECT& rect, bool caption, HWND owner, HINSTANCE instance);
  // Destroys the window (the object stays).
  void Close();
  HWND GetHwnd() const { return hwnd_; }
  void Bind(CDravDoc* document) { document_ = document; }
  CDravDoc* GetDocument() const { return document_; }

  // A notice of the mouse modes; the window repaints.
  void TakeValue(int32_t value);
  // The mouse point of the active view's pane (document coordinates); the
  // window repaints.
  void TakePoint(int32_t x, int32_t y);
  // A work record of a mode (kinds 0 to 9: a copy of the length its u16 at
  // byte 4 gives), with its point count or state and the keys; the window
  // repaints.
  void TakeRecord(const uint8_t* record, int pointsOrState, uint32_t keys);
  // The mode's tracking ended: the window drops the record and repaints.
  void EndRecord();
  const std::vector<uint8_t>& GetLastRecord() const { return lastRecord_; }
  std::optional<int32_t> GetLastValue() const { return lastValue_; }
  std::optional<POINT> GetLastPoint() const { return lastPoint_; }

 private:
  HWND hwnd_ = nullptr;
  CDravDoc* document_ = nullptr;
  std::optional<int32_t> lastValue_;
  std::optional<POINT> lastPoint_;
  std::vector<uint8_t> lastRecord_;
  int lastRecordPoints_ = 0;
  uint32_t lastRecordKeys_ = 0;
};
