#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include "Components/Desktop/InstanceBus.h"
#include "Support/ScopedEnvironment.h"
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

  // A socket whose instance is frozen: it listens, but takes no connection, and its queue of
  // waiting connections is full, so the next one cannot even be queued.
  class TStalledSocket
  {
  public:
    explicit TStalledSocket(const std::string& Path)
    {
      MListener = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un Address = {};
      Address.sun_family = AF_UNIX;
      std::strncpy(Address.sun_path, Path.c_str(), sizeof(Address.sun_path) - 1);
      EXPECT_EQ(bind(MListener, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
      EXPECT_EQ(listen(MListener, 0), 0);
      for (;;)
      {
        const int Client = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (connect(Client, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0)
        {
          EXPECT_EQ(errno, EAGAIN);
          close(Client);
          break;
        }
        MQueued.push_back(Client);
      }
    }

    ~TStalledSocket()
    {
      for (int Client : MQueued)
        close(Client);
      close(MListener);
    }

    TStalledSocket(const TStalledSocket&) = delete;
    TStalledSocket& operator=(const TStalledSocket&) = delete;

  private:
    int MListener;
    std::vector<int> MQueued;
  };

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

TEST_F(InstanceBusTest, ABroadcastToFrozenInstancesReturnsAtOnceAndStillReachesTheOthers)
{
  TReceived First;
  TReceived Second;
  TInstanceBus One(Folder, "100", RecordInto(First));
  std::vector<std::unique_ptr<TStalledSocket>> Frozen;
  for (int i = 0; i < 20; ++i)
    Frozen.push_back(std::make_unique<TStalledSocket>(Folder + "/" + std::to_string(300 + i) + ".sock"));
  TInstanceBus Two(Folder, "200", RecordInto(Second));

  const auto Start = std::chrono::steady_clock::now();
  One.Broadcast("CHANGED", 5);
  // Waiting for each frozen instance in turn took half a second apiece; nothing may wait now.
  const auto Elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start);
  EXPECT_LT(Elapsed.count(), 2000);
  EXPECT_EQ(First, (TReceived{{"CHANGED", 5}}));
  WaitFor(Second, 1);
  EXPECT_EQ(Second, (TReceived{{"CHANGED", 5}}));
  // A frozen instance is alive: its socket stays.
  EXPECT_TRUE(Exists(Folder + "/300.sock"));
}

namespace
{
  // A bus folder that others could change.
  struct TUnsafeCase
  {
    const char* What;
    mode_t Mode;
    // Given to the user nobody, which only root can do.
    bool OtherUsers;
  };

  const TUnsafeCase UNSAFE_CASES[] = {
    {"open to everybody", 0777, false},
    {"readable by others", 0755, false},
    {"owned by another user", 0700, true},
  };

  // Each case of UNSAFE_CASES whose owner is OtherUsers.
  void ExpectUnsafeFoldersNeverUsed(bool OtherUsers)
  {
    for (const TUnsafeCase& Case : UNSAFE_CASES)
    {
      if (Case.OtherUsers != OtherUsers)
        continue;
      Testing::TScratchFolder Own;
      const std::string Unsafe = Own.PathOf("bus");
      ASSERT_EQ(mkdir(Unsafe.c_str(), 0700), 0);
      ASSERT_EQ(chmod(Unsafe.c_str(), Case.Mode), 0);
      if (Case.OtherUsers)
      {
        ASSERT_EQ(lchown(Unsafe.c_str(), 65534, 65534), 0);
      }
      TReceived Received;
      TInstanceBus Bus(Unsafe, "100", RecordInto(Received));
      EXPECT_FALSE(Bus.IsListening()) << Case.What;
      EXPECT_EQ(Bus.GetFolder(), "") << Case.What;
      Bus.Broadcast("CHANGED", 1);
      EXPECT_EQ(Received, (TReceived{{"CHANGED", 1}})) << Case.What;
      EXPECT_FALSE(Exists(Unsafe + "/100.sock")) << Case.What;
      struct stat Status;
      ASSERT_EQ(stat(Unsafe.c_str(), &Status), 0);
      EXPECT_EQ(Status.st_mode & 0777, Case.Mode) << Case.What;
    }
  }
}

TEST_F(InstanceBusTest, AFolderOthersCouldChangeIsNeverUsed)
{
  ExpectUnsafeFoldersNeverUsed(false);
}

TEST_F(InstanceBusTest, AFolderOfAnotherUserIsNeverUsed)
{
  if (geteuid() != 0)
    GTEST_SKIP() << "giving a folder to another user needs root";
  ExpectUnsafeFoldersNeverUsed(true);
}

namespace
{
  // A runtime folder of the user's own and a temporary folder open to everybody, which the
  // environment names while it lives.
  class DefaultBusFolder : public InstanceBusTest
  {
  protected:
    DefaultBusFolder()
    {
      EXPECT_EQ(mkdir(Runtime.c_str(), 0700), 0);
      EXPECT_EQ(mkdir(Temporary.c_str(), 0700), 0);
      EXPECT_EQ(chmod(Temporary.c_str(), 0777), 0);
    }

    // The private fallback folder of Name in the temporary folder.
    std::string Fallback(const std::string& Name) const
    {
      return Temporary + "/vorlain-" + std::to_string(geteuid()) + "/" + Name;
    }

    const std::string Runtime = Scratch.PathOf("runtime");
    const std::string Temporary = Scratch.PathOf("tmp");
    Testing::TScopedEnvironment RuntimeVariable{"XDG_RUNTIME_DIR", Runtime};
    Testing::TScopedEnvironment Tmp{"TMP", Temporary};
  };
}

TEST_F(DefaultBusFolder, IsPrivateToTheUserElseThePrivateFallback)
{
  // Made private in the user's runtime folder.
  EXPECT_EQ(TInstanceBus::GetDefaultFolder("VorlainTranslationTool"), Runtime + "/VorlainTranslationTool");
  struct stat Status;
  ASSERT_EQ(stat((Runtime + "/VorlainTranslationTool").c_str(), &Status), 0);
  EXPECT_EQ(Status.st_mode & 0777, 0700u);

  // One open to others is passed over.
  ASSERT_EQ(mkdir((Runtime + "/Open").c_str(), 0700), 0);
  ASSERT_EQ(chmod((Runtime + "/Open").c_str(), 0777), 0);
  EXPECT_EQ(TInstanceBus::GetDefaultFolder("Open"), Fallback("Open"));

  // So is a runtime folder that everybody may write to.
  ASSERT_EQ(chmod(Runtime.c_str(), 0777), 0);
  EXPECT_EQ(TInstanceBus::GetDefaultFolder("Fresh"), Fallback("Fresh"));
}

TEST_F(DefaultBusFolder, PassesOverFoldersOfAnotherUser)
{
  if (geteuid() != 0)
    GTEST_SKIP() << "giving a folder to another user needs root";
  // One in the runtime folder owned by another user is passed over.
  EXPECT_EQ(TInstanceBus::GetDefaultFolder("VorlainTranslationTool"), Runtime + "/VorlainTranslationTool");
  ASSERT_EQ(lchown((Runtime + "/VorlainTranslationTool").c_str(), 65534, 65534), 0);
  EXPECT_EQ(TInstanceBus::GetDefaultFolder("VorlainTranslationTool"), Fallback("VorlainTranslationTool"));

  // Without a private place at all, the bus has no folder.
  ASSERT_EQ(lchown(Fallback("VorlainTranslationTool").c_str(), 65534, 65534), 0);
  EXPECT_EQ(TInstanceBus::GetDefaultFolder("VorlainTranslationTool"), "");
}
