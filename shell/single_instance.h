#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtNetwork/QLocalServer>

#include <functional>
#include <memory>

// One panel per user session. The first panel listens on the local socket
// rifftap-panel.socket in the user's runtime folder (XDG_RUNTIME_DIR, or
// Qt's private fallback under the temporary folder when it is unset); a
// later launch connects to it, asks it to bring its window to the front, and
// learns that it is the second, before it has touched the device or the
// settings. A socket left behind by a panel that was killed does not count:
// nothing answers on it, so the next panel takes its place. The decision is
// made under a lock file beside the socket (rifftap-panel.lock), so two
// launches at once cannot both become the first.
//
// Waits are bounded: about a second for the lock, half a second to connect
// and a second for the answer. Main thread only.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    enum class Role {
        first,   // this panel runs and answers later launches
        second,  // another panel runs and was asked to come to the front
        alone,   // no usable runtime folder or socket: this panel runs unguarded
    };

    // Decides the role now; `on_raise` runs on the main loop of the first
    // panel whenever a later launch asks it to come to the front. What it
    // found is said on stderr, once, when it is not the first.
    explicit SingleInstance(std::function<void()> on_raise, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Role role() const { return role_; }

    // <runtime folder>/rifftap-panel.socket, or empty without a usable folder.
    static QString socket_path();

private:
    Role decide(const QString& path);
    void answer_next();

    std::function<void()> on_raise_;
    std::unique_ptr<QLocalServer> server_;
    Role role_ = Role::alone;
};
