#include "runtime/wayland/layer_form.h"

#include <QApplication>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QString>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/wayland/layer_shell.h"

namespace runtime::wayland {
namespace {

constexpr double kAngleByAxisUnit =
    12; // a wheel's notch is 10 axis units and 120 eighths of a degree

Qt::MouseButton ButtonOf(std::uint32_t code) {
    switch (code) {
    case BTN_LEFT:
        return Qt::LeftButton;
    case BTN_RIGHT:
        return Qt::RightButton;
    case BTN_MIDDLE:
        return Qt::MiddleButton;
    default:
        return Qt::NoButton;
    }
}

// The keys the chooser's field and list act on; the rest are their text.
int QtKeyOf(std::uint32_t sym, const QString& text) {
    switch (sym) {
    case XKB_KEY_Return:
        return Qt::Key_Return;
    case XKB_KEY_KP_Enter:
        return Qt::Key_Enter;
    case XKB_KEY_BackSpace:
        return Qt::Key_Backspace;
    case XKB_KEY_Delete:
        return Qt::Key_Delete;
    case XKB_KEY_Left:
        return Qt::Key_Left;
    case XKB_KEY_Right:
        return Qt::Key_Right;
    case XKB_KEY_Up:
        return Qt::Key_Up;
    case XKB_KEY_Down:
        return Qt::Key_Down;
    case XKB_KEY_Home:
        return Qt::Key_Home;
    case XKB_KEY_End:
        return Qt::Key_End;
    case XKB_KEY_Escape:
        return Qt::Key_Escape;
    case XKB_KEY_Tab:
        return Qt::Key_Tab;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
        return Qt::Key_Shift;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
        return Qt::Key_Control;
    default:
        break;
    }
    // By the symbol, not the text, which Ctrl turns into a control character.
    if (sym >= XKB_KEY_a && sym <= XKB_KEY_z)
        return Qt::Key_A + static_cast<int>(sym - XKB_KEY_a);
    if ((sym >= XKB_KEY_A && sym <= XKB_KEY_Z) || (sym >= XKB_KEY_0 && sym <= XKB_KEY_9))
        return static_cast<int>(sym);
    (void)text;
    return Qt::Key_unknown;
}

} // namespace

LayerForm::LayerForm(platform::wayland::Connection& c, qt::FormWindow& window)
    : c_(c), w_(window), popup_(window, *window.Combo1) {
    // The widgets are laid out and drawn as if shown, without a window of their own.
    w_.setAttribute(Qt::WA_DontShowOnScreen);
    w_.installEventFilter(this);
    // Qt's own drag would start on its own connection, where the palette has no surface: the
    // entry is dragged out through the palette's (see Mouse).
    w_.List1->setDragEnabled(false);
    // The chooser's list is a window of its own on X11: here it opens inside the palette (see
    // Mouse), and Qt's own never opens.
    w_.Combo1->installEventFilter(this);
}

LayerForm::~LayerForm() {
    Destroy();
}

void LayerForm::Show() {
    w_.Show();
    if (surface_)
        return;
    surface_ = wl_compositor_create_surface(c_.compositor());
    platform::wayland::Output* out = c_.EnteredOutput();
    // Drawn at the output's scale, which a compositor gives as a whole number; a fractional
    // one it reaches by shrinking the next whole one.
    scale_ = out ? std::max(1, out->scale) : 1;
    layer_ = zwlr_layer_shell_v1_get_layer_surface(c_.layerShell(), surface_,
                                                   out ? out->output : nullptr,
                                                   ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "mokorie");
    static const zwlr_layer_surface_v1_listener listener{Configure, Closed};
    zwlr_layer_surface_v1_add_listener(layer_, &listener, this);
    zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(w_.width()), 0);
    zwlr_layer_surface_v1_set_anchor(layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                 ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                 ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // Within the work area, and reserving none of it.
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, 0);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    wl_surface_commit(surface_);
    c_.Route(surface_, this, true);
    configured_ = false;
    keyboard_ = false;
}

// Typing into the chooser needs the keyboard: the palette asks for it for that moment, and the
// surface of the next showing is without it again.
void LayerForm::TakeKeyboard() {
    if (keyboard_ || !layer_)
        return;
    keyboard_ = true;
    bool onDemand = c_.offered().layerShell >= 4;
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layer_, onDemand ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND
                         : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    wl_surface_commit(surface_);
    c_.Flush();
}

