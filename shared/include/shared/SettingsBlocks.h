// The settings blocks that the application core and the drawing component
// exchange through the document access object (SetByCode / GetByCode with
// codes 8 to 30): one byte layout per code, shared by the component, which
// copies a block into its program-wide settings or its settings into a
// block, and by the core, which fills a block from its persisted record and
// saves a block back into it.
//
// A block is memory of the caller: little-endian, 16-bit words unsigned
// unless said, 32-bit words signed, doubles IEEE 754. Texts travel in three
// forms: a fixed array of bytes in the system code page ending in a 0 byte
// (Text), an 8-byte string-holder slot holding the 32-bit pointer handle of
// a CScriptString and 4 zero bytes (Holder), and a 32-bit text-block handle
// (win/PointerHandles.h) of a run-time text block (TextHandle): its reader
// takes no other handle and reads no further than the block's count.
//
// Each block also lists the members its persisted record holds, in the
// order of the record's fields (Fields): field n of the record is the n-th
// entry. A member the block does not keep is marked NotInBlock; the record
// keeps that field to itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shared::settings {

enum class BlockFieldKind : uint8_t {
  NotInBlock,
  SignedByte,
  UnsignedByte,
  Word,
  Long,
  Real,
  Text,        // a fixed array of width bytes
  Holder,      // an 8-byte string-holder slot
  TextHandle,  // a 4-byte handle of a run-time text block
};

struct BlockField {
  uint16_t offset;
  BlockFieldKind kind;
  uint16_t width = 0;  // of a Text: the bytes of its array, the 0 byte included
};

inline constexpr size_t kHolderSlotBytes = 8;

namespace kinds {
inline constexpr BlockFieldKind kSByte = BlockFieldKind::SignedByte;
inline constexpr BlockFieldKind kUByte = BlockFieldKind::UnsignedByte;
inline constexpr BlockFieldKind kWord = BlockFieldKind::Word;
inline constexpr BlockFieldKind kLong = BlockFieldKind::Long;
inline constexpr BlockFieldKind kReal = BlockFieldKind::Real;
inline constexpr BlockFieldKind kText = BlockFieldKind::Text;
inline constexpr BlockFieldKind kHolder = BlockFieldKind::Holder;
inline constexpr BlockFieldKind kTextHandle = BlockFieldKind::TextHandle;
inline constexpr BlockFieldKind kNotInBlock = BlockFieldKind::NotInBlock;
}  // namespace kinds

// Code 8: the text-frame style defaults: the words of the shared text-frame
// style in the order of its attribute array, 16-bit words for its 8- and
// 16-bit elements, 32-bit words for the rest, each at its natural
// alignment; three texts by handle. Bytes 70-71 are unused. A get answers
// the address of the component's copy instead of filling the caller's.
struct TextFrameStyleBlock {
  static constexpr int kCode = 8;
  static constexpr size_t kSize = 72;
  static constexpr size_t kKumi = 0;
  static constexpr size_t kElement1 = 4;
  static constexpr size_t kRotation = 8;
  static constexpr size_t kElement3 = 10;
  static constexpr size_t kColumnCount = 12;
  static constexpr size_t kColumnSpacing = 14;
  static constexpr size_t kElement6 = 16;
  static constexpr size_t kElement7 = 18;
  static constexpr size_t kCharSpacing = 20;
  static constexpr size_t kElement9 = 22;
  static constexpr size_t kLineSpacing = 24;
  static constexpr size_t kElement11 = 28;
  static constexpr size_t kElement12 = 30;
  static constexpr size_t kElement13 = 32;
  static constexpr size_t kElement14 = 36;
  static constexpr size_t kElement15 = 40;
  static constexpr size_t kElement16 = 44;
  static constexpr size_t kKanjiFont = 48;
  static constexpr size_t kAlphabetFont = 52;
  static constexpr size_t kCharSize = 56;
  static constexpr size_t kElement20 = 60;
  static constexpr size_t kElement21 = 64;
  static constexpr size_t kElement22 = 68;
  static constexpr size_t kTexts[] = {kKanjiFont, kAlphabetFont, kElement21};
  static constexpr BlockField kFields[] = {
      {kKumi, kinds::kWord},
      {kElement1, kinds::kLong},
      {kRotation, kinds::kWord},
      {kElement3, kinds::kWord},
      {kColumnCount, kinds::kWord},
      {kColumnSpacing, kinds::kWord},
      {kElement6, kinds::kWord},
      {kElement7, kinds::kWord},
      {kCharSpacing, kinds::kWord},
      {kElement9, kinds::kWord},
      {kLineSpacing, kinds::kLong},
      {kElement11, kinds::kWord},
      {kElement12, kinds::kWord},
      {kElement13, kinds::kWord},
      {kElement14, kinds::kLong},
      {kElement15, kinds::kLong},
      {kElement16, kinds::kLong},
      {kKanjiFont, kinds::kTextHandle},
      {kAlphabetFont, kinds::kTextHandle},
      {kCharSize, kinds::kLong},
      {kElement20, kinds::kWord},
      {kElement21, kinds::kTextHandle},
      {kElement22, kinds::kWord},
  };
};

