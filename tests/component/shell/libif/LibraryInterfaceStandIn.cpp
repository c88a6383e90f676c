// A stand-in of the core's library interface object "BW.DravLibraryInterface.4"
// for the view tests: a key assignment that answers a status the test sets
// and a command relay that acts as a host keeping the registered view's
// operation bitmap.
#include "LibraryInterfaceProbe.h"
#include "shared/ViewLibraryInterfaces.h"
#include "zidu/OleControlModule.h"
#include "zidu/OleFactory.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One record for the whole library, shared by its objects and the tests. The view fixture
// overwrites it with a fresh one before a test; that empties records, so handles start again at
// kStandInViewHandle.
LibraryInterfaceProbe probe;

// The operation code that maps to bit 0 of a view's bitmap.
constexpr uint32_t kFirstOperationCode = 0x2020001;

class CLibraryInterfaceStandIn : public CCmdTarget {
  DECLARE_DYNCREATE(CLibraryInterfaceStandIn)

 public:
  CLibraryInterfaceStandIn() {
    // Counts the object as in use, so that DllCanUnloadNow does not report the library as free
    // while it lives; the destructor gives the count back.
    AfxOleLockApp();
    ++probe.created;
  }
  ~CLibraryInterfaceStandIn() override {
    ++probe.destroyed;
    AfxOleUnlockApp();
  }

  BEGIN_INTERFACE_PART(KeyAssignment, shared::IKeyAssignment)
  LONG TranslateKey(LONG virtualKey, LONG modifiers, LONG* command) override;
  END_INTERFACE_PART(KeyAssignment)

  BEGIN_INTERFACE_PART(CommandRelay, shared::ICommandRelay)
  LONG Relay(LONG handle, LONG code, void* in, void* out) override;
  END_INTERFACE_PART(CommandRelay)

  DECLARE_INTERFACE_MAP()
};

IMPLEMENT_DYNCREATE(CLibraryInterfaceStandIn, CCmdTarget)

BEGIN_INTERFACE_MAP(CLibraryInterfaceStandIn, CCmdTarget)
INTERFACE_PART(CLibraryInterfaceStandIn, shared::IID_IKeyAssignment, KeyAssignment)
INTERFACE_PART(CLibraryInterfaceStandIn, shared::IID_ICommandRelay, CommandRelay)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_PART_UNKNOWN(CLibraryInterfaceStandIn, KeyAssignment)
IMPLEMENT_INTERFACE_PART_UNKNOWN(CLibraryInterfaceStandIn, CommandRelay)

LONG CLibraryInterfaceStandIn::XKeyAssignment::TranslateKey(LONG virtualKey, LONG modifiers,
                                                            LONG* command) {
  ++probe.keyCalls;
  probe.lastKey = virtualKey;
  probe.lastModifiers = modifiers;
  *command = -1;
  // The status is the test's to choose, while the command handed back is -1 whatever that status
  // is.
  return probe.keyStatus;
}

LONG CLibraryInterfaceStandIn::XCommandRelay::Relay(LONG handle, LONG code, void* in, void* out) {
  const bool query = code == shared::kRelayQuery8 || code == shared::kRelayQuery9 ||
                     code == shared::kRelayQuery13 || code == shared::kRelayQuery14 ||
                     code == shared::kRelayPaletteCommand;
  // in is read as a 32-bit value just for the codes that pass one; registration passes a record
  // pointer there, which is logged as 0.
  const uint32_t operation =
      (code == shared::kRelayProhibitOperation || code == shared::kRelayAllowOperation ||
       code == shared::kRelayIsCommandProhibited || query) &&
              in
          ? *static_cast<uint32_t*>(in)
          : 0;
  // Logged before the handle is looked at, so calls that go on to fail are seen by the test as
  // well.
  probe.relays.push_back({handle, code, operation});
  // Queries are answered ahead of the handle lookup and so need no registered view.
  if (query && out) {
    *static_cast<LONG*>(out) = probe.queryAnswer;
    return 0;
  }
  // A handle below kStandInViewHandle turns into a huge slot when made unsigned and, like one past
  // the end, finds no record.
  const size_t slot = static_cast<size_t>(handle - kStandInViewHandle);
  shared::CommandHostRecord* record = slot < probe.records.size() ? probe.records[slot] : nullptr;
  switch (code) {
    case shared::kRelayRegisterView:
      // The record is kept by pointer, so it must outlive its registration. The first view makes
      // the size 1 and gets handle 7, the next one 8.
      probe.records.push_back(static_cast<shared::CommandHostRecord*>(in));
      return kStandInViewHandle + static_cast<LONG>(probe.records.size()) - 1;
    case shared::kRelayUnregisterView:
      if (!record) return -1;
      // The host lets go of the view's state query it kept.
      record->stateQuery->Release();
      // The slot is emptied, not erased, so the handles of other views keep their places and this
      // one is not given out again.
      probe.records[slot] = nullptr;
      return 0;
    case shared::kRelayProhibitOperation:
    case shared::kRelayAllowOperation: {
      if (!record) return -1;
      // 0x2020001 gives bit 0 of word 0; 0x2020021 gives bit 32, which is bit 0 of word 1.
      const uint32_t bit = operation - kFirstOperationCode;
      uint32_t& word = record->bitmap[bit / 32];
      const uint32_t mask = 1u << (bit % 32);
      word = code == shared::kRelayProhibitOperation ? word | mask : word & ~mask;
      return 0;
    }
    // Masking the word index with 0x7FF drops the high half of an operation code, so 0x2020021 and
    // the bare id 0x21 both reach bit 0 of word 1, the same bit codes 3 and 5 change.
    case shared::kRelayIsCommandProhibited:
      // The host answers from the bitmap it keeps for the view, or what the
      // test told it to answer.
      if (!record || !out) return -1;
      *static_cast<LONG*>(out) =
          probe.prohibitedAnswer >= 0
              ? probe.prohibitedAnswer
              : (record->bitmap[((operation - 1) >> 5) & 0x7FF] >> ((operation - 1) & 31)) & 1;
      return 0;
    default:
      return -1;
  }
}

class CLibraryInterfaceModule : public COleControlModule {};
CLibraryInterfaceModule theModule;

COleObjectFactory standInFactory(kLibraryInterfaceStandInClsid,
                                 RUNTIME_CLASS(CLibraryInterfaceStandIn), FALSE,
                                 shared::kLibraryInterfaceProgId);

}  // namespace

BW_EXPORT LibraryInterfaceProbe* BwLibraryInterfaceProbe() { return &probe; }

BW_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  // Switches to this library's module state first, so that the class factories searched are its
  // own and not the calling program's.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllGetClassObject(clsid, iid, object);
}

BW_EXPORT HRESULT DllCanUnloadNow() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllCanUnloadNow();
}

// Writes the factory's class and ProgID to the registry; the fixture calls it after loading the
// library.
BW_EXPORT HRESULT DllRegisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return COleObjectFactory::UpdateRegistryAll(TRUE) ? S_OK : SELFREG_E_CLASS;
}
