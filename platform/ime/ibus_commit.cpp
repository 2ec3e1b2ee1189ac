#include "platform/ime/commit.h"
#include "platform/ime/dbus_call.h"

#include <dbus/dbus.h>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// The IBus daemon commits a text into its focused input context when its panel or its emoji
// extension emits CommitText. Only the owner of one of those two names is heard; the panel's
// name belongs to the desktop (GNOME Shell holds it), so the extension's is borrowed, and only
// while no extension holds it.
namespace platform::ime {
namespace {

using dbus::Answer;
using dbus::AwaitReply;
using dbus::Clock;
using dbus::Error;
using dbus::Message;

constexpr char kIBusService[] = "org.freedesktop.IBus";
constexpr char kIBusPath[] = "/org/freedesktop/IBus";
constexpr char kExtensionName[] = "org.freedesktop.IBus.Panel.Extension.Emoji";
// The daemon listens to the extension's signals on this path only.
constexpr char kExtensionPath[] = "/org/freedesktop/IBus/Panel/Extension/Emoji";
constexpr char kPanelInterface[] = "org.freedesktop.IBus.Panel";
// The daemon's own context, focused while no field of any program is.
constexpr char kFakeContextSuffix[] = "/InputContext_1";
// The daemon answers in well under a millisecond; one that takes longer is stuck.
constexpr std::chrono::milliseconds kReplyBound{300};
constexpr size_t kMaxBytes = 1 << 20;

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Where ibus-daemon writes its address, named as libibus names it: the machine, then the
// Wayland display if there is one, else the X display's host and number.
std::string addressFilePath() {
    if (std::string file = env("IBUS_ADDRESS_FILE"); !file.empty()) {
        return file;
    }
    std::string host = "unix", number = "0";
    if (std::string wayland = env("WAYLAND_DISPLAY"); !wayland.empty()) {
        number = wayland;
    } else if (std::string display = env("DISPLAY"); !display.empty()) {
        const size_t colon = display.find(':');
        if (colon != std::string::npos) {
            if (colon > 0) {
                host = display.substr(0, colon);
            }
            number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
        } else {
            host = display;
        }
    }
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty()) {
        std::string home = env("HOME");
        if (home.empty()) {
            if (const passwd* pw = getpwuid(getuid())) {
                home = pw->pw_dir;
            }
        }
        config = home + "/.config";
    }
    Error error;
    char* machine = dbus_try_get_local_machine_id(&error.e);
    if (!machine) {
        return "";
    }
    std::string path = config + "/ibus/bus/" + machine + "-" + host + "-" + number;
    dbus_free(machine);
    return path;
}

bool alive(long pid) {
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// The running daemon's address, or nothing: without IBus this is one failed open.
std::optional<std::string> daemonAddress() {
    if (std::string address = env("IBUS_ADDRESS"); !address.empty()) {
        return address;
    }
    static const std::string path = addressFilePath();
    constexpr std::string_view addressKey = "IBUS_ADDRESS=", pidKey = "IBUS_DAEMON_PID=";
    std::ifstream file(path);
    std::string line, address;
    long pid = 0;
    while (std::getline(file, line)) {
        if (line.starts_with(addressKey)) {
            address = line.substr(addressKey.size());
        } else if (line.starts_with(pidKey)) {
            pid = std::strtol(line.c_str() + pidKey.size(), nullptr, 10);
        }
    }
    // A daemon that died leaves its file behind.
    if (address.empty() || !alive(pid)) {
        return std::nullopt;
    }
    return address;
}

// A private connection to the daemon's bus, kept between pastes while it never owned the name,
// remade when the address changes (the daemon restarted). A daemon that has not answered its
// Hello keeps that one connection waiting: another would only queue behind it, and enough of
// them fill the daemon's backlog, where connecting blocks. Nothing here dispatches a message.
class DaemonBus {
  public:
    ~DaemonBus() { drop(); }

    DBusConnection* get(const std::string& address) {
        if (conn_ && (!dbus_connection_get_is_connected(conn_) || address_ != address)) {
            drop();
        }
        if (!conn_ && !open(address)) {
            return nullptr;
        }
        if (!registered_) {
            Message reply(AwaitReply(conn_, helloSerial_, Clock::now() + kReplyBound));
            Error error;
            const char* name = nullptr;
            if (!reply.m) {
                return nullptr;
            }
            if (!dbus_message_get_args(reply.m, &error.e, DBUS_TYPE_STRING, &name,
                                       DBUS_TYPE_INVALID) ||
                !dbus_bus_set_unique_name(conn_, name)) {
                drop();
                return nullptr;
            }
            registered_ = true;
        }
        return conn_;
    }

    // The daemon takes a connection that once owned the extension's name for its extension
    // (sends it the focus, the emoji hotkey) until that connection goes, so it goes at once.
    void drop() {
        if (conn_) {
            dbus_connection_close(conn_);
            dbus_connection_unref(conn_);
            conn_ = nullptr;
        }
    }

  private:
    bool open(const std::string& address) {
        Error error;
        conn_ = dbus_connection_open_private(address.c_str(), &error.e);
        if (!conn_) {
            return false;
        }
        dbus_connection_set_exit_on_disconnect(conn_, FALSE);
        Message hello(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                   DBUS_INTERFACE_DBUS, "Hello"));
        if (!hello.m || !dbus_connection_send(conn_, hello.m, &helloSerial_)) {
            drop();
            return false;
        }
        address_ = address;
        registered_ = false;
        return true;
    }

    DBusConnection* conn_ = nullptr;
    std::string address_;
    dbus_uint32_t helloSerial_ = 0;
    bool registered_ = false;
};

std::mutex busMutex;
DaemonBus bus;

// Yes when a field of some program has the daemon's focus.
Answer fieldFocused(DBusConnection* conn) {
    Message get(
        dbus_message_new_method_call(kIBusService, kIBusPath, DBUS_INTERFACE_PROPERTIES, "Get"));
    const char* interface = kIBusService;
    const char* property = "CurrentInputContext";
    if (!get.m || !dbus_message_append_args(get.m, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING,
                                            &property, DBUS_TYPE_INVALID)) {
        return Answer::Silent;
    }
    Message reply(nullptr);
    if (const Answer a = dbus::Call(conn, get.m, reply, kReplyBound); a != Answer::Yes) {
        return a;
    }
    DBusMessageIter it, value;
    const char* path = nullptr;
    if (!dbus_message_iter_init(reply.m, &it) ||
        dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_VARIANT) {
        return Answer::No;
    }
    dbus_message_iter_recurse(&it, &value);
    if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_OBJECT_PATH) {
        return Answer::No;
    }
    dbus_message_iter_get_basic(&value, &path);
    const std::string_view focused(path);
    const std::string_view fake(kFakeContextSuffix);
    const bool none = focused == "/" || (focused.size() >= fake.size() &&
                                         focused.substr(focused.size() - fake.size()) == fake);
    return none ? Answer::No : Answer::Yes;
}

