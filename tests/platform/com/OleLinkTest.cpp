// The system's link object against the stand-in server: a link to a file
// shows the file's object as it was when bound and follows it only when
// updated, keeps its update option and source moniker, passes the
// source's notifications on, and refuses a source that names no file.
// The parts of a composite moniker, which a link's source is made of.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ProcessStateGuard.h"
#include "StorageTestSupport.h"
#include "TestSupport.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "com/OleItemContainer.h"
#include "com/OleLink.h"
#include "com/RunningObjectTable.h"
#include "outside/EmbedServer.h"

using namespace storagetest;

namespace {

// The name is allocated for the caller, so it is copied and then freed with CoTaskMemFree. A null
// name gives an empty text.
std::u16string PartName(IMoniker* moniker) {
  LPOLESTR name = nullptr;
  EXPECT_EQ(moniker->GetDisplayName(nullptr, nullptr, &name), S_OK);
  std::u16string text = name ? name : u"";
  CoTaskMemFree(name);
  return text;
}

// Counts the notifications a link passes on.
class CountingSink final : public IAdviseSink {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IAdviseSink) {
      *object = static_cast<IAdviseSink*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed counts, because the sink lives on a test's stack and no reference may delete it. Whoever
  // connects it must disconnect it before it goes out of scope.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  void OnDataChange(FORMATETC*, STGMEDIUM*) override {}
  void OnViewChange(DWORD, LONG) override { ++viewChanges; }
  void OnRename(IMoniker*) override {}
  void OnSave() override { ++saves; }
  void OnClose() override {}

  int viewChanges = 0;
  int saves = 0;
};

class OleLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // COM has to be up before a class can be registered. Each undo step is added only after its
    // step succeeded, since a failed ASSERT leaves SetUp at once.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    state_.AtEnd(CoUninitialize);
    ASSERT_EQ(S_OK, RegisterStandInEmbedServer(&cookie_));
    state_.AtEnd([this] { CoRevokeClassObject(cookie_); });
    linuxPath_ = testsupport::TempRoot() + "/linked-source.bin";
    path_ = WindowsPath(linuxPath_);
  }
  void TearDown() override { state_.Release(); }

  // The source file: a stand-in object whose native data is the text.
  void WriteSource(const char* native) {
    Ref<IStorage> root;
    // STGM_CREATE replaces an earlier file, so a test can call this again to change the source.
    // The storage is opened for exclusive use and is let go on return, which is what allows a link
    // to open the file afterwards.
    ASSERT_EQ(S_OK,
              StgCreateDocfile(path_.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                               0, root.Out()));
    Ref<IPersistStorage> object;
    ASSERT_EQ(S_OK, OleCreate(CLSID_StandInEmbed, IID_IPersistStorage, OLERENDER_DRAW, nullptr,
                              nullptr, root.get(), reinterpret_cast<void**>(object.Out())));
    Ref<IStandInEmbed> server;
    ASSERT_EQ(S_OK,
              object->QueryInterface(IID_IStandInEmbed, reinterpret_cast<void**>(server.Out())));
    server->SetNative(reinterpret_cast<const uint8_t*>(native), std::strlen(native));
    // TRUE says that root is the storage the object was created in.
    ASSERT_EQ(S_OK, OleSave(object.get(), root.get(), TRUE));
    ASSERT_EQ(S_OK, root->Commit(0));
  }

  // The native data the link's object shows.
  static std::string NativeOf(IUnknown* link) {
    // A link passes this request on to the object it is bound to, so the interface is there only
    // while the link is bound. "(none)" therefore means an unbound link, not empty data.
    Ref<IStandInEmbed> server;
    if (FAILED(link->QueryInterface(IID_IStandInEmbed, reinterpret_cast<void**>(server.Out())))) {
      return "(none)";
    }
    char bytes[32] = {};
    ULONG size = 0;
    server->GetNative(reinterpret_cast<uint8_t*>(bytes), sizeof bytes, &size);
    // The reported size is capped at the 32 bytes of the buffer, so that a larger one cannot make
    // the copy read past it.
    return std::string(bytes, std::min<ULONG>(size, sizeof bytes));
  }

  DWORD cookie_ = 0;
  testsupport::ProcessStateGuard state_;
  std::string linuxPath_;
  std::u16string path_;
};

