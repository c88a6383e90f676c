// The document's item container: finding and counting items, copies,
// the clean-up after the sweeps, and the rules by which items are kept.
#include <gtest/gtest.h>

#include <vector>

#include "shell/DravOleItems.h"
#include "OleItemFixture.h"

namespace {

using namespace ole_item_test;

// Each item gets its number when it is made, whatever its flags. The two rules under test differ:
// lookup by number ignores the present flag, while counting and stepping through present items
// skip an item without it.
TEST(OleItemContainer, FindsItemsByNumberAndCountsPresentOnes) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  // The container is still empty here, so a number that belongs to no item has to give null.
  EXPECT_EQ(items.FindItemByIndex(1), nullptr);
  COleUtlItem* absent = items.NewEmbedItem();
  COleUtlItem* first = items.NewStaticItem();
  COleUtlItem* second = items.NewLinkItem();
  OleItemSetUpdateFlags(first, ItemPresent);
  OleItemSetUpdateFlags(second, ItemPresent);
  EXPECT_EQ(items.FindItemByIndex(second->GetItemNumber()), second);
  EXPECT_EQ(items.FindItemByIndex(absent->GetItemNumber()), absent);
  EXPECT_EQ(items.CountPresentItems(), 2);
  // The argument is a zero-based position among the present items, not an item number. The absent
  // item was made first, yet position 0 is the second item made; position 2 is one past the last
  // and gives null.
  EXPECT_EQ(items.GetPresentItem(0), first);
  EXPECT_EQ(items.GetPresentItem(1), second);
  EXPECT_EQ(items.GetPresentItem(2), nullptr);
}

// Kind-14 frames are kept by the store from 46 bytes; only one long enough
// to hold the item number at 84 names an item.
TEST(OleItemContainer, OnlyAFrameRecordLongEnoughForItsItemNumberNamesAnItem) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  paste_frame::Record full = FrameRecord(item->GetItemNumber());
  // FrameRecord builds a PasteFrame record, so its kind is overwritten here and the 0x6000 bits
  // are put back beside it.
  shared::PutU16LE(full.data() + 2, 0x6000 | static_cast<int>(shared::FigureKind::OleFrame));
  EXPECT_EQ(FindFrameRecordItem(doc.get(), full.data()), item);
  EXPECT_TRUE(IsPasteFrameRecord(full.data()));

  // The check gets only a pointer, so the record's own length field has to say how far it may
  // read. The copy really ends after 46 bytes, and a read of the item number at 84 would leave the
  // vector's memory.
  std::vector<uint8_t> shortFrame(full.begin(), full.begin() + 46);
  shared::PutU16LE(shortFrame.data() + paste_frame::kLengthAt, 46);
  EXPECT_FALSE(IsPasteFrameRecord(shortFrame.data()));
  EXPECT_EQ(FindFrameRecordItem(doc.get(), shortFrame.data()), nullptr);
}

TEST(OleItemContainer, CopiesItemsOfTheThreeOleTypesAndRefusesOthers) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  EXPECT_EQ(items.CopyItem(nullptr, 1), E_INVALIDARG);

  // A type outside the three is refused before anything is kept: the item count must be the same
  // as before the call.
  COleUtlItem* odd = items.NewEmbedItem();
  odd->SetOleType(4);
  const size_t before = items.GetItemCount();
  EXPECT_EQ(items.CopyItem(odd, 1), E_FAIL);
  EXPECT_EQ(items.GetItemCount(), before);

  COleUtlItem* control = items.NewControlItem();
  SetOleItemProgIDText(control, u"BW.Chart.1");
  ASSERT_EQ(items.CopyItem(control, 1), S_OK);
  // CopyItem returns only a status, so the copy is fetched as the most recent item. This has to
  // happen before another item is made.
  COleUtlItem* copy = items.GetMostRecentItem();
  EXPECT_NE(copy, control);
  EXPECT_EQ(GetOleItemKind(copy), OleItemKindControl);
  EXPECT_EQ(GetOleItemFrameKind(copy), '6');
  // Kind and frame kind come across with the copy, but the number must not: FindItemByIndex tells
  // items apart by it.
  EXPECT_NE(copy->GetItemNumber(), control->GetItemNumber());

  auto* link = dynamic_cast<CDravLinkItem*>(items.NewLinkItem());
  // The two settings get different values, so a copy that mixed them up would fail the checks
  // below.
  link->SetAutoUpdate(0);
  link->SetLinkLock(1);
  ASSERT_EQ(items.CopyItem(link, 1), S_OK);
  auto* linkCopy = dynamic_cast<CDravLinkItem*>(items.GetMostRecentItem());
  ASSERT_NE(linkCopy, nullptr);
  EXPECT_EQ(linkCopy->GetAutoUpdate(), 0);
  EXPECT_EQ(linkCopy->GetLinkLock(), 1);

  // The KX item is made while the argument is evaluated, before the copy, so the most recent item
  // afterwards is the copy and not its source.
  ASSERT_EQ(items.CopyItem(items.NewKXItem(), 1), S_OK);
  EXPECT_EQ(GetOleItemKind(items.GetMostRecentItem()), OleItemKindKX);
}