// True for the bus's word to this connection that it now owns the extension's name.
bool isExtensionNameAcquired(DBusMessage* m) {
    const char* acquired = nullptr;
    return dbus_message_is_signal(m, DBUS_INTERFACE_DBUS, "NameAcquired") &&
           dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &acquired, DBUS_TYPE_INVALID) &&
           std::strcmp(acquired, kExtensionName) == 0;
}

// Yes when this connection now owns the extension's name and the daemon hears it as its
// extension. Never queued for it, never taking it from an extension that holds it. The reply
// to RequestName can come before the daemon has set the new owner up as its extension, and a
// commit that arrives in between is dropped: the daemon sends NameAcquired only after that.
Answer borrowExtensionName(DBusConnection* conn) {
    Message request(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                 DBUS_INTERFACE_DBUS, "RequestName"));
    const char* name = kExtensionName;
    const dbus_uint32_t flags = DBUS_NAME_FLAG_DO_NOT_QUEUE;
    if (!request.m || !dbus_message_append_args(request.m, DBUS_TYPE_STRING, &name,
                                                DBUS_TYPE_UINT32, &flags, DBUS_TYPE_INVALID)) {
        return Answer::No;
    }
    dbus_uint32_t serial = 0;
    if (!dbus_connection_send(conn, request.m, &serial)) {
        return Answer::Silent;
    }
    const Clock::time_point deadline = Clock::now() + kReplyBound;
    bool acquired = false;
    Message reply(dbus::AwaitMessage(
        conn,
        [&](DBusMessage* m) {
            acquired = acquired || isExtensionNameAcquired(m);
            return dbus::IsReplyTo(m, serial);
        },
        deadline));
    if (!reply.m) {
        return Answer::Silent;
    }
    dbus_uint32_t result = 0;
    if (dbus_message_get_type(reply.m) != DBUS_MESSAGE_TYPE_METHOD_RETURN ||
        !dbus_message_get_args(reply.m, nullptr, DBUS_TYPE_UINT32, &result, DBUS_TYPE_INVALID) ||
        result != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        return Answer::No;
    }
    if (!acquired) {
        Message word(dbus::AwaitMessage(conn, isExtensionNameAcquired, deadline));
        if (!word.m) {
            return Answer::Silent;
        }
    }
    return Answer::Yes;
}

