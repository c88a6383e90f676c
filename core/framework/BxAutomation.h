// The automation objects of the framework: Application (ABxApplication),
// Documents (ABxDocuments) and Document (ABxDocument) answer IDispatch from
// dispatch maps whose members are numbered from 1 in the order below;
// CBxStupApp is a creatable object whose IDispatch forwards every call to
// the application's Application object.
//
// Every member first needs the framework application object (and
// Application its own attached application); without one it answers an
// empty value (null object, empty text, 0, false) and does nothing. The
// main window is the application's GetMainWnd. A put on a read-only
// property fails with the class library's set-not-supported error.
//
// Application: 1 ActiveDocument, 2 Application, 3 Caption, 4
// DefaultFilePath, 5 Documents, 6 FullName, 7 Height, 8 Interactive, 9
// Left, 10 Name, 11 Parent, 12 Path, 13 StatusBar, 14 Top, 15 Visible, 16
// Width, 17 Help, 18 Quit, 19 Repeat, 20 Undo.
// Documents: 1 Application, 2 Count, 3 Parent, 4 Add, 5 Close, 6 Item, 7
// Open (all on the application's first document template).
// Document: 1 Application, 2 Author, 3 Comments, 4 FullName, 5 Keywords, 6
// Name, 7 Parent, 8 Path, 9 ReadOnly, 10 Saved, 11 Subject, 12 Title, 13
// Activate, 14 Close, 15 NewWindow, 16 Print, 17 PrintPreview, 18
// RevertToSaved, 19 Save, 20 SaveAs.
//
// Bad values from clients: Left, Top, Width and Height put with NaN, an
// infinity or a value outside the 32-bit range move nothing; a Document
// whose document is gone answers empty values.
#pragma once

#include <string>

#include "com/Guid.h"
#include "zidu/CmdTarget.h"

class CBxWinApp;
class CDocument;

// The class library's error of a put on a read-only property.
inline constexpr SCODE kBxSetNotSupported = static_cast<SCODE>(0x800A017F);

inline constexpr IID IID_ABxApplication = com::MakeGuid("0B63F101-BA1B-11D1-BA44-0000F81E650D");
inline constexpr IID IID_ABxDocuments = com::MakeGuid("0B63F0FF-BA1B-11D1-BA44-0000F81E650D");
inline constexpr IID IID_ABxDocument = com::MakeGuid("0B63F013-BA1B-11D1-BA44-0000F81E650D");

class ABxApplication : public CCmdTarget {
  DECLARE_DYNCREATE(ABxApplication)

 public:
  ABxApplication();
  // Clears the application's pointer to it.
  ~ABxApplication() override;

  CBxWinApp* m_pApp = nullptr;

  IDispatch* GetActiveDocument();
  IDispatch* GetApplication();
  std::u16string GetCaption();
  void SetCaption(std::u16string_view text);
  std::u16string GetDefaultFilePath();
  void SetDefaultFilePath(std::u16string_view path);
  IDispatch* GetDocuments();
  std::u16string GetFullName();
  float GetHeight();
  void SetHeight(float value);
  bool GetInteractive();
  void SetInteractive(bool value);
  float GetLeft();
  void SetLeft(float value);
  std::u16string GetName();
  std::u16string GetPath();
  std::u16string GetStatusBar();
  void SetStatusBar(std::u16string_view text);
  float GetTop();
  void SetTop(float value);
  bool GetVisible();
  void SetVisible(bool visible);
  float GetWidth();
  void SetWidth(float value);
  void Help();
  void Quit();
  void Repeat();
  void Undo();
  // Fails a put on a read-only property.
  void SetNotSupported(const VARIANT& value);

 protected:
  const com::DispatchMap* GetDispatchMap() const override;
};

class ABxDocuments : public CCmdTarget {
  DECLARE_DYNCREATE(ABxDocuments)

 public:
  ABxDocuments();

  IDispatch* GetApplication();
  LONG GetCount();
  IDispatch* Add();
  void Close();
  IDispatch* Item(LONG index);
  IDispatch* Open(std::u16string_view path);
  void SetNotSupported(const VARIANT& value);

 protected:
  const com::DispatchMap* GetDispatchMap() const override;
};

class ABxDocument : public CCmdTarget {
  DECLARE_DYNCREATE(ABxDocument)

 public:
  ABxDocument();
  // Detaches from the document.
  ~ABxDocument() override;
  void OnFinalRelease() override;

  // Attaches to doc (a CBxDocument or CBxServerDoc), or detaches (null).
  void Attach(CDocument* doc) { m_pDocument = doc; }
  CDocument* GetDocument() const { return m_pDocument; }

  IDispatch* GetApplication();
  std::u16string GetEmptyText();
  void IgnoreText(std::u16string_view text);
  std::u16string GetFullName();
  std::u16string GetName();
  IDispatch* GetParent();
  std::u16string GetPath();
  bool GetReadOnly();
  bool GetSaved();
  std::u16string GetTitle();
  void SetTitle(std::u16string_view title);
  void Activate();
  void Close(const VARIANT& save, const VARIANT& path);
  void DoNothing();
  void SaveAs(const VARIANT& path);
  void SetNotSupported(const VARIANT& value);

 protected:
  const com::DispatchMap* GetDispatchMap() const override;

 private:
  // Clears the document's pointer to this object and forgets it.
  void Detach();

  CDocument* m_pDocument = nullptr;
};

// A creatable object whose only interface, IDispatch, forwards each call
// to the application's Application object (E_NOTIMPL without one). It
// keeps the module locked while it lives.
class CBxStupApp : public CCmdTarget {
  DECLARE_DYNCREATE(CBxStupApp)

 public:
  CBxStupApp();
  ~CBxStupApp() override;

  BEGIN_INTERFACE_PART(StupDispatch, IDispatch)
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override;
  END_INTERFACE_PART(StupDispatch)
  DECLARE_INTERFACE_MAP()
};

// The dispatch interface a document gives clients (a reference added): the
// Document object of a CBxDocument or CBxServerDoc, made on first request;
// for another document its own, when it has automation; else null.
IDispatch* BxDocumentDispatch(CDocument* doc);
