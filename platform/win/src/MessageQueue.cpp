/*
 * Gives each thread a message queue and runs the Win32 message loop over it, from posting through
 * retrieval to dispatch. Retrieval takes queued messages first, then makes paint, timer and quit
 * messages on demand from state kept outside the message list. One mutex guards the map of queues
 * and each queue has its own; the map's is released before a queue's is taken. Posting and
 * quitting wake a thread that waits in GetMessageW.
 */
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "Atoms.h"
#include "Screen.h"
#include "WindowManager.h"
#include "win/Image.h"
#include "win/Input.h"
#include "win/MessageBox.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace win::detail {

namespace {

std::mutex queuesMutex;
std::map<DWORD, std::shared_ptr<ThreadQueue>>& Queues() {
  // Never destroyed: destroying a window drops the messages waiting for it,
  // and objects of static lifetime destroy their windows while the program
  // exits.
  static auto& queues = *new std::map<DWORD, std::shared_ptr<ThreadQueue>>;
  return queues;
}

// The message this thread last removed, which GetMessageTime and GetMessagePos report. Peeking
// without PM_REMOVE leaves it alone.
thread_local MSG lastMessage{};

bool InRange(UINT message, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

bool MatchesWindow(HWND target, HWND filter) {
  return !filter || target == filter || IsChild(filter, target);
}

POINT MessagePoint() {
  POINT p;
  GetCursorPos(&p);
  return p;
}

// Takes the first queued message that passes the filter.
bool TakeQueued(ThreadQueue& q, HWND filter, UINT first, UINT last, bool remove,
                QueuedMessage* out) {
  std::lock_guard lock(q.mutex);
  for (auto it = q.messages.begin(); it != q.messages.end(); ++it) {
    if (!InRange(it->msg.message, first, last)) continue;
    if (filter && !MatchesWindow(it->msg.hwnd, filter)) continue;
    *out = *it;
    if (remove) q.messages.erase(it);
    return true;
  }
  return false;
}

// One attempt at retrieving a message without waiting.
bool TryRetrieve(HWND filter, UINT first, UINT last, UINT removeFlags, MSG* msg) {
  DWORD thread = GetCurrentThreadId();
  auto q = QueueOf(thread);
  bool remove = (removeFlags & PM_REMOVE) != 0;
  QueuedMessage queued;
  while (TakeQueued(*q, filter, first, last, remove, &queued)) {
    MSG m = queued.msg;
    // Input can be discarded at this point; the loop then tries the next queued message.
    if (queued.input && !ProcessRetrievedInput(m, remove)) {
      if (!remove) {
        // A hook discarded a peeked message: it is gone for good.
        TakeQueued(*q, filter, first, last, true, &queued);
      }
      continue;
    }
    *msg = m;
    return true;
  }
  HWND paint;
  // WM_PAINT is never taken off a list here: it comes back for as long as a window needs painting,
  // so the update region has to be emptied.
  if (InRange(WM_PAINT, first, last) && FindWindowToPaint(thread, filter, &paint)) {
    *msg = MSG{paint, WM_PAINT, 0, 0, GetTickCount(), MessagePoint()};
    return true;
  }
  if (InRange(WM_TIMER, first, last) && TakeDueTimer(thread, filter, msg, remove)) return true;
  std::lock_guard lock(q->mutex);
  // Quit comes last, so messages already waiting are handled before the loop ends. The message
  // filter does not hold it back.
  if (q->quit) {
    *msg =
        MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->exitCode), 0, GetTickCount(), MessagePoint()};
    // Cleared once taken, so the thread can run another message loop later.
    if (remove) q->quit = false;
    return true;
  }
  return false;
}

}  // namespace

std::shared_ptr<ThreadQueue> QueueOf(DWORD thread) {
  std::lock_guard lock(queuesMutex);
  auto& q = Queues()[thread];
  // Made on first use by either side, so messages posted before the thread first retrieves are
  // kept for it.
  if (!q) q = std::make_shared<ThreadQueue>();
  return q;
}

