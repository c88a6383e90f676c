// The internet settings library "BWVAMGR.DLL", which keeps the settings of
// the maker's internet access: loaded by its bare name on the first call
// of any of its functions, one handle for the process (the internet
// options dialog and the macro library's internet functions share it),
// freed by FreeInternetSettingsLibrary. Each function is looked up at every
// call.
//
// A library or function that cannot be found: loads answer 0 or an empty
// text, saves and the cache data calls do nothing, and ChangeCacheDir
// fails (the folder cannot be moved).
#pragma once

#include <cstdint>
#include <string>

namespace core::inet {

void FreeInternetSettingsLibrary();

// InitCacheData, TerminateCacheData, DeleteAllCacheData, RestoreCacheData.
void CallCacheFunction(const char* name);

// RegLoadUseProxyEx(0) / RegSaveUseProxyEx: 0 none, 1 manual, 2 automatic.
int32_t LoadUseProxy();
void SaveUseProxy(int32_t use);
std::u16string LoadAutoProxyUrl();
void SaveAutoProxyUrl(const std::u16string& url);

struct ProxyServer {
  std::u16string server;
  int32_t port = 0;
};
// protocol: "http" or "ftp".
ProxyServer LoadProtocolData(const char* protocol);
void SaveProtocolData(const char* protocol, const ProxyServer& data);
std::u16string LoadNoProxy();
void SaveNoProxy(const std::u16string& list);

// The numbers kept by RegLoad<name> / RegSave<name>: "CacheMode",
// "CacheDays", "MaxCacheSize", "MinCacheFreeSpace", "DialupConnect".
int32_t LoadNumber(const char* name);
void SaveNumber(const char* name, int32_t value);

std::u16string LoadCacheDir();
void SaveCacheDir(const std::u16string& folder);
// False when the library refuses the folder.
bool ChangeCacheDir(const std::u16string& folder);

std::u16string LoadMailAddress();
void SaveMailAddress(const std::u16string& address);

}  // namespace core::inet
