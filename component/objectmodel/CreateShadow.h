// CCreateShadow: the object that makes drop shadows for the selected
// figures. The document makes a fresh one on every GetCreateShadow call;
// the caller's reference is its only one.
//
// Initialize builds, in a scratch page set of its own, a shadow copy of
// every selected figure that can cast one, stacked with copies of their
// sources on page 1 (page 2 holds figures for a moment). The wanted colour,
// offsets (DocumentUnit, each kept at least 39 units inside the work area)
// and stacking are applied to page 1 by ModifyShadow; a preview draws page 1
// through the handle GetHWMM gives; AddShadow inserts the shadows into the
// document as one edit command. Stacking option 0 puts each shadow right
// below its source (shadow i at 2i, source i at 2i + 1); any other value
// puts all shadows below all sources (shadow i at i, source i at n + i).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "com/Guid.h"
#include "shared/DocumentErrorCode.h"
#include "shared/InterfacePart.h"
#include "shared/PageSetRecord.h"
#include "shared/ScriptValue.h"
#include "win/PointerHandles.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

inline constexpr IID IID_ICreateShadow = com::MakeGuid("BA2260D0-61C3-11D4-8E2B-0060089D07C8");

class CCreateShadow : public CCmdTarget {
  DECLARE_DYNCREATE(CCreateShadow)

 public:
  static constexpr int32_t kDefaultColor = 0xC0C0C0;
  // No selected figure can cast a shadow.
  static constexpr shared::DocumentErrorCode kNoShadowSource = 0x2021253;
  // How far inside the work area every shadow keeps.
  static constexpr int32_t kWorkAreaMargin = 39;
  // The scratch pages: the shadows with their sources, and a holding page.
  static constexpr int kShadowPage = 1;
  static constexpr int kHoldingPage = 2;

  CCreateShadow();
  ~CCreateShadow() override;

  void GetXpos(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetXpos(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetYpos(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetYpos(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetColor(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetColor(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetZOption(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetZOption(shared::ArgFrame* frame, shared::ScriptValue* result);
  void Initialize(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetHWMM(shared::ArgFrame* frame, shared::ScriptValue* result);
  void ModifyShadow(shared::ArgFrame* frame, shared::ScriptValue* result);
  void AddShadow(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetShadowNum(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetFigData(shared::ArgFrame* frame, shared::ScriptValue* result);

  // The scratch page set whose page 1 holds the shadows and their sources.
  const shared::PageSetRecord& GetScratchPageSet() const { return scratch_; }
  // Positions on page 1 of the shadows and of their sources.
  const std::vector<int32_t>& GetShadowIndices() const { return shadowIndices_; }
  const std::vector<int32_t>& GetSourceIndices() const { return sourceIndices_; }

  CDravDoc* m_pDocument = nullptr;
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  // Builds the shadows on page 1 of the scratch page set.
  void BuildShadows();
  // Colours the shadows on page 1 with the wanted colour when it is not
  // the one they carry; ColourShadows colours them whatever they carry.
  void ApplyColor();
  void ColourShadows();
  void ApplyOffsets();
  void ApplyStacking();
  // The offset of the rule for one axis, kept inside the work area for
  // every source figure on page 1.
  int32_t ClampOffset(int32_t wanted, bool x);
  void ComputeIndices(int32_t option);
  void ReleaseScratch();

  bool initialised_ = false;
  shared::PageSetRecord scratch_{};
  bool scratchCreated_ = false;
  std::unique_ptr<win::ScopedPointerHandle> scratchHandle_;
  int32_t color_ = kDefaultColor;
  int32_t appliedColor_ = kDefaultColor;
  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t appliedX_ = 0;
  int32_t appliedY_ = 0;
  int32_t zOption_ = 0;
  int32_t appliedZOption_ = 0;
  std::vector<int32_t> sourceIndices_;
  std::vector<int32_t> shadowIndices_;
  std::vector<int32_t> selectedNumbers_;
};
