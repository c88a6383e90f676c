/*
 * Turns an input-mode type number into a mode object in two steps. DescribeMouseMode reduces the
 * type, the edit settings and the special-figure kind to a plain spec of class number, integer
 * arguments and points, without touching a document. CreateMouseMode then switches on the class
 * number and constructs the matching mode from those arguments. The two must agree on the position
 * of each argument, since the spec carries only an untyped list. Several types share one class and
 * differ only in their arguments.
 */
#include "interaction/MouseModeFactory.h"

#include <algorithm>
#include <initializer_list>

#include "interaction/AddVertexMode.h"
#include "interaction/AlignMode.h"
#include "interaction/ArrowEditMode.h"
#include "interaction/BezierInputMode.h"
#include "interaction/BlendPickMode.h"
#include "interaction/BoxInputMode.h"
#include "interaction/CircleInputMode.h"
#include "interaction/CornerMode.h"
#include "interaction/CutModes.h"
#include "interaction/ClipTransformMode.h"
#include "interaction/DeleteMode.h"
#include "interaction/DivideAndPathCopyMode.h"
#include "interaction/DrawingOrderMode.h"
#include "interaction/EllipseInputMode.h"
#include "interaction/FilletMode.h"
#include "interaction/FreeCurveInputMode.h"
#include "interaction/ImageEditMode.h"
#include "interaction/IntersectionFillMode.h"
#include "interaction/LineInputMode.h"
#include "interaction/CentreDecisionModes.h"
#include "interaction/MacroInputModes.h"
#include "interaction/MeasureLineInputMode.h"
#include "interaction/MeasureMode.h"
#include "interaction/MousePointMode.h"
#include "interaction/PartPrintRegionMode.h"
#include "interaction/PlacementModes.h"
#include "interaction/PointInputModes.h"
#include "interaction/PolylineInputMode.h"
#include "interaction/ReferenceTransformMode.h"
#include "interaction/RegularPolygonInputMode.h"
#include "interaction/ReplaceEditMode.h"
#include "interaction/SelectEditMode.h"
#include "interaction/SimpleMouseMode.h"
#include "interaction/SpacingMode.h"
#include "interaction/SingleActionModes.h"
#include "interaction/ZoomPanMode.h"
#include "interaction/SpecialFigureModes.h"
#include "interaction/TraceInputMode.h"
#include "interaction/SlideShowMode.h"
#include "interaction/TextEditMode.h"

