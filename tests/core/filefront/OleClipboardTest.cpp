// The clipboard watcher over data a test puts on the clipboard: formats,
// descriptors read or built, the paste icon, and the viewer chain.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ProcessStateGuard.h"
#include "com/ComApi.h"
#include "com/Moniker.h"
#include "com/OleClipboard.h"
#include "com/OleContainer.h"
#include "com/Storage.h"
#include "ole/ClipboardReaders.h"
#include "ole/OleDataObject.h"
#include "outside/EmbedServer.h"
#include "win/Clipboard.h"
#include "win/GlobalMemory.h"
#include "win/Registry.h"
#include "win/Window.h"
#include "zidu/Exceptions.h"
#include "zidu/OleDataSource.h"

namespace {

// Registering a name again gives the same number, so tests can ask for a format by name wherever
// they need it, both to offer it and to compare it.
CLIPFORMAT Format(const char* name) {
  return static_cast<CLIPFORMAT>(RegisterClipboardFormatA(name));
}

// Makes a movable block, the kind the clipboard requires. Ownership goes with the handle: whoever
// takes it, a data source, a storage medium or the clipboard, is then responsible for it.
HGLOBAL Block(const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  return block;
}
HGLOBAL Block(const std::string& bytes) { return Block(bytes.data(), bytes.size()); }
HGLOBAL Block(const std::vector<uint8_t>& bytes) { return Block(bytes.data(), bytes.size()); }

// Copies the contents out and leaves the block with its owner. The length is GlobalSize, the size
// of the allocation.
std::vector<uint8_t> BytesOf(HGLOBAL block) {
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  std::vector<uint8_t> out(bytes, bytes + GlobalSize(block));
  GlobalUnlock(block);
  return out;
}

// Copies four bytes, so the offset needs no alignment. Nothing checks the range: at + 4 must not
// pass the end of bytes.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// A metafile of comment records.
std::vector<uint8_t> CommentMetafile(const std::vector<std::string>& comments,
                                     int damagedCount = -1) {
  // The records are built first because the header, written afterwards, has to state the total
  // size.
  std::vector<uint8_t> body;
  // Writes the low bytes of value, lowest first, as the metafile format stores its numbers: 0x300
  // in two bytes becomes 00 03.
  auto put = [](std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  for (size_t n = 0; n < comments.size(); ++n) {
    const std::string& text = comments[n];
    // Records are counted in 16-bit words, so an odd text is padded by one byte. "B" takes 2
    // bytes, and "ab" stays at 2.
    const size_t padded = (text.size() + 1) & ~size_t{1};
    // The size in words covers the size field and function number (3), the escape number and byte
    // count (2), and the padded text. For "B" that is 3 + 2 + 1 = 6 words, or 12 bytes.
    put(body, static_cast<uint32_t>(3 + 2 + padded / 2), 4);
    put(body, META_ESCAPE, 2);
    put(body, MFCOMMENT, 2);
    // The count is that of the text without padding. With damagedCount set, the last record states
    // that number instead, while its size field and data stay right, so the count alone points
    // past the record.
    put(body,
        damagedCount >= 0 && n + 1 == comments.size() ? static_cast<uint32_t>(damagedCount)
                                                      : static_cast<uint32_t>(text.size()),
        2);
    body.insert(body.end(), text.begin(), text.end());
    if (padded > text.size()) body.push_back(0);
  }
  // The closing record is 3 words long and carries no data. A reader walking the records stops at
  // it.
  put(body, 3, 4);
  put(body, META_EOF, 2);
  std::vector<uint8_t> out;
  // From here the 18-byte header is written: type, its own length of 9 words, version, total size,
  // and three fields left at zero.
  put(out, 1, 2);
  put(out, 9, 2);
  put(out, 0x300, 2);
  // The total is in words and includes the header. With no comments the body is just the 6-byte
  // closing record, so it is (18 + 6) / 2 = 12.
  put(out, static_cast<uint32_t>((18 + body.size()) / 2), 4);
  put(out, 0, 2);
  put(out, 0, 4);
  put(out, 0, 2);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// A descriptor block as a server would put it on the clipboard.
std::vector<uint8_t> Descriptor(const CLSID& clsid, DWORD aspect, const std::u16string& userType) {
  std::vector<uint8_t> bytes = core::BuildObjectDescriptor(clsid, userType, nullptr);
  // The draw aspect lies at byte 20, after the 4-byte size and the 16-byte class id. It is
  // overwritten because BuildObjectDescriptor takes no aspect; the null source leaves the source
  // name absent.
  std::memcpy(bytes.data() + 20, &aspect, 4);
  return bytes;
}

// The registry tests spell these two ids out as text, so a change here has to be made in their
// RegistryKey calls too.
constexpr CLSID kGraphClass = com::MakeGuid("B6000001-0000-0000-0000-000000000001");
constexpr CLSID kIconClass = com::MakeGuid("B6000001-0000-0000-0000-000000000002");

// Every test starts with an empty clipboard, no watcher and no viewer, and
// leaves them so.
class OleClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    // The watcher is destroyed first, so it no longer hears the changes that follow.
    // OleSetClipboard then lets go of a data source, the clipboard is emptied of plain data, and a
    // viewer still registered is taken out of the chain.
    guard_.Reset([] {
      core::DestroyOleClipboard();
      OleSetClipboard(nullptr);
      if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
      }
      if (HWND viewer = GetClipboardViewer()) ChangeClipboardChain(viewer, nullptr);
    });
  }
  // Creates the key if needed, sets its default value and has it removed after the test.
  void RegistryKey(const std::u16string& path, const char16_t* value) {
    ASSERT_EQ(RegSetValueW(HKEY_CLASSES_ROOT, path.c_str(), REG_SZ, value, 0), ERROR_SUCCESS);
    const std::u16string top = path.substr(0, path.find(u'\\'));
    // Picks the tree to delete. Under CLSID the search starts at 6, just past "CLSID\", and so
    // ends after the class id: "CLSID\{id}\DefaultIcon" gives "CLSID\{id}". Deleting the top key
    // there would remove the whole CLSID tree. For other paths the top key is the test's own.
    const std::u16string owned = top == u"CLSID" ? path.substr(0, path.find(u'\\', 6)) : top;
    guard_.AtEnd([owned] { RegDeleteTreeW(HKEY_CLASSES_ROOT, owned.c_str()); });
  }
  // Puts a data source on the clipboard; the watcher hears of it.
  void Put(COleDataSource* source) { ASSERT_EQ(source->SetClipboard(), S_OK); }

