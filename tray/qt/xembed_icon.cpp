#include "tray/qt/xembed_icon.h"

#include "platform/x11/tray_dock.h"

#include <QMouseEvent>
#include <QPainter>

namespace tray {
namespace {

// What trays of the XEmbed kind give an icon, unless they size it themselves.
constexpr int kIconSize = 22;
// How often the icon looks whether its tray has gone or another has come: one round trip.
constexpr int kFollowMs = 500;
// How often, and how long, it looks whether the tray has taken the window in.
constexpr int kEmbeddingPollMs = 20;
constexpr int kEmbeddingBoundMs = 2000;

} // namespace

XEmbedIcon::XEmbedIcon(platform::x11::TrayDock* dock, const QIcon& icon, const QString& tip)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                           Qt::WindowDoesNotAcceptFocus),
      dock_(dock), icon_(icon) {
    // A click on the icon leaves the keyboard where the user was typing: that is the paste's
    // target.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setToolTip(tip);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(kIconSize, kIconSize);
    setMinimumSize(kIconSize, kIconSize);
    // The window exists from here on, so the tray can be given its id; the toolkit maps it.
    winId();
    connect(&follow_, &QTimer::timeout, this, &XEmbedIcon::FollowTray);
    connect(&embedding_, &QTimer::timeout, this, &XEmbedIcon::WaitForEmbedding);
    if (dock_) {
        follow_.start(kFollowMs);
        QTimer::singleShot(0, this, &XEmbedIcon::FollowTray);
    }
}

void XEmbedIcon::SetLook(const QIcon& icon, const QString& tip) {
    icon_ = icon;
    setToolTip(tip);
    update();
}

XEmbedIcon::~XEmbedIcon() {
    hide();
}

void XEmbedIcon::FollowTray() {
    std::uint32_t manager = dock_->Manager();
    if (manager == dockedIn_)
        return;
    // The tray it was in has gone (the server put the window back on the root): out of sight
    // until a tray takes it.
    if (dockedIn_) {
        hide();
        dockedIn_ = 0;
        embedding_.stop();
    }
    if (manager && dock_->RequestDock(manager, static_cast<std::uint32_t>(winId()))) {
        dockedIn_ = manager;
        show();
        embeddingTicks_ = 0;
        embedding_.start(kEmbeddingPollMs);
    }
}

// A tray that took the window in while it was mapped already may take its own unmapping of it
// for the icon's and leave it unsized (trayer gives it one pixel): once inside, the window says
// again that it is mapped, which such a tray reads as a map request and sizes it by its hints.
void XEmbedIcon::WaitForEmbedding() {
    auto window = static_cast<std::uint32_t>(winId());
    if (dock_->Embedded(window)) {
        embedding_.stop();
        dock_->SayMapped(window);
    } else if (++embeddingTicks_ * kEmbeddingPollMs >= kEmbeddingBoundMs) {
        // A tray that did not take it: asked again at the next look.
        embedding_.stop();
        hide();
        dockedIn_ = 0;
    }
}

void XEmbedIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    icon_.paint(&painter, rect());
}

void XEmbedIcon::mouseReleaseEvent(QMouseEvent* e) {
    switch (e->button()) {
    case Qt::LeftButton:
        emit activated(QSystemTrayIcon::Trigger);
        break;
    case Qt::RightButton:
        emit activated(QSystemTrayIcon::Context);
        break;
    case Qt::MiddleButton:
        emit activated(QSystemTrayIcon::MiddleClick);
        break;
    default:
        break;
    }
}

void XEmbedIcon::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        emit activated(QSystemTrayIcon::DoubleClick);
}

} // namespace tray
