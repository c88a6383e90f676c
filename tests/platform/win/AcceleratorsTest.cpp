// Accelerator tables from module resources, translated in a message loop.
#include <vector>

#include "WindowTestSupport.h"
#include "win/Modules.h"

namespace {

using wintest::Log;
using wintest::MakeTopLevel;

constexpr WORD kTestTable = 301;

HINSTANCE AcceleratorTestModule() { return GetModuleHandleW(nullptr); }

class Accelerators : public wintest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = MakeTopLevel(0, 0, 100, 100);
    SetFocus(window);
    table = LoadAcceleratorsW(AcceleratorTestModule(), MAKEINTRESOURCEW(kTestTable));
    ASSERT_NE(table, nullptr);
    state_.AtEnd([this] { DestroyAcceleratorTable(table); });
  }

  // Presses keys in order and releases them in reverse, runs the loop that
  // translates accelerators first, and answers the commands that came as
  // WM_COMMAND with accelerator notification code 1.
  std::vector<WORD> Press(const std::vector<BYTE>& keys) {
    for (BYTE key : keys) BwFeedKey(key, true);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) BwFeedKey(*key, false);
    Log().clear();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (TranslateAcceleratorW(window, table, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    std::vector<WORD> commands;
    for (const auto& m : wintest::LogOf(WM_COMMAND)) {
      if (HIWORD(m.wParam) == 1 && m.lParam == 0) commands.push_back(LOWORD(m.wParam));
    }
    return commands;
  }

  HWND window = nullptr;
  HACCEL table = nullptr;
};

TEST_F(Accelerators, KeysMatchOnlyWithTheirExactModifiers) {
  struct Case {
    std::vector<BYTE> keys;
    std::vector<WORD> commands;
  };
  const std::vector<Case> cases = {
      {{VK_RETURN}, {100}},
      {{VK_CONTROL, 'S'}, {101}},
      {{'S'}, {}},
      {{VK_SHIFT, VK_CONTROL, 'S'}, {}},
      {{VK_SHIFT, VK_DELETE}, {102}},
      {{VK_DELETE}, {}},
      {{VK_MENU, VK_INSERT}, {103}},
      {{VK_INSERT}, {}},
      // Characters: 'a' matches by the character the key makes, Alt+'b' by
      // the WM_SYSCHAR it makes; Shift+A makes 'A', which is not in the table.
      {{'A'}, {104}},
      {{VK_SHIFT, 'A'}, {}},
      {{VK_MENU, 'B'}, {105}},
      {{'B'}, {}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Press(cases[i].keys), cases[i].commands) << "case " << i;
  }
}

TEST_F(Accelerators, TranslatedKeyIsNotDispatched) {
  Press({VK_RETURN});
  EXPECT_TRUE(wintest::LogOf(WM_KEYDOWN).empty());
  EXPECT_TRUE(wintest::LogOf(WM_CHAR).empty());
  Press({VK_SPACE});
  EXPECT_EQ(wintest::LogOf(WM_KEYDOWN).size(), 1u);
}

// The full stop key types "." (no character with Shift).
TEST_F(Accelerators, TheFullStopKeyTypesAFullStop) {
  Press({VK_OEM_PERIOD});
  const auto typed = wintest::LogOf(WM_CHAR);
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0].wParam, static_cast<WPARAM>(u'.'));
  Press({VK_SHIFT, VK_OEM_PERIOD});
  EXPECT_TRUE(wintest::LogOf(WM_CHAR).empty());
}

TEST_F(Accelerators, MissingTableAndDeadHandlesAreRefused) {
  EXPECT_EQ(LoadAcceleratorsW(AcceleratorTestModule(), MAKEINTRESOURCEW(302)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));

  MSG enter{window, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
  EXPECT_EQ(TranslateAcceleratorW(nullptr, table, &enter), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

  // A live table is answered again; once destroyed, its handle is dead
  // and the next load makes a new table.
  EXPECT_EQ(LoadAcceleratorsW(AcceleratorTestModule(), MAKEINTRESOURCEW(kTestTable)), table);
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  EXPECT_FALSE(DestroyAcceleratorTable(table));
  EXPECT_EQ(TranslateAcceleratorW(window, table, &enter), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  table = LoadAcceleratorsW(AcceleratorTestModule(), MAKEINTRESOURCEW(kTestTable));
  ASSERT_NE(table, nullptr);
  Log().clear();
  EXPECT_EQ(TranslateAcceleratorW(window, table, &enter), 1);
  ASSERT_EQ(wintest::LogOf(WM_COMMAND).size(), 1u);
  EXPECT_EQ(wintest::LogOf(WM_COMMAND)[0].wParam, static_cast<WPARAM>(MAKELONG(100, 1)));
  // A window handle is not a table.
  EXPECT_FALSE(DestroyAcceleratorTable(reinterpret_cast<HACCEL>(window)));
}

TEST_F(Accelerators, CopyGivesTheEntriesInTableOrderCutToTheCount) {
  ASSERT_EQ(CopyAcceleratorTableW(table, nullptr, 0), 6);
  std::vector<ACCEL> entries(6);
  ASSERT_EQ(CopyAcceleratorTableW(table, entries.data(), 6), 6);
  EXPECT_EQ(entries[0].fVirt, FVIRTKEY);
  EXPECT_EQ(entries[0].key, VK_RETURN);
  EXPECT_EQ(entries[0].cmd, 100);
  EXPECT_EQ(entries[1].fVirt, FVIRTKEY | FCONTROL);
  EXPECT_EQ(entries[5].fVirt, FALT);
  EXPECT_EQ(entries[5].key, 'b');
  ACCEL one[1]{};
  EXPECT_EQ(CopyAcceleratorTableW(table, one, 1), 1);
  EXPECT_EQ(one[0].cmd, 100);
  EXPECT_EQ(CopyAcceleratorTableW(table, one, -1), 0);
  EXPECT_EQ(CopyAcceleratorTableW(reinterpret_cast<HACCEL>(window), nullptr, 0), 0);
}

}  // namespace