// Code 9: a record the component only keeps for the core: four texts by
// handle, then words. A get answers the address of the component's copy.
struct CoreKeptBlock {
  static constexpr int kCode = 9;
  static constexpr size_t kSize = 96;
  static constexpr size_t kTexts[] = {0, 4, 8, 12};
  static constexpr BlockField kFields[] = {
      {0, kinds::kTextHandle},  {4, kinds::kTextHandle}, {8, kinds::kTextHandle},
      {12, kinds::kTextHandle}, {16, kinds::kLong},      {20, kinds::kLong},
      {24, kinds::kLong},       {28, kinds::kWord},      {32, kinds::kLong},
      {36, kinds::kLong},       {40, kinds::kLong},      {44, kinds::kLong},
      {48, kinds::kLong},       {52, kinds::kLong},      {56, kinds::kLong},
      {60, kinds::kLong},       {64, kinds::kLong},      {68, kinds::kLong},
      {72, kinds::kLong},       {76, kinds::kLong},      {80, kinds::kWord},
      {84, kinds::kLong},       {88, kinds::kWord},      {90, kinds::kWord},
      {92, kinds::kLong},
  };
};

// Code 10: the page-setup block new documents start from; it travels as a
// binary run-time value of the block's bytes.
struct PageSetupBlock {
  static constexpr int kCode = 10;
  static constexpr size_t kSize = 1936;
};

// Codes 11 and 29: the application's two pane-default blocks, copied as
// they are. The first is twelve 32-bit words; words 5, 6 and 8 (fields 6, 7
// and 9 of its record) are the application window's function-key bar,
// status bar and full-screen switches.
struct FirstPaneDefaultsBlock {
  static constexpr int kCode = 11;
  static constexpr size_t kSize = 48;
  static constexpr size_t kWords = 12;
  static constexpr size_t kFunctionKeyBar = 20;
  static constexpr size_t kStatusBarShown = 24;
  static constexpr size_t kFullScreen = 32;
  static constexpr BlockField kFields[] = {
      {0, kinds::kLong},  {4, kinds::kLong},  {8, kinds::kLong},  {12, kinds::kLong},
      {16, kinds::kLong}, {20, kinds::kLong}, {24, kinds::kLong}, {28, kinds::kLong},
      {32, kinds::kLong}, {36, kinds::kLong}, {40, kinds::kLong}, {44, kinds::kLong},
  };
};

// The second holds its record's fields at their natural alignment.
struct SecondPaneDefaultsBlock {
  static constexpr int kCode = 29;
  static constexpr size_t kSize = 48;
  static constexpr BlockField kFields[] = {
      {0, kinds::kWord},  {2, kinds::kWord},  {4, kinds::kWord},  {8, kinds::kLong},
      {12, kinds::kLong}, {16, kinds::kLong}, {20, kinds::kLong}, {24, kinds::kLong},
      {28, kinds::kLong}, {32, kinds::kWord}, {34, kinds::kWord}, {36, kinds::kWord},
      {38, kinds::kWord}, {40, kinds::kLong}, {44, kinds::kWord},
  };
};

// Code 12: the input line attributes (the input border).
struct InputLineBlock {
  static constexpr int kCode = 12;
  static constexpr size_t kSize = 22;
  static constexpr size_t kColor = 0;
  static constexpr size_t kLineStyle = 4;
  static constexpr size_t kWeight = 8;
  static constexpr size_t kUserStyleLength = 16;
  static constexpr size_t kUserStylePattern = 18;
  static constexpr size_t kUserStylePatternBytes = 4;
  static constexpr BlockField kFields[] = {
      {kColor, kinds::kLong},
      {kLineStyle, kinds::kLong},
      {kWeight, kinds::kReal},
      {kUserStyleLength, kinds::kWord},
      {kUserStylePattern, kinds::kUByte},
      {kUserStylePattern + 1, kinds::kUByte},
      {kUserStylePattern + 2, kinds::kUByte},
      {kUserStylePattern + 3, kinds::kUByte},
  };
};

// Code 13: the shared interior.
struct InteriorBlock {
  static constexpr int kCode = 13;
  static constexpr size_t kSize = 8;
  static constexpr size_t kInteriorType = 0;
  static constexpr size_t kFillStyle = 2;
  static constexpr size_t kDisplayFrame = 4;
  static constexpr size_t kArcFillMode = 6;
  static constexpr BlockField kFields[] = {
      {kInteriorType, kinds::kWord},
      {kFillStyle, kinds::kWord},
      {kDisplayFrame, kinds::kWord},
      {kArcFillMode, kinds::kWord},
  };
};

// Code 14: the shared dot appearance.
struct DotAppearanceBlock {
  static constexpr int kCode = 14;
  static constexpr size_t kSize = 8;
  static constexpr size_t kColor = 0;
  static constexpr size_t kDotStyle = 4;
  static constexpr size_t kWeight = 6;
  static constexpr BlockField kFields[] = {
      {kColor, kinds::kLong},
      {kDotStyle, kinds::kWord},
      {kWeight, kinds::kWord},
  };
};

// Code 15: the interior's pattern.
struct PatternBlock {
  static constexpr int kCode = 15;
  static constexpr size_t kSize = 12;
  static constexpr size_t kColor = 0;
  static constexpr size_t kBackgroundColor = 4;
  static constexpr size_t kPatternStyle = 8;
  static constexpr size_t kTransparent = 10;
  static constexpr BlockField kFields[] = {
      {kColor, kinds::kLong},
      {kBackgroundColor, kinds::kLong},
      {kPatternStyle, kinds::kWord},
      {kTransparent, kinds::kWord},
  };
};

