#include "platform/qt/QtServices.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLockFile>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/InstancePaths.h"
#include "platform/qt/DesktopNotifier.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtWindowHost.h"

namespace vexmo::platform::qt {

namespace {

constexpr int kAnswerTimeoutMs = 3000;
const QByteArray kActivateRequest = "activate";  // and, after a blank, an activation token
constexpr qsizetype kMaxToken = 512;
const QByteArray kActivateAnswer = "ok\n";
constexpr qsizetype kMaxRequest = 64 * 1024;  // a request line longer than this is dropped

// A Unix stream socket at path, connected (client) or listening (server); -1 on failure.
int UnixSocket(const QString& path, bool listen) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const auto* raw = reinterpret_cast<const sockaddr*>(&address);
    bool ok;
    if (listen) {
        ::unlink(name.constData());  // left over from a crash
        // Only this user may ask the running instance anything.
        const mode_t old = ::umask(0077);
        ok = ::bind(fd, raw, sizeof(address)) == 0 && ::listen(fd, 4) == 0;
        ::umask(old);
        ok = ok && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) == 0;
    } else {
        ok = ::connect(fd, raw, sizeof(address)) == 0;
    }
    if (!ok) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Waits until fd is readable or writable as asked; false on timeout or error.
bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    int n;
    do {
        n = ::poll(&p, 1, timeoutMs);
    } while (n < 0 && errno == EINTR);
    return n == 1 && (p.revents & events) != 0;
}

// Writes all of data to a non-blocking or blocking socket; false on error or timeout.
bool SendAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + done,
                                 static_cast<size_t>(data.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(fd, POLLOUT, kAnswerTimeoutMs)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// An activation token is short printable text without blanks.
bool IsToken(const QByteArray& token) {
    return !token.isEmpty() && token.size() <= kMaxToken &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 127; });
}

// The token of an activation request line (empty without one); nullopt for any other line.
std::optional<QByteArray> ActivationToken(const QByteArray& line) {
    if (!line.startsWith(kActivateRequest) || !line.endsWith('\n')) return std::nullopt;
    const QByteArray rest = line.mid(kActivateRequest.size()).chopped(1);
    if (rest.isEmpty()) return QByteArray();
    if (rest.startsWith(' ') && IsToken(rest.mid(1))) return rest.mid(1);
    return std::nullopt;
}

// First instance: holds the lock file and answers activation requests and the command-line
// tool's one-line requests on a Unix socket (plain POSIX: the program needs no network library
// for it). Later instance: holds nothing and can send a request.
class QtInstanceLock final : public InstanceLock {
public:
    explicit QtInstanceLock(const std::string& lockName)
        : lock_(InstanceLockPath(lockName)), serverPath_(InstanceServerPath(lockName)) {
        lock_.setStaleLockTime(0);  // a lock left by a dead process is taken over
        first_ = lock_.tryLock(0);
        if (!first_) return;
        server_ = UnixSocket(serverPath_, true);
        if (server_ < 0) return;
        listener_ = std::make_unique<QSocketNotifier>(server_, QSocketNotifier::Read);
        QObject::connect(listener_.get(), &QSocketNotifier::activated, [this] { Accept(); });
    }

    ~QtInstanceLock() override {
        clients_.clear();
        listener_.reset();
        if (server_ >= 0) {
            ::close(server_);
            ::unlink(QFile::encodeName(serverPath_).constData());
        }
    }

    bool isFirst() const override { return first_; }
    void onActivationRequest(std::function<void()> handler) override {
        handler_ = std::move(handler);
    }

    bool requestActivation() override {
        // The token the launcher gave this start lets the running window come to the front on
        // Wayland (a compositor raises a window only for a token of a user's action).
        QByteArray line = kActivateRequest;
        const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
        if (IsToken(token)) line += ' ' + token;
        // Waits until the running instance has handled it.
        return !first_ && Exchange(line + '\n') == kActivateAnswer;
    }

    void onRequest(std::function<void(const std::string&, Reply)> handler) override {
        requestHandler_ = std::move(handler);
    }