TEST(OleItemContainer, CleanUpKeepsUsedPresentAndEditCopiesWithTheirLastingFlags) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* used = items.NewEmbedItem();
  AddOleItemUse(used);
  OleItemSetUpdateFlags(used, ItemAdded | ItemServerSaved);
  COleUtlItem* present = items.NewEmbedItem();
  OleItemSetUpdateFlags(present, ItemPresent | ItemAdded | ItemInPlaceActive);
  COleUtlItem* unused = items.NewEmbedItem();
  OleItemSetUpdateFlags(unused, ItemAdded);

  // After this call the removed item's pointer serves only as a value for Contains to look up; it
  // must not be dereferenced.
  items.CollectUnusedItems(0);

  EXPECT_TRUE(items.Contains(used));
  EXPECT_TRUE(items.Contains(present));
  EXPECT_FALSE(items.Contains(unused));
  // The comparison is exact: ItemAdded is gone from both survivors, while ItemServerSaved,
  // ItemPresent and ItemInPlaceActive remain. ItemAdded alone did not save the unused item.
  EXPECT_EQ(GetOleItemFrameInfo(used)->flags, ItemServerSaved);
  EXPECT_EQ(GetOleItemFrameInfo(present)->flags, ItemPresent | ItemInPlaceActive);
}

TEST(OleItemContainer, LoadedItemsBecomePresent) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* loaded = items.NewStaticItem();
  OleItemSetUpdateFlags(loaded, ItemLoaded);
  COleUtlItem* other = items.NewStaticItem();
  items.PromoteLoadedItems();
  // ItemLoaded is replaced by ItemPresent and not merely joined by it, and an item that was not
  // loaded gains no flag.
  EXPECT_EQ(GetOleItemFrameInfo(loaded)->flags, ItemPresent);
  EXPECT_EQ(GetOleItemFrameInfo(other)->flags, 0u);
}

