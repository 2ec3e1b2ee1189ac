// The IBus route against a daemon of the test's own, on a private libdbus server: it answers
// Hello, the focused context and RequestName as ibus-daemon does, and tells the new owner
// NameAcquired only when the test lets it, as the daemon does once it has set the owner up as
// its emoji extension. A commit sent before then is one the daemon drops.
#include "platform/ime/commit.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct Seen {
    std::atomic<bool> acquiredSent{false};
    std::atomic<int> commitsBeforeAcquired{0}, commitsAfterAcquired{0};
};

class FakeDaemon {
  public:
    // acquiredAfter: how long after its reply to RequestName the daemon sends NameAcquired;
    // never when negative.
    explicit FakeDaemon(std::chrono::milliseconds acquiredAfter) : acquiredAfter_(acquiredAfter) {
        dir_ = "/tmp/mokorie-ibus-test-XXXXXX";
        EXPECT_NE(mkdtemp(dir_.data()), nullptr);
        address_ = "unix:path=" + dir_ + "/bus";
        DBusError e;
        dbus_error_init(&e);
        server_ = dbus_server_listen(address_.c_str(), &e);
        EXPECT_NE(server_, nullptr) << (e.message ? e.message : "");
        dbus_error_free(&e);
        dbus_server_set_new_connection_function(server_, &FakeDaemon::Accepted, this, nullptr);
        // No main loop here: the listening socket's watch is polled by the serving thread.
        dbus_server_set_watch_functions(
            server_,
            [](DBusWatch* w, void* self) -> dbus_bool_t {
                static_cast<FakeDaemon*>(self)->watch_ = w;
                return TRUE;
            },
            [](DBusWatch*, void* self) { static_cast<FakeDaemon*>(self)->watch_ = nullptr; },
            nullptr, this, nullptr);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FakeDaemon() {
        stop_ = true;
        thread_.join();
        if (conn_) {
            dbus_connection_close(conn_);
            dbus_connection_unref(conn_);
        }
        dbus_server_disconnect(server_);
        dbus_server_unref(server_);
        std::string path = dir_ + "/bus";
        unlink(path.c_str());
        rmdir(dir_.c_str());
    }
    const std::string& address() const { return address_; }
    Seen seen;

  private:
    static void Accepted(DBusServer*, DBusConnection* c, void* self) {
        auto* d = static_cast<FakeDaemon*>(self);
        if (d->conn_)
            return; // one client at a time: each commit comes on a connection of its own
        d->conn_ = dbus_connection_ref(c);
    }

    void Reply(DBusMessage* call, int type, const void* value) {
        DBusMessage* r = dbus_message_new_method_return(call);
        dbus_message_set_sender(r, "org.freedesktop.DBus");
        if (type == DBUS_TYPE_VARIANT) {
            DBusMessageIter it, v;
            dbus_message_iter_init_append(r, &it);
            dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "o", &v);
            dbus_message_iter_append_basic(&v, DBUS_TYPE_OBJECT_PATH, value);
            dbus_message_iter_close_container(&it, &v);
        } else {
            dbus_message_append_args(r, type, value, DBUS_TYPE_INVALID);
        }
        dbus_connection_send(conn_, r, nullptr);
        dbus_message_unref(r);
    }

    void Handle(DBusMessage* m) {
        if (dbus_message_is_method_call(m, "org.freedesktop.DBus", "Hello")) {
            const char* name = ":1.7";
            Reply(m, DBUS_TYPE_STRING, &name);
        } else if (dbus_message_is_method_call(m, "org.freedesktop.DBus.Properties", "Get")) {
            const char* path = "/org/freedesktop/IBus/InputContext_2";
            Reply(m, DBUS_TYPE_VARIANT, &path);
        } else if (dbus_message_is_method_call(m, "org.freedesktop.DBus", "RequestName")) {
            const dbus_uint32_t primary = DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
            Reply(m, DBUS_TYPE_UINT32, &primary);
            if (acquiredAfter_.count() >= 0)
                acquireAt_ = std::chrono::steady_clock::now() + acquiredAfter_;
        } else if (dbus_message_is_signal(m, "org.freedesktop.IBus.Panel", "CommitText")) {
            (seen.acquiredSent ? seen.commitsAfterAcquired : seen.commitsBeforeAcquired)++;
        }
    }

    void Serve() {
        // The server's own socket and the one connection, read here by hand.
        while (!stop_) {
            if (!conn_) {
                if (watch_) {
                    pollfd p{dbus_watch_get_unix_fd(watch_), POLLIN, 0};
                    if (poll(&p, 1, 2) > 0)
                        dbus_watch_handle(watch_, DBUS_WATCH_READABLE);
                } else {
                    std::this_thread::sleep_for(1ms);
                }
                continue;
            }
            dbus_connection_read_write(conn_, 2);
            while (DBusMessage* m = dbus_connection_pop_message(conn_)) {
                Handle(m);
                dbus_message_unref(m);
            }
            if (acquireAt_ && std::chrono::steady_clock::now() >= *acquireAt_) {
                acquireAt_.reset();
                DBusMessage* s = dbus_message_new_signal("/org/freedesktop/DBus",
                                                         "org.freedesktop.DBus", "NameAcquired");
                const char* name = "org.freedesktop.IBus.Panel.Extension.Emoji";
                dbus_message_append_args(s, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
                dbus_message_set_destination(s, ":1.7");
                dbus_message_set_sender(s, "org.freedesktop.DBus");
                seen.acquiredSent = true;
                dbus_connection_send(conn_, s, nullptr);
                dbus_message_unref(s);
            }
            dbus_connection_flush(conn_);
            if (!dbus_connection_get_is_connected(conn_)) {
                dbus_connection_unref(conn_);
                conn_ = nullptr;
            }
        }
    }

    std::chrono::milliseconds acquiredAfter_;
    std::optional<std::chrono::steady_clock::time_point> acquireAt_;
    std::string dir_, address_;
    DBusServer* server_ = nullptr;
    DBusWatch* watch_ = nullptr;
    DBusConnection* conn_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace

namespace {

class IBusRoute : public ::testing::Test {
  protected:
    void Use(const FakeDaemon& d) { setenv("IBUS_ADDRESS", d.address().c_str(), 1); }
    void TearDown() override { unsetenv("IBUS_ADDRESS"); }
};

// However late the daemon takes the new owner for its extension, the commit waits for it.
TEST_F(IBusRoute, CommitsOnlyOnceTheDaemonHearsTheExtension) {
    for (auto late : {0ms, 30ms, 150ms}) {
        FakeDaemon daemon(late);
        Use(daemon);
        EXPECT_EQ(platform::ime::CommitThroughIBus("(・ω・)"), platform::ime::Commit::Done)
            << late.count() << " ms";
        EXPECT_EQ(daemon.seen.commitsBeforeAcquired, 0) << late.count() << " ms";
        EXPECT_EQ(daemon.seen.commitsAfterAcquired, 1) << late.count() << " ms";
    }
}

// A daemon that never takes it gets no commit, and the paste says it did not go through.
TEST_F(IBusRoute, NoCommitWhenTheDaemonNeverHearsTheExtension) {
    FakeDaemon daemon(-1ms);
    Use(daemon);
    EXPECT_EQ(platform::ime::CommitThroughIBus("(・ω・)"), platform::ime::Commit::Unavailable);
    EXPECT_EQ(daemon.seen.commitsBeforeAcquired + daemon.seen.commitsAfterAcquired, 0);
}

} // namespace