namespace {

// The mode classes named by the first type they serve.
constexpr int kSelectClass = 1;
// Where a type has no case of its own in DescribeMouseMode, its number is used directly as the
// class number. Such a constant must therefore stay equal to its type, or CreateMouseMode would no
// longer find the class.
constexpr int kDeleteClass = 4;
constexpr int kBlendPickClass = 44;
constexpr int kAddVertexClass = 47;
constexpr int kAlignClass = 48;
constexpr int kFilletClass = 49;
constexpr int kReplaceEditClass = 99;
// Taken from the mode itself, so the number is defined in one place.
constexpr int kClippingTransformClass = CClippingTransformMode::kType;
// Serves types 5 to 9, which differ in their first argument and, for type 9, in the last.
constexpr int kAffineClass = 5;
constexpr int kType10Class = 10;
constexpr int kType12Class = 12;
// Serves type 14 and, in each styled group, positions 3, 4 and 6: for the road group these are
// types 26, 27 and 29.
constexpr int kCircleInputClass = 14;
constexpr int kEllipseInputClass = 15;
constexpr int kType16Class = 16;
constexpr int kType17Class = 17;
constexpr int kFreeCurveClass = 18;
constexpr int kBezierClass = 19;
constexpr int kPointClass = 20;
constexpr int kPointSetClass = 21;
constexpr int kRegularPolygonClass = 22;
constexpr int kSlideShowClass = 45;
constexpr int kTextFrameEditorClass = 50;
constexpr int kSpecialFigureClass = 51;
// The second special-figure mode serves type 51 too; it is numbered past the
// last type.
constexpr int kSpecialFigureVariantClass = MouseModeSpec::kSpecialFigureVariantClass;
constexpr int kSpacingClass = 52;
constexpr int kType53Class = 53;
constexpr int kIntersectionFillClass = 55;
constexpr int kArrowEditClass = 56;
constexpr int kMeasureLineInputClass = 62;
constexpr int kCornerClass = 59;
constexpr int kType65Class = 65;
constexpr int kPlacePartsClass = 66;
constexpr int kPlaceReferenceClass = 67;
// Serves 17 types: 68 to 76, 100 to 105, 108 and 109. The sub-type tells them apart.
constexpr int kSimpleClass = 68;
constexpr int kZoomPanClass = 77;
constexpr int kDrawingOrderClass = 64;
constexpr int kImageEditClass = 78;
constexpr int kCutAtPointClass = 82;
constexpr int kCutAtIntersectionsClass = 83;
constexpr int kCutByRectangleClass = 84;
constexpr int kPartsCenterClass = 88;
constexpr int kReferCenterClass = 89;
constexpr int kMousePointClass = 63;
constexpr int kMeasureValueClass = 87;
constexpr int kFigureMacroClass = 95;
constexpr int kPartPrintClass = 96;
constexpr int kPasteAtPointClass = 98;

// The input styles of the drawing modes: the plain figure, road, railway and
// private railway.
constexpr int32_t kStylePlain = 0;
constexpr int32_t kStyleRoad = 57;
constexpr int32_t kStyleRailway = 27;
constexpr int32_t kStylePrivateRailway = 58;
// The constant argument of the type-10 and type-16 modes.
constexpr int32_t kDrawingConstant = 1;

// The three groups of styled drawing types (23-29, 30-36, 37-43) repeat the
// classes of types 10, 16, 17, 14, 14, 15 and 14 in that order.
constexpr int kStyledGroupLength = 7;
constexpr int kFirstStyledType = 23;
constexpr int kLastStyledType = 43;
// Indexed by group number, so the order must follow the type ranges: 23-29 road, 30-36 railway,
// 37-43 private railway.
constexpr int32_t kStyledGroupStyles[] = {kStyleRoad, kStyleRailway, kStylePrivateRailway};

// Sub-types of the simple mouse mode: types 68 to 76 by table, 100 to 105
// from 8 on, 108 and 109 from 15 on.
constexpr int kFirstSimpleType = 68;
constexpr int kLastSimpleType = 76;
// Indexed by type minus 68, and not in rising order: type 72 gives 5, type 74 gives 4 and type 76
// gives 14. It needs one entry for each type from 68 to 76.
constexpr int32_t kSimpleSubTypes[] = {0, 1, 2, 3, 5, 6, 4, 7, 14};
constexpr int kFirstSimpleBlockType = 100;
constexpr int kLastSimpleBlockType = 105;
constexpr int32_t kFirstBlockSubType = 8;
// Together with the table and the block, the sub-types run from 0 to 16 without a duplicate: the
// block takes 8 to 13, type 76 takes 14, and these two types take 15 and 16.
constexpr int kFirstLateSimpleType = 108;
constexpr int32_t kFirstLateSubType = 15;

// The types without a mode.
constexpr int kTypesWithoutMode[] = {58, 81, 86};
constexpr int kFirstModeType = 1;
constexpr int kLastModeType = 109;

// Builds a spec whose leading arguments come from the list; later places keep the values a new
// MouseModeSpec has. The list must fit into spec.args, as the copy does not check its length. The
// longest one passed in this code has the nine values of the affine mode.
MouseModeSpec Spec(int classType, std::initializer_list<int32_t> args = {}) {
  MouseModeSpec spec;
  spec.classType = classType;
  std::copy(args.begin(), args.end(), spec.args.begin());
  spec.argCount = args.size();
  return spec;
}

// The position is the type's place in its group, 0 to 6. The style is the second argument for the
// type-10 class but the first for the others, matching what CreateMouseMode reads for each class.
MouseModeSpec StyledSpec(int position, int32_t style) {
  switch (position) {
    case 0:
      return Spec(kType10Class, {0, style, kDrawingConstant});
    case 1:
      return Spec(kType16Class, {style, kDrawingConstant});
    case 2:
      return Spec(kType17Class, {style});
    case 5:
      return Spec(kEllipseInputClass, {style});
    // Positions 3, 4 and 6 arrive here; all three describe the circle class with the group's
    // style.
    default:
      return Spec(kCircleInputClass, {style});
  }
}

// The affine mode takes its style, then the expand setting's arguments 1
// to 5, the affine centre (arguments 7 and 8) and argument 6, which type 9
// replaces by 0.
MouseModeSpec AffineSpec(int type, const EditSetupValues* editSetup) {
  constexpr int kFirstAffineType = 5;
  constexpr int kTypeWithoutLastSetting = 9;
  // Without edit settings the defaults of EditSetupValues are used, so a spec can be described
  // before any settings exist.
  const EditSetupValues values = editSetup ? *editSetup : EditSetupValues{};
  const auto& e = values.expand;
  // The expand values count from 0, so e[5] is the setting's argument 6.
  const int32_t last = type == kTypeWithoutLastSetting ? 0 : e[5];
  // An unset centre becomes the point (0, 0).
  const POINT centre = values.partsAffineCenter ? *values.partsAffineCenter : POINT{};
  // Type 7 gives style 2, then e[0] to e[4], the centre's x and y, and e[5] in the ninth place.
  // Type 9 gives style 4 and ends in 0. The reference transform mode receives the whole spec, so
  // this order is what it has to read.
  return Spec(kAffineClass,
              {type - kFirstAffineType, e[0], e[1], e[2], e[3], e[4], centre.x, centre.y, last});
}

// Kinds 10-16 and 23-25 are drawn by the first special-figure mode, every
// other kind by the second, with variant 1 for kinds 30 and 31.
MouseModeSpec SpecialFigureSpec(int32_t kind) {
  // Kind 16 goes to the first mode, kind 17 to the second with variant 0, and kind 30 to the
  // second with variant 1.
  if ((kind >= 10 && kind <= 16) || (kind >= 23 && kind <= 25)) return Spec(kSpecialFigureClass);
  return Spec(kSpecialFigureVariantClass, {kind == 30 || kind == 31 ? 1 : 0});
}

}  // namespace

