// The class a document's storages carry: its own storage class when fresh,
// the class of a storage of another class it was loaded from (reported and
// saved again), its own class again for a storage marked for conversion,
// and nothing changed when the class cannot be read.
#include "shell/ComponentIds.h"
#include "ContainerFixture.h"
#include "com/ComApi.h"

namespace {

constexpr CLSID kOtherDrawing = com::MakeGuid("6A3D0F10-5B2C-4E71-9C84-0D2E6F7A8B90");
// {06CE2760-93A4-11D1-9079-00805F1D7456}, byte for byte as a CLSID holds it.
constexpr CLSID kOwnStorageClass{
    0x06CE2760, 0x93A4, 0x11D1, {0x90, 0x79, 0x00, 0x80, 0x5F, 0x1D, 0x74, 0x56}};

// A storage that passes every call to the storage it wraps, except that
// its Stat (and so a class read) fails while `failStat` is set.
class StatFailingStorage final : public IStorage {
 public:
  explicit StatFailingStorage(IStorage* inner) : inner_(inner) {}
  bool failStat = false;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IStorage) {
      *object = static_cast<IStorage*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) {
      inner_->Release();
      delete this;
    }
    return left;
  }
  HRESULT CreateStream(LPCOLESTR name, DWORD mode, DWORD r1, DWORD r2, IStream** s) override {
    return inner_->CreateStream(name, mode, r1, r2, s);
  }
  HRESULT OpenStream(LPCOLESTR name, void* r1, DWORD mode, DWORD r2, IStream** s) override {
    return inner_->OpenStream(name, r1, mode, r2, s);
  }
  HRESULT CreateStorage(LPCOLESTR name, DWORD mode, DWORD r1, DWORD r2, IStorage** s) override {
    return inner_->CreateStorage(name, mode, r1, r2, s);
  }
  HRESULT OpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, SNB exclude, DWORD r,
                      IStorage** s) override {
    return inner_->OpenStorage(name, priority, mode, exclude, r, s);
  }
  HRESULT CopyTo(DWORD count, const IID* iids, SNB exclude, IStorage* target) override {
    return inner_->CopyTo(count, iids, exclude, target);
  }
  HRESULT MoveElementTo(LPCOLESTR name, IStorage* target, LPCOLESTR newName, DWORD f) override {
    return inner_->MoveElementTo(name, target, newName, f);
  }
  HRESULT Commit(DWORD flags) override { return inner_->Commit(flags); }
  HRESULT Revert() override { return inner_->Revert(); }
  HRESULT EnumElements(DWORD r1, void* r2, DWORD r3, IEnumSTATSTG** e) override {
    return inner_->EnumElements(r1, r2, r3, e);
  }
  HRESULT DestroyElement(LPCOLESTR name) override { return inner_->DestroyElement(name); }
  HRESULT RenameElement(LPCOLESTR from, LPCOLESTR to) override {
    return inner_->RenameElement(from, to);
  }
  HRESULT SetElementTimes(LPCOLESTR name, const FILETIME* c, const FILETIME* a,
                          const FILETIME* m) override {
    return inner_->SetElementTimes(name, c, a, m);
  }
  HRESULT SetClass(REFCLSID clsid) override { return inner_->SetClass(clsid); }
  HRESULT SetStateBits(DWORD bits, DWORD mask) override { return inner_->SetStateBits(bits, mask); }
  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    return failStat ? STG_E_ACCESSDENIED : inner_->Stat(stat, flags);
  }

 private:
  IStorage* inner_;
  ULONG refs_ = 1;
};

