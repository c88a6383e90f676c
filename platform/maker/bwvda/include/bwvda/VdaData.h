// The maker's typed-data library (BWVDA), as far as the drawing
// component's native transfer needs it: its version, data objects holding
// named elements, and an element's bytes.
//
// - VdaGetVersion answers 1.
// - A data object owns its elements: destroying it closes the elements
//   still open in it. Every handle is checked against the library's live
//   handles; a closed or unknown handle fails (0, -1 or null as each call
//   says) and is never touched.
// - An element is named by a tag of exactly three characters (no NUL
//   among them); it starts empty.
// - VdaWriteElementBytes writes at an offset from 0 to the element's size
//   (writing past the end grows the element; an offset beyond the end
//   fails) and answers the bytes written. VdaReadElementBytes answers the
//   bytes read, fewer than asked at the element's end.
#pragma once

#include <cstdint>

struct VdaData;
struct VdaElement;
using HVDADATA = VdaData*;
using HVDAELEM = VdaElement*;

inline constexpr int kVdaVersion = 1;
inline constexpr int kVdaTagLength = 3;

int VdaGetVersion();

// Null when the object cannot be had.
HVDADATA VdaCreateData();
// 1, or 0 for a handle that is not a live data object.
int VdaDestroyData(HVDADATA data);

// A new empty element of the data object; null for a dead data object or a
// tag that is not three characters long.
HVDAELEM VdaCreateElement(HVDADATA data, const char* tag);
// 1, or 0 for a handle that is not a live element.
int VdaCloseElement(HVDAELEM element);
// The element's tag (three characters and a NUL) into tag; 0 for a dead
// element or a null buffer.
int VdaGetElementTag(HVDAELEM element, char tag[kVdaTagLength + 1]);
// The element's size in bytes; -1 for a dead element.
int32_t VdaGetElementSize(HVDAELEM element);
// Bytes written or read; 0 for a dead element, a null buffer, a negative
// count or offset, or an offset beyond the element's end.
int32_t VdaWriteElementBytes(HVDAELEM element, int32_t offset, const void* source, int32_t bytes);
int32_t VdaReadElementBytes(HVDAELEM element, int32_t offset, void* target, int32_t bytes);

// Test facilities of this stand-in, not of the library it stands for:
// the version VdaGetVersion answers (kVdaVersion restores it); the most
// bytes one element write or read moves (-1: no limit), to show a short
// transfer; and the number of data objects and elements now open, with the
// typed objects and handles of the containers (VdaContainer.h).
void BwVdaSetVersion(int version);
void BwVdaSetTransferLimit(int32_t bytes);
int BwVdaOpenHandleCount();