  testsupport::ProcessStateGuard guard_;
};

// An object format needs "Object Descriptor" beside it to be embeddable, and "Link Source" needs
// "Link Source Descriptor" to be linkable. The third case offers the descriptor first, so the
// order of the formats must not matter.
TEST_F(OleClipboard, EmbeddableAndLinkableByTheFormatsOffered) {
  core::CBxOleClipboard* clipboard = core::GetOleClipboard();
  struct Case {
    const char* what;
    std::vector<const char*> formats;
    BOOL embeddable;
    BOOL linkable;
  };
  const Case cases[] = {
      {"embed source with descriptor", {"Embed Source", "Object Descriptor"}, TRUE, FALSE},
      {"embedded object alone", {"Embedded Object"}, FALSE, FALSE},
      {"embedded object with descriptor", {"Object Descriptor", "Embedded Object"}, TRUE, FALSE},
      {"link source with descriptor", {"Link Source", "Link Source Descriptor"}, FALSE, TRUE},
      {"link source alone", {"Link Source"}, FALSE, FALSE},
  };
  for (const Case& c : cases) {
    auto* source = new COleDataSource;
    // The content is a single byte that is no valid descriptor, so the answers can rest on the
    // presence of the formats alone.
    for (const char* name : c.formats) source->CacheGlobalData(Format(name), Block("x", 1));
    Put(source);
    EXPECT_EQ(clipboard->IsEmbeddable(), c.embeddable) << c.what;
    EXPECT_EQ(clipboard->IsLinkable(), c.linkable) << c.what;
  }
}

// With nothing on the clipboard the answer is 0 and there is no picture. A snapshot format wins
// over CF_METAFILEPICT even though it was put there second, and CF_DIB is answered when it stands
// alone.
TEST_F(OleClipboard, ThePictureFormatPrefersTheSnapshotFormats) {
  core::CBxOleClipboard* clipboard = core::GetOleClipboard();
  EXPECT_EQ(clipboard->GetPictureFormat(), 0);
  EXPECT_FALSE(clipboard->HasPicture());
  const std::vector<uint8_t> metafile = CommentMetafile({});
  METAFILEPICT picture{8, 100, 100,
                       SetMetaFileBitsEx(static_cast<UINT>(metafile.size()), metafile.data())};
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // After SetClipboardData the system owns the block, so the test does not free it.
  SetClipboardData(CF_METAFILEPICT, Block(&picture, sizeof picture));
  SetClipboardData(Format("RIDureVode32"), Block("snap", 4));
  CloseClipboard();
  EXPECT_EQ(clipboard->GetPictureFormat(), Format("RIDureVode32"));
  EXPECT_TRUE(clipboard->HasPicture());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_DIB, Block("dib", 3));
  CloseClipboard();
  EXPECT_EQ(clipboard->GetPictureFormat(), CF_DIB);
}

