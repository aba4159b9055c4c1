// Starts the converter through its own entry, under the window manager whose
// process id LORIX_WINDOW_MANAGER_PID gives, and, once its window is on
// screen, checks that the real X platform shows it, that the log holds the
// five instruction lines and that the form's font shows in its stand-in
// face; then opens the priorities dialog and checks what it asks of the
// window manager: owned by the main window, no minimise and no maximise;
// then opens a small map and saves it over an existing file, and checks
// that the main window has the focus again after the replace question and
// the save dialog have closed together. Prints what it found. Exit 0 when
// all hold.
#include <signal.h>
#include <sys/types.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "form_fonts.h"
#include "program_entry.h"
#include "unit1.h"
#include "unit1_globals.h"
#include "unit2.h"

namespace {

// Bits of the window manager hints that Qt sets (_MOTIF_WM_HINTS): which
// fields are given, and the minimise and maximise function and button.
constexpr uint32_t kHintsFunctions = 1, kHintsDecorations = 2;
constexpr uint32_t kFunctionAll = 1, kFunctionMinimize = 8, kFunctionMaximize = 16;
constexpr uint32_t kDecorationAll = 1, kDecorationMinimize = 32, kDecorationMaximize = 64;

// The 32-bit words of a window's property; empty when it has none.
std::vector<uint32_t> WindowProperty(xcb_connection_t* connection, xcb_window_t window,
                                     const char* name) {
  std::vector<uint32_t> words;
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(strlen(name)), name),
      nullptr);
  if (atom == nullptr) return words;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 16),
      nullptr);
  if (reply != nullptr && reply->format == 32) {
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    words.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  std::free(atom);
  return words;
}

// What the priorities dialog asks of the window manager, as printed lines;
// true when it is owned by the main window and asks for no minimise and no
// maximise.
bool CheckDialogHints() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return false;
  xcb_connection_t* connection = x11->connection();
  const auto dialog = static_cast<xcb_window_t>(brinvel::Form2->winId());
  const auto owner = static_cast<xcb_window_t>(brinvel::Form1->winId());
  const std::vector<uint32_t> transientFor =
      WindowProperty(connection, dialog, "WM_TRANSIENT_FOR");
  const std::vector<uint32_t> hints = WindowProperty(connection, dialog, "_MOTIF_WM_HINTS");
  const bool owned = transientFor.size() == 1 && transientFor[0] == owner;
  bool noMinMax = false;
  if (hints.size() >= 3) {
    std::printf("dialog hints: flags %#x functions %#x decorations %#x\n", hints[0], hints[1],
                hints[2]);
    const bool functions = (hints[0] & kHintsFunctions) && !(hints[1] & kFunctionAll) &&
                           !(hints[1] & (kFunctionMinimize | kFunctionMaximize));
    const bool decorations = (hints[0] & kHintsDecorations) && !(hints[2] & kDecorationAll) &&
                             !(hints[2] & (kDecorationMinimize | kDecorationMaximize));
    noMinMax = functions && decorations;
  }
  std::printf("dialog owned by the main window: %d\ndialog without minimise and maximise: %d\n",
              owned ? 1 : 0, noMinMax ? 1 : 0);
  return owned && noMinMax;
}

// How long the window manager and the converter get to act on a window.
constexpr int kPatienceMs = 10000;

// The window that the window manager names active, from the root window's
// _NET_ACTIVE_WINDOW; 0 when none.
xcb_window_t ManagersActiveWindow(xcb_connection_t* connection) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const std::vector<uint32_t> active = WindowProperty(connection, root, "_NET_ACTIVE_WINDOW");
  return active.empty() ? 0 : active[0];
}

// The window that has the keyboard in the X server.
xcb_window_t InputFocus(xcb_connection_t* connection) {
  xcb_get_input_focus_reply_t* reply =
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
  const xcb_window_t focus = reply != nullptr ? reply->focus : 0;
  std::free(reply);
  return focus;
}

// True once a window manager has put its mark on the root window.
bool WaitForWindowManager() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  bool running = false;
  if (xcb_connection_has_error(connection) == 0) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    for (int waited = 0; !running && waited < kPatienceMs; waited += 50) {
      running = !WindowProperty(connection, root, "_NET_SUPPORTING_WM_CHECK").empty();
      if (!running) QTest::qSleep(50);
    }
  }
  xcb_disconnect(connection);
  return running;
}

// Keeps the window manager stopped while it lives, as a busy machine holds
// it up: what the converter does meanwhile reaches it all at once later.
class WindowManagerHeld {
 public:
  explicit WindowManagerHeld(pid_t manager) : manager_(manager) { ::kill(manager_, SIGSTOP); }
  ~WindowManagerHeld() { ::kill(manager_, SIGCONT); }
  WindowManagerHeld(const WindowManagerHeld&) = delete;
  WindowManagerHeld& operator=(const WindowManagerHeld&) = delete;

 private:
  pid_t manager_;
};

// Accepts the file dialog that comes up next with the path given.
void AcceptNextFileDialog(const QString& path) {
  QTimer::singleShot(0, [path] {
    auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    box->selectFile(path);
    static_cast<QDialog*>(box)->accept();  // as Enter in the name edit
  });
}

