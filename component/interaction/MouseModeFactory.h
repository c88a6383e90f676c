// The mode factory: what each input-mode type builds. Every mode type of
// 1 to 109 except 58, 81 and 86 names one mode class and the constructor
// arguments that follow the document; a class is named by the first mode
// type it serves (the circle input mode by 14, the simple mouse mode by 68,
// the replace-edit mode by 99, ...).
//
// The select (types 1-3), delete (4), reference-point transform (5-9),
// add vertex (47), align (48), blend pick (44), fillet (49), divide and
// path copy (53, 54), arrow edit (56, 57), corner (59-61), cut (82-84,
// 106, 107) and replace (99) modes are built as themselves, and so are the drawing modes of lines
// (10, 11, 23, 30, 37), rectangles (12, 13), circles and ellipses (14, 15,
// 26-29, 33-36, 40-43), polylines (16, 24, 31, 38), traces (17, 25, 32,
// 39), free and Bezier curves (18, 19), points and point sets (20, 21),
// regular polygons (22), special figures (51), the text input mode (50),
// the attribute pick modes (68-76, 100-105, 108, 109) and the modes that
// answer the host and macros: mouse point (63), dimension value (87),
// centre decisions (88, 89), the placements of parts and reference figures
// (66, 67), macro input (90-94), figure macro (95),
// partial print region (96) and paste at a point (98).
// Not built yet: waits for the other mode classes.
// For them the factory builds a stand-in mode (CStandInMouseMode): the base
// with the class and arguments it was asked for, idle, consuming no input.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "interaction/MouseMode.h"

// The constructor of a mode type: its class and the arguments after the
// document. Type 88 passes the addresses of two points of the edit setup.
struct MouseModeSpec {
  static constexpr size_t kMaxArguments = 9;
  // The class of the second special-figure mode (argument: its variant),
  // which serves type 51 beside the first.
  static constexpr int kSpecialFigureVariantClass = 151;
  int classType = 0;  // 0: the type builds nothing
  std::array<int32_t, kMaxArguments> args{};
  size_t argCount = 0;
  std::array<const POINT*, 2> points{};
};

// The values of the edit setup bound to the document that the modes take:
// its zoom mode, the first six arguments of its expand setting (the affine
// settings that SetMove, SetExpand, SetRotate, SetSkew and SetMirror store)
// and where the setup keeps its two centre points: the affine mode takes the
// affine centre's coordinates (arguments 7 and 8 of the expand setting),
// type 88's mode keeps both addresses.
struct EditSetupValues {
  int32_t zoomMode = 1;
  std::array<int32_t, 6> expand{};
  const POINT* partsAffineCenter = nullptr;
  const POINT* partsMouseCenter = nullptr;
};

// What type builds. Without an edit setup the zoom mode is 1, the affine
// settings are zeros and the two point addresses null; so are they for a
// null centre address. specialFigureKind is the input setup's kind, which
// chooses type 51's class: kinds 10-16 and 23-25 the first special-figure
// mode (class 51, no argument), kinds 30 and 31 the second with variant 1
// (kSpecialFigureVariantClass, argument 1), all others the second with
// variant 0.
MouseModeSpec DescribeMouseMode(int type, const EditSetupValues* editSetup,
                                int32_t specialFigureKind);

// A new mode for the description; null when it builds nothing.
std::unique_ptr<CMouseMode> CreateMouseMode(CDravDoc* document, const MouseModeSpec& spec);

// The stand-in of a mode class that is not built yet (see above). It
// reports itself idle, except the arrow-edit class, which reports a drag
// as that mode does; it lets the pane change pages and
// wants no guide snapping. Tests derive their recording modes from it.
class CStandInMouseMode : public CMouseMode {
 public:
  CStandInMouseMode(CDravDoc* document, const MouseModeSpec& spec)
      : CMouseMode(document), spec_(spec) {}

  const MouseModeSpec& GetSpec() const { return spec_; }

  int OnMouseMove(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDown(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnRButtonDown(UINT, int, int32_t, int32_t) override { return 0; }
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEnterKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnSpaceKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return 0; }
  void End() override {}
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return 1; }
  int GetState() override;

 private:
  MouseModeSpec spec_;
};
