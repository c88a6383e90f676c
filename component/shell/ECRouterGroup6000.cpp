// Group 6000 of the EC router: the transforms with the edit setup's
// presets, the attribute, order, grouping and effect commands, the shape
// information's fill and write-back, and the edit modes.
#include <memory>

#include "edit/ApplyMeasureSetupCommand.h"
#include "edit/ApplyShapeInfoCommand.h"
#include "edit/ArrowCommand.h"
#include "edit/AttributeCommands.h"
#include "edit/AttributeStepCommands.h"
#include "edit/BorderValueCommand.h"
#include "edit/BezierHandleCommand.h"
#include "edit/MirrorCommand.h"
#include "edit/OrderCommand.h"
#include "shell/services/DocumentError.h"
#include "shell/DravDoc.h"
#include "shell/ECRouter.h"
#include "view/EditPane.h"
#include "objectmodel/EditSetup.h"
#include "edit/EffectCommands.h"
#include "edit/SkewCommand.h"
#include "edit/GroupInfoCommand.h"
#include "edit/JoinCommand.h"
#include "edit/LockCommand.h"
#include "interaction/MouseMode.h"
#include "edit/MoveCommand.h"
#include "geometry/RectGeometry.h"
#include "edit/RotateCommand.h"
#include "edit/ScaleCommand.h"
#include "edit/SetCapJoinCommand.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionModeState.h"
#include "edit/ShapeCommands.h"
#include "edit/ShapeInfoTool.h"

