#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include "Components/Desktop/InstanceBus.h"
#include "Support/ScratchFolder.h"

using Desktop::TInstanceBus;

namespace
{
  typedef std::vector<std::pair<std::string, long long>> TReceived;

  TInstanceBus::THandler RecordInto(TReceived& Received)
  {
    return [&Received](const std::string& Message, long long Number) { Received.emplace_back(Message, Number); };
  }

  // Runs the event loop until Received holds Count messages or a few seconds pass.
  void WaitFor(const TReceived& Received, std::size_t Count)
  {
    QDeadlineTimer Deadline(5000);
    while (Received.size() < Count && !Deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }

  bool Exists(const std::string& Path)
  {
    struct stat Status;
    return lstat(Path.c_str(), &Status) == 0;
  }

  // A socket file whose program has gone: bound once, never listened on, closed.
  void MakeStaleSocket(const std::string& Path)
  {
    const int Descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(Descriptor, 0);
    sockaddr_un Address = {};
    Address.sun_family = AF_UNIX;
    std::strncpy(Address.sun_path, Path.c_str(), sizeof(Address.sun_path) - 1);
    ASSERT_EQ(bind(Descriptor, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
    close(Descriptor);
  }

  class InstanceBusTest : public ::testing::Test
  {
  protected:
    Testing::TScratchFolder Scratch;
    const std::string Folder = Scratch.PathOf("bus");
  };
}

TEST_F(InstanceBusTest, ABroadcastReachesTheOtherInstanceAndItselfAtOnce)
{
  TReceived First;
  TReceived Second;
  TInstanceBus One(Folder, "100", RecordInto(First));
  TInstanceBus Two(Folder, "200", RecordInto(Second));
  ASSERT_TRUE(One.IsListening());
  ASSERT_TRUE(Two.IsListening());

  One.Broadcast("VORLAIN_TRANSLATION_TOOL_REOPEN_LIST_CHANGED", 100);
  EXPECT_EQ(First, (TReceived{{"VORLAIN_TRANSLATION_TOOL_REOPEN_LIST_CHANGED", 100}}));
  WaitFor(Second, 1);
  EXPECT_EQ(Second, (TReceived{{"VORLAIN_TRANSLATION_TOOL_REOPEN_LIST_CHANGED", 100}}));
  // The sender is not told twice.
  QCoreApplication::processEvents();
  EXPECT_EQ(First.size(), 1u);

  struct stat Status;
  ASSERT_EQ(stat(Folder.c_str(), &Status), 0);
  EXPECT_EQ(Status.st_mode & 0777, 0700u);
}

TEST_F(InstanceBusTest, AStaleSocketIsRemovedAndTheRestAreStillTold)
{
  TReceived First;
  TReceived Second;
  TInstanceBus One(Folder, "100", RecordInto(First));
  MakeStaleSocket(Folder + "/150.sock");
  TInstanceBus Two(Folder, "200", RecordInto(Second));
  ASSERT_TRUE(Exists(Folder + "/150.sock"));

  One.Broadcast("CHANGED", 7);
  EXPECT_FALSE(Exists(Folder + "/150.sock"));
  WaitFor(Second, 1);
  EXPECT_EQ(Second, (TReceived{{"CHANGED", 7}}));
}

TEST_F(InstanceBusTest, AStaleSocketOfTheSameNameIsReplaced)
{
  ASSERT_TRUE(TInstanceBus(Folder, "x", [](const std::string&, long long) {}).IsListening());
  MakeStaleSocket(Folder + "/300.sock");
  TReceived Received;
  TInstanceBus Bus(Folder, "300", RecordInto(Received));
  EXPECT_TRUE(Bus.IsListening());
}

TEST_F(InstanceBusTest, LinesThatAreNoMessageAreDropped)
{
  TReceived Received;
  TInstanceBus Bus(Folder, "100", RecordInto(Received));
  QLocalSocket Socket;
  Socket.connectToServer(QString::fromStdString(Folder + "/100.sock"));
  ASSERT_TRUE(Socket.waitForConnected(2000));
  Socket.write("no number\nCHANGED -1\nCHANGED 12x\n bad 1\nCHANGED 42\n");
  Socket.write(std::string(TInstanceBus::MAX_LINE + 10, 'A').c_str());
  Socket.write("\nCHANGED 43\n");
  Socket.flush();
  WaitFor(Received, 2);
  EXPECT_EQ(Received, (TReceived{{"CHANGED", 42}}));
}

TEST_F(InstanceBusTest, WithoutAFolderOnlyTheInstanceItselfIsTold)
{
  TReceived Received;
  TInstanceBus Bus("", "100", RecordInto(Received));
  EXPECT_FALSE(Bus.IsListening());
  Bus.Broadcast("CHANGED", 1);
  EXPECT_EQ(Received, (TReceived{{"CHANGED", 1}}));
}
