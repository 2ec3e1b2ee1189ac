/*
 * Follows the pointer position that a GNOME Shell extension sends as D-Bus signals. Connect opens
 * and registers a bus connection, subscribes to the position signal and to changes of the shell's
 * bus name, then asks who holds that name. Latest empties the incoming queue, keeps the known
 * owner up to date and takes coordinates only from that owner; the last point taken stands until
 * another replaces it. ExtensionEnabled asks the shell directly and waits for its reply.
 */
#include "platform/x11/shell_pointer.h"

#include "platform/ime/dbus_call.h"

#include <dbus/dbus.h>

#include <chrono>
#include <cstdlib>
#include <string_view>

namespace platform::x11 {
namespace {

using ime::dbus::AwaitReply;
using ime::dbus::Clock;
using ime::dbus::Error;
using ime::dbus::Message;

constexpr char kInterface[] = "org.mokorie.Edge1";
constexpr char kShell[] = "org.gnome.Shell";
// Only the shell's signals are heard: any program on the bus could send one.
constexpr char kMatch[] = "type='signal',sender='org.gnome.Shell',interface='org.mokorie.Edge1',"
                          "member='Pointer',path='/org/mokorie/Edge'";
// The shell's connection may change (a restart): which one it is now.
constexpr char kOwnerMatch[] = "type='signal',sender='org.freedesktop.DBus',"
                               "interface='org.freedesktop.DBus',member='NameOwnerChanged',"
                               "arg0='org.gnome.Shell'";
// Bounds the GetNameOwner and GetExtensionInfo calls as well as Hello.
constexpr std::chrono::milliseconds kHelloBound{300};
constexpr char kUuid[] = "mokorie-edge@mokorie";
constexpr double kEnabled = 1; // the shell's ExtensionState.ENABLED

// The "state" of GetExtensionInfo's a{sv}, a double; -1 when it is missing.
double StateOf(DBusMessage* reply) {
    DBusMessageIter it, dict;
    if (!dbus_message_iter_init(reply, &it) ||
        dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_ARRAY)
        return -1;
    for (dbus_message_iter_recurse(&it, &dict);
         dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&dict)) {
        DBusMessageIter entry, value;
        const char* key = nullptr;
        dbus_message_iter_recurse(&dict, &entry);
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING)
            continue;
        dbus_message_iter_get_basic(&entry, &key);
        // On a match the second test moves entry from the key to its value. That value is a
        // variant, so one more recursion is needed to reach the double.
        if (std::string_view(key) != "state" || !dbus_message_iter_next(&entry))
            continue;
        dbus_message_iter_recurse(&entry, &value);
        if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_DOUBLE)
            return -1;
        double state = -1;
        dbus_message_iter_get_basic(&value, &state);
        return state;
    }
    return -1;
}

} // namespace

// libdbus requires a private connection to be closed before its last reference is dropped.
// Connect's early returns rely on this destructor.
struct ShellPointer::Bus {
    DBusConnection* conn = nullptr;
    ~Bus() {
        if (conn) {
            dbus_connection_close(conn);
            dbus_connection_unref(conn);
        }
    }
};

ShellPointer::ShellPointer(std::unique_ptr<Bus> bus) : bus_(std::move(bus)) {}
// Defined here because unique_ptr needs the complete Bus to delete it.
ShellPointer::~ShellPointer() = default;