// IsItemKept, asked by the library for each item.
TEST(OleItemContainer, ItemClassesKeepItemsByTheirRules) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();

  // A use count alone keeps neither an embedded item without an object nor a static item without
  // flags.
  COleUtlItem* usedEmpty = items.NewEmbedItem();
  AddOleItemUse(usedEmpty);
  EXPECT_EQ(usedEmpty->IsItemKept(), 0);
  COleUtlItem* usedStatic = items.NewStaticItem();
  AddOleItemUse(usedStatic);
  EXPECT_EQ(usedStatic->IsItemKept(), 0);

  // The answer follows both use and flags: 1 while unused, 0 once used without flags, and 1 again
  // when ItemAdded is set on the used item.
  COleUtlItem* kx = items.NewKXItem();
  EXPECT_EQ(kx->IsItemKept(), 1);
  AddOleItemUse(kx);
  EXPECT_EQ(kx->IsItemKept(), 0);
  OleItemSetUpdateFlags(kx, ItemAdded);
  EXPECT_EQ(kx->IsItemKept(), 1);

  COleUtlItem* removedCopy = items.NewEmbedItem();
  OleItemSetUpdateFlags(removedCopy, ItemEditCopy | ItemPresent);
  EXPECT_EQ(removedCopy->IsItemKept(), 1);
  // The remove request outweighs the edit-copy and present flags that kept the item a moment
  // before.
  OleItemSetUpdateFlags(removedCopy, ItemRemoveRequest);
  EXPECT_EQ(removedCopy->IsItemKept(), 0);

  // While saving, only marked items are kept, and an embedded item whose
  // frame still needs fitting (its server reported no size) is not.
  COleUtlItem* embed = items.NewEmbedItem();
  COleUtlItem* still = items.NewStaticItem();
  COleUtlItem* stillMarked = items.NewStaticItem();
  OleItemSetUpdateFlags(embed, ItemPresent);
  // Saving has begun but nothing is marked yet: the static item is dropped, while the KX item is
  // kept even without a mark.
  items.SetSavingWord(1);
  EXPECT_EQ(still->IsItemKept(), 0);
  EXPECT_EQ(kx->IsItemKept(), 1);
  items.SetSaveMarks(1);
  EXPECT_EQ(stillMarked->IsItemKept(), 1);
  EXPECT_EQ(embed->IsItemKept(), 0);
  // The embedded item is marked like the static one, so only its missing size held it back. A
  // reported 100 by 200 turns the answer to 1.
  embed->SetServerExtent(100, 200);
  EXPECT_EQ(embed->IsItemKept(), 1);
  // With both words back at 0 the same static item is kept again, so its earlier 0 came from the
  // saving state and not from the item.
  items.SetSavingWord(0);
  items.SetSaveMarks(0);
  EXPECT_EQ(still->IsItemKept(), 1);
}

}  // namespace

