#include "Components/Desktop/InstanceBus.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>

#include "Platform/RuntimeFolder.h"

namespace
{
  const char* const SUFFIX = ".sock";
  // How long a broadcast waits for one instance to connect and to take its line.
  const int WAIT_MS = 500;

  QString ToQString(const std::string& Text)
  {
    return QString::fromUtf8(Text.data(), static_cast<int>(Text.size()));
  }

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
    const QString Path = ToQString(Folder);
    if (!Folder.empty() && QDir().mkpath(Path))
    {
      QFile::setPermissions(Path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
      // A socket of this name is left over from an ended program: nobody else uses our name.
      QLocalServer::removeServer(ToQString(SocketPath(Endpoint)));
      MServer.setSocketOptions(QLocalServer::UserAccessOption);
      if (MServer.listen(ToQString(SocketPath(Endpoint))))
        connect(&MServer, &QLocalServer::newConnection, this, &TInstanceBus::AcceptConnections);
    }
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
    const std::string Line = Message + " " + std::to_string(Number);
    if (!MFolder.empty())
    {
      const QStringList Names =
        QDir(ToQString(MFolder)).entryList({QString("*") + SUFFIX}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
      const QString Own = ToQString(MEndpoint + SUFFIX);
      for (const QString& Name : Names)
      {
        if (Name == Own)
          continue;
        const QString Path = ToQString(MFolder) + "/" + Name;
        QLocalSocket Socket;
        Socket.connectToServer(Path);
        if (!Socket.waitForConnected(WAIT_MS))
        {
          const QLocalSocket::LocalSocketError Error = Socket.error();
          if (Error == QLocalSocket::ConnectionRefusedError || Error == QLocalSocket::ServerNotFoundError)
            QFile::remove(Path);
          continue;
        }
        Socket.write((Line + "\n").c_str());
        Socket.waitForBytesWritten(WAIT_MS);
        Socket.disconnectFromServer();
      }
    }
    MHandler(Message, Number);
  }

  std::string TInstanceBus::GetDefaultFolder(const std::string& Name)
  {
    std::string Folder;
    if (!Platform::GetUserRuntimeFolder(Folder))
      return std::string();
    return Folder + "/" + Name;
  }

  void TInstanceBus::AcceptConnections()
  {
    while (QLocalSocket* Socket = MServer.nextPendingConnection())
    {
      connect(Socket, &QLocalSocket::disconnected, Socket, &QObject::deleteLater);
      connect(Socket, &QLocalSocket::readyRead, this, [this, Socket]() {
        while (Socket->canReadLine())
        {
          const QByteArray Line = Socket->readLine(MAX_LINE + 1);
          if (!Line.endsWith('\n'))
          {
            Socket->abort();
            return;
          }
          Deliver(std::string(Line.constData(), static_cast<std::size_t>(Line.size() - 1)));
        }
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
    if (Digits.empty() || Digits.size() > 18 || Digits.find_first_not_of("0123456789") != std::string::npos)
      return;
    MHandler(Line.substr(0, Blank), std::stoll(Digits));
  }

  std::string TInstanceBus::SocketPath(const std::string& Endpoint) const
  {
    return MFolder + "/" + Endpoint + SUFFIX;
  }
}
