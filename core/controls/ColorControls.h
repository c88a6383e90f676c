// The colour edit and the colour bar: a colour by hue (0 to 359 degrees),
// saturation and value (0 to 255 each). The colour edit picks hue and
// saturation on a plane at the colour's brightness; the colour bar picks
// the value on a vertical bar of 32 bands at a given hue and saturation.
// Both fire event 1 (hue, saturation, value and the 24-bit colour) with a
// value-changed accessibility event on every change, and share the
// integer colour model of the colour edit.
#pragma once

#include <cstdint>
#include <memory>

#include "ControlNumbers.h"

// A colour as hue, saturation and value.
struct HsvColor {
  uint16_t hue = 0;
  uint16_t saturation = 0;
  uint16_t value = 0;
};

// What the two controls share: the three numbers, the colour they make,
// properties 1 to 3, the change event and the drag state.
class CBxHsvColorCtrl : public CBxBuiltInCtrl {
 public:
  const HsvColor& Hsv() const { return hsv_; }
  COLORREF Color() const { return color_; }
  bool Dragging() const { return dragging_; }

  // Property 1, 2 or 3 as a user's change through the accessible object:
  // refused (false) out of range; an unchanged value is taken and changes
  // nothing.
  bool SetComponent(int index, LONG value);
  // Reads the stock properties under the controls' own version; nothing
  // of their own is kept, and nothing is written.
  void DoPropExchange(CPropExchange* px) override;
  // Painting, and the mouse messages reaching the control's handlers
  // before the control library's procedure; losing the focus ends a drag.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  CBxHsvColorCtrl(HsvColor hsv, COLORREF color) : hsv_(hsv), color_(color) {}

  HRESULT GetHue(VARIANT* value);
  HRESULT PutHue(const VARIANT& value);
  HRESULT GetSaturation(VARIANT* value);
  HRESULT PutSaturation(const VARIANT& value);
  HRESULT GetValue(VARIANT* value);
  HRESULT PutValue(const VARIANT& value);

  // Event 1 with the numbers and the colour, and the value-changed event.
  void FireChange();
  // Ends a drag: the cursor is let go and the drag flag cleared.
  void ReleaseDrag();
  // Screen rectangle of client coordinates, right and bottom outside.
  RECT ToScreen(const RECT& client) const;
  // Each control's painting and mouse handling, reached from WindowProc.
  virtual void Paint() = 0;
  virtual void OnButtonDown(POINT point) = 0;
  virtual void OnMouseMove(POINT point) = 0;
  virtual void OnButtonUp(POINT point) = 0;

  HsvColor hsv_;
  COLORREF color_;
  bool dragging_ = false;
  // A change found while tracking the mouse and not reported yet.
  bool changed_ = false;
};

class BWColorEdit10 : public CBxNumberedCtrl<BWColorEdit10, CBxHsvColorCtrl> {
 public:
  static constexpr int kInset = 4;
  static constexpr int kColumns = 45;
  static constexpr int kBands = 32;

  BWColorEdit10();
  ~BWColorEdit10() override;
  static std::span<const Entry> Numbers();
  CBxAccessible& Accessible() override;

  // The colour model both controls share. RgbToHsv answers the three
  // numbers packed as hue x 65536 + saturation x 256 + value.
  static LONG RgbToHsv(int red, int green, int blue);
  static COLORREF HsvToRgb(int hue, int saturation, int value);
  // FALSE above 0xFFFFFF; else the numbers become the colour's, a changed
  // colour is kept and fired, and the control repaints.
  BOOL SetColorValue(COLORREF color);

  // The client rectangle less kInset; its right and bottom lines belong to
  // it when hit testing.
  RECT PlaneRect() const;

 private:
  void PaintPlane(HDC dc, bool withMark);
  bool BuildPlaneImage(HDC dc, const RECT& plane);
  void DrawMark(HDC dc, const RECT& plane) const;
  bool InPlane(POINT point) const;
  // Takes the hue and saturation of a point of the plane at the brightness
  // of the current colour; a change sets the changed flag.
  void ApplyPoint(POINT point);
  void FireIfChanged();
  void Paint() override;
  void OnButtonDown(POINT point) override;
  void OnMouseMove(POINT point) override;
  void OnButtonUp(POINT point) override;

  HBITMAP plane_ = nullptr;
  SIZE planeSize_{};
  std::unique_ptr<CBxAccessible> accessible_;
};

class BWColorBar10 : public CBxNumberedCtrl<BWColorBar10, CBxHsvColorCtrl> {
 public:
  static constexpr int kPointerWidth = 10;
  static constexpr int kInset = 4;
  static constexpr int kBands = 32;

  BWColorBar10();
  ~BWColorBar10() override;
  static std::span<const Entry> Numbers();
  CBxAccessible& Accessible() override;

  // The pointer's y for a value, and a value from a point's y in the
  // track, in a client rectangle.
  static LONG PointerY(const RECT& client, int value);
  static int ValueFromY(const RECT& client, LONG y);
  // The track: the pointer column from 12 pixels below the top to 12 above
  // the bottom (bottom outside).
  static RECT TrackRect(const RECT& client);

 private:
  void DrawPointer(HDC dc, const RECT& client, LONG y) const;
  void DrawPointerOnWindow(LONG y);
  bool InTrackHeight(POINT point) const;
  void Paint() override;
  void OnButtonDown(POINT point) override;
  void OnMouseMove(POINT point) override;
  void OnButtonUp(POINT point) override;
  // The value of a y of the track; a change sets the changed flag.
  void ApplyY(LONG y);

  std::unique_ptr<CBxAccessible> accessible_;
};