// Code 16: the interior's gradation: a head of 20 bytes with the count of
// transition colours at 16, then the colours as pairs {i32 position, i32
// colour}. The last field of its record holds the pairs; a caller's block
// has room for kMaxItems of them and gives that capacity in the count word
// of a get.
struct GradationBlock {
  static constexpr int kCode = 16;
  static constexpr size_t kBorderColor = 0;
  static constexpr size_t kCenterColor = 4;
  static constexpr size_t kCenterX = 8;
  static constexpr size_t kCenterY = 10;
  static constexpr size_t kGradationType = 12;
  static constexpr size_t kSlantAngle = 14;
  static constexpr size_t kCount = 16;
  static constexpr size_t kHeadBytes = 20;
  static constexpr size_t kItemBytes = 8;
  static constexpr size_t kMaxItems = 101;
  static constexpr size_t kSize = kHeadBytes + kItemBytes * kMaxItems;
  static constexpr BlockField kFields[] = {
      {kBorderColor, kinds::kLong}, {kCenterColor, kinds::kLong},   {kCenterX, kinds::kWord},
      {kCenterY, kinds::kWord},     {kGradationType, kinds::kWord}, {kSlantAngle, kinds::kWord},
  };
};

// Code 17: the pattern's user pattern; its record holds the whole block.
struct UserPatternBlock {
  static constexpr int kCode = 17;
  static constexpr size_t kSize = 242;
  static constexpr size_t kPattern8 = 0;
  static constexpr size_t kPattern16 = 8;
  static constexpr size_t kPattern24 = 40;
  static constexpr size_t kPattern32 = 112;
  static constexpr size_t kSizeWord = 240;
};

// Codes 18 and 22: an arrow style (18 the shared arrow style, 22 the shared
// change arrow style).
struct ArrowStyleBlock {
  static constexpr int kCode = 18;
  static constexpr int kChangeCode = 22;
  static constexpr size_t kSize = 34;
  static constexpr size_t kArrowSide = 0;
  static constexpr size_t kHeadStyle = 2;
  static constexpr size_t kHeadLength = 4;
  static constexpr size_t kHeadAngle1 = 12;
  static constexpr size_t kHeadAngle2 = 20;
  static constexpr size_t kDotSize = 28;
  static constexpr size_t kHeadSide = 30;
  static constexpr size_t kArrowInsWay = 32;
  static constexpr BlockField kFields[] = {
      {kArrowSide, kinds::kWord},  {kHeadStyle, kinds::kWord},   {kHeadLength, kinds::kReal},
      {kHeadAngle1, kinds::kReal}, {kHeadAngle2, kinds::kReal},  {kDotSize, kinds::kWord},
      {kHeadSide, kinds::kWord},   {kArrowInsWay, kinds::kWord},
  };
};

