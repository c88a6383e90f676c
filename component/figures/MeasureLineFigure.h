// CMeasureLineFigure: a dimension annotation (lengths, chains and stacks of
// them, diameters, radii, angles, arcs, chamfers, leaders and guide posts)
// kept as a composite of subtype 10 whose children are all generated. What
// the user drew stays in the record: the definition points are hidden
// point children at the start of the composite and every setting lives in
// the attached block of type 5, so the figure can be measured and built
// again after any edit.
//
// Callers make one on the stack for one operation. A new measure line:
// ApplySetup (defaults forced), SetPoint / SetInputPoint for the clicks,
// ComputeValue, Build, StoreSettings. A changed one: LoadSettings,
// ApplySetup (not forced), RestoreFromRecord, Build, StoreSettings,
// Remeasure, MergeAttachedBlocks with the record as it was.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "figures/CompositeFigure.h"

class CMLineSetup;
class CMeasureLabelBuilder;

namespace figures {

// Kind codes of a measure line (the setup's internal type index).
enum MeasureLineKind : uint8_t {
  kMeasureHorizontal = 0,
  kMeasureVertical = 1,
  kMeasureOblique = 2,
  kMeasureDiameter = 3,
  kMeasureRadius = 4,
  kMeasureAngle = 5,
  kMeasureChamfer = 6,
  kMeasureLeader = 7,
  kMeasureArc = 8,
  kMeasureSerialHorizontal = 9,
  kMeasureSerialVertical = 10,
  kMeasureSerialOblique = 11,
  kMeasureParallelHorizontal = 12,
  kMeasureParallelVertical = 13,
  kMeasureParallelOblique = 14,
  kMeasureDistance = 15,
  kMeasureGuidePost = 16,
};
inline constexpr uint8_t kLastMeasureKind = kMeasureGuidePost;

inline constexpr int kMeasureMaxPoints = 10;
inline constexpr int kMeasureMaxSegments = 9;
inline constexpr int kMeasureLabelBytes = 32;  // 31 bytes and the NUL
inline constexpr int kMeasureSymbolBytes = 6;
inline constexpr int kMeasureUnitCharBytes = 19;
inline constexpr int kMeasureToleranceBytes = 12;

// The symbols in their stored order.
enum MeasureSymbol { kSymbolLength = 0, kSymbolDiameter, kSymbolRadius, kSymbolChamfering };

struct MeasureLineSymbolSetting {
  std::array<char, kMeasureSymbolBytes> text{};
  uint8_t mode = 0;  // 0 none, 1 before the value, 2 after it
};

// Everything a measure line is rebuilt from. Coordinates in document
// units, angles in 1/64 degree.
struct MeasureLineData {
  uint8_t pointCount = 0;
  std::array<int32_t, kMeasureMaxPoints> x{};
  std::array<int32_t, kMeasureMaxPoints> y{};
  std::array<uint16_t, kMeasureMaxSegments> segmentAngle{};
  uint16_t firstAngle = 0;
  uint16_t secondAngle = 0;  // second arc angle, or the outside mask
  int16_t offset = 0;
  int16_t spacing = 0;
  std::array<int32_t, kMeasureMaxSegments> labelX{};
  std::array<int32_t, kMeasureMaxSegments> labelY{};
  std::array<std::array<char, kMeasureLabelBytes>, kMeasureMaxSegments> labelText{};
  uint32_t textAngle = 0;
  uint8_t kind = 0;
  uint8_t style = 0;
  uint8_t autoValue = 0;
  uint8_t dragLinePresence = 0;
  uint8_t valueAutoChange = 0;
  uint8_t additionalLinePresence = 0;
  int32_t extendAdditionalLine = 0;
  int32_t additionalLineSpace = 0;
  int32_t outerLine = 0;
  int32_t charSpace = 0;
  int32_t dragLine = 0;
  int32_t measureLineHeight = 0;
  int32_t measureLineSpace = 0;
  int32_t charLinesSpace = 0;
  int32_t permissibleCharSize = 0;
  uint8_t charPosition = 0;
  uint8_t charDirection = 0;
  uint8_t valid = 0;
  std::array<MeasureLineSymbolSetting, 4> symbols{};
  uint8_t angleUnit = 0;
  uint8_t unit = 0;
  std::array<char, kMeasureUnitCharBytes> unitChar{};
  int32_t arrowLength = 0;
  int32_t arrowAngle1 = 0;
  uint8_t arrowMode = 0;
  uint8_t arrowType = 0;
  int32_t dotSize = 0;
  int32_t arrowAngle2 = 0;
  uint8_t lineKind = 0;
  uint8_t lineSize = 0;
  int32_t lineSizeValue = 0;
  uint32_t lineColor = 0;
  int32_t charSize = 0;
  uint8_t charBold = 0;
  uint8_t charItalic = 0;
  uint8_t charHDouble = 0;
  uint8_t charVDouble = 0;
  // Two character flags without a property of their own: carried to the
  // settings block and back.
  std::array<uint8_t, 2> furtherCharFlags{};
  uint8_t charUnderLine = 0;
  uint8_t charStrikeThrough = 0;
  uint8_t charBorder = 0;
  uint8_t charPermeate = 0;
  uint32_t charColor = 0;
  uint32_t charDecoColor = 0;
  std::u16string kanjiFont;
  std::u16string kanaFont;
  std::u16string alphabetFont;
  std::u16string numericFont;
  uint8_t permissible = 0;
  std::array<char, kMeasureToleranceBytes> tolerance1{};
  std::array<char, kMeasureToleranceBytes> tolerance2{};
};

}  // namespace figures

