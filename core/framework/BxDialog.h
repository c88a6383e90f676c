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
// Every control is an item (BxDlgItem.h); plain buttons and labels are
// windowless items that the dialog paints and drives. The dialog has its
// own keyboard interface over both kinds (PreTranslateMessage): Enter,
// Escape, Tab, the arrows in a group, mnemonics and the default button.
//
// Without a template the dialog window is an empty popup of the standard
// dialog size. A modal run ends with what OnInitDialog passed to EndDialog;
// when OnInitDialog did not end it, the class library's modal run stands
// for the user (its dialog responder; IDCANCEL without one).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "../controls/AccessibilityEvents.h"
#include "BxDlgItem.h"
#include "DialogTemplate.h"
#include "win/MessageBox.h"
#include "zidu/Dialog.h"
#include "zidu/OleControlContainer.h"
#include "zidu/ZString.h"

// The input-method state shared by the items with setting 0: bit 31 on,
// the low 31 bits the conversion mode; initially 1.
DWORD SharedImeState();
void SetSharedImeState(DWORD state);
// Applies an item's input-method setting to the window that gets the
// focus: with setting 0 the shared state, with 3 no input method at all.
void ApplyImeSetting(HWND window, WORD setting);
// Detaches the input method from the window (input-method setting 3); a
// later setting other than 3 attaches it again.
void DetachIme(HWND window);
// Forgets a window that goes.
void ForgetDetachedIme(HWND window);
// Keeps the window's state as the shared state (an item with setting 0
// losing the focus).
void SaveSharedImeState(HWND window);

class CBxAliasWnd;
class CBxDialogAccessible;

class CBxDialog : public CDialog {
  DECLARE_DYNAMIC(CBxDialog)

 public:
  static constexpr int kDefaultWidth = 320;
  static constexpr int kDefaultHeight = 240;

  explicit CBxDialog(UINT templateId = 0, CWnd* parent = nullptr);
  ~CBxDialog() override;

  UINT TemplateId() const { return GetTemplateId(); }

  // Creates the window (owned by the parent, else the application's active
  // window), runs the initialisation, lets the user answer when it did not
  // end the run, and destroys the window again; answers the result of the
  // run, -1 when the dialog could not be made.
  INT_PTR DoModal() override;
  // Creates the dialog window modeless, hidden, from the template of that
  // id with the given parent (none: the default owner); TRUE when the
  // window exists.
  BOOL CreateFromTemplate(UINT templateId, HWND parent);
  // The same from the kept template id, with the kept parent window.
  BOOL CreateModelessDialog();
  // Makes the dialog window from a template of `size` bytes after
  // preparing it; TRUE when a window exists.
  virtual BOOL CreateDlgIndirect(const void* dialogTemplate, size_t size, HWND parent,
                                 HINSTANCE instance);
  // The owner of a modeless dialog made without a parent: the application's
  // main window while the application's own module state is current;
  // otherwise a hidden window kept per thread (made again when the main
  // window changed), whose enabling and disabling its owned framework
  // windows follow. Null when there is none.
  static HWND DefaultOwner();
  // Ends a modal run with result.
  void EndDialog(INT_PTR result);

  // Option flags (kDialogResizable, kDialogNoWindowless,
  // kDialogNoSubstitution).
  DWORD OptionFlags() const { return optionFlags_; }
  void SetOptionFlags(DWORD set, DWORD clear) { optionFlags_ = (optionFlags_ | set) & ~clear; }
  // Whether buttons and labels become windowless items in this dialog.
  bool UsesWindowless() const { return DialogUsesWindowless(frameworkFlags_, optionFlags_); }
  // The id of the default push button (IDOK unless the template or
  // DM_SETDEFID says otherwise).
  WORD DefaultId() const { return defaultId_; }
  // The items in list (tab) order.
  std::vector<CBxDlgItem*> Items() const;
  CBxDlgItem* FirstItem() const { return first_; }
  CBxDlgItem* LastItem() const { return last_; }
  // The item with that control id; null for id 0 or when the dialog window
  // no longer exists.
  CBxDlgItem* FindItem(UINT id) const;
  // Replaces the input-method setting of the item; answers the previous
  // one (0 without such an item).
  WORD SetItemFlags(UINT id, WORD value);
  // The item id that stands for the dialog window itself.
  static constexpr UINT kDialogSelf = 0xFFFF;
  // Sets the context help id of an item (kDialogSelf: the dialog); answers
  // FALSE without such an item.
  virtual BOOL SetItemHelpId(UINT id, DWORD helpId);
  DWORD DialogHelpId() const { return helpId_; }