    std::optional<std::string> request(const std::string& line) override {
        if (first_) return std::nullopt;
        const auto reply =
            Exchange(QByteArray::fromStdString(line.ends_with('\n') ? line : line + "\n"));
        if (!reply) return std::nullopt;
        return reply->toStdString();
    }

private:
    // One asking instance: its socket, what it sent so far and the notifier of its data.
    struct Client {
        int fd = -1;
        QByteArray received;
        bool answered = false;
        std::unique_ptr<QSocketNotifier> notifier;
        ~Client() {
            notifier.reset();
            if (fd >= 0) ::close(fd);
        }
    };

    void Accept() {
        int fd;
        while ((fd = ::accept4(server_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0) {
            auto client = std::make_shared<Client>();
            client->fd = fd;
            client->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(client->notifier.get(), &QSocketNotifier::activated,
                             [this, weak = std::weak_ptr<Client>(client)] {
                                 if (const auto c = weak.lock()) Read(c);
                             });
            clients_.push_back(std::move(client));
        }
    }

    // Sends one line to the running instance and returns its reply line.
    std::optional<QByteArray> Exchange(const QByteArray& line) const {
        const int fd = UnixSocket(serverPath_, false);
        if (fd < 0) return std::nullopt;
        std::optional<QByteArray> reply;
        if (SendAll(fd, line)) {
            QByteArray received;
            char buffer[4096];
            while (!received.contains('\n') && WaitFor(fd, POLLIN, kAnswerTimeoutMs)) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n <= 0) break;
                received.append(buffer, n);
            }
            if (received.contains('\n')) reply = received.left(received.indexOf('\n') + 1);
        }
        ::close(fd);
        return reply;
    }

    void Read(const std::shared_ptr<Client>& client) {
        char buffer[4096];
        const ssize_t n = ::read(client->fd, buffer, sizeof buffer);
        if (n > 0) client->received.append(buffer, n);
        if (n > 0 && !client->received.contains('\n') && client->received.size() < kMaxRequest)
            return;
        if (n < 0 && errno == EAGAIN) return;
        // Nothing more is read from it: answered, closed early or sent too much.
        client->notifier->setEnabled(false);
        if (client->received.contains('\n')) {
            const QByteArray line = client->received.left(client->received.indexOf('\n') + 1);
            if (const auto token = ActivationToken(line)) {
                // Qt's Wayland backend spends the token on the next window activation.
                if (!token->isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", *token);
                if (handler_) handler_();
                SendAll(client->fd, kActivateAnswer);
            } else if (requestHandler_) {
                // The answer may come later; the client stays until then (or until the lock goes).
                requestHandler_(line.toStdString(),
                                [this, weak = std::weak_ptr<Client>(client)](std::string reply) {
                                    const auto c = weak.lock();
                                    if (!c || c->answered) return;
                                    c->answered = true;
                                    if (!reply.ends_with('\n')) reply += '\n';
                                    SendAll(c->fd, QByteArray::fromStdString(reply));
                                    Drop(c.get());
                                });
                return;
            }
        }
        Drop(client.get());
    }

    // Forgets the client once the current callback has returned.
    void Drop(Client* client) {
        QMetaObject::invokeMethod(
            &context_,
            [this, client] {
                std::erase_if(clients_, [client](const auto& c) { return c.get() == client; });
            },
            Qt::QueuedConnection);
    }

    QObject context_;  // later work on the clients; dropped with the lock
    QLockFile lock_;
    QString serverPath_;
    int server_ = -1;
    std::unique_ptr<QSocketNotifier> listener_;
    std::vector<std::shared_ptr<Client>> clients_;
    bool first_ = false;
    std::function<void()> handler_;
    std::function<void(const std::string&, Reply)> requestHandler_;
};

QString FilterString(const FileDialogRequest& request) {
    QStringList filters;
    for (const auto& [label, pattern] : request.filters) {
        filters << QString::fromStdU16String(label) + " (" + QString::fromStdString(pattern) + ")";
    }
    return filters.join(";;");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// QtTray

QtTray::QtTray() = default;
QtTray::~QtTray() = default;

bool QtTray::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTray::add(Window& target, uint32_t callbackMessage, int iconId, const QImage& icon,
                 const Text& tip) {
    icon_ = std::make_unique<QSystemTrayIcon>(QIcon(QPixmap::fromImage(icon)));
    icon_->setToolTip(QString::fromStdU16String(tip));
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [&target, callbackMessage, iconId](QSystemTrayIcon::ActivationReason reason) {
                // A single click restores too: many panels never report double clicks.
                switch (reason) {
                    case QSystemTrayIcon::DoubleClick:
                    case QSystemTrayIcon::Trigger:
                        target.post(callbackMessage, static_cast<uintptr_t>(iconId), kDoubleClick);
                        break;
                    case QSystemTrayIcon::Context:
                        target.post(callbackMessage, static_cast<uintptr_t>(iconId),
                                    kRightButtonUp);
                        break;
                    default:
                        break;
                }
            });
    icon_->show();
}

void QtTray::remove() {
    icon_.reset();
}

bool QtTray::shown() const {
    return icon_ != nullptr && icon_->isVisible();
}

void QtTray::setTip(const Text& tip) {
    if (icon_) icon_->setToolTip(QString::fromStdU16String(tip));
}

void QtTray::showMessage(const Text& title, const Text& text) {
    if (icon_)
        icon_->showMessage(QString::fromStdU16String(title), QString::fromStdU16String(text),
                           QSystemTrayIcon::Warning);
}

int QtTray::trackMenu(const std::vector<MenuItem>& items) {
    QMenu menu;
    for (const MenuItem& item : items) {
        if (item.id == 0) {
            menu.addSeparator();
        } else {
            QAction* action = menu.addAction(QString::fromStdU16String(item.text));
            action->setData(item.id);
            action->setCheckable(item.checkable);
            action->setChecked(item.checkable && item.checked);
        }
    }
    QAction* chosen = menu.exec(QCursor::pos());
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

// ---------------------------------------------------------------------------------------------
// QtServices

QtServices::QtServices() : previous_(hasServices() ? &services() : nullptr) {
    clock_.start();
    qApp->installEventFilter(this);
    setServices(this);
}

QtServices::~QtServices() {
    // A program still running (a systemctl call) may finish its work; nobody hears of it.
    for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        process->disconnect();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(1000);
        }
    }
    qApp->removeEventFilter(this);
    setServices(previous_);
}

