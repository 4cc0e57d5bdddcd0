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
// 1. The folder is private to the user (mode 0700, the user's own, no link); only the user's
//    own programs reach it. A folder that is not is never used: the bus then tells only its
//    own instance.
// 2. A socket that nobody listens on any more (its program ended without removing it) is
//    deleted by the first broadcast or start that meets it.
// 3. A broadcast never waits for another instance: a socket that cannot take a connection at
//    once (its instance is frozen) is passed over, and a line that cannot be written at once
//    is finished in the background, for at most SEND_LIMIT_MS.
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
    static constexpr int SEND_LIMIT_MS = 2000;

    // Listens as Endpoint (letters, digits, '-' and '_') in Folder, which is made when
    // missing (its parent must exist). Handler gets every message, the instance's own
    // broadcasts included.
    TInstanceBus(const std::string& Folder, const std::string& Endpoint, THandler Handler);
    ~TInstanceBus() override;

    // False when the socket could not be made; broadcasts still reach this instance itself.
    bool IsListening() const;
    // Empty when the folder given was refused.
    const std::string& GetFolder() const;

    // Tells every other instance, then this one (before returning).
    void Broadcast(const std::string& Message, long long Number);

    // The folder of the program's sockets: Name in the user's runtime folder, else, when that
    // one is not private to the user, Name in the private fallback (Platform/RuntimeFolder.h);
    // made when missing. Empty when neither can be used.
    static std::string GetDefaultFolder(const std::string& Name);

  private:
    void AcceptConnections();
    void Deliver(const std::string& Line);
    void Send(const QString& Path, const std::string& Line);
    std::string SocketPath(const std::string& Endpoint) const;

    std::string MFolder;
    std::string MEndpoint;
    THandler MHandler;
    QLocalServer MServer;
  };
}

#endif