class CMeasureLineFigure : public CCompositeFigure {
  DECLARE_DYNAMIC(CMeasureLineFigure)

 public:
  // The record size past which Build sheds points.
  static constexpr uint32_t kMaxBuiltBytes = 6426;
  // Bounds of the offset of the linear kinds and of the step of stacked
  // lines.
  static constexpr int32_t kMaxOffset = 20000;
  static constexpr int32_t kMaxSpacing = 8000;
  // The largest radius of a measured circle and of a dimension arc.
  static constexpr int32_t kMaxRadius = 25400;
  // The figure data key and text of the guide-post tag.
  static constexpr int kGuidePostTagKey = 2;
  static constexpr char kGuidePostTag[] = "##GuidePost##";
  static constexpr int kGuidePostTagBytes = 13;

  CMeasureLineFigure();
  ~CMeasureLineFigure() override;

  const figures::MeasureLineData& Data() const { return data_; }

  // Settings from a measure-line setup; invalid values fall back to the
  // default when forced, else keep the present value.
  void ApplySetup(const CMLineSetup& setup, bool forceDefaults);
  // Writes the settings back into a setup.
  void CopySettingsTo(CMLineSetup* setup);

  // The kind (MeasureLineKind) a caller builds, over the setup's.
  void SetKind(uint8_t kind) { data_.kind = kind; }
  // Whether the label texts are the caller's (AutoValue 1: measuring
  // writes no value into them, and they are kept when the figure is
  // measured again) or the measured values (AutoValue 0).
  void SetCustomText(bool custom) { data_.autoValue = custom ? 1 : 0; }
  // Settings a caller gives over the setup's.
  void SetStyle(uint8_t style) { data_.style = style; }
  void SetAdditionalLinePresence(uint8_t presence) { data_.additionalLinePresence = presence; }
  void SetDragLinePresence(uint8_t presence) { data_.dragLinePresence = presence; }
  // The part of a measured circle that is drawn, from start to end (equal
  // ends, or 0 and a full turn, the whole circle), about the base angle.
  void SetMeasuredArc(uint16_t start, uint16_t end, uint16_t baseAngle);
  // The definition points a caller gives (the mouse mode's clicks).
  void SetPoint(int index, FDMPOINT point);
  void SetPointCount(int count);
  // A segment's label position and angle as the input gives them (the
  // label of a free click, the direction of a serial segment).
  void SetLabelPosition(int segment, FDMPOINT point);
  void SetSegmentAngle(int segment, uint16_t angle);

  // Input and measuring.
  int SetInputPoint(int phase, int flags, int32_t x, int32_t y);
  void ComputeValue(FDMPOINT pointer);
  // A new input's first segment: points 0 and 1 with its value, the
  // figure holding those two points (serial kinds then add theirs).
  void StartFromPoints(FDMPOINT pointer);
  int AddSegmentPoint(bool defaultPosition);
  static bool IsAngleBetween(int start, int end, int angle);
  void ChooseAngleReferenceEnds();

  // Rebuilds the children; the builder's result (0 for an unknown kind).
  int Build();
  void RestoreFromRecord(const uint8_t* record);
  bool ReadDefinitionPoints(const uint8_t* record);
  int Remeasure(bool reloadSettings, bool keepValues);
  bool IsWithinPageLimits(const uint8_t* record);

