// IStorage and IStream over compound files: names and their order, direct
// and transacted modes, element operations, errors, safe saving.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "FileSizeLimit.h"
#include "StorageTestSupport.h"
#include "TestSupport.h"
#include "com/Storage.h"
#include "com/StreamBytes.h"

using namespace storagetest;

namespace {

// Drives storages and streams through real compound files in the test's temporary directory. A
// typical test creates a root, fills it with generated content, releases or commits it, then opens
// the file again and compares names and bytes with what was written. Content is generated from a
// size and a second number, so the expected bytes can be made again by repeating the call.
// Exclusive modes shape the order of steps: a root or element has to be released, by a closing
// scope or Reset, before the same one is opened anew.
constexpr DWORD kCreateDirect = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// With this mode, changes stay out of the file until Commit; the direct mode above needs no Commit
// and saves on release.
constexpr DWORD kCreateTransacted = kCreateDirect | STGM_TRANSACTED;
constexpr DWORD kOpenRead = STGM_READ | STGM_SHARE_DENY_WRITE;

// Only builds the path. Asking twice for one name gives the same file, which is how tests reopen
// what they wrote.
std::string TempFile(const std::string& name) { return testsupport::TempRoot() + "/" + name; }

// A file that cannot be opened gives an empty result instead of an error, as the stream iterator
// is then at its end at once.
Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

HRESULT Create(const std::string& path, DWORD mode, Ref<IStorage>& root) {
  return StgCreateDocfile(WindowsPath(path).c_str(), mode, 0, root.Out());
}

HRESULT Open(const std::string& path, DWORD mode, Ref<IStorage>& root) {
  return StgOpenStorage(WindowsPath(path).c_str(), nullptr, mode, nullptr, 0, root.Out());
}

// Lists the names in the order the enumerator gives them, without sorting, so callers can check
// the order itself.
std::vector<std::u16string> ElementNames(IStorage* storage) {
  std::vector<std::u16string> names;
  Ref<IEnumSTATSTG> elements;
  EXPECT_EQ(S_OK, storage->EnumElements(0, nullptr, 0, elements.Out()));
  STATSTG stat{};
  ULONG fetched = 0;
  while (elements->Next(1, &stat, &fetched) == S_OK) {
    names.emplace_back(stat.pwcsName);
    // Each returned name is a separate allocation that belongs to the caller, so it is freed once
    // copied, before the next call overwrites the pointer.
    CoTaskMemFree(stat.pwcsName);
  }
  return names;
}

// Opens the stream just long enough to ask its size. Since the open is exclusive, it fails while
// the caller still holds the same stream.
uint64_t StreamSize(IStorage* storage, const char16_t* name) {
  Ref<IStream> stream;
  EXPECT_EQ(S_OK,
            storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Out()));
  STATSTG stat{};
  // The largest value stands for failure, so it cannot be mistaken for the size a test expects.
  // Leaving out the name means there is nothing to free.
  if (!stream.get() || FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return UINT64_MAX;
  return stat.cbSize.QuadPart;
}

TEST(StorageTest, ElementsAreEnumeratedInTheFormatsOrder) {
  // Shorter names first; names of one length by their upper-case units.
  const std::vector<std::u16string> created = {u"Zeta", u"ab", u"B", u"abc", u"CC", u"a", u"ｚ"};
  // Length decides first, so "Zeta" comes last although "ab" sorts before it in a dictionary too.
  // Among equals the upper-case form counts: "a" precedes "B" as A does, and the full-width letter
  // follows both because its code unit is larger.
  const std::vector<std::u16string> expected = {u"a", u"B", u"ｚ", u"ab", u"CC", u"abc", u"Zeta"};
  std::string path = TempFile("order.cfb");
  {
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, Create(path, kCreateDirect, root));
    for (const auto& name : created) WriteStream(root.get(), name, MakeContent(10, 1));
    // The order has to hold already in the open storage, not just after it has been written and
    // read back.
    EXPECT_EQ(expected, ElementNames(root.get()));
  }
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, Open(path, kOpenRead, root));
  EXPECT_EQ(expected, ElementNames(root.get()));

  // Skip, Clone and Reset walk the same order.
  Ref<IEnumSTATSTG> elements;
  ASSERT_EQ(S_OK, root->EnumElements(0, nullptr, 0, elements.Out()));
  ASSERT_EQ(S_OK, elements->Skip(2));
  Ref<IEnumSTATSTG> clone;
  // The clone takes over the position, so it starts at the third name; afterwards the two
  // enumerators move independently.
  ASSERT_EQ(S_OK, elements->Clone(clone.Out()));
  STATSTG stats[10] = {};
  ULONG fetched = 0;
  // Ten are asked for and 7 - 2 = 5 remain. S_FALSE reports the shortfall, yet the five entries
  // are valid and their names have to be freed.
  EXPECT_EQ(S_FALSE, clone->Next(10, stats, &fetched));
  ASSERT_EQ(expected.size() - 2, fetched);
  EXPECT_EQ(expected[2], std::u16string(stats[0].pwcsName));
  EXPECT_EQ(STGTY_STREAM, stats[0].type);
  EXPECT_EQ(10u, stats[0].cbSize.QuadPart);
  for (ULONG i = 0; i < fetched; ++i) CoTaskMemFree(stats[i].pwcsName);
  EXPECT_EQ(S_FALSE, elements->Skip(100));
  ASSERT_EQ(S_OK, elements->Reset());
  // The count may be null here because exactly one element is requested.
  ASSERT_EQ(S_OK, elements->Next(1, stats, nullptr));
  EXPECT_EQ(expected[0], std::u16string(stats[0].pwcsName));
  CoTaskMemFree(stats[0].pwcsName);
}

