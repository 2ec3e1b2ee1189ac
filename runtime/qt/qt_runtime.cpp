/*
 * Ties the application object, the tray shell and the form's window into one runtime. The
 * constructor builds the window, registers the icons with the shell and routes tray callbacks into
 * the window's MouseMove. Run then holds the event loop until FormWindow::Unload ends it with an
 * exit code, which Run returns; MsgBox runs a loop of its own meanwhile.
 */
#include "runtime/qt/qt_runtime.h"

#include "resources/icons.h"
#include "runtime/qt/message_box.h"
#include "tray/qt/shell_notify.h"

#include <QPixmap>

namespace runtime::qt {
namespace {

QIcon iconOf(const QImage& image) {
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

QtRuntime::QtRuntime(std::string display, std::unique_ptr<tray::NotificationArea> shell,
                     std::unique_ptr<QApplication> app)
    : app_(std::move(app)), display_(std::move(display)), shell_(std::move(shell)) {
    // A widget needs a living QApplication, which app_ holds by the time this body runs.
    window_ = std::make_unique<FormWindow>();
    picture1_.Picture = shell_->RegisterIcon(iconOf(resources::RunningIcon()));
    picture2_.Picture = shell_->RegisterIcon(iconOf(resources::PausedIcon()));
    window_->SetIconHandle(shell_->RegisterIcon(window_->windowIcon()));
    AnswerTrayFor(*window_);
}

void QtRuntime::AnswerTrayFor(Form& form) {
    // The form is captured by reference, so it must outlive the shell's calls. An lParam of
    // 0x00010200 arrives as x 512 and y 1.
    shell_->RegisterWindow(form.hWnd(),
                           [&form](tray::UINT msg, std::uint32_t, std::uint32_t lParam) {
                               // The shell's callback arrives as pointer movement, the message
                               // number as x.
                               if (msg == tray::WM_MOUSEMOVE && form.MouseMove)
                                   form.MouseMove(0, 0, static_cast<float>(lParam & 0xFFFF),
                                                  static_cast<float>(lParam >> 16));
                           });
}

QtRuntime::~QtRuntime() = default;

int QtRuntime::MsgBox(const std::u16string& prompt, int buttons, const std::u16string& title) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Bits 4 to 6 choose the icon and the low four bits the buttons: 0x21 splits into 0x20 and
    // 0x01. An icon value not listed leaves the box without one.
    switch (buttons & 0x70) {
    case vbCritical:
        icon = QMessageBox::Critical;
        break;
    case vbQuestion:
        icon = QMessageBox::Question;
        break;
    case vbExclamation:
        icon = QMessageBox::Warning;
        break;
    }
    bool withCancel = (buttons & 0x0F) == vbOKCancel;
    MessageBox box(icon, QString::fromStdU16String(title), QString::fromStdU16String(prompt),
                   withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                   window_->geometry(), window_->isVisible());
    // Only OK is consent: a box with Cancel that was not answered with OK (Escape, closing, a
    // loop that would not run it) declines. Without Cancel there is nothing else to answer.
    int pressed = box.exec();
    // The || binds before the ?:, so a box without Cancel returns vbOK even when closed with
    // Escape.
    return !withCancel || pressed == QMessageBox::Ok ? vbOK : vbCancel;
}

std::string QtRuntime::AppPath() {
    return QCoreApplication::applicationDirPath().toStdString();
}

platform::InstanceCheck QtRuntime::PrevInstance() {
    return platform::PrevInstance(display_, &toolkit_);
}

tray::Shell& QtRuntime::Shell() {
    return *shell_;
}

int QtRuntime::Run() {
    return QCoreApplication::exec();
}

} // namespace runtime::qt
