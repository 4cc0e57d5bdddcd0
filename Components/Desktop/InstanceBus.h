#ifndef VORLAIN_DESKTOP_INSTANCEBUS_H
#define VORLAIN_DESKTOP_INSTANCEBUS_H

#include <functional>
#include <string>

#include <QLocalServer>
#include <QObject>

// Short messages between the running instances of a program, in place of a window message
// broadcast to every top-level window: each instance listens on a local socket "<name>.sock"
// in one folder private to the user, and a broadcast writes one line "<message> <number>" to
// every other socket there. Rules:
// 1. The folder is made private to the user (mode 0700); only the user's own programs reach it.
// 2. A socket that nobody listens on any more (its program ended without removing it) is
//    deleted by the first broadcast or start that meets it.
// 3. Nothing waits long for another instance: a socket that does not take the line within a
//    short time is passed over, the broadcast goes on.
// 4. A line that is not a message name, a blank and a decimal number is dropped; a line longer
//    than MAX_LINE drops its connection.
namespace Desktop
{
  class TInstanceBus : public QObject
  {
    Q_OBJECT

  public:
    typedef std::function<void(const std::string& Message, long long Number)> THandler;

    static constexpr int MAX_LINE = 256;

    // Listens as Endpoint (letters, digits, '-' and '_') in Folder, which is made when
    // missing. Handler gets every message, the instance's own broadcasts included.
    TInstanceBus(const std::string& Folder, const std::string& Endpoint, THandler Handler);
    ~TInstanceBus() override;

    // False when the socket could not be made; broadcasts still reach this instance itself.
    bool IsListening() const;
    const std::string& GetFolder() const;

    // Tells every other instance, then this one (before returning).
    void Broadcast(const std::string& Message, long long Number);

    // The folder of the program's sockets: Name in the user's runtime folder; empty when the
    // user has none.
    static std::string GetDefaultFolder(const std::string& Name);

  private:
    void AcceptConnections();
    void Deliver(const std::string& Line);
    std::string SocketPath(const std::string& Endpoint) const;

    std::string MFolder;
    std::string MEndpoint;
    THandler MHandler;
    QLocalServer MServer;
  };
}

#endif
