#include "app/form1.h"

#include "app/geometry.h"
#include "app/message_box.h"
#include "app/texts.h"
#include "dictionary/store.h"
#include "resources/icons.h"
#include "tray/notifyicondata.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QWindow>

#include <cmath>

namespace app {
namespace {

constexpr int kTimer1Interval = 100;
constexpr int kTimer2Interval = 1; // as often as the platform allows

QIcon iconOf(const QImage& image) {
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

Form1::Form1(Runtime runtime)
    // No window manager handles the palette, so none gives it the focus when it appears or is
    // clicked (and none moves or frames it): the window the user types in keeps the focus.
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
      List1(new ListBox(this)), Combo1(new QComboBox(this)),
      Timer1(kTimer1Interval, [this] { OnTick(&Form1::Timer1_Timer); }),
      Timer2(kTimer2Interval, [this] { OnTick(&Form1::Timer2_Timer); }), rt_(std::move(runtime)) {
    setWindowTitle(texts::kTitle);
    setWindowIcon(iconOf(resources::RunningIcon()));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    // Appearing at the edge must not take the keyboard from the window the user types in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setAcceptDrops(true);

    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    QPalette white = Combo1->palette();
    white.setColor(QPalette::Base, Qt::white);
    Combo1->setPalette(white);
    Combo1->setEditText(QStringLiteral("Combo1"));
    Combo1->installEventFilter(this);
    Combo1->lineEdit()->installEventFilter(this);
    setTabOrder(List1, Combo1);

    connect(List1, &ListBox::MouseUp, this, &Form1::List1_MouseUp);
    connect(List1, &ListBox::OLEDragDrop, this, &Form1::List1_OLEDragDrop);
    connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });

    Picture1.Picture = iconOf(resources::RunningIcon());
    Picture1.hIcon = rt_.shell.RegisterIcon(Picture1.Picture);
    Picture2.Picture = iconOf(resources::PausedIcon());
    Picture2.hIcon = rt_.shell.RegisterIcon(Picture2.Picture);
    windowIcon_ = rt_.shell.RegisterIcon(windowIcon());

    hWnd_ = static_cast<platform::HWND>(winId());
    rt_.shell.RegisterWindow(hWnd_,
                             [this](platform::UINT msg, std::uint32_t, std::uint32_t lParam) {
                                 // The shell's callback arrives as pointer movement, the message
                                 // number as x.
                                 if (msg == tray::WM_MOUSEMOVE)
                                     Form_MouseMove(0, 0, static_cast<float>(lParam & 0xFFFF),
                                                    static_cast<float>(lParam >> 16));
                             });

