// The embedded object's storage of the OLE-control document base: a
// document with one native stream saved into storages on memory and on a
// file and loaded back by a new object, the storage state rules, the
// modified state behind IsDirty, the class identifier in the storage.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "bwoleutl/OleUtlDoc.h"
#include "com/Persist.h"
#include "com/Storage.h"
#include "win/Paths.h"

namespace {

constexpr CLSID kNoteDocClsid = com::MakeGuid("6A1D0B30-52C4-4E7F-9B21-3C8E4F5A0201");
constexpr IID kNoteDocEvents = com::MakeGuid("6A1D0B31-52C4-4E7F-9B21-3C8E4F5A0201");
constexpr GUID kNoteDocLib = com::MakeGuid("6A1D0B32-52C4-4E7F-9B21-3C8E4F5A0201");
constexpr char16_t kNoteStream[] = u"Note";
// STGM_CREATE replaces an element that already exists, so saving the note again into the same
// storage overwrites the stream instead of failing.
constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpenMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Release returns the count that remains, so the pair reads the count and leaves it unchanged. A
// storage held by a test and by one document gives 2.
ULONG RefsOf(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

// A document whose native data is one string in the stream "Note".
class CNoteDoc : public COleUtlDoc {
 public:
  std::string note;
  // Kept for comparison only, without a reference, so it must not be used once the storage may be
  // gone.
  IStorage* storageSeenBySave = nullptr;
  // A failure code here makes the save hook return it before anything is written.
  HRESULT saveResult = S_OK;
  // Makes the save hook leave by an exception instead of a return value, to test that the caller
  // of Save still gets a plain HRESULT.
  bool throwOnSave = false;

  HRESULT LoadStorage(IStorage* storage) override {
    // The base call comes first because the code below reads the stream through GetRootStorage,
    // which must already give the new storage.
    HRESULT hr = COleUtlDoc::LoadStorage(storage);
    if (FAILED(hr)) return hr;
    IStream* stream = nullptr;
    hr = GetRootStorage()->OpenStream(kNoteStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                      &stream);
    if (FAILED(hr)) return hr;
    // A note longer than 256 bytes would come back cut, since the stream is read only once.
    char buffer[256];
    ULONG read = 0;
    hr = stream->Read(buffer, sizeof buffer, &read);
    stream->Release();
    // The stream holds the bare bytes without a terminator, so the length has to come from the
    // count that was read.
    note.assign(buffer, read);
    return hr;
  }
  HRESULT InitNewStorage(IStorage* storage) override {
    HRESULT hr = COleUtlDoc::InitNewStorage(storage);
    // A mark by which a test sees that the hook ran. It exists only in the member; the storage
    // gets no "Note" stream until a save.
    note = "new";
    return hr;
  }
  HRESULT SaveToContainerStorage() override {
    // During a save the root storage is the one being written to, even if the document holds
    // another. Saving a copy therefore needs no special case here, and the held storage is the
    // root again after Save.
    storageSeenBySave = GetRootStorage();
    if (throwOnSave) AfxThrowOleException(STG_E_MEDIUMFULL);
    if (FAILED(saveResult)) return saveResult;
    IStream* stream = nullptr;
    HRESULT hr = storageSeenBySave->CreateStream(kNoteStream, kCreateMode, 0, 0, &stream);
    if (FAILED(hr)) return hr;
    ULONG written = 0;
    hr = stream->Write(note.data(), static_cast<ULONG>(note.size()), &written);
    stream->Release();
    return hr;
  }

 protected:
  const CLSID& GetClassID() const override { return kNoteDocClsid; }
  const IID& GetEventIID() const override { return kNoteDocEvents; }
  const GUID& GetTypeLibID() const override { return kNoteDocLib; }
};

IStorage* NewMemoryStorage() {
  ILockBytes* bytes = nullptr;
  // With a null handle the byte array allocates its own memory block, and TRUE lets it free that
  // block at its last release.
  EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
  IStorage* storage = nullptr;
  EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes, kCreateMode, 0, &storage), S_OK);
  // The storage keeps the bytes alive by its own reference, so only the storage is left for the
  // caller to release.
  bytes->Release();
  return storage;
}