void QueueMessage(DWORD thread, const MSG& msg, bool input, bool front) {
  auto q = QueueOf(thread);
  {
    std::lock_guard lock(q->mutex);
    if (front) {
      q->messages.push_front(QueuedMessage{msg, input});
    } else {
      q->messages.push_back(QueuedMessage{msg, input});
    }
  }
  q->wake.notify_all();
}

void DropMessagesFor(HWND hwnd) {
  std::vector<std::shared_ptr<ThreadQueue>> all;
  {
    std::lock_guard lock(queuesMutex);
    // The pointers are copied so that the map is not locked while each queue is being cleaned.
    for (auto& [thread, q] : Queues()) all.push_back(q);
  }
  for (auto& q : all) {
    std::lock_guard lock(q->mutex);
    std::erase_if(q->messages, [hwnd](const QueuedMessage& m) { return m.msg.hwnd == hwnd; });
  }
}

}  // namespace win::detail

using namespace win::detail;

DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

namespace {
std::mutex failingPostsMutex;
UINT failingMessage = 0;
UINT failingPosts = 0;

bool TakeFailingPost(UINT message) {
  std::lock_guard lock(failingPostsMutex);
  if (failingPosts == 0 || message != failingMessage) return false;
  --failingPosts;
  return true;
}
}  // namespace

// Makes the next posts of one message fail: a count of 2 fails two PostMessageW calls to a window
// with ERROR_NOT_ENOUGH_QUOTA, and the third goes through. A new call replaces the old setting.
// Thread messages are not affected.
void BwFailPostedMessages(UINT message, UINT count) {
  std::lock_guard lock(failingPostsMutex);
  failingMessage = message;
  failingPosts = count;
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!hwnd) return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
  auto w = FindWindow(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (TakeFailingPost(message)) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return FALSE;
  }
  QueueMessage(w->thread, MSG{hwnd, message, wParam, lParam, GetTickCount(), MessagePoint()},
               false);
  return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  QueueMessage(threadId, MSG{nullptr, message, wParam, lParam, GetTickCount(), MessagePoint()},
               false);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  auto q = QueueOf(GetCurrentThreadId());
  {
    std::lock_guard lock(q->mutex);
    q->quit = true;
    q->exitCode = exitCode;
  }
  q->wake.notify_all();
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  MSG m;
  if (!TryRetrieve(hwnd, first, last, remove, &m)) {
    // The queue ran out: the end of a burst of changes to the registry.
    BwRegistryFlush();
    return FALSE;
  }
  if (remove & PM_REMOVE) lastMessage = m;
  if (msg) *msg = m;
  return TRUE;
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT first, UINT last) {
  auto q = QueueOf(GetCurrentThreadId());
  while (true) {
    MSG m;
    if (TryRetrieve(hwnd, first, last, PM_REMOVE, &m)) {
      lastMessage = m;
      if (msg) *msg = m;
      // FALSE for WM_QUIT is what ends the usual loop.
      return m.message != WM_QUIT;
    }
    ULONGLONG due = 0;
    bool timer = InRange(WM_TIMER, first, last) && NextTimerDue(GetCurrentThreadId(), hwnd, &due);
    if (BwIsManualClock() && timer) {
      // With a manual clock nobody waits. At 1000 with a timer due at 1500, the clock jumps to
      // 1500 and the next attempt retrieves the timer.
      if (due > ClockNow()) SetManualClock(due);
      continue;
    }
    BwRegistryFlush();  // about to wait: the thread is idle
    std::unique_lock lock(q->mutex);
    // Looked at again under the lock: a message posted since the attempt above has already sent
    // its wake-up, and waiting now would miss it.
    if (!q->messages.empty() || q->quit) continue;
    if (timer && !BwIsManualClock()) {
      ULONGLONG now = ClockNow();
      // May return early or without cause; the outer loop simply tries again and works out the
      // remaining time afresh.
      if (due > now) q->wake.wait_for(lock, std::chrono::milliseconds(due - now));
    } else {
      q->wake.wait(lock);
    }
  }
}