TEST_F(OleLinkTest, ALinkShowsItsSourceAsBoundAndFollowsItOnlyWhenUpdated) {
  WriteSource("first");
  Ref<IOleLink> link;
  ASSERT_EQ(S_OK, OleCreateLinkToFile(path_.c_str(), IID_IOleLink, OLERENDER_DRAW, nullptr, nullptr,
                                      nullptr, reinterpret_cast<void**>(link.Out())));
  EXPECT_EQ(NativeOf(link.get()), "first");

  WriteSource("second");
  // Rewriting the file does not reach the link: it shows the object it loaded when it was bound.
  EXPECT_EQ(NativeOf(link.get()), "first");
  Ref<IOleObject> object;
  ASSERT_EQ(S_OK, link->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(object.Out())));
  CountingSink sink;
  DWORD connection = 0;
  ASSERT_EQ(S_OK, object->Advise(&sink, &connection));
  // Updating binds to the file anew, which replaces the shown object and tells the sinks of one
  // view change.
  ASSERT_EQ(S_OK, object->Update());
  EXPECT_EQ(NativeOf(link.get()), "second");
  EXPECT_EQ(sink.viewChanges, 1);

  // The source's own notifications reach the link's sinks after rebinding.
  Ref<IStandInEmbed> server;
  // Asked for only after the update, so that this is the newly bound object and not the one that
  // showed "first".
  ASSERT_EQ(S_OK, link->QueryInterface(IID_IStandInEmbed, reinterpret_cast<void**>(server.Out())));
  server->SaveFromServer();
  EXPECT_EQ(sink.saves, 1);
  // The sink is declared after the link and so destroyed before it. Without this the link would be
  // left with a connection to a sink that is gone.
  EXPECT_EQ(S_OK, object->Unadvise(connection));
}

TEST_F(OleLinkTest, TheUpdateOptionIsKeptAndOnlyTheTwoKnownOptionsAreTaken) {
  WriteSource("x");
  Ref<IOleLink> link;
  ASSERT_EQ(S_OK, OleCreateLinkToFile(path_.c_str(), IID_IOleLink, OLERENDER_DRAW, nullptr, nullptr,
                                      nullptr, reinterpret_cast<void**>(link.Out())));
  DWORD option = 0;
  ASSERT_EQ(S_OK, link->GetUpdateOptions(&option));
  EXPECT_EQ(option, OLEUPDATE_ALWAYS);
  EXPECT_EQ(S_OK, link->SetUpdateOptions(OLEUPDATE_ONCALL));
  // The two options are 1 and 3. The 2 between them is refused, and the option set before it
  // stays, as the 3 read back below shows.
  EXPECT_EQ(E_INVALIDARG, link->SetUpdateOptions(2));
  ASSERT_EQ(S_OK, link->GetUpdateOptions(&option));
  EXPECT_EQ(option, 3u);
}

TEST_F(OleLinkTest, TheSourceMonikerOfALinkToAPartNamesTheFileAndTheItem) {
  WriteSource("x");
  Ref<IMoniker> file, item, source;
  ASSERT_EQ(S_OK, CreateFileMoniker(path_.c_str(), file.Out()));
  ASSERT_EQ(S_OK, CreateItemMoniker(u"!", u"P001", item.Out()));
  ASSERT_EQ(S_OK, CreateGenericComposite(file.get(), item.get(), source.Out()));
  Ref<IOleLink> link;
  ASSERT_EQ(S_OK, OleCreateLink(source.get(), IID_IOleLink, OLERENDER_DRAW, nullptr, nullptr,
                                nullptr, reinterpret_cast<void**>(link.Out())));
  // The source names an item within the file, yet the link is created and shows the data of the
  // file's object.
  EXPECT_EQ(NativeOf(link.get()), "x");
  Ref<IMoniker> answered;
  ASSERT_EQ(S_OK, link->GetSourceMoniker(answered.Out()));
  // Compared by IsEqual and not by pointer, as the link may answer with a moniker object other
  // than the one it was given.
  EXPECT_EQ(S_OK, answered->IsEqual(source.get()));
  LPOLESTR name = nullptr;
  ASSERT_EQ(S_OK, link->GetSourceDisplayName(&name));
  // The item's delimiter joins the two parts: the path, then "!P001".
  EXPECT_EQ(std::u16string(name), path_ + u"!P001");
  CoTaskMemFree(name);
}