// CommitText(v): an IBusText, serialized as IBus serializes it: (name, attachments, text,
// attribute list), the list itself (name, attachments, attributes).
bool emitCommit(DBusConnection* conn, const std::string& text) {
    Message signal(dbus_message_new_signal(kExtensionPath, kPanelInterface, "CommitText"));
    if (!signal.m) {
        return false;
    }
    const char* textName = "IBusText";
    const char* listName = "IBusAttrList";
    const char* chars = text.c_str();
    DBusMessageIter args, variant, ibusText, attachments, listVariant, list, listAttachments,
        attributes;
    dbus_message_iter_init_append(signal.m, &args);
    const bool built =
        dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, "(sa{sv}sv)", &variant) &&
        dbus_message_iter_open_container(&variant, DBUS_TYPE_STRUCT, nullptr, &ibusText) &&
        dbus_message_iter_append_basic(&ibusText, DBUS_TYPE_STRING, &textName) &&
        dbus_message_iter_open_container(&ibusText, DBUS_TYPE_ARRAY, "{sv}", &attachments) &&
        dbus_message_iter_close_container(&ibusText, &attachments) &&
        dbus_message_iter_append_basic(&ibusText, DBUS_TYPE_STRING, &chars) &&
        dbus_message_iter_open_container(&ibusText, DBUS_TYPE_VARIANT, "(sa{sv}av)",
                                         &listVariant) &&
        dbus_message_iter_open_container(&listVariant, DBUS_TYPE_STRUCT, nullptr, &list) &&
        dbus_message_iter_append_basic(&list, DBUS_TYPE_STRING, &listName) &&
        dbus_message_iter_open_container(&list, DBUS_TYPE_ARRAY, "{sv}", &listAttachments) &&
        dbus_message_iter_close_container(&list, &listAttachments) &&
        dbus_message_iter_open_container(&list, DBUS_TYPE_ARRAY, "v", &attributes) &&
        dbus_message_iter_close_container(&list, &attributes) &&
        dbus_message_iter_close_container(&listVariant, &list) &&
        dbus_message_iter_close_container(&ibusText, &listVariant) &&
        dbus_message_iter_close_container(&variant, &ibusText) &&
        dbus_message_iter_close_container(&args, &variant);
    return built && dbus_connection_send(conn, signal.m, nullptr);
}

} // namespace

Commit CommitThroughIBus(std::string_view utf8) {
    const std::string text(utf8);
    if (!dbus::Sendable(text, kMaxBytes)) {
        return Commit::Unavailable;
    }
    std::lock_guard lock(busMutex);
    const std::optional<std::string> address = daemonAddress();
    if (!address) {
        bus.drop();
        return Commit::Unavailable;
    }
    DBusConnection* conn = bus.get(*address);
    if (!conn) {
        return Commit::Unavailable;
    }
    Answer focus = fieldFocused(conn);
    if (focus == Answer::Silent && !dbus_connection_get_is_connected(conn)) {
        // A kept connection the daemon dropped: once more on a fresh one.
        conn = bus.get(*address);
        focus = conn ? fieldFocused(conn) : Answer::Silent;
    }
    if (focus != Answer::Yes) {
        return focus == Answer::No ? Commit::NoField : Commit::Unavailable;
    }
    const Answer borrowed = borrowExtensionName(conn);
    if (borrowed != Answer::Yes) {
        // Unanswered, the name may have been granted after all: dropping the connection gives
        // it back.
        if (borrowed == Answer::Silent) {
            bus.drop();
        }
        return Commit::Unavailable;
    }
    if (!emitCommit(conn, text)) {
        bus.drop();
        return Commit::Unavailable;
    }
    // The daemon handles one connection's messages in order: its answer to this call comes
    // after it has handed the text to the focused context.
    const Answer confirmed = fieldFocused(conn);
    bus.drop();
    return confirmed == Answer::Silent ? Commit::Uncertain : Commit::Done;
}

} // namespace platform::ime