// The regular ranges are resolved by arithmetic first, and the switch handles what remains. The
// special-figure kind matters only for type 51, and the settings only for types 5 to 9, 77 and 88;
// editSetup may be null for all of them.
MouseModeSpec DescribeMouseMode(int type, const EditSetupValues* editSetup,
                                int32_t specialFigureKind) {
  // This test must come before the rest, because the default branch below would turn an excluded
  // number such as 81 into a class number.
  if (type < kFirstModeType || type > kLastModeType ||
      std::find(std::begin(kTypesWithoutMode), std::end(kTypesWithoutMode), type) !=
          std::end(kTypesWithoutMode)) {
    return MouseModeSpec{};
  }
  if (type >= kFirstStyledType && type <= kLastStyledType) {
    // Type 31 is 8 past the first styled type: 8 / 7 gives group 1, railway, and 8 % 7 gives
    // position 1, the type-16 class. The last type, 43, gives group 2 and position 6.
    const int group = (type - kFirstStyledType) / kStyledGroupLength;
    return StyledSpec((type - kFirstStyledType) % kStyledGroupLength, kStyledGroupStyles[group]);
  }
  if (type >= kFirstSimpleType && type <= kLastSimpleType) {
    return Spec(kSimpleClass, {kSimpleSubTypes[type - kFirstSimpleType]});
  }
  if (type >= kFirstSimpleBlockType && type <= kLastSimpleBlockType) {
    // Type 100 gives sub-type 8 and type 105 gives 13.
    return Spec(kSimpleClass, {kFirstBlockSubType + type - kFirstSimpleBlockType});
  }
  switch (type) {
    case 1:
    case 2:
    case 3:
      // Types 1, 2 and 3 become the arguments 0, 1 and 2.
      return Spec(kSelectClass, {type - 1});
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
      return AffineSpec(type, editSetup);
    case 10:
    case 11:
      // Here the higher type, 11, sets the first argument to 1. In the type-12 class below it is
      // the lower type, 12, that does so.
      return Spec(kType10Class, {type == 11 ? 1 : 0, kStylePlain, kDrawingConstant});
    case 12:
    case 13:
      return Spec(kType12Class, {type == 12 ? 1 : 0});
    case 14:
      return Spec(kCircleInputClass, {kStylePlain});
    case 15:
      return Spec(kEllipseInputClass, {kStylePlain});
    case 16:
      return Spec(kType16Class, {kStylePlain, kDrawingConstant});
    case 17:
      return Spec(kType17Class, {kStylePlain});
    case 45:
    case 46:
      return Spec(kSlideShowClass);
    case 50:
      return Spec(kTextFrameEditorClass, {0});
    case 51:
      return SpecialFigureSpec(specialFigureKind);
    case 53:
    case 54:
      // The type itself is the argument, so that the one class can tell 53 from 54. The arrow,
      // image and cut classes below use the same scheme.
      return Spec(kType53Class, {type});
    case 55:
      return Spec(kIntersectionFillClass, {1});
    case 56:
    case 57:
      return Spec(kArrowEditClass, {type});
    case 59:
    case 60:
    case 61:
      // Types 59, 60 and 61 become 1, 2 and 3.
      return Spec(kCornerClass, {type - 58});
    case 65:
      return Spec(kType65Class, {1});
    case 77:
      // Falls back to zoom mode 1 without edit settings.
      return Spec(kZoomPanClass, {editSetup ? editSetup->zoomMode : 1});
    case 78:
    case 79:
    case 80:
    case 97:
      return Spec(kImageEditClass, {type});
    case 83:
    case 106:
      return Spec(kCutAtIntersectionsClass, {type});
    case 84:
    case 107:
      return Spec(kCutByRectangleClass, {type});
    case 88: {
      // The only spec here that carries points: the mouse centre first, the affine centre second.
      // CreateMouseMode passes them on in that order. Without settings they stay as a new spec has
      // them.
      MouseModeSpec spec = Spec(kPartsCenterClass);
      if (editSetup) spec.points = {editSetup->partsMouseCenter, editSetup->partsAffineCenter};
      return spec;
    }
    case 108:
    case 109:
      // Type 108 gives sub-type 15 and type 109 gives 16.
      return Spec(kSimpleClass, {kFirstLateSubType + type - kFirstLateSimpleType});
    default:
      // Every other type has a class of its own without arguments.
      return Spec(type);
  }
}