TEST_F(OleLinkTest, ASourceThatNamesNoFileOrAMissingFileLeavesNoLink) {
  Ref<IMoniker> item;
  ASSERT_EQ(S_OK, CreateItemMoniker(u"!", u"P001", item.Out()));
  Ref<IOleLink> link;
  // An item on its own has no file part to the left of it, so there is nothing the link could
  // load.
  EXPECT_TRUE(FAILED(OleCreateLink(item.get(), IID_IOleLink, OLERENDER_DRAW, nullptr, nullptr,
                                   nullptr, reinterpret_cast<void**>(link.Out()))));
  EXPECT_EQ(link.get(), nullptr);
  const std::u16string missing = path_ + u".missing";
  // Here the moniker is well formed and only the file is absent, which has an error code of its
  // own.
  EXPECT_EQ(MK_E_CANTOPENFILE,
            OleCreateLinkToFile(missing.c_str(), IID_IOleLink, OLERENDER_DRAW, nullptr, nullptr,
                                nullptr, reinterpret_cast<void**>(link.Out())));
  EXPECT_EQ(link.get(), nullptr);
}

TEST_F(OleLinkTest, AFailedUpdateKeepsWhatTheLinkShowedAndANewSourceUnbindsIt) {
  WriteSource("kept");
  Ref<IOleLink> link;
  ASSERT_EQ(S_OK, OleCreateLinkToFile(path_.c_str(), IID_IOleLink, OLERENDER_DRAW, nullptr, nullptr,
                                      nullptr, reinterpret_cast<void**>(link.Out())));
  // The link has its object loaded already, so the file can go without changing what is shown.
  ASSERT_EQ(0, std::remove(linuxPath_.c_str()));
  EXPECT_EQ(MK_E_CANTOPENFILE, link->Update(nullptr));
  // The old object may be given up only once a new one is bound; a link that let go first would
  // show "(none)" here.
  EXPECT_EQ(NativeOf(link.get()), "kept");

  Ref<IMoniker> other;
  ASSERT_EQ(S_OK, CreateFileMoniker(path_.c_str(), other.Out()));
  // The new source names the very same path, and the link still drops its binding: setting a
  // source unbinds without comparing it and does not bind to the new one.
  ASSERT_EQ(S_OK, link->SetSourceMoniker(other.get(), CLSID{}));
  Ref<IUnknown> bound;
  EXPECT_EQ(E_FAIL, link->GetBoundSource(bound.Out()));
  EXPECT_EQ(NativeOf(link.get()), "(none)");
  // Closing an unbound link does not read its source.
  Ref<IOleObject> object;
  ASSERT_EQ(S_OK, link->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(object.Out())));
  EXPECT_EQ(S_OK, object->Close(OLECLOSE_SAVEIFDIRTY));
  // Closing did not bind the link either. It could not have, as the file was removed above.
  EXPECT_EQ(E_FAIL, link->GetBoundSource(bound.Out()));
}

TEST_F(OleLinkTest, ALinkSavedIntoAStorageLoadsBackAsTheLinkItWasShowingWhatItShowed) {
  WriteSource("saved");
  Ref<IPersistStorage> link;
  // Asked for as IPersistStorage because that is what OleSave takes; the link's own interface is
  // queried from it next.
  ASSERT_EQ(S_OK, OleCreateLinkToFile(path_.c_str(), IID_IPersistStorage, OLERENDER_DRAW, nullptr,
                                      nullptr, nullptr, reinterpret_cast<void**>(link.Out())));
  Ref<IOleLink> options;
  ASSERT_EQ(S_OK, link->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(options.Out())));
  // A new link starts with OLEUPDATE_ALWAYS, so only a value different from that can prove that
  // the option was saved and loaded.
  ASSERT_EQ(S_OK, options->SetUpdateOptions(OLEUPDATE_ONCALL));
  Ref<ILockBytes> bytes;
  // The storage lives in memory. TRUE ties the memory block to the ILockBytes, which frees it on
  // its last release.
  ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Out()));
  Ref<IStorage> storage;
  ASSERT_EQ(S_OK, StgCreateDocfileOnILockBytes(bytes.get(),
                                               STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                               0, storage.Out()));
  // FALSE because this is not a storage the link was loaded from.
  ASSERT_EQ(S_OK, OleSave(link.get(), storage.get(), FALSE));

  Bytes head;
  ASSERT_EQ(S_OK, ReadStream(storage.get(), u"\1Ole", &head));
  ASSERT_GE(head.size(), 20u);
  // Read as five little-endian 32-bit values: 0x02000001, 1, 3, 0 and 0. The 3 is the
  // OLEUPDATE_ONCALL set above.
  const Bytes expected = {0x01, 0, 0, 0x02, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(head.begin(), head.begin() + 20), expected);

  // The file now differs from what was saved. Showing "saved" after loading proves that the data
  // came from the storage, and the later update proves that the stored path still leads to the
  // file.
  WriteSource("later");
  Ref<IOleLink> loaded;
  ASSERT_EQ(S_OK,
            OleLoad(storage.get(), IID_IOleLink, nullptr, reinterpret_cast<void**>(loaded.Out())));
  EXPECT_EQ(NativeOf(loaded.get()), "saved");
  DWORD option = 0;
  ASSERT_EQ(S_OK, loaded->GetUpdateOptions(&option));
  EXPECT_EQ(option, OLEUPDATE_ONCALL);
  LPOLESTR name = nullptr;
  ASSERT_EQ(S_OK, loaded->GetSourceDisplayName(&name));
  EXPECT_EQ(std::u16string(name), path_);
  CoTaskMemFree(name);
  ASSERT_EQ(S_OK, loaded->Update(nullptr));
  EXPECT_EQ(NativeOf(loaded.get()), "later");
}