void LayerForm::KeyboardKey(std::uint32_t sym, std::string utf8, bool pressed, bool shift,
                            bool control) {
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    QTimer::singleShot(0, this, [this, sym, text, pressed, shift, control] {
        QWidget* field = w_.Combo1->lineEdit();
        if (!field)
            return;
        // F4 opens the chooser's list in Qt: here the palette's own, never Qt's window.
        if (sym == XKB_KEY_F4) {
            if (pressed) {
                if (w_.Combo1->DropDown)
                    w_.Combo1->DropDown();
                popup_.IsOpen() ? popup_.Close() : popup_.Open();
                RenderSoon();
            }
            return;
        }
        Qt::KeyboardModifiers mods;
        if (shift)
            mods |= Qt::ShiftModifier;
        if (control)
            mods |= Qt::ControlModifier;
        bool plain = !control && !text.isEmpty() && text[0].isPrint();
        QKeyEvent e(pressed ? QEvent::KeyPress : QEvent::KeyRelease, QtKeyOf(sym, text), mods,
                    plain ? text : QString());
        // Keys the field does not take (Up, Down) go on to the chooser, as Qt passes them.
        QCoreApplication::sendEvent(field, &e);
        RenderSoon();
    });
}

void LayerForm::Hide() {
    // The surface a drag started from stays until the drag ends; the next tick hides it.
    if (c_.Dragging())
        return;
    w_.Hide();
    if (!w_.Visible())
        Destroy();
}

void LayerForm::Destroy() {
    grab_ = nullptr;
    buttons_ = Qt::NoButton;
    if (!surface_)
        return;
    popup_.Close();
    c_.Unroute(surface_);
    if (layer_)
        zwlr_layer_surface_v1_destroy(layer_);
    wl_surface_destroy(surface_);
    layer_ = nullptr;
    surface_ = nullptr;
    configured_ = false;
    c_.Flush();
}

void LayerForm::Move(int left, int top, int width, int height) {
    w_.Move(left, top, width, height);
}

void LayerForm::Configure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                          std::uint32_t width, std::uint32_t height) {
    auto* self = static_cast<LayerForm*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    self->configured_ = true;
    int wd = width ? static_cast<int>(width) : self->w_.width();
    int ht = height ? static_cast<int>(height) : self->w_.height();
    // Laid out and drawn on the loop, outside the compositor's events.
    QTimer::singleShot(0, self, [self, wd, ht] {
        self->Fit(wd, ht);
        self->Render();
    });
}

void LayerForm::Closed(void* data, zwlr_layer_surface_v1*) {
    auto* self = static_cast<LayerForm*>(data);
    QTimer::singleShot(0, self, [self] { self->Destroy(); });
}

// The compositor gives the height of the work area; the list takes what the chooser leaves.
void LayerForm::Fit(int width, int height) {
    if (w_.width() == width && w_.height() == height)
        return;
    QRect g = w_.geometry();
    w_.setGeometry(g.x() + g.width() - width, g.y(), width, height);
    int top = w_.Combo1->geometry().bottom() + 1;
    w_.List1->setGeometry(0, top, width, std::max(0, height - top));
}

void LayerForm::RenderSoon() {
    if (renderPending_)
        return;
    renderPending_ = true;
    QTimer::singleShot(0, this, [this] {
        renderPending_ = false;
        Render();
    });
}

void LayerForm::Render() {
    if (!surface_ || !configured_)
        return;
    int wd = w_.width() * scale_, ht = w_.height() * scale_;
    platform::wayland::ShmBuffer* free = nullptr;
    for (auto& b : buffers_) {
        if (b && !b->busy() && (b->width() != wd || b->height() != ht))
            b.reset();
        if (!b)
            b = platform::wayland::ShmBuffer::Make(c_.shm(), wd, ht);
        if (b && !b->busy()) {
            free = b.get();
            break;
        }
    }
    if (!free) {
        RenderSoon(); // both with the compositor: the next release frees one
        return;
    }
    QImage image(free->pixels(), wd, ht, free->stride(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale_);
    image.fill(Qt::white);
    w_.render(&image);
    wl_surface_set_buffer_scale(surface_, scale_);
    wl_surface_attach(surface_, free->buffer(), 0, 0);
    wl_surface_damage_buffer(surface_, 0, 0, wd, ht);
    wl_surface_commit(surface_);
    free->SetBusy();
    c_.Flush();
}

bool LayerForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &w_ && event->type() == QEvent::UpdateRequest)
        RenderSoon();
    if (watched == w_.Combo1 && event->type() == QEvent::MouseButtonPress)
        return true;
    return QObject::eventFilter(watched, event);
}

