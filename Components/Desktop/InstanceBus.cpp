/*
 * Passes short messages, a name and a number, between running instances through local sockets in a
 * shared folder. Each bus listens on a socket named after its endpoint, and Broadcast finds the
 * others by listing the folder, so there is no central server. Received bytes go through
 * AcceptConnections, which cuts them into lines, to Deliver, which checks a line before the
 * handler sees it. An empty MFolder means the bus works only within its own instance.
 */
#include "Components/Desktop/InstanceBus.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>

#include "Platform/RuntimeFolder.h"

namespace
{
  const char* const SUFFIX = ".sock";

  QString ToQString(const std::string& Text)
  {
    return QString::fromUtf8(Text.data(), static_cast<int>(Text.size()));
  }

  // The name must not contain a blank, because Deliver splits a line at the first one. Explicit
  // ranges keep the test independent of the locale.
  bool IsMessageName(const std::string& Text)
  {
    if (Text.empty())
      return false;
    for (char Character : Text)
      if (!((Character >= 'A' && Character <= 'Z') || (Character >= 'a' && Character <= 'z') ||
            (Character >= '0' && Character <= '9') || Character == '_'))
        return false;
    return true;
  }
}

namespace Desktop
{
  TInstanceBus::TInstanceBus(const std::string& Folder, const std::string& Endpoint, THandler Handler)
    : MFolder(Folder), MEndpoint(Endpoint), MHandler(std::move(Handler))
  {
    if (MFolder.empty() || !Platform::MakePrivateFolder(MFolder))
    {
      // Clearing the folder turns sending off too; Broadcast then only calls the own handler.
      MFolder.clear();
      return;
    }
    // A socket of this name is left over from an ended program: nobody else uses our name.
    QLocalServer::removeServer(ToQString(SocketPath(Endpoint)));
    MServer.setSocketOptions(QLocalServer::UserAccessOption);
    if (MServer.listen(ToQString(SocketPath(Endpoint))))
      connect(&MServer, &QLocalServer::newConnection, this, &TInstanceBus::AcceptConnections);
  }

  TInstanceBus::~TInstanceBus()
  {
    // Closing the server removes its socket file.
    MServer.close();
  }

  bool TInstanceBus::IsListening() const
  {
    return MServer.isListening();
  }

  const std::string& TInstanceBus::GetFolder() const
  {
    return MFolder;
  }

  void TInstanceBus::Broadcast(const std::string& Message, long long Number)
  {
    const std::string Line = Message + " " + std::to_string(Number) + "\n";
    if (!MFolder.empty())
    {
      // QDir::System is needed because Qt lists sockets as system files, not as ordinary ones.
      const QStringList Names =
        QDir(ToQString(MFolder)).entryList({QString("*") + SUFFIX}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
      // The own socket is left out since the handler is called directly below; otherwise this
      // instance would get the message twice.
      const QString Own = ToQString(MEndpoint + SUFFIX);
      for (const QString& Name : Names)
        if (Name != Own)
          Send(ToQString(MFolder) + "/" + Name, Line);
    }
    MHandler(Message, Number);
  }

  // Connecting to a local socket and writing a short line either succeed at once or not at
  // all, unless the other instance is stalled: such a send is dropped, or left to finish in
  // the background, so the caller's window never waits.
  void TInstanceBus::Send(const QString& Path, const std::string& Line)
  {
    QLocalSocket* Socket = new QLocalSocket(this);
    Socket->connectToServer(Path);
    if (Socket->state() != QLocalSocket::ConnectedState)
    {
      const QLocalSocket::LocalSocketError Error = Socket->error();
      // These errors mean that nobody listens at the path, so the leftover file is removed and
      // later broadcasts skip it. Other errors leave the file, as its owner may still be running.
      if (Error == QLocalSocket::ConnectionRefusedError || Error == QLocalSocket::ServerNotFoundError)
        QFile::remove(Path);
      delete Socket;
      return;
    }
    Socket->write(Line.data(), static_cast<qint64>(Line.size()));
    Socket->flush();
    Socket->disconnectFromServer();
    // If the connection has already closed, its disconnected signal has passed and could not
    // trigger the deletion set up below.
    if (Socket->state() == QLocalSocket::UnconnectedState)
    {
      delete Socket;
      return;
    }
    connect(Socket, &QLocalSocket::disconnected, Socket, &QObject::deleteLater);
    // The socket is the timer's context object, so the callback does not run if the socket was
    // deleted before the limit.
    QTimer::singleShot(SEND_LIMIT_MS, Socket, [Socket]() {
      Socket->abort();
      Socket->deleteLater();
    });
  }

  std::string TInstanceBus::GetDefaultFolder(const std::string& Name)
  {
    std::string Runtime;
    if (Platform::GetUserRuntimeFolder(Runtime) && Platform::MakePrivateFolder(Runtime + "/" + Name))
      return Runtime + "/" + Name;
    std::string Fallback;
    // The comparison avoids a second try of the folder that has just failed. If both fail, the
    // empty result makes the constructor leave the bus without a folder.
    if (Platform::GetPrivateRuntimeFolder(Fallback) && Fallback != Runtime &&
        Platform::MakePrivateFolder(Fallback + "/" + Name))
      return Fallback + "/" + Name;
    return std::string();
  }

  void TInstanceBus::AcceptConnections()
  {
    while (QLocalSocket* Socket = MServer.nextPendingConnection())
    {
      // deleteLater and not delete, because the signal is emitted from within the socket's own
      // code.
      connect(Socket, &QLocalSocket::disconnected, Socket, &QObject::deleteLater);
      connect(Socket, &QLocalSocket::readyRead, this, [this, Socket]() {
        while (Socket->canReadLine())
        {
          // The one extra byte is for the newline: a line of MAX_LINE characters passes, while a
          // longer one comes back without its newline and ends the connection.
          const QByteArray Line = Socket->readLine(MAX_LINE + 1);
          if (!Line.endsWith('\n'))
          {
            Socket->abort();
            return;
          }
          Deliver(std::string(Line.constData(), static_cast<std::size_t>(Line.size() - 1)));
        }
        // What remains has no newline yet. Without this limit a sender that never ends its line
        // could make the buffer grow on and on.
        if (Socket->bytesAvailable() > MAX_LINE)
          Socket->abort();
      });
    }
  }

  void TInstanceBus::Deliver(const std::string& Line)
  {
    const std::string::size_type Blank = Line.find(' ');
    if (Blank == std::string::npos || !IsMessageName(Line.substr(0, Blank)))
      return;
    const std::string Digits = Line.substr(Blank + 1);
    // Eighteen digits always fit into a long long, whose largest value has nineteen, so stoll
    // below cannot throw. "Reload 42" delivers "Reload" and 42; "Reload 4x" is dropped silently.
    if (Digits.empty() || Digits.size() > 18 || Digits.find_first_not_of("0123456789") != std::string::npos)
      return;
    MHandler(Line.substr(0, Blank), std::stoll(Digits));
  }

  std::string TInstanceBus::SocketPath(const std::string& Endpoint) const
  {
    return MFolder + "/" + Endpoint + SUFFIX;
  }
}