// Proves that the answer comes from the watcher's cache. A second thread holds the clipboard open
// and already emptied, so asking the clipboard itself could not find the format.
TEST_F(OleClipboard, AfterARefreshAvailabilityIsAnsweredWithoutOpeningTheClipboard) {
  core::CBxOleClipboard* clipboard = core::GetOleClipboard();
  const CLIPFORMAT own = Format("BwTestPasteFormat");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(own, Block("x", 1));
  CloseClipboard();  // the watcher refreshes
  // Another thread empties the clipboard and keeps it open: the watcher
  // hears of that only when it is closed, so until then the format is still
  // in the cache, and only the cache can say so.
  std::atomic<int> step{0};
  std::thread holder([&] {
    OpenClipboard(nullptr);
    EmptyClipboard();
    // Tells the main thread that the clipboard is now empty and held. The holder then spins until
    // step 2, and its CloseClipboard is what lets the watcher hear of the change.
    step = 1;
    while (step != 2) std::this_thread::yield();
    CloseClipboard();
  });
  while (step != 1) std::this_thread::yield();
  // Both questions must be asked before step becomes 2. They are kept in locals and checked after
  // the join, when the holder is done.
  const BOOL cached = clipboard->IsDataAvailable(own, nullptr);
  const BOOL absent = clipboard->IsDataAvailable(Format("BwTestOtherFormat"), nullptr);
  step = 2;
  holder.join();
  EXPECT_TRUE(cached);
  EXPECT_FALSE(absent);
  // The change, once heard, drops the cache.
  EXPECT_FALSE(clipboard->IsDataAvailable(own, nullptr));
}

// For this server the descriptor is built anew even though the source offers one. The user type
// comes from the class key in the registry, and the source of copy is the document and item of
// "OwnerLink" joined together.
TEST_F(OleClipboard, TheChartServersObjectGetsADescriptorBuiltFromItsOwnerLink) {
  RegistryKey(u"Plotwen.Graph.1\\CLSID", u"{B6000001-0000-0000-0000-000000000001}");
  RegistryKey(u"CLSID\\{B6000001-0000-0000-0000-000000000001}", u"Plotwen グラフ");
  core::CBxOleClipboard* clipboard = core::GetOleClipboard();
  auto* source = new COleDataSource;
  source->CacheGlobalData(Format("OwnerLink"),
                          Block(std::string("Plotwen.Graph.1\0C:\\g.plw\0Chart1\0", 33)));
  // A decoy with another class, aspect and name. If it were used, the class id, the user type and
  // the icon aspect checked below would all be wrong.
  source->CacheGlobalData(Format("Object Descriptor"),
                          Block(Descriptor(kIconClass, DVASPECT_ICON, u"Not this one")));
  Put(source);
  HGLOBAL block = clipboard->GetObjectDescriptor();
  ASSERT_NE(block, nullptr);
  const std::vector<uint8_t> bytes = BytesOf(block);
  const std::u16string userType = u"Plotwen グラフ";
  const std::u16string sourceOfCopy = u"C:\\g.plwChart1";
  // The fixed part takes 52 bytes and each name two bytes a character with its NUL: 11 characters
  // give 24, 14 give 30, so the block has 106 bytes and the second name starts at 76.
  const size_t size = 52 + 2 * (userType.size() + 1) + 2 * (sourceOfCopy.size() + 1);
  // An assertion and not an expectation, because the reads below use fixed offsets that a shorter
  // block would not have.
  ASSERT_EQ(bytes.size(), size);
  EXPECT_EQ(U32At(bytes, 0), size);
  EXPECT_EQ(std::memcmp(bytes.data() + 4, &kGraphClass, 16), 0);
  EXPECT_EQ(U32At(bytes, 20), 1u);
  EXPECT_EQ(U32At(bytes, 40), 8u);
  EXPECT_EQ(U32At(bytes, 44), 52u);
  EXPECT_EQ(U32At(bytes, 48), 52u + 2 * (userType.size() + 1));
  std::u16string text;
  EXPECT_TRUE(clipboard->GetDescriptorUserType(&text));
  EXPECT_EQ(text, userType);
  EXPECT_TRUE(clipboard->GetDescriptorSourceOfCopy(&text));
  EXPECT_EQ(text, sourceOfCopy);
  EXPECT_FALSE(clipboard->IsIconAspect());
}

