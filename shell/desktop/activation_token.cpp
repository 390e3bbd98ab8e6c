/*
 * Takes a launcher's token out of the environment and gives it to the window system in the form
 * the running platform uses. from_environment() passes on just what is_carried() accepts, while
 * hand_over() checks only for an empty token and a null window, then picks by platform name.
 * Wayland gets an environment variable; xcb gets a property on the window and client messages to
 * its root window, sent over Qt's own connection.
 */
#include "shell/desktop/activation_token.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/qt/wayland_platform.h"

namespace {

// The user's time of the launch, from the "_TIME<n>" a startup id ends with;
// 0 (the current time, to the window manager) without one.
std::uint32_t launch_time(const QByteArray& startup_id) {
    // The last "_TIME" counts, and all that follows must parse as a number: "a_TIME5" gives 5,
    // "a_TIME5x" gives 0.
    const qsizetype at = startup_id.lastIndexOf("_TIME");
    if (at < 0) return 0;
    bool ok = false;
    const std::uint32_t time = startup_id.mid(at + 5).toUInt(&ok);
    return ok ? time : 0;
}

// xcb's replies are malloc()ed, to be free()d.
template <class Reply>
using OwnedReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
OwnedReply<Reply> own(Reply* reply) {
    return OwnedReply<Reply>(reply, &std::free);
}

// Waits for the server's reply, creating the atom if it does not exist yet; XCB_ATOM_NONE when no
// reply comes.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const auto reply = own(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply == nullptr ? xcb_atom_t{XCB_ATOM_NONE} : reply->atom;
}

xcb_window_t root_of(xcb_connection_t* connection, xcb_window_t window) {
    const auto reply = own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return reply == nullptr ? xcb_window_t{XCB_WINDOW_NONE} : reply->root;
}

// A message that leaves format at 0 goes out as 32-bit data; the startup pieces set 8 first. The
// substructure masks reach the window manager, which selects them on the root.
void send_to_root(xcb_connection_t* connection, xcb_window_t root, xcb_client_message_event_t& message) {
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = message.format == 0 ? 32 : message.format;
    xcb_send_event(
        connection, 0, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE,
        reinterpret_cast<const char*>(&message));
}

// Under X11, as freedesktop.org's startup notification and EWMH standards have it:
// the window names the launch it answers (_NET_STARTUP_ID), asks the window
// manager to activate it as of the launch's time (_NET_ACTIVE_WINDOW from an
// application), and ends the launcher's startup notification ("remove").
void activate_under_x11(QWidget* window, const QByteArray& token) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = root_of(connection, id);
    if (root == XCB_WINDOW_NONE) return;

    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_STARTUP_ID"),
                        atom(connection, "UTF8_STRING"), 8, static_cast<std::uint32_t>(token.size()),
                        token.constData());

    xcb_client_message_event_t activate{};
    activate.window = id;
    activate.type = atom(connection, "_NET_ACTIVE_WINDOW");
    activate.data.data32[0] = 1;  // from an application
    activate.data.data32[1] = launch_time(token);
    send_to_root(connection, root, activate);

    // "remove: ID=..." in 20-byte pieces, the first _BEGIN, NUL-terminated.
    QByteArray remove = "remove: ID=\"";
    for (const char byte : token) {
        // Without the backslash, a quote inside the token would end the ID early.
        if (byte == '"' || byte == '\\') remove += '\\';
        remove += byte;
    }
    remove += "\"";
    // The NUL counts in size(), so it is sent too: token "a_TIME5" makes 12 + 7 + 1 + 1 = 21
    // bytes, a full piece and one that carries a single byte, the rest of it zeros.
    remove += '\0';
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    for (qsizetype at = 0; at < remove.size(); at += 20) {
        xcb_client_message_event_t piece{};
        piece.format = 8;
        piece.window = id;
        piece.type = at == 0 ? begin : more;
        std::memcpy(piece.data.data8, remove.constData() + at,
                    static_cast<std::size_t>(std::min<qsizetype>(20, remove.size() - at)));
        send_to_root(connection, root, piece);
    }
    // xcb buffers requests, and the messages have no reply to wait for, so they are pushed out
    // here.
    xcb_flush(connection);
}

}  // namespace

namespace activation_token {

bool is_carried(const QByteArray& token) {
    if (token.isEmpty() || token.size() > max_length) return false;
    // Bytes from 0x80 up fail whether or not char is signed: as negative values they are below
    // 0x20.
    return std::all_of(token.begin(), token.end(), [](char byte) { return byte >= 0x20 && byte <= 0x7E; });
}

QByteArray from_environment() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        QByteArray token = qgetenv(name);
        // A first variable that is empty or cannot be carried does not stop the second from being
        // tried.
        if (is_carried(token)) return token;
    }
    return {};
}

void hand_over(const QByteArray& token, QWidget* window) {
    if (token.isEmpty() || window == nullptr) return;
    const QString platform_name = QGuiApplication::platformName();
    if (platform::qt::is_wayland(platform_name)) {
        qputenv("XDG_ACTIVATION_TOKEN", token);
    } else if (platform_name == QLatin1String("xcb")) {
        activate_under_x11(window, token);
    }
}

bool raise_may_be_refused() { return platform::qt::is_wayland(QGuiApplication::platformName()); }

}  // namespace activation_token