// Only constructs the mode and hands its ownership to the caller. Neither IsValid nor BeginMode is
// called here, so a returned object does not yet mean that the mode is bound or started.
std::unique_ptr<CMouseMode> CreateMouseMode(CDravDoc* document, const MouseModeSpec& spec) {
  switch (spec.classType) {
    // Class 0 stands for no mode, so callers must be ready for a null result.
    case 0:
      return nullptr;
    case kSelectClass:
      return std::make_unique<CSelectEditMode>(document, spec.args[0]);
    case kDeleteClass:
      return std::make_unique<CDeleteMode>(document);
    case kArrowEditClass:
      // The arguments narrowed to 16 bits in this switch are type numbers or small values derived
      // from them, at most 109, so nothing is lost.
      return std::make_unique<CArrowEditMode>(document, static_cast<int16_t>(spec.args[0]));
    case kCutAtPointClass:
      return std::make_unique<CCutAtPointMode>(document);
    case kCutAtIntersectionsClass:
      return std::make_unique<CCutAtIntersectionsMode>(document,
                                                       static_cast<int16_t>(spec.args[0]));
    case kCutByRectangleClass:
      return std::make_unique<CCutByRectangleMode>(document, static_cast<int16_t>(spec.args[0]));
    case kFilletClass:
      return std::make_unique<CFilletMode>(document);
    case kAffineClass:
      return std::make_unique<CReferenceTransformMode>(document, spec);
    case kAddVertexClass:
      return std::make_unique<CAddVertexMode>(document);
    case kAlignClass:
      return std::make_unique<CAlignMode>(document);
    case kSpacingClass:
      return std::make_unique<CSpacingMode>(document);
    case kType53Class:
      return std::make_unique<CDivideAndPathCopyMode>(document, static_cast<int16_t>(spec.args[0]));
    case kIntersectionFillClass:
      return std::make_unique<CIntersectionFillMode>(document);
    case kMeasureLineInputClass:
      return std::make_unique<CMeasureLineInputMode>(document);
    case kType65Class:
      return std::make_unique<CMeasureMode>(document);
    case kPlacePartsClass:
      return std::make_unique<CPlacePartsMode>(document);
    case kPlaceReferenceClass:
      return std::make_unique<CPlaceReferenceMode>(document);
    case kCornerClass:
      return std::make_unique<CCornerMode>(document, static_cast<int16_t>(spec.args[0]));
    case kBlendPickClass:
      return std::make_unique<CBlendPickMode>(document);
    case kReplaceEditClass:
      return std::make_unique<CReplaceEditMode>(document);
    case kClippingTransformClass:
      return std::make_unique<CClippingTransformMode>(document);
    case kImageEditClass:
      return std::make_unique<CImageEditMode>(document, spec.args[0]);
    case kZoomPanClass:
      return std::make_unique<CZoomPanMode>(document, spec.args[0]);
    case kDrawingOrderClass:
      return std::make_unique<CDrawingOrderMode>(document);
    case kSlideShowClass:
      return std::make_unique<CSlideShowMode>(document);
    case kTextFrameEditorClass:
      return std::make_unique<CTextEditMode>(document);
    case kType10Class:
      // The first argument separates type 11 from type 10, and the second is the style. The
      // circle, ellipse, polyline and trace modes below take their style from the first place.
      return std::make_unique<CLineInputMode>(document, spec.args[0], spec.args[1]);
    case kType12Class:
      return std::make_unique<CBoxInputMode>(document, spec.args[0]);
    case kCircleInputClass:
      return std::make_unique<CCircleInputMode>(document, spec.args[0]);
    case kEllipseInputClass:
      return std::make_unique<CEllipseInputMode>(document, spec.args[0]);
    case kType16Class:
      return std::make_unique<CPolylineInputMode>(document, spec.args[0]);
    case kType17Class:
      return std::make_unique<CTraceInputMode>(document, spec.args[0]);
    case kFreeCurveClass:
      return std::make_unique<CFreeCurveInputMode>(document);
    case kBezierClass:
      return std::make_unique<CBezierInputMode>(document);
    case kSpecialFigureClass:
      return std::make_unique<CTwoStageSpecialFigureMode>(document);
    case kSpecialFigureVariantClass:
      return std::make_unique<CSpecialFigureDragMode>(document, spec.args[0]);
    case kPointClass:
      return std::make_unique<CPointInputMode>(document);
    case kPointSetClass:
      return std::make_unique<CPointSetInputMode>(document);
    case kRegularPolygonClass:
      return std::make_unique<CRegularPolygonInputMode>(document);
    case kSimpleClass:
      return std::make_unique<CSimpleMouseMode>(document, spec.args[0]);
    case kPartsCenterClass:
      return std::make_unique<CDecideCenterPartsMode>(document, spec.points[0], spec.points[1]);
    case kReferCenterClass:
      return std::make_unique<CDecideCenterReferMode>(document);
    case kMousePointClass:
      return std::make_unique<CMousePointMode>(document);
    case kPartPrintClass:
      return std::make_unique<CPartPrintRegionMode>(document);
    case kPasteAtPointClass:
      return std::make_unique<CPasteAtPointMode>(document);
    case kFigureMacroClass:
      return std::make_unique<CFigureMacroPickMode>(document);
    case kMeasureValueClass:
      return std::make_unique<CMeasureValueEditMode>(document);
    // These labels share the switch with the class constants, so their values must differ from all
    // of those, or the code will not compile.
    case InputMacroResult::kPoint:
      return std::make_unique<CInputPointMode>(document);
    case InputMacroResult::kRegion:
      return std::make_unique<CInputRegionMode>(document);
    case InputMacroResult::kBoxPoint:
      return std::make_unique<CInputBoxPointMode>(document);
    case InputMacroResult::kRegionOnly:
      return std::make_unique<CRegionMode>(document);
    case InputMacroResult::kWaitButton:
      return std::make_unique<CWaitMouseButtonMode>(document);
    // A class number without a case still yields a mode object rather than null, and it keeps the
    // spec it was asked for.
    default:
      return std::make_unique<CStandInMouseMode>(document, spec);
  }
}

// Reports idle at all times; the base's AllowsAutoScroll answers 0 for that state.
int CStandInMouseMode::GetState() { return kStateIdle; }