// Code 19: the shared input setup, the borders of the input commands 400,
// 410 and 420 and program-wide words. Lengths marked "kept" are doubles
// the component keeps as whole numbers. The record does not keep
// BracketType.
struct InputSetupBlock {
  static constexpr int kCode = 19;
  static constexpr size_t kSize = 336;
  static constexpr size_t kLineMode = 0;
  static constexpr size_t kBoxMode = 2;
  static constexpr size_t kCircleMode = 4;
  static constexpr size_t kCircleShape = 6;
  static constexpr size_t kCircleData = 8;
  static constexpr size_t kEllipseMode = 10;
  static constexpr size_t kEllipseShape = 12;
  static constexpr size_t kEllipseData = 14;
  static constexpr size_t kEllipseRotate = 16;
  static constexpr size_t kTraceDrawingData = 18;
  static constexpr size_t kTraceDrawingPrecise = 20;
  static constexpr size_t kTraceDrawingSmooth = 22;
  static constexpr size_t kTraceDrawingLength = 24;
  static constexpr size_t kSpecialFigureKind = 26;
  static constexpr size_t kPolygonMode = 28;
  static constexpr size_t kPolygonSide = 30;
  static constexpr size_t kHatchWidth = 32;         // kept
  static constexpr size_t kRoundCornerLength = 40;  // kept
  static constexpr size_t kChamferLength = 48;      // kept
  static constexpr size_t kTrapezoidRatio = 56;
  static constexpr size_t kCrossRatioX = 60;
  static constexpr size_t kCrossRatioY = 64;
  static constexpr size_t kSpArrowLength = 68;
  static constexpr size_t kSpArrowWidth = 72;
  static constexpr size_t kSpArrowLengthW = 76;
  static constexpr size_t kStarPointNum = 80;
  static constexpr size_t kStarType = 84;
  static constexpr size_t kStarRange = 88;
  static constexpr size_t kParaLineNum = 92;
  static constexpr size_t kParaLineWidth = 96;   // kept
  static constexpr size_t kRailLineWidth = 104;  // kept
  static constexpr size_t kRailLineInterval = 112;
  static constexpr size_t kPrivateRailWidth = 116;
  static constexpr size_t kPrivateRailInterval = 124;
  static constexpr size_t kParallelAngle1 = 132;
  static constexpr size_t kParallelAngle2 = 140;
  static constexpr size_t kSpiralCount = 148;
  static constexpr size_t kSpiralWay = 150;
  static constexpr size_t kPrismSide = 152;
  static constexpr size_t kAzimuthalAngle = 156;
  static constexpr size_t kDepressionAngle = 164;
  static constexpr size_t kInclinationAngle = 172;
  static constexpr size_t kCubeRightAngle = 180;
  static constexpr size_t kCubeLeftAngle = 188;
  static constexpr size_t kEditCommandWord = 196;
  static constexpr size_t kEditCommandLongWord = 200;
  static constexpr size_t kSmartMouseSnap = 204;
  static constexpr size_t kSnapRegionCorner = 208;
  static constexpr size_t kSnapRulerGuideToRuler = 210;
  static constexpr size_t kLineHVMode = 212;
  static constexpr size_t kBracketType = 214;
  static constexpr size_t kBracketWidth = 216;
  static constexpr size_t kBracketRatio = 220;
  static constexpr size_t kBraceRatio = 224;
  static constexpr size_t kBraceBreath = 228;
  static constexpr size_t kParenthesisRatio = 232;
  static constexpr size_t kECallOutJetDeg = 236;
  static constexpr size_t kRCallOutJetWidth = 240;
  static constexpr size_t kRCallOutJetRatio = 244;
  static constexpr size_t kRRCallOutJetWidth = 248;
  static constexpr size_t kRRCallOutJetRatio = 252;
  static constexpr size_t kRRCallOutChamferLength = 256;  // kept
  static constexpr size_t kSpFigTextMargin = 264;         // kept
  static constexpr size_t kLineRoadMode = 272;
  static constexpr size_t kCircleRoadMode = 274;
  static constexpr size_t kHalfCircleRoadMode = 276;
  static constexpr size_t kQuarterEllipseRoadMode = 278;
  static constexpr size_t kFreeCircleRoadMode = 280;
  static constexpr size_t kEllipseRoadRotate = 282;
  static constexpr size_t kCircleRoadData = 284;
  static constexpr size_t kTraceRoadData = 286;
  static constexpr size_t kTraceRoadPrecise = 288;
  static constexpr size_t kTraceRoadSmooth = 290;
  static constexpr size_t kTraceRoadLength = 292;
  static constexpr size_t kBorderWeight = 296;
  static constexpr size_t kBorderColor = 304;
  static constexpr size_t kBorderLineStyle = 308;
  static constexpr size_t kBorderUserStyleLength = 310;
  static constexpr size_t kBorderUserStylePattern = 312;
  static constexpr size_t kBorder410Color = 316;
  static constexpr size_t kBorder420Color = 320;
  static constexpr size_t kSpFigIsText = 324;
  static constexpr size_t kBridgeLineWidth = 328;
  static constexpr BlockField kFields[] = {
      {kLineMode, kinds::kWord},
      {kBoxMode, kinds::kWord},
      {kCircleMode, kinds::kWord},
      {kCircleShape, kinds::kWord},
      {kCircleData, kinds::kWord},
      {kEllipseMode, kinds::kWord},
      {kEllipseShape, kinds::kWord},
      {kEllipseData, kinds::kWord},
      {kEllipseRotate, kinds::kWord},
      {kTraceDrawingData, kinds::kWord},
      {kTraceDrawingPrecise, kinds::kWord},
      {kTraceDrawingSmooth, kinds::kWord},
      {kTraceDrawingLength, kinds::kWord},
      {kSpecialFigureKind, kinds::kWord},
      {kPolygonMode, kinds::kWord},
      {kPolygonSide, kinds::kWord},
      {kHatchWidth, kinds::kReal},
      {kRoundCornerLength, kinds::kReal},
      {kChamferLength, kinds::kReal},
      {kTrapezoidRatio, kinds::kLong},
      {kCrossRatioX, kinds::kLong},
      {kCrossRatioY, kinds::kLong},
      {kSpArrowLength, kinds::kLong},
      {kSpArrowWidth, kinds::kLong},
      {kSpArrowLengthW, kinds::kLong},
      {kStarPointNum, kinds::kLong},
      {kStarType, kinds::kLong},
      {kStarRange, kinds::kLong},
      {kParaLineNum, kinds::kLong},
      {kParaLineWidth, kinds::kReal},
      {kRailLineWidth, kinds::kReal},
      {kRailLineInterval, kinds::kLong},
      {kPrivateRailWidth, kinds::kReal},
      {kPrivateRailInterval, kinds::kReal},
      {kSpiralCount, kinds::kWord},
      {kSpiralWay, kinds::kWord},
      {kPrismSide, kinds::kLong},
      {kAzimuthalAngle, kinds::kReal},
      {kDepressionAngle, kinds::kReal},
      {kInclinationAngle, kinds::kReal},
      {kCubeRightAngle, kinds::kReal},
      {kCubeLeftAngle, kinds::kReal},
      {kEditCommandWord, kinds::kWord},
      {kEditCommandLongWord, kinds::kLong},
      {kSmartMouseSnap, kinds::kLong},
      {kSnapRegionCorner, kinds::kWord},
      {kSnapRulerGuideToRuler, kinds::kWord},
      {kLineHVMode, kinds::kWord},
      {kBracketWidth, kinds::kLong},
      {kBracketRatio, kinds::kLong},
      {kBraceRatio, kinds::kLong},
      {kBraceBreath, kinds::kLong},
      {kParenthesisRatio, kinds::kLong},
      {kECallOutJetDeg, kinds::kLong},
      {kRCallOutJetWidth, kinds::kLong},
      {kRCallOutJetRatio, kinds::kLong},
      {kRRCallOutJetWidth, kinds::kLong},
      {kRRCallOutJetRatio, kinds::kLong},
      {kRRCallOutChamferLength, kinds::kReal},
      {kSpFigTextMargin, kinds::kReal},
      {kParallelAngle1, kinds::kReal},
      {kParallelAngle2, kinds::kReal},
      {kLineRoadMode, kinds::kWord},
      {kCircleRoadMode, kinds::kWord},
      {kHalfCircleRoadMode, kinds::kWord},
      {kQuarterEllipseRoadMode, kinds::kWord},
      {kFreeCircleRoadMode, kinds::kWord},
      {kEllipseRoadRotate, kinds::kWord},
      {kCircleRoadData, kinds::kWord},
      {kTraceRoadData, kinds::kWord},
      {kTraceRoadPrecise, kinds::kWord},
      {kTraceRoadSmooth, kinds::kWord},
      {kTraceRoadLength, kinds::kWord},
      {kBorderWeight, kinds::kReal},
      {kBorderColor, kinds::kLong},
      {kBorderLineStyle, kinds::kWord},
      {kBorderUserStyleLength, kinds::kWord},
      {kBorderUserStylePattern, kinds::kLong},
      {kBorder410Color, kinds::kLong},
      {kBorder420Color, kinds::kLong},
      {kSpFigIsText, kinds::kWord},
      {kBridgeLineWidth, kinds::kReal},
  };
};

