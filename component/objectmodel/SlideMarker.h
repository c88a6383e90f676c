// CSlideMarker: the pen or spray with which the user draws over a slide
// during the show. Strokes go straight onto the slide pane's window and are
// not stored.
//
// A spray keeps a thread timer of 50 ms without a window while its stroke
// lasts: each tick sprays one more burst over the stroke's last segment, so
// a stroke held still goes on spraying. The timer is entered in the
// program-wide map SlideMarkerTimers (key: the timer id's low 16 bits), whose
// procedure SlideMarkerTimerProc finds the marker; a tick without an entry
// (still queued when its stroke ended) draws nothing. Destroying the marker
// stops its timer.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "win/Timer.h"
#include "zidu/CmdTarget.h"

class CSlideMarker : public CCmdTarget {
  DECLARE_DYNCREATE(CSlideMarker)

 public:
  static constexpr int32_t kPen = 1;
  static constexpr int32_t kSpray = 2;
  static constexpr uint32_t kDefaultColour = 0x0000FF;
  static constexpr int32_t kDefaultPenSizeIndex = 2;
  static constexpr int32_t kDefaultSpraySizeIndex = 1;
  static constexpr UINT kSprayPeriod = 50;
  // Dots tried per burst with spray size index 1, and with 2.
  static constexpr int kSmallSprayDots = 30;
  static constexpr int kLargeSprayDots = 50;
  // The document record: its length and the bytes it takes.
  static constexpr uint32_t kRecordBytes = 28;

  CSlideMarker();
  // type 1 or 2 (another keeps the pen); sizeIndex goes to the pen size
  // (1..3) for the pen or to the spray size (1..2) otherwise, an
  // out-of-range value keeping the default.
  CSlideMarker(int32_t type, int32_t sizeIndex, uint32_t colour);
  ~CSlideMarker() override;

  bool SetType(int32_t type);
  // 1..3: width 1, 5, 10.
  bool SetPenSizeIndex(int32_t index);
  // Any width from 0: index 1 up to 2 pixels, 3 above 7, else 2; false for
  // a negative width.
  bool SetPenWidth(int32_t width);
  // 1..2: radius 5, 10.
  bool SetSpraySizeIndex(int32_t index);
  void SetColour(uint32_t colour) { colour_ = colour; }
  int32_t GetType() const { return type_; }
  int32_t GetPenSizeIndex() const { return penSizeIndex_; }
  int32_t GetPenWidth() const { return penWidth_; }
  int32_t GetSpraySizeIndex() const { return spraySizeIndex_; }
  int32_t GetSprayRadius() const { return sprayRadius_; }
  uint32_t GetColour() const { return colour_; }

  // The slide pane's mouse while the marker is the input: keys are the
  // mouse message's key flags, points in the pane's client pixels.
  void BeginStroke(HWND pane, UINT keys, int x, int y);
  void ContinueStroke(HWND pane, UINT keys, int x, int y);
  void EndStroke(HWND pane);
  bool IsDrawing() const { return drawing_ != 0; }
  UINT_PTR GetSprayTimer() const { return timer_; }

  // One burst over the stroke's last segment on the held device context;
  // the number of dots drawn (those tried that fell inside the radius).
  int Spray();

  // The document record, most significant byte first: length 28, type, pen
  // size index, pen width, spray size index, spray radius, colour.
  std::vector<uint8_t> Write() const;
  // 28 for a record of length 28; 0, nothing changed, for any other.
  uint32_t Read(const uint8_t* bytes, size_t available);

 private:
  void StartSprayTimer();
  void StopSprayTimer();
  void ReleaseSprayContext();
  POINT Constrained(UINT keys, int x, int y) const;

  int32_t type_ = kPen;
  int32_t penSizeIndex_ = kDefaultPenSizeIndex;
  int32_t penWidth_ = 5;
  int32_t spraySizeIndex_ = kDefaultSpraySizeIndex;
  int32_t sprayRadius_ = 5;
  uint32_t colour_ = kDefaultColour;
  int32_t drawing_ = 0;
  HWND sprayWindow_ = nullptr;
  HDC sprayDc_ = nullptr;
  POINT start_{};
  POINT current_{};
  POINT previous_{};
  UINT_PTR timer_ = 0;
};

// The running spray timers by the low 16 bits of their ids.
std::map<uint16_t, CSlideMarker*>& SlideMarkerTimers();
void SlideMarkerTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
