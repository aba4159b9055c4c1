// Shared pieces of the converter's tests: a scripted desktop, a program
// folder with a chosen library in it, and the reset of the converter's state.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QEvent>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "fake_brinvel.h"
#include "host_services.h"
#include "platform/kernel.h"
#include "qt_russian_texts.h"
#include "regular_file.h"
#include "type_tables.h"
#include "unit1.h"
#include "unit2.h"

class QFileDialog;

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace brinvel {

inline void PrintTo(WriteResult result, std::ostream* os) {
  switch (result) {
    case WriteResult::kWritten: *os << "kWritten"; break;
    case WriteResult::kNotWritten: *os << "kNotWritten"; break;
    case WriteResult::kDamaged: *os << "kDamaged"; break;
  }
}

// Answers dialogs from a queue (nullopt: the operator cancels), questions
// (MB_YESNO boxes) from another, and records every dialog, message box and
// exception report.
class ScriptedHost : public HostServices {
 public:
  // Run the desktop's own file dialogs (after recording them) instead of
  // answering them from the queue.
  bool desktopDialogs = false;
  QString exeName;
  QTime now{9, 5, 7};
  std::deque<std::optional<QString>> answers;
  std::deque<int> questionAnswers;  // IDYES or IDNO
  std::vector<FileDialog> dialogs;
  struct Box {
    QString text, caption;
    unsigned flags;
  };
  std::vector<Box> boxes;
  QStringList exceptions;
  // Boxes and exception reports shown while the busy cursor was still up.
  int reportsUnderBusyCursor = 0;
  // Told of every box and exception report as it is shown, with its text.
  std::function<void(const QString&)> onReport;

  QString ExeName() const override { return exeName; }
  QTime CurrentTime() const override { return now; }
  bool Execute(FileDialog& dialog, QWidget* parent) override;
  int MessageBox(QWidget* parent, const QString& text, const QString& caption,
                 unsigned flags) override;
  void ShowException(const QString& message) override;
};

enum class Library { None, Fake, FakeWithoutSave, Real };

// Types a name into a file dialog's name edit, which has the focus, and
// presses Enter, as the operator does.
void TypeFileName(QFileDialog* box, const QString& name);

// Answers every message box that comes up while it lives with the button
// given, and records what each one asked.
class QuestionAnswerer {
 public:
  struct Question {
    QString caption, text;
    QStringList buttons;
    QString defaultButton;
  };
  explicit QuestionAnswerer(QMessageBox::StandardButton answer);
  std::vector<Question> questions;

 private:
  QTimer timer_;
};

// A fresh program folder with the chosen library as libBrinvel.so, the
// scripted host, a beep counter, and the converter's globals and tables
// reset; the windows are created by CreateForms and destroyed at the end.
class ConverterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Links the library into the program folder (before the window is shown).
  void InstallLibrary(Library library);
  // Creates Form1 and Form2 and shows the main window, which runs FormShow.
  void ShowMainWindow();
  // Closes the main window, which runs FormClose.
  void CloseMainWindow();
  // The operator opens, or saves as, the file named, through the dialog.
  void Open(const QString& path) {
    host_.answers.push_back(path);
    form1_->Button2->click();
  }
  void Save(const QString& path) {
    host_.answers.push_back(path);
    form1_->Button3->click();
  }

  QString ProgramFolder() const { return folder_.path() + QLatin1Char('/'); }
  QString SettingsFile() const { return ProgramFolder() + QStringLiteral("LXVKS.ini"); }
  // A file of that name in the program folder.
  QString MapPath(const char* name) const { return ProgramFolder() + QString::fromUtf8(name); }
  QStringList LogLines() const;
  void WriteSettings(const QByteArray& bytes) const;
  QByteArray ReadSettings() const;

  FakeBrinvelState& fake() { return *fake_; }

  ScriptedHost host_;
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm2> form2_;
  std::vector<std::pair<uint32_t, uint32_t>> beeps_;

 private:
  QTemporaryDir folder_;
  HMODULE fakeModule_ = nullptr;
  FakeBrinvelState* fake_ = nullptr;
  HostServices* previousHost_ = nullptr;
  platform::BeepHandler previousBeep_;
  std::vector<TypePriority> savedLines_, savedPolygons_;
};

// Makes a named pipe and watches it while the test runs code that must not
// wait on it. Code that is still running after a few seconds is taken to be
// waiting in open(): the watch then opens the pipe's other end, which lets
// that open() return, again every second until the code is done, and records
// it, so that the test fails instead of hanging. SIGPIPE is ignored meanwhile, so that a released writer fails its
// write rather than ending the test program.
class PipeWatch {
 public:
  explicit PipeWatch(const QString& path);
  ~PipeWatch();
  PipeWatch(const PipeWatch&) = delete;
  PipeWatch& operator=(const PipeWatch&) = delete;

  // Ends the watch; true when the code under test had to be released.
  bool Released();

 private:
  std::string path_;
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  bool released_ = false;
  void (*previousSigpipe_)(int) = SIG_DFL;
  std::thread watcher_;
};

// While it lives, no file of this process may grow beyond the given size: a
// write past it fails as on a full disk (for root as well). The signal such
// a write raises is ignored meanwhile.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(size_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit previous_;
  void (*previousSignal_)(int) = SIG_DFL;
};

// Whether the busy cursor is shown over the application.
bool BusyCursorShown();

// Counts the paint events that reach one widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

// The default priorities of the converter's tables as a fake library's
// known codes (catch-all rows excluded, as the library knows them).
void KnowTableCodes(FakeBrinvelState& fake);

}  // namespace brinvel