// A document made as its module's factory makes it, and its storage
// interface.
struct NoteObject {
  NoteObject() {
    {
      // The document must be constructed under its module's state; the inner braces limit the
      // switch to that one statement.
      AFX_MANAGE_STATE(AfxGetStaticModuleState());
      doc = new CNoteDoc;
    }
    // The object now has two references, the one from its creation and the one behind persist. The
    // destructor gives back both, and the document then lets go of any storage it still holds.
    EXPECT_EQ(doc->ExternalQueryInterface(&IID_IPersistStorage, reinterpret_cast<void**>(&persist)),
              S_OK);
  }
  ~NoteObject() {
    persist->Release();
    doc->InternalRelease();
  }
  NoteObject(const NoteObject&) = delete;
  NoteObject& operator=(const NoteObject&) = delete;

  CNoteDoc* doc = nullptr;
  IPersistStorage* persist = nullptr;
};

// Where a saved storage lives between the object that saved it and the one
// that loads it: a block of memory or a compound file.
struct StorageMedium {
  const char* name;
  // Makes a new, empty storage; the caller owns the reference.
  std::function<IStorage*()> create;
  // Opens what create made. It may be called only after create, and after all references to the
  // created storage are gone, because both modes ask for exclusive access.
  std::function<IStorage*()> reopen;
};

// The two memory functions share one byte array through the shared pointer, which create fills and
// reopen empties of its reference. So each medium is good for one create followed by one reopen; a
// second reopen would use bytes already released.
std::vector<StorageMedium> Media() {
  auto bytes = std::make_shared<ILockBytes*>(nullptr);
  const std::u16string path =
      win::WindowsPathFromLinux(testsupport::TempRoot() + "/embedded-note.stg");
  return {
      {"memory",
       [bytes] {
         // This reference is kept on purpose: it lets the saved bytes survive the release of the
         // storage until reopen takes them over.
         EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.get()), S_OK);
         IStorage* storage = nullptr;
         EXPECT_EQ(StgCreateDocfileOnILockBytes(*bytes, kCreateMode, 0, &storage), S_OK);
         return storage;
       },
       [bytes] {
         IStorage* storage = nullptr;
         EXPECT_EQ(StgOpenStorageOnILockBytes(*bytes, nullptr, kOpenMode, nullptr, 0, &storage),
                   S_OK);
         (*bytes)->Release();  // the storage holds the bytes from here
         return storage;
       }},
      {"file",
       [path] {
         // The path is the same in every run; STGM_CREATE replaces a file left there earlier.
         IStorage* storage = nullptr;
         EXPECT_EQ(StgCreateDocfile(path.c_str(), kCreateMode, 0, &storage), S_OK);
         return storage;
       },
       [path] {
         IStorage* storage = nullptr;
         EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, kOpenMode, nullptr, 0, &storage), S_OK);
         return storage;
       }},
  };
}

TEST(OleUtlPersistTest, NativeDataAndClassRoundTripThroughANewObject) {
  // The bytes outside ASCII show that the note is stored as raw bytes and not converted on the
  // way.
  const std::string note = "\xE5\x9B\xB3 figure 42";
  for (const StorageMedium& medium : Media()) {
    SCOPED_TRACE(medium.name);
    {
      IStorage* storage = medium.create();
      // Scoped to this block because the document holds a reference to the storage. Only when the
      // saver is destroyed is the storage closed and free to be reopened exclusively.
      NoteObject saver;
      ASSERT_EQ(saver.persist->InitNew(storage), S_OK);
      EXPECT_EQ(saver.doc->note, "new");
      saver.doc->note = note;
      EXPECT_EQ(saver.persist->Save(storage, TRUE), S_OK);
      EXPECT_EQ(saver.persist->SaveCompleted(nullptr), S_OK);
      EXPECT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
      storage->Release();
    }
    IStorage* storage = medium.reopen();
    CLSID stored{};
    // The class is read from the storage itself, before any document has loaded it, so it can only
    // have been put there by the save.
    EXPECT_EQ(ReadClassStg(storage, &stored), S_OK);
    EXPECT_EQ(stored, kNoteDocClsid);
    {
      NoteObject loader;
      ASSERT_EQ(loader.persist->Load(storage), S_OK);
      EXPECT_EQ(loader.doc->note, note);
      EXPECT_EQ(loader.doc->GetRootStorage(), storage);
      CLSID answered{};
      EXPECT_EQ(loader.persist->GetClassID(&answered), S_OK);
      EXPECT_EQ(answered, kNoteDocClsid);
      IPersist* plain = nullptr;
      ASSERT_EQ(loader.doc->ExternalQueryInterface(&IID_IPersist, reinterpret_cast<void**>(&plain)),
                S_OK);
      // Both interfaces must be the same pointer, since IPersist is the base of IPersistStorage
      // and one implementation serves both.
      EXPECT_EQ(static_cast<void*>(plain), static_cast<void*>(loader.persist));
      plain->Release();
    }
    EXPECT_EQ(storage->Release(), 0u);  // the released object let its storage go
  }
}