// The limit counts UTF-16 units, not bytes: 31 Japanese characters pass just as 31 Latin letters
// do, and 32 units fail.
TEST(StorageTest, NamesOfMoreThan31UnitsOrWithReservedCharactersAreRefused) {
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, Create(TempFile("names.cfb"), kCreateDirect, root));
  struct NameCase {
    std::u16string name;
    HRESULT expected;
  };
  const NameCase cases[] = {
      {std::u16string(31, u'n'), S_OK},  {std::u16string(32, u'n'), STG_E_INVALIDNAME},
      {std::u16string(31, u'図'), S_OK}, {u"a/b", STG_E_INVALIDNAME},
      {u"a\\b", STG_E_INVALIDNAME},      {u"a:b", STG_E_INVALIDNAME},
      {u"a!b", STG_E_INVALIDNAME},       {u"", STG_E_INVALIDNAME},
  };
  for (const auto& c : cases) {
    Ref<IStream> stream;
    EXPECT_EQ(c.expected, root->CreateStream(c.name.c_str(), kCreateDirect, 0, 0, stream.Out()));
    Ref<IStorage> storage;
    // The stream made just above already uses the name, so the storage gets a different first
    // letter; otherwise the valid cases would fail as duplicates. An empty name is passed on
    // unchanged, because substr(1) would throw on it.
    std::u16string other = c.name.empty() ? c.name : u"S" + c.name.substr(1);
    EXPECT_EQ(c.expected, root->CreateStorage(other.c_str(), kCreateDirect, 0, 0, storage.Out()));
  }
}

TEST(StorageTest, NamesCompareWithoutRegardToCase) {
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, Create(TempFile("case.cfb"), kCreateDirect, root));
  // Covers full-width, accented Latin, Greek and Cyrillic letters, so folding just the ASCII
  // letters would not pass.
  const std::pair<std::u16string, std::u16string> pairs[] = {{u"Contents", u"CONTENTS"},
                                                             {u"ａｂ", u"ＡＢ"},
                                                             {u"àé", u"ÀÉ"},
                                                             {u"αβ", u"ΑΒ"},
                                                             {u"жя", u"ЖЯ"}};
  for (const auto& [written, asked] : pairs) {
    WriteStream(root.get(), written, MakeContent(5, 2));
    Ref<IStream> stream;
    EXPECT_EQ(S_OK, root->OpenStream(asked.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                     stream.Out()));
    // Releases the open stream, so that the next answer depends on the name being taken and not on
    // the element being in use.
    stream.Reset();
    // The mode leaves out STGM_CREATE on purpose: with it, an existing element would be replaced
    // instead of refused.
    EXPECT_EQ(STG_E_FILEALREADYEXISTS,
              root->CreateStream(asked.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                 stream.Out()));
  }
}

TEST(StorageTest, TransactedRevertRestoresAndCommitKeeps) {
  std::string path = TempFile("transacted.cfb");
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, Create(path, kCreateTransacted, root));
  WriteStream(root.get(), u"Kept", MakeContent(100, 3));
  ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
  // The raw bytes on disk are kept to show later that uncommitted writes do not touch the file.
  Bytes committedFile = FileBytes(path);

  WriteStream(root.get(), u"Kept", MakeContent(5000, 4));
  WriteStream(root.get(), u"Dropped", MakeContent(10, 5));
  // The storage itself shows its pending changes at once, though the file does not.
  EXPECT_EQ(5000u, StreamSize(root.get(), u"Kept"));
  EXPECT_EQ(committedFile, FileBytes(path)) << "a transacted storage wrote before Commit";

  // Goes back to the last commit, not to the empty storage at creation: the stream has its 100
  // bytes again and the one added since is gone.
  ASSERT_EQ(S_OK, root->Revert());
  EXPECT_EQ(100u, StreamSize(root.get(), u"Kept"));
  Ref<IStream> dropped;
  EXPECT_EQ(
      STG_E_FILENOTFOUND,
      root->OpenStream(u"Dropped", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, dropped.Out()));

  WriteStream(root.get(), u"Kept", MakeContent(200, 6));
  WriteStream(root.get(), u"Added", MakeContent(7000, 7));
  ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
  // Right after a commit there is nothing to take back, so the new 200 bytes have to stay.
  ASSERT_EQ(S_OK, root->Revert());
  EXPECT_EQ(200u, StreamSize(root.get(), u"Kept"));
  // The root was opened exclusively and has to be gone before the file can be opened again.
  root.Reset();

  ASSERT_EQ(S_OK, Open(path, kOpenRead, root));
  EXPECT_EQ((std::vector<std::u16string>{u"Kept", u"Added"}), ElementNames(root.get()));
  Bytes bytes;
  ASSERT_EQ(S_OK, ReadStream(root.get(), u"Kept", &bytes));
  EXPECT_EQ(MakeContent(200, 6), bytes);
  ASSERT_EQ(S_OK, ReadStream(root.get(), u"Added", &bytes));
  EXPECT_EQ(MakeContent(7000, 7), bytes);
}