namespace {

// Mode 64 is the one 6049 starts. 6050-6054 step only while it is the current mode.
constexpr int kG6DrawingOrderMode = 64;
constexpr int kG6SelectMode = 3;
constexpr LPARAM kG6NotifyRan = 0;
constexpr LPARAM kG6NotifyFailed = 1;
// The edit setup's SelectMovePlane value that moves onto the input plane.
constexpr int32_t kG6MoveOntoInputPlane = 2;
// The value 6050-6054 take when args1 is missing.
constexpr int32_t kG6MissingValue = 1;
// The road and rail effects: 2.0 mm wide, grey.
constexpr double kG6EffectWidth = 2.0;
constexpr int32_t kG6EffectColour = 0x808080;
constexpr int16_t kG6RoadLineStyle = 1;
constexpr int16_t kG6RailTieRatio = 3;
constexpr double kG6PrivateRailWidth = 0;
constexpr double kG6PrivateRailTieRatio = 1;
// The line weight step (mm).
constexpr double kG6WeightStep = 0.1;

struct G6ModeNumber {
  int number;
  int mode;
};
// This table is searched before the ranges and the switch of RunCommandGroup6000, so a number
// entered here never reaches a later branch. 6011-6013 stay out of it because they must set the
// allowed operations before their mode starts.
constexpr G6ModeNumber kG6ModeNumbers[] = {
    {6006, 5},  {6007, 6},   {6008, 7},  {6009, 8},  {6010, 9},   {6045, 82},
    {6046, 83}, {6047, 84},  {6048, 106}, {6049, 64}, {6058, 107}, {6076, 49},
    {6077, 59}, {6078, 60},  {6079, 61}, {6081, 52}, {6082, 53},  {6083, 54},
    {6084, 56}, {6085, 57},  {6087, 85}, {6088, 99}, {6090, 47},  {6091, 48}};

// GetPageRect's mode for the page itself (1 is the paper with its margins).
constexpr int kG6PageRectMode = 0;

// 6039-6044: the drawing-order modes in number order.
constexpr int kG6FirstOrderNumber = 6039;
// Indexed by number - 6039, so 6041 takes entry 2, which is order mode 1. The range check in
// RunCommandGroup6000 admits six numbers and has to grow or shrink with this list.
constexpr int kG6OrderModes[] = {4, 5, 1, 3, 0, 2};

// 6011-6013: the edit operations the point-editing mode (type 3) then
// allows. 6011 by the edit setup's macro mode: moving vertices (1), or
// every point edit and moving figures (2); 6012 moving Bezier control
// points; 6013 moving arc ends.
constexpr uint16_t kG6VertexOperations = 1;
// The operations are bits: 15 is 1 + 2 + 4 + 8, which takes in the vertex, Bezier control and arc
// end bits below and above and adds bit 8.
constexpr uint16_t kG6AllEditOperations = 15;
constexpr uint16_t kG6BezierControlOperations = 2;
constexpr uint16_t kG6ArcEndOperations = 4;

// Raises an error when the document has no selection manager, so callers use the reference without
// a check of their own.
CSelectionManager& G6Manager(CDravDoc& doc) {
  CSelectionManager* manager = doc.GetSelectionManager();
  if (!manager) ThrowDocumentError(edit_error::kCommandFailed);
  return *manager;
}

// The plain way to run a command on the selection: its result and its errors go straight to the
// caller and the host gets no notice. The transforms use G6RunAndNotify instead.
int G6Run(CDravDoc& doc, CEditCommand& command) {
  return G6Manager(doc).ExecuteCommand(command, nullptr);
}

// The transforms tell the host whether they ran (0) or failed (1).
int G6RunAndNotify(CDravDoc& doc, CEditCommand& command) {
  int ran = 0;
  try {
    ran = G6Run(doc, command);
  } catch (...) {
    // The notice has to be posted before the rethrow, since nothing after it in this function
    // runs. The caller still receives the original error.
    doc.PostHostNotify(kG6NotifyFailed);
    throw;
  }
  // A command that returns 0 without raising an error is also reported as failed, so each call
  // that gets this far posts exactly one notice.
  doc.PostHostNotify(ran ? kG6NotifyRan : kG6NotifyFailed);
  return ran;
}

FDMPOINT G6AffineCentre(const CEditSetup& setup) {
  return FDMPOINT{setup.m_partsAffineCenter.x, setup.m_partsAffineCenter.y};
}

// Expects only 6001-6005 and 6017. The last is the default branch, so another number routed here
// would centre the selection on the page.
int RunTransform(CDravDoc& doc, int number) {
  const CEditSetup& s = *doc.GetEditSetup();
  const auto copy = s.m_transRemain;
  // Repeat mode and count are narrowed to 16 bits once for the branches below. 6005 uses only the
  // copy setting of the three, and 6017 uses none of them.
  const auto continued = static_cast<int16_t>(s.m_transContinue);
  const auto count = static_cast<int16_t>(s.m_transCount);
  switch (number) {
    case 6001: {
      MoveCommandValues values;
      // The preset is a position, not a distance: the move runs from the user origin, converted to
      // document coordinates, to m_move. With the origin at x 100 and m_move.x at 300, the
      // selection moves by 200.
      values.from = FDMPOINT{doc.FromUserX(0), doc.FromUserY(0)};
      values.to = FDMPOINT{s.m_move.x, s.m_move.y};
      values.remain = copy;
      values.multipleMode = continued;
      values.copyCount = count;
      CEditPane* pane = doc.GetActiveViewPane();
      // The target plane is set only with this setup value and an active pane. Otherwise the field
      // keeps the default of MoveCommandValues.
      if (doc.GetAppValue(SetupAppValue::kSelectMovePlane) == kG6MoveOntoInputPlane && pane) {
        values.targetPlane = static_cast<int16_t>(pane->GetInputPlaneNumber());
      }
      CMoveCommand command(&doc, values);
      return G6RunAndNotify(doc, command);
    }
    case 6002: {
      // The first value is the program-wide cycle value that 5063 steps through 0, 1 and 2, so the
      // same presets can scale differently after a 5063.
      CScaleCommand command(&doc, ec_router::GetCycleValue(), s.m_transWay, s.m_affineRatioX,
                            s.m_affineRatioY, G6AffineCentre(s), copy, continued, count, 0);
      return G6RunAndNotify(doc, command);
    }
    case 6003: {
      CRotateCommand command(&doc, s.m_transAngle, G6AffineCentre(s), copy, continued, count, 0);
      return G6RunAndNotify(doc, command);
    }
    case 6004: {
      CSkewCommand command(&doc, s.m_transWay, s.m_affineRatioX, s.m_affineRatioY,
                           G6AffineCentre(s), copy, continued, count, 0);
      return G6RunAndNotify(doc, command);
    }
    case 6005: {
      // The mirror takes two points, the affine centre and m_move, so here m_move is not the end
      // of a move as in 6001.
      CMirrorCommand command(&doc, s.m_transWay, G6AffineCentre(s),
                             FDMPOINT{s.m_move.x, s.m_move.y}, copy, 0);
      return G6RunAndNotify(doc, command);
    }
    default: {
      // 6017: the centre of the selection's data region onto the centre of
      // the page (not of the paper or the work area around it).
      const FDMRECT data = G6Manager(doc).GetSelectionDataRegion(CSelectionManager::kCurrentSlot);
      FDMRECT pageRect{};
      doc.GetPageRect(&pageRect, kG6PageRectMode);
      // Only the two points are filled in, so the copy, repeat and plane presets that steer 6001
      // have no effect on 6017.
      MoveCommandValues values;
      // A region from 100 to 300 on a page from 0 to 1000 has its middle at 200 and the page's at
      // 500, so it moves by 300 on that axis.
      values.from = FDMPOINT{MiddleOf(data.left, data.right), MiddleOf(data.top, data.bottom)};
      values.to = FDMPOINT{MiddleOf(pageRect.left, pageRect.right),
                           MiddleOf(pageRect.top, pageRect.bottom)};
      CMoveCommand command(&doc, values);
      return G6RunAndNotify(doc, command);
    }
  }
}

// 6011-6013: the point-editing mode with the edit operations it allows,
// which its press handler reads.
int StartPointEditMode(CDravDoc& doc, int number) {
  // The value for 6011 is only a placeholder: the switch below either replaces it or leaves the
  // function.
  uint16_t operations = number == 6012 ? kG6BezierControlOperations : kG6ArcEndOperations;
  if (number == 6011) {
    switch (doc.GetEditSetup()->m_macroMode) {
      case 1:
        operations = kG6VertexOperations;
        break;
      case 2:
        operations = kG6AllEditOperations;
        break;
      default:
        // With any other macro mode 6011 tells the host it failed and returns before the allowed
        // operations or the input mode are touched.
        doc.PostHostNotify(kG6NotifyFailed);
        return 0;
    }
  }
  // The operations are set before the mode starts, so that they are in place by the first press
  // the mode handles.
  SetSelectionModeState(operations);
  return doc.SetInputMode(kG6SelectMode);
}

}  // namespace