// Steps on an object and the answers the state rules give them.
enum class Step {
  kInitNew,
  kLoad,
  // Saves into held with the same-as-load flag TRUE, whereas kSaveOther saves into other with
  // FALSE.
  kSaveSame,
  kSaveOther,
  // Completes with a null storage, which means go on with the one already held; kCompletedOther
  // hands over other as the new one.
  kCompletedNull,
  kCompletedOther,
  kHandsOff
};
struct StateCase {
  const char* name;
  // Carried out in order on one object, each step with the result it must give. A refused step
  // must leave the state alone, or the steps after it would answer differently.
  std::vector<std::pair<Step, HRESULT>> steps;
  int finalState;
};

TEST(OleUtlPersistTest, StorageStateRules) {
  // Traced for "no scribbling until completed": InitNew leads from none to normal, the first save
  // to no-scribble, where a second save is refused. The completion returns to normal, and the save
  // into other leads to no-scribble again, the final state. After hands off the document has no
  // storage, so a null completion is invalid and only a new storage brings it back to normal.
  const StateCase cases[] = {
      {"nothing before a storage",
       {{Step::kSaveSame, E_UNEXPECTED},
        {Step::kCompletedOther, E_UNEXPECTED},
        {Step::kHandsOff, E_UNEXPECTED}},
       COleUtlDoc::kStorageNone},
      {"one storage only",
       {{Step::kInitNew, S_OK},
        {Step::kInitNew, CO_E_ALREADYINITIALIZED},
        {Step::kLoad, CO_E_ALREADYINITIALIZED}},
       COleUtlDoc::kStorageNormal},
      {"completion only after a save",
       {{Step::kInitNew, S_OK}, {Step::kCompletedNull, E_UNEXPECTED}},
       COleUtlDoc::kStorageNormal},
      {"no scribbling until completed",
       {{Step::kInitNew, S_OK},
        {Step::kSaveSame, S_OK},
        {Step::kSaveSame, E_UNEXPECTED},
        {Step::kCompletedNull, S_OK},
        {Step::kSaveOther, S_OK}},
       COleUtlDoc::kStorageNoScribble},
      {"hands off after a save",
       {{Step::kInitNew, S_OK},
        {Step::kSaveSame, S_OK},
        {Step::kHandsOff, S_OK},
        {Step::kSaveSame, E_UNEXPECTED},
        {Step::kHandsOff, E_UNEXPECTED},
        {Step::kCompletedNull, E_INVALIDARG},
        {Step::kCompletedOther, S_OK},
        {Step::kSaveSame, S_OK}},
       COleUtlDoc::kStorageNoScribble},
      {"hands off from normal",
       {{Step::kLoad, S_OK},
        {Step::kHandsOff, S_OK},
        {Step::kSaveOther, E_UNEXPECTED},
        {Step::kCompletedNull, E_INVALIDARG},
        {Step::kCompletedOther, S_OK}},
       COleUtlDoc::kStorageNormal},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets fresh storages and a fresh object, so no state carries over from the case
    // before.
    IStorage* held = NewMemoryStorage();
    IStorage* other = NewMemoryStorage();
    {
      // Load reads a note that a first object saved.
      NoteObject saver;
      // This object is destroyed without a completion, which is enough to release held before the
      // tested object takes it.
      ASSERT_EQ(saver.persist->InitNew(held), S_OK);
      ASSERT_EQ(saver.persist->Save(held, TRUE), S_OK);
    }
    NoteObject object;
    IPersistStorage* p = object.persist;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const auto [step, expected] = c.steps[i];
      HRESULT hr = S_OK;
      switch (step) {
        case Step::kInitNew:
          hr = p->InitNew(held);
          break;
        case Step::kLoad:
          hr = p->Load(held);
          break;
        case Step::kSaveSame:
          hr = p->Save(held, TRUE);
          break;
        case Step::kSaveOther:
          hr = p->Save(other, FALSE);
          break;
        case Step::kCompletedNull:
          hr = p->SaveCompleted(nullptr);
          break;
        case Step::kCompletedOther:
          hr = p->SaveCompleted(other);
          break;
        case Step::kHandsOff:
          hr = p->HandsOffStorage();
          break;
      }
      // The index tells apart equal steps within one case, such as the two saves that expect
      // different answers.
      EXPECT_EQ(hr, expected) << "step " << i;
    }
    EXPECT_EQ(object.doc->GetStorageState(), c.finalState);
    held->Release();
    other->Release();
  }
}