// Code 20: the shared edit setup. The record keeps a last field of its own.
struct EditSetupBlock {
  static constexpr int kCode = 20;
  static constexpr size_t kSize = 112;
  static constexpr size_t kTransparent = 0;
  static constexpr size_t kSpaceMode = 2;
  static constexpr size_t kSpaceDirection = 4;
  static constexpr size_t kSpaceRegion = 6;
  static constexpr size_t kAdjustMode = 8;
  static constexpr size_t kAdjustRegion = 10;
  static constexpr size_t kAdjustHMode = 12;
  static constexpr size_t kAdjustHPos = 14;
  static constexpr size_t kAdjustVMode = 16;
  static constexpr size_t kAdjustVPos = 18;
  static constexpr size_t kJoinMode = 20;
  static constexpr size_t kJoinArea = 22;
  static constexpr size_t kJoinPrecise = 24;
  static constexpr size_t kJoinSmooth = 26;
  static constexpr size_t kJoinLength = 28;
  static constexpr size_t kPathCopyCount = 30;
  static constexpr size_t kPathCopySide = 32;
  static constexpr size_t kPathCopyPickup = 36;
  static constexpr size_t kDivideMode = 40;
  static constexpr size_t kDivideCount = 42;
  static constexpr size_t kDivideSideMark = 44;
  static constexpr size_t kDivideMarkKind = 48;
  static constexpr size_t kDivideMarkSize = 50;
  static constexpr size_t kDivideMarkColor = 52;
  static constexpr size_t kChamferWay = 56;
  static constexpr size_t kChamferSize = 60;  // kept
  static constexpr size_t kMeasureMode = 68;
  static constexpr size_t kMeasureLengthMode = 70;
  static constexpr size_t kMeasureAreaMode = 72;
  static constexpr size_t kMeasureCalcMode = 74;
  static constexpr size_t kChangeCap = 76;
  static constexpr size_t kChangeJoin = 78;
  static constexpr size_t kFilletMode = 80;
  static constexpr size_t kFilletLen1 = 84;   // kept
  static constexpr size_t kFilletLen2 = 92;   // kept
  static constexpr size_t kFilletLen3 = 100;  // kept
  static constexpr size_t kTearContinue = 108;
  static constexpr BlockField kFields[] = {
      {kTransparent, kinds::kWord},       {kSpaceMode, kinds::kWord},
      {kSpaceDirection, kinds::kWord},    {kSpaceRegion, kinds::kWord},
      {kAdjustMode, kinds::kWord},        {kAdjustRegion, kinds::kWord},
      {kAdjustHMode, kinds::kWord},       {kAdjustHPos, kinds::kWord},
      {kAdjustVMode, kinds::kWord},       {kAdjustVPos, kinds::kWord},
      {kJoinMode, kinds::kWord},          {kJoinArea, kinds::kWord},
      {kJoinPrecise, kinds::kWord},       {kJoinSmooth, kinds::kWord},
      {kJoinLength, kinds::kWord},        {kPathCopyCount, kinds::kWord},
      {kPathCopySide, kinds::kLong},      {kDivideMode, kinds::kWord},
      {kDivideCount, kinds::kWord},       {kDivideSideMark, kinds::kLong},
      {kDivideMarkKind, kinds::kWord},    {kDivideMarkSize, kinds::kWord},
      {kDivideMarkColor, kinds::kLong},   {kChamferWay, kinds::kWord},
      {kChamferSize, kinds::kReal},       {kMeasureMode, kinds::kWord},
      {kMeasureLengthMode, kinds::kWord}, {kMeasureAreaMode, kinds::kWord},
      {kMeasureCalcMode, kinds::kWord},   {kChangeCap, kinds::kWord},
      {kChangeJoin, kinds::kWord},        {kFilletMode, kinds::kWord},
      {kFilletLen1, kinds::kReal},        {kFilletLen2, kinds::kReal},
      {kFilletLen3, kinds::kReal},        {kTearContinue, kinds::kLong},
      {kPathCopyPickup, kinds::kLong},    {0, kinds::kNotInBlock},
  };
};

// Code 21: the selection settings.
struct SelectionBlock {
  static constexpr int kCode = 21;
  static constexpr size_t kSize = 20;
  static constexpr size_t kSelectMethod = 0;
  static constexpr size_t kSelectAperture = 2;
  static constexpr size_t kSelectOneObject = 4;
  static constexpr size_t kSelectRestriction = 8;
  static constexpr size_t kSelectRestrictionFigure = 12;
  static constexpr size_t kSelectPriority = 16;
  static constexpr size_t kSelectMovePlane = 18;
  static constexpr BlockField kFields[] = {
      {kSelectMethod, kinds::kWord},
      {kSelectAperture, kinds::kWord},
      {kSelectOneObject, kinds::kLong},
      {kSelectRestriction, kinds::kLong},
      {kSelectRestrictionFigure, kinds::kLong},
      {kSelectPriority, kinds::kWord},
      {kSelectMovePlane, kinds::kWord},
  };
};