class StorageClassTest : public HostedDocumentTest {
 protected:
  static IStorage* StorageOfClass(const CLSID& clsid) {
    IStorage* made = NewMemoryStorage();
    EXPECT_EQ(WriteClassStg(made, clsid), S_OK);
    EXPECT_EQ(WriteFmtUserTypeStg(made, 0, u"Other drawing"), S_OK);
    return made;
  }
  // The class a document reports through its getter and its storage's
  // class query, which must agree.
  static CLSID Reported(CDravDoc* d) {
    CLSID got{};
    EXPECT_EQ(d->GetClassID(&got), 1);
    IPersistStorage* p = PersistenceOf(d);
    CLSID queried{};
    EXPECT_EQ(p->GetClassID(&queried), S_OK);
    p->Release();
    EXPECT_EQ(queried, got);
    return got;
  }
  // d saved into a new storage.
  static IStorage* SavedStorage(CDravDoc* d) {
    IStorage* target = NewMemoryStorage();
    IPersistStorage* p = PersistenceOf(d);
    EXPECT_EQ(p->Save(target, FALSE), S_OK);
    EXPECT_EQ(p->SaveCompleted(nullptr), S_OK);
    p->Release();
    return target;
  }
  // The class written into a storage when d is saved into it.
  static CLSID Saved(CDravDoc* d) {
    IStorage* target = SavedStorage(d);
    CLSID written{};
    EXPECT_EQ(ReadClassStg(target, &written), S_OK);
    target->Release();
    return written;
  }
  // The shown document with a figure and its embedded item, as a
  // container saves it.
  void PrepareForSaving() {
    AddLine(0, 0, 1000, 1000);
    ASSERT_NE((*doc)->GetEmbeddedItem(), nullptr);
  }
  // A new document of the same container loaded from source.
  std::unique_ptr<ViewTestDocument> LoadedFrom(IStorage* source) {
    auto loaded = std::make_unique<ViewTestDocument>(*container);
    IPersistStorage* p = PersistenceOf(loaded->get());
    EXPECT_EQ(p->Load(source), S_OK);
    p->Release();
    return loaded;
  }
};

TEST_F(StorageClassTest, AFreshDocumentReportsAndWritesItsOwnStorageClass) {
  PrepareForSaving();
  EXPECT_EQ(CLSID_DravStorage, kOwnStorageClass);
  EXPECT_EQ(Reported(doc->get()), kOwnStorageClass);
  EXPECT_EQ(Saved(doc->get()), kOwnStorageClass);
  EXPECT_EQ((*doc)->GetClassID(nullptr), 0);
  // Type information keeps the control's class.
  EXPECT_EQ(static_cast<const CDravDoc&>(*doc->get()).GetClassID(), CLSID_DravDoc);
}

TEST_F(StorageClassTest, StoragesOfEachKindGiveTheirClass) {
  struct Case {
    const char* what;
    CLSID stored;
    bool convert;
    int kind;
    CLSID reported;
  };
  const Case cases[] = {
      {"own class", kOwnStorageClass, false, CDravDoc::kStorageOwnClass, kOwnStorageClass},
      {"another class", kOtherDrawing, false, CDravDoc::kStorageForeign, kOtherDrawing},
      {"marked for conversion", kOtherDrawing, true, CDravDoc::kStorageConverted, kOwnStorageClass},
  };
  PrepareForSaving();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The own class's storage is one the document saved.
    IStorage* source =
        c.stored == kOwnStorageClass ? SavedStorage(doc->get()) : StorageOfClass(c.stored);
    if (c.convert) {
      ASSERT_EQ(SetConvertStg(source, TRUE), S_OK);
    }
    auto loaded = LoadedFrom(source);
    EXPECT_EQ((*loaded)->GetStorageKind(), c.kind);
    EXPECT_EQ(Reported(loaded->get()), c.reported);
    EXPECT_EQ(Saved(loaded->get()), c.reported);
    loaded.reset();
    source->Release();
  }
}

TEST_F(StorageClassTest, AFailedClassReadLeavesTheStateAndTheClass) {
  auto* source = new StatFailingStorage(StorageOfClass(kOtherDrawing));
  auto loaded = LoadedFrom(source);
  ASSERT_EQ((*loaded)->GetStorageKind(), CDravDoc::kStorageForeign);
  source->failStat = true;
  (*loaded)->DetermineStorageKind();
  EXPECT_EQ((*loaded)->GetStorageKind(), CDravDoc::kStorageForeign);
  EXPECT_EQ(Reported(loaded->get()), kOtherDrawing);
  loaded.reset();
  source->Release();

  // A document whose storage never yields its class stays undecided and
  // keeps its own class.
  auto* unreadable = new StatFailingStorage(StorageOfClass(kOtherDrawing));
  unreadable->failStat = true;
  auto fresh = LoadedFrom(unreadable);
  EXPECT_EQ((*fresh)->GetStorageKind(), CDravDoc::kStorageUndecided);
  unreadable->failStat = false;
  EXPECT_EQ(Reported(fresh->get()), kOwnStorageClass);
  fresh.reset();
  unreadable->Release();
}

}  // namespace