TEST(OleUtlPersistTest, NullStoragesAreInvalidArguments) {
  NoteObject object;
  EXPECT_EQ(object.persist->InitNew(nullptr), E_INVALIDARG);
  EXPECT_EQ(object.persist->Load(nullptr), E_INVALIDARG);
  // The argument is checked before the state: a real storage at this point would give
  // E_UNEXPECTED, as the first of the state cases shows.
  EXPECT_EQ(object.persist->Save(nullptr, TRUE), E_INVALIDARG);
  EXPECT_EQ(object.persist->GetClassID(nullptr), E_POINTER);
  EXPECT_EQ(object.doc->GetStorageState(), COleUtlDoc::kStorageNone);
}

TEST(OleUtlPersistTest, HandsOffLetsTheStorageGoAndANewOneIsHeldFromCompletion) {
  IStorage* first = NewMemoryStorage();
  IStorage* second = NewMemoryStorage();
  {
    NoteObject object;
    ASSERT_EQ(object.persist->InitNew(first), S_OK);
    // One reference is the test's and one the document's. After hands off only the test's is left.
    EXPECT_EQ(RefsOf(first), 2u);
    EXPECT_EQ(object.persist->HandsOffStorage(), S_OK);
    EXPECT_EQ(RefsOf(first), 1u);
    EXPECT_EQ(object.doc->GetRootStorage(), nullptr);
    // After hands off, the completion is what gives the document its storage, so it must take a
    // reference to second here.
    EXPECT_EQ(object.persist->SaveCompleted(second), S_OK);
    EXPECT_EQ(object.doc->GetRootStorage(), second);
    EXPECT_EQ(RefsOf(second), 2u);

    object.doc->note = "moved";
    // TRUE is right here because second became the document's own storage at the completion.
    ASSERT_EQ(object.persist->Save(second, TRUE), S_OK);
    EXPECT_EQ(object.doc->storageSeenBySave, second);
  }
  // The object was destroyed without completing its last save and still has to let the storage go.
  EXPECT_EQ(RefsOf(second), 1u);
  NoteObject reader;
  ASSERT_EQ(reader.persist->Load(second), S_OK);
  EXPECT_EQ(reader.doc->note, "moved");
  IStream* stream = nullptr;
  // No save ever reached the first storage, so the stream is missing there; InitNew alone writes
  // no note.
  EXPECT_EQ(first->OpenStream(kNoteStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream),
            STG_E_FILENOTFOUND);
  first->Release();
  second->Release();
}

TEST(OleUtlPersistTest, SavingIntoAnotherStorageWritesThereAndKeepsTheHeldOne) {
  IStorage* held = NewMemoryStorage();
  IStorage* copy = NewMemoryStorage();
  NoteObject object;
  ASSERT_EQ(object.persist->InitNew(held), S_OK);
  ASSERT_EQ(object.persist->Save(copy, FALSE), S_OK);
  // Inside the hook the copy was the root storage, and once Save has returned the held one is the
  // root again.
  EXPECT_EQ(object.doc->storageSeenBySave, copy);
  EXPECT_EQ(object.doc->GetRootStorage(), held);
  CLSID stored{};
  EXPECT_EQ(ReadClassStg(copy, &stored), S_OK);
  EXPECT_EQ(stored, kNoteDocClsid);
  // Reading the class of a storage that has none succeeds and yields the null identifier, so the
  // value has to be checked as well as the result.
  EXPECT_EQ(ReadClassStg(held, &stored), S_OK);
  EXPECT_EQ(stored, CLSID{});  // nothing was written into the held storage
  // A null completion after saving a copy means the document stays with the storage it had.
  EXPECT_EQ(object.persist->SaveCompleted(nullptr), S_OK);
  EXPECT_EQ(object.doc->GetRootStorage(), held);
  held->Release();
  copy->Release();
}

