#include "tray/xembed_icon.h"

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
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint),
      dock_(dock), icon_(icon) {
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
        embeddingTicks_ = 0;
        embedding_.start(kEmbeddingPollMs);
    }
}

// Shown once the tray holds the window: a tray that finds it mapped already takes its own hiding
// of it for the icon's (trayer then gives it a width of one pixel). The tray maps it, as the
// window's XEmbed flags ask; the toolkit is told it is shown.
void XEmbedIcon::WaitForEmbedding() {
    if (dock_->Embedded(static_cast<std::uint32_t>(winId()))) {
        embedding_.stop();
        show();
    } else if (++embeddingTicks_ * kEmbeddingPollMs >= kEmbeddingBoundMs) {
        // A tray that did not take it: asked again at the next look.
        embedding_.stop();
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