TEST(MonikerPartsTest, ACompositeEnumeratesItsPartsInEitherOrderAndSimpleOnesHaveNone) {
  Ref<IMoniker> file, item, composite;
  ASSERT_EQ(S_OK, CreateFileMoniker(u"C:\\a.bin", file.Out()));
  ASSERT_EQ(S_OK, CreateItemMoniker(u"!", u"P1", item.Out()));
  ASSERT_EQ(S_OK, CreateGenericComposite(file.get(), item.get(), composite.Out()));
  const struct {
    IMoniker* moniker;
    DWORD kind;
  } kinds[] = {{file.get(), MKSYS_FILEMONIKER},
               {item.get(), MKSYS_ITEMMONIKER},
               {composite.get(), MKSYS_GENERICCOMPOSITE}};
  for (const auto& c : kinds) {
    DWORD kind = MKSYS_NONE;
    EXPECT_EQ(S_OK, c.moniker->IsSystemMoniker(&kind));
    EXPECT_EQ(kind, c.kind);
  }
  Ref<IEnumMoniker> none;
  ASSERT_EQ(S_OK, file->Enum(TRUE, none.Out()));
  // Having no parts is a success with a null enumerator, so a caller must test the pointer and not
  // just the result.
  EXPECT_EQ(none.get(), nullptr);

  for (const BOOL forward : {TRUE, FALSE}) {
    SCOPED_TRACE(forward);
    Ref<IEnumMoniker> parts;
    ASSERT_EQ(S_OK, composite->Enum(forward, parts.Out()));
    // Room for one more than there are parts: S_FALSE together with a count of 2 shows that the
    // enumeration ended.
    IMoniker* got[3] = {};
    ULONG fetched = 0;
    EXPECT_EQ(S_FALSE, parts->Next(3, got, &fetched));
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(PartName(got[0]), forward ? u"C:\\a.bin" : u"!P1");
    EXPECT_EQ(PartName(got[1]), forward ? u"!P1" : u"C:\\a.bin");
    // Next hands out references that the caller has to give back.
    for (ULONG i = 0; i < fetched; ++i) got[i]->Release();
    // Back to the start and past one part leaves the second as the next. The clone takes over that
    // position, so it yields the last part and then has nothing left to skip.
    EXPECT_EQ(S_OK, parts->Reset());
    EXPECT_EQ(S_OK, parts->Skip(1));
    Ref<IEnumMoniker> copy;
    ASSERT_EQ(S_OK, parts->Clone(copy.Out()));
    Ref<IMoniker> last;
    ASSERT_EQ(S_OK, copy->Next(1, last.Out(), nullptr));
    EXPECT_EQ(PartName(last.get()), forward ? u"!P1" : u"C:\\a.bin");
    EXPECT_EQ(S_FALSE, copy->Skip(1));
  }
}

}  // namespace

