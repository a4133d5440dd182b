// A stand-in for the desktop's notification service on the session bus, for the end-to-end test:
// prints "ready" once it owns org.freedesktop.Notifications, then one line per notification.
#include <QCoreApplication>
#include <cstdio>

#include "common/NotificationServer.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    vexmo::test::NotificationServer server;
    if (!server.serve(QDBusConnection::sessionBus())) {
        std::fprintf(stderr, "notification_server: cannot own org.freedesktop.Notifications\n");
        return 1;
    }
    QObject::connect(&server, &vexmo::test::NotificationServer::notified,
                     [](const vexmo::test::ReceivedNotification& n) {
                         std::printf("app=%s icon=%s entry=%s image=%dx%d summary=%s body=%s\n",
                                     qPrintable(n.appName), qPrintable(n.appIcon),
                                     qPrintable(n.hints.value("desktop-entry").toString()),
                                     n.imageWidth, n.imageHeight, qPrintable(n.summary),
                                     qPrintable(n.body));
                         std::fflush(stdout);
                     });
    std::puts("ready");
    std::fflush(stdout);
    return application.exec();
}
