#pragma once

#include <QIcon>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <cstdint>

namespace platform::x11 {
class TrayDock;
}

namespace tray {

// The icon in an XEmbed system tray: a small window of the toolkit's, docked into whichever tray
// manages the screen, and docked again into the next one when the tray goes and another comes.
// A release of a mouse button on it is reported as QSystemTrayIcon reports its clicks.
class XEmbedIcon : public QWidget {
    Q_OBJECT
  public:
    // dock may be null (no display to dock on): the icon then waits unseen.
    XEmbedIcon(platform::x11::TrayDock* dock, const QIcon& icon, const QString& tip);
    ~XEmbedIcon() override;

    // A new picture and tip in the same place of the tray.
    void SetLook(const QIcon& icon, const QString& tip);

  signals:
    void activated(QSystemTrayIcon::ActivationReason reason);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    void FollowTray();
    void WaitForEmbedding();

    platform::x11::TrayDock* dock_;
    QIcon icon_;
    QTimer follow_;
    std::uint32_t dockedIn_ = 0;
    QTimer embedding_;
    int embeddingTicks_ = 0;
};

} // namespace tray
