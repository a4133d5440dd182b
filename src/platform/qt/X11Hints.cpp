/*
 * Adds the skip-taskbar and skip-pager states to an X11 window's _NET_WM_STATE property through
 * xcb, and does nothing unless Qt runs on its xcb platform. Connection finds Qt's X connection,
 * Atom interns a name, States reads the atoms the property already holds, and SkipTaskbar merges
 * the two states into that list and writes it back in one replace.
 */
#include "platform/qt/X11Hints.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace vexmo::platform::qt {

namespace {

// Null on any other platform, so SkipTaskbar returns before any X request is made.
xcb_connection_t* Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    // xcb allocates the reply with malloc, so the unique_ptr frees it with std::free; with no
    // reply the atom is XCB_ATOM_NONE.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::vector<xcb_atom_t> States(xcb_connection_t* connection, xcb_window_t window,
                               xcb_atom_t property) {
    // The length counts 32-bit units, so at most 64 atoms are read.
    const auto cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 64);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // No reply, or a format other than 32 (as for a property that is not set), gives an empty
    // list.
    if (reply == nullptr || reply->format != 32) return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes: 12 bytes hold 3 atoms.
    return {atoms, atoms + xcb_get_property_value_length(reply.get()) / 4};
}

}  // namespace

void SkipTaskbar(QWidget& window) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Atoms stay the same while the X server runs: asked for once, not at every menu.
    static const xcb_atom_t property = Atom(connection, "_NET_WM_STATE");
    static const xcb_atom_t skipStates[] = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                            Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    // The current states are read first so that the replace below keeps them.
    std::vector<xcb_atom_t> states = States(connection, id, property);
    // Qt merges its own states into what the property holds when it maps the window.
    for (const xcb_atom_t state : skipStates) {
        // Atoms that failed to intern are left out, and so are states already there, so a second
        // call adds nothing twice.
        if (state != static_cast<xcb_atom_t>(XCB_ATOM_NONE) &&
            std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    // Flushed so the change reaches the server before the window is mapped.
    xcb_flush(connection);
}

}  // namespace vexmo::platform::qt