// Opens a small map and saves it over an existing file through the dialogs;
// the replace question is answered "Да" once the window manager has given
// it the focus, with the window manager stopped from then until the save is
// done, so that it takes both closes at once, the question's and the save
// dialog's. Then the main window must have the focus again, in the X server
// and in the program. Prints what it found; true when it holds.
bool CheckFocusAfterReplaceQuestion(pid_t manager) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return false;
  xcb_connection_t* connection = x11->connection();
  brinvel::TForm1* form = brinvel::Form1;
  const auto mainWindow = static_cast<xcb_window_t>(form->winId());
  QTemporaryDir folder;
  const QString map = folder.filePath(QStringLiteral("city.mp"));
  {
    QFile text(map);
    if (!text.open(QIODevice::WriteOnly)) return false;
    text.write("[IMG ID]\nName=city\n[END-IMG ID]\n"
               "[POI]\nType=0x2a00\nLabel=Cafe\nData0=(55.75,37.61)\n[END]\n");
    QFile existing(folder.filePath(QStringLiteral("city.lxv")));
    if (!existing.open(QIODevice::WriteOnly)) return false;
  }
  form->activateWindow();
  const bool activeBefore = QTest::qWaitFor(
      [&] { return ManagersActiveWindow(connection) == mainWindow && form->isActiveWindow(); },
      kPatienceMs);
  AcceptNextFileDialog(map);
  form->Button2Click();
  const bool opened = brinvel::MapOpened == 1;

  bool questionFocused = false;
  std::unique_ptr<WindowManagerHeld> held;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    if (ManagersActiveWindow(connection) != static_cast<xcb_window_t>(box->winId())) return;
    answer.stop();
    questionFocused = true;
    held = std::make_unique<WindowManagerHeld>(manager);
    box->button(QMessageBox::Yes)->click();
  });
  answer.start(20);
  // Gives up on a question that never comes or never gets the focus.
  QTimer::singleShot(kPatienceMs, &answer, [&answer] {
    if (!answer.isActive()) return;
    answer.stop();
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
    if (auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) box->reject();
  });
  AcceptNextFileDialog(folder.filePath(QStringLiteral("city.lxv")));
  form->Button3Click();
  const bool saved =
      form->Memo1->toPlainText().endsWith(QStringLiteral("Сохранение прошло успешно."));
  held.reset();

  bool managerActive = false, inputFocus = false, programActive = false;
  const bool focusBack = QTest::qWaitFor(
      [&] {
        managerActive = ManagersActiveWindow(connection) == mainWindow;
        inputFocus = InputFocus(connection) == mainWindow;
        programActive = form->isActiveWindow();
        return managerActive && inputFocus && programActive;
      },
      kPatienceMs);
  std::printf("main window active before the dialogs: %d\nmap opened: %d\n"
              "replace question focused by the window manager: %d\nmap saved: %d\n",
              activeBefore ? 1 : 0, opened ? 1 : 0, questionFocused ? 1 : 0, saved ? 1 : 0);
  std::printf("main window active after the replace question: manager %d, input focus %d, "
              "program %d\n",
              managerActive ? 1 : 0, inputFocus ? 1 : 0, programActive ? 1 : 0);
  return activeBefore && opened && questionFocused && saved && focusBack;
}

}  // namespace

int main(int argc, char** argv) {
  const char* managerPid = std::getenv("LORIX_WINDOW_MANAGER_PID");
  const pid_t manager = managerPid != nullptr ? static_cast<pid_t>(std::atol(managerPid)) : 0;
  if (manager <= 0 || !WaitForWindowManager()) {
    std::printf("no window manager (LORIX_WINDOW_MANAGER_PID): xcb check FAILED\n");
    return 1;
  }
  int status = 1;
  brinvel::RunTolvane(argc, argv, [&status, manager] {
    brinvel::TForm1* form = brinvel::Form1;
    const bool exposed = QTest::qWaitForWindowExposed(form, 20000);
    const QString platform = QGuiApplication::platformName();
    const QStringList lines = form->Memo1->toPlainText().split(QLatin1Char('\n'));
    const QString face = QFontInfo(form->font()).family();
    std::printf("platform: %s\nexposed: %d\nface: %s\n", qPrintable(platform), exposed ? 1 : 0,
                qPrintable(face));
    for (const QString& line : lines) std::printf("log: %s\n", line.toUtf8().constData());
    const QStringList expected = {
        QStringLiteral("Векторный компонент открыт. Откройте карту."),
        QStringLiteral("1. Выберете проекцию и приоритеты для *.mp."),
        QStringLiteral("2. Откройте карту."),
        QStringLiteral("3. Выберете способ конвертирования карты."),
        QStringLiteral("4. Сохраните карту.")};
    const bool fiveLines = lines.mid(0, 5) == expected;
    const bool standIn = face == QLatin1String(brinvel::kFormFontStandIn);
    bool dialogHints = false;
    QTimer::singleShot(0, brinvel::Form2, [&dialogHints] {
      dialogHints = QTest::qWaitForWindowExposed(brinvel::Form2, 20000) && CheckDialogHints();
      brinvel::Form2->close();
    });
    form->Button4Click();  // the priorities dialog, modal until the check closes it
    const bool focusBack = CheckFocusAfterReplaceQuestion(manager);
    status = (platform == QLatin1String("xcb") && exposed && fiveLines && standIn && dialogHints &&
              focusBack)
                 ? 0
                 : 1;
    std::printf("%s\n", status == 0 ? "xcb check passed" : "xcb check FAILED");
    form->close();
  });
  return status;
}
