// An fcitx5 addon: commits text into the focused input context for a caller on the session bus,
// as if the input method had produced it, so that pending preedit stays as the engine holds it.
#include <cstdint>
#include <memory>
#include <string>

#include <dbus_public.h>
#include <fcitx-utils/dbus/bus.h>
#include <fcitx-utils/dbus/objectvtable.h>
#include <fcitx-utils/log.h>
#include <fcitx-utils/utf8.h>
#include <fcitx/addonfactory.h>
#include <fcitx/addoninstance.h>
#include <fcitx/addonmanager.h>
#include <fcitx/inputcontext.h>
#include <fcitx/instance.h>

namespace {

constexpr char kPath[] = "/org/mokorie/Commit";
constexpr char kInterface[] = "org.mokorie.Commit1";

// Commit's answers; the client maps them to its own.
constexpr uint32_t kCommitted = 0;
constexpr uint32_t kNoFocus = 1;
constexpr uint32_t kRefused = 2;
// Far above any entry; a bound so that a caller cannot make fcitx5 push megabytes into a field.
constexpr size_t kMaxBytes = 1 << 20;

class CommitObject : public fcitx::dbus::ObjectVTable<CommitObject> {
  public:
    explicit CommitObject(fcitx::Instance* instance) : instance_(instance) {}

    uint32_t commit(const std::string& text) {
        if (text.empty() || text.size() > kMaxBytes || !fcitx::utf8::validate(text)) {
            return kRefused;
        }
        fcitx::InputContext* ic = instance_->lastFocusedInputContext();
        if (!ic || !ic->hasFocus()) {
            return kNoFocus;
        }
        ic->commitString(text);
        return kCommitted;
    }

  private:
    FCITX_OBJECT_VTABLE_METHOD(commit, "Commit", "s", "u");

    fcitx::Instance* instance_;
};

class MokorieCommit : public fcitx::AddonInstance {
  public:
    explicit MokorieCommit(fcitx::Instance* instance) : object_(instance) {
        fcitx::AddonInstance* dbus = instance->addonManager().addon("dbus", true);
        fcitx::dbus::Bus* bus = dbus ? dbus->call<fcitx::IDBusModule::bus>() : nullptr;
        if (!bus || !bus->addObjectVTable(kPath, kInterface, object_)) {
            FCITX_ERROR() << "mokorie-commit: could not register " << kPath << " on the bus";
        }
    }

  private:
    CommitObject object_;
};

class MokorieCommitFactory : public fcitx::AddonFactory {
    fcitx::AddonInstance* create(fcitx::AddonManager* manager) override {
        return new MokorieCommit(manager->instance());
    }
};

} // namespace

FCITX_ADDON_FACTORY(MokorieCommitFactory)
