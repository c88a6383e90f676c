/*
 * Gives the settings functions of a dynamically loaded library a typed form with UTF-16 texts.
 * Each wrapper asks Entry for its function by name, narrows texts on the way in and widens them on
 * the way out. Texts of unknown length pass through ReadSized, which calls the library twice. The
 * shared handle in Library() is the only state kept between calls.
 */
#include "InternetSettingsLibrary.h"

#include <string>
#include <vector>

#include "bwvamgr/BwVaMgr.h"
#include "win/Modules.h"
#include "win/Text.h"

namespace core::inet {

namespace {

HMODULE& Library() {
  static HMODULE library = nullptr;
  return library;
}

// A failed load leaves the handle null, so the next call tries again. The cast checks nothing: Fn
// has to match the function's real signature.
template <typename Fn>
Fn Entry(const char* name) {
  HMODULE& library = Library();
  if (!library) library = LoadLibraryA(bwvamgr::kLibraryName);
  return library ? reinterpret_cast<Fn>(GetProcAddress(library, name)) : nullptr;
}

std::string Narrow(const std::u16string& text) { return win::WideToAnsiLenient(text); }

// A text asked for its size first, then read into a buffer of that size.
template <typename Read>
std::u16string ReadSized(Read read) {
  const int32_t needed = read(nullptr, 0);
  // Nothing stored and a reported error both come out as an empty text.
  if (needed <= 0) return {};
  // The extra zero byte ends the text even when the library fills all the bytes it was offered; a
  // size of 5 gets a buffer of 6.
  std::vector<char> buffer(static_cast<size_t>(needed) + 1, '\0');
  read(buffer.data(), needed);
  return win::AnsiToWideLenient(buffer.data());
}

void SaveText(const char* name, const std::u16string& text) {
  // The narrowed copy lives until the call returns, so the library gets a valid pointer for that
  // time only.
  if (auto save = Entry<bwvamgr::SaveTextFn>(name)) save(Narrow(text).c_str());
}

}  // namespace

void FreeInternetSettingsLibrary() {
  if (Library()) FreeLibrary(Library());
  // Cleared so that the next Entry loads the library again and does not use a freed handle.
  Library() = nullptr;
}

// The name is looked up as given, so a misspelt one does nothing and reports nothing.
void CallCacheFunction(const char* name) {
  if (auto call = Entry<bwvamgr::VoidFn>(name)) call();
}

int32_t LoadUseProxy() {
  auto load = Entry<bwvamgr::LoadUseProxyFn>("RegLoadUseProxyEx");
  return load ? load(0) : 0;
}

void SaveUseProxy(int32_t use) {
  if (auto save = Entry<bwvamgr::SaveIntFn>("RegSaveUseProxyEx")) save(use);
}

std::u16string LoadAutoProxyUrl() {
  auto load = Entry<bwvamgr::LoadTextPtrFn>("RegLoadAutoProxyURLPtr");
  if (!load) return {};
  return ReadSized([load](char* buffer, int32_t size) { return load(buffer, size, 0); });
}

void SaveAutoProxyUrl(const std::u16string& url) { SaveText("RegSaveAutoProxyURL", url); }

ProxyServer LoadProtocolData(const char* protocol) {
  ProxyServer data;
  auto load = Entry<bwvamgr::LoadProtocolDataPtrFn>("RegLoadProtocolDataPtr");
  if (!load) return data;
  // The port is passed on the size query too, so a port given there is kept even when the server
  // text is empty and no second call follows.
  data.server = ReadSized([&](char* buffer, int32_t size) {
    return load(protocol, buffer, size, &data.port, 0);
  });
  return data;
}

void SaveProtocolData(const char* protocol, const ProxyServer& data) {
  if (auto save = Entry<bwvamgr::SaveProtocolDataFn>("RegSaveProtocolData"))
    save(protocol, Narrow(data.server).c_str(), data.port);
}

std::u16string LoadNoProxy() {
  auto load = Entry<bwvamgr::LoadTextPtrFn>("RegLoadNoProxyPtr");
  if (!load) return {};
  return ReadSized([load](char* buffer, int32_t size) { return load(buffer, size, 0); });
}

void SaveNoProxy(const std::u16string& list) { SaveText("RegSaveNoProxy", list); }

// The name completes the function's name: "CacheDays" calls RegLoadCacheDays.
int32_t LoadNumber(const char* name) {
  auto load = Entry<bwvamgr::LoadIntFn>((std::string("RegLoad") + name).c_str());
  return load ? load() : 0;
}

void SaveNumber(const char* name, int32_t value) {
  if (auto save = Entry<bwvamgr::SaveIntFn>((std::string("RegSave") + name).c_str())) save(value);
}

std::u16string LoadCacheDir() {
  auto load = Entry<bwvamgr::LoadCacheDirPtrFn>("RegLoadCacheDirPtr");
  if (!load) return {};
  return ReadSized(load);
}

void SaveCacheDir(const std::u16string& folder) { SaveText("RegSaveCacheDir", folder); }

bool ChangeCacheDir(const std::u16string& folder) {
  auto change = Entry<bwvamgr::ChangeCacheDirFn>("ChangeCacheDir");
  return change && change(Narrow(folder).c_str()) != 0;
}

std::u16string LoadMailAddress() {
  auto load = Entry<bwvamgr::LoadMailAddressPtrFn>("RegLoadMailAddressPtr");
  if (!load) return {};
  // This function gives the size through a pointer, so the lambda turns it into the return value
  // ReadSized expects. A size left unset stays 0 and reads as an empty text.
  return ReadSized([load](char* buffer, int32_t size) {
    int32_t needed = 0;
    load(buffer, size, &needed);
    return needed;
  });
}

void SaveMailAddress(const std::u16string& address) { SaveText("RegSaveMailAddress", address); }

}  // namespace core::inet
