#include "platform/qt/QtServices.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/InstanceLockFile.h"
#include "platform/InstancePaths.h"
#include "platform/LocalSocket.h"
#include "platform/qt/DesktopNotifier.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtWindowHost.h"

namespace vexmo::platform::qt {

namespace {

constexpr int kAnswerTimeoutMs = 3000;  // how long a later start waits for the first's answer
const std::string kActivateRequest = "activate";  // and, after a blank, an activation token
constexpr size_t kMaxToken = 512;
const std::string kActivateAnswer = "ok\n";
constexpr qsizetype kMaxRequest = 64 * 1024;  // a longer request line is refused
constexpr qsizetype kMaxAfterRequest = 4096;  // what a client may send after its request
constexpr size_t kMaxClients = 32;            // connections served at once
// Descriptors always left to the program itself: without them Qt cannot even paint (its X
// backing store waits for ever), nor can the files be saved.
constexpr int kReservedDescriptors = 16;
constexpr int kIdleMs = 3000;   // a connection must send its request within this
constexpr int kGiveWayMs = 50;  // when full, one silent this long gives way to a newcomer
constexpr int kSweepMs = 500;
constexpr int kSendMs = 200;         // the longest the window waits to hand a line over
constexpr int kAcceptPauseMs = 100;  // when no descriptor is left to take a connection with
constexpr int kBacklog = 64;
constexpr qsizetype kMaxReply = 1024 * 1024;

// True when the other end has closed the connection both ways (not only stopped sending).
bool PeerGone(int fd) {
    pollfd p{fd, POLLOUT, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR)) != 0;
}

// An activation token is short printable text without blanks.
bool IsToken(const std::string& token) {
    return !token.empty() && token.size() <= kMaxToken &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 127; });
}

// The token of an activation request line (empty without one); nullopt for any other line.
std::optional<std::string> ActivationToken(const std::string& line) {
    if (!line.starts_with(kActivateRequest) || !line.ends_with('\n')) return std::nullopt;
    const std::string rest =
        line.substr(kActivateRequest.size(), line.size() - kActivateRequest.size() - 1);
    if (rest.empty()) return std::string();
    if (rest.front() == ' ' && IsToken(rest.substr(1))) return rest.substr(1);
    return std::nullopt;
}

// First instance: holds the lock file beside the data and answers activation requests and the
// command-line tool's one-line requests on a private Unix socket (plain POSIX: the program needs
// no network library for it). At most kMaxClients connections are served; one that sends no
// request in time, too much or garbage is dropped; running out of descriptors never makes the
// window spin. Later instance: holds nothing and sends requests to the socket the lock's record
// names.
class QtInstanceLock final : public InstanceLock {
public:
    QtInstanceLock(const std::string& lockName, const std::string& lockFolder)
        : lockFolder_(lockFolder.empty() ? PrivateFolder::Runtime().path() : lockFolder),
          lock_(InstanceLockPath(lockFolder_, lockName)),
          socketName_(InstanceSocketName(lockFolder_, lockName)) {
        switch (lock_.claim()) {
            case InstanceLockFile::Claim::Held:
                return;
            case InstanceLockFile::Claim::Refused:
                problem_ = lock_.problem();
                return;
            case InstanceLockFile::Claim::Taken:
            case InstanceLockFile::Claim::Unavailable:
                // Without a lock file (a folder nobody can write) there is nothing to guard.
                first_ = true;
                break;
        }
        Listen();
    }

    ~QtInstanceLock() override {
        sweep_.stop();
        clients_.clear();
        listener_.reset();
        if (server_ >= 0) {
            ::close(server_);
            ::unlink(socketPath_.c_str());
        }
        if (spare_ >= 0) ::close(spare_);
    }

    bool isFirst() const override { return first_; }
    std::string problem() const override { return problem_; }

    std::optional<InstanceHolder> holder() const override {
        if (first_) return std::nullopt;
        const auto record = lock_.holder();
        if (!record) return std::nullopt;
        return InstanceHolder{record->pid, record->program};
    }

    void onActivationRequest(std::function<void()> handler) override {
        handler_ = std::move(handler);
    }

    bool requestActivation() override {
        // The token the launcher gave this start lets the running window come to the front on
        // Wayland (a compositor raises a window only for a token of a user's action).
        std::string line = kActivateRequest;
        const std::string token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN").toStdString();
        if (IsToken(token)) line += ' ' + token;
        // Waits until the running instance has handled it.
        return !first_ && Exchange(line + '\n') == kActivateAnswer;
    }

    void onRequest(std::function<void(const std::string&, Reply)> handler) override {
        requestHandler_ = std::move(handler);
    }

    std::optional<std::string> request(const std::string& line) override {
        if (first_) return std::nullopt;
        return Exchange(line.ends_with('\n') ? line : line + "\n");
    }

private:
    // One asking program: its socket, what it sent so far and the notifier of its data.
    struct Client {
        int fd = -1;
        int64_t since = 0;
        QByteArray received;
        qsizetype afterRequest = 0;
        bool taken = false;  // its request is with the handler
        bool closed = false;
        std::unique_ptr<QSocketNotifier> notifier;
        ~Client() {
            notifier.reset();
            if (fd >= 0) ::close(fd);
        }
    };