// Code 23: the coordinate window: its place as left, top, width, height.
struct CoordinateWindowBlock {
  static constexpr int kCode = 23;
  static constexpr size_t kSize = 28;
  static constexpr size_t kLeft = 0;
  static constexpr size_t kTop = 4;
  static constexpr size_t kWidth = 8;
  static constexpr size_t kHeight = 12;
  static constexpr size_t kFontSize = 16;
  static constexpr size_t kSimpleCoordinate = 20;
  static constexpr size_t kTitleShown = 24;
  static constexpr BlockField kFields[] = {
      {kLeft, kinds::kLong},       {kTop, kinds::kLong},      {kWidth, kinds::kLong},
      {kHeight, kinds::kLong},     {kFontSize, kinds::kWord}, {kSimpleCoordinate, kinds::kLong},
      {kTitleShown, kinds::kLong},
  };
};

// Code 24: the last assist-line and view display switches of any pane and
// the page registration.
struct PageRegistrationBlock {
  static constexpr int kCode = 24;
  static constexpr size_t kSize = 12;
  static constexpr size_t kDisplayAssistLine = 0;
  static constexpr size_t kDisplayView = 4;
  static constexpr size_t kPageRegist = 8;
  static constexpr BlockField kFields[] = {
      {kDisplayAssistLine, kinds::kLong},
      {kDisplayView, kinds::kLong},
      {kPageRegist, kinds::kLong},
  };
};

// Code 25: the miscellaneous edit settings, twelve 32-bit words: the first
// twelve words of the toggle settings the core keeps.
struct MiscEditBlock {
  static constexpr int kCode = 25;
  static constexpr size_t kSize = 48;
  static constexpr size_t kWords = 12;
  static constexpr size_t kEditContinue = 0;
  static constexpr size_t kAutoScroll = 4;
  static constexpr size_t kAutoScrollRatio = 8;
  static constexpr size_t kScrollContents = 12;
  static constexpr size_t kInputSetupWord = 16;
  static constexpr size_t kSelectAfterDraw = 20;
  static constexpr size_t kPendingCommandWord = 24;
  static constexpr size_t kDisplayDrag = 28;
  static constexpr size_t kShiftContinues = 32;
  static constexpr size_t kPopupSwitch = 36;
  static constexpr size_t kPopupType = 40;
  static constexpr size_t kRepeatMode = 44;
};