  // The framework dialog of a dialog window; null for other windows.
  static CBxDialog* FromDialogWindow(HWND hwnd);
  // The first item (list order) whose area holds the client point,
  // skipping with flag 1 invisible items, with 2 disabled ones, with 4
  // transparent ones.
  CBxDlgItem* ChildItemFromPoint(POINT point, UINT flags);
  // The windowless item that holds the mouse capture (or the window item
  // of the capturing window); setting one captures the mouse for the
  // dialog, null releases it.
  CBxDlgItem* CaptureItem();
  void SetCaptureItem(CBxDlgItem* item);
  // The next (previous) item Tab reaches from `from` (null: from the start
  // or, backwards, the end); null when there is none.
  CBxDlgItem* GetNextTabItem(CBxDlgItem* from, bool previous);
  // The next (previous) visible, enabled item of from's group.
  CBxDlgItem* GetNextGroupItem(CBxDlgItem* from, bool previous);
  // The item whose mnemonic the character is, searched from `from`.
  CBxDlgItem* FindMnemonicItem(CBxDlgItem* from, char16_t character);
  // The size grip of a resizable dialog (made after OnInitDialog); null
  // without one.
  HWND SizeGrip() const { return sizeGrip_; }
  // The control id the size grip is made with (0 at first); a dialog that
  // names its grip sets it before the grip is made.
  void SetSizeGripId(UINT id) { sizeGripId_ = id; }
  // The item after a focus change that did not reach this dialog's window.
  CBxDlgItem* FocusRestoreItem() const { return focusRestore_; }

  // Data exchange through the items (save: control to variable).
  void DDX_Text(CDataExchange* dx, int id, CString& value);
  void DDX_Check(CDataExchange* dx, int id, int& value);
  void DDX_Radio(CDataExchange* dx, int id, int& index);
  // Binds the reference to the item of that id on the first exchange.
  void DDX_ItemRef(CDataExchange* dx, int id, CBxDlgItemRef& ref);
  // Binds the wrapper to the control's window on the first exchange: a
  // built-in control's window is only named (and the item clears the name
  // when it goes), another window is subclassed. Throws
  // CNotSupportedException when the dialog has no such window or it cannot
  // be subclassed.
  void DDX_AliasWnd(CDataExchange* dx, int id, CBxAliasWnd& wnd);
  // Runs DoDataExchange in the direction; FALSE without a window.
  BOOL UpdateData(BOOL save = TRUE);

  BOOL PreTranslateMessage(MSG* msg) override;
  // Help: HELP_CONTEXT ends the modes of the dialog and the window holding
  // it and opens the topic `data` of the application's help file in its
  // secondary window ("file>proc1") for that window; other commands go to
  // the help engine with the dialog window.
  virtual BOOL WinHelp(DWORD_PTR data, UINT command);
  // The application's help file: the program's path with ".HLP".
  static std::string HelpFilePath();

  // Accessibility of the dialog itself, asked by its accessible object: the
  // role, navigation from the dialog (or from a child id) and selection of
  // the dialog. The defaults answer as every dialog does (the role and the
  // selection of the standard object, the items as children).
  virtual HRESULT AccGetRole(CBxDialogAccessible& object, VARIANT* role);
  virtual HRESULT AccNavigate(CBxDialogAccessible& object, LONG direction, VARIANT start,
                              VARIANT* end);
  virtual HRESULT AccSelect(CBxDialogAccessible& object, LONG flags, VARIANT child);

  // The dialog's tooltip, made (and activated) on first use; null when it
  // cannot be made.
  HWND GetToolTip();
  // Adds the item's tip with the text, centred under the item when asked.
  BOOL AddToolTip(CBxDlgItem* item, LPCWSTR text, BOOL centred);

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

