// Memory-backed file mappings: named ones found again in this program and
// in a started one, views bounded by the mapping, and a name that goes
// with its creator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "win/Events.h"
#include "win/FileMapping.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace {

// The longest wait for the peer program, in milliseconds: one that never signals or ends fails the
// test after ten seconds instead of hanging it.
constexpr DWORD kPeerWaitMs = 10000;

// The length is given by the caller because a view is plain bytes with no terminator, and a fresh
// one is full of NULs that would end a C string at once.
std::string ViewText(void* view, size_t size) { return {static_cast<const char*>(view), size}; }

// The peer program, started with an argument vector.
HANDLE StartPeer(const std::vector<std::string>& arguments) {
  // The binary folder is a Linux path, while CreateProcessA is given a Windows path in narrow
  // text, hence the two conversions.
  const std::string peer =
      *win::WideToAnsi(win::WindowsPathFromLinux(testsupport::BinDir() + "/bw-shared-object-peer"));
  PROCESS_INFORMATION info;
  if (!CreateProcessA(peer.c_str(), arguments, 0, nullptr, &info)) return nullptr;
  // The process handle goes to the caller, who waits on it and closes it; a null result means the
  // program did not start.
  return info.hProcess;
}

TEST(FileMapping, ANamedMappingIsSharedByItsHandlesAndGoesWithTheLast) {
  HANDLE made = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 10, "Blk0");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  // A length of zero maps everything from the offset to the end, here all ten bytes.
  auto* writable = static_cast<char*>(MapViewOfFile(made, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(writable, nullptr);
  EXPECT_EQ(ViewText(writable, 10), std::string(10, '\0'));
  std::memcpy(writable, "0123456789", 10);

  // Creating a name that is taken still gives a handle, which has to be closed like the others.
  // Only the last error tells this case from a new mapping, so it is read before any other call
  // can change it.
  HANDLE again = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 99, "Blk0");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  HANDLE opened = OpenFileMappingA(FILE_MAP_READ, FALSE, "Blk0");
  ASSERT_NE(opened, nullptr);
  void* view = MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  // The bytes were written through the first handle's view, so reading them here shows that both
  // views share one memory.
  EXPECT_EQ(ViewText(view, 10), "0123456789");
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, "blk0"), nullptr);  // names keep their case

  EXPECT_TRUE(UnmapViewOfFile(view));
  // The address no longer starts a view after the first unmap, so a second one is refused.
  EXPECT_FALSE(UnmapViewOfFile(view));
  EXPECT_TRUE(UnmapViewOfFile(writable));
  // Each of the three handles keeps the name alive, so the open that must fail comes after all of
  // them are closed.
  for (HANDLE handle : {made, again, opened}) EXPECT_TRUE(CloseHandle(handle));
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, "Blk0"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(FileMapping, ViewsStayInsideTheMappingAndVirtualQueryGivesTheirBytes) {
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 6, nullptr);
  ASSERT_NE(mapping, nullptr);
  struct Case {
    DWORD offset;
    SIZE_T bytes;
    bool mapped;
  };
  // The mapping has six bytes. Seven run one past the end, offset 4096 starts beyond it, and
  // offset 1 lies inside but is refused because an offset must fall on an allocation boundary. A
  // length of zero that starts at 0 would take all six.
  for (const Case& c : {Case{0, 7, false}, Case{1, 0, false}, Case{4096, 0, false},
                        Case{0, 6, true}, Case{0, 2, true}}) {
    SCOPED_TRACE(testing::Message() << c.offset << "+" << c.bytes);
    void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, c.offset, c.bytes);
    EXPECT_EQ(view != nullptr, c.mapped);
    if (!view) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
      continue;
    }
    MEMORY_BASIC_INFORMATION info;
    // The query is made one byte into the view to tell the two results apart: the size counts from
    // the queried address to the view's end, 6 - 1 = 5 or 2 - 1 = 1, while the base is still the
    // view's start.
    ASSERT_EQ(VirtualQuery(static_cast<char*>(view) + 1, &info, sizeof info), sizeof info);
    EXPECT_EQ(info.RegionSize, (c.bytes ? c.bytes : 6) - 1);
    EXPECT_EQ(info.AllocationBase, view);
    UnmapViewOfFile(view);
    // Only the address is used here, not the memory behind it: after the unmap it belongs to no
    // view and the query answers zero.
    EXPECT_EQ(VirtualQuery(view, &info, sizeof info), 0u);
  }
  // A mapping without a file has nothing to take its size from, so a size of zero is an error.
  EXPECT_EQ(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, "none"),
            nullptr);
  EXPECT_EQ(MapViewOfFile(nullptr, FILE_MAP_READ, 0, 0, 0), nullptr);
  CloseHandle(mapping);
}

