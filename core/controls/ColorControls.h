// The colour edit and the colour bar: a colour by three components, the
// first an angle (0 to 359), the others 0 to 255. The colour edit reads
// them as hue, saturation and value, the colour bar as hue, lightness and
// saturation. Each change of a component recomputes the RGB colour, fires
// event 1 (the three components and the colour) and repaints.
#pragma once

#include <array>

#include "ControlNumbers.h"

// One colour model: components to RGB and back.
struct BxColorModel {
  COLORREF (*toRgb)(const std::array<LONG, 3>& components);
  std::array<LONG, 3> (*fromRgb)(COLORREF color);
};

class CBxComponentColorCtrl : public CBxBuiltInCtrl {
 public:
  explicit CBxComponentColorCtrl(const BxColorModel& model) : model_(model) {}
  COLORREF Rgb() const { return rgb_; }
  const std::array<LONG, 3>& Components() const { return components_; }

 protected:
  HRESULT GetComponent1(VARIANT* value) { return GetComponent(0, value); }
  HRESULT GetComponent2(VARIANT* value) { return GetComponent(1, value); }
  HRESULT GetComponent3(VARIANT* value) { return GetComponent(2, value); }
  HRESULT PutComponent1(const VARIANT& value) { return PutComponent(0, value); }
  HRESULT PutComponent2(const VARIANT& value) { return PutComponent(1, value); }
  HRESULT PutComponent3(const VARIANT& value) { return PutComponent(2, value); }
  // Tells the container of the components and colour, and repaints.
  void Changed();

  const BxColorModel& model_;
  std::array<LONG, 3> components_{0, 0, 0};
  COLORREF rgb_ = 0;

 private:
  HRESULT GetComponent(int index, VARIANT* value);
  HRESULT PutComponent(int index, const VARIANT& value);
};

class BWColorEdit10 : public CBxNumberedCtrl<BWColorEdit10, CBxComponentColorCtrl> {
 public:
  BWColorEdit10();
  static std::span<const Entry> Numbers();
  // The packed components ((first x 256 + second) x 256 + third) of an RGB
  // colour given by its bytes, and the RGB of three components.
  static LONG RgbToComponents(BYTE red, BYTE green, BYTE blue);
  static COLORREF ComponentsToRgb(LONG first, LONG second, LONG third);
  // Takes an RGB colour: refused (FALSE) above 0xFFFFFF; else the
  // components follow, the container hears of a changed colour and the
  // control repaints.
  BOOL SetRgbDirect(COLORREF color);
};

class BWColorBar10 : public CBxNumberedCtrl<BWColorBar10, CBxComponentColorCtrl> {
 public:
  BWColorBar10();
  static std::span<const Entry> Numbers();
};

// The models, for the controls and their tests.
const BxColorModel& HsvColorModel();
const BxColorModel& HlsColorModel();
