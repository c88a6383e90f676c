// The framework's dialog: a dialog of the class library made from a dialog
// template, run modally (DoModal) or created modeless (CreateFromTemplate)
// and ended by EndDialog.
//
// A template found in the resource modules (type RT_DIALOG, the template
// id) is prepared (DialogTemplate.h) and made into a dialog window with its
// controls; the extras resource of the same id (type 0x7C00) is applied at
// initialisation. A modal run then takes the thread's messages until
// EndDialog, unless a dialog responder of the class library is installed,
// which answers for the user once the dialog is initialised.
//
// Not built yet: waits for the windowless items, so buttons and labels keep
// their windows (every dialog prepares its template as one with option bit
// 1); the size grip, the tooltips, the wheel translation and the
// accessible object wait as well.
//
// Without a template the dialog window is an empty popup of the standard
// dialog size. A modal run ends with what OnInitDialog passed to EndDialog;
// when OnInitDialog did not end it, the class library's modal run stands
// for the user (its dialog responder; IDCANCEL without one).
#pragma once

#include <vector>

#include "DialogTemplate.h"
#include "win/MessageBox.h"
#include "zidu/Dialog.h"
#include "zidu/ZString.h"

// The input-method state shared by the items with setting 0: bit 31 on,
// the low 31 bits the conversion mode; initially 1.
DWORD SharedImeState();
void SetSharedImeState(DWORD state);
// Applies an item's input-method setting to the window that gets the
// focus; with setting 0 the shared state.
void ApplyImeSetting(HWND window, WORD setting);
// Keeps the window's state as the shared state (an item with setting 0
// losing the focus).
void SaveSharedImeState(HWND window);

// Raises an accessibility event through NotifyWinEvent, looked up by name
// in "USER32.DLL" at every call; nothing when the system lacks it.
void RaiseWinEvent(DWORD event, HWND window, LONG objectId, LONG childId);

// One control of a framework dialog, in template order.
struct BxDialogItemInfo {
  UINT id = 0;
  HWND window = nullptr;  // null for a windowless item
  WORD imeSetting = 0;
  // Bit 0: a double click accepts the dialog; bits 1 to 4: layout on size.
  WORD layout = 1;
  DWORD helpId = 0;
};

class CBxDialog : public CDialog {
  DECLARE_DYNAMIC(CBxDialog)

 public:
  static constexpr int kDefaultWidth = 320;
  static constexpr int kDefaultHeight = 240;

  explicit CBxDialog(UINT templateId = 0, CWnd* parent = nullptr);

  UINT TemplateId() const { return GetTemplateId(); }

  // Creates the window (owned by the parent, else the application's active
  // window), runs the initialisation, lets the user answer when it did not
  // end the run, and destroys the window again; answers the result of the
  // run, -1 when the dialog could not be made.
  INT_PTR DoModal() override;
  // Creates the dialog window modeless, hidden, from the template of that
  // id with the given parent; TRUE when the window exists.
  BOOL CreateFromTemplate(UINT templateId, HWND parent);
  // The same from the kept template id, with the kept parent window.
  BOOL CreateModelessDialog();
  // Makes the dialog window from a template of `size` bytes after
  // preparing it; TRUE when a window exists.
  virtual BOOL CreateDlgIndirect(const void* dialogTemplate, size_t size, HWND parent,
                                 HINSTANCE instance);
  // Ends a modal run with result.
  void EndDialog(INT_PTR result);

  // Option flags (kDialogResizable, kDialogNoWindowless,
  // kDialogNoSubstitution).
  DWORD OptionFlags() const { return optionFlags_; }
  void SetOptionFlags(DWORD set, DWORD clear) { optionFlags_ = (optionFlags_ | set) & ~clear; }
  // The id of the default push button (IDOK unless the template or
  // DM_SETDEFID says otherwise).
  WORD DefaultId() const { return defaultId_; }
  const std::vector<BxDialogItemInfo>& Items() const { return items_; }
  // The item with that control id; null for id 0 or when the dialog window
  // no longer exists.
  const BxDialogItemInfo* FindItem(UINT id) const;
  // Replaces the input-method setting of the item; answers the previous
  // one (0 without such an item).
  WORD SetItemFlags(UINT id, WORD value);
  // Sets the context help id of an item (0xFFFF: the dialog); answers
  // FALSE without such an item.
  BOOL SetItemHelpId(UINT id, DWORD helpId);
  DWORD DialogHelpId() const { return helpId_; }

  // Data exchange through the items (save: control to variable).
  void DDX_Text(CDataExchange* dx, int id, CString& value);
  void DDX_Check(CDataExchange* dx, int id, int& value);
  void DDX_Radio(CDataExchange* dx, int id, int& index);
  // Runs DoDataExchange in the direction; FALSE without a window.
  BOOL UpdateData(BOOL save = TRUE);

 protected:
  // Called once the window exists.
  virtual BOOL OnInitDialog() { return TRUE; }
  virtual void DoDataExchange(CDataExchange* dx) {}
  // The command of the OK button: saves the data and ends with IDOK.
  virtual void OnOK();
  // The command of the Cancel button: ends with IDCANCEL.
  virtual void OnCancel();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // For derived dialogs: the style masks the template and the window get,
  // and whether the dialog runs inside DoModal.
  void SetStyleMasks(const BxStyleMasks& masks) { masks_ = masks; }
  bool InModalRun() const { return !idle_; }

 private:
  static INT_PTR DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL CreateDialogWindow(HWND parent);
  // Finds the template of the kept id; null when there is none.
  const void* FindTemplate(DWORD* size, HMODULE* module) const;
  BOOL HandleInitDialog();
  // Moves or stretches the item by the change of the client size, as its
  // layout bits 1 to 4 say.
  void LayoutItemOnSize(const BxDialogItemInfo& item, int dx, int dy);
  BOOL ApplyExtras();
  void RunModalLoop();
  // Windowed items get and lose the focus through their window procedure.
  static LRESULT ItemWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void HookItemWindows();
  BxDialogItemInfo* ItemOfWindow(HWND window);

  bool ended_ = false;
  bool idle_ = true;
  INT_PTR result_ = IDCANCEL;
  DWORD optionFlags_ = 0;
  DWORD frameworkFlags_;
  BxStyleMasks masks_;
  WORD defaultId_ = IDOK;
  DWORD helpId_ = 0;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  HMODULE templateModule_ = nullptr;
  std::vector<BxDialogItemInfo> items_;
};
