/*
 * Sends a D-Bus message and pumps the connection by hand until its answer comes or time runs out:
 * Call gets the serial from libdbus, AwaitReply makes it a test, and AwaitMessage reads until a
 * message passes.
 */
#include "platform/ime/dbus_call.h"

#include <cstring>

namespace platform::ime::dbus {

DBusMessage* AwaitMessage(DBusConnection* conn, const std::function<bool(DBusMessage*)>& wants,
                          Clock::time_point deadline) {
    for (;;) {
        while (DBusMessage* m = dbus_connection_pop_message(conn)) {
            if (wants(m))
                return m;
            dbus_message_unref(m);
        }
        // Rounded up, so 0.4 ms left waits 1 ms instead of counting as expired.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || !dbus_connection_get_is_connected(conn) ||
            !dbus_connection_read_write(conn, static_cast<int>(left)))
            return nullptr;
    }
}

bool IsReplyTo(DBusMessage* m, dbus_uint32_t serial) {
    const int type = dbus_message_get_type(m);
    return dbus_message_get_reply_serial(m) == serial &&
           (type == DBUS_MESSAGE_TYPE_METHOD_RETURN || type == DBUS_MESSAGE_TYPE_ERROR);
}

DBusMessage* AwaitReply(DBusConnection* conn, dbus_uint32_t serial, Clock::time_point deadline) {
    return AwaitMessage(
        conn, [serial](DBusMessage* m) { return IsReplyTo(m, serial); }, deadline);
}

Answer Call(DBusConnection* conn, DBusMessage* message, Message& reply,
            std::chrono::milliseconds bound) {
    dbus_uint32_t serial = 0;
    if (!dbus_connection_send(conn, message, &serial))
        return Answer::Silent;
    // Stored without releasing an earlier message, so reply must come in holding null.
    reply.m = AwaitReply(conn, serial, Clock::now() + bound);
    if (!reply.m)
        return Answer::Silent;
    return dbus_message_get_type(reply.m) == DBUS_MESSAGE_TYPE_ERROR ? Answer::No : Answer::Yes;
}

bool Sendable(const std::string& text, std::size_t maxBytes) {
    // Validation reads a C string and stops at the first NUL, so the search over the full size
    // must rule one out.
    return text.size() <= maxBytes && text.find('\0') == std::string::npos &&
           dbus_validate_utf8(text.c_str(), nullptr);
}

} // namespace platform::ime::dbus
