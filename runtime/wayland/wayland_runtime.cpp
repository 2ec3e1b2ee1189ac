#include "runtime/wayland/wayland_runtime.h"

namespace runtime::wayland {

WaylandRuntime::WaylandRuntime(std::shared_ptr<platform::wayland::Connection> c,
                               std::unique_ptr<qt::QtRuntime> inner, std::string instanceKey)
    : c_(std::move(c)), inner_(std::move(inner)), instanceKey_(std::move(instanceKey)) {
    auto& window = dynamic_cast<qt::FormWindow&>(inner_->Me());
    form_ = std::make_unique<LayerForm>(*c_, window);
    // The program names the layer form as its icons' owner: their clicks come back to it.
    inner_->AnswerTrayFor(*form_);
    // Pointer moves over the hidden Qt form reach the form the program knows.
    window.MouseMove = [this](int b, int s, float x, float y) {
        if (form_->MouseMove)
            form_->MouseMove(b, s, x, y);
    };
    c_->changed = [this] {
        timer1_.Nudge();
        timer2_.Nudge();
    };
}

WaylandRuntime::~WaylandRuntime() {
    c_->changed = nullptr;
}

} // namespace runtime::wayland