  // Settings block.
  void StoreSettings();
  void LoadSettings(const uint8_t* record);
  // The label text of a segment (a guide post's is the text the user gives
  // it), cut to its buffer.
  void SetLabelText(int segment, const char* text);
  // Whether a composite record carries a measure-line settings block.
  static bool HasSettingsBlock(const uint8_t* record);
  // Whether the record is a measure line (kind 11, subtype 10) whose
  // settings can be taken: with a negative spare word only when its
  // settings block's marker is nonzero; a zero marker is set to 253 and the
  // record refused.
  static bool IsMeasureLineRecord(uint8_t* record);
  bool ReadSettingsBlock(const uint8_t* block, uint32_t blockBytes);
  // After StoreSettings on a record that existed before: the chain becomes
  // the earlier record's blocks below type 5 in their stored order, the new
  // chain, then the earlier blocks above type 5 in their order (the earlier
  // block 5 goes); the attached-block flags are ORed. 0, the record left as
  // StoreSettings left it, when the merged record would be too long.
  int MergeAttachedBlocks(const uint8_t* before);

  // Label text.
  static double ParseDecimal(const char* text);
  static char* FormatNumber(double value, char* buffer, int decimals);
  static const char* ApplyToleranceText(const char* valueText, const char* tolerance, char* buffer,
                                        int decimals);
  void FormatLength(int32_t length, char* buffer);
  // A measured length formatted into the segment's label text.
  void FormatValue(int segment, int32_t length);
  void FormatAngle(double radians);
  char* BuildLabelText(const char* labelText, const char* valueText, char* buffer, bool asIs);
  int32_t MeasureText(int32_t size, const char* text, int32_t* width);
  int32_t MeasureLabel(int32_t* width, int segment);
  void AddLabel(FDMPOINT position, int segment);
  int MakeLabelTextRecord(FDMPOINT position, const char* text, uint8_t* record);
  static std::u16string SystemFontMap(const std::u16string& name);
  // The length of a width x height box, centred on the origin, along the
  // line through the origin in direction angle; the width when the line
  // does not cut two of its sides.
  static int32_t FitLabelToRotation(int32_t width, int32_t height, int angle);
  // The angular gaps a label box centred on the label position cuts out of
  // the dimension arc of radius offset about centre, each at most 90
  // degrees; both 0 for an empty box.
  void LabelGapAngles(FDMPOINT centre, int32_t width, int32_t height, int* startGap, int* endGap);
  int SegmentOfLabelFrame(int childIndex);

  // Figure operations.
  bool GetEditPoints(FDMPOINT** points, int16_t* count) override;
  bool Transform(const FDMMATRIX* matrix) override;
  bool TransformEx(const FDMMATRIX* matrix) override;
  bool MovePointRanges(FDMPOINT delta, const PointRangeList* ranges) override;
  // The edit points follow the settings block: it is read first.
  void RefreshPointSelection(CSelectionItem* item, int reason) override;

 private:
  friend class MeasureLineBuilder;

  CMeasureLabelBuilder& TextStyle();
  // The bytes of a label frame child that lie within its composite: its
  // own length, held to the composite's end.
  static size_t LabelFrameBytes(const uint8_t* composite, const uint8_t* child);
  int SegmentCount() const;
  int LabelCount() const;
  bool IsLinear() const;
  const char* SymbolText() const;
  int SymbolMode() const;
  // Fonts of the first label frame through the text-style object.
  void TakeFontsOfFirstLabel();
  int BuildKind();
  // Input helpers.
  void PlaceAxis(int phase, int flags, FDMPOINT p, bool vertical);
  void PlaceOblique(int phase, int flags, FDMPOINT p);
  void PlaceCircle(int phase, int flags, FDMPOINT p);
  void PlaceAngle(int phase, int flags, FDMPOINT p);
  void PlaceLeader(int phase, int flags, FDMPOINT p);
  void PlaceArc(int phase, int flags, FDMPOINT p);
  void PlaceDistance(int phase, int flags, FDMPOINT p);
  void SnapToAngleStep(FDMPOINT reference, FDMPOINT* point);
  int32_t LabelSideOffset();

  figures::MeasureLineData data_;
  std::unique_ptr<CMeasureLabelBuilder> textStyle_;
  std::array<FDMPOINT, 20> editPoints_{};
};
