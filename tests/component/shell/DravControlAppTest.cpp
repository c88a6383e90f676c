/*
 * Checks what the application object holds after start-up and how its setters, document
 * activation, busy bracket and resource loading change that state. The tests work on the `app`
 * member that the AppTest fixture supplies, mostly by calling a setter and reading the stored
 * settings or a getter back. Counts kept outside the object, such as live graphics contexts and
 * auto-backup sections, are compared with a value taken earlier in the same test. Tests that shut
 * the application down start it again with InitComponent and the same m_hInstance, so that they
 * end with a started application.
 */
#include <string>

#include "AppFixture.h"
#include "files/AutoBackup.h"
#include "shell/DravDoc.h"
#include "win/Modules.h"

namespace {

TEST_F(AppTest, SettingsStartWithTheirInitialValues) {
  const ProgramSettings& s = app.Settings();
  // Both values are widened to int64_t so that fields of different widths fit one table and 0xFFFF
  // stays positive in the comparison.
  struct Row {
    const char* name;
    int64_t actual;
    int64_t expected;
  };
  const Row rows[] = {
      {"auto redraw", s.autoRedraw, 1},
      {"updating", s.updating, 1},
      {"transparent view", s.transparentView, 0},
      {"display lock", s.displayLock, 0},
      {"coordinate window shown", s.coordinateWindowShown, 0},
      {"simple coordinate display", s.simpleCoordinateDisplay, 1},
      {"coordinate window title", s.coordinateWindowTitleShown, 1},
      {"coordinate window font size", s.coordinateWindowFontSize, 2},
      {"coordinate window left", s.coordinateWindowRect.left, 853},
      {"coordinate window top", s.coordinateWindowRect.top, 562},
      {"coordinate window right", s.coordinateWindowRect.right, 854},
      {"coordinate window bottom", s.coordinateWindowRect.bottom, 563},
      {"partial redraw", s.partialRedraw, 0},
      {"auto scroll", s.autoScroll, 1},
      {"auto scroll ratio", s.autoScrollRatio, 10},
      {"scroll contents", s.scrollContents, 1},
      {"cursor shape", s.cursorShape, 0xFFFF},
      {"smart mouse snap", s.smartMouseSnapWord, 0},
      {"edit command word", s.editCommandWord, 0},
      {"edit command long word", s.editCommandLongWord, 0},
      {"select method", s.selectMethod, 4},
      {"select aperture", s.selectAperture, 3},
      {"select one object", s.selectOneObject, 1},
      {"select restriction", s.selectRestriction, 0},
      {"restricted figure kind", s.restrictedFigureKind, 0},
      {"select priority", s.selectPriority, 1},
      {"select across planes", s.selectAcrossPlanes, 1},
      {"continue selection key", s.continueSelectionKey, 8},
      {"other modifier key", s.otherModifierKey, 4},
      {"select after draw", s.selectAfterDraw, 1},
      {"last notice word", s.lastNoticeWord, 31},
      {"snap region corners", s.snapRegionCorners, 1},
      {"snap ruler guides", s.snapRulerGuidesToRuler, 1},
      {"show edit marks", s.showEditMarks, 1},
      {"edit display", s.editDisplay, 1},
      {"show dragged figures", s.showDraggedFigures, 1},
      {"edit continue", s.editContinue, 1},
      {"popup command", s.popupCommand, 0},
      {"popup type", s.popupType, 0},
      {"pending command word", s.pendingCommandWord, 1},
      {"repeat mode word", s.repeatModeWord, 0},
      {"input setup word", s.inputSetupWord, 1},
      {"remembered point set", s.rememberedPoint.set, 0},
      {"remembered point x", s.rememberedPoint.x, -16384},
      {"remembered point y", s.rememberedPoint.y, -16384},
      {"page registration", s.pageRegistration, 0},
      {"last pane assist line", s.lastPaneDisplayAssistLine, 0},
      {"last pane view", s.lastPaneDisplayView, 0},
  };
  // EXPECT instead of ASSERT lets one run report each wrong setting, and the row's name tells
  // which one it was.
  for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected) << row.name;
  EXPECT_EQ(s.newDocumentWorkSpaceLengths, (std::array<int32_t, 4>{}));
  // The word at index 9 is 0 here; it is the one that an unset cursor shape later takes.
  EXPECT_EQ(s.paneDefaults,
            (std::array<int32_t, 12>{4, 1000, 0, 1, 1, 1, 1, 1, 1, 0, 0xFFFFFF, 1}));
  EXPECT_EQ(s.paneDefaultsSecond, (std::array<uint8_t, 48>{}));
  // The doubles are compared exactly, so a factor computed at run time and off in its last bit
  // would fail.
  EXPECT_EQ(s.factors, (std::array<double, 7>{1.2, 1.6, 2.0, 7.0, 3.6, 3.6, 1.1}));
}

