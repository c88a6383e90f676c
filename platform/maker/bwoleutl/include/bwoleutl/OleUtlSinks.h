// Entries of the maker's OLE library for connecting a container's sinks to
// an object's outgoing interfaces.
#pragma once

#include "com/ConnectionPoint.h"

// The identifier of the object's event interface: the default source
// interface of its class (IProvideClassInfo). E_NOINTERFACE when the object
// gives no class information, E_FAIL when its class has no such interface.
HRESULT OleUtlGetEventIid(IUnknown* object, IID* iid);
// The type information of that interface (its members' names), with a
// reference for the caller; the same answers when there is none.
HRESULT OleUtlGetEventTypeInfo(IUnknown* object, ITypeInfo** info);
// The name of event id of that interface, as a new string for the caller;
// the answers above when there is no such interface, and the type
// information's when it names no such event (*name then null).
HRESULT OleUtlGetEventName(IUnknown* object, DISPID id, BSTR* name);
// Advises sink at the object's connection point for iid; the cookie names
// the connection for OleUtlDisconnectSink.
HRESULT OleUtlConnectSink(IUnknown* object, REFIID iid, IUnknown* sink, DWORD* cookie);
HRESULT OleUtlDisconnectSink(IUnknown* object, REFIID iid, DWORD cookie);