// The class name must match one of two names in full, ignoring case; the version digit counts.
// "OwnerLink" is read first, and "ObjectLink" is consulted just when the first gives no readable
// text. An "OwnerLink" that can be read but names another class therefore settles the answer as
// no.
TEST_F(OleClipboard, TheTwoSpecialServersAreKnownByTheClassNameOfTheirLinkData) {
  core::CBxOleClipboard* clipboard = core::GetOleClipboard();
  struct Case {
    const char* name;
    std::string ownerLink;   // empty: not offered
    std::string objectLink;  // empty: not offered
    BOOL special;
  } cases[] = {
      {"chart in OwnerLink", std::string("Plotwen.Graph.1\0a\0b\0", 20), "", TRUE},
      {"case does not matter", std::string("PLOTWEN.graph.1\0a\0b\0", 20), "", TRUE},
      {"word processor in ObjectLink", "", std::string("zada.document.2\0a\0b\0", 20), TRUE},
      {"OwnerLink without its NULs falls back to ObjectLink", "Other.Class",
       std::string("ZADA.Document.2\0a\0b\0", 20), TRUE},
      {"OwnerLink read: ObjectLink not asked", std::string("Other.Class\0a\0b\0", 16),
       std::string("ZADA.Document.2\0a\0b\0", 20), FALSE},
      {"another version", std::string("ZADA.Document.3\0a\0b\0", 20), "", FALSE},
      {"a longer name", std::string("Plotwen.Graph.10\0a\0b\0", 21), "", FALSE},
      {"no link data", "", "", FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* source = new COleDataSource;
    // Offered in each case so that the source is not empty, even in the case without link data.
    source->CacheGlobalData(CF_TEXT, Block(std::string("x", 2)));
    if (!c.ownerLink.empty()) source->CacheGlobalData(Format("OwnerLink"), Block(c.ownerLink));
    if (!c.objectLink.empty()) source->CacheGlobalData(Format("ObjectLink"), Block(c.objectLink));
    Put(source);
    EXPECT_EQ(clipboard->IsSpecialServerOnClipboard(nullptr), c.special);
    // A data object given to the check is read in place of the clipboard.
    IDataObject* data = nullptr;
    // The same data is fetched as a data object, and both ways of asking must agree.
    // OleGetClipboard returns a counted reference, hence the Release.
    ASSERT_EQ(OleGetClipboard(&data), S_OK);
    EXPECT_EQ(clipboard->IsSpecialServerOnClipboard(data), c.special);
    data->Release();
  }
}

// Asks the data object directly, without the watcher, first with nothing attached and then with
// the clipboard's data.
TEST_F(OleClipboard, APlainDataObjectWalksTheFormatsOfTheDataItHolds) {
  core::CBxOleDataObject object;
  // Without a data object: not embeddable, and the linkable question fails
  // with E_FAIL at its caller.
  EXPECT_FALSE(object.IsEmbeddable());
  // Starts as S_OK, so the check for E_FAIL also fails when nothing is thrown.
  HRESULT failure = S_OK;
  try {
    object.IsLinkable();
  } catch (CException* e) {
    // Process turns the exception into its HRESULT and must come before Delete, after which e is
    // no longer valid.
    failure = COleException::Process(e);
    e->Delete();
  }
  EXPECT_EQ(failure, E_FAIL);
  EXPECT_FALSE(object.HasPicture());
  EXPECT_EQ(object.GetObjectDescriptor(), nullptr);

  auto* source = new COleDataSource;
  source->CacheGlobalData(Format("Embedded Object"), Block(std::string("e", 1)));
  source->CacheGlobalData(Format("Object Descriptor"),
                          Block(Descriptor(kIconClass, DVASPECT_CONTENT, u"T")));
  source->CacheGlobalData(Format("Link Source"), Block(std::string("l", 1)));
  Put(source);
  ASSERT_TRUE(object.AttachClipboard(TRUE));
  EXPECT_TRUE(object.IsEmbeddable());
  // "Link Source" without its descriptor is no link.
  EXPECT_FALSE(object.IsLinkable());
  // Collects the formats in the order they are offered, which the check expects to be the order in
  // which they were cached.
  std::vector<CLIPFORMAT> walked;
  object.BeginEnumFormats();
  FORMATETC format{};
  while (object.GetNextFormat(&format)) walked.push_back(format.cfFormat);
  EXPECT_EQ(walked, (std::vector<CLIPFORMAT>{Format("Embedded Object"), Format("Object Descriptor"),
                                             Format("Link Source")}));
  // The walk ended: the next asks nothing more.
  EXPECT_FALSE(object.GetNextFormat(&format));
}

// "OwnerLink" names neither special server, so the offered descriptor is handed back byte for
// byte, with its class, icon aspect and missing source name.
TEST_F(OleClipboard, AnotherServersDescriptorIsReadAsItStands) {
  core::CBxOleClipboard* clipboard = core::GetOleClipboard();
  auto* source = new COleDataSource;
  source->CacheGlobalData(Format("OwnerLink"), Block(std::string("Other.Class\0a\0b\0", 16)));
  const std::vector<uint8_t> descriptor = Descriptor(kIconClass, DVASPECT_ICON, u"Given");
  source->CacheGlobalData(Format("Object Descriptor"), Block(descriptor));
  Put(source);
  ASSERT_NE(clipboard->GetObjectDescriptor(), nullptr);
  EXPECT_EQ(BytesOf(clipboard->GetObjectDescriptor()), descriptor);
  CLSID clsid{};
  EXPECT_TRUE(clipboard->GetDescriptorClassId(&clsid));
  EXPECT_EQ(clsid, kIconClass);
  EXPECT_TRUE(clipboard->IsIconAspect());
  // Preset so that the last check shows the text is cleared even when the call answers FALSE.
  std::u16string source2 = u"stale";
  EXPECT_FALSE(clipboard->GetDescriptorSourceOfCopy(&source2));  // offset 0: absent
  EXPECT_EQ(source2, u"");
}

// Just "Embed Source" is offered, so the class id and user type have to be read from the storage
// behind it. The test saves a real object there and reads back what was stored to know what to
// expect.
TEST_F(OleClipboard, AnEmbeddedObjectWithoutADescriptorGetsOneFromItsStorage) {
  DWORD cookie = 0;
  ASSERT_EQ(RegisterStandInEmbedServer(&cookie), S_OK);
  guard_.AtEnd([cookie] { CoRevokeClassObject(cookie); });
  core::CBxOleClipboard* clipboard = core::GetOleClipboard();
  auto* source = new COleDataSource;
  FORMATETC etc{Format("Embed Source"), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
  STGMEDIUM medium{};
  medium.tymed = TYMED_ISTORAGE;
  ILockBytes* bytes = nullptr;
  ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
  ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                         0, &medium.pstg),
            S_OK);
  // The storage keeps its own reference to the byte array, so the test can let go of its own here.
  bytes->Release();
  IPersistStorage* object = nullptr;
  ASSERT_EQ(OleCreate(CLSID_StandInEmbed, IID_IPersistStorage, OLERENDER_DRAW, nullptr, nullptr,
                      medium.pstg, reinterpret_cast<void**>(&object)),
            S_OK);
  // OleSave writes the class id and the object's data to the storage it was created in.
  // SaveCompleted ends the saving state before the object is released.
  ASSERT_EQ(OleSave(object, medium.pstg, TRUE), S_OK);
  object->SaveCompleted(nullptr);
  object->Release();
  CLIPFORMAT stored = 0;
  LPOLESTR storedType = nullptr;
  // Read before CacheData, which hands the medium and its storage over to the source. The returned
  // name is task memory, so it is copied and then freed.
  ReadFmtUserTypeStg(medium.pstg, &stored, &storedType);
  const std::u16string expectedType = storedType ? storedType : u"";
  CoTaskMemFree(storedType);
  source->CacheData(etc.cfFormat, &medium, &etc);
  Put(source);

  HGLOBAL block = clipboard->GetObjectDescriptor();
  ASSERT_NE(block, nullptr);
  const std::vector<uint8_t> built = BytesOf(block);
  // One name follows the fixed part, so the size is 52 plus the user type and its NUL, and the
  // source offset at 48 stays 0.
  EXPECT_EQ(built.size(), 52 + 2 * (expectedType.size() + 1));
  EXPECT_EQ(U32At(built, 48), 0u);  // no source
  CLSID clsid{};
  EXPECT_TRUE(clipboard->GetDescriptorClassId(&clsid));
  EXPECT_EQ(clsid, CLSID_StandInEmbed);
  EXPECT_TRUE(clipboard->CanCreate());
  EXPECT_FALSE(clipboard->CanLink());
}