// Code 26: the shared measure-line setup. Bytes are signed members; the
// texts are fixed arrays (their widths in kTextWidths, the 0 byte
// included) and string holders. The two padding bytes after LineSize carry
// the setup's not-set marks: bit n marks the setup's n-th markable text
// (the tolerance, unit and symbol texts, then the fonts) as not set.
struct MeasureLineBlock {
  static constexpr int kCode = 26;
  static constexpr size_t kSize = 308;
  static constexpr size_t kAdditionalLineSpace = 0;
  static constexpr size_t kMeasureLineHeight = 4;
  static constexpr size_t kMeasureLineSpace = 8;
  static constexpr size_t kCharSpace = 12;
  static constexpr size_t kExtendAdditionalLine = 16;
  static constexpr size_t kOuterLine = 20;
  static constexpr size_t kDragLine = 24;
  static constexpr size_t kCharLinesSpace = 28;
  static constexpr size_t kPermissibleCharSize = 32;
  static constexpr size_t kCharPosition = 36;
  static constexpr size_t kCharDirection = 37;
  static constexpr size_t kValid = 38;
  static constexpr size_t kArrowMode = 39;
  static constexpr size_t kArrowType = 40;
  static constexpr size_t kArrowLength = 44;
  static constexpr size_t kDotSize = 48;
  static constexpr size_t kArrowAngle1 = 52;
  static constexpr size_t kArrowAngle2 = 56;
  static constexpr size_t kLineKind = 60;
  static constexpr size_t kLineSize = 61;
  static constexpr size_t kUnsetMarks = 62;
  static constexpr size_t kLineSizeValue = 64;
  static constexpr size_t kLineColor = 68;
  static constexpr size_t kCharSize = 72;
  static constexpr size_t kCharPermeate = 76;
  static constexpr size_t kCharHDouble = 77;
  static constexpr size_t kCharVDouble = 78;
  static constexpr size_t kCharItalic = 79;
  static constexpr size_t kCharBold = 80;
  static constexpr size_t kCharUnderLine = 81;
  static constexpr size_t kCharStrikeThrough = 82;
  static constexpr size_t kCharBorder = 83;
  static constexpr size_t kCharColor = 84;
  static constexpr size_t kCharDecoColor = 88;
  static constexpr size_t kMeasureLineType = 92;
  static constexpr size_t kStyle = 93;
  static constexpr size_t kAutoValue = 94;
  static constexpr size_t kAutoValueChar = 95;
  static constexpr size_t kAdditionalLinePresence = 121;
  static constexpr size_t kDragLinePresence = 122;
  static constexpr size_t kPermissible = 123;
  static constexpr size_t kPermissibleChar = 124;
  static constexpr size_t kPermissibleChar1 = 136;
  static constexpr size_t kPermissibleChar2 = 148;
  static constexpr size_t kUnit = 160;
  static constexpr size_t kUnitChar = 161;
  static constexpr size_t kAngleUnit = 177;
  static constexpr size_t kSymbolLength = 178;
  static constexpr size_t kSymbolLengthChar = 179;
  static constexpr size_t kSymbolDiameter = 185;
  static constexpr size_t kSymbolDiameterChar = 186;
  static constexpr size_t kSymbolRadius = 192;
  static constexpr size_t kSymbolRadiusChar = 193;
  static constexpr size_t kSymbolChamfering = 199;
  static constexpr size_t kSymbolChamferingChar = 200;
  static constexpr size_t kKanjiFont = 208;
  static constexpr size_t kKanaFont = 216;
  static constexpr size_t kAlphabetFont = 224;
  static constexpr size_t kNumericFont = 232;
  static constexpr size_t kValueAutoChange = 240;
  static constexpr size_t kArrowModeSP = 241;
  static constexpr size_t kArrowTypeSP = 242;
  static constexpr size_t kArrowLengthSP = 244;
  static constexpr size_t kDotSizeSP = 248;
  static constexpr size_t kArrowAngle1SP = 252;
  static constexpr size_t kArrowAngle2SP = 256;
  static constexpr size_t kLineKindSP = 260;
  static constexpr size_t kLineSizeSP = 261;
  static constexpr size_t kLineSizeValueSP = 264;
  static constexpr size_t kLineColorSP = 268;
  static constexpr size_t kCharSizeSP = 272;
  static constexpr size_t kCharPermeateSP = 276;
  static constexpr size_t kCharHDoubleSP = 277;
  static constexpr size_t kCharVDoubleSP = 278;
  static constexpr size_t kCharItalicSP = 279;
  static constexpr size_t kCharBoldSP = 280;
  static constexpr size_t kCharUnderLineSP = 281;
  static constexpr size_t kCharStrikeThroughSP = 282;
  static constexpr size_t kCharBorderSP = 283;
  static constexpr size_t kCharColorSP = 284;
  static constexpr size_t kCharDecoColorSP = 288;
  static constexpr size_t kKanjiFontSP = 292;
  static constexpr size_t kAlphabetFontSP = 300;
  // The widths of the fixed texts.
  static constexpr size_t kAutoValueCharBytes = 26;
  static constexpr size_t kPermissibleCharBytes = 12;
  static constexpr size_t kUnitCharBytes = 16;
  static constexpr size_t kSymbolCharBytes = 6;
  // The last symbol text may use the two bytes before the string holders.
  static constexpr size_t kLastSymbolCharBytes = 8;
  static constexpr BlockField kFields[] = {
      {kAdditionalLineSpace, kinds::kLong},
      {kMeasureLineHeight, kinds::kLong},
      {kMeasureLineSpace, kinds::kLong},
      {kCharSpace, kinds::kLong},
      {kExtendAdditionalLine, kinds::kLong},
      {kOuterLine, kinds::kLong},
      {kDragLine, kinds::kLong},
      {kCharLinesSpace, kinds::kLong},
      {kPermissibleCharSize, kinds::kLong},
      {kCharPosition, kinds::kSByte},
      {kCharDirection, kinds::kSByte},
      {kValid, kinds::kSByte},
      {kArrowMode, kinds::kSByte},
      {kArrowType, kinds::kSByte},
      {kArrowLength, kinds::kLong},
      {kDotSize, kinds::kLong},
      {kArrowAngle1, kinds::kLong},
      {kArrowAngle2, kinds::kLong},
      {kLineKind, kinds::kSByte},
      {kLineSize, kinds::kSByte},
      {kLineSizeValue, kinds::kLong},
      {kLineColor, kinds::kLong},
      {kCharSize, kinds::kLong},
      {kCharPermeate, kinds::kSByte},
      {kCharHDouble, kinds::kSByte},
      {kCharVDouble, kinds::kSByte},
      {kCharItalic, kinds::kSByte},
      {kCharBold, kinds::kSByte},
      {kCharUnderLine, kinds::kSByte},
      {kCharStrikeThrough, kinds::kSByte},
      {kCharBorder, kinds::kSByte},
      {kCharColor, kinds::kLong},
      {kCharDecoColor, kinds::kLong},
      {kMeasureLineType, kinds::kSByte},
      {kStyle, kinds::kSByte},
      {kAutoValue, kinds::kSByte},
      {kAdditionalLinePresence, kinds::kSByte},
      {kDragLinePresence, kinds::kSByte},
      {kPermissible, kinds::kSByte},
      {kUnit, kinds::kSByte},
      {kAngleUnit, kinds::kSByte},
      {kSymbolLength, kinds::kSByte},
      {kSymbolDiameter, kinds::kSByte},
      {kSymbolRadius, kinds::kSByte},
      {kSymbolChamfering, kinds::kSByte},
      {kKanjiFont, kinds::kHolder},
      {kKanaFont, kinds::kHolder},
      {kAlphabetFont, kinds::kHolder},
      {kNumericFont, kinds::kHolder},
      {kValueAutoChange, kinds::kSByte},
      {kAutoValueChar, kinds::kText, kAutoValueCharBytes},
      {kPermissibleChar, kinds::kText, kPermissibleCharBytes},
      {kPermissibleChar1, kinds::kText, kPermissibleCharBytes},
      {kPermissibleChar2, kinds::kText, kPermissibleCharBytes},
      {kUnitChar, kinds::kText, kUnitCharBytes},
      {kSymbolLengthChar, kinds::kText, kSymbolCharBytes},
      {kSymbolDiameterChar, kinds::kText, kSymbolCharBytes},
      {kSymbolRadiusChar, kinds::kText, kSymbolCharBytes},
      {kSymbolChamferingChar, kinds::kText, kLastSymbolCharBytes},
      {kArrowModeSP, kinds::kSByte},
      {kArrowTypeSP, kinds::kSByte},
      {kArrowLengthSP, kinds::kLong},
      {kDotSizeSP, kinds::kLong},
      {kArrowAngle1SP, kinds::kLong},
      {kArrowAngle2SP, kinds::kLong},
      {kLineKindSP, kinds::kSByte},
      {kLineSizeSP, kinds::kSByte},
      {kLineSizeValueSP, kinds::kLong},
      {kLineColorSP, kinds::kLong},
      {kCharSizeSP, kinds::kLong},
      {kCharPermeateSP, kinds::kSByte},
      {kCharHDoubleSP, kinds::kSByte},
      {kCharVDoubleSP, kinds::kSByte},
      {kCharItalicSP, kinds::kSByte},
      {kCharBoldSP, kinds::kSByte},
      {kCharUnderLineSP, kinds::kSByte},
      {kCharStrikeThroughSP, kinds::kSByte},
      {kCharBorderSP, kinds::kSByte},
      {kCharColorSP, kinds::kLong},
      {kCharDecoColorSP, kinds::kLong},
      {kKanjiFontSP, kinds::kHolder},
      {kAlphabetFontSP, kinds::kHolder},
      // Last, so that the fields before keep their stored numbers.
      {kUnsetMarks, kinds::kWord},
  };
};

