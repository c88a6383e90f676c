// Scanning through the helper "BwTwain.exe" (its stand-in, copied into the
// maker's library folder): the command line it gets, the main window
// disabled while it runs (painting only), the images read from its
// blocks and handed to the drawing component with code 46.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../commands/CommandLayer.h"
#include "DocumentAccess.h"
#include "QuietDocumentAccess.h"
#include "StartupTestSupport.h"
#include "TestSupport.h"
#include "TwainScanner.h"
#include "shared/ByteOrder.h"
#include "win/FileMapping.h"
#include "win/Paint.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Window.h"

namespace twaintest {

constexpr char16_t kSetupFolderKey[] = u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder";

// The component's document access object, keeping each image handed over
// with code 46 and whether the main window was enabled then.
class ScanRecordingAccess final : public coretest::QuietDocumentAccess {
 public:
  HRESULT ExecuteByCode(LONG code, void* first, void* second) override {
    codes.push_back(code);
    const auto* data = static_cast<const uint8_t*>(first);
    const DWORD size = *static_cast<const DWORD*>(second);
    images.emplace_back(data, data + size);
    enabledAtHandOver.push_back(IsWindowEnabled(mainWindow) != FALSE);
    return 1;
  }

  HWND mainWindow = nullptr;
  std::vector<LONG> codes;
  std::vector<std::vector<uint8_t>> images;
  std::vector<bool> enabledAtHandOver;
};

// What the main window saw: whether it was enabled at each paint, and the
// other messages that reached it.
struct MainWindowLog {
  std::vector<bool> enabledAtPaint;
  std::vector<UINT> userMessages;
};
MainWindowLog* twainWindowLog = nullptr;

LRESULT MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT && twainWindowLog) {
    twainWindowLog->enabledAtPaint.push_back(IsWindowEnabled(hwnd) != FALSE);
  }
  if (message >= WM_USER && twainWindowLog) twainWindowLog->userMessages.push_back(message);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

class TwainScanning : public coretest::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    twainWindowLog = &log;
    WNDCLASSW wc{};
    wc.lpfnWndProc = MainWindowProc;
    wc.lpszClassName = u"BwTwainMain";
    RegisterClassW(&wc);
    main = CreateWindowExW(0, u"BwTwainMain", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                           nullptr, nullptr, nullptr);
    root.Property(u"hWnd", coretest::LongValue(static_cast<int32_t>(BwHandleValue(main))));
    scanned.mainWindow = main;
    core::DocumentAccessReference() = &scanned;

    const std::string drive = win::DriveCFolder();
    std::filesystem::create_directories(drive + "/WINDOWS");
    std::filesystem::create_directories(drive + "/Lib");
    std::ofstream(drive + "/WINDOWS/TWAIN_32.DLL") << "library";
    std::filesystem::copy_file(testsupport::BinDir() + "/../outside-bin/BwTwain",
                               drive + "/Lib/BwTwain",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kSetupFolderKey, u"Bwlib32", u"C:\\Lib\\"));
    argsFile = testsupport::TempRoot() + "/twain-arguments";
    std::filesystem::remove(argsFile);
    setenv("BW_TWAIN_ARGS_FILE", argsFile.c_str(), 1);
  }
  void TearDown() override {
    for (const char* name : {"BW_TWAIN_ARGS_FILE", "BW_TWAIN_ACTION", "BW_TWAIN_IMAGES",
                             "BW_TWAIN_COUNT", "BW_TWAIN_BLOCK0_BYTES", "BW_TWAIN_LINGER_MS"}) {
      unsetenv(name);
    }
    std::filesystem::remove_all(win::DriveCFolder() + "/WINDOWS");
    std::filesystem::remove_all(win::DriveCFolder() + "/Lib");
    DestroyWindow(main);
    twainWindowLog = nullptr;
    StartupTest::TearDown();
  }

  // The helper's command line, or nothing when it did not run.
  std::optional<std::string> HelperCommandLine() const {
    std::ifstream in(argsFile, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  HWND main = nullptr;
  MainWindowLog log;
  ScanRecordingAccess scanned;
  std::string argsFile;
};

TEST(TwainHelper, TheCommandLineCarriesTheSwitchTheWindowAndTheQuotedName) {
  EXPECT_EQ(Joined(core::TwainHelperArguments(core::kTwainScanSwitch, 4660)),
            "-Scan2-4660 -APNAME-\"Dravik\"");
  EXPECT_EQ(Joined(core::TwainHelperArguments(core::kTwainSelectSwitch, 4660)),
            "-Select--4660 -APNAME-\"Dravik\"");
}

// The command table's handler of a command, called as the runner calls it.
int RunHandler(uint32_t command) { return core::FindCommandTableEntry(command)->handler(command); }

TEST_F(TwainScanning, WithoutTheTwainLibraryBothCommandsDoNothing) {
  std::filesystem::remove_all(win::DriveCFolder() + "/WINDOWS");
  core::TwainScanner scanner;
  EXPECT_FALSE(scanner.Initialize());
  EXPECT_STREQ(scanner.format, "JPG");
  EXPECT_FALSE(scanner.Scan());
  EXPECT_FALSE(scanner.SelectSource());
  for (uint32_t command : {core::kScanCommand, core::kSelectTwainSourceCommand}) {
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone) << command;
  }
  EXPECT_FALSE(HelperCommandLine().has_value());
  EXPECT_TRUE(scanned.codes.empty());
  EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(TwainScanning, AHelperThatCannotStartLeavesTheWindowEnabled) {
  std::filesystem::remove(win::DriveCFolder() + "/Lib/BwTwain");
  core::TwainScanner scanner;
  ASSERT_TRUE(scanner.Initialize());
  EXPECT_TRUE(scanner.Scan());
  EXPECT_TRUE(IsWindowEnabled(main));
  EXPECT_TRUE(scanned.codes.empty());
}

TEST_F(TwainScanning, ScanningInsertsTheBlocksTheCountAsksForWithTheWindowDisabled) {
  struct Case {
    const char* images;
    const char* count;
    size_t inserted;
  };
  for (const Case& c : {Case{"3", "3", 3}, Case{"1", "0", 1}, Case{"3", "2", 2}, Case{"2", "5", 2},
                        Case{"2", "501", 0}, Case{"1", "500", 1}}) {
    SCOPED_TRACE(testing::Message() << c.images << " images, count " << c.count);
    setenv("BW_TWAIN_IMAGES", c.images, 1);
    setenv("BW_TWAIN_COUNT", c.count, 1);
    scanned = ScanRecordingAccess{};
    scanned.mainWindow = main;
    InvalidateRect(main, nullptr, FALSE);
    log = MainWindowLog{};
    // The table's handler itself: the command runner paints what is
    // pending before it calls the handler.
    ASSERT_EQ(RunHandler(core::kScanCommand), shared::kCommandDone);

    EXPECT_EQ(HelperCommandLine(),
              Joined(core::TwainHelperArguments(core::kTwainScanSwitch, BwHandleValue(main))));
    ASSERT_EQ(scanned.images.size(), c.inserted);
    for (size_t i = 0; i < c.inserted; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(scanned.codes[i], core::kInsertScannedImageCode);
      // Each image is the helper's whole 58-byte bitmap file, block 0's
      // after its 4-byte head; its pixel tells its number.
      const std::vector<uint8_t>& image = scanned.images[i];
      ASSERT_EQ(image.size(), 58u);
      EXPECT_EQ(image[0], 'B');
      EXPECT_EQ(shared::ReadU32LE(&image[2]), 58u);
      EXPECT_EQ(image[54], i);
      EXPECT_FALSE(scanned.enabledAtHandOver[i]);
    }
    EXPECT_EQ(log.enabledAtPaint, std::vector<bool>{false});
    EXPECT_TRUE(IsWindowEnabled(main));
    // The helper was ended after the reading: its blocks went with it.
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, "DuriRoZaziVu0"), nullptr);
  }
}