// The caller owns the command, which is built but not yet run. Width and colour are common to the
// three effects; the remaining values differ by number.
std::unique_ptr<CEditCommand> ec_router::MakeEffectCommand(CDravDoc* document, int number) {
  switch (number) {
    case 6100:
      return std::make_unique<CRoadEffectCommand>(document, kG6EffectWidth, kG6EffectColour,
                                                  kG6RoadLineStyle);
    case 6101:
      return std::make_unique<CRailEffectCommand>(document, kG6EffectWidth, kG6EffectColour,
                                                  kG6RailTieRatio);
    case 6102:
      // Unlike the other two, this constructor takes the rail width between the overall width and
      // the colour, so the arguments cannot be copied from one case to another.
      return std::make_unique<CPrivateRailEffectCommand>(
          document, kG6EffectWidth, kG6PrivateRailWidth, kG6EffectColour, kG6PrivateRailTieRatio);
    default:
      return nullptr;
  }
}

// Tries the mode table first, then the number ranges, then the single commands of the switch; the
// first match returns. A number that matches nothing gives 0. The frame is read only by 6050-6054
// and 6066.
int CDravDoc::RunCommandGroup6000(int number, shared::ArgFrame* frame) {
  for (const G6ModeNumber& m : kG6ModeNumbers) {
    if (m.number == number) return SetInputMode(m.mode);
  }
  if ((number >= 6001 && number <= 6005) || number == 6017) return RunTransform(*this, number);
  if (number >= 6011 && number <= 6013) return StartPointEditMode(*this, number);
  if (number >= kG6FirstOrderNumber && number < kG6FirstOrderNumber + 6) {
    COrderCommand command(this, kG6OrderModes[number - kG6FirstOrderNumber]);
    return G6Run(*this, command);
  }
  // The factory picks the handle command from the number. Its result is dereferenced at once, so
  // it must yield a command for all six numbers of this range.
  if (number >= 6030 && number <= 6035) {
    const std::unique_ptr<CBezierHandleCommand> command = MakeBezierHandleCommand(this, number);
    return G6Run(*this, *command);
  }
  if (number >= 6050 && number <= 6054) {
    // LongArgument reads a missing argument as 0, so the missing case is asked for separately: no
    // argument gives 1, while an explicit 0 stays 0.
    const int32_t value = ec_router::IsArgumentMissing(frame, 1)
                              ? kG6MissingValue
                              : ec_router::LongArgument(frame, 1);
    CMouseMode* mode = GetCurrentMode();
    // Outside the drawing-order mode nothing is stepped and the value comes back unchanged: 6050
    // with 5 returns 5, and without an argument 1.
    if (GetInputModeType() != kG6DrawingOrderMode || !mode) return value;
    return mode->Step(number, value);
  }
  const CEditSetup& setup = *GetEditSetup();
  switch (number) {
    case 6021: {
      CApplyAllAttributesCommand command(this);
      return G6Run(*this, command);
    }
    case 6022: {
      CApplyAttributesCommand command(this);
      return G6Run(*this, command);
    }
    case 6023: {
      CApplyDotAppearanceCommand command(this);
      return G6Run(*this, command);
    }
    case 6025: {
      CApplyInteriorCommand command(this);
      return G6Run(*this, command);
    }
    case 6026: {
      CSetTransparentCommand command(this);
      return G6Run(*this, command);
    }
    case 6027: {
      CLockCommand command(this);
      return G6Run(*this, command);
    }
    case 6028: {
      CUnlockCommand command(this);
      return G6Run(*this, command);
    }
    case 6055: {
      CSetCapJoinCommand command(this);
      return G6Run(*this, command);
    }
    case 6056: {
      CMakeFillCommand command(this);
      return G6Run(*this, command);
    }
    case 6057: {
      CSplitFillCommand command(this);
      return G6Run(*this, command);
    }
    case 6060:
    case 6061: {
      // Both numbers share one command and differ only in sign: 6060 steps by +0.1 mm, 6061 by
      // -0.1 mm.
      CStepLineWeightCommand command(this, number == 6060 ? kG6WeightStep : -kG6WeightStep);
      return G6Run(*this, command);
    }
    case 6062:
    case 6063: {
      CStepAttributeCommand command(this, number == 6062 ? CStepAttributeCommand::kUp
                                                         : CStepAttributeCommand::kDown);
      return G6Run(*this, command);
    }
    case 6064:
    case 6065: {
      // Built without a percentage, unlike 6066, so here only the direction is chosen. It has to
      // be set before the command runs.
      CApplyBorderValueCommand command(this);
      command.SetDirection(number == 6064 ? CApplyBorderValueCommand::kLighten
                                          : CApplyBorderValueCommand::kDarken);
      return G6Run(*this, command);
    }
    case 6066: {
      if (ec_router::IsArgumentMissing(frame, 1)) return 0;
      const int32_t percent = ec_router::LongArgument(frame, 1);
      // An explicit 0 ends like a missing argument, with no command run and so no undo or
      // selection work started. Other values, negative ones included, are passed on as given.
      if (percent == 0) return 0;
      CApplyBorderValueCommand command(this, percent);
      command.SetDirection(CApplyBorderValueCommand::kDarken);
      return G6Run(*this, command);
    }
    case 6069:
      TakeSelectedGroupTexts();
      return 0;
    case 6070: {
      // Name and text are taken from the edit setup at the time of the call, so both must be set
      // there before 6070 is sent.
      GroupInfoValues values;
      values.groupName = setup.m_groupName;
      values.groupText = setup.m_groupText;
      CGroupInfoCommand command(this, values);
      return G6Run(*this, command);
    }
    case 6071: {
      CGroupCommand command(this, 0);
      return G6Run(*this, command);
    }
    case 6072: {
      CUngroupCommand command(this, 0);
      return G6Run(*this, command);
    }
    case 6073: {
      CBreakApartCommand command(this);
      return G6Run(*this, command);
    }
    case 6074: {
      CJoinCommand command(this, CJoinCommand::SettingsFromEditSetup(setup));
      return G6Run(*this, command);
    }
    case 6086: {
      CArrowCommand command(this);
      // A null array with a count of 0 means no points are handed over; the command runs in its
      // style mode instead.
      command.SetArrowPoints(nullptr, 0, CArrowCommand::kStyleMode, 0);
      return G6Run(*this, command);
    }
    case 6098:
    case 6103: {
      // The two numbers run the same command and differ only in its flag, 1 for 6103 and 0 for
      // 6098.
      CApplyMeasureSetupCommand command(this, number == 6103 ? 1 : 0);
      return G6Run(*this, command);
    }
    case 6094:
      // 6094, 6096 and 6097 each create a tool for a single call, so the tool object carries
      // nothing from one number to the next. They bypass G6Run and return 0 whatever the tool did.
      ShapeInfoTool(this).Fill();
      return 0;
    case 6095: {
      CApplyShapeInfoCommand command(this, 1);
      return G6Run(*this, command);
    }
    case 6096:
      ShapeInfoTool(this).Apply();
      return 0;
    case 6097:
      ShapeInfoTool(this).SetNaturalSize();
      return 0;
    case 6100:
    case 6101:
    case 6102: {
      // The case labels are exactly the numbers MakeEffectCommand knows, so the pointer is not
      // null here. A label added to this group needs a case there too.
      std::unique_ptr<CEditCommand> command = ec_router::MakeEffectCommand(this, number);
      return G6Run(*this, *command);
    }
    default:
      return 0;
  }
}