// The values 7 and {5, 6} differ from the initial state, so reading 4 and an unset point
// afterwards shows that InitComponent itself resets the settings of an object that is used again.
TEST_F(AppTest, StartUpRestoresInitialSettings) {
  app.SetSelectMethod(7);
  app.SetRememberedPoint({5, 6});
  app.ExitInstance();
  ASSERT_TRUE(app.InitComponent(app.m_hInstance));
  EXPECT_EQ(app.GetSelectMethod(), 4);
  EXPECT_EQ(app.Settings().rememberedPoint.set, 0);
}

// Neighbouring words are compared as whole arrays, so two values that change places fail the test
// even though the set of values stays the same.
TEST_F(AppTest, DrawingViewDefaultsKeepTheirDeclaredOrder) {
  const DrawingViewDefaults& d = app.GetDrawingViewDefaults();
  EXPECT_EQ(d.words1, (std::array<int16_t, 3>{0, 0, 15}));
  EXPECT_EQ(d.colours1, (std::array<uint32_t, 3>{0x00FF00, 0x0000FF, 0xFFFF00}));
  EXPECT_EQ(d.word2, 1);
  EXPECT_EQ(d.words3, (std::array<int16_t, 4>{1, 1, 0, 1}));
  EXPECT_EQ(d.longs, (std::array<int32_t, 8>{0xC000, 0xC000, -8784, -6504, 400, 400, 5, 5}));
  EXPECT_EQ(d.words4, (std::array<int16_t, 3>{0, 90, 0}));
  EXPECT_EQ(d.colour2, 0xFFFF00u);
  EXPECT_EQ(d.word5, 0);
  EXPECT_EQ(d.colour3, 0xFFFF00u);
  EXPECT_EQ(d.words6, (std::array<int16_t, 3>{1, 0, 0}));
  EXPECT_EQ(d.words7, (std::array<int16_t, 5>{1, 1, 1, 0, 0}));
}

TEST_F(AppTest, StartUpSetsHostNotifyAndMouseState) {
  EXPECT_EQ(app.GetHostNotifyState().notifyMode, 0);
  EXPECT_EQ(app.GetHostNotifyState().notifyValue, 1);
  EXPECT_EQ(app.GetHostNotifyState().cursorVisible, 1);
  EXPECT_EQ(app.GetHostNotifyState().settingsCode31Value, 0);
  EXPECT_EQ(app.GetMouseState().words, (std::array<int16_t, 3>{0, 2, 1}));
  EXPECT_EQ(app.GetMouseState().colour, 0xFFFFFFu);
  // Valid indexes run from 0 to 6; index 7 answers null instead of reading past the last buffer.
  for (size_t i = 0; i < 7; ++i) {
    const BYTE* buffer = app.GetSettingsTextBuffer(i);
    // This has to stop the test on failure, because the next step reads 64 bytes through the
    // pointer.
    ASSERT_NE(buffer, nullptr);
    // The string is built from a range and a count, which keeps the NUL bytes. Built from a C
    // string it would be empty and would compare nothing.
    EXPECT_EQ(std::string(buffer, buffer + 64), std::string(64, '\0'));
  }
  EXPECT_EQ(app.GetSettingsTextBuffer(7), nullptr);
}

// The getter also writes: reading 2048 answers 2 and stores 2. The stored value must therefore be
// checked before the first GetSelectMethod call, or 2048 could no longer be seen. Another method,
// such as 3, comes back as it was set.
TEST_F(AppTest, SelectMethod2048ReadsBackAs2AndIsStoredAs2) {
  app.SetSelectMethod(2048);
  EXPECT_EQ(app.Settings().selectMethod, 2048);
  EXPECT_EQ(app.GetSelectMethod(), 2);
  EXPECT_EQ(app.Settings().selectMethod, 2);
  app.SetSelectMethod(3);
  EXPECT_EQ(app.GetSelectMethod(), 3);
}

