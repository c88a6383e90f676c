// The component's program-wide settings and the defaults that new documents,
// panes and the drawing view start from, with their initial values.
#pragma once

#include <array>
#include <cstdint>

#include "shared/ScriptString.h"
#include "win/Geometry.h"

// Mouse-key flags that name the continue-selection key and the other key.
inline constexpr int32_t kShiftKeyFlag = 4;
inline constexpr int32_t kCtrlKeyFlag = 8;

// The selection method that is stored as 2048 and read back as 2.
inline constexpr int16_t kSelectMethodStoredWide = 2048;
inline constexpr int16_t kSelectMethodWide = 2;

struct RememberedPoint {
  int32_t set;
  int32_t x;
  int32_t y;
};

struct ProgramSettings {
  int32_t autoRedraw;
  int32_t updating;
  int32_t transparentView;
  int32_t displayLock;
  int32_t coordinateWindowShown;
  int32_t simpleCoordinateDisplay;
  int32_t coordinateWindowTitleShown;
  int16_t coordinateWindowFontSize;
  RECT coordinateWindowRect;
  int16_t partialRedraw;
  int16_t autoScroll;
  int16_t autoScrollRatio;
  int16_t scrollContents;
  uint16_t cursorShape;
  uint32_t smartMouseSnapWord;  // bit 0
  int16_t editCommandWord;
  int32_t editCommandLongWord;
  int16_t selectMethod;
  int16_t selectAperture;
  int32_t selectOneObject;
  int32_t selectRestriction;
  int32_t restrictedFigureKind;
  int16_t selectPriority;
  int16_t selectAcrossPlanes;
  int32_t continueSelectionKey;
  int32_t otherModifierKey;
  int32_t selectAfterDraw;
  int16_t lastNoticeWord;
  int32_t snapRegionCorners;
  int32_t snapRulerGuidesToRuler;
  int32_t showEditMarks;
  int32_t editDisplay;
  int32_t showDraggedFigures;
  int32_t editContinue;
  int32_t popupCommand;
  int32_t popupType;
  int32_t pendingCommandWord;
  int32_t repeatModeWord;
  int32_t inputSetupWord;
  RememberedPoint rememberedPoint;
  int32_t pageRegistration;
  int32_t lastPaneDisplayAssistLine;
  int32_t lastPaneDisplayView;
  std::array<int32_t, 4> newDocumentWorkSpaceLengths;
  std::array<int32_t, 12> paneDefaults;
  std::array<uint8_t, 48> paneDefaultsSecond;
  std::array<double, 7> factors;
  // Non-zero: the children of new special figures keep a fresh record's
  // attributes instead of the current line attributes.
  int32_t simpleDrag;
  // Screen distances in millimetres: the ring handles of arc ends lie this
  // far outside their ellipse, and the parameter handles of special figures
  // twice as far as they are set off their figure's edges.
  double popupDistance;
  double parameterHandleDistance;
  // The option word of the drag resize's scale (0, 1 or 2), which the
  // resize trackers hand to their scale command.
  int32_t scaleOptionWord;
  // The figure snap's search range: the largest search square is the
  // pick unit doubled (range - 1) times, at most 4 times.
  int32_t snapRange;
  // Angle snapping while drawing: SnapAngle 1 turns it on, SnapAngleDegree
  // is the step (1 to 90 degrees).
  int16_t snapAngle;
  int32_t snapAngleDegree;
  // IsEqualAttribute and PageJumpMode (0 or 1) of the document members.
  int32_t isEqualAttribute = 0;
  int16_t pageJumpMode = 0;
  // The snap-tip option: bit 7 (kSnapTipSuppressed) keeps the snap mark's
  // tip text from showing.
  uint8_t snapTipOption = 0;
};

inline constexpr uint8_t kSnapTipSuppressed = 0x80;

// The cursor shape before a document or the pane defaults have set it.
inline constexpr uint16_t kCursorShapeNotSet = 0xFFFF;
// The word of the first pane-default block that an unset cursor shape takes.
inline constexpr size_t kPaneDefaultCursorShapeWord = 9;

