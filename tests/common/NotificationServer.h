// Stand-ins for a desktop session's bus and notification service: a private dbus-daemon with the
// session configuration (no service can be started on demand from it), and an
// org.freedesktop.Notifications server that records every Notify call it receives.
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <vector>

namespace vexmo::test {

// One Notify call as the server received it, with the image-data hint unpacked.
struct ReceivedNotification {
    QString appName;
    uint replacesId = 0;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout = 0;
    int imageWidth = 0;  // 0 without image data
    int imageHeight = 0;
    int imageStride = 0;
    bool imageAlpha = false;
    int imageBits = 0;
    int imageChannels = 0;
    QByteArray imageBytes;
};

class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Serves on the connection; false when the name or the object cannot be taken.
    bool serve(QDBusConnection connection) {
        connection_ = connection;
        return connection.registerObject("/org/freedesktop/Notifications", this,
                                         QDBusConnection::ExportAllSlots) &&
               connection.registerService("org.freedesktop.Notifications");
    }
    const std::vector<ReceivedNotification>& received() const { return received_; }

signals:
    void notified(const vexmo::test::ReceivedNotification& notification);

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout) {
        ReceivedNotification n;
        n.appName = appName;
        n.replacesId = replacesId;
        n.appIcon = appIcon;
        n.summary = summary;
        n.body = body;
        n.actions = actions;
        n.hints = hints;
        n.expireTimeout = expireTimeout;
        if (hints.contains("image-data")) {
            const auto image = hints.value("image-data").value<QDBusArgument>();
            image.beginStructure();
            image >> n.imageWidth >> n.imageHeight >> n.imageStride >> n.imageAlpha >>
                n.imageBits >> n.imageChannels >> n.imageBytes;
            image.endStructure();
        }
        received_.push_back(n);
        emit notified(n);
        return static_cast<uint>(received_.size());
    }
    QStringList GetCapabilities() { return {"body"}; }
    void CloseNotification(uint) {}

private:
    QDBusConnection connection_{QString()};
    std::vector<ReceivedNotification> received_;
};

// dbus-daemon --session on a socket of its own; address() is empty when it could not start.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        // Its service folders are empty, so nothing on this machine is started on demand.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", dir_.path());
        env.insert("XDG_DATA_DIRS", dir_.path());
        daemon_.setProcessEnvironment(env);
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--nosyslog", "--print-address=1",
                                      "--address=unix:dir=" + dir_.path()});
        if (!daemon_.waitForStarted(5000)) return;
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateSessionBus() {
        for (const QString& name : connections_)
            QDBusConnection::disconnectFromBus(name);
        daemon_.terminate();
        daemon_.waitForFinished(3000);
    }
    const QString& address() const { return address_; }
    // A connection of its own to the bus, closed with it.
    QDBusConnection connect(const QString& name) {
        connections_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QStringList connections_;
};

}  // namespace vexmo::test
