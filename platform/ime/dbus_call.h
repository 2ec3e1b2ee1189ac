#pragma once

#include <dbus/dbus.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

// What both input-method routes need of libdbus: owned errors and messages, and calls whose
// wait is ours, so that nothing here dispatches a message or runs a loop.
namespace platform::ime::dbus {

struct Error {
    DBusError e;
    Error() { dbus_error_init(&e); }
    ~Error() { dbus_error_free(&e); }
    Error(const Error&) = delete;
    Error& operator=(const Error&) = delete;
    bool named(const char* name) const { return dbus_error_has_name(&e, name); }
};

struct Message {
    DBusMessage* m;
    explicit Message(DBusMessage* message) : m(message) {}
    ~Message() {
        if (m)
            dbus_message_unref(m);
    }
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
};

using Clock = std::chrono::steady_clock;

// The first message that wants holds for, or null once the deadline has passed or the bus has
// gone. libdbus's own blocking calls flush without a bound while the connection is still
// authenticating (a stopped daemon would hold the paste for ever), so the wait is ours:
// reading and writing with the time left. wants sees every message; the others are dropped.
DBusMessage* AwaitMessage(DBusConnection* conn, const std::function<bool(DBusMessage*)>& wants,
                          Clock::time_point deadline);

// True for the return or the error that answers the message sent as serial.
bool IsReplyTo(DBusMessage* m, dbus_uint32_t serial);

// The reply to the message sent as serial, as AwaitMessage waits.
DBusMessage* AwaitReply(DBusConnection* conn, dbus_uint32_t serial, Clock::time_point deadline);

// The peer's answer to a call: Yes for a return, No for an error, Silent when none came
// within the bound or the bus went.
enum class Answer { Yes, No, Silent };
Answer Call(DBusConnection* conn, DBusMessage* message, Message& reply,
            std::chrono::milliseconds bound);

// D-Bus strings are NUL-terminated UTF-8, and libdbus treats invalid ones as a programming
// error (it aborts): such text is never sent.
bool Sendable(const std::string& text, std::size_t maxBytes);

} // namespace platform::ime::dbus