TEST(StorageTest, ASecondOpenSeesOnlyTheCommittedState) {
  std::string path = TempFile("second.cfb");
  Ref<IStorage> writer;
  // The writer denies only other writers, unlike the exclusive modes above; that is what lets
  // readers open the file beside it.
  ASSERT_EQ(
      S_OK,
      Create(path, STGM_CREATE | STGM_READWRITE | STGM_SHARE_DENY_WRITE | STGM_TRANSACTED, writer));
  WriteStream(writer.get(), u"One", MakeContent(300, 8));
  ASSERT_EQ(S_OK, writer->Commit(STGC_DEFAULT));
  WriteStream(writer.get(), u"Two", MakeContent(300, 9));

  Ref<IStorage> reader;
  // The reader may not deny writing, since a writer already has the file open. Transacted mode
  // gives it a state of its own to read.
  ASSERT_EQ(S_OK, Open(path, STGM_READ | STGM_SHARE_DENY_NONE | STGM_TRANSACTED, reader));
  EXPECT_EQ(std::vector<std::u16string>{u"One"}, ElementNames(reader.get()));
  ASSERT_EQ(S_OK, writer->Commit(STGC_DEFAULT));
  // The first reader keeps the state it opened; a new one sees the commit.
  EXPECT_EQ(std::vector<std::u16string>{u"One"}, ElementNames(reader.get()));
  Ref<IStorage> later;
  ASSERT_EQ(S_OK, Open(path, STGM_READ | STGM_SHARE_DENY_NONE | STGM_TRANSACTED, later));
  EXPECT_EQ((std::vector<std::u16string>{u"One", u"Two"}), ElementNames(later.get()));
}

// The root is direct here, so the transaction belongs to the sub-storage alone and ends in its
// parent, not in the file.
TEST(StorageTest, TransactedSubStorageReachesItsParentOnlyOnCommit) {
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, Create(TempFile("subtx.cfb"), kCreateDirect, root));
  Ref<IStorage> sub;
  ASSERT_EQ(S_OK, root->CreateStorage(u"Sub", kElementMode | STGM_TRANSACTED, 0, 0, sub.Out()));
  WriteStream(sub.get(), u"Inner", MakeContent(50, 10));
  Ref<IStream> inner;
  ASSERT_EQ(S_OK,
            sub->OpenStream(u"Inner", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, inner.Out()));
  ASSERT_EQ(S_OK, sub->Revert());
  char byte = 0;
  // The stream object outlives the revert, but what it referred to does not, so each further use
  // reports that it was reverted.
  EXPECT_EQ(STG_E_REVERTED, inner->Read(&byte, 1, nullptr));
  // Nothing had been committed in the sub-storage, so reverting leaves it empty.
  EXPECT_TRUE(ElementNames(sub.get()).empty());
  WriteStream(sub.get(), u"Inner", MakeContent(60, 11));
  ASSERT_EQ(S_OK, sub->Commit(STGC_DEFAULT));
  // Both are released first because the check below walks the path from the root and opens the
  // same elements again.
  inner.Reset();
  sub.Reset();
  Bytes bytes;
  ASSERT_EQ(S_OK, ReadStream(root.get(), u"Sub/Inner", &bytes));
  EXPECT_EQ(MakeContent(60, 11), bytes);
}

TEST(StorageTest, DirectChangesReachTheFileWhenTheRootIsReleased) {
  std::string path = TempFile("direct.cfb");
  {
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, Create(path, kCreateDirect, root));
    // The slashes are a convention of the test helper, which makes the storages on the way; a name
    // containing one is refused by the storage. 4096 bytes is the smallest size that compound
    // files keep in ordinary sectors instead of the mini stream.
    WriteStream(root.get(), u"A/B/C", MakeContent(4096, 12));
  }
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, Open(path, kOpenRead, root));
  Bytes bytes;
  ASSERT_EQ(S_OK, ReadStream(root.get(), u"A/B/C", &bytes));
  EXPECT_EQ(MakeContent(4096, 12), bytes);
}

