// The records of the attribute commands: line (category 28), dot (29) and
// fill (30). Each keeps copies of the figures before the change, which
// undo puts back; redo makes a fresh attribute object for the document,
// writes the values kept when the command ran into it and runs the command
// with it again.
//
// The interior values are kept as plain copies: the interior's type and
// its three values, its pattern (with the user pattern's bitmaps only for
// the user pattern style) for a pattern interior, its gradation with the
// transition colours for a gradation interior.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "edit/SavedFiguresUndo.h"
#include "objectmodel/attributes/TransitionColors.h"

class CBorder;
class CDotAppearance;
class CGradation;
class CInterior;
class CPattern;
class CUserPattern;

// The bitmaps of a user pattern (8, 32, 72 and 128 bytes) and its value.
struct SavedUserPattern {
  std::array<uint8_t, 8> pattern8{};
  std::array<uint8_t, 32> pattern16{};
  std::array<uint8_t, 72> pattern24{};
  std::array<uint8_t, 128> pattern32{};
  uint16_t flags = 0;
};

struct SavedPattern {
  uint32_t color = 0;
  uint32_t backgroundColor = 0;
  int16_t patternStyle = 0;
  int16_t transparent = 0;
  // Only for the user pattern style (0).
  std::unique_ptr<SavedUserPattern> userPattern;
};

struct SavedGradation {
  uint32_t borderColor = 0;
  uint32_t centerColor = 0;
  int16_t centerX = 0;
  int16_t centerY = 0;
  int16_t gradationType = 0;
  int16_t slantAngle = 0;
  // In the order of the gradation's list.
  std::vector<TransitionColorEntry> transitions;
};

struct SavedInterior {
  int16_t interiorType = -1;
  int16_t fillStyle = -1;
  int16_t displayFrame = -1;
  int16_t arcFillMode = -1;
  std::unique_ptr<SavedPattern> pattern;
  std::unique_ptr<SavedGradation> gradation;
};

// Copies of the interior's values: the pattern for type 1, the gradation
// for type 2, neither for any other type.
void CaptureInteriorValues(const CInterior& interior, SavedInterior* out);
std::unique_ptr<SavedPattern> CopyPatternValues(const CPattern& pattern);
std::unique_ptr<SavedUserPattern> CopyUserPatternData(const CUserPattern& userPattern);
std::unique_ptr<SavedGradation> CopyGradationValues(const CGradation& gradation);
// The values back into an interior: the four values, then the pattern and
// the gradation that were kept (those not kept stay as they are).
void ApplyInteriorValues(CInterior* interior, const SavedInterior& saved);
void ApplyPatternValues(CPattern* pattern, const SavedPattern* saved);
// Writes the six values and appends the kept transition colours to the
// gradation's list.
void ApplyGradationValues(CGradation* gradation, const SavedGradation* saved);

// The base of the three records: an attribute change keeps every figure at
// its number, so undo puts the saved copies back in place, figure by
// figure, when the change left the same figures of kinds without frames
// (lines, points and fills); otherwise it deletes and inserts as the base
// does.
class CAttributeSavedUndo : public CSavedFiguresUndo {
 public:
  int UndoChange(CDravDoc* document, CSelection* selection) override;

 private:
  bool CanReplaceInPlace() const;
};

class CBorderUndo : public CAttributeSavedUndo {
 public:
  static constexpr int kCategory = 28;

  // The border's colour, line style, weight and user line style; without
  // a border every value is "not set".
  CBorderUndo(const CBorder* border, int32_t value);
  int GetCategory() override { return kCategory; }
  int RedoChange(CDravDoc* document, CSelection* selection) override;

  uint32_t GetColor() const { return color_; }
  int16_t GetLineStyle() const { return lineStyle_; }
  double GetWeight() const { return weight_; }
  int32_t GetValue() const { return value_; }

 private:
  uint32_t color_;
  int16_t lineStyle_;
  double weight_;
  std::array<uint8_t, 6> userLineStyle_{};
  int32_t value_;
};

class CDotAppearanceUndo : public CAttributeSavedUndo {
 public:
  static constexpr int kCategory = 29;

  explicit CDotAppearanceUndo(const CDotAppearance* dot);
  int GetCategory() override { return kCategory; }
  int RedoChange(CDravDoc* document, CSelection* selection) override;

 private:
  uint32_t color_ = 0xFFFFFFFF;
  int16_t dotStyle_ = -1;
  int16_t weight_ = -1;
};

class CInteriorUndo : public CAttributeSavedUndo {
 public:
  static constexpr int kCategory = 30;

  int GetCategory() override { return kCategory; }
  void CaptureInterior(const CInterior& interior) { CaptureInteriorValues(interior, &saved_); }
  int RedoChange(CDravDoc* document, CSelection* selection) override;

  const SavedInterior& GetSaved() const { return saved_; }

 private:
  SavedInterior saved_;
};
