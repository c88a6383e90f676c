/*
 * Turns an input-mode type into its number in two steps: a switch takes out the types whose number
 * hangs on a setting, and the others are looked up in runs of consecutive types. A setting is
 * either an index into a small table, checked by BySetting, or a key searched for by
 * BySpecialFigureKind. The tables are constant and no state is kept between calls, so the result
 * depends on the two arguments alone. Position in a run table is what ties a number to its type,
 * so entries must not be reordered.
 */
#include "shell/EditModeNumbers.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

// Types with a fixed number, as runs of consecutive types: the first type
// and the numbers of the run.
struct EditModeRun {
  int firstType;
  // Views one of the constant arrays below and carries its length, which sets where the run ends.
  std::span<const uint16_t> numbers;
};

constexpr uint16_t kTypes2[] = {101, 102, 350};
constexpr uint16_t kTypes5[] = {280, 281, 282, 283, 284};
constexpr uint16_t kTypes10[] = {130, 132, 143, 140};
// The 35 entries cover types 16 to 50. An entry inserted in the middle would shift the number of
// each type after it.
constexpr uint16_t kTypes16[] = {131, 150, 151, 152, 270, 271,  223,  400, 401,  402,  403, 404,
                                 405, 406, 410, 411, 412, 413,  414,  415, 416,  420,  421, 422,
                                 423, 424, 425, 426, 351, 1000, 1008, 300, 1004, 1005, 120};
constexpr uint16_t kTypes52[] = {1002, 1006, 1007, 331, 320, 321, 249, 292, 291, 293};
constexpr uint16_t kTypes63[] = {2006, 1001, 1003, 2007, 2008, 330, 332,
                                 333,  334,  335,  336,  337,  338, 346};
constexpr uint16_t kTypes78[] = {2000, 2001, 2002, 2003, 310,  311,  312,  290,  248,  339,  2009,
                                 2010, 2012, 2013, 2014, 2015, 2016, 2017, 2005, 2004, 1009, 1010,
                                 343,  344,  345,  340,  341,  342,  313,  314,  347,  348};

// Together the runs cover types 2 to 109 except 14, 15, 51, 62 and 77, which the switch in
// EditModeNumberOf handles. Type 20, for example, lies in the run from 16 at index 4 and gets 270.
constexpr EditModeRun kRuns[] = {
    {2, kTypes2},   {5, kTypes5},   {10, kTypes10}, {16, kTypes16},
    {52, kTypes52}, {63, kTypes63}, {78, kTypes78},
};

constexpr uint16_t kCircleShapes[] = {160, 161, 162, 163};        // shapes 1-4
constexpr uint16_t kEllipseShapes[] = {190, 191, 192, 193, 194};  // shapes 1-5
constexpr uint16_t kZoomModes[] = {110, 111, 112};                // modes 1-3
constexpr uint16_t kMeasureLineTypes[] = {250, 253, 256, 262, 263, 264, 260, 261, 265,
                                          251, 254, 257, 252, 255, 258, 259, 266};  // 0-16

struct SpecialFigureNumber {
  int kind;
  uint16_t number;
};

// Searched by kind and not indexed, because the kinds have gaps: 8, 28 and 29 have no entry and
// give the default.
constexpr SpecialFigureNumber kSpecialFigures[] = {
    {1, 141},  {2, 142},  {3, 220},  {4, 222},  {5, 221},  {6, 224},  {7, 225},  {9, 226},
    {10, 215}, {11, 216}, {12, 210}, {13, 211}, {14, 212}, {15, 213}, {16, 214}, {17, 231},
    {18, 230}, {19, 232}, {20, 233}, {21, 234}, {22, 235}, {23, 207}, {24, 208}, {25, 209},
    {26, 240}, {27, 241}, {30, 144}, {31, 145}, {32, 203}, {33, 204}, {34, 205}, {35, 206},
    {36, 199}, {37, 200}, {38, 201}, {39, 202}, {40, 195}, {41, 196}, {42, 197}, {43, 198},
    {44, 246}, {45, 247}, {46, 244}, {47, 245}, {48, 242}, {49, 243}, {50, 184}, {51, 185},
    {52, 182}, {53, 183}, {54, 180}, {55, 181}, {56, 227},
};

constexpr int kCircleType = 14;
constexpr int kEllipseType = 15;
constexpr int kSpecialFigureType = 51;
constexpr int kMeasureLineType = 62;
constexpr int kZoomType = 77;

// The number at a setting value counted from first; the default when the
// setting is missing or has no number.
uint16_t BySetting(const std::optional<int>& value, int first, std::span<const uint16_t> numbers) {
  if (!value) return kDefaultEditMode;
  const int index = *value - first;
  // Both ends are checked: with four circle shapes counted from 1, shape 0 gives index -1 and
  // shape 5 gives index 4, and both fall back to the default.
  if (index < 0 || index >= static_cast<int>(numbers.size())) return kDefaultEditMode;
  return numbers[index];
}

uint16_t BySpecialFigureKind(const std::optional<int>& kind) {
  if (!kind) return kDefaultEditMode;
  auto found = std::find_if(std::begin(kSpecialFigures), std::end(kSpecialFigures),
                            [&](const SpecialFigureNumber& e) { return e.kind == *kind; });
  return found == std::end(kSpecialFigures) ? kDefaultEditMode : found->number;
}

}  // namespace

uint16_t EditModeNumberOf(int type, const EditModeSettings& settings) {
  switch (type) {
    case kCircleType:
      return BySetting(settings.circleShape, 1, kCircleShapes);
    case kEllipseType:
      return BySetting(settings.ellipseShape, 1, kEllipseShapes);
    case kSpecialFigureType:
      return BySpecialFigureKind(settings.specialFigureKind);
    case kMeasureLineType:
      return BySetting(settings.measureLineType, 0, kMeasureLineTypes);
    case kZoomType:
      return BySetting(settings.zoomMode, 1, kZoomModes);
    default:
      break;
  }
  // The runs don't overlap, so at most one can match and their order doesn't affect the result.
  for (const EditModeRun& run : kRuns) {
    const int index = type - run.firstType;
    if (index >= 0 && index < static_cast<int>(run.numbers.size())) return run.numbers[index];
  }
  return kDefaultEditMode;
}
