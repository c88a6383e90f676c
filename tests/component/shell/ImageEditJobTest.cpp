// The hand-off of a picture to the image editor stand-in: where the editor
// is found, what it is given, how the job polls on the test clock, and the
// read-back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/ImageEditJob.h"
#include "files/PictureFile.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "win/Files.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Timer.h"

namespace {

// Counts the notices, so a test can tell a single one from none and from a repeated one.
struct CountingNotifier : ImageEditNotifier {
  void EditorDone() override { ++done; }
  int done = 0;
};

class ImageEditJobTest : public ::testing::Test {
 protected:
  // Environment, registry and clock belong to the whole process, so each change registers its
  // undoing with the guard, and TearDown runs them all.
  void SetUp() override {
    // mkdtemp writes the final name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char folder[] = "/tmp/bweditjobXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    state_.AtEnd([this] { std::filesystem::remove_all(folder_); });
    // A registry file of the test's own; the program's is taken back after.
    state_.AtEnd([saved = std::string(std::getenv("BW_REGISTRY_FILE"))] {
      // The old path was copied into a string, because getenv's pointer need not survive a setenv.
      // The variable has to be set before the test runs, as a string cannot be made from a null
      // pointer.
      setenv("BW_REGISTRY_FILE", saved.c_str(), 1);
      BwRegistryReset();
    });
    setenv("BW_REGISTRY_FILE", (folder_ + "/test.reg").c_str(), 1);
    // The reset comes after the variable is set, here as in the undoing, so the registry starts
    // afresh with the new path already in place.
    BwRegistryReset();
    krx_ = testsupport::BinDir() + "/../outside-bin/KRX";
    argsFile_ = folder_ + "/args.txt";
    // The stand-in's settings; a test may add its waiting time.
    state_.AtEnd([] {
      unsetenv("BW_KRX_ARGS_FILE");
      unsetenv("BW_KRX_ACTION");
      unsetenv("BW_KRX_LINGER_MS");
    });
    setenv("BW_KRX_ARGS_FILE", argsFile_.c_str(), 1);
    setenv("BW_KRX_ACTION", "handoff", 1);
    // From here the job's timers move with BwAdvanceClock. The started editor is a real process
    // and still runs in real time, so the tests have to deal with two clocks.
    BwUseManualClock(true);
    state_.AtEnd([] { BwUseManualClock(false); });
  }
  void TearDown() override { state_.Release(); }
  static void SetValue(HKEY root, const std::u16string& key, const char16_t* name,
                       const std::u16string& value) {
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened,
                              nullptr),
              ERROR_SUCCESS);
    // The size of a string value is given in bytes and includes the terminating null: an empty
    // string is written as 2 bytes.
    ASSERT_EQ(RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
    RegCloseKey(opened);
  }
  // The maker's editor installed: the machine key and "KRX.EXE" in the
  // folder "Krxf" names.
  void InstallEditor() {
    // The space in the folder's name makes the start depend on the program's path being handled as
    // one piece.
    const std::string editorFolder = folder_ + "/Krx Editor";
    std::filesystem::create_directory(editorFolder);
    std::filesystem::copy_file(krx_, editorFolder + "/KRX");
    // An empty value name means the key's default value, so this creates the key with just an
    // empty string in it.
    SetValue(HKEY_LOCAL_MACHINE, ImageEditJob::kEditorKey, u"", u"");
    SetValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\Common\\SETUP\\Folder", u"Krxf",
             win::WindowsPathFromLinux(editorFolder));
  }
  // The ".bmg" file type opens pictures with the stand-in.
  void AssociateBmg() {
    // The look-up takes two steps: the extension's default value names the file type, and that
    // type's open command names the program. The picture's path takes the place of %1, with quotes
    // round it in case it has spaces.
    SetValue(HKEY_CLASSES_ROOT, u".bmg", nullptr, u"BwBmgFile");
    SetValue(HKEY_CLASSES_ROOT, u"BwBmgFile\\shell\\open\\command", nullptr,
             u"\"" + win::WindowsPathFromLinux(krx_) + u"\" \"%1\"");
  }
  static void WritePicture(const std::u16string& path) {
    std::ofstream out(*win::LinuxPathFromWindows(path), std::ios::binary);
    // A 14-byte file header and 4 bytes of data. The header states the total of 18 and the data's
    // offset of 14, so both have to follow a change of the array.
    const char bytes[18] = {'B', 'M', 18, 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0, 1, 2, 3, 4};
    out.write(bytes, sizeof bytes);
  }
  std::vector<std::string> Arguments() const {
    std::ifstream in(argsFile_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Real time (up to 8 s) for the started editor's process to end.
  static void WaitForTheEditorToEnd(const ImageEditJob& job) {
    // Measured on the steady clock, since the manual clock neither moves by itself nor drives the
    // other process.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (job.IsEditorRunning() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(job.IsEditorRunning());
  }
  // Real time for the started stand-in to run and end.
  void LetTheEditorRun(int milliseconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!std::filesystem::exists(argsFile_) && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

  std::string folder_;
  std::string krx_;
  std::string argsFile_;

 private:
  testsupport::ProcessStateGuard state_;
};

TEST_F(ImageEditJobTest, TheMakersEditorGetsTheSwitchThePictureAndTheTitle) {
  InstallEditor();
  ImageEditJob job;
  ASSERT_TRUE(job.IsEditorAvailable());
  ASSERT_TRUE(job.MakeTempPicturePath());
  WritePicture(job.GetPicturePath());
  CountingNotifier notifier;
  ASSERT_TRUE(job.Start(&notifier));
  LetTheEditorRun(300);
  // Narrows the path unit by unit, which is right only while it is plain ASCII.
  const std::string path(job.GetPicturePath().begin(), job.GetPicturePath().end());
  EXPECT_EQ(Arguments(), (std::vector<std::string>{"/BwImageEdit", path, "Dravikイメージ編集"}));
  // The manual clock has not moved, so the job has not polled yet and still counts as started,
  // even if the process has already ended.
  EXPECT_FALSE(job.Start(&notifier)) << "one launcher at a time";
}

// IsEditorAvailable speaks only for the maker's editor, so it is false here although Start
// succeeds through the file type. A program found that way gets the path alone, without the switch
// and the title.
TEST_F(ImageEditJobTest, WithoutTheMachineKeyTheBmgFileTypeDecides) {
  AssociateBmg();
  ImageEditJob job;
  EXPECT_FALSE(job.IsEditorAvailable());
  ASSERT_TRUE(job.MakeTempPicturePath());
  WritePicture(job.GetPicturePath());
  CountingNotifier notifier;
  // The refused call comes first to show that it leaves the job free to start.
  EXPECT_FALSE(job.Start(nullptr)) << "a notifier is needed";
  ASSERT_TRUE(job.Start(&notifier));
  LetTheEditorRun(300);
  const std::string path(job.GetPicturePath().begin(), job.GetPicturePath().end());
  EXPECT_EQ(Arguments(), (std::vector<std::string>{path}));
}

TEST_F(ImageEditJobTest, AnEditorThatHandsThePictureOnIsWatchedThroughTheFilesStamp) {
  InstallEditor();
  ImageEditJob job;
  ASSERT_TRUE(job.MakeTempPicturePath());
  WritePicture(job.GetPicturePath());
  CountingNotifier notifier;
  ASSERT_TRUE(job.Start(&notifier));
  // The stand-in hands the picture on and ends at once; a loaded machine
  // may take a while to let it.
  WaitForTheEditorToEnd(job);
  // The process has to be gone before this point: the first tick, at 3000 ms, is where the job
  // finds it ended and turns to watching the file.
  BwAdvanceClock(2999);
  EXPECT_FALSE(job.IsWatchingFile()) << "no tick before 3000 ms";
  BwAdvanceClock(1);
  EXPECT_TRUE(job.IsWatchingFile());
  EXPECT_TRUE(job.IsPolling());
  // The running editor saves the picture: its write time changes.
  const std::string linux = *win::LinuxPathFromWindows(job.GetPicturePath());
  // A fixed stamp far in the past is certain to differ from the one the file has, however coarse
  // the file system's times are. It is also an earlier one, so the job has to react to a change of
  // the stamp and not just to a newer one.
  const timespec times[2] = {{946684800, 0}, {946684800, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, linux.c_str(), times, 0), 0);
  BwAdvanceClock(49);
  EXPECT_EQ(notifier.done, 0) << "the next tick comes 50 ms later";
  BwAdvanceClock(1);
  EXPECT_EQ(notifier.done, 1);
  EXPECT_FALSE(job.IsPolling());
  // Time for twenty more ticks of 50 ms, none of which may report the editor a second time.
  BwAdvanceClock(1000);
  EXPECT_EQ(notifier.done, 1);
}

TEST_F(ImageEditJobTest, AWatchedEditorIsDoneWhenItEnds) {
  InstallEditor();
  // Set before Start, because a process gets its environment when it is created.
  setenv("BW_KRX_ACTION", "linger", 1);
  setenv("BW_KRX_LINGER_MS", "400", 1);
  ImageEditJob job;
  ASSERT_TRUE(job.MakeTempPicturePath());
  WritePicture(job.GetPicturePath());
  CountingNotifier notifier;
  ASSERT_TRUE(job.Start(&notifier));
  BwAdvanceClock(3000);
  EXPECT_FALSE(job.IsWatchingFile()) << "the process is waited for";
  EXPECT_EQ(notifier.done, 0);
  WaitForTheEditorToEnd(job);
  // The end of the process is noticed at the next tick, 50 ms on, and not at the moment it
  // happens.
  BwAdvanceClock(50);
  EXPECT_EQ(notifier.done, 1);
}

TEST_F(ImageEditJobTest, ReadingBackTriesTenTimesHalfASecondApart) {
  ImageEditJob job;
  ASSERT_TRUE(job.MakeTempPicturePath());
  std::vector<uint8_t> dib;
  DWORD before = GetTickCount();
  EXPECT_FALSE(job.ReadBack(&dib));
  // Ten tries with 500 ms each. The test does not advance the clock here, so the waiting inside
  // ReadBack is what moves it.
  EXPECT_EQ(GetTickCount() - before, 5000u);
  // A 1 x 1 picture of 24 bits.
  const std::vector<uint8_t> packed = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24,
                                       0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 8, 7, 0};
  // The packed form is 44 bytes: a header of 40, then one row of three colour bytes filled up to
  // four. The file header is added by the writer and has to be gone again in what ReadBack
  // answers.
  ASSERT_TRUE(picture_file::WriteBitmapFile(job.GetPicturePath().c_str(), packed));
  before = GetTickCount();
  ASSERT_TRUE(job.ReadBack(&dib));
  // Even a file that is ready costs one wait, so the pause comes before each try and not after a
  // failed one.
  EXPECT_EQ(GetTickCount() - before, 500u);
  EXPECT_EQ(dib, packed);
}

TEST_F(ImageEditJobTest, TheTemporaryFolderIsPrivateAndRemoved) {
  ImageEditJob job;
  ASSERT_TRUE(job.MakeTempPicturePath());
  // A copy, because RemoveTempFolder empties the job's own path while the test still needs the old
  // one.
  const std::u16string path = job.GetPicturePath();
  EXPECT_EQ(path.substr(path.rfind(u'\\') + 1), u"DRAVIMG.BMP");
  WritePicture(path);
  const std::string folder =
      std::filesystem::path(*win::LinuxPathFromWindows(path)).parent_path().string();
  struct stat info {};
  ASSERT_EQ(::stat(std::filesystem::path(folder).parent_path().c_str(), &info), 0);
  // The mode is checked on the folder above the picture's own; the mask drops the file type bits
  // that st_mode also holds.
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "inside the private temporary folder";
  job.RemoveTempFolder();
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(job.GetPicturePath().empty());
}

}  // namespace