std::unique_ptr<WindowHost> QtServices::createHost(Window& window, WindowKind kind, Window* owner,
                                                   const QRect& screenRect) {
    return std::make_unique<QtWindowHost>(window, kind, owner, screenRect);
}

void QtServices::sleep(int ms) {
    QThread::msleep(static_cast<unsigned long>(std::max(ms, 0)));
}

QRect QtServices::workArea() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
}

double QtServices::fontDpiFactor() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInchX() / 96.0 : 1.0;
}

int QtServices::logicalDpiY() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? static_cast<int>(screen->logicalDotsPerInchY()) : 96;
}

std::optional<std::string> QtServices::runFileDialog(const FileDialogRequest& request, bool save) {
    // Qt's own dialog, not the desktop portal's: the same everywhere, under Xvfb too.
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdU16String(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Qt's own scaling is off (the program scales itself): scale the dialog's text and size.
    const double scale = uiScale();
    if (scale > 1.0) {
        QFont font = dialog.font();
        if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * scale);
        if (font.pixelSize() > 0) font.setPixelSize(static_cast<int>(font.pixelSize() * scale));
        dialog.setFont(font);
        dialog.resize(static_cast<int>(760 * scale), static_cast<int>(440 * scale));
    }
    dialog.setNameFilter(FilterString(request));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.defaultSuffix.empty()) {
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    }
    const QFileInfo proposed(QString::fromStdString(request.fileName));
    const bool hasFolder = request.fileName.find('/') != std::string::npos;
    dialog.setDirectory(hasFolder ? proposed.absolutePath() : QDir::homePath());
    if (!proposed.fileName().isEmpty()) dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> QtServices::openFile(const FileDialogRequest& request) {
    return runFileDialog(request, false);
}

std::optional<std::string> QtServices::saveFile(const FileDialogRequest& request) {
    return runFileDialog(request, true);
}

void QtServices::notify(const Notification& notification) {
    if (!notifier_) {
        // The program's name, and its desktop file's, which also names its icon.
        const QString program = QCoreApplication::applicationName();
        QString entry = QGuiApplication::desktopFileName();
        if (entry.isEmpty()) entry = program;
        notifier_ = std::make_unique<DesktopNotifier>(
            QDBusConnection::sessionBus(), DesktopNotifier::Identity{program, entry, entry},
            [this](const Notification& n) { tray_.showMessage(n.title, n.text); });
    }
    notifier_->notify(notification);
}

