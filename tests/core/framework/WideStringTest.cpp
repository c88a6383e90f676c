// The framework's shared UTF-16 string: sharing, locked buffers, string
// resources, and the text items of dialog data.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ProcessStateGuard.h"
#include "WideString.h"
#include "win/Modules.h"
#include "win/Resources.h"
#include "zidu/ModuleState.h"

namespace {

// The text of string resource 5. MultibyteTextItems expects the same six characters as twelve
// Shift-JIS bytes.
constexpr char16_t kString5[] = u"五番の文字列";

// Repeats a 50-character pattern, so 150 units are three full rounds and 127 units end in the
// pattern's character 26, 'Q'. The long string resources must hold exactly this text.
std::u16string LongString(int units = 150) {
  const char16_t digits[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
  std::u16string text;
  for (int i = 0; i < units; ++i) text.push_back(digits[i % 50]);
  return text;
}

// The module with the test strings as the current resource module.
class WideStringResources : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(u"bwteststrings.dll");
    ASSERT_NE(module_, nullptr);
    guard_.AtEnd([this] { FreeLibrary(module_); });
    // Read before the handle is changed, and captured by value, so the end step puts back the
    // handle that was current before the test.
    const HINSTANCE previous = AfxGetResourceHandle();
    guard_.AtEnd([previous] { AfxSetResourceHandle(previous); });
    AfxSetResourceHandle(module_);
  }
  void TearDown() override { guard_.Release(); }

  // Members are destroyed in reverse order, so declaring this before guard_ keeps it alive longer
  // than the guard and its end steps.
  AFX_MAINTAIN_STATE2 state_{AfxGetStaticModuleState()};
  testsupport::ProcessStateGuard guard_;
  HMODULE module_ = nullptr;
};

// Bytes in a heap block of exactly their size, so that a read past them is
// caught by the address sanitizer.
std::unique_ptr<uint8_t[]> ExactBytes(const std::vector<uint8_t>& bytes) {
  // A vector may have spare capacity behind its last element, which would hide a short overrun;
  // this block ends at the last byte.
  auto block = std::make_unique<uint8_t[]>(bytes.size());
  std::memcpy(block.get(), bytes.data(), bytes.size());
  return block;
}

// Writes each unit low byte first, so {0xFFFF, 5} becomes FF FF 05 00.
std::vector<uint8_t> Units(std::initializer_list<char16_t> units) {
  std::vector<uint8_t> bytes;
  for (char16_t unit : units) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}

TEST(WideString, CopyingAStringWhoseBufferIsLockedCopiesTheText) {
  CBxWString locked(u"abc");
  LPWSTR buffer = locked.GetBuffer(3);
  // While the buffer is locked its text can change through the raw pointer, so both copying and
  // assigning must take a buffer of their own.
  CBxWString constructed(locked);
  CBxWString assigned;
  assigned = locked;
  EXPECT_NE(static_cast<LPCWSTR>(constructed), buffer);
  EXPECT_NE(static_cast<LPCWSTR>(assigned), buffer);
  // Written after the copies were made: had either shared the buffer, it would now read "Xbc" too.
  buffer[0] = u'X';
  locked.ReleaseBuffer();
  EXPECT_EQ(locked.str(), u"Xbc");
  EXPECT_EQ(constructed.str(), u"abc");
  EXPECT_EQ(assigned.str(), u"abc");
  // Released, the buffer is shared again.
  CBxWString shared(locked);
  EXPECT_EQ(static_cast<LPCWSTR>(shared), static_cast<LPCWSTR>(locked));
}

TEST(WideString, GetBufferZeroOnASharedStringUnsharesItUnchanged) {
  CBxWString first(u"hello");
  CBxWString second(first);
  // Without a shared buffer to start from, the pointer check below would prove nothing.
  ASSERT_EQ(static_cast<LPCWSTR>(first), static_cast<LPCWSTR>(second));
  // A minimum of 0 asks for no extra room, yet the five characters must survive the move to a
  // private buffer.
  LPWSTR buffer = second.GetBuffer(0);
  EXPECT_NE(buffer, static_cast<LPCWSTR>(first));
  EXPECT_EQ(std::u16string(buffer), u"hello");
  buffer[0] = u'j';
  second.ReleaseBuffer();
  EXPECT_EQ(first.str(), u"hello");
  EXPECT_EQ(second.str(), u"jello");
  EXPECT_EQ(second.GetLength(), 5);
}

TEST(WideString, ReleaseBufferMeasuresOrTakesTheLength) {
  CBxWString text;
  LPWSTR buffer = text.GetBuffer(10);
  // Six units are copied: five characters and the closing NUL. Measuring stops at the inner NUL,
  // so the length becomes 2 and "cd" is dropped.
  std::memcpy(buffer, u"ab\0cd", 6 * sizeof(char16_t));
  text.ReleaseBuffer(-1);
  EXPECT_EQ(text.str(), u"ab");
  buffer = text.GetBuffer(10);
  std::memcpy(buffer, u"abcdefg", 8 * sizeof(char16_t));
  // An explicit length wins over the NUL, which stands only after the seventh character.
  text.ReleaseBuffer(4);
  EXPECT_EQ(text.str(), u"abcd");
  // A length beyond the buffer is cut to the buffer.
  CBxWString small(u"xy");
  small.GetBuffer(0);
  small.ReleaseBuffer(50);
  EXPECT_EQ(small.str(), u"xy");
}

