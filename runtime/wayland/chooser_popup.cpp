#include "runtime/wayland/chooser_popup.h"

#include <QComboBox>

#include <algorithm>

namespace runtime::wayland {
namespace {

constexpr int kMostRows = 10; // as Qt's own list shows before it scrolls

} // namespace

ChooserPopup::ChooserPopup(QWidget& palette, QComboBox& combo)
    : palette_(palette), combo_(combo), view_(new QListView(&palette)) {
    view_->setModel(combo_.model());
    view_->setFrameShape(QFrame::Box);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setMouseTracking(true);
    view_->hide();
    // As a click in Qt's own list: the item becomes current, then the chooser's activated.
    connect(view_, &QListView::clicked, this, [this](const QModelIndex& i) {
        Close();
        combo_.setCurrentIndex(i.row());
        emit combo_.activated(i.row());
    });
    // The row under the pointer is the one a click takes.
    connect(view_, &QListView::entered, this,
            [this](const QModelIndex& i) { view_->setCurrentIndex(i); });
}

void ChooserPopup::Open() {
    int rows = std::min(kMostRows, std::max(1, combo_.count()));
    int height = rows * std::max(1, view_->sizeHintForRow(0)) + 2 * view_->frameWidth();
    QRect chooser = combo_.geometry();
    height = std::min(height, std::max(0, palette_.height() - chooser.bottom() - 1));
    view_->setGeometry(chooser.x(), chooser.bottom() + 1, chooser.width(), height);
    view_->setCurrentIndex(combo_.model()->index(std::max(0, combo_.currentIndex()), 0));
    view_->show();
    view_->raise();
}

} // namespace runtime::wayland