namespace {

using namespace ole_item_test;

// The cast gives null if the container makes another type, and callers use the result unchecked.
// They never free the item; they only hold the document that owns the container.
CDravOcxItem* NewControl(CDravItemContainer& items, const char16_t* progId) {
  auto* control = dynamic_cast<CDravOcxItem*>(items.NewControlItem());
  SetOleItemProgIDText(control, progId);
  return control;
}

TEST(ControlItem, AnswersTheStandardAmbientsOfItsControl) {
  DocPtr doc = NewDocument();
  CDravOcxItem* chart = NewControl(*doc->GetItemContainer(), u"BW.Chart.1");
  CDravOcxItem* picture = NewControl(*doc->GetItemContainer(), u"BW.PictureCtrl.1");
  struct Case {
    CDravOcxItem* control;
    DISPID id;
    VARIANT_BOOL answer;
  };
  // Only the grab handles are asked of both controls, because that answer depends on the control:
  // true for the chart, false for the picture.
  const Case cases[] = {
      {picture, DISPID_AMBIENT_USERMODE, VARIANT_TRUE},
      {picture, DISPID_AMBIENT_SHOWHATCHING, VARIANT_TRUE},
      {chart, DISPID_AMBIENT_SHOWGRABHANDLES, VARIANT_TRUE},
      {picture, DISPID_AMBIENT_SHOWGRABHANDLES, VARIANT_FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    VARIANT result{};
    ASSERT_EQ(c.control->GetStandardAmbient(c.id, &result), 1);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, c.answer);
  }
  // VT_I2 is a marker: an ambient that is not answered returns 0 and must leave the caller's
  // variant as it was.
  VARIANT untouched{};
  untouched.vt = VT_I2;
  EXPECT_EQ(chart->GetStandardAmbient(DISPID_AMBIENT_LOCALEID, &untouched), 0);
  EXPECT_EQ(untouched.vt, VT_I2);
  VARIANT colour{};
  EXPECT_EQ(chart->GetStandardAmbient(DISPID_AMBIENT_BACKCOLOR, &colour), 1);
  EXPECT_EQ(colour.vt, VT_I4);
}

TEST(ControlItem, SiteInterfaceAnswersCustomAmbientsOrMemberNotFound) {
  DocPtr doc = NewDocument();
  CDravOcxItem* control = NewControl(*doc->GetItemContainer(), u"BW.Chart.1");
  IBwCustomAmbient* site = nullptr;
  ASSERT_EQ(control->GetSiteInterface()->QueryInterface(IID_IBwCustomAmbient,
                                                        reinterpret_cast<void**>(&site)),
            S_OK);
  VARIANT result{};
  // The marker type shows that an unknown id fails without writing to the result.
  result.vt = VT_I2;
  EXPECT_EQ(site->GetCustomAmbient(7, IID_NULL, 0, 0, nullptr, &result, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(result.vt, VT_I2);
  for (DISPID id : {8, 12}) {
    VARIANT flag{};
    EXPECT_EQ(site->GetCustomAmbient(id, IID_NULL, 0, 0, nullptr, &flag, nullptr, nullptr), S_OK);
    // The type check carries the weight here: a zeroed variant already reads as VARIANT_FALSE, so
    // only VT_BOOL proves that an answer was written.
    EXPECT_EQ(flag.vt, VT_BOOL);
    EXPECT_EQ(flag.boolVal, VARIANT_FALSE);
  }
  EXPECT_EQ(site->QuerySite(0, 0, nullptr), 1);
  EXPECT_EQ(site->NotifySite(0), S_OK);
}

}  // namespace

namespace {

using namespace ole_item_test;

// A COM stream is reference counted, so the smart pointer has to call Release instead of delete.
struct ReleaseStream {
  void operator()(IStream* stream) const { stream->Release(); }
};
using StreamPtr = std::unique_ptr<IStream, ReleaseStream>;

// Null asks for new memory and TRUE frees it with the stream's last release, so the returned
// pointer owns everything.
StreamPtr NewStream() {
  IStream* stream = nullptr;
  EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  return StreamPtr(stream);
}

// Saving leaves the seek position behind the written bytes; without going back to the start, a
// load would find nothing to read.
void Rewind(IStream* stream) { stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr); }

TEST(OleItemFrameInfo, ItemWrittenAndReadBackKeepsKindAndExtentAndIsLoadedAndPlaced) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* chart = items.NewControlItem();
  SetOleItemProgIDText(chart, u"BW.Chart.1");
  SetOleItemExtent(chart, 4200, 1700);
  StreamPtr stream = NewStream();
  ASSERT_EQ(SaveOleItemFrameInfo(chart, stream.get()), S_OK);

  Rewind(stream.get());
  // The second item has no ProgID and no extent of its own set, so the '6', 4200 and 1700 below
  // can only come from the stream.
  COleUtlItem* read = items.NewControlItem();
  ASSERT_EQ(LoadOleItemFrameInfo(read, stream.get()), S_OK);
  const OleItemFrameInfo& info = *GetOleItemFrameInfo(read);
  EXPECT_EQ(info.frameKind, '6');
  EXPECT_EQ(GetOleItemFrameKind(read), '6');
  EXPECT_EQ(info.extentWidth, 4200);
  EXPECT_EQ(info.extentHeight, 1700);
  EXPECT_EQ(info.loaded, 1);
  EXPECT_EQ(info.placed, 1);

  // A stream cut short fails and leaves the item's fields alone.
  COleUtlItem* other = items.NewControlItem();
  StreamPtr empty = NewStream();
  EXPECT_EQ(LoadOleItemFrameInfo(other, empty.get()), STG_E_READFAULT);
  EXPECT_EQ(GetOleItemFrameInfo(other)->loaded, 0);
}

TEST(OleItemFrameInfo, StaticItemReadWithTheCompoundTypeWordBecomesAStaticPicture) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* written = items.NewStaticItem();
  // The KX word is set on the written item only. The reading item is an ordinary static one and
  // must stay static, ending with type word 1024 and frame kind '4'.
  written->SetClassTypeWord(kOleUtlTypeWordKX);
  StreamPtr stream = NewStream();
  ASSERT_EQ(SaveOleItemFrameInfo(written, stream.get()), S_OK);
  Rewind(stream.get());
  COleUtlItem* read = items.NewStaticItem();
  ASSERT_EQ(LoadOleItemFrameInfo(read, stream.get()), S_OK);
  EXPECT_EQ(read->GetClassTypeWord(), 1024u);
  EXPECT_EQ(GetOleItemKind(read), OleItemKindStatic);
  EXPECT_EQ(GetOleItemFrameInfo(read)->frameKind, '4');
}

}  // namespace