inline constexpr ProgramSettings kInitialSettings{
    .autoRedraw = 1,
    .updating = 1,
    .transparentView = 0,
    .displayLock = 0,
    .coordinateWindowShown = 0,
    .simpleCoordinateDisplay = 1,
    .coordinateWindowTitleShown = 1,
    .coordinateWindowFontSize = 2,
    .coordinateWindowRect = {853, 562, 854, 563},
    .partialRedraw = 0,
    .autoScroll = 1,
    .autoScrollRatio = 10,
    .scrollContents = 1,
    .cursorShape = kCursorShapeNotSet,
    .smartMouseSnapWord = 0,
    .editCommandWord = 0,
    .editCommandLongWord = 0,
    .selectMethod = 4,
    .selectAperture = 3,
    .selectOneObject = 1,
    .selectRestriction = 0,
    .restrictedFigureKind = 0,
    .selectPriority = 1,
    .selectAcrossPlanes = 1,
    .continueSelectionKey = kCtrlKeyFlag,
    .otherModifierKey = kShiftKeyFlag,
    .selectAfterDraw = 1,
    .lastNoticeWord = 31,
    .snapRegionCorners = 1,
    .snapRulerGuidesToRuler = 1,
    .showEditMarks = 1,
    .editDisplay = 1,
    .showDraggedFigures = 1,
    .editContinue = 1,
    .popupCommand = 0,
    .popupType = 0,
    .pendingCommandWord = 1,
    .repeatModeWord = 0,
    .inputSetupWord = 1,
    .rememberedPoint = {0, -16384, -16384},
    .pageRegistration = 0,
    .lastPaneDisplayAssistLine = 0,
    .lastPaneDisplayView = 0,
    .newDocumentWorkSpaceLengths = {0, 0, 0, 0},
    .paneDefaults = {4, 1000, 0, 1, 1, 1, 1, 1, 1, 0, 0xFFFFFF, 1},
    .paneDefaultsSecond = {},
    .factors = {1.2, 1.6, 2.0, 7.0, 3.6, 3.6, 1.1},
    .simpleDrag = 0,
    .popupDistance = 3.0,
    .parameterHandleDistance = 2.0,
    .scaleOptionWord = 0,
    .snapRange = 3,
    .snapAngle = 0,
    .snapAngleDegree = 15,
};

// The coordinate system new documents start from. The initial values not
// fixed elsewhere are ours: axes not reversed, millimetres, the origin at 0
// and the custom scale at the value that replaces an out-of-range one.
struct CoordinateDefaults {
  uint16_t xDirection = 1;
  uint16_t yDirection = 1;
  uint16_t unit = 0;
  uint16_t unitSubMode = 0;
  shared::CScriptString customUnitName;
  int32_t customScale = 1200;
  int32_t originX = 0;
  int32_t originY = 0;
};

// A custom scale outside 1 to 4000 internal units per custom unit is
// replaced by 1200.
inline constexpr int32_t kMinCustomScale = 1;
inline constexpr int32_t kMaxCustomScale = 4000;
inline constexpr int32_t kFallbackCustomScale = 1200;

// The drawing view's defaults, in their declared order; their meanings are
// the drawing view's.
struct DrawingViewDefaults {
  std::array<int16_t, 3> words1;
  std::array<uint32_t, 3> colours1;  // 0x00BBGGRR
  int16_t word2;
  std::array<int16_t, 4> words3;
  std::array<int32_t, 8> longs;
  std::array<int16_t, 3> words4;
  uint32_t colour2;
  int16_t word5;
  uint32_t colour3;
  std::array<int16_t, 3> words6;
  std::array<int16_t, 5> words7;
};

inline constexpr DrawingViewDefaults kDrawingViewDefaults{
    .words1 = {0, 0, 15},
    .colours1 = {0x00FF00, 0x0000FF, 0xFFFF00},
    .word2 = 1,
    .words3 = {1, 1, 0, 1},
    .longs = {0xC000, 0xC000, -8784, -6504, 400, 400, 5, 5},
    .words4 = {0, 90, 0},
    .colour2 = 0xFFFF00,
    .word5 = 0,
    .colour3 = 0xFFFF00,
    .words6 = {1, 0, 0},
    .words7 = {1, 1, 1, 0, 0},
};

// State of the host notifications and the cursor that start-up sets.
struct HostNotifyState {
  int32_t notifyMode;
  int32_t notifyValue;
  int32_t cursorVisible;
  int32_t settingsCode31Value;
};

inline constexpr HostNotifyState kInitialHostNotifyState{
    .notifyMode = 0, .notifyValue = 1, .cursorVisible = 1, .settingsCode31Value = 0};

// The words of the mouse state block that start-up sets.
struct MouseStateBlock {
  std::array<int16_t, 3> words;
  uint32_t colour;
};

inline constexpr MouseStateBlock kInitialMouseState{.words = {0, 2, 1}, .colour = 0xFFFFFF};