  // Tab and Shift+Tab over the items; TRUE when the key was taken.
  virtual BOOL HandleTabKey(const MSG* msg);
  // The brush of an item's background (CTLCOLOR_STATIC and the like).
  virtual HBRUSH CtlColorForItem(HDC dc, CBxDlgItem* item, UINT ctlType);
  // Hook with one value for derived dialogs; does nothing.
  virtual void OnItemHook(LPARAM value) {}
  // Moves or stretches one item by the change of the client size, as its
  // layout bits 1 to 4 say.
  virtual void LayoutItemOnSize(CBxDlgItem* item, int dx, int dy);
  // Paints the windowless items into the paint DC, the windowed ones
  // clipped out.
  virtual void ExcludeChildWindowsFromClip(HDC dc, const RECT& paint);
  // Mnemonic characters (WM_CHAR, WM_SYSCHAR); TRUE when taken.
  virtual BOOL HandleMnemonicKey(const MSG* msg);
  // Tried by PreTranslateMessage before the default; FALSE.
  virtual BOOL PreTranslateHook(MSG* msg) { return FALSE; }
  // Moves the item in the list (the tab and z-order) to directly behind
  // `after`; null puts it first. Nothing for an item of another dialog.
  void MoveItemBehind(CBxDlgItem* item, CBxDlgItem* after);
  // Replaces the item the focus goes back to when the dialog window gets it.
  void SetFocusRestoreItem(CBxDlgItem* item) { focusRestore_ = item; }

 private:
  friend class CBxDlgItem;
  friend class CBxDlgItemWindow;
  friend class CBxDlgItemWindowless;
  friend class CBxDlgItemRef;
  friend CBxDlgItem* SetFocusItem(CBxDlgItem* item);

  static INT_PTR DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL CreateDialogWindow(HWND parent);
  // Finds the template of the kept id; null when there is none.
  const void* FindTemplate(DWORD* size, HMODULE* module) const;
  BOOL HandleInitDialog();
  BOOL ApplyExtras();
  // Runs the template's dialog-initialisation resource (type 240) with
  // ExecuteDlgInitData. TRUE without such a resource, unless the template
  // had outside controls: the manager then makes them from no data.
  BOOL ExecuteDialogInit();
  // Runs dialog-initialisation data: built-in controls take their property
  // records (when the template was rewritten for them), the module's
  // control-container manager makes the outside controls from the records
  // left, the window items record their controls' sites, and list and
  // combo boxes get their strings. FALSE (the caller ends the dialog with
  // -1) when the data cannot be read, the module has no manager, the
  // dialog has no container information or the manager fails.
  BOOL ExecuteDlgInitData(std::span<const BYTE> data);
  void RunModalLoop();
  void AppendItem(CBxDlgItem* item);
  void UnlinkItem(CBxDlgItem* item);
  void DeleteItems();
  // The dialog key handler (Enter, Escape, Tab, arrows).
  BOOL HandleDialogKey(const MSG* msg);
  BOOL HandleArrowKey(const MSG* msg);
  // The item of a window of this dialog: the window's own item or that of
  // its nearest ancestor that is one.
  CBxDlgItem* ItemOfWindowOrAncestor(HWND window);
  // Restores the focus to the focus-restore item (WM_SETFOCUS).
  void RestoreFocus();
  LRESULT OnPaint();
  void OnNcDestroy();
  // The wheel driver's message as WM_MOUSEWHEEL (rotation in the high
  // word, the held keys and buttons in the low word) to the focus item,
  // or to the focus window and its parents up to the dialog.
  void TranslateWheel(WPARAM wParam, LPARAM lParam);

  bool ended_ = false;
  bool idle_ = true;
  // The template was rewritten while it was prepared.
  bool templateRewritten_ = false;
  // What the control-container manager took out of the template (outside
  // controls); hasOccInfo_ when a manager prepared the dialog.
  bool hasOccInfo_ = false;
  COccDialogInfo occInfo_;
  // The control objects the registry built for items of a standard class
  // (the picker lists), with their control ids: the dialog keeps them for
  // its window's life and puts each on its item's window at
  // initialisation.
  std::vector<std::pair<UINT, std::shared_ptr<CBxBuiltInCtrl>>> substituted_;
  INT_PTR result_ = IDCANCEL;
  DWORD optionFlags_ = 0;
  DWORD frameworkFlags_;
  BxStyleMasks masks_;
  WORD defaultId_ = IDOK;
  DWORD helpId_ = 0;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  HMODULE templateModule_ = nullptr;
  HFONT font_ = nullptr;
  CBxDlgItem* first_ = nullptr;
  CBxDlgItem* last_ = nullptr;
  CBxDlgItem* capture_ = nullptr;
  CBxDlgItem* focusRestore_ = nullptr;
  bool skipRestore_ = false;
  HWND tooltip_ = nullptr;
  // The size grip of a resizable dialog; null without one.
  HWND sizeGrip_ = nullptr;
  UINT sizeGripId_ = 0;
  // The wheel driver's registered message on systems without a wheel
  // message of their own; 0 otherwise.
  UINT wheelMessage_ = 0;
};