// The compositor's pointer events arrive while its events are read: each is handed to the
// widgets on the loop, in order, after the read.
void LayerForm::PointerEnter(double x, double y) {
    QPointF at(x, y);
    QTimer::singleShot(0, this, [this, at] {
        at_ = at;
        Mouse(QEvent::MouseMove, at, Qt::NoButton);
    });
}

void LayerForm::PointerLeave() {
    QTimer::singleShot(0, this, [this] {
        grab_ = nullptr;
        buttons_ = Qt::NoButton;
        pressedRow_ = -1;
    });
}

void LayerForm::PointerMotion(double x, double y) {
    QPointF at(x, y);
    QTimer::singleShot(0, this, [this, at] {
        at_ = at;
        Mouse(QEvent::MouseMove, at, Qt::NoButton);
    });
}

void LayerForm::PointerButton(std::uint32_t code, bool pressed) {
    Qt::MouseButton b = ButtonOf(code);
    if (b == Qt::NoButton)
        return;
    QTimer::singleShot(0, this, [this, b, pressed] {
        if (pressed)
            buttons_ |= b;
        else
            buttons_ &= ~b;
        Mouse(pressed ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, at_, b);
    });
}

void LayerForm::PointerAxis(double vertical) {
    QTimer::singleShot(0, this, [this, vertical] {
        QWidget* target = w_.childAt(at_.toPoint());
        if (!target)
            target = &w_;
        QPointF local = target->mapFrom(&w_, at_);
        QPoint angle(0, static_cast<int>(-vertical * kAngleByAxisUnit));
        QWheelEvent e(local, at_ + w_.pos(), QPoint(), angle, buttons_, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &e);
        RenderSoon();
    });
}

// Handed to the list as a drop on X11 is, after the compositor has been answered.
void LayerForm::Dropped(std::string utf8) {
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    QTimer::singleShot(0, this, [this, text] {
        if (w_.List1->OLEDragDrop)
            w_.List1->OLEDragDrop(DataObject{true, text.toStdU16String()});
    });
}

void LayerForm::Mouse(int type, QPointF at, Qt::MouseButton button) {
    if (!surface_)
        return;
    QWidget* target = grab_;
    if (!target)
        target = w_.childAt(at.toPoint());
    if (!target)
        target = &w_;
    if (type == QEvent::MouseButtonPress && target == w_.Combo1) {
        // The list is filled afresh as it opens, as on X11.
        if (w_.Combo1->DropDown)
            w_.Combo1->DropDown();
        if (popup_.IsOpen())
            popup_.Close();
        else
            popup_.Open();
        swallowRelease_ = true;
        RenderSoon();
        return;
    }
    // A press beside the open list closes it, and does nothing else.
    if (type == QEvent::MouseButtonPress && popup_.IsOpen() &&
        !popup_.View()->isAncestorOf(target) && target != popup_.View()) {
        popup_.Close();
        swallowRelease_ = true;
        RenderSoon();
        return;
    }
    if (type == QEvent::MouseButtonRelease && swallowRelease_) {
        swallowRelease_ = false;
        return;
    }
    if (type == QEvent::MouseButtonPress) {
        grab_ = target;
        if (target == w_.Combo1->lineEdit())
            TakeKeyboard();
        pressedRow_ = -1;
        if (button == Qt::LeftButton && target == w_.List1->viewport()) {
            pressAt_ = at;
            pressedRow_ = w_.List1->indexAt(target->mapFrom(&w_, at).toPoint()).row();
        }
    }
    // A press on an entry that moves far enough drags it out, as the list does on X11; the
    // compositor then holds the pointer, and the press has no release here.
    if (type == QEvent::MouseMove && pressedRow_ >= 0 && (buttons_ & Qt::LeftButton) &&
        (at - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
        std::u16string entry = w_.List1->List(pressedRow_);
        pressedRow_ = -1;
        if (c_.StartDrag(surface_, QString::fromStdU16String(entry).toStdString())) {
            grab_ = nullptr;
            buttons_ = Qt::NoButton;
            return;
        }
    }
    QPointer<QWidget> alive = target;
    QPointF local = target->mapFrom(&w_, at);
    QMouseEvent e(static_cast<QEvent::Type>(type), local, at, at + w_.pos(), button, buttons_,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
    if (type == QEvent::MouseButtonRelease && buttons_ == Qt::NoButton)
        grab_ = nullptr;
    if (alive && surface_)
        RenderSoon();
}

} // namespace runtime::wayland
