// The edit commands that give the selected figures new attributes: the
// change attribute objects applied (line, fill, dot and all three), and
// cap and join, which is still a least form (arrowheads by style are the
// arrow command's style mode).
//
// The attribute commands read each target figure whole, change its
// attribute fields by kind (through the outlines of fills and the children
// of composites), and write it back in place, or by delete and insert when
// its size changed. A target figure that cannot be rebuilt raises
// 0x2020BC2 and the run's undo group is aborted. When no target figure can
// take the attributes, the set becomes the document's current set (fields
// that are set only), so that the next figures drawn use it.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"
#include "objectmodel/attributes/AttributeDocument.h"

class CBorder;
class CDotAppearance;
class CInterior;

// Bits of the document's attribute notices that a successful run sets: the
// next selection summary reports these groups as changed even where the
// figures now match the change sets.
namespace attribute_change {
inline constexpr uint16_t kLine = IAttributeDocument::kNoticeLines;
inline constexpr uint16_t kFill = IAttributeDocument::kNoticeFills;
inline constexpr uint16_t kDot = IAttributeDocument::kNoticeDots;
}  // namespace attribute_change

// Line attributes onto the selected figures: the document's ChangeBorder
// when no border is given, else the given one (not owned; it outlives the
// run). Values of -1 in the border are left unchanged on the figures. The
// value goes to special figures and to the undo record.
class CApplyAttributesCommand : public CEditCommand {
 public:
  static constexpr int32_t kDefaultValue = 1;
  explicit CApplyAttributesCommand(CDravDoc* document, const CBorder* border = nullptr,
                                   int32_t value = kDefaultValue);
  const CBorder* GetBorder() const { return border_; }
  int32_t GetValue() const { return value_; }

  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }
  // Adds the line record (category 28) to the open group.
  void BeginUndoGroup(void* argument) override;

 private:
  const CBorder* border_;
  int32_t value_;
};

// Dot attributes (ChangeDotAppearance by default) onto points and point
// sets.
class CApplyDotAppearanceCommand : public CEditCommand {
 public:
  explicit CApplyDotAppearanceCommand(CDravDoc* document, const CDotAppearance* dot = nullptr);
  const CDotAppearance* GetDot() const { return dot_; }

  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }
  int HidesSelectionFirst() override { return 0; }
  void BeginUndoGroup(void* argument) override;

 private:
  const CDotAppearance* dot_;
};

// Fill attributes (ChangeInterior by default): outlines become fills,
// fills take the interior, a fill of one outline given no fill becomes the
// outline again.
class CApplyInteriorCommand : public CEditCommand {
 public:
  explicit CApplyInteriorCommand(CDravDoc* document, const CInterior* interior = nullptr);
  const CInterior* GetInterior() const { return interior_; }

  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }
  int ExpandsWorkingSelection() override { return 1; }
  void BeginUndoGroup(void* argument) override;

 private:
  const CInterior* interior_;
};

// The document's change dot appearance, line attributes and interior,
// figure by figure; it never changes the current sets.
class CApplyAllAttributesCommand : public CEditCommand {
 public:
  explicit CApplyAllAttributesCommand(CDravDoc* document);

  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }
  int ExpandsWorkingSelection() override { return 1; }
};