// Code 27 (set only): the slide defaults new documents take: 0 display
// type, 4 input mode, 8 marker type, 12 marker size, 16 marker colour; 20
// run animations (u16); 24 background type, 28 background colour, 32
// bitmap arrangement; 36 the bitmap path (string holder); 44 white base
// colour; 48 the 0-based effect index; 52 frame count; 56 completion
// time; 60 gradation type, 64 slant angle, 68 centre x, 72 centre y (u16
// each in a 32-bit slot); 76 the count of transition colours; 84 the
// pointer handle of their positions and 104 that of their colours (arrays
// of count 32-bit entries, the first and last colour at the ends). The
// record keeps the two arrays as its last two fields (lists of 32-bit
// integers).
struct SlideTemplateBlock {
  static constexpr int kCode = 27;
  static constexpr size_t kSize = 108;
  static constexpr size_t kDisplayType = 0;
  static constexpr size_t kInputMode = 4;
  static constexpr size_t kMarkerType = 8;
  static constexpr size_t kMarkerSize = 12;
  static constexpr size_t kMarkerColor = 16;
  static constexpr size_t kRunAnimation = 20;
  static constexpr size_t kBackgroundType = 24;
  static constexpr size_t kBackgroundColor = 28;
  static constexpr size_t kBitmapArrangement = 32;
  static constexpr size_t kBitmapPath = 36;
  static constexpr size_t kBaseColorWhite = 44;
  static constexpr size_t kEffectIndex = 48;
  static constexpr size_t kFrameCount = 52;
  static constexpr size_t kCompletionTime = 56;
  static constexpr size_t kGradationType = 60;
  static constexpr size_t kSlantAngle = 64;
  static constexpr size_t kCenterX = 68;
  static constexpr size_t kCenterY = 72;
  static constexpr size_t kColorCount = 76;
  static constexpr size_t kPositions = 84;
  static constexpr size_t kColors = 104;
  static constexpr BlockField kFields[] = {
      {kDisplayType, kinds::kLong},       {kInputMode, kinds::kLong},
      {kMarkerType, kinds::kLong},        {kMarkerSize, kinds::kLong},
      {kMarkerColor, kinds::kLong},       {kRunAnimation, kinds::kWord},
      {kBackgroundType, kinds::kLong},    {kBackgroundColor, kinds::kLong},
      {kBitmapArrangement, kinds::kLong}, {kBitmapPath, kinds::kHolder},
      {kBaseColorWhite, kinds::kLong},    {kEffectIndex, kinds::kLong},
      {kFrameCount, kinds::kLong},        {kCompletionTime, kinds::kLong},
      {kGradationType, kinds::kLong},     {kSlantAngle, kinds::kLong},
      {kCenterX, kinds::kLong},           {kCenterY, kinds::kLong},
      {kColorCount, kinds::kLong},
  };
};

// Code 28: the work-space lengths of new documents, four 32-bit words.
struct WorkSpaceLengthsBlock {
  static constexpr int kCode = 28;
  static constexpr size_t kSize = 16;
  static constexpr size_t kWords = 4;
  static constexpr BlockField kFields[] = {
      {0, kinds::kLong}, {4, kinds::kLong}, {8, kinds::kLong}, {12, kinds::kLong}};
};

// Code 30: the coordinate defaults.
struct CoordinateDefaultsBlock {
  static constexpr int kCode = 30;
  static constexpr size_t kSize = 28;
  static constexpr size_t kXDirection = 0;
  static constexpr size_t kYDirection = 2;
  static constexpr size_t kUnit = 4;
  static constexpr size_t kUnitSubMode = 6;
  static constexpr size_t kUnitName = 8;
  static constexpr size_t kCustomScale = 16;
  static constexpr size_t kOriginX = 20;
  static constexpr size_t kOriginY = 24;
  static constexpr BlockField kFields[] = {
      {kXDirection, kinds::kWord},  {kYDirection, kinds::kWord}, {kUnit, kinds::kWord},
      {kUnitSubMode, kinds::kWord}, {kUnitName, kinds::kHolder}, {kCustomScale, kinds::kLong},
      {kOriginX, kinds::kLong},     {kOriginY, kinds::kLong},
  };
};

}  // namespace shared::settings