TEST(WideString, ReleaseBufferOnASharedBufferLeavesTheOtherCopyIntact) {
  const CBxWString original(u"abcdef");
  CBxWString copy(original);
  ASSERT_EQ(static_cast<LPCWSTR>(copy), static_cast<LPCWSTR>(original));  // one buffer
  // No GetBuffer came before, so the buffer is still shared. Ending the text at 2 in place would
  // cut the original to "ab" as well, so the copy must first get its own buffer.
  copy.ReleaseBuffer(2);
  EXPECT_EQ(copy.str(), u"ab");
  EXPECT_EQ(original.str(), u"abcdef");
  EXPECT_EQ(original.GetLength(), 6);
  CBxWString measured(original);
  // Measuring finds the same six characters, but the string is still unshared, as the differing
  // pointers below show.
  measured.ReleaseBuffer(-1);
  EXPECT_EQ(measured.str(), u"abcdef");
  EXPECT_NE(static_cast<LPCWSTR>(measured), static_cast<LPCWSTR>(original));
}

TEST(WideString, AssignAnsiOfDoubleByteTextHasFewerCharactersThanBytes) {
  CBxWString text(u"previous");
  text.AssignAnsi("\x93\xfa\x96\x7b\x8c\xea");  // 日本語 in Shift-JIS: 6 bytes
  EXPECT_EQ(text.str(), u"日本語");
  EXPECT_EQ(text.GetLength(), 3);
  // A null text empties the string; it does not leave the earlier value in place.
  text.AssignAnsi(nullptr);
  EXPECT_TRUE(text.IsEmpty());
}

TEST(WideString, ATextBeforeAStringConcatenates) {
  const CBxWString string(u"def");
  EXPECT_EQ((u"abc" + string).str(), u"abcdef");
  // A null pointer on the left counts as an empty text.
  const CBxWString copied = static_cast<LPCWSTR>(nullptr) + string;
  EXPECT_EQ(copied.str(), u"def");
  EXPECT_EQ((u"" + CBxWString()).GetLength(), 0);
  EXPECT_EQ((u"ab" + CBxWString()).str(), u"ab");
  CBxWString shared(string);
  shared.CopyBeforeWrite();
  EXPECT_NE(static_cast<LPCWSTR>(shared), static_cast<LPCWSTR>(string));
  EXPECT_EQ(shared.str(), u"def");
  CBxWString joined;
  // The counts decide how much of each text is taken: two units of "xyz" and one of "w" give
  // "xyw".
  joined.ConcatCopy(2, u"xyz", 1, u"w");
  EXPECT_EQ(joined.str(), u"xyw");
}