TEST_F(TwainScanning, ABlockZeroShorterThanItsHeadGivesNothing) {
  setenv("BW_TWAIN_BLOCK0_BYTES", "3", 1);
  ASSERT_EQ(core::RunCommand(core::kScanCommand), shared::kCommandDone);
  EXPECT_TRUE(HelperCommandLine().has_value());
  EXPECT_TRUE(scanned.codes.empty());
  // A block 0 that ends inside its first image hands over what it holds.
  setenv("BW_TWAIN_BLOCK0_BYTES", "10", 1);
  ASSERT_EQ(core::RunCommand(core::kScanCommand), shared::kCommandDone);
  ASSERT_EQ(scanned.images.size(), 1u);
  EXPECT_EQ(scanned.images[0].size(), 6u);
}

TEST_F(TwainScanning, SourceSelectionNeverReadsTheBlocksEvenWhenSignalled) {
  // The helper writes its blocks and signals, then ends by itself.
  setenv("BW_TWAIN_LINGER_MS", "200", 1);
  InvalidateRect(main, nullptr, FALSE);
  PostMessageW(main, WM_USER + 1, 0, 0);
  ASSERT_EQ(RunHandler(core::kSelectTwainSourceCommand), shared::kCommandDone);
  EXPECT_EQ(HelperCommandLine(),
            Joined(core::TwainHelperArguments(core::kTwainSelectSwitch, BwHandleValue(main))));
  EXPECT_TRUE(scanned.codes.empty());
  EXPECT_EQ(log.enabledAtPaint, std::vector<bool>{false});
  // Every message but WM_PAINT was taken off the queue and dropped.
  EXPECT_TRUE(log.userMessages.empty());
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_USER, WM_USER + 1, PM_REMOVE));
  EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(TwainScanning, AHelperEndingWithoutTheEventInsertsNothing) {
  setenv("BW_TWAIN_ACTION", "end", 1);
  ASSERT_EQ(core::RunCommand(core::kScanCommand), shared::kCommandDone);
  EXPECT_TRUE(HelperCommandLine().has_value());
  EXPECT_TRUE(scanned.codes.empty());
  EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(TwainScanning, AQuitTakenDuringTheWaitIsPostedAgain) {
  PostQuitMessage(5);
  ASSERT_EQ(core::RunCommand(core::kScanCommand), shared::kCommandDone);
  EXPECT_TRUE(scanned.codes.empty());
  EXPECT_TRUE(IsWindowEnabled(main));
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 5u);
}

}  // namespace twaintest
