// The production platform services on Qt: window hosts on QWidget, the screen facts in device
// pixels, QFileDialog (Qt's own, cancelled when the program ends), QSystemTrayIcon with a QMenu,
// notifications through the session bus's notification service, QProcess, desktop links, the
// single-instance lock (flock on a file beside the data and a private Unix
// socket) and the key routing that feeds keyboard hooks and key filters.
// Construct it after the QApplication (with Qt's own high-DPI scaling turned off).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <memory>

#include "platform/Services.h"

class QFileDialog;
class QSystemTrayIcon;

namespace vexmo::platform::qt {

class DesktopNotifier;

class QtTray final : public QObject, public Tray {
    Q_OBJECT
public:
    QtTray();
    ~QtTray() override;
    bool available() const override;
    // target must outlive the icon (or remove it first).
    void add(Window& target, uint32_t callbackMessage, int iconId, const QImage& icon,
             const Text& tip) override;
    void remove() override;
    bool shown() const override;
    int trackMenu(const std::vector<MenuItem>& items) override;
    void setTip(const Text& tip) override;
    void showMessage(const Text& title, const Text& text) override;

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
};

class QtServices final : public QObject, public Services {
    Q_OBJECT
public:
    QtServices();  // becomes the process's services
    ~QtServices() override;

    std::unique_ptr<WindowHost> createHost(Window& window, WindowKind kind, Window* owner,
                                           const QRect& screenRect) override;
    void sleep(int ms) override;
    int64_t nowMs() const override { return clock_.elapsed(); }
    QRect workArea() const override;
    double fontDpiFactor() const override;
    int logicalDpiY() const override;
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    std::optional<std::string> saveFile(const FileDialogRequest& request) override;
    Tray& tray() override { return tray_; }
    void notify(const Notification& notification) override;
    void runProcess(const std::string& program, const std::vector<std::string>& arguments,
                    std::function<void(const ProcessResult&)> done) override;
    bool openUrl(const std::string& url) override;
    void openMouseSettings() override;
    using Services::claimInstance;
    std::unique_ptr<InstanceLock> claimInstance(const std::string& lockName,
                                                const std::string& lockFolder) override;
    void closeFileDialogs() override;

    // The desktop's mouse settings panel as a program and its arguments; empty when none.
    static QStringList MouseSettingsCommand();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<std::string> runFileDialog(const FileDialogRequest& request, bool save);

    QElapsedTimer clock_;
    std::vector<QPointer<QFileDialog>> fileDialogs_;  // open, innermost last
    QtTray tray_;
    std::unique_ptr<DesktopNotifier> notifier_;  // connects to the session bus on first use
    Services* previous_;
    // The key event last routed: one event reaches the filter again on each parent it climbs to.
    const QEvent* lastKeyEvent_ = nullptr;
    quint64 lastKeyStamp_ = 0;
    quint64 lastKeySignature_ = 0;
};

}  // namespace vexmo::platform::qt