namespace {

// An object running under a moniker that names parts of itself: it knows
// the one item "part".
class RunningWhole final : public IOleItemContainer {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IOleItemContainer) {
      *object = static_cast<IOleItemContainer*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // A true count, unlike the sink's, so that a test can see who holds the object. Reaching zero
  // deletes nothing, because the object lives on the test's stack.
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  // Every request is noted before it is judged, so refused items appear in asked too. The output
  // is cleared first and stays null for an unknown item.
  HRESULT GetObject(LPOLESTR item, DWORD speed, IBindCtx*, REFIID iid, void** object) override {
    asked.push_back(item);
    EXPECT_EQ(speed, BINDSPEED_INDEFINITE);
    *object = nullptr;
    if (std::u16string(item) != u"part") return MK_E_NOOBJECT;
    return part.QueryInterface(iid, object);
  }

  // The part: an object of its own.
  class Part final : public IUnknown {
   public:
    // No reference is counted, as the part lives inside the whole and goes with it. It answers to
    // IUnknown alone.
    HRESULT QueryInterface(REFIID iid, void** object) override {
      *object = iid == IID_IUnknown ? this : nullptr;
      return *object ? S_OK : E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
  } part;
  ULONG refs = 0;
  std::vector<std::u16string> asked;
};

TEST_F(OleLinkTest, ALinkToAPartOfARunningObjectBindsThePartItsItemContainerGives) {
  // The file does not exist: only the running object can answer.
  const std::u16string path = path_ + u".running";
  Ref<IMoniker> file;
  ASSERT_EQ(S_OK, CreateFileMoniker(path.c_str(), file.Out()));
  IRunningObjectTable* table = nullptr;
  ASSERT_EQ(S_OK, GetRunningObjectTable(0, &table));
  // Declared before the links, so that they are destroyed first and do not release a part that no
  // longer exists.
  RunningWhole whole;
  DWORD registration = 0;
  ASSERT_EQ(S_OK, table->Register(0, &whole, file.get(), &registration));
  EXPECT_EQ(whole.refs, 1u) << "the table holds the object";
  EXPECT_EQ(S_OK, table->IsRunning(file.get()));

  // Builds a new composite of the file and the named item on each call, so the links share only
  // the file moniker under which the object runs.
  auto linkTo = [&](const char16_t* item, Ref<IOleLink>* link) {
    Ref<IMoniker> part, source;
    EXPECT_EQ(S_OK, CreateItemMoniker(u"!", item, part.Out()));
    EXPECT_EQ(S_OK, CreateGenericComposite(file.get(), part.get(), source.Out()));
    return OleCreateLink(source.get(), IID_IOleLink, OLERENDER_DRAW, nullptr, nullptr, nullptr,
                         reinterpret_cast<void**>(link->Out()));
  };
  Ref<IOleLink> link;
  ASSERT_EQ(S_OK, linkTo(u"part", &link));
  Ref<IUnknown> bound;
  ASSERT_EQ(S_OK, link->GetBoundSource(bound.Out()));
  EXPECT_EQ(bound.get(), static_cast<IUnknown*>(&whole.part));
  // Exactly one request: GetBoundSource answered with the part found when the link was created and
  // did not ask the container again.
  EXPECT_EQ(whole.asked, std::vector<std::u16string>{u"part"}) << "the item without its delimiter";

  Ref<IOleLink> other;
  // The container's own error comes back from the link's creation. It does not turn into a failure
  // to open the file, although the file is missing too.
  EXPECT_EQ(MK_E_NOOBJECT, linkTo(u"elsewhere", &other));
  EXPECT_EQ(other.get(), nullptr);

  ASSERT_EQ(S_OK, table->Revoke(registration));
  // The link is still bound to the part, so a zero here also shows that it kept no reference to
  // the container.
  EXPECT_EQ(whole.refs, 0u);
  // A registration number is good for one revocation.
  EXPECT_EQ(E_INVALIDARG, table->Revoke(registration));
  EXPECT_EQ(S_FALSE, table->IsRunning(file.get()));
  IUnknown* gone = nullptr;
  EXPECT_EQ(MK_E_UNAVAILABLE, table->GetObject(file.get(), &gone));
  EXPECT_EQ(gone, nullptr);
  Ref<IOleLink> unbound;
  // The same call succeeded above. With nothing running, the link falls back to the file.
  EXPECT_EQ(MK_E_CANTOPENFILE, linkTo(u"part", &unbound)) << "no longer running, no file";
}

}  // namespace