TEST(StorageTest, CallsAnswerTheFormatsErrors) {
  std::string path = TempFile("errors.cfb");
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, Create(path, kCreateDirect, root));
  WriteStream(root.get(), u"S", MakeContent(10, 13));
  Ref<IStream> stream;
  Ref<IStorage> storage;
  EXPECT_EQ(
      STG_E_FILENOTFOUND,
      root->OpenStream(u"Missing", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Out()));
  // The element exists but is a stream, and asking for it as a storage counts as not found.
  EXPECT_EQ(STG_E_FILENOTFOUND,
            root->OpenStorage(u"S", nullptr, kElementMode, nullptr, 0, storage.Out()));
  // Elements inside a storage can be opened only exclusively, so this sharing mode is rejected as
  // a flag, before any access question.
  EXPECT_EQ(STG_E_INVALIDFLAG,
            root->OpenStream(u"S", nullptr, STGM_READ | STGM_SHARE_DENY_NONE, 0, stream.Out()));
  EXPECT_EQ(STG_E_INVALIDNAME,
            root->OpenStream(nullptr, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Out()));
  // Stays open for the next two checks: a second open has to fail even for reading, and writing
  // has to fail because this one was opened with STGM_READ.
  ASSERT_EQ(S_OK,
            root->OpenStream(u"S", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Out()));
  Ref<IStream> again;
  EXPECT_EQ(STG_E_ACCESSDENIED,
            root->OpenStream(u"S", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, again.Out()));
  EXPECT_EQ(STG_E_ACCESSDENIED, stream->Write("x", 1, nullptr));
  // Without STGM_CREATE an existing file is kept and reported.
  EXPECT_EQ(STG_E_FILEALREADYEXISTS,
            StgCreateDocfile(WindowsPath(path).c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                             storage.Out()));
  EXPECT_EQ(STG_E_SHAREVIOLATION, Open(path, kOpenRead, storage));
  EXPECT_EQ(STG_E_FILENOTFOUND, Open(TempFile("absent.cfb"), kOpenRead, storage));
  // Direct read-write access requires exclusive sharing. The root still holds the file, yet the
  // answer is about the flags, so the mode is judged before the sharing conflict.
  EXPECT_EQ(STG_E_INVALIDFLAG, Open(path, STGM_READWRITE | STGM_SHARE_DENY_WRITE, storage));
  // The unnamed stream is destroyed at the end of the statement, so the text is on disk before the
  // next line opens the file.
  std::ofstream(TempFile("plain.txt")) << "not a compound file, but long enough to be one? no.";
  // The error's name misleads: it is the answer for a file that exists but is not a compound file.
  EXPECT_EQ(STG_E_FILEALREADYEXISTS, Open(TempFile("plain.txt"), kOpenRead, storage));
  EXPECT_EQ(S_FALSE, StgIsStorageFile(WindowsPath(TempFile("plain.txt")).c_str()));
  // The question is answered even while the root holds the file exclusively.
  EXPECT_EQ(S_OK, StgIsStorageFile(WindowsPath(path).c_str()));
  EXPECT_EQ(STG_E_FILENOTFOUND, StgIsStorageFile(WindowsPath(TempFile("absent.cfb")).c_str()));
}

TEST(StorageTest, ReadOnlyStorageRefusesChanges) {
  std::string path = TempFile("readonly.cfb");
  {
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, Create(path, kCreateDirect, root));
  }
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, Open(path, kOpenRead, root));
  Ref<IStream> stream;
  // The root's own mode decides: a storage opened for reading takes no new element, whatever mode
  // is asked for the element.
  EXPECT_EQ(STG_E_ACCESSDENIED, root->CreateStream(u"S", kElementMode, 0, 0, stream.Out()));
  EXPECT_EQ(STG_E_ACCESSDENIED, root->SetClass(GUID_NULL));
}