void QtServices::runProcess(const std::string& program, const std::vector<std::string>& arguments,
                            std::function<void(const ProcessResult&)> done) {
    auto* process = new QProcess(this);
    process->setProgram(QString::fromStdString(program));
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    process->setArguments(list);
    process->setStandardInputFile(QProcess::nullDevice());
    auto report = std::make_shared<std::function<void(const ProcessResult&)>>(std::move(done));
    // Told once, from the event loop.
    auto finish = [this, process, report](const ProcessResult& result) {
        process->disconnect();
        process->deleteLater();
        QMetaObject::invokeMethod(
            this, [report, result] { (*report)(result); }, Qt::QueuedConnection);
    };
    connect(process, &QProcess::finished, this,
            [process, finish](int exitCode, QProcess::ExitStatus status) {
                finish({true, status == QProcess::NormalExit ? exitCode : -1,
                        process->readAllStandardOutput().toStdString(),
                        process->readAllStandardError().toStdString()});
            });
    connect(process, &QProcess::errorOccurred, this, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) finish({});
    });
    process->start();
}

bool QtServices::openUrl(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

QStringList QtServices::MouseSettingsCommand() {
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower();
    struct Panel {
        const char* program;
        QStringList arguments;
        bool kde;
    };
    const Panel panels[] = {{"gnome-control-center", {"mouse"}, false},
                            {"systemsettings", {"kcm_mouse"}, true},
                            {"kcmshell6", {"kcm_mouse"}, true},
                            {"kcmshell5", {"kcm_mouse"}, true}};
    // The running desktop's own panel first, then any panel that is installed.
    const bool onKde = desktop.contains("kde");
    for (int pass = 0; pass < 2; ++pass) {
        for (const Panel& panel : panels) {
            if (pass == 0 && panel.kde != onKde) continue;
            const QString path = QStandardPaths::findExecutable(panel.program);
            if (!path.isEmpty()) return QStringList{path} + panel.arguments;
        }
    }
    return {};
}

void QtServices::openMouseSettings() {
    const QStringList command = MouseSettingsCommand();
    if (!command.isEmpty()) QProcess::startDetached(command.first(), command.mid(1));
}

std::unique_ptr<InstanceLock> QtServices::claimInstance(const std::string& lockName) {
    return std::make_unique<QtInstanceLock>(lockName);
}

bool QtServices::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    QPointer<HostWidget> host = qobject_cast<HostWidget*>(widget->window());
    if (host == nullptr || host->target() == nullptr) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const quint64 signature = (static_cast<quint64>(key->key()) << 32) ^ key->nativeScanCode() ^
                              (static_cast<quint64>(type) << 20) ^
                              (key->isAutoRepeat() ? 1u << 31 : 0);
    if (event == lastKeyEvent_ && key->timestamp() == lastKeyStamp_ &&
        signature == lastKeySignature_) {
        return false;  // the same event climbing to a parent: already routed
    }
    lastKeyEvent_ = event;
    lastKeyStamp_ = key->timestamp();
    lastKeySignature_ = signature;

    const bool release = type == QEvent::KeyRelease;
    // Held keys repeat as further presses only, as the recorders expect.
    if (!(release && key->isAutoRepeat())) deliverHookKey(vkFromKeyEvent(*key, true), release);
    // The key is the hook's: Enter, Escape or Space must not also act on the window.
    if (hookCaptures(host->target())) return true;

    bool ok = false;
    const int editId = widget->property("vexmoEditId").toInt(&ok);
    KeyEvent notice{release ? KeyAction::Up : KeyAction::Down, vkFromKeyEvent(*key, false), 0,
                    ok ? editId : -1, key->isAutoRepeat()};
    if (host->target()->filterKey(notice)) return true;
    if (release) return false;
    for (QChar ch : key->text()) {
        if (host == nullptr || host->target() == nullptr) return true;
        if (!ch.isPrint() && ch.unicode() != 8) continue;
        notice.action = KeyAction::Char;
        notice.ch = ch.unicode();
        if (host->target()->filterKey(notice)) return true;
    }
    return host == nullptr || host->target() == nullptr;
}

}  // namespace vexmo::platform::qt
