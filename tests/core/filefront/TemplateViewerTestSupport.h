// The template viewer's tests' common ground: the file viewer stand-in
// registered in process, a group folder of product files (container files
// with their title and updater, one of them protected by a password), the
// document the previews are drawn in (a run-time object that notes its
// loads, closes and saves), the component's page capture answering each
// loaded file with a bitmap of a colour of its own, and the messages shown
// by their codes.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../core/filefront/FileViewerClient.h"
#include "../../core/filefront/TemplateCommands.h"
#include "../../core/filefront/TemplateViewerDialog.h"
#include "../../core/framework/StorageFile.h"
#include "../../core/proxies/DocumentAccess.h"
#include "../commondialogs/DialogKeys.h"
#include "../commondialogs/ModalDialogSteps.h"
#include "QuietDocumentAccess.h"
#include "TemplateGroupsTestSupport.h"
#include "bwdoc/DocProp.h"
#include "com/ComApi.h"
#include "outside/CollectionFile.h"
#include "outside/FileViewer.h"
#include "win/MessageBox.h"

namespace templateviewertest {

namespace fs = std::filesystem;
namespace ff = core::filefront;
using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextOf;

// The page capture: code 38 a 4 x 6 packed DIB of the loaded file's
// colour, 37 the bytes "GIF89a" and the file's name.
class PageCapture final : public coretest::QuietDocumentAccess {
 public:
  // Every code is noted, but only 37 and 38 hand anything back: the request record is copied from
  // first, and second receives a buffer with its size. Other codes leave both pointers untouched,
  // so they may be null there.
  HRESULT ExecuteByCode(LONG code, void* first, void* second) override {
    codes.push_back(code);
    // One shot, and for code 38 only: the flag is cleared before the error is raised, so a retry
    // gets its bitmap. The failed call still stands in codes but leaves no entry in records.
    if (code == 38 && failNextCapture) {
      failNextCapture = false;
      SprSetErrorInfo(0, u"", E_FAIL, 0, 0, nullptr, 0, 0);
      SprThrowPendingError();
    }
    if (code == 37 || code == 38) {
      std::vector<uint8_t> record(static_cast<const uint8_t*>(first),
                                  static_cast<const uint8_t*>(first) + kPictureRequestRecordBytes);
      records.push_back(record);
      auto* out = static_cast<PictureOut*>(second);
      const std::vector<uint8_t> bytes = code == 38 ? Dib() : Gif();
      // The buffer comes from malloc and is never freed here; whoever receives the PictureOut has
      // to release it with free.
      out->data = std::malloc(bytes.size());
      std::memcpy(out->data, bytes.data(), bytes.size());
      out->size = static_cast<uint32_t>(bytes.size());
    }
    return 1;
  }

  // The next page capture fails as the component's would.
  bool failNextCapture = false;
  // Four pixels of three bytes make a 12-byte row, already a multiple of four as a DIB requires. A
  // width such as 5 would need padding that Dib does not add.
  static constexpr int kWidth = 4;
  static constexpr int kHeight = 6;
  std::vector<uint8_t> Dib() const {
    // Header and pixels in one block: 40 + 4 * 3 * 6 = 112 bytes.
    std::vector<uint8_t> dib(40 + kWidth * 3 * kHeight, 0);
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = kWidth;
    header.biHeight = kHeight;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biSizeImage = kWidth * 3 * kHeight;
    std::memcpy(dib.data(), &header, sizeof header);
    // Starts behind the header and fills 24 pixels, lowest byte of colour first. A 24-bit DIB
    // stores blue, green, red, so colour reads as 0xRRGGBB: 0x112233 is written as 33 22 11.
    for (size_t at = 40; at + 3 <= dib.size(); at += 3) {
      dib[at] = static_cast<uint8_t>(colour);
      dib[at + 1] = static_cast<uint8_t>(colour >> 8);
      dib[at + 2] = static_cast<uint8_t>(colour >> 16);
    }
    return dib;
  }
  // Just the signature followed by the name, not a picture that could be decoded; a test can read
  // from the bytes which file was loaded.
  std::vector<uint8_t> Gif() const {
    std::string text = "GIF89a" + loaded;
    return std::vector<uint8_t>(text.begin(), text.end());
  }

