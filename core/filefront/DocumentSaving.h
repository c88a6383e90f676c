// Saving documents: the overwrite save and when it must become a save as,
// the save as itself through the component's members by name, the folder
// and name proposed to the save-as dialog, the short-name check of the old
// styles, the cut of old-style headings, and the display name of a window
// caption that the save and close questions show.
//
// Not built yet: the windows of a hidden frame are not made visible before
// a save (the frame's display state is not kept yet).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

// The error code of a save the component declined.
inline constexpr uint32_t kSaveDeclined = 0x02020CDB;
// The error code of a save refused by the document.
inline constexpr uint32_t kSilentSaveRefused = 0x02020CE9;
// The question whether to delete the old-format file a save replaced.
inline constexpr uint32_t kDeleteOldFormatQuestion = 0x02030CB1;

// Answers of the save questions and their button set.
inline constexpr int kSaveAnswerYes = 5;
inline constexpr int kSaveAnswerNo = 6;
inline constexpr UINT kSaveQuestionButtons = 1;

// A flag or text of a document (false or empty when it cannot be read).
bool DocumentFlag(IScriptObject* document, const char16_t* name);
std::u16string DocumentText(IScriptObject* document, const char16_t* name);
// The folder of a path with its last "\", its title without the extension
// and its file name; each part only when asked for.
void SplitPath(const std::u16string& path, std::u16string* folder, std::u16string* title,
               std::u16string* name);
// A member of the document's information object ("Information"): 0 with
// *value read, or the error code of the read. A document without an
// information object (one bound to no file record) leaves *value at what
// the caller put there: writable and editable, without a password or
// keyword, read in its current style ("Type").
uint32_t ReadInformationFlag(IScriptObject* document, const char16_t* name, bool* value);
uint32_t ReadInformationText(IScriptObject* document, const char16_t* name, std::u16string* value);

// The texts of a list the document utility answers: members 1 to n of a
// record, or of an object whose "Count" gives n.
std::vector<std::u16string> UtilityListTexts(const shared::ScriptValue& list);
// Whether the utility answered such a list (a record, or an object as a
// record crosses from outside) rather than nothing.
bool IsUtilityList(const shared::ScriptValue& value);

// Messaging-launched and savable in place: xbwBAM, and xbwBAM9Spec false or
// xbwBAM9ExecMode 1 or 2.
bool IsSavableMessagingDocument(IScriptObject* document);
// SaveInPlace marked for a messaging-launched, embedded or figure editor's
// document (xbwSpecialBAM set around it).
uint32_t SaveMarkedInPlace(IScriptObject* document);
// The six styles that carry heading, keyword and password, in the save
// dialog's order.
inline constexpr const char16_t* kNativeSaveStyles[] = {
    u"DravikV9.0", u"DravikV9.0Template", u"DravikV9.0Compress", u"DravikV9.0CompressTemplate",
    u"DravikV3.1", u"DravikV3.1Template"};

// The error code of the most recent SaveInPlace (0 saved) and of the most
// recent SaveDocumentAs (0 saved).
int32_t& LastSaveResult();
int32_t& LastSaveAsResult();

// The document styles as the component names them.
inline constexpr char16_t kStyleV90[] = u"DravikV9.0";
inline constexpr char16_t kStyleV90Template[] = u"DravikV9.0Template";
inline constexpr char16_t kStyleV90Compress[] = u"DravikV9.0Compress";
inline constexpr char16_t kStyleV90CompressTemplate[] = u"DravikV9.0CompressTemplate";
inline constexpr char16_t kStyleV31[] = u"DravikV3.1";
inline constexpr char16_t kStyleV31Template[] = u"DravikV3.1Template";
inline constexpr char16_t kStyleV30[] = u"DravikV3.0";
inline constexpr char16_t kStyleV30Template[] = u"DravikV3.0Template";
inline constexpr char16_t kStyleV20[] = u"DravikV2.0";

// The four "DravikV9.0" styles, compared without regard to case.
bool IsV90Family(std::u16string_view style);
// The five styles before 9.0, compared without regard to case.
bool IsOldStyle(std::u16string_view style);

// Cuts heading and keyword for the style: old styles keep 60 bytes of the
// system code page, the V9.0 family 60 UTF-16 units, others all. 1 when
// one of them was cut.
int TrimOldFormatInformation(std::u16string_view style, std::u16string& text1,
                             std::u16string& text2);

// Puts the backup-on-save switch of the settings ("xbwMakeBackFile") on
// the document before a save.
void PutBackupOnSave(IScriptObject* document);

// Saves the document under its own name through its "Save": 0 or the
// error code; stored as LastSaveResult. The heading and keyword its file
// carries are first cut to what the style it was read in keeps
// (TrimOldFormatInformation).
uint32_t SaveInPlace(IScriptObject* document);

// The overwrite save of command 5 and of the close question: 1 done (saved
// in place, reported, or through the save-as dialog), 2 when the save-as
// dialog was cancelled.
int32_t SaveDocument(IScriptObject* document);

// What SaveDocumentAs hands the component's "SaveAs" or "SaveCopyAs", and
// the partial saves their members (SaveVariants.h; copy and remote are the
// save-as's own, the text code set the text save's). An empty password or
// keyword goes as a missing argument, which keeps the document's own;
// clearPassword sends an empty password instead, which saves the file
// without one (the user took the password away).
struct SaveAsRequest {
  std::u16string fileName;
  std::u16string comment;
  std::u16string password;
  bool clearPassword = false;
  std::u16string keyword;
  int32_t savePlane = 1;
  std::u16string type;
  int32_t readOnly = 0;
  int32_t copy = 0;
  int32_t remote = 0;
  std::u16string textCodeSet;
};
// Saves the document under the request's name and style: 0 or the error
// code, stored as LastSaveAsResult. A save of an old-format document as
// "DravikV9.0" beside its old file offers to delete that file.
uint32_t SaveDocumentAs(IScriptObject* document, const SaveAsRequest& request);

// The save-as dialog's defaults for the document: the folder, the style
// (empty for a new document) and the name. 0, or the error code of a read
// or of the path check.
struct SaveNameSuggestion {
  std::u16string folder;
  std::u16string style;
  std::u16string name;
};
uint32_t SuggestSaveName(IScriptObject* document, SaveNameSuggestion& out);

// 0 for a valid 8.3 file name, -4 when it holds a forbidden character, -5
// when its name or extension is too long.
inline constexpr int kShortNameBadCharacter = -4;
inline constexpr int kShortNameTooLong = -5;
int IsValidShortFileName(std::u16string_view name);

// The document's name as a question shows it: the window caption without
// its style suffix and changed marker, cut to 40 bytes, between single
// quotes with every "&" doubled.
void MakeDocumentDisplayName(const shared::CScriptString& caption, shared::CScriptString& name);

// A question whose "PLACE01" is the display name of the current window's
// caption: the user's answer.
int AskWithDocumentName(uint32_t code, UINT buttons);

// The document file helper opened on the path for a save (open flags 42
// for a remote path): the helper, AddRef'd, or null with *error set to the
// message code of the failure.
IScriptObject* OpenWithHelperForSave(const std::u16string& path, uint32_t* error, int32_t remote);
// Closes a document the helper opened.
void CloseHelperDocument(IScriptObject* helper);

}  // namespace core
