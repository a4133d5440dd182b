/*
 * Sends each Notification as a Notify call to the desktop notification service without waiting,
 * and hands it to the fallback when the connection is down or the call ends in an error. pending_
 * rises with each call sent and falls when its watcher reports the end. Watchers are children of
 * the notifier, so destroying it takes unanswered calls and their handlers with it.
 */
#include "platform/qt/DesktopNotifier.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QVariantMap>

namespace vexmo::platform::qt {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// The icon as the "image-data" hint: width, height, row stride, alpha, bits per sample,
// channels and the RGBA bytes, (iiibiiay).
QDBusArgument ImageData(const QImage& icon) {
    // RGBA8888 makes the bytes match the declared alpha, 8 bits per sample and 4 channels; a 16 by
    // 16 icon gives a stride of 64 and 1024 bytes.
    const QImage rgba = icon.convertToFormat(QImage::Format_RGBA8888);
    QDBusArgument image;
    image.beginStructure();
    image << rgba.width() << rgba.height() << static_cast<int>(rgba.bytesPerLine()) << true << 8
          << 4
          << QByteArray(reinterpret_cast<const char*>(rgba.constBits()),
                        static_cast<qsizetype>(rgba.sizeInBytes()));
    image.endStructure();
    return image;
}

}  // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection connection, Identity identity, Fallback fallback)
    : connection_(std::move(connection)),
      identity_(std::move(identity)),
      fallback_(std::move(fallback)) {}

void DesktopNotifier::notify(const Notification& notification) {
    if (!connection_.isConnected()) {
        fallback_(notification);
        return;
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), identity_.desktopEntry);
    if (!notification.icon.isNull())
        hints.insert(QStringLiteral("image-data"),
                     QVariant::fromValue(ImageData(notification.icon)));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    // Notify's arguments in order: application name, 0 to replace no earlier notification, icon
    // name, summary, body, no actions, hints, and -1 for the server's own timeout.
    call << identity_.appName << 0u << identity_.iconName
         << QString::fromStdU16String(notification.title)
         << QString::fromStdU16String(notification.text) << QStringList() << hints << -1;
    // A call unanswered within kReplyTimeoutMs finishes as an error and so reaches the fallback.
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call, kReplyTimeoutMs), this);
    ++pending_;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, notification](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                --pending_;
                if (finished->isError()) fallback_(notification);
            });
}

}  // namespace vexmo::platform::qt
