// The document access object "BW.DravikCustomInterface.3", through which the
// application core calls the component: the command server hand-over, the
// settings records by code, the busy and idle queries of the automatic
// backup, a few operations by code and the selection-replacing operations
// of the core's replace dialogs. It has no state of its own: everything it
// does concerns the application object's program-wide state or the active
// document. While it lives it holds the component library in memory.
//
// Pointers inside records are 32-bit pointer handles (win/PointerHandles.h);
// the out pointer of codes 8 and 9 receives a native pointer to the
// component's record copy; code 10 takes and gives the page-setup block as a
// binary run-time value (SprValue).
#pragma once

#include "shared/DocumentAccess.h"
#include "zidu/CmdTarget.h"

class CDravControlApp;
class CDravDoc;
class CEditCommand;
class SettingsTextRecords;

class CDravCustomIF : public CCmdTarget {
  DECLARE_DYNCREATE(CDravCustomIF)

 public:
  // The repeat-mode word that code 45 toggles with 0: 0 becomes 2, any
  // other value 0.
  static constexpr int32_t kRepeatModeOn = 2;
  // The command the view runs after a part replacement.
  static constexpr UINT kAfterPartReplaceCommand = 32788;

  CDravCustomIF();
  ~CDravCustomIF() override;

  HRESULT GetByCode(LONG code, void* out);
  HRESULT SetByCode(LONG code, void* in);
  HRESULT ExecuteByCode(LONG code, void* first, void* second);
  HRESULT ReplaceWithImage(LONG first, LONG second);
  HRESULT ReplaceWithReference(LONG number, LONG option);
  HRESULT ReplaceWithText(void* record);
  HRESULT ReplaceWithFigure(LONG first, LONG kind);
  HRESULT ReplaceWithPart(LONG first, LONG option);

  BEGIN_INTERFACE_PART(DocumentAccess, IDocumentAccess)
  HRESULT GetByCode(LONG code, void* out) override;
  HRESULT SetByCode(LONG code, void* in) override;
  HRESULT ExecuteByCode(LONG code, void* first, void* second) override;
  HRESULT ReplaceWithImage(LONG first, LONG second) override;
  HRESULT ReplaceWithReference(LONG number, LONG option) override;
  HRESULT ReplaceWithText(void* record) override;
  HRESULT ReplaceWithFigure(LONG first, LONG kind) override;
  HRESULT ReplaceWithPart(LONG first, LONG option) override;
  END_INTERFACE_PART(DocumentAccess)

  DECLARE_INTERFACE_MAP()

 private:
  static CDravControlApp& App();
  // The active document with a selection manager; raises 0x20209B9 without.
  static CDravDoc* RequireActiveDocument();
  // Runs command on the active document's working selection; raises
  // 0x20209B9 when it does not run.
  static void RunOnSelection(CEditCommand& command, void* record);
  static void RefreshTextFrameStyleRecord(CDravControlApp& app, SettingsTextRecords& records);
  static HRESULT GetPageSetupBlock(void* out);
  static HRESULT SetPageSetupBlock(const void* in);
  static LONG IdleSeconds();
};