// Records the thread that renders the link source descriptor.
class RecordingSource : public COleDataSource {
 public:
  // Called when a reader asks for a format that was promised but not supplied. The block made here
  // goes to the caller; other formats are declined with FALSE.
  BOOL OnRenderGlobalData(LPFORMATETC formatEtc, HGLOBAL* block) override {
    if (formatEtc->cfFormat != Format("Link Source Descriptor")) return FALSE;
    *renderThread = std::this_thread::get_id();
    *block = Block(descriptor);
    return TRUE;
  }
  // Points at a variable of the test, because the source belongs to the clipboard once it is put
  // there and need not outlive the reading.
  std::thread::id* renderThread = nullptr;
  std::vector<uint8_t> descriptor;
};

// The descriptor is promised and not supplied, so it is rendered at the moment it is read, and the
// rendering records the thread it runs on.
TEST_F(OleClipboard, TheLinkSourceDescriptorIsReadOnAWorkerThread) {
  core::CBxOleClipboard* clipboard = core::GetOleClipboard();
  std::thread::id renderThread;
  auto* source = new RecordingSource;
  source->renderThread = &renderThread;
  source->descriptor = Descriptor(kIconClass, DVASPECT_CONTENT, u"Linked");
  source->DelayRenderData(Format("Link Source Descriptor"));
  Put(source);
  HGLOBAL block = clipboard->GetLinkSourceDescriptor();
  ASSERT_NE(block, nullptr);
  // The expected bytes go through a block as well, so both sides are measured by GlobalSize in the
  // same way.
  EXPECT_EQ(BytesOf(block), BytesOf(Block(Descriptor(kIconClass, DVASPECT_CONTENT, u"Linked"))));
  // A default id means the source was never asked to render. Without this check the next one would
  // pass for that reason alone.
  EXPECT_NE(renderThread, std::thread::id());
  EXPECT_NE(renderThread, std::this_thread::get_id());
}

