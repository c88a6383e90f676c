// The maker's document-property library (BWDOC), as far as the document's
// file set-up needs it: a property object, attached to the element of a data
// container that carries a document's properties, switched into and out of
// write mode, closed and freed; and the property host, the class
// {E1647AB0-1357-11CF-96F1-0020AFD806F4}, whose objects answer the run time's
// object interface and hand out a new property object from slot 21
// (GetOwnerObject).
//
// Results are 0 on success and the library's negative numbers on failure
// (-1 to -36); a dead or unknown property object fails with
// kDocPropErrBadObject.
//
// The property host is one of the library's classes, found through COM as
// soon as the library is loaded: the library registers its class object
// with the process (CoRegisterClassObject) when it loads.
//
// Rules of this stand-in:
// - A property object is attached to at most one element at a time
//   (attaching again replaces it); write mode is 0 or 1 as set.
// - Closing detaches it and leaves write mode; a closed object may be
//   attached again. Freeing ends it; a host frees the property object it
//   made and never handed out.
#pragma once

#include <cstdint>
#include <string>

#include "bwvda/VdaContainer.h"
#include "com/Dispatch.h"
#include "com/Guid.h"
#include "com/Storage.h"
#include "win/StandInProbe.h"

inline constexpr CLSID CLSID_DocPropertyHost =
    com::MakeGuid("E1647AB0-1357-11CF-96F1-0020AFD806F4");

struct DocPropObject;
using HDOCPROP = DocPropObject*;

inline constexpr int kDocPropErrBadObject = -1;

// A new property object, neither attached nor in write mode; the caller
// frees it (DocPropFree).
HDOCPROP DocPropCreate();
int DocPropAttach(HDOCPROP properties, VdaHandle element);
int DocPropSetMode(HDOCPROP properties, int mode);
int DocPropClose(HDOCPROP properties);
int DocPropFree(HDOCPROP properties);

// The summary properties themselves: texts, dates, numbers and durations
// by item number. A getter answers kDocPropNotPresent for an item never
// written. A file keeps its properties in its own storage (below); a
// property object holds them while it lives.
inline constexpr int kDocPropNotPresent = -255;
struct DocPropDate {
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
  int16_t hour = 0;
  int16_t minute = 0;
  int16_t second = 0;
};
struct DocPropDuration {
  int32_t days = 0;
  int32_t hours = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
};
// 1 when the password opens the file's properties (a file without a
// password takes any), 0 when it does not; whether the file is protected
// (1 or 0). A password is kept only as a salted hash (the system's crypt,
// its preferred method); an empty one takes the protection away.
int DocPropCheckPassword(HDOCPROP properties, const char16_t* password);
int DocPropIsProtected(HDOCPROP properties);
int DocPropSetPassword(HDOCPROP properties, const char16_t* password);
// The object as automation clients see it (a new reference for the
// caller): its one member "Password" (put only) is how the handler of a
// password request gives a password for the file. The object only holds
// the password offered; DocPropTakeOfferedPassword hands it to the caller,
// who checks it, and forgets it (kDocPropNotPresent when none was
// offered). A call through an automation object whose property object is
// gone fails with E_UNEXPECTED.
HRESULT DocPropGetDispatch(HDOCPROP properties, IDispatch** dispatch);
int DocPropTakeOfferedPassword(HDOCPROP properties, std::u16string* password);
// The properties kept in the file itself: the stream "DocumentProperties"
// of the file's root storage holds the texts and the password's hash.
// Writing replaces the stream; reading a root without it leaves the object
// with no items. 0, or a negative error (kDocPropErrDamaged for a stream
// the library did not write).
inline constexpr char16_t kDocPropStreamName[] = u"DocumentProperties";
inline constexpr int kDocPropErrDamaged = -30;
int DocPropWriteToStorage(HDOCPROP properties, IStorage* root);
int DocPropReadFromStorage(HDOCPROP properties, IStorage* root);
// Identifies the file whose properties the object holds for a purpose of
// an application (the purpose names what the application is about to do
// with it, "DravikV11.0Load" say): 0 when the file serves it, -36 for a
// file of another program, another negative answer when the file cannot
// be identified. This stand-in serves every purpose with every file it
// read; a purpose or application that is missing or empty fails with
// kDocPropErrBadObject.
inline constexpr int kDocPropErrOtherProgram = -36;
int DocPropIdentify(HDOCPROP properties, const char16_t* purpose, const char16_t* application);
// The full name of the file the object describes (the object's, not kept
// in the file): set by the program that bound the object to its file;
// kDocPropNotPresent for an object that describes no file. Clearing the
// object forgets it too.
int DocPropGetFileName(HDOCPROP properties, std::u16string* fileName);
int DocPropSetFileName(HDOCPROP properties, const char16_t* fileName);
// The texts a document file keeps about itself: its heading (a save's
// Comment) and its keywords, by item number.
inline constexpr int kDocPropTitleItem = 9;
inline constexpr int kDocPropKeywordItem = 24;
// The file attributes (bwvda/VdaFileUse.h) that carry the same two texts
// on a use of the file.
inline constexpr uint32_t kDocPropHeadingAttribute = 0x31000002;
inline constexpr uint32_t kDocPropKeywordAttribute = 0x31000005;
// Binds the object that stands for an open document's properties to the
// document's use of its file (kVdaNoHandle when the document holds none,
// a remote file say) and names the file style the document was read in.
// The use's heading and keywords are then the document's: binding tells
// the use the object's two texts (as values the file holds, no change of
// the use's attributes), a get of either answers what the use holds (a
// file information object may have changed it), and a set writes both.
// DocPropClear unbinds. 0, or kDocPropErrBadObject for a dead object or
// a use that does not take the texts.
int DocPropBindFile(HDOCPROP properties, VdaHandle use, const char16_t* style);

