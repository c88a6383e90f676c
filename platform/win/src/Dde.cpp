/*
 * Carries DDE calls between clients and servers as direct callback calls inside one process. A
 * caller first gets an id from DdeInitializeA; a server then registers a name, and a client
 * connects to that name and sends execute transactions, which run the server's callback before
 * they return. The shared DdeState records the live string and conversation handles, so these are
 * looked up before they are dereferenced. Functions that use this state hold its recursive mutex
 * even while a callback runs, so the callback may call back into them on the same thread.
 */
#include "win/Dde.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct DdeString {
  std::string text;
};
struct DdeConversation {
  DWORD client;
  DWORD server;
};
struct DdeData {
  std::vector<BYTE> bytes;
};

namespace {

// Serves as a plain non-null result for success; it points to no DdeData.
constexpr ULONG_PTR kTransactionDone = 1;
constexpr DWORD kDdeFack = 0x8000;

struct DdeState {
  std::recursive_mutex mutex;
  DWORD nextInstance = 1;
  std::map<DWORD, PFNCALLBACK> instances;
  std::map<std::string, DWORD> services;  // by upper-case name
  std::set<DdeString*> strings;
  std::set<DdeConversation*> conversations;
};

DdeState& State() {
  static DdeState state;
  return state;
}

std::string Folded(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Compares only the pointer value with the live set, so a freed handle is rejected without being
// read.
bool IsString(const DdeState& state, HSZ text) { return text && state.strings.count(text); }

}  // namespace

UINT DdeInitializeA(DWORD* instance, PFNCALLBACK callback, DWORD, DWORD) {
  if (!instance || !callback) return DMLERR_INVALIDPARAMETER;
  DdeState& state = State();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  *instance = state.nextInstance++;
  state.instances[*instance] = callback;
  return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD instance) {
  DdeState& state = State();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  if (!state.instances.erase(instance)) return FALSE;
  // Dropping the names with their instance keeps every entry in services pointing at a live
  // callback, which DdeConnect relies on.
  std::erase_if(state.services, [&](const auto& entry) { return entry.second == instance; });
  // A conversation ends when either side leaves. The erase call returns the next iterator, so the
  // loop advances by itself only when nothing was removed.
  for (auto it = state.conversations.begin(); it != state.conversations.end();) {
    if ((*it)->client == instance || (*it)->server == instance) {
      delete *it;
      it = state.conversations.erase(it);
    } else {
      ++it;
    }
  }
  return TRUE;
}

HSZ DdeCreateStringHandleA(DWORD instance, LPCSTR text, int) {
  DdeState& state = State();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  if (!text || !state.instances.count(instance)) return nullptr;
  auto* made = new DdeString{text};
  state.strings.insert(made);
  return made;
}

BOOL DdeFreeStringHandle(DWORD, HSZ text) {
  DdeState& state = State();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  if (!state.strings.erase(text)) return FALSE;
  delete text;
  return TRUE;
}

DWORD DdeQueryStringA(DWORD, HSZ text, LPSTR out, DWORD size, int) {
  DdeState& state = State();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  if (!IsString(state, text)) return 0;
  if (out && size > 0) {
    // One place is kept for the terminator: "ABCDE" with size 4 copies "ABC" and a zero, while the
    // result is still the full length 5.
    const size_t n = std::min<size_t>(text->text.size(), size - 1);
    text->text.copy(out, n);
    out[n] = 0;
  }
  return static_cast<DWORD>(text->text.size());
}

HDDEDATA DdeNameService(DWORD instance, HSZ service, HSZ, UINT command) {
  DdeState& state = State();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  if (!state.instances.count(instance) || !IsString(state, service)) return nullptr;
  const std::string name = Folded(service->text);
  if (command == DNS_UNREGISTER) {
    state.services.erase(name);
    return reinterpret_cast<HDDEDATA>(kTransactionDone);
  }
  if (command != DNS_REGISTER) return nullptr;
  state.services[name] = instance;
  // The callbacks run on a copy, because one may add or remove an instance on this same thread and
  // so change the map during the loop.
  const std::map<DWORD, PFNCALLBACK> others = state.instances;
  for (const auto& [id, callback] : others) {
    if (id != instance) callback(XTYP_REGISTER, 0, nullptr, service, nullptr, nullptr, 0, 0);
  }
  return reinterpret_cast<HDDEDATA>(kTransactionDone);
}

HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, void*) {
  DdeState& state = State();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  if (!state.instances.count(instance) || !IsString(state, service)) return nullptr;
  auto found = state.services.find(Folded(service->text));
  if (found == state.services.end()) return nullptr;
  const DWORD server = found->second;
  // The server's callback decides: a zero answer refuses the conversation, and nothing has been
  // allocated yet.
  if (!state.instances[server](XTYP_CONNECT, 0, nullptr, topic, service, nullptr, 0, 0)) {
    return nullptr;
  }
  auto* conversation = new DdeConversation{instance, server};
  state.conversations.insert(conversation);
  return conversation;
}

BOOL DdeDisconnect(HCONV conversation) {
  DdeState& state = State();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  if (!state.conversations.erase(conversation)) return FALSE;
  delete conversation;
  return TRUE;
}

HDDEDATA DdeClientTransaction(const BYTE* data, DWORD bytes, HCONV conversation, HSZ item,
                              UINT format, UINT type, DWORD, DWORD* result) {
  DdeState& state = State();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  if (result) *result = 0;
  if (!state.conversations.count(conversation) || type != XTYP_EXECUTE || !data) return nullptr;
  auto server = state.instances.find(conversation->server);
  if (server == state.instances.end()) return nullptr;
  // The block lives on the stack for this one callback, so the server has to read it with
  // DdeGetData before returning.
  DdeData sent{std::vector<BYTE>(data, data + bytes)};
  if (server->second(XTYP_EXECUTE, format, conversation, nullptr, item, &sent, 0, 0) !=
      DDE_FACK_DATA) {
    return nullptr;
  }
  if (result) *result = kDdeFack;
  return reinterpret_cast<HDDEDATA>(kTransactionDone);
}

DWORD DdeGetData(HDDEDATA data, BYTE* out, DWORD max, DWORD offset) {
  if (!data || offset > data->bytes.size()) return 0;
  // The count is capped by what is left: 10 bytes with offset 4 and max 100 give 6. A null `out`
  // only reports that count.
  const DWORD n = std::min<DWORD>(max, static_cast<DWORD>(data->bytes.size() - offset));
  if (out) std::copy_n(data->bytes.data() + offset, n, out);
  return n;
}
