// CBorder: the macro object of a line's appearance (colour, line style,
// weight in millimetres). The application keeps one border per group of
// input commands and lends it to the document that asks; figure classes
// read and fill borders of their own.
//
// A new border draws a solid black line of weight 0 (the thinnest line the
// device draws): colour 0, line style 1, weight 0.0. -1 in any value means
// "unchanged" or "mixed" when a border describes several figures.
#pragma once

#include <cstdint>

#include "shared/Binding.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

// The identifier the border's name tables are announced under (our own).
inline constexpr IID IID_IBorder = com::MakeGuid("8B6C2E40-5A31-4D7E-9C1F-2B0D3E4F5A60");

class CBorder : public CCmdTarget {
  DECLARE_DYNCREATE(CBorder)

 public:
  static constexpr uint32_t kDefaultColor = 0;
  static constexpr int16_t kDefaultLineStyle = 1;
  static constexpr double kDefaultWeight = 0.0;
  // The values that mark a border value as mixed between figures.
  static constexpr uint32_t kMixedColor = 0xFFFFFFFF;
  static constexpr int16_t kMixedLineStyle = -1;
  static constexpr double kMixedWeight = -1.0;

  CBorder();
  ~CBorder() override;

  CDravDoc* m_pDocument = nullptr;
  // The group of input commands the application keeps this border for
  // (1 to 5); 0 for a border of the document's own.
  int16_t m_kind = 0;
  uint32_t m_color = kDefaultColor;
  int16_t m_lineStyle = kDefaultLineStyle;
  double m_weight = kDefaultWeight;
  // The 6-byte user line pattern that line style 0 draws with.
  uint8_t m_userLineStyle[6] = {};

  // Takes colour, line style, weight and user pattern of other.
  void CopyFrom(const CBorder& other);
  // Marks each value that differs from other's as mixed (two user line
  // styles differ when their patterns do); false when nothing is left in
  // common.
  bool Merge(const CBorder& other);
  // Whether the user line pattern is the solid one (value 1, then four zero
  // bytes): a user style that draws like plain style 1.
  bool IsSolidUserStyle() const;

  void GetColor(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetColor(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetLineStyle(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetLineStyle(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetWeight(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetWeight(shared::ArgFrame* frame, shared::ScriptValue* result);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new border with its defaults, bound to document, holding the caller's
// reference; std::bad_alloc (the framework's memory exception) when it
// cannot be made.
CBorder* CreateBorderObject(CDravDoc* document);