TEST(StorageTest, DestroyRenameMoveAndCopyElements) {
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, Create(TempFile("elements.cfb"), kCreateDirect, root));
  WriteStream(root.get(), u"Dir/One", MakeContent(10, 14));
  WriteStream(root.get(), u"Dir/Two", MakeContent(5000, 15));
  WriteStream(root.get(), u"Top", MakeContent(20, 16));

  Ref<IStream> open;
  // Held open on purpose: an open element cannot be renamed, but it can be destroyed, and then
  // this stream is cut off.
  ASSERT_EQ(S_OK,
            root->OpenStream(u"Top", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, open.Out()));
  EXPECT_EQ(STG_E_ACCESSDENIED, root->RenameElement(u"Top", u"Other"));
  ASSERT_EQ(S_OK, root->DestroyElement(u"Top"));
  char byte = 0;
  EXPECT_EQ(STG_E_REVERTED, open->Read(&byte, 1, nullptr));
  EXPECT_EQ(STG_E_FILENOTFOUND, root->DestroyElement(u"Top"));

  EXPECT_EQ(STG_E_FILENOTFOUND, root->RenameElement(u"Nothing", u"X"));
  ASSERT_EQ(S_OK, root->RenameElement(u"Dir", u"Folder"));
  WriteStream(root.get(), u"Clash", MakeContent(1, 17));
  // The clash is found without regard to case, as "Folder" is already there.
  EXPECT_EQ(STG_E_FILEALREADYEXISTS, root->RenameElement(u"Clash", u"FOLDER"));

  // Source and destination are the same element, because the names differ only in case.
  EXPECT_EQ(STG_E_ACCESSDENIED,
            root->MoveElementTo(u"Folder", root.get(), u"FOLDER", STGMOVE_MOVE));
  ASSERT_EQ(S_OK, root->MoveElementTo(u"Folder", root.get(), u"Copy", STGMOVE_COPY));
  ASSERT_EQ(S_OK, root->MoveElementTo(u"Clash", root.get(), u"Moved", STGMOVE_MOVE));
  // "Copy", "Moved" and "Folder" are ordered by their lengths 4, 5 and 6. "Top" was destroyed, and
  // "Clash" lives on under its new name.
  EXPECT_EQ((std::vector<std::u16string>{u"Copy", u"Moved", u"Folder"}), ElementNames(root.get()));
  Bytes bytes;
  ASSERT_EQ(S_OK, ReadStream(root.get(), u"Copy/Two", &bytes));
  EXPECT_EQ(MakeContent(5000, 15), bytes);

  // CopyTo into another file, without the streams of the top level.
  Ref<IStorage> target;
  ASSERT_EQ(S_OK, Create(TempFile("copytarget.cfb"), kCreateDirect, target));
  const IID noStreams[] = {IID_IStream};
  // The exclusion applies to the top level only: the stream "Moved" stays behind, while the
  // streams inside "Folder" are copied with it.
  ASSERT_EQ(S_OK, root->CopyTo(1, noStreams, nullptr, target.get()));
  EXPECT_EQ((std::vector<std::u16string>{u"Copy", u"Folder"}), ElementNames(target.get()));
  ASSERT_EQ(S_OK, ReadStream(target.get(), u"Folder/One", &bytes));
  EXPECT_EQ(MakeContent(10, 14), bytes);
  // Copying a storage into itself would never end.
  Ref<IStorage> folder;
  ASSERT_EQ(S_OK, root->OpenStorage(u"Folder", nullptr, kElementMode, nullptr, 0, folder.Out()));
  // The destination lies inside the source here; in the next check it is the source itself.
  EXPECT_EQ(STG_E_ACCESSDENIED, root->CopyTo(0, nullptr, nullptr, folder.get()));
  EXPECT_EQ(STG_E_ACCESSDENIED, folder->CopyTo(0, nullptr, nullptr, folder.get()));
}

TEST(StorageTest, ClassStateBitsAndTimesSurviveAReopen) {
  std::string path = TempFile("meta.cfb");
  constexpr CLSID kClass = com::MakeGuid("00020906-0000-0000-C000-000000000046");
  const FILETIME created{0x11223344, 0x01D5A0B0};
  const FILETIME modified{0x55667788, 0x01D6C0D0};
  {
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, Create(path, kCreateDirect, root));
    Ref<IStorage> sub;
    ASSERT_EQ(S_OK, root->CreateStorage(u"Sub", kElementMode, 0, 0, sub.Out()));
    ASSERT_EQ(S_OK, sub->SetClass(kClass));
    ASSERT_EQ(S_OK, sub->SetStateBits(0xF0F0, 0xFFFF));
    // The mask picks the bits to replace: 0xF0F0 keeps its high byte 0xF0, and the low byte
    // becomes 0x0F, giving 0xF00F.
    ASSERT_EQ(S_OK, sub->SetStateBits(0x000F, 0x00FF));
    // A null pointer leaves that time out of the call; here it is the access time, and only the
    // other two are checked after the reopen.
    ASSERT_EQ(S_OK, root->SetElementTimes(u"Sub", &created, nullptr, &modified));
  }
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, Open(path, kOpenRead, root));
  Ref<IStorage> sub;
  ASSERT_EQ(S_OK, root->OpenStorage(u"Sub", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                    sub.Out()));
  STATSTG stat{};
  ASSERT_EQ(S_OK, sub->Stat(&stat, STATFLAG_DEFAULT));
  EXPECT_EQ(std::u16string(u"Sub"), stat.pwcsName);
  CoTaskMemFree(stat.pwcsName);
  EXPECT_EQ(STGTY_STORAGE, stat.type);
  EXPECT_TRUE(stat.clsid == kClass);
  EXPECT_EQ(0xF00Fu, stat.grfStateBits);
  EXPECT_EQ(created.dwLowDateTime, stat.ctime.dwLowDateTime);
  EXPECT_EQ(created.dwHighDateTime, stat.ctime.dwHighDateTime);
  EXPECT_EQ(modified.dwLowDateTime, stat.mtime.dwLowDateTime);
  EXPECT_EQ(modified.dwHighDateTime, stat.mtime.dwHighDateTime);
}