TEST(FileMapping, AStartedProgramWritesIntoOurMappingAndSignals) {
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, "Ours");
  // The event and the mapping are made before the peer starts, because it is handed only their
  // names and has to find both.
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "OursReady");
  ASSERT_NE(mapping, nullptr);
  HANDLE peer = StartPeer({"write", "Ours", "OursReady", "scanned"});
  ASSERT_NE(peer, nullptr);
  ASSERT_EQ(WaitForSingleObject(ready, kPeerWaitMs), WAIT_OBJECT_0);
  // The exit code is final only once the process has ended, so the signal alone is not enough. The
  // code starts at 99 so that the zero must come from the call.
  ASSERT_EQ(WaitForSingleObject(peer, kPeerWaitMs), WAIT_OBJECT_0);
  DWORD code = 99;
  EXPECT_TRUE(GetExitCodeProcess(peer, &code));
  EXPECT_EQ(code, 0u);
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  EXPECT_EQ(ViewText(view, 7), "scanned");
  UnmapViewOfFile(view);
  for (HANDLE handle : {mapping, ready, peer}) CloseHandle(handle);
}

TEST(FileMapping, AStartedProgramsMappingIsOpenedAndGoesWhenItIsTerminated) {
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "TheirsReady");
  HANDLE peer = StartPeer({"hold", "Theirs", "TheirsReady", "image"});
  ASSERT_NE(peer, nullptr);
  // Here the peer makes the mapping, so its name can be opened only after the signal.
  ASSERT_EQ(WaitForSingleObject(ready, kPeerWaitMs), WAIT_OBJECT_0);
  HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, TRUE, "Theirs");
  ASSERT_NE(mapping, nullptr);
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  MEMORY_BASIC_INFORMATION info;
  ASSERT_EQ(VirtualQuery(view, &info, sizeof info), sizeof info);
  // This side never chose the size, so the query supplies it: five bytes for "image".
  EXPECT_EQ(ViewText(view, info.RegionSize), "image");
  // Our view and handle are given up first, so that nothing on this side can keep the name alive
  // when the peer is terminated.
  UnmapViewOfFile(view);
  CloseHandle(mapping);

  EXPECT_TRUE(TerminateProcess(peer, 7));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(peer, &code));
  EXPECT_EQ(code, 7u);
  // A process that has ended leaves its handle signalled, so a wait of zero is enough.
  EXPECT_EQ(WaitForSingleObject(peer, 0), WAIT_OBJECT_0);
  // An ended process cannot be terminated again; the second call fails.
  EXPECT_FALSE(TerminateProcess(peer, 8));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, TRUE, "Theirs"), nullptr);
  CloseHandle(peer);
  CloseHandle(ready);
}

// A forked child shares this program's named objects; when it ends (its
// exit handlers run), they and the folder started programs find them in
// stay this program's: a started program still writes into our mapping and
// signals our event, and new names are still made.
TEST(FileMapping, AForkedChildThatEndsLeavesOurNamedObjectsToStartedPrograms) {
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, "Kept");
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "KeptReady");
  ASSERT_NE(mapping, nullptr);
  ASSERT_NE(ready, nullptr);
  // The child's body is empty because its ending is what is tested.
  const testsupport::ProgramResult child = testsupport::RunForked([] {});
  ASSERT_EQ(child.exitCode, 0) << child.output;

  // The peer starts only after the child has ended, so it has to find names that the child's exit
  // handlers could have removed.
  HANDLE peer = StartPeer({"write", "Kept", "KeptReady", "kept"});
  ASSERT_NE(peer, nullptr);
  ASSERT_EQ(WaitForSingleObject(ready, kPeerWaitMs), WAIT_OBJECT_0);
  ASSERT_EQ(WaitForSingleObject(peer, kPeerWaitMs), WAIT_OBJECT_0);
  DWORD code = 99;
  EXPECT_TRUE(GetExitCodeProcess(peer, &code));
  EXPECT_EQ(code, 0u);
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  EXPECT_EQ(ViewText(view, 4), "kept");
  UnmapViewOfFile(view);
  HANDLE fresh = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, "Fresh");
  EXPECT_NE(fresh, nullptr) << "a new name after the child's end";
  for (HANDLE handle : {fresh, mapping, ready, peer}) CloseHandle(handle);
}

}  // namespace
