// The macro environment's value objects the drawing component creates and
// reads: records with named members (points, vectors, coordinates) and
// figure data objects that carry one figure record by value.
//
// A record is open or shaped. An open record (what CreateInstance of the
// record class makes) knows every name: a member never put reads as the
// empty value, and a put adds it. A shaped record (a macro's own record
// type) knows only the members it was made with; other names are unknown
// to it, as to any object.
//
// Every record object is also an automation object (it answers
// IID_IDispatch): GetIDsOfNames answers its members' ids, and Invoke reads
// a member as a VARIANT (bwpre/AutomationObject.h) and, unless the record
// is read-only, writes one from a VARIANT. A conversion the run time
// refuses answers DISP_E_TYPEMISMATCH.
//
// A figure data object hands its record over by value through
// IFigureDataRecord: the record is copied in and out, never shared, and a
// record shorter than kFigureDataMinBytes or longer than kFigureDataMaxBytes
// (or whose own length word disagrees with the bytes given) is refused.
// As a run-time object it knows no members.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "bwpre/MacroCommandObjects.h"

inline constexpr IID IID_IFigureDataRecord = com::MakeGuid("CAC84842-CCF4-11D1-B0AE-00A0245EFD1C");
inline constexpr uint32_t kFigureDataMinBytes = 16;
inline constexpr uint32_t kFigureDataMaxBytes = 28000;
// The figure record's own length: u16 at byte 4.
inline constexpr uint32_t kFigureRecordLengthOffset = 4;

struct IFigureDataRecord : IUnknown {
  // The record's length in bytes; 0 while the object holds none.
  virtual uint32_t GetRecordLength() = 0;
  // Copies the record into buffer when it fits capacity; its length, or 0
  // (nothing copied) when it holds none or the buffer is too small.
  virtual uint32_t CopyRecordOut(void* buffer, uint32_t capacity) = 0;
  // Copies a record in: S_OK, or E_INVALIDARG for a refused record (the
  // object keeps what it held).
  virtual HRESULT CopyRecordIn(const void* record, uint32_t length) = 0;
};

// Makes a record object; shaped with the given member names when any are
// given. One reference for the caller.
IScriptObject* NewScriptRecordObject(std::initializer_list<const char16_t*> shape = {});
// Makes a read-only record object of a record value, as a record is handed
// to an automation object: its members are copies of the record's members
// under their names, a member that is a record a read-only record object in
// turn. Raises a type mismatch when the value is no record, when a member
// is keyed by a number (an array, which has no automation form here) or
// when a member has no automation form. One reference for the caller.
IScriptObject* NewRecordValueObject(const SprValue* record);
// Makes an empty figure data object. One reference for the caller.
IScriptObject* NewFigureDataObject();

// Registers the record class and the figure data class with the class
// registry of this process (in-process servers); S_OK or the first failure.
// Revoke undoes what Register did.
HRESULT RegisterMacroValueClasses();
void RevokeMacroValueClasses();
