// The square hatching-pattern editor and the line-style editor.
#pragma once

#include <cstdint>

#include "ControlNumbers.h"
#include "bwgci/GciContext.h"

// A square pattern of n x n bits (n = 8, 16, 24 or 32), row by row, one
// byte a bit (non-zero set). No bits at all means every bit clear.
struct BxBitPattern {
  LONG size = 8;
  std::vector<uint8_t> bits;
  bool Bit(LONG x, LONG y) const;
  bool operator==(const BxBitPattern&) const = default;
};

// One pattern shown with a frame; method 2 gives the pattern.
class BWHatchingPatternView10 : public CBxNumberedCtrl<BWHatchingPatternView10> {
 public:
  static std::span<const Entry> Numbers();
  const BxBitPattern& Pattern() const { return pattern_; }
  LONG DisplayValue() const { return displayValue_; }
  // Changes the display value; repaints a change.
  void SetDisplayValue(LONG value);

 private:
  HRESULT CallShowPattern(const std::vector<VARIANT>& args, VARIANT* result);

  BxBitPattern pattern_;
  LONG displayValue_ = 0;
};

// Each change of the bits fires event 1 to the container.
class BWHatchingPatternEdit10 : public CBxNumberedCtrl<BWHatchingPatternEdit10> {
 public:
  static std::span<const Entry> Numbers();
  const BxBitPattern& Pattern() const { return pattern_; }

 private:
  HRESULT GetSize(VARIANT* value);
  HRESULT PutSize(const VARIANT& value);
  HRESULT CallClear(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallInvert(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallRotate(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallTakePattern(const std::vector<VARIANT>& args, VARIANT* result);
  void BitsChanged(bool relayout);

  BxBitPattern pattern_;
};

// A line style of up to 32 dots; each change of the dots fires event 2.
class BWLineStyleEdit10 : public CBxNumberedCtrl<BWLineStyleEdit10> {
 public:
  static constexpr LONG kMaxDots = 32;
  // The editors share one graphics context, freed with the last of them.
  BWLineStyleEdit10();
  ~BWLineStyleEdit10() override;
  static HGCI SharedContext();
  static std::span<const Entry> Numbers();
  DWORD Dots() const { return dots_; }
  LONG EditPosition() const { return position_; }
  // Sets the dots and the edit position as the user's clicks do.
  void SetDots(DWORD dots, LONG position);

 private:
  HRESULT GetLength(VARIANT* value);
  HRESULT PutLength(const VARIANT& value);
  HRESULT CallClear(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallInvert(const std::vector<VARIANT>& args, VARIANT* result);
  DWORD Mask() const;
  void DotsChanged();

  LONG length_ = kMaxDots;
  LONG position_ = 0;
  DWORD dots_ = 0;
};
