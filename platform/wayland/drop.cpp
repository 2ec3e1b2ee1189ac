/*
 * Takes text dropped on our surfaces and serves text dragged out of them. An incoming drag runs
 * through the listeners in order: DataOffer records the offer, Type collects its types, Enter
 * accepts or refuses it, and Leave or Drop ends it. Drop reads the text through a pipe on the loop
 * and passes it to the connection. An outgoing drag starts in StartDrag, is written by Send and is
 * closed by End. An offer stays in the map until Forget or the destructor destroys it.
 */
#include "platform/wayland/drop.h"

#include "platform/wayland/client.h"
#include "platform/wayland/loop.h"

#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

namespace platform::wayland {
namespace {

// In the order preferred; text/plain without a charset is taken as UTF-8, as GTK and Qt send it.
constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING",
                                      "TEXT", "STRING"};

DropTarget* self(void* data) {
    return static_cast<DropTarget*>(data);
}

} // namespace

struct DropTarget::Listeners {
    static void Type(void* data, wl_data_offer* offer, const char* type) {
        // Types come one event at a time after DataOffer; those of an offer already forgotten are
        // ignored.
        auto it = self(data)->offers_.find(offer);
        if (it != self(data)->offers_.end())
            it->second.types.emplace_back(type);
    }
    static void SourceActions(void*, wl_data_offer*, uint32_t) {}
    static void Action(void*, wl_data_offer*, uint32_t) {}
    static constexpr wl_data_offer_listener offer{Type, SourceActions, Action};

    static void DataOffer(void* data, wl_data_device*, wl_data_offer* offer) {
        // The entry must exist before the types arrive, since Type adds only to offers it finds in
        // the map.
        self(data)->offers_[offer] = {};
        wl_data_offer_add_listener(offer, &Listeners::offer, data);
    }
    static void Enter(void* data, wl_data_device*, uint32_t serial, wl_surface* surface, wl_fixed_t,
                      wl_fixed_t, wl_data_offer* offer) {
        DropTarget* t = self(data);
        t->serial_ = serial;
        t->current_ = offer;
        t->over_ = surface;
        t->c_.DragEnter(surface);
        if (!offer)
            return;
        // An empty type stands for a refusal: either the surface takes no drops or the offer has
        // no text type we know. It turns into a null type and no action below.
        std::string type = t->c_.TakesDrops(surface) ? t->TextType(offer) : std::string();
        wl_data_offer_accept(offer, serial, type.empty() ? nullptr : type.c_str());
        // A copy only; the preferred action must be one of those offered.
        std::uint32_t action = type.empty() ? WL_DATA_DEVICE_MANAGER_DND_ACTION_NONE
                                            : WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY;
        // Actions exist from version 3 of the offer; asking an older one would be a protocol
        // error.
        if (wl_data_offer_get_version(offer) >= 3)
            wl_data_offer_set_actions(offer, action, action);
    }
    static void Leave(void* data, wl_data_device*) {
        DropTarget* t = self(data);
        t->c_.DragLeave(t->over_);
        // After a drop the current offer is already null, so a leave that follows does not destroy
        // the offer while its text is still being read.
        if (t->current_)
            t->Forget(t->current_);
        t->current_ = nullptr;
        t->over_ = nullptr;
    }
    static void Motion(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}
    static void Drop(void* data, wl_data_device*) {
        DropTarget* t = self(data);
        wl_data_offer* offer = t->current_;
        wl_surface* surface = t->over_;
        // From here the offer belongs to this drop alone, and the paths below must each end in
        // Forget.
        t->current_ = nullptr;
        t->over_ = nullptr;
        if (!offer)
            return;
        std::string type = t->TextType(offer);
        int fds[2];
        if (type.empty() || pipe2(fds, O_CLOEXEC) != 0) {
            t->Forget(offer);
            return;
        }
        wl_data_offer_receive(offer, type.c_str(), fds[1]);
        // Our copy of the write end has to go, or the read end would never reach its end of file.
        // The request holds its own duplicate, and the flush sends it so that the source starts
        // writing.
        close(fds[1]);
        t->c_.Flush();
        // Read on the loop as the source writes; the offer is finished once all has come. The
        // pointer stays on the surface: the compositor gives it back there as the drag ends.
        Connection* c = &t->c_;
        c->loop().ReadToEnd(fds[0], [t, c, offer, surface](std::string text, bool whole) {
            // Finish must precede Forget, which destroys the offer. A broken read skips it, so the
            // source is not told that the drop succeeded, and the partial text is discarded.
            if (whole && wl_data_offer_get_version(offer) >= 3)
                wl_data_offer_finish(offer);
            t->Forget(offer);
            if (whole)
                c->Dropped(surface, std::move(text));
        });
    }
    static void Selection(void* data, wl_data_device*, wl_data_offer* offer) {
        // The clipboard's offers are never read here.
        if (offer)
            self(data)->Forget(offer);
    }
    // Our own drag's source.
    static void Target(void*, wl_data_source*, const char*) {}
    static void Send(void* data, wl_data_source*, const char*, int fd) {
        const std::string& text = self(data)->dragged_;
        // Entries are short: the pipe takes them whole, and a reader that has gone loses them.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        for (std::size_t done = 0; done < text.size();) {
            ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        close(fd);
    }
    // Serves both the cancelled and the finished event, so a drag ends here whether or not it was
    // taken. Clearing the pointer is what lets StartDrag begin another.
    static void End(void* data, wl_data_source* source) {
        DropTarget* t = self(data);
        wl_data_source_destroy(source);
        if (t->source_ == source)
            t->source_ = nullptr;
        t->c_.DragEnded();
    }
    static void Performed(void*, wl_data_source*) {}
    static void SourceAction(void*, wl_data_source*, uint32_t) {}
    // The order is the protocol's: target, send, cancelled, drop performed, finished, action.
    static constexpr wl_data_source_listener source{Target,    Send, End,
                                                    Performed, End,  SourceAction};