// Three clipboards in turn, none offering a ready descriptor: link text with a document and item,
// a saved moniker, and link text whose document is empty, which gives no descriptor.
TEST_F(OleClipboard, ALinkSourceDescriptorIsBuiltFromObjectLinkOrTheMoniker) {
  core::CBxOleClipboard* clipboard = core::GetOleClipboard();
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Three texts, each ended by a NUL: class, document and item. The source of copy is the last two
  // joined without a separator.
  SetClipboardData(Format("ObjectLink"), Block(std::string("Cls\0C:\\doc.drw\0!Item\0", 22)));
  CloseClipboard();
  std::u16string source;
  HGLOBAL block = clipboard->GetLinkSourceDescriptor();
  ASSERT_NE(block, nullptr);
  std::vector<uint8_t> bytes = BytesOf(block);
  OBJECTDESCRIPTOR header{};
  ASSERT_TRUE(core::ReadDescriptorHeader(bytes.data(), bytes.size(), &header));
  EXPECT_EQ(header.dwFullUserTypeName, 0u);
  EXPECT_EQ(header.dwSrcOfCopy, 54u);  // after the empty user type's NUL
  ASSERT_TRUE(core::ReadDescriptorName(bytes.data(), bytes.size(), header.dwSrcOfCopy, &source));
  EXPECT_EQ(source, u"C:\\doc.drw!Item");
  EXPECT_EQ(header.clsid, CLSID{});

  // A saved file moniker as "Link Source".
  IMoniker* moniker = nullptr;
  ASSERT_EQ(CreateFileMoniker(u"C:\\linked.drw", &moniker), S_OK);
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  IPersistStream* persist = nullptr;
  ASSERT_EQ(moniker->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)), S_OK);
  // Writes the moniker's class id followed by its data, the form in which "Link Source" carries a
  // moniker.
  ASSERT_EQ(OleSaveToStream(persist, stream), S_OK);
  persist->Release();
  moniker->Release();
  HGLOBAL saved = nullptr;
  GetHGlobalFromStream(stream, &saved);
  // Copied before the stream is released: the stream was created to free its memory on release, so
  // the handle in saved is dead after that.
  const std::vector<uint8_t> monikerBytes = BytesOf(saved);
  stream->Release();
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(Format("Link Source"), Block(monikerBytes));
  CloseClipboard();
  // The moniker's display name, here the file path, becomes the source of copy.
  block = clipboard->GetLinkSourceDescriptor();
  ASSERT_NE(block, nullptr);
  bytes = BytesOf(block);
  ASSERT_TRUE(core::ReadDescriptorHeader(bytes.data(), bytes.size(), &header));
  ASSERT_TRUE(core::ReadDescriptorName(bytes.data(), bytes.size(), header.dwSrcOfCopy, &source));
  EXPECT_EQ(source, u"C:\\linked.drw");

  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(Format("ObjectLink"), Block(std::string("Cls\0\0!Item\0", 11)));  // no document
  CloseClipboard();
  EXPECT_EQ(clipboard->GetLinkSourceDescriptor(), nullptr);
}

// An object shown as an icon: its descriptor's aspect and an icon metafile.
void PutIconObject(const std::vector<std::string>& comments, int damagedCount = -1) {
  auto* source = new COleDataSource;
  source->CacheGlobalData(Format("Object Descriptor"),
                          Block(Descriptor(CLSID{}, DVASPECT_ICON, u"Icon object")));
  const std::vector<uint8_t> metafile = CommentMetafile(comments, damagedCount);
  METAFILEPICT picture{8, 100, 100,
                       SetMetaFileBitsEx(static_cast<UINT>(metafile.size()), metafile.data())};
  // The picture is offered under the icon aspect, so a reader has to ask for that aspect and not
  // for the usual content picture.
  FORMATETC etc{CF_METAFILEPICT, nullptr, DVASPECT_ICON, -1, TYMED_MFPICT};
  STGMEDIUM medium{};
  medium.tymed = TYMED_MFPICT;
  medium.hGlobal = Block(&picture, sizeof picture);
  // Hands the medium over together with the block and the metafile inside it, so nothing is freed
  // here.
  source->CacheData(CF_METAFILEPICT, &medium, &etc);
  ASSERT_EQ(source->SetClipboard(), S_OK);
}

// After a marker comment come the file, the index and the label. "Icononly", in either case, is
// followed by the index as decimal text; the other marker by two bytes, low byte first, so 07 01
// gives 0x107. When both occur, "Icononly" decides. Index text of nine digits or without digits
// gives 0 but keeps file and label; missing or damaged comments give the defaults.
TEST_F(OleClipboard, ThePasteIconComesFromTheIconMetafilesComments) {
  core::CBxOleClipboard* clipboard = core::GetOleClipboard();
  struct Case {
    const char* what;
    std::vector<std::string> comments;
    int damagedCount;
    std::string file;
    int index;
    std::string label;
  };
  // Kept as code page bytes, the form in which the comments are stored, so that it does not depend
  // on the encoding of the source text.
  const std::string pasteAsIcon =
      "\x83\x41\x83\x43\x83\x52\x83\x93\x82\xC5\x93\x5C\x82\xE8\x95\x74\x82\xAF";
  const Case cases[] = {
      {"icon only",
       {"ICONONLY", "C:\\icons\\app.exe", "12", "My label"},
       -1,
       "C:\\icons\\app.exe",
       12,
       "My label"},
      {"nine digits", {"Icononly", "C:\\a.exe", "123456789", "L"}, -1, "C:\\a.exe", 0, "L"},
      {"no digits", {"Icononly", "C:\\a.exe", "x1", "L"}, -1, "C:\\a.exe", 0, "L"},
      {"pasted as icon",
       {"other", pasteAsIcon, "C:\\b.dll", std::string("\x07\x01", 2), "B"},
       -1,
       "C:\\b.dll",
       0x107,
       "B"},
      {"pasted as icon then icon only",
       {pasteAsIcon, "Icononly", "C:\\c.dll", "3", "C"},
       -1,
       "C:\\c.dll",
       3,
       "C"},
      {"no comments", {}, -1, "OLE2.DLL", 0, "OLE2Link"},
      {"a count past its record",
       {"Icononly", "C:\\a.exe", "12", "L"},
       200,
       "OLE2.DLL",
       0,
       "OLE2Link"},
  };
  for (const Case& c : cases) {
    // Replaces the clipboard for each case, so the watcher has to read the new object and not
    // answer from the one before.
    PutIconObject(c.comments, c.damagedCount);
    std::string file, label;
    EXPECT_EQ(clipboard->GetPasteIconInfo(&file, &label), c.index) << c.what;
    EXPECT_EQ(file, c.file) << c.what;
    EXPECT_EQ(label, c.label) << c.what;
  }
}