DWORD GetMessageTime() { return lastMessage.time; }

DWORD GetMessagePos() {
  return static_cast<DWORD>(
      MAKELONG(static_cast<WORD>(lastMessage.pt.x), static_cast<WORD>(lastMessage.pt.y)));
}

namespace {

// The character a key makes, or 0.
WCHAR CharacterOf(WPARAM key) {
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
  bool control = GetKeyState(VK_CONTROL) < 0;
  if (key >= 'A' && key <= 'Z') {
    // Control with a letter gives its control code: Ctrl+C is 3.
    if (control) return static_cast<WCHAR>(key - 'A' + 1);
    // Shift and Caps Lock cancel each other, so both together give a small letter.
    return static_cast<WCHAR>((shift != caps) ? key : key - 'A' + 'a');
  }
  if (key >= '0' && key <= '9' && !shift) return static_cast<WCHAR>(key);
  switch (key) {
    case VK_SPACE:
      return u' ';
    case VK_RETURN:
      return u'\r';
    case VK_ESCAPE:
      return 0x1B;
    case VK_BACK:
      return 0x08;
    case VK_TAB:
      return u'\t';
    case VK_OEM_PERIOD:
      return shift ? 0 : u'.';
    default:
      return 0;
  }
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  WCHAR c = CharacterOf(msg->wParam);
  if (!c) return FALSE;
  auto w = FindWindow(msg->hwnd);
  if (!w) return FALSE;
  UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  // Goes to the front, so the character is retrieved before anything queued after its key press.
  // It keeps the time and point of the key message.
  QueueMessage(w->thread, MSG{msg->hwnd, charMessage, c, msg->lParam, msg->time, msg->pt}, false,
               true);
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  // A timer with a procedure bypasses the window, so this comes before the test for a missing
  // window handle.
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  auto w = FindWindow(msg->hwnd);
  if (!w) return 0;
  LRESULT result = SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT) {
    // A procedure that did not validate is painted by the system, so the
    // message is not generated for ever.
    auto after = FindWindow(msg->hwnd);
    // The window is looked up again because its procedure may have destroyed it.
    if (after && !after->update.Empty()) ValidateRect(msg->hwnd, nullptr);
  }
  return result;
}

namespace win::detail {
bool HandleDialogKey(HWND dialog, const MSG* msg);
}

// TRUE means the message has been dealt with, dispatch included, so the caller must not dispatch
// it again. Escape becomes a cancel command before other dialog keys are considered.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
  if (!msg || !dialog || !msg->hwnd || !FindWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    return TRUE;
  }
  if (win::detail::HandleDialogKey(dialog, msg)) return TRUE;
  TranslateMessage(msg);
  DispatchMessageW(msg);
  return TRUE;
}

UINT RegisterWindowMessageW(LPCWSTR name) {
  if (!name) return 0;
  return RegisterAtomName(name);
}

UINT RegisterWindowMessageA(LPCSTR name) {
  if (!name) return 0;
  auto wide = win::AnsiToWide(name);
  // A name that cannot be converted gives 0, as a null one does.
  return wide ? RegisterAtomName(*wide) : 0;
}

void BwResetWindows() {
  std::vector<HWND> tops = TopLevelWindows();
  for (HWND h : tops) DestroyWindow(h);
  Focus() = InputFocus{};
  ResetScreenBackground();
  auto q = QueueOf(GetCurrentThreadId());
  std::lock_guard lock(q->mutex);
  // Emptied after the windows are destroyed, so messages and a quit request posted by their
  // procedures on the way out go too. Only the calling thread's queue is reset.
  q->messages.clear();
  q->quit = false;
}