    static constexpr wl_data_device_listener device{DataOffer, Enter, Leave,
                                                    Motion,    Drop,  Selection};
};

DropTarget::DropTarget(Connection& c, wl_data_device* device) : c_(c), device_(device) {
    wl_data_device_add_listener(device_, &Listeners::device, this);
}

DropTarget::~DropTarget() {
    if (source_)
        wl_data_source_destroy(source_);
    for (auto& [offer, o] : offers_)
        wl_data_offer_destroy(offer);
    wl_data_device_release(device_);
}

// One drag at a time: while a source is alive a second call returns false and leaves the text
// being dragged untouched. The types and the action are set before the drag starts, because the
// protocol allows actions to be set only until then.
bool DropTarget::StartDrag(wl_surface* origin, std::string utf8, std::uint32_t serial) {
    if (source_ || !c_.dataDeviceManager())
        return false;
    dragged_ = std::move(utf8);
    source_ = wl_data_device_manager_create_data_source(c_.dataDeviceManager());
    wl_data_source_add_listener(source_, &Listeners::source, this);
    for (const char* type : kTextTypes)
        wl_data_source_offer(source_, type);
    // A copy only: the entry stays in the list wherever it is dropped.
    if (wl_data_source_get_version(source_) >= 3)
        wl_data_source_set_actions(source_, WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY);
    wl_data_device_start_drag(device_, source_, origin, nullptr, serial);
    c_.Flush();
    return true;
}

std::string DropTarget::TextType(wl_data_offer* offer) const {
    auto it = offers_.find(offer);
    if (it == offers_.end())
        return {};
    // Our order decides, not the source's: an offer listing STRING and then text/plain gives
    // text/plain.
    for (const char* want : kTextTypes)
        for (const std::string& t : it->second.types)
            if (t == want)
                return t;
    return {};
}

// An offer that is not in the map is left alone, so forgetting one twice destroys it once.
void DropTarget::Forget(wl_data_offer* offer) {
    if (offers_.erase(offer))
        wl_data_offer_destroy(offer);
}

} // namespace platform::wayland