// Whether a save and its completion leave the object unmodified.
TEST(OleUtlPersistTest, IsDirtyFollowsTheModifiedStateAndSavesThatTakeEffect) {
  // What follows the save: kKeep completes with null, kSwitch completes with the other storage,
  // and kHandsOffSwitch first calls HandsOffStorage and then completes with the other storage.
  enum Completion { kKeep, kSwitch, kHandsOffSwitch };
  struct DirtyCase {
    const char* name;
    bool save;
    bool sameAsLoad;
    Completion completion;
    // The answer of IsDirty after the completion: S_OK means modified and S_FALSE unmodified.
    HRESULT dirtyAfter;
  };
  // The object is clean only if the storage it ends up with followed a save of its data. A copy
  // leaves it modified because the held storage lacks the change, while the same save completed
  // with the other storage clears it. Hands off without a save clears nothing, because the change
  // was never written.
  const DirtyCase cases[] = {
      {"save into the held storage", true, true, kKeep, S_FALSE},
      {"copy into another storage", true, false, kKeep, S_OK},
      {"save as another storage", true, false, kSwitch, S_FALSE},
      {"save, hands off, then a new storage", true, true, kHandsOffSwitch, S_FALSE},
      {"hands off without a save", false, true, kHandsOffSwitch, S_OK},
  };
  for (const DirtyCase& c : cases) {
    SCOPED_TRACE(c.name);
    IStorage* held = NewMemoryStorage();
    IStorage* other = NewMemoryStorage();
    NoteObject object;
    ASSERT_EQ(object.persist->InitNew(held), S_OK);
    EXPECT_EQ(object.persist->IsDirty(), S_FALSE);
    object.doc->SetModifiedFlag();
    EXPECT_EQ(object.persist->IsDirty(), S_OK);
    if (c.save) {
      ASSERT_EQ(object.persist->Save(c.sameAsLoad ? held : other, c.sameAsLoad), S_OK);
      EXPECT_EQ(object.persist->IsDirty(), S_OK);  // not before the completion
    }
    if (c.completion == kHandsOffSwitch) {
      ASSERT_EQ(object.persist->HandsOffStorage(), S_OK);
    }
    // Null keeps the held storage; the other two completions hand over the new one.
    ASSERT_EQ(object.persist->SaveCompleted(c.completion == kKeep ? nullptr : other), S_OK);
    EXPECT_EQ(object.persist->IsDirty(), c.dirtyAfter);
    held->Release();
    other->Release();
  }
}

TEST(OleUtlPersistTest, AFailedHookLeavesTheStateAsItWas) {
  IStorage* empty = NewMemoryStorage();  // no "Note": the document cannot load it
  NoteObject object;
  // The base part of the load succeeds and the missing stream then makes the derived hook fail, so
  // Load has to take back what was already done, including the reference to the storage.
  EXPECT_EQ(object.persist->Load(empty), STG_E_FILENOTFOUND);
  EXPECT_EQ(object.doc->GetStorageState(), COleUtlDoc::kStorageNone);
  EXPECT_EQ(object.doc->GetRootStorage(), nullptr);
  EXPECT_EQ(RefsOf(empty), 1u);

  // Accepted only because the failed load left the state at none; otherwise the answer would be
  // CO_E_ALREADYINITIALIZED.
  ASSERT_EQ(object.persist->InitNew(empty), S_OK);
  object.doc->saveResult = E_FAIL;
  EXPECT_EQ(object.persist->Save(empty, TRUE), E_FAIL);
  object.doc->saveResult = S_OK;
  object.doc->throwOnSave = true;
  // The exception thrown in the hook must not cross the interface; Save returns the code it
  // carries.
  EXPECT_EQ(object.persist->Save(empty, TRUE), STG_E_MEDIUMFULL);
  EXPECT_EQ(object.doc->GetStorageState(), COleUtlDoc::kStorageNormal);
  object.doc->throwOnSave = false;
  // The same save works once the hook does, because neither failure moved the state to
  // no-scribble, where a save is refused.
  EXPECT_EQ(object.persist->Save(empty, TRUE), S_OK);
  EXPECT_EQ(object.doc->GetStorageState(), COleUtlDoc::kStorageNoScribble);
  empty->Release();
}

}  // namespace