    // Both timers are on from the start; their ticks come from the message loop, after Load.
    Timer1.SetEnabled(true);
    Timer2.SetEnabled(true);
}

Form1::~Form1() = default;

void Form1::ApplyTwips() {
    // Across, the screen's own factor puts the right edge on the screen's; down, the rounded
    // factor that the height was computed with puts the bottom edge on the work area's.
    double fx = rt_.desktop.TwipsPerPixelX();
    double fy = RoundHalfEven32(rt_.desktop.TwipsPerPixelY()).value_or(1);
    if (fx <= 0)
        fx = 1;
    int left = static_cast<int>(std::lround(Left / fx));
    int top = static_cast<int>(std::lround(Top / fy));
    int right = static_cast<int>(std::lround((Left + Width) / fx));
    int bottom = static_cast<int>(std::lround((Top + Height) / fy));
    setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

void Form1::HideForm() {
    // Unmapping the window a drag started from would end the drag on X11; the next tick
    // after the drop hides it.
    if (isVisible() && !List1->Dragging())
        hide();
}

void Form1::OnTick(void (Form1::*handler)()) {
    // A tick never runs inside another handler: not while one of our message boxes waits.
    if (modal_ == 0)
        (this->*handler)();
}

int Form1::MsgBox(const QString& prompt, int buttons, const QString& title) {
    ++modal_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{modal_};
    if (rt_.msgBox)
        return rt_.msgBox(prompt, buttons, title);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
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
    MessageBox box(icon, title, prompt, geometry(), isVisible());
    return box.exec();
}

void Form1::Unload(int exitCode) {
    Timer1.SetEnabled(false);
    Timer2.SetEnabled(false);
    HideForm();
    unloaded_ = true;
    exitCode_ = exitCode;
    QCoreApplication::exit(exitCode);
}

void Form1::AddTrayIcon(const QString& tip, const PictureBox& holder) {
    tray::NOTIFYICONDATA nid = tray::AddRecord(hWnd_, holder.hIcon, tip.toStdU16String());
    rt_.shell.Shell_NotifyIconA(tray::NIM_ADD, &nid);
}

void Form1::RemoveTrayIcon() {
    tray::NOTIFYICONDATA nid = tray::DeleteRecord(hWnd_, windowIcon_);
    rt_.shell.Shell_NotifyIconA(tray::NIM_DELETE, &nid);
}

std::int32_t Form1::SetTopMost(Form1& form, std::int16_t topMost) {
    return rt_.desktop.SetWindowPos(
        form.hWnd(), topMost ? platform::HWND_TOPMOST : platform::HWND_NOTOPMOST, 0, 0, 0, 0,
        platform::SWP_NOSIZE | platform::SWP_NOMOVE | platform::SWP_SHOWWINDOW);
}

bool Form1::InEdgeStrip(const platform::POINT& p) {
    return app::InEdgeStrip(p.x, rt_.desktop.TwipsPerPixelX(), rt_.desktop.ScreenWidthTwips());
}

void Form1::LoadDictionary(const QString& name) {
    List1->clear();
    auto entries = dictionary::ReadDictionary(folder_, NameBytes(name));
    if (!entries) {
        MsgBox(QString::fromStdString(entries.error().message), vbOKOnly | vbExclamation,
               texts::kTitle);
        return;
    }
    AddEntries(entries.value());
}

void Form1::AddEntries(const std::vector<std::u16string>& entries) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(entries.size()));
    for (const std::u16string& e : entries)
        items.append(QString::fromStdU16String(e));
    List1->AddItems(items);
}

dictionary::Status Form1::AppendToDictionary(const QString& text) {
    return dictionary::AppendEntry(folder_, NameBytes(Combo1->currentText()),
                                   text.toStdU16String());
}

// A name the chooser lists stands for that file's bytes; a typed name makes a UTF-8 one.
std::string Form1::NameBytes(const QString& name) const {
    int i = Combo1->currentIndex();
    if (i < 0 || Combo1->itemText(i) != name)
        i = Combo1->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return i >= 0 ? Combo1->itemData(i).toByteArray().toStdString() : name.toStdString();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // Typing into the chooser needs the keyboard: the palette takes the focus for that moment,
    // and the hand-backs of the timers and the list return it to the paste target.
    if ((watched == Combo1 || watched == Combo1->lineEdit()) &&
        event->type() == QEvent::MouseButtonPress) {
        if (QWindow* w = windowHandle(); w && !w->isActive())
            w->requestActivate();
    }
    // Enter in the chooser's field neither adds the text to the list nor chooses an item.
    if (watched == Combo1->lineEdit() && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Until the window manager's first report after the first showing, Qt may place the window at
// the origin and so miss the list under a drop; the list covers the palette, so the palette
// takes such drops for it.
void Form1::dragEnterEvent(QDragEnterEvent* e) {
    ListBox::AcceptText(e);
}
void Form1::dragMoveEvent(QDragMoveEvent* e) {
    ListBox::AcceptText(e);
}
void Form1::dropEvent(QDropEvent* e) {
    List1->TakeDrop(e);
}

void Form1::mouseMoveEvent(QMouseEvent* e) {
    Form_MouseMove(0, 0, static_cast<float>(e->position().x()),
                   static_cast<float>(e->position().y()));
}

} // namespace app