// The fallbacks in order: with no icon aspect the class in the descriptor is looked up in the
// registry, and without a class the defaults are used.
TEST_F(OleClipboard, WithoutAnIconTheClassGivesThePasteIcon) {
  RegistryKey(u"CLSID\\{B6000001-0000-0000-0000-000000000002}", u"Icon class");
  // The value holds the file and the index, parted by a comma. The blank before the 4 must not
  // spoil the number.
  RegistryKey(u"CLSID\\{B6000001-0000-0000-0000-000000000002}\\DefaultIcon", u"C:\\cls.dll, 4");
  core::CBxOleClipboard* clipboard = core::GetOleClipboard();
  auto* source = new COleDataSource;
  source->CacheGlobalData(Format("Object Descriptor"),
                          Block(Descriptor(kIconClass, DVASPECT_CONTENT, u"x")));
  Put(source);
  std::string file, label;
  EXPECT_EQ(clipboard->GetPasteIconInfo(&file, &label), 4);
  EXPECT_EQ(file, "C:\\cls.dll");
  EXPECT_EQ(label, "Icon class");

  // No icon aspect and no class id: the defaults.
  source = new COleDataSource;
  // file and label still hold the class's values here, so the defaults have to be written over
  // them.
  source->CacheGlobalData(Format("Object Descriptor"),
                          Block(Descriptor(CLSID{}, DVASPECT_CONTENT, u"x")));
  Put(source);
  EXPECT_EQ(clipboard->GetPasteIconInfo(&file, &label), 0);
  EXPECT_EQ(file, "OLE2.DLL");
  EXPECT_EQ(label, "OLE2Link");
  // Nothing on the clipboard at all: the defaults too.
  OleSetClipboard(nullptr);
  // A null label is allowed: the caller then gets the file and the index alone.
  EXPECT_EQ(clipboard->GetPasteIconInfo(&file, nullptr), 0);
  EXPECT_EQ(file, "OLE2.DLL");
}

// Damage to a name must spoil that name alone. In the three cases the fixed part is whole, so the
// class id is still answered while the user type is not.
TEST_F(OleClipboard, BadDescriptorsAndLinkTextsGiveFalse) {
  core::CBxOleClipboard* clipboard = core::GetOleClipboard();
  struct Case {
    const char* what;
    std::vector<uint8_t> descriptor;
  };
  // "ab" and its NUL take 6 bytes after the fixed 52, so the good block has 58. The user type
  // offset at byte 44 is then replaced by one far past the end.
  std::vector<uint8_t> pastEnd = Descriptor(kIconClass, DVASPECT_CONTENT, u"ab");
  const uint32_t far = 0x7FFFFFF0;
  std::memcpy(pastEnd.data() + 44, &far, 4);
  std::vector<uint8_t> noNul = Descriptor(kIconClass, DVASPECT_CONTENT, u"ab");
  // Leaves 56 bytes: the offset is good and both characters are there, but the text runs to the
  // end of the block without a NUL.
  noNul.resize(noNul.size() - 2);  // the user type's NUL cut off
  std::vector<uint8_t> inHeader = Descriptor(kIconClass, DVASPECT_CONTENT, u"ab");
  // Byte 4 is inside the block but within the 52 bytes of the fixed part, where no name can lie.
  const uint32_t four = 4;
  std::memcpy(inHeader.data() + 44, &four, 4);
  const Case cases[] = {{"offset past the block", pastEnd},
                        {"name without NUL", noNul},
                        {"offset in the fixed part", inHeader}};
  for (const Case& c : cases) {
    auto* source = new COleDataSource;
    source->CacheGlobalData(Format("Object Descriptor"), Block(c.descriptor));
    Put(source);
    std::u16string text = u"stale";
    EXPECT_FALSE(clipboard->GetDescriptorUserType(&text)) << c.what;
    CLSID clsid{};
    EXPECT_TRUE(clipboard->GetDescriptorClassId(&clsid)) << c.what;
  }
  // A block shorter than the fixed part.
  auto* source = new COleDataSource;
  // Five bytes cannot hold the fixed part, so even the class id is refused and the draw aspect is
  // answered as 0.
  source->CacheGlobalData(Format("Object Descriptor"), Block("short", 5));
  Put(source);
  CLSID clsid{};
  EXPECT_FALSE(clipboard->GetDescriptorClassId(&clsid));
  EXPECT_EQ(clipboard->GetDescriptorDrawAspect(), 0u);

  // OwnerLink texts without their NULs are no class.
  RegistryKey(u"Plotwen.Graph.1\\CLSID", u"{B6000001-0000-0000-0000-000000000001}");
  source = new COleDataSource;
  source->CacheGlobalData(Format("OwnerLink"),
                          Block(std::string("Plotwen.Graph.1\0C:\\g.plw", 25)));
  Put(source);
  EXPECT_FALSE(clipboard->IsSpecialServerOnClipboard(nullptr));
  EXPECT_EQ(clipboard->GetObjectDescriptor(), nullptr);
}