// The key is compared as a whole and not bit by bit: 6 contains the bit of 4, and 12 contains both
// 4 and 8, yet both are ignored. An accepted key becomes the continue key and the other of the two
// becomes the other modifier, so 4 gives 4 and 8. The answer is 8 in each case, so it does not
// tell whether the key was taken.
TEST_F(AppTest, SelectContinueKeyAcceptsOnlyShiftOrCtrl) {
  struct Case {
    int key;
    int32_t continueKey;
    int32_t otherKey;
  };
  // Each case starts from the previous one's state: an ignored key keeps it.
  const Case cases[] = {{4, 4, 8}, {6, 4, 8}, {0, 4, 8}, {8, 8, 4}, {12, 8, 4}, {4, 4, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(app.SetSelectContinueKey(c.key), 8);
    EXPECT_EQ(app.Settings().continueSelectionKey, c.continueKey);
    EXPECT_EQ(app.Settings().otherModifierKey, c.otherKey);
  }
}

// Key 4 is set first because the initial pair is 8 and 4; a key 6 that restored the initial pair
// would otherwise go unnoticed.
TEST_F(AppTest, SelectContinueKey6ChangesNothingAndAnswers8) {
  app.SetSelectContinueKey(4);
  EXPECT_EQ(app.SetSelectContinueKey(6), 8);
  EXPECT_EQ(app.Settings().continueSelectionKey, 4);
  EXPECT_EQ(app.Settings().otherModifierKey, 8);
}

// The cursor shape starts as 0xFFFF, which counts as unset. SetPaneDefaults with 3 at index 9
// fills it in. Once it is 3, neither new defaults with 5 nor a direct TakeUnsetCursorShape call
// replaces it.
TEST_F(AppTest, UnsetCursorShapeTakesTheTenthPaneDefaultWordOnce) {
  std::array<int32_t, 12> defaults = app.Settings().paneDefaults;
  defaults[9] = 3;
  app.SetPaneDefaults(defaults);
  EXPECT_EQ(app.Settings().paneDefaults, defaults);
  EXPECT_EQ(app.Settings().cursorShape, 3);
  defaults[9] = 5;
  app.SetPaneDefaults(defaults);
  app.TakeUnsetCursorShape();
  EXPECT_EQ(app.Settings().cursorShape, 3);
}

TEST_F(AppTest, FirstDocumentTakesTheInitialTenthPaneDefaultWordAsCursorShape) {
  // If the shape were already set, the next call would change nothing and the test would prove
  // nothing.
  ASSERT_EQ(app.Settings().cursorShape, 0xFFFF);
  app.TakeUnsetCursorShape();
  // Zero is a real shape taken from the pane defaults, not another way of saying unset.
  EXPECT_EQ(app.Settings().cursorShape, 0);
}

// Clearing resets the coordinates to -16384 as well as the flag, so no old position remains behind
// a cleared flag.
TEST_F(AppTest, RememberedPointIsSetAndCleared) {
  app.SetRememberedPoint({120, -40});
  EXPECT_EQ(app.Settings().rememberedPoint.set, 1);
  EXPECT_EQ(app.Settings().rememberedPoint.x, 120);
  EXPECT_EQ(app.Settings().rememberedPoint.y, -40);
  app.ClearRememberedPoint();
  EXPECT_EQ(app.Settings().rememberedPoint.set, 0);
  EXPECT_EQ(app.Settings().rememberedPoint.x, -16384);
  EXPECT_EQ(app.Settings().rememberedPoint.y, -16384);
}

// Both ends of the range are accepted. A value outside is replaced and not moved to the nearest
// end: 4001 becomes 1200, not 4000.
TEST_F(AppTest, CustomScaleOutside1To4000BecomesThe1200Default) {
  const std::pair<int32_t, int32_t> cases[] = {{1, 1},       {4000, 4000}, {0, 1200},
                                               {4001, 1200}, {-3, 1200},   {254, 254}};
  EXPECT_EQ(app.GetCoordinateDefaults().customScale, 1200);
  for (const auto& [given, kept] : cases) {
    // A fresh object for each case keeps a scale from the previous round from reaching the next
    // one.
    CoordinateDefaults defaults;
    defaults.customScale = given;
    app.SetCoordinateDefaults(defaults);
    EXPECT_EQ(app.GetCoordinateDefaults().customScale, kept) << given;
  }
}

// A new active document answers its selection summary's result (1); the
// active one again answers 0.
TEST_F(AppTest, ActivatingTheActiveDocumentAnswers0AndChangesNothing) {
  CDravDoc first;
  CDravDoc second;
  EXPECT_EQ(app.SetActiveDocument(&first), 1);
  EXPECT_EQ(app.GetActiveDocument(), &first);
  EXPECT_EQ(app.SetActiveDocument(&first), 0);
  EXPECT_EQ(app.GetActiveDocument(), &first);
  app.SetActiveDocument(&second);
  EXPECT_EQ(app.GetActiveDocument(), &second);
  // Clearing answers 0 although the active document changes, so 0 alone does not mean that nothing
  // happened. It also has to come before the two local documents go out of scope, since the
  // application would otherwise still point to them.
  EXPECT_EQ(app.SetActiveDocument(nullptr), 0);
  EXPECT_EQ(app.GetActiveDocument(), nullptr);
}

// The bracket does not nest. Two BeginBusy calls take one auto-backup section, the first EndBusy
// gives it back, and a second EndBusy leaves the count alone instead of lowering it too far.
TEST_F(AppTest, BusyBracketHoldsOneAutoBackupSection) {
  const LONG before = GetAutoBackupBusyCount();
  app.BeginBusy();
  app.BeginBusy();
  EXPECT_TRUE(app.IsBusy());
  EXPECT_EQ(GetAutoBackupBusyCount(), before + 1);
  app.EndBusy();
  EXPECT_FALSE(app.IsBusy());
  EXPECT_EQ(GetAutoBackupBusyCount(), before);
  app.EndBusy();
  EXPECT_EQ(GetAutoBackupBusyCount(), before);
}

// No EndBusy is called here: ExitInstance has to give back the section, or the count would stay
// one too high for the rest of the process.
TEST_F(AppTest, ShutdownLeavesAnOpenBusyBracket) {
  const LONG before = GetAutoBackupBusyCount();
  app.BeginBusy();
  app.ExitInstance();
  EXPECT_EQ(GetAutoBackupBusyCount(), before);
  ASSERT_TRUE(app.InitComponent(app.m_hInstance));
}

TEST_F(AppTest, GraphicsContextLivesFromStartUpToShutdown) {
  ASSERT_NE(app.GetGraphicsContext(), nullptr);
  // The count is taken while the context exists, so shutdown must lower it by exactly one.
  const size_t live = BwGciLiveContextCount();
  app.ExitInstance();
  EXPECT_EQ(app.GetGraphicsContext(), nullptr);
  EXPECT_EQ(BwGciLiveContextCount(), live - 1);
  ASSERT_TRUE(app.InitComponent(app.m_hInstance));
}

TEST_F(AppTest, StartUpFailsWithoutTheImagesAndShutdownStillReleases) {
  app.ExitInstance();
  // Taken after the shutdown, so it counts no context of this application. The failed start and
  // the second shutdown must together come back to it.
  const size_t live = BwGciLiveContextCount();
  // GetModuleHandleW finds only a module that is already loaded and adds no reference, so the
  // handle must not be freed here.
  HMODULE withoutImages = GetModuleHandleW(u"ZIDU.dll");
  ASSERT_NE(withoutImages, nullptr);
  EXPECT_FALSE(app.InitComponent(withoutImages));
  EXPECT_EQ(app.GetWhitePen(), nullptr);
  // ExitInstance must cope with a start that stopped halfway, where some members such as the white
  // pen are still null.
  app.ExitInstance();
  EXPECT_EQ(BwGciLiveContextCount(), live);
  EXPECT_EQ(app.GetHandleImages().handles, nullptr);
  ASSERT_TRUE(app.InitComponent(app.m_hInstance));
}

TEST_F(AppTest, EveryCursorOfTheTableIsLoaded) {
  for (size_t i = 0; i < kCursorCount; ++i) EXPECT_NE(app.GetCursorAt(i), nullptr) << i;
  EXPECT_EQ(app.GetCursorAt(kCursorCount), nullptr);
}

// The resource numbers do not follow the index evenly, so a shifted table would still load cursors
// but show the wrong ones.
TEST_F(AppTest, CursorIndexesFollowTheResourceTable) {
  // Each cursor shows its resource number in binary along row 26 (see
  // resources/make_resources.py): black dots for 1, white for 0.
  const std::pair<size_t, WORD> cases[] = {{0, 226},  {14, 518}, {52, 236}, {66, 364},
                                           {67, 366}, {75, 455}, {78, 456}, {85, 509}};
  for (const auto& [index, resource] : cases) {
    ICONINFO info{};
    // GetIconInfo hands out copies of both bitmaps, which the caller must delete at the end of
    // each round.
    ASSERT_TRUE(GetIconInfo(app.GetCursorAt(index), &info));
    EXPECT_EQ(info.xHotspot, 15u);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmColor);
    WORD number = 0;
    for (int bit = 0; bit < 10; ++bit) {
      // The lowest bit is leftmost, at x = 4 + 2 * bit. Resource 226 is 2 + 32 + 64 + 128, so bits
      // 1, 5, 6 and 7 are black at x = 6, 14, 16 and 18. Ten bits reach 1023, enough for the
      // largest number here, 518.
      if (GetPixel(dc, 4 + 2 * bit, 26) == 0) number |= static_cast<WORD>(1 << bit);
    }
    EXPECT_EQ(number, resource) << index;
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
}

TEST_F(AppTest, BrushesPenAndSystemColoursAreMade) {
  EXPECT_NE(app.GetPatternBrush(0), nullptr);
  EXPECT_NE(app.GetPatternBrush(1), nullptr);
  LOGPEN pen{};
  // GetObjectW answers the number of bytes it wrote, so a null or wrong handle fails here before
  // the pen's fields are read.
  ASSERT_EQ(GetObjectW(app.GetWhitePen(), sizeof pen, &pen), static_cast<int>(sizeof pen));
  EXPECT_EQ(pen.lopnColor, 0xFFFFFFu);
  EXPECT_EQ(pen.lopnWidth.x, 1);
  for (int colour : {COLOR_BTNFACE, COLOR_ACTIVECAPTION, COLOR_INACTIVECAPTION, COLOR_3DLIGHT}) {
    EXPECT_EQ(app.GetSystemColour(colour), GetSysColor(colour)) << colour;
  }
  EXPECT_EQ(app.GetSystemColour(COLOR_HIGHLIGHT), 0u);  // not in the snapshot
  EXPECT_EQ(app.GetScrollBarHeight(), GetSystemMetrics(SM_CYHSCROLL));
}

// Windows gives the same number for the same string, so equal numbers show equal names. The
// spelling, MOSUE included, is what connects sender and receiver; a different one would yield
// another message number.
TEST_F(AppTest, RegisteredMessagesHaveTheirExactNames) {
  EXPECT_EQ(app.GetMouseEnteredMessage(), RegisterWindowMessageW(u"BW_WM_MOSUE_ENTERED"));
  EXPECT_EQ(app.GetMouseExitedMessage(), RegisterWindowMessageW(u"BW_WM_MOUSE_EXITED"));
  EXPECT_EQ(app.GetReturnInputMacroMessage(), RegisterWindowMessageW(u"BW_WM_RETURN_INPUTMACRO"));
  EXPECT_NE(app.GetMouseEnteredMessage(), 0u);
  EXPECT_NE(app.GetMouseEnteredMessage(), app.GetMouseExitedMessage());
}

TEST_F(AppTest, NineClipboardFormatsAreRegisteredUnderTheirExactNames) {
  ASSERT_TRUE(app.RegisterClipboardFormats());
  const std::pair<DravClipboardFormat, std::u16string> cases[] = {
      {DravClipboardFormat::NativeDocumentCurrent, u"Dravik９ドキュメント"},
      {DravClipboardFormat::NativeDocument, u"Dravikドキュメント"},
      {DravClipboardFormat::FrameData, u"Dravik枠データ"},
      {DravClipboardFormat::DocumentClass, u"DRAV.Document.3"},
      {DravClipboardFormat::PhotoRetouchImage, u"Dravikフォトレタッチ 1.0 画像"},
      {DravClipboardFormat::NativeText, u"Dravik９テキスト"},
      {DravClipboardFormat::RichText, u"Rich Text Format"},
      {DravClipboardFormat::WordProcessorObject, u"Hollen文書オブジェクト"},
      {DravClipboardFormat::Csv, u"Csv"},
  };
  // A format added to the enumeration's count without a row here stops the build.
  static_assert(std::size(cases) == kDravClipboardFormatCount);
  for (const auto& [format, name] : cases) {
    const UINT number = app.GetClipboardFormat(format);
    ASSERT_NE(number, 0u) << static_cast<int>(format);
    WCHAR text[128] = {};
    ASSERT_GT(GetClipboardFormatNameW(number, text, 128), 0);
    // Registration ignores upper and lower case, so the name is also read back to compare it
    // exactly.
    EXPECT_EQ(std::u16string(text), name);
    EXPECT_EQ(RegisterClipboardFormatW(name.c_str()), number);
  }
  // Registering again must succeed as well, since Windows answers the existing number for a known
  // name.
  EXPECT_TRUE(app.RegisterClipboardFormats());
}

}  // namespace