TEST(StorageTest, StreamSeekSetSizeCloneAndCopyTo) {
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, Create(TempFile("stream.cfb"), kCreateDirect, root));
  Ref<IStream> stream;
  ASSERT_EQ(S_OK, root->CreateStream(u"S", kElementMode, 0, 0, stream.Out()));
  ASSERT_EQ(S_OK, stream->Write("abcdef", 6, nullptr));
  LARGE_INTEGER move{};
  ULARGE_INTEGER position{};
  move.QuadPart = -2;
  // Two back from the end of six bytes is position 4.
  ASSERT_EQ(S_OK, stream->Seek(move, STREAM_SEEK_END, &position));
  EXPECT_EQ(4u, position.QuadPart);
  move.QuadPart = -5;
  // 4 - 5 would lie before the start. The call fails and the position stays at 4, which the
  // clone's read below confirms.
  EXPECT_EQ(STG_E_INVALIDFUNCTION, stream->Seek(move, STREAM_SEEK_CUR, &position));
  Ref<IStream> clone;
  // The clone starts where the original stands, so it reads "ef" without a seek, and its reading
  // does not move the original.
  ASSERT_EQ(S_OK, stream->Clone(clone.Out()));
  char two[3] = {};
  ULONG read = 0;
  // Three bytes are asked for and two are left: a short read succeeds, and only the count tells.
  ASSERT_EQ(S_OK, clone->Read(two, 3, &read));
  EXPECT_EQ(2u, read);
  EXPECT_EQ(std::string("ef"), std::string(two, 2));

  // Writing past the end fills the gap with zeros.
  move.QuadPart = 10;
  ASSERT_EQ(S_OK, stream->Seek(move, STREAM_SEEK_SET, nullptr));
  ASSERT_EQ(S_OK, stream->Write("Z", 1, nullptr));
  ULARGE_INTEGER size{};
  size.QuadPart = 8;
  // After the write the stream is 11 bytes long, with zeros at 6 to 9 and the "Z" at 10. Cutting
  // it to 8 drops the "Z" and keeps two of the zeros.
  ASSERT_EQ(S_OK, stream->SetSize(size));
  Ref<IStream> copy;
  ASSERT_EQ(S_OK, root->CreateStream(u"Copy", kElementMode, 0, 0, copy.Out()));
  // Copying starts at the current position, which the write had moved past the new end.
  ASSERT_EQ(S_OK, stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr));
  ULARGE_INTEGER all{}, copiedIn{}, copiedOut{};
  all.QuadPart = 100;
  // Asking for more than there is copies up to the end: 8 of the 100 bytes, counted alike on both
  // sides.
  ASSERT_EQ(S_OK, stream->CopyTo(copy.get(), all, &copiedIn, &copiedOut));
  EXPECT_EQ(8u, copiedIn.QuadPart);
  EXPECT_EQ(8u, copiedOut.QuadPart);
  // Streams stop at 2 GiB.
  ULARGE_INTEGER huge{};
  huge.QuadPart = 0x80000001ull;
  EXPECT_EQ(STG_E_MEDIUMFULL, stream->SetSize(huge));
  move.QuadPart = 0x80000000ll;
  // Seeking to the limit itself is allowed; only a write there fails, as it would add a byte
  // beyond 2 GiB. A read there succeeds with zero bytes.
  ASSERT_EQ(S_OK, stream->Seek(move, STREAM_SEEK_SET, nullptr));
  EXPECT_EQ(STG_E_MEDIUMFULL, stream->Write("x", 1, nullptr));
  ASSERT_EQ(S_OK, stream->Read(two, 1, &read));
  EXPECT_EQ(0u, read);
  // Ends the exclusive hold on the elements, so that "Copy" can be opened again for the
  // comparison.
  stream.Reset();
  clone.Reset();
  copy.Reset();
  Bytes bytes;
  ASSERT_EQ(S_OK, ReadStream(root.get(), u"Copy", &bytes));
  EXPECT_EQ((Bytes{'a', 'b', 'c', 'd', 'e', 'f', 0, 0}), bytes);
}

TEST(StorageTest, SpaceOfDestroyedElementsIsReused) {
  std::string path = TempFile("reuse.cfb");
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, Create(path, kCreateTransacted, root));
  WriteStream(root.get(), u"Keep", MakeContent(20000, 18));
  WriteStream(root.get(), u"Big", MakeContent(100000, 19));
  ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
  auto full = std::filesystem::file_size(path);
  ASSERT_EQ(S_OK, root->DestroyElement(u"Big"));
  ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
  // At 512 bytes a sector the destroyed stream took 196 sectors, or 100352 bytes. The file has to
  // shrink by nearly all of that, with less than a sector of slack against the stream's 100000
  // bytes.
  EXPECT_LT(std::filesystem::file_size(path), full - 100000 + 512);
  WriteStream(root.get(), u"Big", MakeContent(100000, 20));
  ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
  // A stream of the same size has to bring the file back to exactly its former length, so no space
  // was lost on the way.
  EXPECT_EQ(full, std::filesystem::file_size(path));
}

