// The shared menu's descriptor of in-place activation.
#include <gtest/gtest.h>

#include "com/OleInPlace.h"
#include "win/Menu.h"

namespace {

TEST(OleMenuDescriptor, KeepsTheGroupWidthsOfAMenuAndRefusesWhatIsNoMenu) {
  HMENU shared = CreateMenu();
  // The zero checks that an empty group keeps its place among the six.
  OLEMENUGROUPWIDTHS widths{{1, 2, 0, 1, 1, 1}};
  HOLEMENU descriptor = OleCreateMenuDescriptor(shared, &widths);
  ASSERT_NE(descriptor, nullptr);
  OLEMENUGROUPWIDTHS kept{};
  ASSERT_TRUE(BwOleMenuDescriptorWidths(descriptor, &kept));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(kept.width[i], widths.width[i]) << i;
  EXPECT_EQ(OleDestroyMenuDescriptor(descriptor), S_OK);
  EXPECT_EQ(OleCreateMenuDescriptor(nullptr, &widths), nullptr);
  EXPECT_EQ(OleCreateMenuDescriptor(shared, nullptr), nullptr);
  // The handle's value is as non-null as before, so the refusal below shows that the descriptor
  // call looks for a live menu and does not merely test for null.
  DestroyMenu(shared);
  EXPECT_EQ(OleCreateMenuDescriptor(shared, &widths), nullptr) << "a destroyed menu";
  EXPECT_FALSE(BwOleMenuDescriptorWidths(nullptr, &kept));
}

}  // namespace