// What the objects of the property host class answer, by name (compared
// as the run time compares names) and for reading only, when a program
// asks for a document's information:
//   "ReadOnly"          TRUE when the document's use of its file does not
//                       hold the write (opened for reading, or another
//                       user writes the file);
//   "Editable"          FALSE when the use's state word says the file
//                       cannot be edited (in use elsewhere, a read-only
//                       file, folder or disk) or cannot be read; TRUE for
//                       a document that holds no use;
//   "xbwPreConvertType" the file style the document was read in (empty
//                       for one bound to no file);
//   "HasPassword"       TRUE when the properties carry a password;
//   "Keyword"           the keywords (empty when there are none);
//   "xbwDocHandle"      the use (DocPropBindFile), 0 for none: what a file
//                       information object attaches to.
// A put raises the run time's read-only property error.
//
// The property object an object of the property host class holds (the
// host keeps it); null for any other object. A program handed an object
// where a property object may stand finds it this way.
HDOCPROP DocPropOfHostObject(IUnknown* object);
// Forgets every item, the password, the file name and the binding to a
// file of the object (a new document's).
int DocPropClear(HDOCPROP properties);
int DocPropGetText(HDOCPROP properties, int item, std::u16string* text);
int DocPropSetText(HDOCPROP properties, int item, const char16_t* text);
int DocPropGetDate(HDOCPROP properties, int item, DocPropDate* date);
int DocPropSetDate(HDOCPROP properties, int item, const DocPropDate& date);
int DocPropGetNumber(HDOCPROP properties, int item, int64_t* number);
int DocPropSetNumber(HDOCPROP properties, int item, int64_t number);
int DocPropGetDuration(HDOCPROP properties, int item, DocPropDuration* duration);
int DocPropSetDuration(HDOCPROP properties, int item, const DocPropDuration& duration);

// Test facilities of this stand-in: the probe of the entries above (and of
// the host's "CreateInstance", planned as its HRESULT, and
// "GetOwnerObject", where any planned failure hands out null); the state
// of a property object; the property objects alive.
struct BwDocPropState {
  bool live = false;
  VdaHandle element = kVdaNoHandle;
  int mode = 0;
  bool closed = false;
};
win::StandInProbe& BwDocProbe();
BwDocPropState BwDocPropStateOf(HDOCPROP properties);
int BwDocLiveCount();