  std::vector<LONG> codes;
  // Holds entries for codes 37 and 38 only, so an index here need not match the same index in
  // codes.
  std::vector<std::vector<uint8_t>> records;
  // Set by the document's Load: what the page shows.
  uint32_t colour = 0;
  std::string loaded;
};

class TemplateViewerTest : public templatetest::TemplateGroups {
 protected:
  // The base SetUp has to come first, since dir_ and guard_ are used below. The script objects
  // then get their starting state, and their handlers tie a Load on the document to what the
  // capture draws next.
  void SetUp() override {
    TemplateGroups::SetUp();
    dialogkeys::GuardDialogRun(guard_);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    guard_.AtEnd(CoUninitialize);
    viewerClass_ = std::make_unique<outside::FileViewerClass>();
    // The client is released first, while the class it was made from is still registered.
    guard_.AtEnd([this] {
      ff::ReleaseFileViewerClient();
      viewerClass_.reset();
    });
    // Kept before the next line overwrites it, so that the earlier pointer is what gets kept, not
    // the fixture's own capture.
    guard_.Keep(core::DocumentAccessReference());
    core::DocumentAccessReference() = &capture;

    AnswerMessages(std::vector<uint32_t>(std::begin(kShownCodes), std::end(kShownCodes)));

    documents.Property(u"Count", LongValue(1));
    // Count goes up with each Add and down with each Close, starting from 1. addedDocument is read
    // at the time of the call, so a test can point it elsewhere after SetUp.
    documents.On(u"Add", [this](const auto&, SprValue* result) {
      ++added;
      documents.Property(u"Count", LongValue(documents.Get(u"Count").ToLong() + 1));
      shared::MakeObjectValueOrNothing(*static_cast<shared::ScriptValue*>(result), addedDocument);
    });
    windows.Property(u"WindowState", LongValue(0));
    document.Property(u"Saved", BooleanValue(false));
    document.Property(u"xbwSaveTemplate", BooleanValue(false));
    document.ObjectProperty(u"CoordinateUnit", &unit);
    document.Property(u"PaperLeft", bindingtest::DoubleValue(0));
    document.Property(u"PaperTop", bindingtest::DoubleValue(0));
    // The fractions make the conversion visible: truncated, the page is 595 by 842, rounded it is
    // 596 by 843.
    document.Property(u"PaperRight", bindingtest::DoubleValue(595.7));
    document.Property(u"PaperBottom", bindingtest::DoubleValue(842.9));
    // Notes up to the first three arguments as text and passes the file's name and colour to the
    // capture. The path is required: with no arguments, at(0) throws.
    document.On(u"Load", [this](const std::vector<const SprValue*>& args, SprValue*) {
      std::vector<std::u16string> texts;
      for (size_t i = 0; i < 3 && i < args.size(); ++i) texts.push_back(TextOf(*args[i]));
      loads.push_back(texts);
      const std::u16string path = texts.at(0);
      // Keeps what follows the last backslash. Without one, rfind gives npos, and adding 1 wraps
      // to 0, so the whole path is the name.
      const std::u16string name = path.substr(path.rfind(u'\\') + 1);
      capture.loaded = win::WideToAnsiLenient(name);
      // A file that Template did not register is drawn in colour 0, which is black.
      capture.colour = colours.count(name) ? colours.at(name) : 0;
    });
    document.On(u"Close", [this](const auto&, SprValue*) {
      // Notes whether Saved was set at the moment of closing, so the caller must set it before
      // Close for a true entry.
      closes.push_back(document.Get(u"Saved").ToLong() != 0);
      documents.Property(u"Count", LongValue(documents.Get(u"Count").ToLong() - 1));
    });
    document.On(u"EC", [](const auto&, SprValue*) {});
    unit.Property(u"Mode", LongValue(0));
    // Both conversions return their first argument unchanged, so page sizes reach the caller as
    // the numbers set above.
    for (const char16_t* name : {u"ConvertUnit_PointX", u"ConvertUnit_PointY"}) {
      unit.On(name, [](const std::vector<const SprValue*>& args, SprValue* result) {
        static_cast<shared::ScriptValue*>(result)->SetDouble(SprToReal(args.at(0)));
      });
    }
    helper_.On(u"OpenFile", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      opened = TextOf(*args.at(0));
      static_cast<shared::ScriptValue*>(result)->SetLong(0);
    });
    // Judged by the path last given to OpenFile, not by the file's contents. A file made with
    // isProtected therefore needs "secret" in its name for this answer to agree with it.
    helper_.On(u"HasPassword", [this](const auto&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->SetBoolean(opened.find(u"secret") !=
                                                            std::u16string::npos);
    });
    group_ = dir_ / "user" / "mine";
    fs::create_directories(group_);
  }

