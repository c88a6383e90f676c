// Servers registered in this program, reached by clients through their
// service names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/Dde.h"

namespace {

// The callbacks have no other way to report to the test, so they append to these logs. Both
// outlive a test, which is why the test clears them first.
std::vector<std::string> serverLog;
std::vector<std::string> clientLog;
// ClientCallback needs this instance to turn a string handle into text, so DdeInitializeA has to
// fill it before a server registers a name.
DWORD clientInstance = 0;

HDDEDATA ServerCallback(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
  if (type == XTYP_CONNECT) return DDE_FACK_DATA;
  if (type == XTYP_EXECUTE) {
    char text[64] = {};
    // Asking for one byte less than the zeroed buffer holds keeps the last byte zero, so the text
    // stays terminated even when a command is cut at 63 bytes.
    DdeGetData(data, reinterpret_cast<BYTE*>(text), sizeof text - 1, 0);
    serverLog.push_back(text);
    return DDE_FACK_DATA;
  }
  return nullptr;
}

HDDEDATA ClientCallback(UINT type, UINT, HCONV, HSZ name, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  if (type == XTYP_REGISTER) {
    char text[64] = {};
    DdeQueryStringA(clientInstance, name, text, sizeof text, CP_WINANSI);
    clientLog.push_back(text);
  }
  return nullptr;
}

TEST(Dde, AClientReachesARegisteredServerAndExecutes) {
  serverLog.clear();
  clientLog.clear();
  DWORD server = 0;
  ASSERT_EQ(DdeInitializeA(&clientInstance, ClientCallback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
  ASSERT_EQ(DdeInitializeA(&server, ServerCallback, APPCLASS_STANDARD, 0), DMLERR_NO_ERROR);
  HSZ service = DdeCreateStringHandleA(server, "KRXEdit", CP_WINANSI);
  HSZ clientService = DdeCreateStringHandleA(clientInstance, "krxedit", CP_WINANSI);
  HSZ topic = DdeCreateStringHandleA(clientInstance, "System", CP_WINANSI);
  EXPECT_EQ(DdeConnect(clientInstance, clientService, topic, nullptr), nullptr)
      << "not registered yet";
  // The client is initialized by now and its log is checked straight afterwards with no message
  // pump between, so the notice has to arrive during this call.
  ASSERT_NE(DdeNameService(server, service, nullptr, DNS_REGISTER), nullptr);
  EXPECT_EQ(clientLog, (std::vector<std::string>{"KRXEdit"}));
  // The client's handle was made from "krxedit" and the server's from "KRXEdit": service names
  // match without regard to case.
  HCONV conversation = DdeConnect(clientInstance, clientService, topic, nullptr);
  ASSERT_NE(conversation, nullptr);
  const std::string command = "[open(\"a b.bmp\")]";
  DWORD result = 0;
  // The extra byte sends the terminating zero.
  EXPECT_NE(DdeClientTransaction(reinterpret_cast<const BYTE*>(command.c_str()),
                                 static_cast<DWORD>(command.size() + 1), conversation, nullptr, 0,
                                 XTYP_EXECUTE, TIMEOUT_ASYNC, &result),
            nullptr);
  EXPECT_EQ(serverLog, (std::vector<std::string>{command}));
  EXPECT_TRUE(DdeDisconnect(conversation));
  EXPECT_TRUE(DdeUninitialize(server));
  EXPECT_EQ(DdeConnect(clientInstance, clientService, topic, nullptr), nullptr)
      << "the server went with its instance";
  DdeFreeStringHandle(server, service);
  DdeFreeStringHandle(clientInstance, clientService);
  DdeFreeStringHandle(clientInstance, topic);
  EXPECT_TRUE(DdeUninitialize(clientInstance));
}

}  // namespace
