// The maker's document-property library (BWDOC), in the least form the
// document's file set-up needs: a property object, attached to the element
// of a data container that carries a document's properties, switched into
// and out of write mode, closed and freed; and the property host, the class
// {E1647AB0-1357-11CF-96F1-0020AFD806F4}, whose objects answer the run
// time's object interface and hand out a new property object from slot 21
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

#include "bwvda/VdaContainer.h"
#include "com/Guid.h"
#include "win/StandInProbe.h"

inline constexpr CLSID CLSID_DocPropertyHost =
    com::MakeGuid("E1647AB0-1357-11CF-96F1-0020AFD806F4");

struct DocPropObject;
using HDOCPROP = DocPropObject*;

inline constexpr int kDocPropErrBadObject = -1;

int DocPropAttach(HDOCPROP properties, VdaHandle element);
int DocPropSetMode(HDOCPROP properties, int mode);
int DocPropClose(HDOCPROP properties);
int DocPropFree(HDOCPROP properties);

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
