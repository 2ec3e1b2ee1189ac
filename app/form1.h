#pragma once

#include "app/form_timer.h"
#include "app/list_box.h"
#include "dictionary/result.h"
#include "platform/desktop.h"
#include "platform/prev_instance.h"
#include "tray/shell_notify.h"

#include <QComboBox>
#include <QIcon>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app {

inline constexpr int vbOKOnly = 0, vbCritical = 16, vbQuestion = 32, vbExclamation = 48;
inline constexpr int vbLeftButton = 1, vbRightButton = 2;

// A modal message box: prompt, buttons and icon, title; the result is the button pressed.
using MsgBoxFn = std::function<int(const QString& prompt, int buttons, const QString& title)>;

struct PictureBox {
    QIcon Picture;
    tray::HICON hIcon = 0;
};

// What the palette needs from the world around it.
struct Runtime {
    platform::Desktop& desktop;
    tray::NotificationArea& shell;
    std::string programDir;
    std::function<platform::InstanceCheck()> prevInstance;
    MsgBoxFn msgBox; // null: a QMessageBox
};

// The palette: the program's one window.
class Form1 : public QWidget {
    Q_OBJECT
  public:
    explicit Form1(Runtime runtime);
    ~Form1() override;

    // Events.
    void Form_Load();
    void Timer1_Timer();
    void Timer2_Timer();
    void List1_MouseUp(int Button, int Shift, float X, float Y);
    void List1_OLEDragDrop(const DroppedData& Data);
    void Combo1_Click();
    void Form_MouseMove(int Button, int Shift, float X, float Y);

    // Controls.
    ListBox* List1;
    QComboBox* Combo1;
    std::vector<std::string> File1; // the dictionary folder's files, as listed
    PictureBox Picture1, Picture2;
    FormTimer Timer1, Timer2;

    // Form variables.
    platform::HWND lngWindowHandleForeground = 0;
    QString DicName;

    // The form's outer size and place, in twips.
    float Left = 0, Top = 0, Width = 0, Height = 0;

    platform::HWND hWnd() const { return hWnd_; }
    bool Unloaded() const { return unloaded_; }
    int ExitCode() const { return exitCode_; }
    const std::string& DictionaryFolder() const { return folder_; }

  private:
    enum class LoadEnd { Loaded, EarlierCopy, Failed };
    LoadEnd LoadSteps();
    void StartupFailure();
    bool PlaceForm(const platform::RECT& workArea, std::int32_t f);
    void PlaceCombo1();
    void PlaceList1();
    void FollowScreen();
    void FillCombo1();
    void PauseOrResume();
    void ExitCommand();

    void LoadDictionary(const QString& name);
    void AddEntries(const std::vector<std::u16string>& entries);
    dictionary::Status AppendToDictionary(const QString& text);
    std::string NameBytes(const QString& name) const;
    void AddTrayIcon(const QString& tip, const PictureBox& holder);
    void RemoveTrayIcon();
    std::int32_t SetTopMost(Form1& form, std::int16_t topMost);

    bool InEdgeStrip(const platform::POINT& p);
    void ApplyTwips();
    void HideForm();
    int MsgBox(const QString& prompt, int buttons, const QString& title);
    void OnTick(void (Form1::*handler)());
    void Unload(int exitCode);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

    Runtime rt_;
    std::string folder_;
    platform::HWND hWnd_ = 0;
    tray::HICON windowIcon_ = 0;
    bool unloaded_ = false;
    bool exiting_ = false;
    int modal_ = 0; // message boxes open
    struct PlacedFor {
        platform::RECT workArea;
        double screenWidthTwips = 0;
        std::int32_t f = 0;
        bool operator==(const PlacedFor&) const = default;
    } placedFor_;
    int exitCode_ = 0;
};

} // namespace app
