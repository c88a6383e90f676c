// The numbered methods of the reference master list (2055, 2058-2063):
// each runs one operation of the list editor with what the edit setup
// holds: the name, the number (RefFigNo), the registration mode and the
// list given by SetRefFigList.
#include <string>
#include <vector>

#include "edit/FigureListEditor.h"
#include "objectmodel/EditSetup.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "shell/ECRouter.h"
#include "view/EditPane.h"

namespace {

constexpr int kRegisterMaster = 2055;
constexpr int kDeleteMasters = 2058;
constexpr int kDeleteUnusedMasters = 2059;
constexpr int kMoveMasters = 2060;
constexpr int kSwapMasters = 2061;
constexpr int kRetargetReferences = 2062;
constexpr int kRenameMaster = 2063;
// args1 of 2055 that asks for the form with the two points.
constexpr int32_t kWithPoints = 1;

// A registration writes the edited figures back as the master: the pane
// that edits them in the page display holds no unregistered change any
// more.
void ForgetReferenceEditChange(CDravDoc& document) {
  CDravView* view = document.GetActiveView();
  if (!view || !view->IsReferenceView()) return;
  if (CEditPane* pane = view->GetActivePane()) pane->SetReferenceEditChanged(false);
}

int RegisterFromScratch(CDravDoc& document, CFigureListEditor& editor, shared::ArgFrame* frame) {
  CEditSetup* setup = document.GetEditSetup();
  const std::string& name = setup->m_refFigName;
  const int length = static_cast<int>(name.size());
  shared::PageSetRecord scratch{};
  document.GetScratchPageSet(&scratch, 0);
  if (ec_router::LongArgument(frame, 1) != kWithPoints) {
    return editor.RegisterMaster(scratch, name.c_str(), length, setup->m_refFigNo,
                                 setup->m_refFigRegistMode);
  }
  // The points are the edit region's: its top-left corner and its size.
  const RECT& region = setup->m_editRegion;
  return editor.RegisterMasterAt(scratch, name.c_str(), length, {region.left, region.top},
                                 {region.right - region.left, region.bottom - region.top},
                                 setup->m_refFigNo, setup->m_refFigRegistMode);
}

}  // namespace

namespace ec_router {

int RunMasterListCommand(CDravDoc& document, int number, shared::ArgFrame* frame) {
  CEditSetup* setup = document.GetEditSetup();
  CFigureListEditor editor(&document);
  const std::string& name = setup->m_refFigName;
  const int length = static_cast<int>(name.size());
  const int target = setup->m_refFigNo;
  std::vector<int16_t> list = setup->m_refFigList;
  const int count = static_cast<int>(list.size());
  switch (number) {
    case kRegisterMaster: {
      const int registered = RegisterFromScratch(document, editor, frame);
      ForgetReferenceEditChange(document);
      return registered;
    }
    case kDeleteMasters:
      return editor.DeleteMasters(list.data(), count);
    case kDeleteUnusedMasters:
      return editor.DeleteUnusedMasters();
    case kMoveMasters:
      return editor.MoveMasters(list.data(), count, target);
    case kSwapMasters:
      return count > 0 ? editor.SwapMasters(list.front(), target) : 0;
    case kRetargetReferences:
      return editor.RetargetReferences(list.data(), count, target);
    case kRenameMaster:
      return editor.RenameMaster(target, name.c_str(), length);
    default:
      return 0;
  }
}

}  // namespace ec_router