TEST(WideString, LeftClampsItsCount) {
  const CBxWString text(u"abcdef");
  struct Case {
    int count;
    const char16_t* expected;
  };
  // Negative counts act as 0, and counts past the end as the full length, so 16 returns all six
  // characters.
  const Case cases[] = {{-5, u""}, {0, u""}, {3, u"abc"}, {6, u"abcdef"}, {16, u"abcdef"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(text.Left(c.count).str(), c.expected);
  }
}

TEST(WideString, ConstructorsAndOperators) {
  EXPECT_EQ(CBxWString(u'*', 3).str(), u"***");
  EXPECT_TRUE(CBxWString(u'*', 0).IsEmpty());
  // A repeat count below zero gives an empty string, like zero.
  EXPECT_TRUE(CBxWString(u'*', -2).IsEmpty());
  EXPECT_TRUE(CBxWString(static_cast<LPCWSTR>(nullptr)).IsEmpty());
  // Shift-JIS bytes of 日本 and ASCII text.
  EXPECT_EQ(CBxWString("\x93\xfa\x96\x7b"
                       "ab")
                .str(),
            u"日本ab");
  EXPECT_EQ((CBxWString(u"ab") + u"cd").str(), u"abcd");
  EXPECT_EQ((CBxWString() + u"").GetLength(), 0);
  const CBxWString text(u"日本");
  EXPECT_EQ(text.Compare("\x93\xfa\x96\x7b"), 0);
  // Narrow text is compared with wide text, and only the sign matters here: 'b' sorts before 'c',
  // and in the next line the longer text sorts after its own prefix.
  EXPECT_LT(CBxWString(u"ab").Compare("ac"), 0);
  EXPECT_GT(CBxWString(u"ab").Compare("a"), 0);
  CBxWString assigned;
  assigned.AssignAnsi("xyz");
  EXPECT_EQ(assigned.str(), u"xyz");
  assigned.Assign(nullptr);
  EXPECT_TRUE(assigned.IsEmpty());
}

TEST_F(WideStringResources, AStringLongerThanTheFirstBufferLoadsWhole) {
  CBxWString text;
  EXPECT_TRUE(text.LoadString(20));
  EXPECT_EQ(text.GetLength(), 150);
  EXPECT_EQ(text.str(), LongString());
  // The constructor's argument here is an id packed into a pointer, so it must be loaded as a
  // resource and not read as an address.
  EXPECT_EQ(CBxWString(MAKEINTRESOURCEW(5)).str(), kString5);
  CBxWString missing(u"kept?");
  EXPECT_FALSE(missing.LoadString(6));
  // A failed load clears the string, so a caller that ignores the result does not see the old
  // text.
  EXPECT_TRUE(missing.IsEmpty());
}

TEST_F(WideStringResources, WideTextItems) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int byteLength;
    std::u16string expected;
    int used;
  };
  // The last column is the byte count returned. A unit of FFFF followed by an id names a string
  // resource; with only two bytes there is no room for the id, and FFFF is plain text. A given
  // length is used up whole, so "a" with an early NUL still takes 8 bytes. With length 0, "ab" and
  // its NUL take 6, while a reference returns 0.
  const Case cases[] = {
      {"resource reference", Units({0xFFFF, 5}), 4, kString5, 4},
      {"resource reference, length unknown", Units({0xFFFF, 20}), 0, LongString(), 0},
      {"six bytes without a NUL", Units({u'a', u'b', u'c'}), 6, u"abc", 6},
      {"length 0 ends at the NUL", Units({u'a', u'b', 0}), 0, u"ab", 6},
      {"given length with a NUL", Units({u'a', u'b', 0}), 6, u"ab", 6},
      {"NUL inside the given length", Units({u'a', 0, u'c', 0}), 8, u"a", 8},
      {"a reference cut short", Units({0xFFFF}), 2, std::u16string(1, u'\xFFFF'), 2},
      {"a single byte", {0x41}, 1, u"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = ExactBytes(c.bytes);
    // Starts filled, so a case expecting an empty result fails if the old text is left behind.
    CBxWString out(u"before");
    EXPECT_EQ(ReadTextItemW(item.get(), c.byteLength, out), c.used);
    EXPECT_EQ(out.str(), c.expected);
  }
}

TEST_F(WideStringResources, MultibyteTextItems) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int byteLength;
    std::string expected;
    int used;
  };
  // Plain items are counted in single bytes here, so "ab" and its NUL take 3. A reference keeps
  // its 16-bit marker and id: it uses 4 bytes however long the loaded text is, and that text
  // arrives in Shift-JIS.
  const Case cases[] = {
      {"resource reference", Units({0xFFFF, 5}), 4,
       "\x8c\xdc\x94\xd4\x82\xcc\x95\xb6\x8e\x9a\x97\xf1", 4},
      {"three bytes without a NUL", {'a', 'b', 'c'}, 3, "abc", 3},
      {"length 0 ends at the NUL", {'a', 'b', 0}, 0, "ab", 3},
      {"given length with a NUL", {'a', 0, 'c', 0}, 4, "a", 4},
      {"FF FF cut short", {0xFF, 0xFF}, 2, "\xff\xff", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = ExactBytes(c.bytes);
    std::string out = "before";
    EXPECT_EQ(ReadTextItemA(item.get(), c.byteLength, out), c.used);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(WideString, ATextItemWithANegativeByteLengthReadsNothing) {
  // A length taken from a damaged record (an unsigned length past 2^31).
  auto item = ExactBytes(Units({u'a', u'b', 0}));
  // Odd and even values are tried, -6 has the magnitude of the item's real size, and INT32_MIN has
  // no positive counterpart in an int. Each must return 0 and clear the output.
  for (int byteLength : {-1, -2, -6, INT32_MIN}) {
    SCOPED_TRACE(byteLength);
    CBxWString wide(u"before");
    EXPECT_EQ(ReadTextItemW(item.get(), byteLength, wide), 0);
    EXPECT_TRUE(wide.IsEmpty());
    std::string ansi = "before";
    EXPECT_EQ(ReadTextItemA(item.get(), byteLength, ansi), 0);
    EXPECT_TRUE(ansi.empty());
  }
}

TEST_F(WideStringResources, StringsAtTheEdgesOfTheLoadBuffersLoadWhole) {
  // A load that leaves 2 bytes or fewer of its buffer free may have been
  // cut and is repeated with a larger buffer.
  const struct {
    UINT id;
    int units;
  } cases[] = {{21, 127}, {22, 128}, {23, 255}, {24, 256}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    CBxWString text;
    EXPECT_TRUE(text.LoadString(c.id));
    // A cut load could still report success, so the whole text is compared; losing even the last
    // character of the 128 or 256 would show.
    EXPECT_EQ(text.str(), LongString(c.units));
  }
}

}  // namespace
