// CDravDocFile: the document's file object, one per document: the
// document's in-memory data container, its summary properties (the
// property host, the property object and the element "DravikV9.0" that
// carries them), the file code's state and flags, the file state the
// object model reads and sets, and the file's full path name and name.
//
// The document's data creation makes it and resets it with a new data
// container at once; its destruction releases the summary and, when the
// object started the container's library use, frees the container and
// ends that use. A new document has no path and an empty name.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "bwdoc/DocProp.h"
#include "bwvda/VdaContainer.h"
#include "files/DocumentFileState.h"
#include "shared/DocumentErrorCode.h"
#include "shared/ScriptString.h"

class CDravDoc;
struct IScriptObject;

class CDravDocFile {
 public:
  // A load may not replace a document opened for another application
  // through messaging, an embedded document, or a document in the
  // figure-edit execution mode.
  static constexpr shared::DocumentErrorCode kErrOpenedForAnotherApplication = 0x2020DDD;
  static constexpr shared::DocumentErrorCode kErrEmbeddedDocument = 0x2020DDE;
  static constexpr shared::DocumentErrorCode kErrFigureEditExecution = 0x20211EE;
  // Flag bits of the file code.
  static constexpr uint32_t kFlagSummaryFresh = 0x1;
  static constexpr uint32_t kFlagSummaryChanged = 0x2;
  static constexpr size_t kStateBlockBytes = 32;
  static constexpr char16_t kPropertyElementName[] = u"DravikV9.0";
  static constexpr char16_t kPropertyElementPath[] = u"図面??";
  static constexpr int32_t kPropertyElementPathLength = 4;

  // Holds only its owner: no container and no library use yet.
  explicit CDravDocFile(CDravDoc* owner) : owner_(owner) {}
  ~CDravDocFile();
  CDravDocFile(const CDravDocFile&) = delete;
  CDravDocFile& operator=(const CDravDocFile&) = delete;

  // The first values of every field. With newContainer (its low 16 bits)
  // a new data container is made first, and this object owns the library
  // use it started; without it the container and the ownership stay as
  // they are. Then the summary (CreateSummary) and three empty texts.
  void Reset(int newContainer);
  // Makes the property host, the property object and the property element.
  // Raises 0x2020CF1 while any of them exists; a failure of a library call
  // releases the summary again and raises the call's translated code.
  void CreateSummary();
  // Closes the property element, releases the property object and the
  // host, zeroes the state block, sets flag bit 0 and clears bit 1.
  void ReleaseSummary();

  CDravDoc* GetOwner() const { return owner_; }
  VdaObject GetRootObject() const { return root_; }
  bool OwnsLibraryUse() const { return ownsLibraryUse_ != 0; }
  IScriptObject* GetPropertyHost() const { return propertyHost_; }
  HDOCPROP GetDocumentProperties() const { return documentProperties_; }
  VdaHandle GetPropertyElement() const { return propertyElement_; }
  uint32_t GetFlags() const { return flags_; }
  const std::array<uint8_t, kStateBlockBytes>& GetStateBlock() const { return stateBlock_; }
  // Texts 1 to 3 of the file code; null before Reset.
  const shared::CScriptString* GetText(int index) const;
  // The flags and options the object model reads and sets.
  CDocumentFileState& State() { return state_; }
  const CDocumentFileState& State() const { return state_; }

  const std::u16string& FullName() const { return fullName_; }
  const std::u16string& Name() const { return name_; }
  // The folder of the full name, without its closing separator (a drive's
  // colon stays); empty for a bare name.
  std::u16string Path() const;
  // Takes a Windows path; the name is the part after the last separator.
  // The document's property object takes it as the name of its file.
  void SetFullName(std::u16string fullName);

  bool IsOpenedForAnotherApplication() const { return openedForAnotherApplication_; }
  void SetOpenedForAnotherApplication(bool opened) { openedForAnotherApplication_ = opened; }

  // Raises the first refusal that applies, in the order of the codes above;
  // returns when the document may be replaced.
  void CheckReplace(bool embedded, bool figureEditExecution) const;

 private:
  // Frees the container and ends the library use when this object owns it.
  void ReleaseContainer();

  CDravDoc* owner_;
  VdaObject root_ = nullptr;
  int32_t ownsLibraryUse_ = 0;
  IScriptObject* propertyHost_ = nullptr;
  HDOCPROP documentProperties_ = nullptr;
  VdaHandle propertyElement_ = kVdaNoHandle;
  std::array<uint8_t, kStateBlockBytes> stateBlock_{};
  uint32_t flags_ = 0;
  int32_t word60_ = 0;
  std::unique_ptr<shared::CScriptString> text1_;
  int32_t word68_ = 0;
  std::unique_ptr<shared::CScriptString> text2_;
  int32_t word76_ = 0;
  std::unique_ptr<shared::CScriptString> text3_;
  CDocumentFileState state_;
  std::u16string fullName_;
  std::u16string name_;
  bool openedForAnotherApplication_ = false;
};