  // A product file in the group folder: a container with the document
  // properties (a password when protected) and its title and updater.
  void Template(const std::string& name, const std::u16string& title, const std::u16string& updater,
                uint32_t colour, bool isProtected = false) {
    const std::u16string path = win::WindowsPathFromLinux((group_ / name).string());
    IStorage* root = nullptr;
    // STGM_CREATE replaces a file of the same name, and the exclusive share mode keeps others out
    // until root is released.
    ASSERT_EQ(StgCreateDocfile(reinterpret_cast<LPCOLESTR>(path.c_str()),
                               STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root),
              S_OK);
    HDOCPROP properties = DocPropCreate();
    // EXPECT rather than ASSERT here and on the next write: a failure must not return before
    // properties and root are released.
    if (isProtected) EXPECT_EQ(DocPropSetPassword(properties, u"pw"), 0);
    EXPECT_EQ(DocPropWriteToStorage(properties, root), 0);
    DocPropFree(properties);
    root->Commit(0);
    // Has to happen before the file is opened again below, because the storage was created for
    // exclusive use.
    root->Release();
    CStorageFile file;
    ASSERT_GE(file.Open(CBxWString(path.c_str()), 2, 2), 0);
    ASSERT_EQ(file.OpenAttributeElement(CStorageFile::kElementWrite), 0);
    ASSERT_EQ(
        file.SetAttributeText(CBxWString(title.c_str()), 0x31000002, CStorageFile::kRouteElement),
        0);
    ASSERT_EQ(
        file.SetAttributeText(CBxWString(updater.c_str()), 0x31000004, CStorageFile::kRouteElement),
        0);
    // Closed before the time is set, as a later write would replace the modification time.
    file.Close();
    // Saved at a time of its own (local time), which the viewer shows.
    struct tm local {};
    // Years count from 1900 and months from 0, so this is 5 March 2024, 09:07 local time.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 9;
    local.tm_min = 7;
    // Each file is a second younger than the one before: 09:07:01, then 09:07:02. From the
    // sixtieth on, mktime carries the overflow into the minutes.
    local.tm_sec = ++savedSecond_;
    // Leaves it to mktime to decide whether daylight saving applies, so the local clock time stays
    // as given.
    local.tm_isdst = -1;
    const time_t when = mktime(&local);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (group_ / name).c_str(), times, 0), 0);
    // Keyed by name without folder, as the Load handler looks it up; a second file of the same
    // name replaces the colour.
    colours[win::WindowsPathFromLinux(name)] = colour;
  }

  std::u16string GroupFolder() const { return win::WindowsPathFromLinux(group_.string()) + u"\\"; }

  // The stock file with the built-in groups and the user group "mine".
  void StoreGroupList() {
    ff::TemplateGroupList list;
    list.LoadDefaultGroups();
    list.AddNewGroup(u"mine", GroupFolder());
    ASSERT_TRUE(list.SaveStockFile());
  }

  // A collection file that cannot be read gives an empty list, the same as one without entries.
  std::vector<outside::CollectionEntry> OwnCollection() const {
    return outside::ReadCollectionFile((group_ / "DravFile.jmv").string())
        .value_or(std::vector<outside::CollectionEntry>{});
  }

  // SetUp passes this list to AnswerMessages; a test that expects a further message needs its code
  // added here.
  static constexpr uint32_t kShownCodes[] = {ff::kEmptyTemplateName,
                                             ff::kTemplatePathTooLong,
                                             ff::kFolderWriteProtected,
                                             ff::kCollectionNotBuilt,
                                             ff::kOfferDistributedCollection,
                                             ff::kCollectionOutOfDate,
                                             ff::kCollectionNotShown,
                                             ff::kDeleteTemplateQuestion,
                                             ff::kTemplateNotDeleted,
                                             ff::kStockFileNotWritable,
                                             0x02031212};

  std::unique_ptr<outside::FileViewerClass> viewerClass_;
  fs::path group_;
  PageCapture capture;
  std::map<std::u16string, uint32_t> colours;
  // The unit before the document that holds it.
  FakeScriptObject unit;
  FakeScriptObject documents;
  FakeScriptObject windows;
  FakeScriptObject document;
  // What Documents.Add answers: the document that becomes current.
  IScriptObject* addedDocument = &document;
  // Declared after the objects they point to, so they are destroyed before them and no global
  // refers to a dead object.
  coretest::RegisteredGlobal documentsGlobal_{u"Documents", &documents};
  coretest::RegisteredGlobal windowsGlobal_{u"Windows", &windows};
  coretest::RegisteredGlobal documentGlobal_{u"Document", &document};
  // One entry for each Load, in call order, with the path first.
  std::vector<std::vector<std::u16string>> loads;
  std::vector<bool> closes;
  int added = 0;
  std::u16string opened;
  int savedSecond_ = 0;
};

}  // namespace templateviewertest
