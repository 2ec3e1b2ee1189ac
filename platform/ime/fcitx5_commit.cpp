#include "platform/ime/commit.h"
#include "platform/ime/dbus_call.h"

#include <dbus/dbus.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace platform::ime {
namespace {

using dbus::Answer;
using dbus::Error;
using dbus::Message;

constexpr char kService[] = "org.fcitx.Fcitx5";
constexpr char kPath[] = "/org/mokorie/Commit";
constexpr char kInterface[] = "org.mokorie.Commit1";
constexpr char kMethod[] = "Commit";
// The addon's answers.
constexpr uint32_t kCommitted = 0;
constexpr uint32_t kNoFocus = 1;
// The addon refuses more; the clipboard carries such an entry instead.
constexpr size_t kMaxBytes = 1 << 20;
// fcitx5 answers in about 2 ms, but its loop can stall for seconds (an engine starting): past
// this the paste gives up waiting and tries nothing else.
constexpr std::chrono::milliseconds kReplyBound{300};
// The bus daemon itself answers Hello at once.
constexpr std::chrono::milliseconds kHelloBound{300};

// A private connection to the session bus, made at the first paste and kept; remade when it has
// dropped or the address has changed. Its messages are never dispatched: nothing here runs a loop.
class SessionBus {
  public:
    ~SessionBus() { drop(); }

    DBusConnection* get(const char* address) {
        if (conn_) {
            // A bus that has gone since the last call shows as the end of its stream, read here
            // without waiting, so that this call goes out on a new connection instead.
            dbus_connection_read_write(conn_, 0);
            discardQueued();
            if (!dbus_connection_get_is_connected(conn_) || address_ != address) {
                drop();
            }
        }
        if (!conn_) {
            connect(address);
        }
        return conn_;
    }

    void drop() {
        if (conn_) {
            dbus_connection_close(conn_);
            dbus_connection_unref(conn_);
            conn_ = nullptr;
        }
    }

    // Replies that came after their call gave up, and the bus's own signals, would pile up.
    void discardQueued() {
        if (conn_) {
            while (DBusMessage* m = dbus_connection_pop_message(conn_)) {
                dbus_message_unref(m);
            }
        }
    }

  private:
    void connect(const char* address) {
        Error error;
        conn_ = dbus_connection_open_private(address, &error.e);
        if (!conn_) {
            return;
        }
        dbus_connection_set_exit_on_disconnect(conn_, FALSE);
        // dbus_bus_register's own Hello waits libdbus's default 25 s.
        Message hello(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                   DBUS_INTERFACE_DBUS, "Hello"));
        Message reply(nullptr);
        const char* name = nullptr;
        if (!hello.m || dbus::Call(conn_, hello.m, reply, kHelloBound) != Answer::Yes ||
            !dbus_message_get_args(reply.m, &error.e, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID) ||
            !dbus_bus_set_unique_name(conn_, name)) {
            drop();
            return;
        }
        address_ = address;
    }

    DBusConnection* conn_ = nullptr;
    std::string address_;
};

std::mutex busMutex;
SessionBus bus;

// D-Bus strings are NUL-terminated UTF-8, and libdbus treats invalid ones as a programming
// error: such text is never sent.
bool sendable(const std::string& text) {
    return !text.empty() && dbus::Sendable(text, kMaxBytes);
}

Commit fromReply(DBusMessage* reply) {
    uint32_t status = 0;
    Error error;
    if (!dbus_message_get_args(reply, &error.e, DBUS_TYPE_UINT32, &status, DBUS_TYPE_INVALID)) {
        return Commit::Unavailable;
    }
    switch (status) {
    case kCommitted:
        return Commit::Done;
    case kNoFocus:
        return Commit::NoField;
    default: // refused: nothing was committed
        return Commit::Unavailable;
    }
}

} // namespace

Commit CommitThroughFcitx5(std::string_view utf8) {
    // No session bus, no fcitx5 to reach; a bus is never autolaunched for this.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) {
        return Commit::Unavailable;
    }
    const std::string text(utf8);
    if (!sendable(text)) {
        return Commit::Unavailable;
    }

    std::lock_guard lock(busMutex);
    DBusConnection* conn = bus.get(address);
    if (!conn) {
        return Commit::Unavailable;
    }
    Message call(dbus_message_new_method_call(kService, kPath, kInterface, kMethod));
    const char* arg = text.c_str();
    if (!call.m || !dbus_message_append_args(call.m, DBUS_TYPE_STRING, &arg, DBUS_TYPE_INVALID)) {
        return Commit::Unavailable;
    }
    // fcitx5 not running is an answer, not a reason to start it.
    dbus_message_set_auto_start(call.m, FALSE);

    Message reply(nullptr);
    const Answer answer = dbus::Call(conn, call.m, reply, kReplyBound);
    bus.discardQueued();
    if (answer == Answer::Yes) {
        return fromReply(reply.m);
    }
    if (answer == Answer::Silent) {
        // The call went out and no answer came in time, or the bus went away under it: fcitx5
        // may still commit it.
        if (!dbus_connection_get_is_connected(conn)) {
            bus.drop();
        }
        return Commit::Uncertain;
    }
    // An error is an answer: no fcitx5 on this bus (ServiceUnknown, NameHasNoOwner), or one
    // without our addon (UnknownObject, UnknownMethod); the bus's own NoReply means fcitx5 went
    // away with the call.
    Error error;
    dbus_set_error_from_message(&error.e, reply.m);
    if (error.named(DBUS_ERROR_NO_REPLY) || error.named(DBUS_ERROR_TIMEOUT)) {
        return Commit::Uncertain;
    }
    return Commit::Unavailable;
}

} // namespace platform::ime