    void Listen() {
        PrivateFolder folder = PrivateFolder::Runtime();
        problem_ = folder.problem();
        std::string why;
        server_ = ListenPrivate(folder, socketName_, kBacklog, &why);
        if (server_ < 0) {
            problem_ = "vexmoctl and later starts cannot reach this window: " + why;
        } else {
            socketPath_ = folder.path() + "/" + socketName_;
            // Kept free, to take and close a connection when no other descriptor is left.
            spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            listener_ = std::make_unique<QSocketNotifier>(server_, QSocketNotifier::Read);
            QObject::connect(listener_.get(), &QSocketNotifier::activated, [this] { Accept(); });
            sweep_.setInterval(kSweepMs);
            QObject::connect(&sweep_, &QTimer::timeout, [this] { Sweep(); });
        }
        lock_.record({static_cast<long>(::getpid()), "vexmo", socketPath_});
    }

    size_t openClients() const {
        return static_cast<size_t>(std::count_if(clients_.begin(), clients_.end(),
                                                 [](const auto& c) { return !c->closed; }));
    }

    void Accept() {
        for (;;) {
            // When full, the oldest connection silent for a while makes room; otherwise the rest
            // wait in the kernel's queue until one ends. Full is also when taking one more would
            // leave the program too few descriptors of its own.
            const bool full =
                openClients() >= kMaxClients || FreeDescriptors() <= kReservedDescriptors;
            if (full && !DropOldestIdle()) {
                listener_->setEnabled(false);
                // Taken up again when a connection ends, when a silent one may give way, or
                // (descriptors short with none to drop) a little later.
                const int64_t due = OldestSilentSince();
                const int64_t wait = due >= 0 ? due + kGiveWayMs - MonotonicMs() : kAcceptPauseMs;
                QTimer::singleShot(static_cast<int>(std::max<int64_t>(wait, 1)), &context_,
                                   [this] { ResumeAccepting(); });
                return;
            }
            if (full) continue;  // one gave way: look again
            const int fd = ::accept4(server_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                if ((errno == EMFILE || errno == ENFILE) && ShedOne()) continue;
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                    PauseAccepting();
                return;  // EAGAIN: none waiting
            }
            if (!PeerIsThisUser(fd)) {
                ::close(fd);
                continue;
            }
            auto client = std::make_shared<Client>();
            client->fd = fd;
            client->since = MonotonicMs();
            client->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(client->notifier.get(), &QSocketNotifier::activated,
                             [this, weak = std::weak_ptr<Client>(client)] {
                                 if (const auto c = weak.lock()) Read(c);
                             });
            clients_.push_back(client);
            if (!sweep_.isActive()) sweep_.start();
            // A program sends its request as soon as it is connected: take it now, so that it
            // does not count as silent.
            Read(client);
        }
    }

    // No descriptor is left: the spare one is given up for a moment to take the waiting
    // connection and close it, so the socket does not stay readable (and the loop spinning).
    bool ShedOne() {
        if (spare_ < 0) return false;
        ::close(spare_);
        const int fd = ::accept4(server_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) ::close(fd);
        spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        return fd >= 0 && spare_ >= 0;
    }

    void PauseAccepting() {
        listener_->setEnabled(false);
        QTimer::singleShot(kAcceptPauseMs, &context_, [this] { ResumeAccepting(); });
    }

    void ResumeAccepting() {
        if (!listener_ || listener_->isEnabled()) return;
        listener_->setEnabled(true);
        Accept();
    }

    // When the oldest connection that has sent nothing came; -1 for none.
    int64_t OldestSilentSince() const {
        int64_t oldest = -1;
        for (const auto& c : clients_) {
            if (!c->closed && !c->taken && (oldest < 0 || c->since < oldest)) oldest = c->since;
        }
        return oldest;
    }

    bool DropOldestIdle() {
        Client* oldest = nullptr;
        const int64_t silentSince = MonotonicMs() - kGiveWayMs;
        for (const auto& c : clients_) {
            if (!c->closed && !c->taken && c->since <= silentSince &&
                (oldest == nullptr || c->since < oldest->since))
                oldest = c.get();
        }
        if (oldest != nullptr) Close(*oldest);
        return oldest != nullptr;
    }

    // Connections that have sent no request in time are dropped.
    void Sweep() {
        const int64_t now = MonotonicMs();
        for (const auto& c : clients_) {
            if (!c->closed && !c->taken && now - c->since >= kIdleMs) Close(*c);
        }
        if (clients_.empty()) sweep_.stop();
        ResumeAccepting();  // silent ones may give way now
    }

