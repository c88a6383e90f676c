/*
 * Checks that document exchanges go through one shared pointer, which DocumentAccessReference
 * returns by reference so that a test can install its own object. While it is null, the calls
 * tried here return 0; with a recorder installed, codes and pointers arrive there unchanged. Each
 * test sets it back to null, since the next one starts from that state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DocumentAccess.h"
#include "RecordingDocumentAccess.h"

namespace {

TEST(DocumentAccess, ExchangesGoToTheObjectAndAreNoOpsWithoutIt) {
  ASSERT_EQ(core::DocumentAccessReference(), nullptr);
  LONG out = 0;
  EXPECT_EQ(core::DocumentAccessSetByCode(2, nullptr), 0);
  EXPECT_EQ(core::DocumentAccessGetByCode(10, &out), 0);

  coretest::RecordingDocumentAccess access;
  core::DocumentAccessReference() = &access;
  int device = 0;
  core::DocumentAccessSetByCode(44, &device);
  core::DocumentAccessGetByCode(10, &out);
  // Reset before access goes out of scope, or the shared pointer would dangle.
  core::DocumentAccessReference() = nullptr;
  EXPECT_EQ(access.sets, (std::vector<std::pair<LONG, void*>>{{44, &device}}));
  EXPECT_EQ(access.gets, std::vector<LONG>{10});
}

}  // namespace

namespace {

TEST(DocumentAccess, AScannedImageIsHandedOverUnchangedWithCode46) {
  const unsigned char image[] = {0x42, 0x4D, 0x00, 0x01};
  DWORD bytes = sizeof image;
  EXPECT_EQ(core::DocumentAccessInsertScannedImage(image, &bytes), 0);
  coretest::RecordingDocumentAccess access;
  core::DocumentAccessReference() = &access;
  EXPECT_EQ(core::DocumentAccessInsertScannedImage(image, &bytes), 1);
  EXPECT_EQ(core::DocumentAccessInsertScannedImage(image + 2, &bytes), 1);
  core::DocumentAccessReference() = nullptr;
  const std::vector<std::pair<LONG, void*>> expected = {
      {46, const_cast<unsigned char*>(image)}, {46, const_cast<unsigned char*>(image + 2)}};
  EXPECT_EQ(access.executes, expected);
  EXPECT_TRUE(access.sets.empty());
}

}  // namespace