TEST(StorageTest, AFailedSaveLeavesTheOldFileReadable) {
  std::string path = TempFile("safe.cfb");
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, Create(path, kCreateTransacted, root));
  WriteStream(root.get(), u"Old", MakeContent(3000, 21));
  ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
  Bytes before = FileBytes(path);

  WriteStream(root.get(), u"New", MakeContent(200000, 22));
  // A file size limit makes the write of the new file fail part way, as a
  // full disk would.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  // The signal is ignored first because its default action ends the process; ignored, the write
  // beyond the limit just returns an error.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  // Only the soft limit is lowered, so it can be raised again without privileges. 64 KiB is well
  // below the 200000 new bytes, so the commit has to run into it.
  limited.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &limited);
  // The result is only kept here and checked after the limit and the signal are restored, so the
  // test's own output is not subject to them.
  HRESULT hr = root->Commit(STGC_DEFAULT);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(STG_E_MEDIUMFULL, hr);
  EXPECT_EQ(before, FileBytes(path));
  // Nothing is left behind beside the file.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::TempRoot())) {
    // Counts names that begin with "safe.cfb", which also catches a temporary file made by adding
    // a suffix.
    files += entry.path().filename().string().rfind("safe.cfb", 0) == 0;
  }
  EXPECT_EQ(1u, files);
  // The changes are still there to be saved once there is room.
  ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
  root.Reset();
  ASSERT_EQ(S_OK, Open(path, kOpenRead, root));
  EXPECT_EQ((std::vector<std::u16string>{u"New", u"Old"}), ElementNames(root.get()));
}

// A new root over an existing file leaves the file as it was until the
// root is first written: a save given up before then (a transacted root
// released uncommitted) or failing in its first commit loses nothing; a
// direct root released unchanged still leaves an empty file, as created.
TEST(StorageTest, CreatingOverAnExistingFileKeepsItUntilTheFirstWrite) {
  const std::string path = TempFile("existing.cfb");
  {
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, Create(path, kCreateDirect, root));
    WriteStream(root.get(), u"Old", MakeContent(3000, 24));
  }
  const Bytes before = FileBytes(path);
  {
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, Create(path, kCreateTransacted, root));
    // Creating with STGM_CREATE has to leave the old bytes alone, as nothing has been committed
    // yet.
    EXPECT_EQ(before, FileBytes(path));
    WriteStream(root.get(), u"New", MakeContent(200000, 25));
    // Declared after the root, so the limit is gone before the root is released at the end of the
    // scope.
    testsupport::FileSizeLimit limit(64 * 1024);
    EXPECT_EQ(STG_E_MEDIUMFULL, root->Commit(STGC_DEFAULT));
  }
  EXPECT_EQ(before, FileBytes(path));
  {
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, Create(path, kCreateDirect, root));
    // Still the old content while the root is open; the empty storage replaces it only on release,
    // as the reader below shows.
    EXPECT_EQ(before, FileBytes(path));
  }
  Ref<IStorage> reader;
  ASSERT_EQ(S_OK, Open(path, kOpenRead, reader));
  EXPECT_TRUE(ElementNames(reader.get()).empty());
}

TEST(StorageTest, TemporaryFileIsDeletedOnRelease) {
  Ref<IStorage> root;
  ASSERT_EQ(S_OK,
            StgCreateDocfile(nullptr, kCreateTransacted | STGM_DELETEONRELEASE, 0, root.Out()));
  STATSTG stat{};
  ASSERT_EQ(S_OK, root->Stat(&stat, STATFLAG_DEFAULT));
  std::u16string name = stat.pwcsName;
  CoTaskMemFree(stat.pwcsName);
  // Stat gives a Windows path, which has to be translated before the file system can be asked
  // about it.
  auto linux = win::LinuxPathFromWindows(name);
  ASSERT_TRUE(linux.has_value());
  EXPECT_TRUE(std::filesystem::exists(*linux));
  WriteStream(root.get(), u"S", MakeContent(10, 23));
  // Committing does not make the file permanent: it still goes with the last release.
  ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
  root.Reset();
  EXPECT_FALSE(std::filesystem::exists(*linux));
}