// The id is followed by 40 blanks, which makes 38 + 40 = 78 characters. The server is still
// recognised, since that check uses the link text and not the registry, but without a class id no
// descriptor is built.
TEST_F(OleClipboard, AClassNameLongerThanItsBufferHasNoClass) {
  RegistryKey(u"Plotwen.Graph.1\\CLSID",
              (u"{B6000001-0000-0000-0000-000000000001}" + std::u16string(40, u' ')).c_str());
  RegistryKey(u"CLSID\\{B6000001-0000-0000-0000-000000000001}", u"Plotwen");
  core::CBxOleClipboard* clipboard = core::GetOleClipboard();
  auto* source = new COleDataSource;
  source->CacheGlobalData(Format("OwnerLink"),
                          Block(std::string("Plotwen.Graph.1\0C:\\g.plw\0x\0", 28)));
  Put(source);
  EXPECT_TRUE(clipboard->IsSpecialServerOnClipboard(nullptr));
  EXPECT_EQ(clipboard->GetObjectDescriptor(), nullptr);
}

// The chain is built as later, ours, earlier, and each part is checked from our side: joining in
// front of a viewer, passing changes on, staying first again when the later one leaves, and taking
// over a new next viewer.
TEST_F(OleClipboard, TheWatcherJoinsTheViewerChainAndKeepsItWhole) {
  // A viewer that was there first.
  static int earlierDraws;
  // The window procedure captures nothing, so the counter is static and has to be reset for a
  // repeated run.
  earlierDraws = 0;
  WNDCLASSW wc{};
  wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM w, LPARAM l) -> LRESULT {
    if (message == WM_DRAWCLIPBOARD) ++earlierDraws;
    return DefWindowProcW(hwnd, message, w, l);
  };
  wc.lpszClassName = u"BwTestEarlierViewer";
  RegisterClassW(&wc);
  HWND earlier = CreateWindowExW(0, u"BwTestEarlierViewer", u"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                 nullptr, nullptr, nullptr);
  ASSERT_NE(earlier, nullptr);
  guard_.AtEnd([earlier] { DestroyWindow(earlier); });
  SetClipboardViewer(earlier);
  // SetClipboardViewer sends the new viewer a WM_DRAWCLIPBOARD of its own, so the count is cleared
  // once more before the watcher joins.
  earlierDraws = 0;

  core::CBxOleClipboard* clipboard = core::GetOleClipboard();
  ASSERT_NE(clipboard->ViewerWindow(), nullptr);
  // The watcher came second and so stands at the head of the chain, with the earlier viewer as its
  // next.
  EXPECT_EQ(clipboard->ViewerWindow()->NextViewer(), earlier);
  EXPECT_EQ(GetClipboardViewer(), clipboard->ViewerWindow()->Window());
  EXPECT_TRUE(clipboard->StartWatching());  // already watching, with a next viewer
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_GE(earlierDraws, 1);  // passed on

  // Another viewer after ours leaves: ours keeps its next viewer.
  HWND later = CreateWindowExW(0, u"BwTestEarlierViewer", u"", WS_POPUP, 0, 0, 1, 1, nullptr,
                               nullptr, nullptr, nullptr);
  guard_.AtEnd([later] { DestroyWindow(later); });
  // Returns the window that was first until now, which must be ours. The later viewer needs this
  // handle to leave the chain properly.
  HWND nextOfLater = SetClipboardViewer(later);
  EXPECT_EQ(nextOfLater, clipboard->ViewerWindow()->Window());
  // The message goes to the head of the chain, and the later viewer does not forward it, so ours
  // still names the earlier window as its next.
  ChangeClipboardChain(earlier, nullptr);  // heard by "later" (default handling), not passed on
  ChangeClipboardChain(later, nextOfLater);
  EXPECT_EQ(GetClipboardViewer(), clipboard->ViewerWindow()->Window());
  // The notice that was swallowed is now sent directly: the window that leaves is the next viewer,
  // and its successor is null. The watcher must take over that null, or it would go on passing
  // messages to a window no longer in the chain.
  SendMessageW(clipboard->ViewerWindow()->Window(), WM_CHANGECBCHAIN,
               reinterpret_cast<WPARAM>(earlier), 0);
  EXPECT_EQ(clipboard->ViewerWindow()->NextViewer(), nullptr);
}

}  // namespace