std::unique_ptr<ShellPointer> ShellPointer::Connect() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address)
        return nullptr;
    auto bus = std::make_unique<Bus>();
    Error error;
    // Private, so that Latest can pop every message without taking one meant for another user of
    // the bus in this process.
    bus->conn = dbus_connection_open_private(address, &error.e);
    if (!bus->conn)
        return nullptr;
    // Keeps the loss of the bus from ending the process, which libdbus can do on a disconnect.
    dbus_connection_set_exit_on_disconnect(bus->conn, FALSE);
    // Opening by address does not register with the bus. Hello must be the first message; its
    // reply carries our unique name, which libdbus is then told.
    Message hello(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                               DBUS_INTERFACE_DBUS, "Hello"));
    dbus_uint32_t serial = 0;
    if (!hello.m || !dbus_connection_send(bus->conn, hello.m, &serial))
        return nullptr;
    Message reply(AwaitReply(bus->conn, serial, Clock::now() + kHelloBound));
    const char* name = nullptr;
    if (!reply.m ||
        !dbus_message_get_args(reply.m, &error.e, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID) ||
        !dbus_bus_set_unique_name(bus->conn, name))
        return nullptr;
    // The bus's answers are not waited for: a signal that comes before them is only missed.
    for (const char* rule : {kMatch, kOwnerMatch}) {
        Message match(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                   DBUS_INTERFACE_DBUS, "AddMatch"));
        if (!match.m ||
            !dbus_message_append_args(match.m, DBUS_TYPE_STRING, &rule, DBUS_TYPE_INVALID) ||
            !dbus_connection_send(bus->conn, match.m, nullptr))
            return nullptr;
    }
    std::unique_ptr<ShellPointer> pointer(new ShellPointer(std::move(bus)));
    // Asked after the match for owner changes is sent, so that a change between the two is not
    // lost. Failure is tolerated: shellOwner_ stays empty, and Latest ignores positions until a
    // change names an owner.
    Message owner(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                               DBUS_INTERFACE_DBUS, "GetNameOwner"));
    const char* shell = kShell;
    Message ownerReply(nullptr);
    if (owner.m && dbus_message_append_args(owner.m, DBUS_TYPE_STRING, &shell, DBUS_TYPE_INVALID) &&
        ime::dbus::Call(pointer->bus_->conn, owner.m, ownerReply, kHelloBound) ==
            ime::dbus::Answer::Yes) {
        const char* unique = nullptr;
        Error ownerError;
        if (dbus_message_get_args(ownerReply.m, &ownerError.e, DBUS_TYPE_STRING, &unique,
                                  DBUS_TYPE_INVALID))
            pointer->shellOwner_ = unique;
    }
    // Sending only queues a message; this pushes the match rules out even when no owner call was
    // made.
    dbus_connection_flush(pointer->bus_->conn);
    return pointer;
}

std::optional<POINT> ShellPointer::Latest() {
    DBusConnection* c = bus_->conn;
    // Reads what the socket holds, without waiting; the messages are taken here, unhandled.
    if (dbus_connection_get_is_connected(c))
        dbus_connection_read_write(c, 0);
    while (DBusMessage* m = dbus_connection_pop_message(c)) {
        Message message(m);
        const char* sender = dbus_message_get_sender(m);
        Error error;
        // The bus signs its own signals with its well-known name, unlike clients, which appear
        // under unique names.
        if (dbus_message_is_signal(m, DBUS_INTERFACE_DBUS, "NameOwnerChanged") && sender &&
            std::string_view(sender) == DBUS_SERVICE_DBUS) {
            // The last argument is empty when the name has lost its owner. shellOwner_ then
            // becomes empty too, and positions are dropped until the shell is back.
            const char *name = nullptr, *from = nullptr, *to = nullptr;
            if (dbus_message_get_args(m, &error.e, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &from,
                                      DBUS_TYPE_STRING, &to, DBUS_TYPE_INVALID) &&
                std::string_view(name) == kShell)
                shellOwner_ = to;
            continue;
        }
        // A signal sent straight to us passes no match rule: its sender is checked here.
        dbus_int32_t x = 0, y = 0;
        // The bus stamps a client's message with its unique name, such as :1.42, so the comparison
        // is with shellOwner_ and not kShell. When several positions are queued, the newest wins.
        if (dbus_message_is_signal(m, kInterface, "Pointer") && sender && !shellOwner_.empty() &&
            shellOwner_ == sender &&
            dbus_message_get_args(m, &error.e, DBUS_TYPE_INT32, &x, DBUS_TYPE_INT32, &y,
                                  DBUS_TYPE_INVALID))
            latest_ = POINT{x, y};
    }
    return latest_;
}

// False covers a disabled extension, an absent shell and a late reply alike; the caller cannot
// tell them apart.
bool ShellPointer::ExtensionEnabled() {
    Message call(dbus_message_new_method_call("org.gnome.Shell", "/org/gnome/Shell",
                                              "org.gnome.Shell.Extensions", "GetExtensionInfo"));
    const char* uuid = kUuid;
    if (!call.m || !dbus_message_append_args(call.m, DBUS_TYPE_STRING, &uuid, DBUS_TYPE_INVALID))
        return false;
    Message reply(nullptr);
    if (ime::dbus::Call(bus_->conn, call.m, reply, kHelloBound) != ime::dbus::Answer::Yes)
        return false;
    // Exact comparison works because a double holds small whole numbers exactly, and the -1 for a
    // missing state cannot match.
    return StateOf(reply.m) == kEnabled;
}

} // namespace platform::x11