    void Read(const std::shared_ptr<Client>& client) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(client->fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) {
                // Closed before its request, or gone while it waits: nothing goes back. A
                // program that only stopped sending still gets its answer.
                if (!client->taken || PeerGone(client->fd)) {
                    Close(*client);
                } else {
                    client->notifier->setEnabled(false);
                }
                return;
            }
            if (client->taken) {
                client->afterRequest += n;
                if (client->afterRequest > kMaxAfterRequest) Close(*client);
                if (client->closed) return;
                continue;
            }
            client->received.append(buffer, n);
            const qsizetype end = client->received.indexOf('\n');
            if (end < 0 ? client->received.size() > kMaxRequest : end >= kMaxRequest) {
                Close(*client);  // too long: refused without an answer
                return;
            }
            if (end >= 0) {
                Take(client, client->received.left(end + 1).toStdString());
                if (client->closed) return;
            }
        }
    }

    void Take(const std::shared_ptr<Client>& client, const std::string& line) {
        client->taken = true;
        client->afterRequest = client->received.size() - static_cast<qsizetype>(line.size());
        client->received.clear();
        if (const auto token = ActivationToken(line)) {
            // Qt's Wayland backend spends the token on the next window activation.
            if (!token->empty()) qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(*token));
            if (handler_) handler_();
            SendAll(client->fd, kActivateAnswer, kSendMs);
            Close(*client);
            return;
        }
        if (!requestHandler_) {
            Close(*client);
            return;
        }
        // The answer may come later; the connection stays until then, or until its program goes.
        requestHandler_(line, Reply([this, weak = std::weak_ptr<Client>(client)](
                                        const std::string& text, bool last) {
                            const auto c = weak.lock();
                            if (!c || c->closed) return false;
                            const bool sent =
                                SendAll(c->fd, text.ends_with('\n') ? text : text + "\n", kSendMs);
                            if (last || !sent) Close(*c);
                            return sent;
                        }));
    }

    // Stops serving the client at once; it is forgotten once the current callback has returned.
    void Close(Client& client) {
        if (client.closed) return;
        client.closed = true;
        client.notifier->setEnabled(false);
        ::close(client.fd);
        client.fd = -1;
        if (purgeQueued_) return;
        purgeQueued_ = true;
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                purgeQueued_ = false;
                std::erase_if(clients_, [](const auto& c) { return c->closed; });
                if (clients_.empty()) sweep_.stop();
                ResumeAccepting();
            },
            Qt::QueuedConnection);
    }

    // Later instance: where the holder listens, as its record says; a holder that could not
    // write its record listens where this process would.
    std::string ServerPath() const { return HolderSocketPath(lock_.holder(), socketName_); }

    // Sends one line to the running instance; the last line it answers with.
    std::optional<std::string> Exchange(const std::string& line) const {
        const PrivateConnection connection = ConnectPrivate(ServerPath());
        if (connection.result != PrivateConnection::Connected) return std::nullopt;
        const int fd = connection.fd;
        std::optional<std::string> reply;
        if (SendAll(fd, line, kAnswerTimeoutMs)) {
            const int64_t end = MonotonicMs() + kAnswerTimeoutMs;
            std::string received;
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) {
                    received.append(buffer, static_cast<size_t>(n));
                    if (static_cast<qsizetype>(received.size()) > kMaxReply) break;
                    continue;
                }
                if (n < 0 && errno == EINTR) continue;
                if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) break;
                const int64_t left = end - MonotonicMs();
                if (left <= 0 || !WaitFor(fd, POLLIN, static_cast<int>(left))) break;
            }
            // The answer is the last whole line.
            if (const size_t last = received.rfind('\n'); last != std::string::npos) {
                const size_t before =
                    last == 0 ? std::string::npos : received.rfind('\n', last - 1);
                const size_t from = before == std::string::npos ? 0 : before + 1;
                reply = received.substr(from, last + 1 - from);
            }
        }
        ::close(fd);
        return reply;
    }

    QObject context_;  // later work on the clients; dropped with the lock
    std::string lockFolder_;
    InstanceLockFile lock_;
    std::string socketName_;
    std::string socketPath_;
    std::string problem_;
    int server_ = -1;
    int spare_ = -1;
    std::unique_ptr<QSocketNotifier> listener_;
    QTimer sweep_;
    std::vector<std::shared_ptr<Client>> clients_;
    bool purgeQueued_ = false;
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
    // Listed while it runs, so that the program's end cancels it like every other dialog.
    fileDialogs_.emplace_back(&dialog);
    const int result = dialog.exec();
    std::erase(fileDialogs_, QPointer<QFileDialog>(&dialog));
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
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

std::unique_ptr<InstanceLock> QtServices::claimInstance(const std::string& lockName,
                                                        const std::string& lockFolder) {
    return std::make_unique<QtInstanceLock>(lockName, lockFolder);
}

void QtServices::closeFileDialogs() {
    for (const QPointer<QFileDialog>& dialog : std::vector(fileDialogs_)) {
        if (dialog) dialog->reject();
    }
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
