// The stand-in embedding server: an embeddable object (IOleObject and
// IPersistStorage) with an extent and native data, which it keeps in the
// stream "Native" of the storage its container gives it, and which tells
// the sinks its containers advise of saves, closes and changes. Tests register
// its class object in process and read or change the native data through
// IStandInEmbed, as the server's own window would.
//
// The object activates in place (IOleInPlaceObject) as an in-place server
// does: its primary, show and in-place verbs ask the active site whether it
// may (IOleInPlaceSite::CanInPlaceActivate); when it may, the site hears
// of the in-place and then the UI activation, and the object shows a child
// window of the verb's window at the position the site gives. Otherwise,
// and for the open verb, the object opens in a window of its own
// (IOleClientSite::OnShowWindow). Ending the UI activation first saves
// unsaved changes (the site's SaveObject and the sinks' save), so that the
// container keeps the in-place edit; closing ends the in-place activation
// before the close is reported.
#pragma once

#include <cstdint>
#include <string>

#include "com/Unknown.h"
#include "win/Geometry.h"

inline constexpr CLSID CLSID_StandInEmbed = com::MakeGuid("5B1E4C20-7A3D-4E11-9C51-2F0A6B7D8E01");
inline constexpr IID IID_IStandInEmbed = com::MakeGuid("5B1E4C21-7A3D-4E11-9C51-2F0A6B7D8E01");

struct IStandInEmbed : IUnknown {
  // Replaces the native data; the object is dirty afterwards.
  virtual HRESULT SetNative(const uint8_t* bytes, ULONG size) = 0;
  // Copies up to capacity bytes of the native data; *size gets its length.
  virtual HRESULT GetNative(uint8_t* bytes, ULONG capacity, ULONG* size) = 0;
  // The user saves in the server's window: the containers' sinks hear of
  // the save.
  virtual HRESULT SaveFromServer() = 0;
  // The user closes the server's window: the containers' sinks hear of the
  // close (after a save when there are unsaved changes) and the object lets
  // its site go.
  virtual HRESULT CloseFromServer() = 0;
  // The user changes the object's size in the server (HIMETRIC): the
  // containers' sinks hear of a changed view.
  virtual HRESULT ResizeFromServer(LONG width, LONG height) = 0;
  // The user moves or sizes the object's in-place window (client
  // coordinates of the container's window): the server asks its site for
  // the position (IOleInPlaceSite::OnPosRectChange). The site's answer;
  // E_UNEXPECTED while the object is not in place active.
  virtual HRESULT MoveFromServer(const RECT* position) = 0;

 protected:
  ~IStandInEmbed() = default;
};

// Registers the class object in this process (CoRegisterClassObject); the
// cookie revokes it.
HRESULT RegisterStandInEmbedServer(DWORD* cookie);
// The same server under another class, as a second server (or a later
// version of it) that reads the data of the first: its objects report and
// save that class.
HRESULT RegisterStandInEmbedServerAs(REFCLSID clsid, DWORD* cookie);

// The server registered for its lifetime as the class of a ProgID, as a
// sibling application's installation leaves it: the class object of clsid
// in this process, HKEY_CLASSES_ROOT\<progId>\CLSID naming clsid and
// HKEY_CLASSES_ROOT\CLSID\<clsid>\ProgID naming progId. Both keys go again
// when it ends.
class StandInEmbedProgID {
 public:
  StandInEmbedProgID(const char16_t* progId, REFCLSID clsid);
  ~StandInEmbedProgID();
  StandInEmbedProgID(const StandInEmbedProgID&) = delete;
  StandInEmbedProgID& operator=(const StandInEmbedProgID&) = delete;

 private:
  std::u16string progId_;
  std::u16string classKey_;
  DWORD cookie_ = 0;
};