TEST(StorageTest, StoragesNestUpTo256Deep) {
  std::string path = TempFile("deep.cfb");
  {
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, Create(path, kCreateDirect, root));
    // Entry 0 is borrowed from the root, which releases itself. Each later entry is a raw pointer
    // that owns one reference and is released by hand below.
    std::vector<IStorage*> chain{root.get()};
    for (int depth = 1; depth <= 256; ++depth) {
      IStorage* next = nullptr;
      ASSERT_EQ(S_OK, chain.back()->CreateStorage(u"d", kElementMode, 0, 0, &next));
      chain.push_back(next);
    }
    IStorage* tooDeep = nullptr;
    // The chain holds the root and 256 levels by now, so this would be level 257.
    EXPECT_EQ(STG_E_ACCESSDENIED, chain.back()->CreateStorage(u"d", kElementMode, 0, 0, &tooDeep));
    WriteStream(chain.back(), u"Leaf", MakeContent(3, 25));
    // Releases from the deepest level up and stops before entry 0, which the Ref still owns.
    for (size_t i = chain.size() - 1; i > 0; --i) chain[i]->Release();
  }
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, Open(path, kOpenRead, root));
  std::u16string leaf;
  for (int depth = 0; depth < 256; ++depth) leaf += u"d/";
  Bytes bytes;
  ASSERT_EQ(S_OK, ReadStream(root.get(), leaf + u"Leaf", &bytes));
  EXPECT_EQ(MakeContent(3, 25), bytes);
}

// A new stream takes the bytes handed to it; a stream that holds bytes
// already is written at its position as Write writes; either way the file
// holds them after a reopen, and a read-only stream refuses them.
TEST(StorageTest, StreamBytesAreTakenByANewStreamAndWrittenAtThePositionOfAnother) {
  std::string path = TempFile("taken.cfb");
  const Bytes big = MakeContent(3 * 1024 * 1024, 31);
  const Bytes head = MakeContent(10, 32);
  const Bytes tail = MakeContent(8, 33);
  {
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, Create(path, kCreateDirect, root));
    Ref<IStream> fresh;
    ASSERT_EQ(S_OK, root->CreateStream(u"New", kCreateDirect, 0, 0, fresh.Out()));
    // Passes a copy, because the call takes the bytes away and the original is needed for the
    // comparison.
    Bytes given = big;
    ASSERT_EQ(S_OK, BwWriteStreamBytes(fresh.get(), &given));
    EXPECT_TRUE(given.empty());
    ULARGE_INTEGER position{};
    // Although the bytes are taken over whole, the position has to end up behind them, as after an
    // ordinary write.
    ASSERT_EQ(S_OK, fresh->Seek({}, STREAM_SEEK_CUR, &position));
    EXPECT_EQ(position.QuadPart, big.size());

    Ref<IStream> old;
    ASSERT_EQ(S_OK, root->CreateStream(u"Old", kCreateDirect, 0, 0, old.Out()));
    ULONG written = 0;
    ASSERT_EQ(S_OK, old->Write(head.data(), static_cast<ULONG>(head.size()), &written));
    LARGE_INTEGER four{};
    four.QuadPart = 4;
    ASSERT_EQ(S_OK, old->Seek(four, STREAM_SEEK_SET, nullptr));
    Bytes more = tail;
    // From position 4, the 8 bytes cover 4 to 11: they overwrite the last six of the ten and
    // extend the stream to 12.
    ASSERT_EQ(S_OK, BwWriteStreamBytes(old.get(), &more));
    EXPECT_TRUE(more.empty());
  }
  Bytes expectedOld(head.begin(), head.begin() + 4);
  expectedOld.insert(expectedOld.end(), tail.begin(), tail.end());
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, Open(path, kOpenRead, root));
  Bytes bytes;
  ASSERT_EQ(S_OK, ReadStream(root.get(), u"New", &bytes));
  // A plain comparison, so a failure does not print megabytes of bytes.
  EXPECT_TRUE(bytes == big);
  ASSERT_EQ(S_OK, ReadStream(root.get(), u"Old", &bytes));
  EXPECT_EQ(bytes, expectedOld);

  Ref<IStream> readOnly;
  ASSERT_EQ(S_OK, root->OpenStream(u"Old", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                   readOnly.Out()));
  Bytes refused = tail;
  EXPECT_EQ(BwWriteStreamBytes(readOnly.get(), &refused), STG_E_ACCESSDENIED);
  // On failure the bytes stay with the caller; only a successful call empties them.
  EXPECT_EQ(refused, tail);
}

TEST(StorageTest, LargeFileNeedsAllocationIndexSectors) {
  // More than 109 allocation table sectors (6.8 MiB of sectors) need the
  // table's index to continue outside the header.
  std::string path = TempFile("large.cfb");
  // One table sector maps 128 sectors. These 8 MiB fill 16384 sectors and so need at least 128
  // table sectors, more than the 109 that the header can list.
  const Bytes big = MakeContent(8 * 1024 * 1024, 24);
  {
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, Create(path, kCreateDirect, root));
    WriteStream(root.get(), u"Big", big);
  }
  Ref<IStorage> root;
  ASSERT_EQ(S_OK, Open(path, kOpenRead, root));
  Bytes bytes;
  ASSERT_EQ(S_OK, ReadStream(root.get(), u"Big", &bytes));
  EXPECT_TRUE(bytes == big);
}

}  // namespace
